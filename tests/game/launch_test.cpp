// Starting every kind of game: seeds, first sides, setups, levels, the local
// side and what each kind counts; the rematch, the hot-seat hand-over, the
// daily challenge's streak and share line, the French text helpers, and the
// demonstration behind the duel screen.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "fake_host.h"
#include "game/main.h"
#include "main_fixture.h"
#include "modes/campaign.h"
#include "modes/story.h"

namespace {

// Googletest builds this fixture anew for every TEST_F, so settings, counters and the match don't
// pass from one test to the next. Inside a test they do: a loop over cases on the shared `m` keeps
// what the case before it left, which is why such loops set their options again before acting.
struct Launch : MainWithSounds {
    // The settings file as stored, or nothing when there is none.
    std::optional<std::string> file() const {
        // Binary mode keeps line ends as stored, so two reads can be compared byte for byte. A
        // missing file gives nullopt and an empty one gives an empty string, and the tests can
        // tell them apart.
        std::ifstream in(host.data_folder() / Settings::FILE_NAME, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The side records of a match's setup as the rules kept them.
    static int type_of(const Main& mm, int side) { return mm.g->ship(side).type; }
};

TEST_F(Launch, TheGameOpensOnTheTitleOverTheDemonstration) {
    EXPECT_EQ(m.mode, Mode::title);
    EXPECT_TRUE(m.demo);
    host.run(m, 3);
    EXPECT_EQ(m.mode, Mode::title);
    EXPECT_EQ(m.settings.played, 0) << "the demonstration counts nothing";
}

// The level is taken from the settings at the start of the match. Two starts in a row are compared
// by signature, which has to differ even though no option changed between them.
TEST_F(Launch, ADuelAtTheSavedLevelOnANewSea) {
    m.settings.level = 2;
    m._start_game();
    EXPECT_FALSE(m.demo);
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.game_kind, GameKind::duel);
    EXPECT_EQ(m.ai_level, 2);
    EXPECT_EQ(m.me, 0);
    const std::string first = m.g->signature();
    m._start_game();
    EXPECT_NE(m.g->signature(), first) << "each duel is a new sea";
    // Levels run from 0 to 2, so 9 comes down to 2. The clamp shows in ai_level; the test doesn't
    // look at what happens to the setting itself.
    m.settings.level = 9;
    m._start_game();
    EXPECT_EQ(m.ai_level, 2) << "a level out of range is clamped";
}

// Each kind as its start makes it: level, local side, hot seat and curtain,
// first side, and whether the records and the settings file change.
TEST_F(Launch, EveryKindStartsItsOwnMatch) {
    // One row is one way of starting a match. `options` runs before the settings are written and
    // `start` after, so a difference in the file can only come from the start itself.
    struct Case {
        const char* what;
        std::function<void(Main&)> options, start;
        GameKind kind;
        int level;      // the computer's level
        int first;      // the side that opens
        bool counted;   // the records grow by one and the file is written
        bool duel_rec;  // the duel record of the level grows too
    };
    // For rows whose start needs no setting changed.
    const auto none = [](Main&) {};
    // Campaign stops are counted from 0 here, so stop 3 is index 2, and its level is that of round
    // 1. The storm row sets round 2 and expects level 2 at the very first stop. The daily row asks
    // for duel_first 1 and still expects side 0: that option is for duels and the hot seat.
    // Network rows get their first side from new_game's second argument.
    const std::vector<Case> cases = {
        {"duel at level 2",
         [](Main& mm) {
             mm.settings.level = 2;
             mm.settings.duel_first = 1;
         },
         [](Main& mm) { mm._start_game(); }, GameKind::duel, 2, 1, true, true},
        {"duel at level 0", [](Main& mm) { mm.settings.level = 0; }, [](Main& mm) { mm._start_game(); }, GameKind::duel,
         0, 0, true, true},
        {"hot seat", [](Main& mm) { mm.settings.duel_first = 1; }, [](Main& mm) { mm._start_hotseat(); },
         GameKind::deux, 0, 1, false, false},
        {"campaign stop 3", none, [](Main& mm) { mm._start_campaign(2); }, GameKind::campagne, Campaign::level_in(2, 1),
         0, true, false},
        {"storm campaign stop 1", [](Main& mm) { mm.settings.camp_round = 2; }, [](Main& mm) { mm._start_campaign(0); },
         GameKind::campagne, 2, 0, true, false},
        {"daily challenge", [](Main& mm) { mm.settings.duel_first = 1; }, [](Main& mm) { mm._start_defi(); },
         GameKind::defi, 2, 0, true, false},
        {"network host", [](Main& mm) { mm.net.is_host = true; },
         [](Main& mm) { mm._launch(GameState::new_game(77, 1, mm._duel_setup()), GameKind::reseau, 0); },
         GameKind::reseau, 0, 1, false, false},
        {"network client", [](Main& mm) { mm.net.is_host = false; },
         [](Main& mm) { mm._launch(GameState::new_game(77, 0, mm._duel_setup()), GameKind::reseau, 0); },
         GameKind::reseau, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A host and a game of its own for each row, not the fixture's, so the counters begin at 0
        // and the expected 1 means this start alone. The host is declared first because Main is
        // built on it, and locals are destroyed in reverse order.
        FakeHost h;
        Main mm{h};
        start_passive(mm);
        c.options(mm);
        // The file is written once the options are in, so `before` already holds them.
        mm._save_record();
        auto read = [&] {
            std::ifstream in(h.data_folder() / Settings::FILE_NAME, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            return s.str();
        };
        const std::string before = read();
        // `read` gives an empty string when there is no file; without this check, two failed reads
        // would pass as an unchanged file.
        ASSERT_FALSE(before.empty());
        c.start(mm);
        EXPECT_FALSE(mm.demo);
        EXPECT_EQ(mm.mode, Mode::play);
        EXPECT_EQ(mm.game_kind, c.kind);
        EXPECT_EQ(mm.ai_level, c.level);
        EXPECT_FALSE(mm.paused);
        EXPECT_EQ(mm.hotseat, c.kind == GameKind::deux);
        EXPECT_EQ(mm.curtain, c.kind == GameKind::deux) << "the hot seat starts behind the curtain";
        EXPECT_EQ(mm.g->current, c.first);
        // The local side has three cases: the hot seat follows the side to play (1 in its row,
        // where duel_first is 1), a network client holds side 1, and everyone else holds side 0.
        const bool client = c.kind == GameKind::reseau && !mm.net.is_host;
        EXPECT_EQ(mm.me, c.kind == GameKind::deux ? mm.g->current : client ? 1 : 0);
        EXPECT_GE(mm.g->seed, 0);
        // The daily seed is the date as one number, 20250301, well above the limit of 999999 for
        // drawn seeds, so the upper bound is checked only for the other kinds. No row sets the
        // date: this is the one the fake host starts with.
        if (c.kind == GameKind::defi) {
            EXPECT_EQ(mm.g->seed, 20250301);
        } else {
            EXPECT_LE(mm.g->seed, 999999);
        }
        EXPECT_EQ(mm.settings.played, c.counted ? 1 : 0);
        // Only a duel writes to the record of its level. Campaign and daily rows raise `played` to
        // 1 while all three duel records stay at 0.
        for (int lv = 0; lv < 3; ++lv)
            EXPECT_EQ(mm.settings.duel_rec[static_cast<size_t>(lv)].played, c.duel_rec && lv == c.level ? 1 : 0);
        if (c.counted) {
            // Comparing with the whole of to_text also shows that no setting changed after the
            // save.
            EXPECT_EQ(read(), mm.settings.to_text()) << "a counted game is stored at once";
        } else {
            EXPECT_EQ(read(), before) << "a game that counts nothing leaves the file byte for byte";
        }
    }
}

TEST_F(Launch, SeedsAreWholeNumbersBelowAMillion) {
    std::set<int64_t> seeds;
    // The starts take turns: duel, hot seat, campaign. Campaign turns come at k = 2, 5, 8 up to
    // 29, and k % 8 then passes through all eight stops.
    for (int k = 0; k < 30; ++k) {
        if (k % 3 == 0)
            m._start_game();
        else if (k % 3 == 1)
            m._start_hotseat();
        else
            m._start_campaign(k % 8);
        EXPECT_GE(m.g->seed, 0);
        EXPECT_LE(m.g->seed, 999999);
        seeds.insert(m.g->seed);
    }
    // At least 26 different seeds out of 30. Draws may repeat now and then, so asking for 30 would
    // make the test fail by chance.
    EXPECT_GT(seeds.size(), 25u) << "a new sea every time";
}

TEST_F(Launch, HotSeatAndNetworkGamesLeaveTheSettingsFileUntouched) {
    // Saved first so that there is a file to compare; two missing files would compare equal.
    m._save_record();
    const auto stored = file();
    ASSERT_TRUE(stored);
    m._start_hotseat();
    EXPECT_EQ(file(), stored);
    m.net.is_host = true;
    m._launch(GameState::new_game(5, 0, m._duel_setup()), GameKind::reseau, 0);
    EXPECT_EQ(file(), stored);
    // The closing duel proves that file() does notice a write, which gives the two equalities
    // above their meaning.
    m._start_game();
    EXPECT_NE(file(), stored) << "a duel is counted and stored";
}

TEST_F(Launch, TheDuelOptionsMakeTheSetup) {
    // `houle` is empty for sea 3, the drawn one: the setup then has no such key at all, and a
    // value of 0 would not do, since that is sea 0.
    struct Case {
        int sea, ship0, ship1;
        std::optional<int> houle;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, 3, 0}, {1, 1, 2, 2}, {2, 3, 3, 3}, {3, 4, 4, std::nullopt}, {3, 2, 4, std::nullopt}}) {
        // The trace number reads as sea, ship, ship: 233 is sea 2 with two ships of type 3.
        SCOPED_TRACE(c.sea * 100 + c.ship0 * 10 + c.ship1);
        m.settings.duel_sea = c.sea;
        m.settings.duel_ships = {c.ship0, c.ship1};
        // Choice 4 draws a type on each call, so one call could pass by luck. The fixed choices
        // have to give the same answer all twelve times.
        for (int k = 0; k < 12; ++k) {
            const SetupRecord s = m._duel_setup();
            EXPECT_EQ(s.contains("houle"), c.houle.has_value());
            if (c.houle) {
                EXPECT_EQ(s["houle"], *c.houle);
            }
            ASSERT_TRUE(s["sides"].is_array());
            ASSERT_EQ(s["sides"].size(), 2u);
            for (int side = 0; side < 2; ++side) {
                const SetupRecord& r = s["sides"][static_cast<size_t>(side)];
                // Exactly one key per side, so a setup that starts to fix anything else about a
                // ship fails here.
                EXPECT_EQ(r.size(), 1u) << "only the type";
                const int choice = side == 0 ? c.ship0 : c.ship1;
                const int type = r["type"].get<int>();
                if (choice < 4) {
                    EXPECT_EQ(type, choice);
                } else {
                    EXPECT_TRUE(type >= 0 && type <= 3) << type;
                }
            }
        }
    }
    // "Au hasard" draws a type now: over a few draws, more than one.
    m.settings.duel_ships = {4, 4};
    std::set<int> seen;
    for (int k = 0; k < 40; ++k) seen.insert(m._duel_setup()["sides"][0]["type"].get<int>());
    // With four types and an even draw, forty equal results in a row are as good as impossible.
    EXPECT_GT(seen.size(), 1u);
    // The duel itself sails with them.
    m.settings.duel_sea = 2;
    m.settings.duel_ships = {1, 3};
    m._start_game();
    // The sea option is an index and not the strength: options 0, 1 and 2 give 0, 2 and 3.
    EXPECT_EQ(m.g->houle_base, 3);
    EXPECT_EQ(type_of(m, 0), 1);
    EXPECT_EQ(type_of(m, 1), 3);
}

TEST_F(Launch, TheFirstSideIsTheOptionOrADraw) {
    m.settings.duel_first = 0;
    EXPECT_EQ(m._duel_first(), 0);
    m.settings.duel_first = 1;
    EXPECT_EQ(m._duel_first(), 1);
    // Option 2 draws. Both sides have to turn up in forty calls; a fair draw would miss one of
    // them about twice in 2^40 runs.
    m.settings.duel_first = 2;
    std::set<int> seen;
    for (int k = 0; k < 40; ++k) seen.insert(m._duel_first());
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(Launch, TheDuelAnnouncesWhoOpensAndTheFirstTip) {
    // `goal_hint` is the expected goal_hint_t, the value that matters when the enemy opens and the
    // first tip has to wait.
    struct Case {
        const char* what;
        bool hints;
        int first;
        const char* banner;
        std::string message;
        double goal_hint;
    };
    const std::string goal = "Pour gagner : coule l'ennemi (coque à 0), ou garde 50 or jusqu'à ton tour suivant.";
    for (const Case& c : std::vector<Case>{
             {"tips, I open", true, 0, "À toi de jouer !", std::string(Main::HINTS[0]), 0},
             {"tips, the enemy opens", true, 1, "L'ennemi commence…", "", Main::GOAL_HINT_FIRST},
             {"no tips", false, 0, "À toi de jouer !", goal, 0},
         }) {
        SCOPED_TRACE(c.what);
        m.settings.hints_on = c.hints;
        m.settings.duel_first = c.first;
        // Words left over on purpose: the row where the enemy opens expects an empty line, so the
        // start has to clear the message and not just leave it alone.
        m.line.message = "the last match's words";
        m._start_game();
        EXPECT_EQ(m.stage.banner, c.banner);
        EXPECT_EQ(m.line.message, c.message);
        // The colour counts only when there is text to show.
        if (!c.message.empty()) {
            EXPECT_EQ(m.line.message_col, Color::rgb(0xe9dcb8));
        }
        // Tip 0 is marked as done only when it was really shown. The first row leaves 0 in the set
        // and the second expects it gone, so every start has to empty hints_done.
        EXPECT_EQ(m.hints.hints_done.count(0), c.hints && c.first == 0 ? 1u : 0u);
        EXPECT_DOUBLE_EQ(m.hints.goal_hint_t, c.goal_hint);
    }
}

TEST_F(Launch, ANetworkGameTellsWhichShipIsMine) {
    m.net.is_host = false;
    // Both pause flags are raised by hand, as if the last network game had ended during a pause. A
    // launch has to drop them, or the new game would open with the old pause still noted.
    m.netplay.foe_paused = m.netplay.net_pause_sent = true;
    m._launch(GameState::new_game(12, 0, m._duel_setup()), GameKind::reseau, 0);
    EXPECT_EQ(m.me, 1);
    EXPECT_EQ(m.stage.banner, "L'ennemi commence…");
    EXPECT_EQ(m.line.message, "Partie en réseau : tu tiens le navire de droite.");
    EXPECT_FALSE(m.netplay.foe_paused);
    EXPECT_FALSE(m.netplay.net_pause_sent);
    EXPECT_EQ(m.stage.net_count, 0);
    // The same game seen from the other end: side 0 opens in both launches, so the client reads
    // that the enemy begins and the host that it is their turn.
    m.net.is_host = true;
    m._launch(GameState::new_game(12, 0, m._duel_setup()), GameKind::reseau, 0);
    EXPECT_EQ(m.me, 0);
    EXPECT_EQ(m.stage.banner, "À toi de jouer !");
    EXPECT_EQ(m.line.message, "Partie en réseau : tu tiens le navire de gauche.");
    // A network launch passes level 0, which is also a real computer level. The game kind, not the
    // level, has to keep the computer off both sides.
    EXPECT_FALSE(m._ai_controls(0));
    EXPECT_FALSE(m._ai_controls(1));
}

TEST_F(Launch, ACampaignStopSailsWithTheCampaignShip) {
    m.settings.camp_type = Main::CAMP_CHEBEC;
    m.settings.camp_moral = 4;
    m.settings.camp_coque = 17;
    m.settings.camp_deck = {{"rhum", 2}};
    // Eight stops, indexes 0 to 7, so 42 becomes 7. The banner counts from 1 and says "Escale 8".
    m._start_campaign(42);
    EXPECT_EQ(m.match_end.camp_index, 7) << "the stop is clamped";
    const CampaignFoe& foe = Campaign::foe(7);
    EXPECT_EQ(m.g->current, 0);
    EXPECT_EQ(m.g->ship(0).type, Main::CAMP_CHEBEC);
    EXPECT_EQ(m.g->ship(0).coque, 17);
    // The saved crew of 4 is below the minimum for this type and is raised, while the saved hull
    // of 17 sails as it is.
    EXPECT_EQ(m.g->ship(0).moral, Main::CAMP_CHEBEC_CREW_MIN) << "the crew is at least the type's minimum";
    EXPECT_EQ(m.g->ship(1).name.str(), foe.ship);
    EXPECT_EQ(m.stage.banner, "Escale 8 : " + std::string(foe.where));
    EXPECT_EQ(m.line.message, std::string(foe.name) + " : « " + std::string(foe.taunt) + " »");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xffc8b8));
    // The first battle stores the ship it drew, with the campaign's type.
    ASSERT_TRUE(m.settings.camp_ship);
    EXPECT_EQ(m.settings.camp_ship->name, m.g->ship(0).name.str());
    EXPECT_EQ(m.settings.camp_ship->hull, m.g->ship(0).hull);
    EXPECT_EQ(m.settings.camp_ship->type, Main::CAMP_CHEBEC);
    // Loaded again from disk, since the drawn ship has to outlive the program and not only this
    // match.
    const auto stored = Settings::load(host.data_folder());
    ASSERT_TRUE(stored.camp_ship);
    EXPECT_EQ(*stored.camp_ship, *m.settings.camp_ship);
    // The next stop sails the same ship.
    const StoredLook look = *m.settings.camp_ship;
    m._start_campaign(1);
    EXPECT_EQ(m.g->ship(0).name.str(), look.name);
    EXPECT_EQ(m.g->ship(0).figure, look.figure);
    EXPECT_EQ(*m.settings.camp_ship, look);
}

TEST_F(Launch, AnUnchosenRewardRepairsTheHull) {
    m.settings.camp_coque = 16;
    m.settings.camp_offer = {"rhum", "gaffe", "cale"};
    // An offer still there with no pick is what marks a reward as not chosen. The start then
    // repairs the hull from 16 to 30, clears the offer and saves.
    m.settings.camp_picked = "";
    m._start_campaign(1);
    EXPECT_EQ(m.settings.camp_coque, 30);
    EXPECT_EQ(m.g->ship(0).coque, 30);
    EXPECT_TRUE(m.settings.camp_offer.empty());
    const CampaignFoe& foe = Campaign::foe(1);
    // The notice goes before the foe's taunt on the same line, so neither hides the other.
    EXPECT_EQ(m.line.message, "Récompense non choisie : ta coque est réparée. " + std::string(foe.name) + " : « " +
                                  std::string(foe.taunt) + " »");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xffc8b8));
    EXPECT_TRUE(Settings::load(host.data_folder()).camp_offer.empty()) << "the repair is not given twice";
    // A picked reward repairs nothing.
    m.settings.camp_coque = 16;
    m.settings.camp_offer = {"rhum", "gaffe", "cale"};
    m.settings.camp_picked = "gaffe";
    // The same offer and the same damaged hull, this time with a pick: only camp_picked differs,
    // so it alone decides about the repair.
    m._start_campaign(1);
    EXPECT_EQ(m.g->ship(0).coque, 16);
    EXPECT_EQ(m.line.message.find("Récompense"), std::string::npos);
}

TEST_F(Launch, AStoryFightNamesItsChapterAndItsFoe) {
    m.settings.story_st = Story::new_state(StoryShip{});
    // A reference into the optional held by the settings. It stays good across the launch as long
    // as story_st is changed in place and not reset.
    StoryState& st = *m.settings.story_st;
    auto ng = Story::new_game(st, 4321);
    // new_game may give nothing, so it is checked before it is dereferenced and moved from.
    ASSERT_TRUE(ng);
    m._launch(std::move(*ng), GameKind::histoire, Story::level(st, st.chapter));
    EXPECT_EQ(m.game_kind, GameKind::histoire);
    EXPECT_EQ(m.settings.played, 1) << "a story fight counts";
    // The launch used st.chapter and the checks use chapter 0; they agree because a new story
    // state starts at its first chapter.
    const StoryChapter c = Story::view(st, 0);
    EXPECT_EQ(m.stage.banner, "Chapitre 1 : " + std::string(c.title));
    const std::string stakes = Story::stakes(st, 0);
    // The stakes bring their own leading space, so a chapter without any ends at the full stop.
    EXPECT_EQ(m.line.message, std::string(Story::foe(st, 0).name) + ", " + Main::_lower_first(c.where) + "." +
                                  (stakes.empty() ? "" : " " + stakes));
    EXPECT_EQ(m.line.message_col, Color::rgb(0xffc8b8));
    // The index skips the foe's name and the two characters ", ": with a name of 5 bytes it looks
    // at byte 7. The cast is needed because bytes of accented letters can be negative as char,
    // which isupper doesn't accept.
    EXPECT_FALSE(
        std::isupper(static_cast<unsigned char>(m.line.message[std::string(Story::foe(st, 0).name).size() + 2])));
}

TEST_F(Launch, TheDailyChallengeIsTheDateAndTheSameForAll) {
    host.today = 20250301;
    // The date itself is the seed, written as year, month and day in one number. Foe, rule and
    // match all follow from it, so players on the same date get the same challenge.
    EXPECT_EQ(m._defi_seed(), 20250301);
    EXPECT_EQ(m._defi_foe(), Campaign::daily_foe(20250301));
    m._start_defi();
    const std::string once = m.g->signature();
    EXPECT_EQ(m.g->seed, 20250301);
    EXPECT_EQ(m.g->current, 0);
    EXPECT_EQ(m.ai_level, 2);
    EXPECT_EQ(m.stage.banner, "Défi du jour : Gros temps");
    const CampaignFoe& foe = Campaign::foe(m._defi_foe());
    EXPECT_EQ(m.line.message, "Contre " + Main::_lower_article(foe.name) + ". " +
                                  std::string(Campaign::daily_rule(20250301).text) + " Gagne en un minimum de tours !");
    m._start_defi();
    EXPECT_EQ(m.g->signature(), once) << "the same match on the same date";
    // Only the host's date changes. The seed is asked for again at every start, so a game left
    // open past midnight moves on to the new day.
    host.today = 20250302;
    m._start_defi();
    EXPECT_EQ(m.g->seed, 20250302);
    EXPECT_NE(m.g->signature(), once) << "after midnight, the next date's";
}

TEST_F(Launch, TheStreakCountsWonDaysUpToTodayOrYesterday) {
    // `best` maps a date to the turns of that day's best win.
    struct Case {
        const char* what;
        std::map<int64_t, int> best;
        int64_t streak;
    };
    // Today is 20250301. With today still open the count starts from yesterday, so the first row
    // gives 3. The second row has to step from March 1 to February 28, which taking 1 from the
    // number would not do (20250300). In the third row the missing February 28 ends the count at
    // 1. A stored 0 counts as a day not won.
    for (const Case& c : std::vector<Case>{
             {"the last three days, not yet today", {{20250226, 9}, {20250227, 9}, {20250228, 9}}, 3},
             {"today, and across the month", {{20250227, 9}, {20250228, 9}, {20250301, 12}}, 3},
             {"today but not yesterday", {{20250301, 9}, {20250227, 9}}, 1},
             {"neither today nor yesterday", {{20250227, 9}, {20250226, 9}}, 0},
             {"a best of 0 is no win", {{20250228, 0}, {20250301, 0}}, 0},
             {"none", {}, 0},
         }) {
        SCOPED_TRACE(c.what);
        host.today = 20250301;
        m.settings.defi_best = c.best;
        EXPECT_EQ(m._defi_streak(), c.streak);
    }
}

TEST_F(Launch, TheShareLineSaysTheDayTheRuleAndTheResult) {
    struct Case {
        int64_t seed, clock;
        bool won;
        std::map<int64_t, int> best;
        std::string line;
    };
    const std::map<int64_t, int> three = {{20250227, 9}, {20250228, 9}, {20250301, 12}};
    // The clock counts single sides' turns, and the turn shown is clock / 2 + 1: 22 gives 12, 12
    // gives the 7th, 9 gives the 5th and 1 gives the 1st. Won rows store that same number as the
    // day's best. The series appears only after a win and from two days up: in the March 2 row
    // February 28 is not the day before, so the streak is 1 and goes unsaid. The first of the
    // month and the first turn take "1er", and a single turn has no plural.
    const std::vector<Case> cases = {
        {20250301, 22, true, three, "Fulgades · défi du 1er mars (Gros temps) : gagné en 12 tours (série : 3 jours)."},
        {20250301, 0, true, {{20250301, 1}}, "Fulgades · défi du 1er mars (Gros temps) : gagné en 1 tour."},
        {20250301, 12, false, three, "Fulgades · défi du 1er mars (Gros temps) : perdu au 7e tour."},
        {20250301, 1, false, {}, "Fulgades · défi du 1er mars (Gros temps) : perdu au 1er tour."},
        {20250302,
         3,
         true,
         {{20250302, 2}, {20250228, 9}},
         "Fulgades · défi du 2 mars (" + std::string(Campaign::daily_rule(20250302).name) + ") : gagné en 2 tours."},
        {20251231,
         40,
         true,
         {{20251231, 21}, {20251230, 9}},
         "Fulgades · défi du 31 décembre (" + std::string(Campaign::daily_rule(20251231).name) +
             ") : gagné en 21 tours (série : 2 jours)."},
        {20250815,
         9,
         false,
         {},
         "Fulgades · défi du 15 août (" + std::string(Campaign::daily_rule(20250815).name) + ") : perdu au 5e tour."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The date has to follow the row, because the streak is counted back from today and not
        // from the seed.
        host.today = c.seed;
        // Foe 0 serves for every date, since the line names the day, the rule and the result but
        // no foe.
        m._launch(GameState::new_game(c.seed, 0, Campaign::daily_setup(0, c.seed)), GameKind::defi, 2);
        m.g->clock = c.clock;
        // The winner is set directly, without the end of match being played out, so `defi_best`
        // holds just what the row gives it on the next line.
        m.g->winner = c.won ? m.me : 1 - m.me;
        m.settings.defi_best = c.best;
        EXPECT_EQ(m._defi_share_line(), c.line);
    }
}

TEST_F(Launch, TheRematchStartsTheSameKindAgain) {
    struct Case {
        const char* what;
        std::function<void(Main&)> start;
        GameKind kind;
    };
    for (const Case& c : std::vector<Case>{
             {"duel", [](Main& mm) { mm._start_game(); }, GameKind::duel},
             {"hot seat", [](Main& mm) { mm._start_hotseat(); }, GameKind::deux},
             {"daily challenge", [](Main& mm) { mm._start_defi(); }, GameKind::defi},
             {"campaign", [](Main& mm) { mm._start_campaign(3); }, GameKind::campagne},
         }) {
        SCOPED_TRACE(c.what);
        c.start(m);
        // The end is staged by hand: a winner and the end screen are all that the rematch needs
        // here.
        m.g->winner = 0;
        m.mode = Mode::end;
        const uint64_t gen = m.match_gen;
        m._rejouer();
        EXPECT_EQ(m.mode, Mode::play);
        EXPECT_EQ(m.game_kind, c.kind);
        // match_gen grows with every new match, so it tells a fresh match from the old one put
        // back on screen. A winner below 0 means that nobody has won yet.
        EXPECT_GT(m.match_gen, gen) << "a new match";
        EXPECT_LT(m.g->winner, 0);
        if (c.kind == GameKind::campagne) {
            EXPECT_EQ(m.match_end.camp_index, 3) << "the same stop";
        }
    }
    // A story fight goes back to the story's page.
    m.game_kind = GameKind::histoire;
    m.mode = Mode::end;
    m._rejouer();
    EXPECT_EQ(m.mode, Mode::histoire);
    EXPECT_TRUE(m.demo);
}

TEST_F(Launch, NoRematchIntoADeadLink) {
    // Host and client are both refused: even the host, who otherwise starts the next game, has
    // nobody to play with.
    for (const bool host_side : {true, false}) {
        for (const std::string note : {"", "L'hôte a fermé la partie."}) {
            SCOPED_TRACE(note + (host_side ? " host" : " client"));
            m.net.is_host = host_side;
            m._launch(GameState::new_game(31, 0, m._duel_setup()), GameKind::reseau, 0);
            m.g->winner = 0;
            m.mode = Mode::end;
            m.netplay.net_note = note;
            const uint64_t gen = m.match_gen;
            const int64_t gid = m.netplay.net_game_id;
            // The launch doesn't open a link, so the network is down here without the test doing
            // anything.
            ASSERT_FALSE(m.net.connected);
            m._rejouer();
            EXPECT_EQ(m.match_gen, gen) << "no game starts";
            EXPECT_EQ(m.mode, Mode::end);
            EXPECT_EQ(m.netplay.net_game_id, gid);
            EXPECT_EQ(m.netplay.net_note, note) << "the note stays";
            // A note that explains the end of the link is repeated as it is; the general sentence
            // is used only when there is none.
            EXPECT_EQ(m.line.message, note.empty() ? "L'autre joueur est parti." : note);
            EXPECT_EQ(m.line.message_col, Color::rgb(0xffb0a0));
        }
    }
}

TEST_F(Launch, TheClientAsksTheHostForTheRematch) {
    m.net.is_host = false;
    m._launch(GameState::new_game(31, 0, m._duel_setup()), GameKind::reseau, 0);
    m.g->winner = 1;
    m.mode = Mode::end;
    m.net.connected = true;  // the link as it stands; no socket, so nothing leaves
    const uint64_t gen = m.match_gen;
    m._rejouer();
    // Put back before the checks, so that whatever runs next doesn't take the link for a live one.
    m.net.connected = false;
    EXPECT_EQ(m.match_gen, gen) << "the host starts the next game";
    EXPECT_EQ(m.mode, Mode::end);
    // The client only asks: its match and its end screen stay as they are until the host starts
    // the next game. The note and the line carry the same text.
    EXPECT_EQ(m.netplay.net_note, "Revanche demandée : l'hôte relance la partie.");
    EXPECT_EQ(m.line.message, m.netplay.net_note);
    EXPECT_EQ(m.line.message_col, Color::rgb(0xffd27a));
}

TEST_F(Launch, TheHotSeatHandsTheHelmToTheSideToPlay) {
    host.draws = false;
    m.settings.duel_first = 0;
    m._start_hotseat();
    ASSERT_TRUE(m.curtain);
    EXPECT_EQ(m.me, 0);
    EXPECT_TRUE(m._frozen()) << "nothing moves behind the curtain";
    m._take_helm();
    EXPECT_FALSE(m.curtain);
    EXPECT_EQ(m.me, 0);
    EXPECT_EQ(m.stage.banner, "À toi, " + m.g->ship(0).name.str() + " !");
    EXPECT_TRUE(sounds.has("turn"));
    // The first player passes keeping a card: the curtain comes down and the
    // other side takes the helm, then the first finds its card kept.
    ASSERT_TRUE(m._can_act());
    // Card 2 of the hand is marked to be kept; its return at the end of the test is what this
    // choice is for.
    m.hand.keep_sel = {2};
    m.menus.menu_focus = 4;  // where the pause board's last button left it
    m._pass();
    host.run(m, 400);
    ASSERT_TRUE(m.curtain) << "the curtain comes down for the other side";
    EXPECT_EQ(m.menus.menu_focus, 0) << "on the curtain's first button";
    ASSERT_EQ(m.g->current, 1);
    // The first hand-over already played "turn", so the list is emptied to make sure the sound
    // comes from this one.
    sounds.played.clear();
    m._take_helm();
    EXPECT_EQ(m.me, 1);
    EXPECT_EQ(m.stage.banner, "À toi, " + m.g->ship(1).name.str() + " !");
    EXPECT_TRUE(sounds.has("turn"));
    // The first player's choice must not carry over to the second, who has kept nothing yet.
    EXPECT_TRUE(m.hand.keep_sel.empty());
    m._pass();
    host.run(m, 400);
    ASSERT_TRUE(m.curtain);
    ASSERT_EQ(m.g->current, 0);
    // Emptied by hand, so the selection found after _take_helm can only have been rebuilt from the
    // cards the rules kept for side 0.
    m.hand.keep_sel.clear();
    m._take_helm();
    EXPECT_EQ(m.me, 0);
    const auto& kept = m.g->kept[0];
    EXPECT_EQ(m.hand.keep_sel, std::vector<int>(kept.begin(), kept.end()));
    // Without this, an empty selection would equal an empty kept list and the check above would
    // prove nothing.
    EXPECT_FALSE(m.hand.keep_sel.empty()) << "the kept card is selected again";
}

TEST_F(Launch, FrenchNames) {
    struct Case {
        const char *name, *lower, *of;
    };
    // "Le" and "Les" merge with "de" into "du" and "des", while "La" and "L'" stay behind it in
    // lower case. An article has to be a word of its own: "Lemoine" and "Lady" begin with the same
    // letters and keep their capital. An empty name still gives "de " with its space.
    for (const Case& c : std::vector<Case>{
             {"Le Borgne Kerhoët", "le Borgne Kerhoët", "du Borgne Kerhoët"},
             {"La Veuve écarlate", "la Veuve écarlate", "de la Veuve écarlate"},
             {"L'amiral Poudrebrune", "l'amiral Poudrebrune", "de l'amiral Poudrebrune"},
             {"Les Frères Salant", "les Frères Salant", "des Frères Salant"},
             {"Dame Ondine", "Dame Ondine", "de Dame Ondine"},
             {"Lemoine", "Lemoine", "de Lemoine"},
             {"Lady Brume", "Lady Brume", "de Lady Brume"},
             {"", "", "de "},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Main::_lower_article(c.name), c.lower);
        EXPECT_EQ(Main::_of_name(c.name), c.of);
    }
}

TEST_F(Launch, LowerCaseKeepsFrenchLettersWhole) {
    struct Case {
        const char *text, *first, *all;
    };
    // These are UTF-8 strings, so most accented capitals take two bytes and both have to be
    // treated together. "Ÿ" is C5 B8 but "ÿ" is C3 BF, so even the first byte changes. "×" sits
    // among the accented capitals without being a letter and stays; so does "İ". A lone \xff or a
    // cut-off \xc3 passes through, and nothing may be read past the end. The \xff literals are
    // split because "Abc" would otherwise be read as more hex digits.
    for (const Case& c : std::vector<Case>{
             {"Écueil des Sept Roches", "écueil des Sept Roches", "écueil des sept roches"},
             {"À l'anse aux Merles", "à l'anse aux Merles", "à l'anse aux merles"},
             {"Île Noire", "île Noire", "île noire"},
             {"Œil de la TEMPÊTE", "œil de la TEMPÊTE", "œil de la tempête"},
             {"Ÿ ÇÀ", "ÿ ÇÀ", "ÿ çà"},
             {"ŽİĹ ×", "žİĹ ×", "žiĺ ×"},
             {"déjà bas", "déjà bas", "déjà bas"},
             {"3 Coques", "3 Coques", "3 coques"},
             {"", "", ""},
             {"\xff"
              "Abc",
              "\xff"
              "Abc",
              "\xff"
              "abc"},
             {"\xc3", "\xc3", "\xc3"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Main::_lower_first(c.text), c.first);
        EXPECT_EQ(Main::_lower_all(c.text), c.all);
    }
}

TEST_F(Launch, TheStormRuleRaisesTheHullAndTheGold) {
    struct Case {
        const char* rule;
        int64_t gain;
        const char* out;
    };
    // Gold goes up by a fixed 4 (11 gives 15, 8 gives 12) and the hull by `gain` (21 + 3 gives
    // 24). Only the first hull figure changes, so "coque à 25" stays in the fifth row. A match
    // without a number, "coque à vif", is passed over, as is "avec 3 marins", and the search goes
    // on to the next one. "6 oranges" is not gold: "or" has to be a whole word.
    for (const Case& c : std::vector<Case>{
             {"Il part avec 11 or, coque à 30.", 0, "Il part avec 15 or, coque à 30."},
             {"Mer calme. Deux gaffes et un fond de cale en plus (Aventure). Coque à 21.", 3,
              "Mer calme. Deux gaffes et un fond de cale en plus (Aventure). Coque à 24."},
             {"Il part avec 8 or, coque à 24.", 3, "Il part avec 12 or, coque à 27."},
             {"Coque à 21.", 0, "Coque à 21."},
             {"Coque à 21, coque à 25.", 1, "Coque à 22, coque à 25."},
             {"La coque à vif, coque à 20.", 2, "La coque à vif, coque à 22."},
             {"Il part avec 3 marins, puis part avec 6 or.", 0, "Il part avec 3 marins, puis part avec 10 or."},
             {"Il part avec 6 oranges.", 0, "Il part avec 6 oranges."},
             {"Un capitaine prudent.", 5, "Un capitaine prudent."},
             {"", 3, ""},
         }) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(Main::_storm_rule(c.rule, c.gain), c.out);
    }
}

TEST_F(Launch, TheDuelScreenPreviewsTheChosenSeaAndShips) {
    // The preview works only from this screen, with the demonstration running behind it.
    m._go_menu(Mode::duel);
    // Every option "Au hasard": whatever shows matches, nothing swaps.
    m.settings.duel_sea = 3;
    m.settings.duel_ships = {4, 4};
    m._demo_preview();
    EXPECT_EQ(m.shell.demo_swap, 0);
    // A strong sea and two chosen ships: the scene darkens, then a matching
    // demonstration fades in.
    m.settings.duel_sea = 2;
    m.settings.duel_ships = {3, 1};
    const uint64_t gen = m.match_gen;
    m._demo_preview();
    // 1 is the darkening half of the swap. The match is replaced only once the scene is dark, so
    // the old generation still stands at this point.
    EXPECT_EQ(m.shell.demo_swap, 1);
    EXPECT_DOUBLE_EQ(m.shell.demo_fade_to, 1);
    host.run(m, 40);
    EXPECT_GT(m.match_gen, gen);
    EXPECT_TRUE(m.demo);
    EXPECT_EQ(m.mode, Mode::duel);
    EXPECT_EQ(m.g->houle_base, 3);
    EXPECT_EQ(m.g->ship(0).type, 3);
    EXPECT_EQ(m.g->ship(1).type, 1);
    host.run(m, 40);
    EXPECT_EQ(m.shell.demo_swap, 0) << "faded back in";
    // It matches now: asking again changes nothing.
    const uint64_t shown_gen = m.match_gen;
    m._demo_preview();
    EXPECT_EQ(m.shell.demo_swap, 0);
    EXPECT_EQ(m.match_gen, shown_gen);
    // Only on the duel screen over the demonstration.
    m.settings.duel_sea = 0;
    // Sea 0 no longer matches the demonstration, which sails at strength 3, so here only the wrong
    // screen can hold the swap back.
    m._go_menu(Mode::solo);
    m._demo_preview();
    EXPECT_EQ(m.shell.demo_swap, 0);
    m._start_game();
    // The screen is forced to the duel page while a real match runs. The preview also has to look
    // at `demo`, or choosing options could replace that match.
    m.mode = Mode::duel;
    m._demo_preview();
    EXPECT_EQ(m.shell.demo_swap, 0);
}

TEST_F(Launch, ALaunchEndsTheDemonstrationsVeil) {
    m._go_menu(Mode::duel);
    m.settings.duel_sea = 0;
    m._demo_preview();
    // A short run, so that the fade has begun but not finished; the next check makes sure the
    // launch falls in the middle of it.
    host.run(m, 5);
    ASSERT_GT(m.shell.demo_fade, 0);
    m._start_game();
    EXPECT_EQ(m.shell.demo_swap, 0);
    EXPECT_DOUBLE_EQ(m.shell.demo_fade, 0);
    EXPECT_DOUBLE_EQ(m.shell.demo_fade_to, 0);
    // Longer than the run that completed a swap in the test above, so a swap still pending would
    // have replaced the duel by now.
    host.run(m, 60);
    EXPECT_FALSE(m.demo) << "no demonstration replaces the match";
    EXPECT_EQ(m.game_kind, GameKind::duel);
}

// The end panel's "Rejouer" (and Enter on it) comes here: from a settled
// duel, the next one is a new sea, counted once.
TEST_F(Launch, TheEndPanelSetsSailForTheNextDuel) {
    m.settings.level = 1;
    m._start_game();
    const std::string ended = m.g->signature();
    // The local side is 0, so this is a win; _game_over then settles it as at the end of a real
    // match.
    m.g->winner = 0;
    m.g->end_reason = "coule";
    m._game_over();
    ASSERT_EQ(m.mode, Mode::end);
    // A match is counted as played when it starts and as won when it is settled, so settling
    // leaves `played` at 1 and the rematch alone brings it to 2.
    EXPECT_EQ(m.settings.played, 1);
    EXPECT_EQ(m.settings.won, 1);
    m._rejouer();
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_NE(m.g->signature(), ended);
    EXPECT_LT(m.g->winner, 0);
    EXPECT_FALSE(m.match_end.settled) << "the new match is not settled";
    EXPECT_EQ(m.settings.played, 2);
    EXPECT_EQ(m.settings.duel_rec[1].played, 2);
    EXPECT_EQ(m.settings.won, 1);
}

}  // namespace
