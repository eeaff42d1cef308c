// The story screens: the page a state shows, the act card's timing and its
// one save, the shop's dimmed articles, the note after a fight, the stopover
// tips, a fight fled, and the start of a chapter's fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "art/card_art.h"
#include "art/portraits.h"
#include "fake_host.h"
#include "game/main.h"
#include "modes/story.h"

namespace {

// The ids come in button order, so comparing the result with a list checks the order of the
// buttons as well as their presence.
std::vector<std::string> page_ids(const Main& m) {
    std::vector<std::string> ids;
    for (const auto& b : m.story_scr.page_btns) ids.push_back(b.id.str());
    return ids;
}

// Each item is searched by itself, so a phrase that the page splits over two items is not found.
// Tests therefore look for short parts such as "En jeu".
bool page_says(const Main& m, std::string_view part) {
    return std::any_of(m.story_scr.items.begin(), m.story_scr.items.end(),
                       [&](const auto& it) { return it.s.find(part) != std::string::npos; });
}

// The ship gets its type here and the rest of the state comes from Story::new_state. Tests then
// write single fields straight into the result, without playing up to that point.
StoryState voyage(int64_t type = 0) {
    StoryShip ship;
    ship.type = type;
    return Story::new_state(ship);
}

// A voyage whose fights went as `outcomes`, each stopover taking its first choice.
StoryState sailed(std::initializer_list<StoryOutcome> outcomes) {
    StoryState st = voyage();
    for (StoryOutcome oc : outcomes) {
        // A pending stopover has to be settled before the next fight begins, hence the choice
        // ahead of begin. The check comes before a fight and not after one, so a stopover opened
        // by the last outcome is still pending in the returned state.
        if (!st.stop.empty()) Story::choose_stop(st, 0);
        EXPECT_TRUE(Story::begin(st));
        Story::apply(st, oc);
    }
    return st;
}

// The host is declared before the Main that is built on it: members are constructed in this order
// and destroyed in reverse, so the host outlives m.
struct StoryScreenTest : ::testing::Test {
    FakeHost host;
    Main m{host};
    // Several tests delete this file and later look whether it exists again, which shows if
    // anything was saved in between.
    std::filesystem::path file() const { return host.data_folder() / Settings::FILE_NAME; }
    void SetUp() override {
        start_passive(m);
        host.run(m, 1);
    }
    // Writes the state directly into the settings, opens the story page and runs one frame. That
    // frame fills story_scr, so its contents can be read as soon as this returns.
    void show(const std::optional<StoryState>& st) {
        m.settings.story_st = st;
        m._go_menu(Mode::histoire);
        host.run(m, 1);
    }
    // Reads the settings again from disk, so it shows what was really written and not what m holds
    // in memory. A missing file gives nullopt, which keeps "nothing saved" apart from loaded
    // defaults.
    std::optional<Settings> stored() const {
        if (!std::filesystem::exists(file())) return std::nullopt;
        return Settings::load(host.data_folder());
    }
};

TEST_F(StoryScreenTest, ThePageFollowsTheVoyage) {
    struct Case {
        const char* what;
        // A callable, because most states need a few statements after voyage() to set them up.
        std::function<std::optional<StoryState>()> state;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases = {
        {"no voyage: the start page", [] { return std::nullopt; }, {"hist_new"}},
        {"a chapter to fight", [] { return voyage(); }, {"hist_go", "hist_parle", "hist_surprise"}},
        {"a stopover, its ally's choice left out",
         [] {
             StoryState st = voyage();
             st.stop = "or_margot";
             return st;
         },
         {"hist_stop_0", "hist_stop_1", "hist_stop_2"}},
        {"a stopover with the ally aboard",
         [] {
             StoryState st = voyage();
             st.stop = "or_margot";
             st.allies = {"melie"};
             return st;
         },
         {"hist_stop_0", "hist_stop_1", "hist_stop_2", "hist_stop_3"}},
        {"the voyage's end",
         [] {
             StoryState st = voyage();
             st.chapter = 20;
             st.ending = "large";
             return st;
         },
         {"hist_plus", "hist_new"}},
    };
    for (const Case& c : cases) {
        show(c.state());
        // Order counts here: the first button on the page is also the first the keyboard reaches.
        EXPECT_EQ(page_ids(m), c.buttons) << c.what;
    }
    // Before any voyage the bar offers only the ship.
    show(std::nullopt);
    EXPECT_TRUE(page_says(m, "La Zazirizo Ruzuz"));
    EXPECT_EQ(m.story_scr.ship_btn, "Ton navire : ‹ Galion ›");
    EXPECT_TRUE(m.story_scr.rumor.empty());
    // An article that is not offered is recognised by its empty id, not by its absence from the
    // list.
    EXPECT_TRUE(
        std::all_of(m.story_scr.shop.begin(), m.story_scr.shop.end(), [](const auto& b) { return b.id.empty(); }));
}

TEST_F(StoryScreenTest, TheActCardShowsThreeRealSecondsOncePerAct) {
    StoryState st = voyage();
    st.chapter = 4;  // the first chapter of the second act
    // Chapter 4 belongs to act 2 while act 1 is the last one seen. That difference is what sets
    // the card off at the next frame step.
    st.act_seen = 1;
    m.settings.story_st = st;
    m._go_menu(Mode::histoire);
    // Setting up may have written the file. With it removed, its presence later can only come from
    // a save made after this line.
    std::filesystem::remove(file());
    // Drawing alone decides nothing and saves nothing.
    m.redraw();
    EXPECT_EQ(m.menus.act_card, 0);
    EXPECT_EQ(m.settings.story_st->act_seen, 1);
    EXPECT_FALSE(std::filesystem::exists(file()));
    // The frame step shows the card and stores the act as seen, once.
    host.run(m, 1);
    // act_card holds the number of the act being announced; 0 above meant that no card had been
    // started.
    EXPECT_EQ(m.menus.act_card, 2);
    EXPECT_TRUE(m._act_card_showing());
    ASSERT_TRUE(stored());
    ASSERT_TRUE(stored()->story_st);
    EXPECT_EQ(stored()->story_st->act_seen, 2);
    std::filesystem::remove(file());
    // A change of game speed half-way does not hurry the card.
    host.run(m, 60);
    // The card has run 61 frames, about one second, when the speed triples. The next 110 bring it
    // to 171 frames, or 2.85 s at 60 per second. Counted in game time it would be at 61 + 3 × 110
    // = 391 frames and long gone.
    host.set_time_scale(3);
    host.run(m, 110);  // 2.85 s in all
    EXPECT_TRUE(m._act_card_showing());
    // 171 + 15 = 186 frames, or 3.1 s, just past the three seconds.
    host.run(m, 15);
    EXPECT_FALSE(m._act_card_showing());
    EXPECT_FALSE(std::filesystem::exists(file())) << "the act is saved once";
    // Back to the page later, or on another chapter of the act: no card.
    m._go_menu(Mode::solo);
    // Landing on the page again is not enough for a card, since act_seen is now 2 and the chapter
    // is still in act 2.
    m._go_menu(Mode::histoire);
    host.run(m, 2);
    EXPECT_FALSE(m._act_card_showing());
    m.settings.story_st->chapter = 5;
    host.run(m, 2);
    EXPECT_FALSE(m._act_card_showing());
    EXPECT_FALSE(std::filesystem::exists(file()));
    // The next act has its own card.
    m.settings.story_st->chapter = 8;
    host.run(m, 2);
    EXPECT_EQ(m.menus.act_card, 3);
    EXPECT_TRUE(m._act_card_showing());
}

TEST_F(StoryScreenTest, TheActCardDrawsOverTheChart) {
    StoryState st = voyage();
    st.chapter = 4;
    // The act counts as seen, so the page is first drawn without its card and gives the pixel to
    // compare with.
    st.act_seen = 2;
    show(st);
    const Rect r = m._act_card_rect();
    const auto px = [&](double x, double y) {
        // The frame is 640 pixels wide with four bytes for each pixel, rows one after another, so
        // pixel (x, y) starts at byte (y * 640 + x) * 4. The fourth byte is left out of the
        // comparison.
        const uint8_t* p = m.frame_pixels() + (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4;
        return std::array<uint8_t, 3>{p[0], p[1], p[2]};
    };
    const auto before = px(r.x + 4, r.y + 8);
    // Turning act_seen back makes the next frame step start the card on the page already open.
    m.settings.story_st->act_seen = 1;
    host.run(m, 40);  // well into the card
    const auto during = px(r.x + 4, r.y + 8);
    EXPECT_NE(before, during);
    // The three channels could add up to 765. A sum under 120 means an average below 40 for each.
    EXPECT_LT(during[0] + during[1] + during[2], 120) << "the card's dark ground";
    // 240 frames since the card started make 4 s, so it is over and the very same colour must be
    // back.
    host.run(m, 200);
    EXPECT_EQ(px(r.x + 4, r.y + 8), before);
}

TEST_F(StoryScreenTest, AnArticleOutOfReachIsDimmedAndStillTellsWhy) {
    StoryState st = voyage();
    st.coque = 20;
    st.moral = 6;
    // Careening costs 15 doublons and 12 are in hand, so the first article is off and the second
    // stays on. The hull at 20 of 30 leaves something to repair, so money is the reason given.
    st.tresor = 12;  // enough to recruit, not to careen
    show(st);
    ASSERT_EQ(m.story_scr.shop[0].id, "hist_radouber");
    EXPECT_FALSE(m.story_scr.shop[0].on);
    EXPECT_EQ(m.story_scr.shop[0].label, "Radouber · 15 doublons");
    EXPECT_TRUE(m.story_scr.shop[1].on);
    const Rect r = m.story_scr.shop[0].r;
    host.mx = r.x + 10;
    host.my = r.y + 9;
    // The pointer is placed by hand, without a mouse event, so the shell has to be told that the
    // mouse is in use.
    m.shell.mouse_active = true;
    host.run(m, 2);
    EXPECT_EQ(m.menus.hover_id.view(), "hist_radouber");
    EXPECT_TRUE(m._menu_tip().ends_with(" Pas assez de doublons.")) << m._menu_tip();
    // The mouse can still rest on a dimmed article and read its tip, but the keyboard focus skips
    // it.
    EXPECT_TRUE(std::none_of(m.menus.focus_ids.begin(), m.menus.focus_ids.end(),
                             [](const auto& id) { return id == std::string_view("hist_radouber"); }));
}

TEST_F(StoryScreenTest, TheNoteOfAFight) {
    // The rumour lines are built from the prefixes in Story, because _story_note_of has to tell
    // them from the other news. The text after the prefix is free.
    const std::string up = std::string(Story::RUMOR_UP) + " : « On chante ton nom. »";
    const std::string down = std::string(Story::RUMOR_DOWN) + " : « Les marins se méfient. »";
    struct Case {
        const char* what;
        bool logged;
        std::vector<std::string> news, note;
    };
    StoryState st = sailed({StoryOutcome::coule});
    // This refers into st.log. It stays valid because the loop below changes copies of st and
    // leaves st itself alone.
    const StoryLogEntry& e = st.log.back();
    const std::string head = "Chapitre 1, " +
                             (e.title.empty() ? std::string(Story::view(st, 0, e.rank).title) : e.title) + " : " +
                             st.last_text;
    const std::vector<Case> cases = {
        {"no voyage logged: the news as they came, the rumour first",
         false,
         {"a", down, "b", up},
         {down, up, "a", "b"}},
        {"the chapter's line before everything", true, {"a", up}, {head, up, "a"}},
        {"no news, the chapter alone", true, {}, {head}},
    };
    for (const Case& c : cases) {
        StoryState s = st;
        // The chapter's line comes from the last log entry, so an empty log gives a note made of
        // the news alone.
        if (!c.logged) s.log.clear();
        m.settings.story_st = s;
        EXPECT_EQ(m._story_note_of(c.news), c.note) << c.what;
    }
    // A log entry without a saved title takes the chapter's own at its rank.
    StoryState s = st;
    s.log.back().title.clear();
    m.settings.story_st = s;
    EXPECT_EQ(m._log_title(s.log.back()), std::string(Story::view(s, 0, s.log.back().rank).title));
}

TEST_F(StoryScreenTest, TheNoteShowsOnThePageWhenTheScreenLands) {
    StoryState st = sailed({StoryOutcome::coule});
    m.settings.story_st = st;
    // The news must be in place before the page is opened, since the note is put together on
    // landing there.
    m.menus.story_news = {"Ton rang monte : Corsaire."};
    m._go_menu(Mode::histoire);
    host.run(m, 1);
    ASSERT_EQ(m.menus.story_note.size(), 2u);
    EXPECT_EQ(m.menus.story_note[1], "Ton rang monte : Corsaire.");
    // With two note lines, the page leaves out the memory, the stakes and the help.
    EXPECT_FALSE(page_says(m, "En jeu"));
    EXPECT_FALSE(page_says(m, "Gagner : rang +1."));
    // A stopover's choice rebuilds the note; the fight's news do not come back.
    m.menus.story_note.clear();
    // Further frames on the same page do not build the note again, so it stays empty and the help
    // lines get their room back.
    host.run(m, 2);
    EXPECT_TRUE(m.menus.story_note.empty());
    EXPECT_TRUE(page_says(m, "Gagner : rang +1."));
}

TEST_F(StoryScreenTest, TheAlliesHelpTheHullOnlyAsFarAsItGoes) {
    struct Case {
        int64_t coque;
        const char* help;  // nullptr: no help line
    };
    // The ally gives up to 3 hull points, capped at a full hull of 30. From 20 the whole 3 fit,
    // from 29 only 1, and at 30 the hull part drops out of the sentence while the extra card
    // stays.
    const std::vector<Case> cases = {
        {20, "Maître Clou t'aide : +3 coque, 1 carte en plus."},
        {29, "Maître Clou t'aide : +1 coque, 1 carte en plus."},
        {30, "Maître Clou t'aide : 1 carte en plus."},
    };
    for (const Case& c : cases) {
        StoryState st = voyage();
        st.allies = {"clou"};
        st.coque = c.coque;
        show(st);
        EXPECT_TRUE(page_says(m, c.help)) << c.coque;
    }
}

TEST_F(StoryScreenTest, TheShipLineAgreesWithTheShip) {
    struct Case {
        int64_t type;
        const char* name;
        const char* starts;
    };
    // The possessive follows the gender of the ship's type: "Ton" for galion and chébec, "Ta" for
    // frégate and goélette. A named ship opens with its name instead and puts the type in
    // brackets. Only the start of the line is compared, so a row gives as much of it as matters.
    const std::vector<Case> cases = {
        {0, "", "Ton galion : coque 26/30, 6 marins, 0 doublon · rang : Mousse"},
        {1, "", "Ta frégate : "},
        {2, "", "Ta goélette : "},
        {3, "", "Ton chébec : coque 26/30, 10 marins"},
        {1, "La Mouette", "La Mouette (frégate) : "},
    };
    for (const Case& c : cases) {
        StoryState st = voyage(c.type);
        st.ship.name = c.name;
        show(st);
        // Asserted and not merely expected, because front() on an empty list is undefined.
        ASSERT_FALSE(m.story_scr.bar_items.empty());
        EXPECT_TRUE(m.story_scr.bar_items.front().s.starts_with(c.starts)) << m.story_scr.bar_items.front().s;
    }
    StoryState st = voyage();
    // The first voyage shows no such ending in the full line above; the second one adds its number
    // at the very end.
    st.voyage = 2;
    show(st);
    EXPECT_TRUE(m.story_scr.bar_items.front().s.ends_with(" · voyage 2"));
}

TEST_F(StoryScreenTest, StopoverTips) {
    struct Case {
        const char* stop;
        int64_t coque;
        int choice;
        const char* tip;
    };
    // Choices are numbered as on the page. The ally's choice, number 3, gets its tip here although
    // nobody is aboard, so the tip depends on the stopover and the number and not on the crew.
    // Numbers outside the list, such as 4 or -1, and an empty stopover give an empty tip.
    const std::vector<Case> cases = {
        {"or_margot", 20, 0, "Réparer le navire : +6 coque."},
        {"or_margot", 20, 1, "Payer l'équipage : +3 marins."},
        {"or_margot", 20, 2, "Aider les pêcheurs : on en parlera en bien."},
        {"or_margot", 20, 3, "Mélie : la route des étoiles : +6 coque, on en parlera en bien."},
        {"naufrage", 20, 0, "Le repêcher : +1 marin, on en parlera en bien."},
        {"naufrage", 20, 1, "Passer ton chemin : rien ne change."},
        {"naufrage", 20, 2, "Le dépouiller : +5 or au prochain combat, on en parlera, mais pas en bien."},
        {"veille", 20, 3, "Maître Clou : renforcer la coque : ta coque revient à 30."},
        {"veille", 30, 3, "Maître Clou : renforcer la coque : ta coque revient à 30 (déjà pleine)."},
        {"veille", 30, 4, ""},
        {"veille", 30, -1, ""},
        {"", 20, 0, ""},
    };
    for (const Case& c : cases) {
        StoryState st = voyage();
        st.stop = c.stop;
        st.coque = c.coque;
        m.settings.story_st = st;
        EXPECT_EQ(m._story_stop_tip(c.choice), c.tip) << c.stop << " " << c.choice;
    }
    m.settings.story_st.reset();
    EXPECT_EQ(m._story_stop_tip(0), "");
}

TEST_F(StoryScreenTest, FleeingIsLeavingAStoryFightBeingPlayed) {
    struct Case {
        GameKind kind;
        Mode mode;
        bool demo, story, playing, fleeing;
    };
    // The first row meets every condition: a story fight, in play, not a demo, with a voyage whose
    // state says playing. Each row after it breaks one of them, so a condition dropped from
    // _story_fleeing makes a row fail. In the row without a voyage the last flag is not used.
    const std::vector<Case> cases = {
        {GameKind::histoire, Mode::play, false, true, true, true},
        {GameKind::histoire, Mode::end, false, true, true, false},
        {GameKind::histoire, Mode::play, true, true, true, false},
        {GameKind::histoire, Mode::play, false, true, false, false},
        {GameKind::histoire, Mode::play, false, false, false, false},
        {GameKind::campagne, Mode::play, false, true, true, false},
    };
    for (const Case& c : cases) {
        // The fields are set directly and no fight is launched, so the answer must come from these
        // values alone.
        m.game_kind = c.kind;
        m.mode = c.mode;
        m.demo = c.demo;
        // Cleared on each pass, otherwise a row without a voyage would inherit the state of the
        // row before.
        m.settings.story_st.reset();
        if (c.story) {
            StoryState st = voyage();
            st.playing = c.playing;
            m.settings.story_st = st;
        }
        EXPECT_EQ(m._story_fleeing(), c.fleeing)
            << static_cast<int>(c.kind) << " " << key_of(c.mode) << " " << c.demo << c.story << c.playing;
    }
}

TEST_F(StoryScreenTest, StartingAChapterLaunchesItsFight) {
    StoryState st = voyage(2);
    st.allies = {"melie"};
    st.rank = 1;
    st.chapter = 4;
    m.settings.story_st = st;
    // Leftovers from an earlier fight, put here to see that the start of a new one clears them.
    m.menus.story_news = {"old"};
    m.menus.story_note = {"old"};
    m._go_menu(Mode::histoire);
    m._start_story();
    EXPECT_FALSE(m.demo);
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.game_kind, GameKind::histoire);
    EXPECT_EQ(m.me, 0);
    EXPECT_EQ(m.ai_level, Story::level(st, 4));
    EXPECT_TRUE(m.menus.story_news.empty());
    EXPECT_TRUE(m.menus.story_note.empty());
    ASSERT_TRUE(m.g);
    EXPECT_EQ(m.g->current, 0) << "the player opens";
    EXPECT_GE(m.g->seed, 0);
    EXPECT_LE(m.g->seed, 999999);
    // The state in the settings has been updated by the start, while the local st still holds the
    // voyage as it was before. The match is rebuilt below from st.
    const StoryState& now = *m.settings.story_st;
    EXPECT_TRUE(now.playing);
    EXPECT_EQ(now.ship.type, 2);
    EXPECT_EQ(now.ship.name, m.g->ship(0).name.view()) << "the first fight names the ship";
    // A second game built from the same seed, first player and setup must have the same signature,
    // which shows that nothing else went into the match.
    EXPECT_EQ(m.g->signature(), GameState::new_game(m.g->seed, 0, Story::setup(st)).signature())
        << "the story's own match for the chapter, the player's side first";
    EXPECT_TRUE(m._story_fleeing());
    // The fight is on disk as soon as it starts. That is what lets the next launch settle a fight
    // cut short by closing the game.
    ASSERT_TRUE(stored());
    ASSERT_TRUE(stored()->story_st);
    EXPECT_EQ(stored()->story_st->ship.name, now.ship.name);
    EXPECT_TRUE(stored()->story_st->playing);
    // A named ship keeps its name.
    StoryState named = voyage(2);
    named.ship.name = "L'Hirondelle";
    m.settings.story_st = named;
    m._start_story();
    EXPECT_EQ(m.settings.story_st->ship.name, "L'Hirondelle");
}

TEST_F(StoryScreenTest, NoFightWithoutAChapterToFight) {
    struct Case {
        const char* what;
        std::optional<StoryState> st;
    };
    StoryState over = voyage();
    over.chapter = 20;
    over.ending = "large";
    StoryState stop = voyage();
    stop.stop = "festin";
    // Each row lacks a chapter to fight for its own reason. The start must then do nothing: the
    // demo goes on behind the page, the mode stays, and the whole state compares equal to what was
    // put in, with two empty optionals counting as equal.
    const std::vector<Case> cases = {{"no voyage", std::nullopt}, {"a voyage over", over}, {"a stopover", stop}};
    for (const Case& c : cases) {
        m.settings.story_st = c.st;
        m._go_menu(Mode::histoire);
        m._start_story();
        EXPECT_TRUE(m.demo) << c.what;
        EXPECT_EQ(m.mode, Mode::histoire) << c.what;
        EXPECT_EQ(m.settings.story_st, c.st) << c.what;
    }
}

}  // namespace

namespace {

// Every chapter's page, at every rank, with a full crew or none, keeps its
// lines clear of the line above the buttons and inside the page.
TEST_F(StoryScreenTest, EveryChapterPageFits) {
    for (int64_t i = 0; i < Story::count(); ++i) {
        // Three ranks, two crews and two voyage numbers make 12 pages for each chapter, since the
        // text may differ with any of them.
        for (int64_t rank = 0; rank < 3; ++rank) {
            for (int crew = 0; crew < 2; ++crew) {
                for (int64_t voyage_n : {1, 2}) {
                    StoryState st = voyage();
                    // Met before: the foes that come back remember.
                    for (int64_t k = 0; k < i; ++k)
                        st.log.push_back({k, rank, crew ? StoryOutcome::coule : StoryOutcome::perdu_butin, "", "",
                                          std::string(Story::foe_key(st, k))});
                    st.chapter = i;
                    st.rank = rank;
                    st.voyage = voyage_n;
                    st.act_seen = 5;
                    // Below full, so that clou's help line appears in its longer form, with the
                    // hull points in it.
                    st.coque = 20;
                    if (crew) st.allies = {"melie", "louis", "anis", "bastien", "tonnerre", "clou", "rosalba"};
                    show(st);
                    // The limit lies 54 above the page's lower edge: 44 for the line over the
                    // buttons and 10 kept free.
                    const double limit = Main::STORY_PAGE.y + Main::STORY_PAGE.h - 44 - 10;
                    for (const auto& it : m.story_scr.items) {
                        // The lines that tell the stakes are exempt from both checks, height and
                        // width.
                        if (it.s.starts_with("Gagner") || it.s.starts_with("Être coulé")) continue;
                        EXPECT_LE(it.p.y, limit) << i << " " << rank << " " << crew << " " << voyage_n << " " << it.s;
                        // The width is measured at the item's own size, and the text must stop 8
                        // before the page's right edge.
                        EXPECT_LE(it.p.x + CardArt::text_w(it.s, it.size), Main::STORY_PAGE.x + Main::STORY_PAGE.w - 8)
                            << it.s;
                    }
                }
            }
        }
    }
}

}  // namespace

namespace {

// The voyage's end: its text, tally, crew and compass stand above the buttons.
TEST_F(StoryScreenTest, EveryEndingPageFits) {
    for (const StoryEnding& e : Story::ENDINGS) {
        // Nobody, a few and seven allies, because the faces take up room between the text and the
        // compass.
        for (size_t crew : {0u, 3u, 7u}) {
            StoryState st = voyage();
            st.chapter = 20;
            st.ending = std::string(e.id);
            for (size_t k = 0; k < crew; ++k) st.allies.push_back(std::string(Story::ALLIES[k].id));
            st.tresor = 999;
            st.elegance = -20;
            show(st);
            // The compass is optional and read through just below, so the test has to stop here
            // without one.
            ASSERT_TRUE(m.story_scr.compass);
            const double buttons = Main::STORY_PAGE.y + Main::STORY_PAGE.h - 30;
            // The compass position is its centre: 24 below it must stay above the buttons, and 24
            // above it is the limit for the text and faces.
            EXPECT_LE(m.story_scr.compass->y + 24, buttons) << e.id << " " << crew;
            // Ends up as the lowest position on the page. A text counts by its own y, a face by
            // its lower edge, hence the added portrait size.
            double last = 0;
            for (const auto& it : m.story_scr.items) last = std::max(last, it.p.y);
            for (const auto& f : m.story_scr.faces) last = std::max(last, f.p.y + Portraits::SIZE);
            EXPECT_LE(last, m.story_scr.compass->y - 24) << e.id << " " << crew;
        }
    }
}

}  // namespace

namespace {

// After a story fight the panel tells the chapter and leads on to the story.
TEST_F(StoryScreenTest, TheEndPanelOfAStoryFight) {
    StoryState st = voyage();
    m.settings.story_st = st;
    m._start_story();
    ASSERT_EQ(m.mode, Mode::play);
    // The result is written into the game by hand and _game_over called directly, so the fight's
    // end is reached without playing it.
    m.g->winner = 0;
    m.g->end_reason = "coule";
    m._game_over();
    ASSERT_EQ(m.mode, Mode::end);
    EXPECT_FALSE(m.menus.story_news.empty());
    host.run(m, 2);
    std::vector<std::string> ids;
    for (const auto& b : m.scr.buttons) ids.push_back(b.id.str());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "hist_suite"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "menu"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "rejouer"), ids.end()) << "the story has no rematch";
    ASSERT_GE(m.menus.focus_ids.size(), 2u);
    // First in the focus order, so the keyboard starts on the way back to the story.
    EXPECT_EQ(m.menus.focus_ids[0], std::string_view("hist_suite"));
}

// A game closed during a fight is settled at the next start; the page then
// shows what became of it.
TEST(StoryScreenStart, AFightLeftByClosingTheGameShowsOnThePage) {
    FakeHost host;
    {
        Settings s;
        StoryState st = voyage();
        ASSERT_TRUE(Story::begin(st));
        s.story_st = st;
        ASSERT_TRUE(s.save(host.data_folder()));
    }
    Main m{host};
    start_passive(m);
    host.run(m, 1);
    ASSERT_TRUE(m.settings.story_st);
    // The start has closed the fight, so the voyage is no longer marked as being played.
    EXPECT_FALSE(m.settings.story_st->playing);
    m._go_menu(Mode::histoire);
    host.run(m, 1);
    ASSERT_FALSE(m.menus.story_note.empty());
    EXPECT_TRUE(m.menus.story_note.front().starts_with("Chapitre 1, "));
    // Leaving by closing the game is told as a flight, with the same chapter line as other fights.
    EXPECT_NE(m.menus.story_note.front().find("Tu as fui"), std::string::npos);
}

}  // namespace

namespace {

// The bar's lines stay on the screen and clear of one another, with a full
// crew, a long name and a large treasure.
TEST_F(StoryScreenTest, TheBarFitsWithAFullCrew) {
    StoryState st = voyage(1);
    for (const auto& a : Story::ALLIES) st.allies.push_back(std::string(a.id));
    st.ship.name = "La Demoiselle de Saint-Malo";
    st.tresor = 999;
    st.voyage = 12;
    st.rank = 2;
    st.needles = 7;
    show(st);
    // Holds the left and right edge of each text drawn at height 328, where several share one row.
    std::vector<std::pair<double, double>> on_328;
    for (const auto& it : m.story_scr.bar_items) {
        const double w = CardArt::text_w(it.s, it.size);
        EXPECT_GE(it.p.x, 4) << it.s;
        // The screen is 640 wide, so 4 stay free on each side.
        EXPECT_LE(it.p.x + w, 636) << it.s;
        if (it.p.y == 328) on_328.push_back({it.p.x, it.p.x + w});
    }
    // The needles run from 149 to 204 between the legend and the count.
    on_328.push_back({149, 205});
    std::sort(on_328.begin(), on_328.end());
    // Sorted by left edge, each text need only be compared with the one before it. More than 4
    // must lie between them: after the needles, which end at 205, the next text has to start
    // beyond 209.
    for (size_t k = 1; k < on_328.size(); ++k) EXPECT_LT(on_328[k - 1].second + 4, on_328[k].first);
}

}  // namespace

namespace {

// The rumour glows when what the ports say changes, not at the first sight
// of a voyage; a change during a glow keeps it at its brightest.
TEST_F(StoryScreenTest, TheRumourGlowsWhenItChanges) {
    // With -1 no level has been seen yet, so the first one is recorded without a glow.
    m.menus.rumor_seen = -1;
    StoryState st = voyage();
    show(st);
    host.run(m, 30);
    EXPECT_EQ(m.menus.rumor_seen, Story::rumor_level(st));
    EXPECT_EQ(m._rumor_glow(), 0) << "a voyage seen for the first time";
    m.settings.story_st->elegance = 40;
    host.run(m, 1);
    // The local st still has the old elegance, so this shows that the new value falls in another
    // level and that the frame step recorded it.
    EXPECT_NE(m.menus.rumor_seen, Story::rumor_level(st));
    host.run(m, 24);  // 0.4 s
    EXPECT_DOUBLE_EQ(m._rumor_glow(), 1);
    // A second change, 25 frames into the glow, swings the rumour to the other side.
    m.settings.story_st->elegance = -40;
    host.run(m, 1);
    EXPECT_DOUBLE_EQ(m._rumor_glow(), 1) << "a glow running starts again at its brightest";
    host.run(m, 150);  // 2.5 s later
    EXPECT_EQ(m._rumor_glow(), 0);
}

}  // namespace

namespace {

// The keyboard meets the page's buttons first, then "Retour", then the bar;
// Enter on the first one sets sail.
TEST_F(StoryScreenTest, TheFocusRunsFromThePageToTheBar) {
    StoryState st = voyage();
    st.coque = 20;
    // As in the shop's test, 12 doublons pay for recruiting but not for careening, so
    // hist_recruter is in the list and hist_radouber is not.
    st.tresor = 12;
    show(st);
    std::vector<std::string> ids;
    for (const auto& id : m.menus.focus_ids) ids.push_back(id.str());
    EXPECT_EQ(ids, (std::vector<std::string>{"hist_go", "hist_parle", "hist_surprise", "retour", "hist_recruter",
                                             "hist_new"}));
    // Without a voyage hist_new moves from the end of the list to its head, being then the page's
    // own button, and the bar offers the ship's type instead.
    m.settings.story_st.reset();
    host.run(m, 1);
    ids.clear();
    for (const auto& id : m.menus.focus_ids) ids.push_back(id.str());
    EXPECT_EQ(ids, (std::vector<std::string>{"hist_new", "retour", "navire_hist"}));
    m.settings.story_st = st;
    host.run(m, 1);
    // No key has moved the focus, so Enter acts on the first entry, hist_go.
    m.key_down(KeyEvent{Key::enter, Key::enter, false, false, false, false});
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.game_kind, GameKind::histoire);
}

}  // namespace
