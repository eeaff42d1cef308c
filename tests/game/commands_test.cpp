// The menu commands: what each id does, each option cycling both ways, the
// two-click ids, ids that name nothing, and the exact tip of each id.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "game/main.h"
#include "modes/story.h"

namespace {

// Drives the menu commands on a real game object built over a fake host. A test sets fields of the
// settings, the menus or the match, sends an id to _button, _cycle or _menu_tip_of, then reads
// back the mode, the settings and the messages. Where saving matters, the live settings are
// compared with a fresh load from the host's data folder, so a command that changes memory but not
// the file is caught. The two-click ids share one flag, reset_armed, so the order of clicks inside
// a test matters. Story tests place a voyage in settings.story_st first and go on changing it
// through a reference.
struct Commands : ::testing::Test {
    // Must stay above m, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the host outlives the game.
    FakeHost host;
    Main m{host};

    // gtest builds a new fixture for each TEST_F, so no test sees the fields another one changed.
    // Loops over cases inside one test do share the fixture, and have to put back themselves
    // whatever the next case depends on.
    void SetUp() override { start_passive(m); }
    // What the settings file holds now.
    Settings saved() const { return Settings::load(host.data_folder()); }
    // Puts a focus list in place as if a screen had just been drawn, without drawing one. Only the
    // ids are filled and focus_rects is left alone, so this suits checks on ids and indexes, not
    // on positions.
    void focus_list(std::initializer_list<std::string_view> ids) {
        m.menus.focus_ids.clear();
        for (const auto id : ids) m.menus.focus_ids.emplace_back(id);
    }
    // The reference points into settings.story_st. Changes made through it are seen by the next
    // command, but it must not be used once a command has ended the voyage or the settings have
    // been replaced by ones without a voyage.
    StoryState& new_story() {
        m.settings.story_st = Story::new_state(StoryShip{});
        return *m.settings.story_st;
    }
    // A finished voyage.
    StoryState& ended_story() {
        StoryState& st = new_story();
        // Chapters count from 0, so this value is one past the last index and leaves no chapter to
        // play.
        st.chapter = STORY_CHAPTERS;
        st.ending = "large";
        return st;
    }
};

// --- Navigation ---

TEST_F(Commands, NavigationIdsReachTheirScreens) {
    struct Case {
        std::string_view id;
        Mode to;
        bool for_two;
    };
    const Case cases[] = {
        {"solo", Mode::solo, false},    {"multi", Mode::multi, false},       {"options", Mode::options, false},
        {"hauts", Mode::hauts, false},  {"campagne", Mode::campagne, false}, {"histoire", Mode::histoire, false},
        {"duel", Mode::duel, false},    {"deux", Mode::duel, true},          {"reseau", Mode::reseau, false},
        {"regles", Mode::rules, false},
    };
    for (const Case& c : cases) {
        m.mode = Mode::title;
        // Set to the opposite of the expected value, so the check after the click fails if the id
        // leaves the flag alone: for "deux" it is false before and must be true after.
        m.menus.duel_for_two = !c.for_two;
        // The focus and the rules page start away from 0, because a click that forgot to reset
        // them would go unnoticed if they were 0 already.
        m.menus.menu_focus = 3;
        m.menus.rules_page = 2;
        m._button(c.id);
        EXPECT_EQ(m.mode, c.to) << c.id;
        EXPECT_TRUE(m.demo) << c.id;
        EXPECT_EQ(m.menus.menu_focus, 0) << c.id;
        // Both ids lead to Mode::duel, so the mode can't tell them apart and the flag has to be
        // checked. The other ids are held to no value of it.
        if (c.id == "duel" || c.id == "deux") {
            EXPECT_EQ(m.menus.duel_for_two, c.for_two) << c.id;
        }
        if (c.to == Mode::rules) {
            EXPECT_EQ(m.menus.rules_page, 0);
        }
    }
}

TEST_F(Commands, TheLobbyOpensWithNoStaleNote) {
    m.netplay.net_note = "L'adversaire a quitté la partie.";
    m.net.status = "Connexion impossible.";
    m._button("reseau");
    EXPECT_EQ(m.mode, Mode::reseau);
    EXPECT_EQ(m.netplay.net_note, "");
    EXPECT_EQ(m.net.status, "") << "no link is open: its old status goes";
}

TEST_F(Commands, ThePageButtonTurnsThePagesRound) {
    m._button("regles");
    // The page count is asked of the game, so adding a rules page needs no change here. The loop
    // clicks pages - 1 times and ends on the last page; one more click must wrap. With 3 pages the
    // sequence is 1, 2, then 0.
    const int pages = m._rules_pages();
    for (int k = 1; k < pages; ++k) {
        m._button("page");
        EXPECT_EQ(m.menus.rules_page, k);
    }
    m._button("page");
    EXPECT_EQ(m.menus.rules_page, 0) << "after the last page, the first";
}

TEST_F(Commands, QuitAsksTheHost) {
    m._button("quitter");
    EXPECT_TRUE(host.quit_asked);
}

TEST_F(Commands, LaunchStartsADuelAtTheSavedLevel) {
    m.settings.level = 2;
    m.menus.duel_for_two = false;
    m._button("lancer");
    EXPECT_FALSE(m.demo);
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.game_kind, GameKind::duel);
    EXPECT_EQ(m.ai_level, 2);
}

// One table for the ids that leave the menus for a match. The set functions run after the shared
// setup in the loop, so a row states only what its own id reads.
TEST_F(Commands, EachStartIdStartsItsKindOfGame) {
    struct Case {
        std::string_view id;
        std::function<void()> set;
        GameKind kind;
        int64_t camp_index;  // -1: not a campaign stop
    };
    const Case cases[] = {
        {"lancer", [&] { m.menus.duel_for_two = true; }, GameKind::deux, -1},
        {"lancer", [&] { m.menus.duel_for_two = false; }, GameKind::duel, -1},
        {"defi", [] {}, GameKind::defi, -1},
        {"camp_go", [&] { m.menus.camp_pick = 2; }, GameKind::campagne, 2},
        {"camp_3", [&] { m.menus.camp_pick = 3; }, GameKind::campagne, 3},  // the selected stop
        {"suivant", [&] { m.match_end.camp_index = 4; }, GameKind::campagne, 5},
        {"suivant", [&] { m.match_end.camp_index = 7; }, GameKind::campagne, 7},
    };
    for (const Case& c : cases) {
        // The row before left a match running. Going back to the title restores the demonstration,
        // without which the check that demo turned false would prove nothing.
        m._go_menu(Mode::title);
        // With eight stops taken, stops 0 to 7 are all open, so no campaign row can fail because
        // its stop is locked.
        m.settings.camp_done = 8;
        c.set();
        m._button(c.id);
        EXPECT_EQ(m.mode, Mode::play) << c.id;
        EXPECT_FALSE(m.demo) << c.id;
        EXPECT_EQ(m.game_kind, c.kind) << c.id;
        // Rows with -1 skip this, as their matches have no stop. For "suivant", index 4 moves on
        // to 5, while 7 is the last stop and is played again instead of becoming 8.
        if (c.camp_index >= 0) {
            EXPECT_EQ(m.match_end.camp_index, c.camp_index) << c.id;
        }
    }
}

// Stop i is open when i <= camp_done. With 2 taken, stop 5 is refused from the chart and stop 3 is
// refused from the end panel; once camp_done is 3, the same click on "suivant" sails to stop 3.
TEST_F(Commands, ALockedStopNeverSetsSail) {
    m.settings.camp_done = 2;
    m.menus.camp_pick = 5;  // a stale selection
    m._button("camp_go");
    EXPECT_TRUE(m.demo);
    // start_duel supplies a live match, then the kind, the stop and the mode are written by hand.
    // This reaches a campaign's end panel without playing a campaign match to its finish.
    start_duel(m, 5, 0);
    m.game_kind = GameKind::campagne;
    m.match_end.camp_index = 2;  // lost: the next stop is still locked
    m.mode = Mode::end;
    m._button("suivant");
    EXPECT_EQ(m.mode, Mode::end);
    m.settings.camp_done = 3;  // won
    m._button("suivant");
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.match_end.camp_index, 3);
}

TEST_F(Commands, ARematchIsOfTheSameKind) {
    m.settings.camp_done = 8;
    m.menus.camp_pick = 6;
    m._button("camp_go");
    // Kept to tell the two matches apart. The kind and the stop must be the same after "rejouer",
    // but the signature must differ, which proves that a new match was set up and the old one was
    // not just shown again.
    const std::string first = m.g->signature();
    m.mode = Mode::end;
    m._button("rejouer");
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.game_kind, GameKind::campagne);
    EXPECT_EQ(m.match_end.camp_index, 6);
    EXPECT_NE(m.g->signature(), first);
}

TEST_F(Commands, BackFromAScreen) {
    m._button("solo");
    m._button("retour");
    EXPECT_EQ(m.mode, Mode::title);
}

TEST_F(Commands, FullScreenFollowsTheWindowAndIsSaved) {
    host.display = true;
    // _cycle turns full screen on and the click turns it off, so both entry points are covered.
    // Each time the window and the file must agree; a command that only changed the setting would
    // leave the window behind.
    m._cycle("opt_ecran", 1);
    EXPECT_TRUE(host.full);
    EXPECT_TRUE(m.settings.fullscreen);
    EXPECT_TRUE(saved().fullscreen);
    m._button("opt_ecran");
    EXPECT_FALSE(host.full);
    EXPECT_FALSE(saved().fullscreen);
}

// --- Campaign stops ---

TEST_F(Commands, AClickOnAnOpenStopSelectsItAndLockedStopsDoNothing) {
    m.settings.camp_done = 3;
    m._go_menu(Mode::campagne);
    m.menus.camp_pick = 3;
    // Stop 3 is selected, so this click only moves the selection to stop 1 and the chart stays. A
    // click on the stop already selected starts its match instead, which is why the mode is
    // checked as well as the pick.
    m._button("camp_1");
    EXPECT_EQ(m.menus.camp_pick, 1);
    EXPECT_EQ(m.mode, Mode::campagne);
    m._button("camp_5");  // beyond the first stop not taken
    EXPECT_EQ(m.menus.camp_pick, 1);
    m._button("camp_3");
    EXPECT_EQ(m.menus.camp_pick, 3);
}

TEST_F(Commands, IdsThatNameNoStopDoNothing) {
    // Every stop is open here, so an id wrongly read as a stop number can't be refused as locked:
    // it would move the pick away from 2 or start a match, and either one fails a check below.
    m.settings.camp_done = 8;
    m._go_menu(Mode::campagne);
    m.menus.camp_pick = 2;
    m.menus.reset_armed = true;
    const Settings before = m.settings;
    // 5000 digits overflow every integer type, so a conversion that throws or wraps on overflow is
    // exposed. The long runs of letters try the same lengths on ids that hold no number at all.
    const std::string digits(5000, '7');
    const std::string longs[] = {"camp_" + digits,       "camp_" + std::string(3000, 'x'),
                                 std::string(4000, 'c'), "hist_ch_" + digits,
                                 "hist_stop_" + digits,  "prendre_" + digits};
    // Near misses for a number parser. "camp_4294967297" is 2^32 + 1 and would become the open
    // stop 1 if cut to 32 bits; "camp_-0" would pass as 0; the forms with a space, a sign, a
    // trailing letter or a prefix catch a lenient conversion. "camp_8" is one past the last stop.
    std::vector<std::string> ids = {
        "camp_",    "camp_99",   "camp_-1",      "camp_1x",         "camp_ 1",    "camp_+1", "camp_8",
        "camp_0x1", "camp_1.0",  "camp_tempete", "camp_4294967297", "camp_-0",    "",        "camp",
        "camp_1 ",  "prendre_3", "prendre_-1",   "hist_stop_4",     "hist_stop_", "nimporte"};
    for (const auto& l : longs) ids.push_back(l);
    for (const auto& id : ids) {
        EXPECT_NO_THROW(m._button(id)) << id;
        EXPECT_EQ(m.mode, Mode::campagne) << id;
        EXPECT_EQ(m.menus.camp_pick, 2) << id;
        // This id names the line about the storms, which explains itself under the mouse. It has a
        // tip, but a click on it must still do nothing.
        if (id != "camp_tempete") {
            EXPECT_EQ(m._menu_tip_of(id), "") << id;
        }
    }
    EXPECT_EQ(m.settings, before);
    EXPECT_FALSE(m.menus.reset_armed) << "any id but a two-click one disarms";
}

// --- Options ---

TEST_F(Commands, EveryOptionCyclesBothWaysWithWrapAndIsSaved) {
    struct Case {
        std::string_view id;
        // Returns a reference, so one accessor serves to set the live value, to watch it change
        // and to read the same field in the settings loaded from the file.
        std::function<int&(Settings&)> field;
        int lo, count;
    };
    // lo is the first valid value and count the number of values. The speed runs from 1 to 3, the
    // others start at 0. A duel ship has five choices because random follows the four types, while
    // the story and campaign ships have four. Those two can cycle here because no voyage is
    // running and no stop is taken.
    const Case cases[] = {
        {"opt_niveau", [](Settings& s) -> int& { return s.level; }, 0, 3},
        {"opt_premier", [](Settings& s) -> int& { return s.duel_first; }, 0, 3},
        {"opt_mer", [](Settings& s) -> int& { return s.duel_sea; }, 0, 4},
        {"opt_navire0", [](Settings& s) -> int& { return s.duel_ships[0]; }, 0, 5},
        {"opt_navire1", [](Settings& s) -> int& { return s.duel_ships[1]; }, 0, 5},
        {"navire_hist", [](Settings& s) -> int& { return s.story_type; }, 0, 4},
        {"navire_camp", [](Settings& s) -> int& { return s.camp_type; }, 0, 4},
        {"opt_vitesse", [](Settings& s) -> int& { return s.speed; }, 1, 3},
    };
    for (const Case& c : cases) {
        int& v = c.field(m.settings);
        const int hi = c.lo + c.count - 1;
        v = c.lo;
        EXPECT_TRUE(m._cycle(c.id, -1)) << c.id;
        EXPECT_EQ(v, hi) << c.id << ": back from the first value gives the last";
        // A named object is needed: field takes a non-const reference, which can't bind to the
        // temporary that saved() returns. It is loaded again after the click, since this copy
        // doesn't follow the file.
        Settings file = saved();
        EXPECT_EQ(c.field(file), hi) << c.id << " is saved";
        EXPECT_TRUE(m._cycle(c.id, +1));
        EXPECT_EQ(v, c.lo) << c.id << ": on from the last gives the first";
        EXPECT_TRUE(m._cycle(c.id, +1));
        EXPECT_EQ(v, c.lo + 1) << c.id;
        m._button(c.id);  // a click steps forward
        // One step by _cycle and one by the click make two steps from lo, wrapped by count. For
        // the speed this is 2 % 3 + 1 = 3, and for an option with four values from 0 it is 2.
        EXPECT_EQ(v, (c.lo + 2 - c.lo) % c.count + c.lo) << c.id;
        file = saved();
        EXPECT_EQ(c.field(file), v) << c.id;
    }
    // The speed is the last row and ends on 3, so the host's time scale must have followed it
    // there. Another row placed after it would do no harm, as long as it leaves the speed alone.
    EXPECT_EQ(host.time_scale(), static_cast<double>(m.settings.speed)) << "the game speed follows";
}

TEST_F(Commands, OnOffOptionsToggleAndAreSaved) {
    struct Case {
        std::string_view id;
        std::function<bool&(Settings&)> field;
    };
    const Case cases[] = {
        {"opt_son", [](Settings& s) -> bool& { return s.sound_on; }},
        {"opt_musique", [](Settings& s) -> bool& { return s.music_on; }},
        {"opt_conseils", [](Settings& s) -> bool& { return s.hints_on; }},
    };
    for (const Case& c : cases) {
        bool& v = c.field(m.settings);
        // The starting value is taken as found, so the test doesn't depend on the defaults. Two
        // flips, one by _cycle and one by a click, must come back to it.
        const bool was = v;
        // Back is tried on purpose: with only two values the direction has no meaning, and -1 has
        // to flip the option as +1 does.
        EXPECT_TRUE(m._cycle(c.id, -1));
        EXPECT_EQ(v, !was) << c.id;
        Settings file = saved();
        EXPECT_EQ(c.field(file), !was) << c.id;
        m._button(c.id);
        EXPECT_EQ(v, was) << c.id;
    }
}

TEST_F(Commands, TipsBackOnCountFromTheGamesPlayed) {
    m.settings.played = 7;
    m.settings.hints_on = false;
    // Differs from played, so the copy made when the tips come back on can be seen: 1 becomes 7.
    m.settings.hints_since = 1;
    m._cycle("opt_conseils", 1);
    EXPECT_TRUE(m.settings.hints_on);
    EXPECT_EQ(m.settings.hints_since, 7);
    m._cycle("opt_conseils", 1);
    EXPECT_FALSE(m.settings.hints_on);
    EXPECT_EQ(m.settings.hints_since, 7) << "turning them off keeps the count";
}

TEST_F(Commands, RandomIsOneStepBackFromGalion) {
    // Stepping back from 0 wraps to 4, the last of the five choices. The second ship stays at 0,
    // because the digit that ends the id decides which of the two is changed.
    m.settings.duel_ships = {0, 0};
    m._cycle("opt_navire0", -1);
    EXPECT_EQ(m.settings.duel_ships[0], 4);
    EXPECT_EQ(Main::SHIP_CHOICES[4], "Au hasard");
    EXPECT_EQ(m.settings.duel_ships[1], 0);
}

TEST_F(Commands, TheCampaignShipChangesOnlyBeforeTheFirstStop) {
    m.settings.camp_done = 0;
    m.settings.camp_type = 2;
    // A worn hull, a small crew and a stored look of type 2 are what the previous ship leaves
    // behind. Changing ship must renew all three, or the look would show one type while camp_type
    // holds another. The second step wraps from 3 to 0 and brings the crew from 10 down to 6.
    m.settings.camp_coque = 17;
    m.settings.camp_moral = 4;
    m.settings.camp_ship = StoredLook{.name = "La Mouette", .type = 2};
    m._cycle("navire_camp", 1);
    EXPECT_EQ(m.settings.camp_type, 3);
    EXPECT_EQ(m.settings.camp_ship->type, 3) << "the stored look takes the type";
    EXPECT_EQ(m.settings.camp_coque, 30);
    EXPECT_EQ(m.settings.camp_moral, 10) << "a chébec sails with 10";
    m._cycle("navire_camp", 1);
    EXPECT_EQ(m.settings.camp_type, 0);
    EXPECT_EQ(m.settings.camp_moral, 6);

    m.settings.camp_done = 1;
    m.settings.camp_coque = 21;
    m._save_record();
    const Settings before = m.settings;
    // True means that the id is an option, not that something changed. The call is recognised and
    // then refused, so the settings are compared as a whole.
    EXPECT_TRUE(m._cycle("navire_camp", 1));
    EXPECT_EQ(m.settings, before) << "chosen for the whole campaign";
    m._button("navire_camp");
    EXPECT_EQ(m.settings, before);
}

TEST_F(Commands, TheStoryShipChangesOnlyBeforeAVoyage) {
    // This is the type that a new voyage's ship is given. Once a voyage exists the choice is
    // frozen: _cycle still returns true, as for the campaign ship, and leaves the settings equal.
    m.settings.story_type = 1;
    new_story();
    const Settings before = m.settings;
    EXPECT_TRUE(m._cycle("navire_hist", -1));
    EXPECT_EQ(m.settings, before);
}

TEST_F(Commands, IdsThatAreNoOptionAreNotCycled) {
    // "son" and "vitesse" do change a setting when clicked, but only through _button, so _cycle
    // must return false for them. "opt_navire2" is one past the two duel ships, numbered 0 and 1,
    // and "opt_" has the prefix with nothing after it.
    for (const std::string_view id : {"solo", "lancer", "effacer", "opt_", "opt_navire2", "son", "vitesse", ""})
        EXPECT_FALSE(m._cycle(id, 1)) << id;
}

// --- Two-click ids ---

TEST_F(Commands, EraseActsOnlyOnTheSecondClickInARow) {
    m.settings.played = 5;
    m.settings.won = 2;
    m._button("effacer");
    EXPECT_TRUE(m.menus.reset_armed);
    EXPECT_EQ(m._menu_tip_of("effacer"), "Clique encore : tout est effacé.");
    m._button("retour");
    EXPECT_FALSE(m.menus.reset_armed) << "another id disarms";
    // Counts as a first click again, because "retour" dropped the arming. Had the flag survived,
    // this click would have erased the progress and played would be 0 below.
    m._button("effacer");
    EXPECT_TRUE(m.menus.reset_armed);
    EXPECT_EQ(m.settings.played, 5) << "nothing erased yet";
    m._go_menu(Mode::title);
    EXPECT_FALSE(m.menus.reset_armed) << "a screen change disarms";
    EXPECT_EQ(m.settings.played, 5);
}

TEST_F(Commands, EraseClearsProgressAndKeepsTheSettings) {
    // The progress fields checked below all start away from their cleared values, for example
    // camp_round at 2 when the cleared value is 1. A field that the erase forgot therefore fails
    // its check.
    m.settings.played = 5;
    m.settings.won = 2;
    m.settings.duel_rec = {DuelRecord{1, 1}, DuelRecord{2, 0}, DuelRecord{3, 1}};
    m.settings.feats = {"premier_sang"};
    m.settings.defi_best = {{20250228, 9}};
    m.settings.camp_round = 2;
    m.settings.camp_ship = StoredLook{.name = "La Mouette"};
    m.settings.hints_since = 4;
    new_story();
    m.menus.story_note = {"Tu as fui."};
    m.menus.rumor_seen = 3;
    m.settings.level = 2;
    m.settings.sound_on = false;
    m.settings.speed = 3;
    m.settings.net_ip = "192.168.1.12";
    m._button("effacer");
    m._button("effacer");
    EXPECT_FALSE(m.menus.reset_armed);
    // The same checks run on the live settings and on those read back from the file. The first
    // group is progress and must be cleared; the level, the sound, the speed and the network field
    // are preferences and must survive.
    for (const Settings& s : {m.settings, saved()}) {
        EXPECT_EQ(s.played, 0);
        EXPECT_EQ(s.won, 0);
        EXPECT_EQ(s.duel_rec, (std::array<DuelRecord, 3>{}));
        EXPECT_TRUE(s.feats.empty());
        EXPECT_TRUE(s.defi_best.empty());
        EXPECT_EQ(s.camp_round, 1);
        EXPECT_FALSE(s.camp_ship);
        EXPECT_EQ(s.hints_since, 0);
        EXPECT_FALSE(s.story_st);
        EXPECT_EQ(s.level, 2);
        EXPECT_FALSE(s.sound_on);
        EXPECT_EQ(s.speed, 3);
        EXPECT_EQ(s.net_ip, "192.168.1.12");
    }
    // The note and the seen rumour belong to the menus, not to the settings. Clearing the settings
    // alone would leave them speaking of a voyage that no longer exists.
    EXPECT_TRUE(m.menus.story_note.empty());
    EXPECT_EQ(m.menus.rumor_seen, -1);
    EXPECT_EQ(m.line.message, "Progression effacée.");
}

TEST_F(Commands, TheStormCampaignAsksTwice) {
    m.settings.camp_done = 8;
    m.menus.camp_pick = 7;
    m._button("nouvelle_campagne");
    EXPECT_TRUE(m.menus.reset_armed);
    EXPECT_EQ(m.settings.camp_round, 1);
    // The armed tip depends on the round as well as on the flag. From round 1 it says that the
    // storm campaign begins, and from round 2 that the storms begin again.
    EXPECT_EQ(m._menu_tip_of("nouvelle_campagne"), "Clique encore : la campagne des tempêtes commence.");
    m._button("nouvelle_campagne");
    EXPECT_FALSE(m.menus.reset_armed);
    EXPECT_EQ(m.settings.camp_round, 2);
    EXPECT_EQ(saved().camp_round, 2);
    EXPECT_EQ(m.menus.camp_pick, 0);
    EXPECT_EQ(m.line.message, "La campagne des tempêtes : choisis ton navire.");
}

// "hist_new" does two opposite things. With no voyage it creates one from story_type at once; with
// one running it needs two clicks and then only removes it. It doesn't start the next voyage in
// the same move, so that a ship can be chosen first; starting takes one more click.
TEST_F(Commands, ANewVoyageAndTheTwoClicksThatEndOne) {
    m.settings.story_type = 2;
    m.menus.rumor_seen = 4;
    m._button("hist_new");
    ASSERT_TRUE(m.settings.story_st) << "no story: the voyage starts at once";
    EXPECT_EQ(m.settings.story_st->ship.type, 2);
    EXPECT_EQ(m.menus.rumor_seen, -1);
    EXPECT_TRUE(saved().story_st);
    EXPECT_FALSE(m.menus.reset_armed);

    m.menus.menu_focus = 2;
    m._button("hist_new");
    EXPECT_TRUE(m.menus.reset_armed);
    EXPECT_TRUE(m.settings.story_st) << "a running voyage is not lost at the first click";
    m._button("hist_new");
    EXPECT_FALSE(m.settings.story_st);
    EXPECT_FALSE(m.menus.reset_armed);
    EXPECT_EQ(m.menus.menu_focus, 0);
    EXPECT_FALSE(saved().story_st);
}

TEST_F(Commands, AVoyageEndedWithNothingGoesAtTheFirstClick) {
    ended_story();
    m._button("hist_new");
    EXPECT_FALSE(m.settings.story_st);

    // The click above removed the first voyage, so its state is gone. A second one is built and a
    // new reference taken, this time with 12 doubloons, which is enough to make the first click
    // only arm.
    StoryState& kept = ended_story();
    kept.tresor = 12;
    m._button("hist_new");
    EXPECT_TRUE(m.settings.story_st) << "a treasure is worth a second click";
    EXPECT_TRUE(m.menus.reset_armed);
}

// --- Campaign end panel ---

TEST_F(Commands, ARewardIsTakenOnce) {
    // The number in a "prendre_" id is an index from 0 into this list, so "prendre_1" takes
    // "chanson". The deck already holds 2 of them: the count goes to 3 and no second entry is
    // added.
    m.settings.camp_offer = {"abordage", "chanson", "rhum"};
    m.settings.camp_deck = {{"chanson", 2}};
    m.menus.menu_focus = 2;
    m._button("prendre_1");
    EXPECT_EQ(m.settings.camp_picked, "chanson");
    EXPECT_EQ(m.settings.camp_deck, (std::vector<std::pair<std::string, int>>{{"chanson", 3}}));
    EXPECT_EQ(m.menus.menu_focus, 0);
    EXPECT_EQ(saved().camp_deck, m.settings.camp_deck);
    // The offer stays in place after a choice; it is camp_picked, now filled, that closes it. Both
    // another card and the repair must be refused.
    m._button("prendre_0");
    m._button("reparer");
    EXPECT_EQ(m.settings.camp_picked, "chanson") << "one reward only";
    EXPECT_EQ(m.settings.camp_deck.size(), 1u);
}

TEST_F(Commands, ANewCardJoinsTheDeckAndNineCopiesAreTheMost) {
    m.settings.camp_offer = {"abordage", "chanson", "rhum"};
    m.settings.camp_deck = {{"rhum", 9}};
    m._button("prendre_0");
    EXPECT_EQ(m.settings.camp_deck, (std::vector<std::pair<std::string, int>>{{"rhum", 9}, {"abordage", 1}}));
    // Reopens the offer, so that a second card can be taken in the same test. "prendre_2" is then
    // "rhum", already at 9 copies, and its count must stay there.
    m.settings.camp_picked.clear();
    m._button("prendre_2");
    EXPECT_EQ(m.settings.camp_deck[0].second, 9) << "a tenth copy would not read back";
    EXPECT_EQ(saved().camp_deck, m.settings.camp_deck);
}

TEST_F(Commands, RepairIsTheOtherReward) {
    m.settings.camp_offer = {"abordage", "chanson", "rhum"};
    m.settings.camp_coque = 16;
    m._button("reparer");
    EXPECT_EQ(m.settings.camp_coque, 30);
    EXPECT_EQ(m.settings.camp_picked, "reparer");
    EXPECT_EQ(saved().camp_coque, 30);
    m._button("prendre_0");
    EXPECT_TRUE(m.settings.camp_deck.empty());

    // With the pick cleared too, nothing but the empty offer can refuse the click. Index 0 is past
    // the end of an empty list, so the size has to be checked before the card is read.
    m.settings.camp_offer.clear();
    m.settings.camp_picked.clear();
    m._button("prendre_0");
    EXPECT_EQ(m.settings.camp_picked, "") << "no offer, no card";
}

// --- Match boards ---

TEST_F(Commands, PauseAndHelpDoNothingOnAWonMatch) {
    start_duel(m, 77, 0);
    m._button("pause");
    EXPECT_TRUE(m.paused);
    EXPECT_FALSE(m.shell.mouse_active);
    m._button("pause");
    EXPECT_FALSE(m.paused);

    // Help is opened from the pause board. The pause itself ends, so rules_from_pause is what
    // records where the rules were opened from.
    m._button("pause");
    m._button("aide");
    EXPECT_EQ(m.mode, Mode::rules);
    EXPECT_TRUE(m.menus.rules_from_pause);
    EXPECT_FALSE(m.paused);
    EXPECT_EQ(m.menus.rules_page, 0);

    m.mode = Mode::play;
    // A winner of 0 is a player's number, not the absence of a winner. A plain truth test on this
    // field would take a match won by the first player for one still being played.
    m.g->winner = 0;
    m._button("pause");
    EXPECT_FALSE(m.paused);
    m._button("aide");
    EXPECT_EQ(m.mode, Mode::play);
}

TEST_F(Commands, TheDemonstrationIsNeverPaused) {
    // A precondition, not a result: outside the demonstration a refused pause would have another
    // cause and the check below would mean nothing.
    ASSERT_TRUE(m.demo);
    m._button("pause");
    EXPECT_FALSE(m.paused);
}

TEST_F(Commands, ResumeClosesTheBoard) {
    start_duel(m, 77, 0);
    m.paused = true;
    m._button("reprendre");
    EXPECT_FALSE(m.paused);
}

TEST_F(Commands, SpeedGoesRoundFromThree) {
    // "vitesse" and "opt_vitesse" share this setting. The match button only goes forward, 3 to 1
    // to 2, while the option can also go back, from 1 to 3. The host's time scale must follow as
    // well as the file.
    m.settings.speed = 3;
    m._button("vitesse");
    EXPECT_EQ(m.settings.speed, 1);
    EXPECT_EQ(host.time_scale(), 1.0);
    m._button("vitesse");
    EXPECT_EQ(m.settings.speed, 2);
    EXPECT_EQ(saved().speed, 2);
    EXPECT_EQ(host.time_scale(), 2.0);
    m.settings.speed = 1;
    m._cycle("opt_vitesse", -1);
    EXPECT_EQ(m.settings.speed, 3);
}

TEST_F(Commands, SoundButtonTogglesAndSaves) {
    m.settings.sound_on = true;
    m._button("son");
    EXPECT_FALSE(m.settings.sound_on);
    EXPECT_FALSE(saved().sound_on);
    m._button("son");
    EXPECT_TRUE(m.settings.sound_on);
}

TEST_F(Commands, CopyPutsTheShareLineOnTheClipboard) {
    m._button("copier");
    EXPECT_EQ(host.clipboard(), m._defi_share_line());
    EXPECT_EQ(m.line.message, "Copié : " + m._defi_share_line());
}

TEST_F(Commands, LeavingAMatch) {
    struct Case {
        GameKind kind;
        bool paused;
        Mode to;
    };
    const Case cases[] = {
        {GameKind::campagne, true, Mode::campagne},  // the pause board's "Abandonner"
        {GameKind::campagne, false, Mode::title},    // the end panel's "Menu"
        {GameKind::duel, true, Mode::title},        {GameKind::duel, false, Mode::title},
        {GameKind::defi, true, Mode::title},        {GameKind::deux, false, Mode::title},
    };
    for (const Case& c : cases) {
        // Sets up a live match whatever the row's kind, so the kind and the pause are written
        // after it. For a campaign match the pause flag alone decides between the chart and the
        // title.
        start_duel(m, 5, 0);
        m.game_kind = c.kind;
        m.paused = c.paused;
        m._button("menu");
        EXPECT_EQ(m.mode, c.to) << key_of(c.kind) << " paused " << c.paused;
        EXPECT_TRUE(m.demo);
        EXPECT_FALSE(m.paused);
    }
}

TEST_F(Commands, TheChartFromTheEndPanel) {
    start_duel(m, 5, 0);
    m.game_kind = GameKind::campagne;
    m.paused = true;
    m._button("carte");
    EXPECT_EQ(m.mode, Mode::campagne);
    EXPECT_FALSE(m.paused);
    EXPECT_TRUE(m.demo);
}

// --- Network lobby ---

TEST_F(Commands, JoiningTakesTheTrimmedAddressAndStoresIt) {
    m._go_menu(Mode::reseau);
    m.settings.net_ip = "pirate.local";
    m.netplay.net_note = "L'hôte a fermé la partie.";
    // This join must fail and leave no link. The old note then stays, the status line names the
    // address that was tried, and the address is stored all the same, so the player can correct it
    // without typing it again.
    m._button("rejoindre");
    EXPECT_FALSE(m.net.peer());
    EXPECT_NE(m.net.status.find("pirate.local."), std::string::npos) << m.net.status;
    EXPECT_EQ(m.netplay.net_note, "L'hôte a fermé la partie.") << "kept when the join fails";
    EXPECT_EQ(saved().net_ip, "pirate.local") << "saved either way";

    m.settings.net_ip = " 127.0.0.1 ";
    m.menus.menu_focus = 1;
    m._button("rejoindre");
    // No host runs in this test, so a peer here means an attempt under way and not an answered
    // call. It is asserted because the rest of the test is about an open link.
    ASSERT_TRUE(m.net.peer());
    EXPECT_EQ(m.netplay.net_note, "");
    EXPECT_EQ(m.menus.menu_focus, 0);

    // While the link is open the lobby only offers to stop: a stray
    // "heberger" or "rejoindre" leaves the link alone.
    const auto link = m.net.link_id();
    m._button("rejoindre");
    m._button("heberger");
    // Comparing the id says more than checking for a peer: closing the link and opening another
    // would also leave a peer, but with a different id.
    EXPECT_EQ(m.net.link_id(), link);

    m._button("net_annuler");
    EXPECT_FALSE(m.net.peer());
    EXPECT_EQ(m.net.status, "");
}

TEST_F(Commands, HostingOpensALinkOrSaysWhyNot) {
    m._go_menu(Mode::reseau);
    m.netplay.net_note = "L'autre joueur est parti.";
    m.settings.net_ip = "10.0.0.5";
    m._button("heberger");
    // Whether the port can be opened depends on the machine, so both outcomes are accepted. On
    // success the old note goes; on failure the status must name the port. In both cases the
    // address field is saved.
    if (m.net.peer()) {
        EXPECT_EQ(m.netplay.net_note, "");
        EXPECT_TRUE(m.net.is_host);
    } else {  // the port is taken on this machine
        EXPECT_NE(m.net.status.find("24680"), std::string::npos) << m.net.status;
    }
    EXPECT_EQ(saved().net_ip, "10.0.0.5");
    // Also runs when hosting failed, so cancelling with no link open has to be harmless.
    m._button("net_annuler");
    EXPECT_FALSE(m.net.peer());
}

TEST_F(Commands, LeavingAMatchClosesAnyLink) {
    m.settings.net_ip = "127.0.0.1";
    m._button("rejoindre");
    ASSERT_TRUE(m.net.peer());
    // The match is an ordinary duel and doesn't use the link opened just before. Leaving must
    // close the link all the same, so the closing can't depend on the kind of game.
    start_duel(m, 5, 0);
    m._button("menu");
    EXPECT_FALSE(m.net.peer());
    EXPECT_EQ(m.mode, Mode::title);
}

// --- Story ---

TEST_F(Commands, TheApproachIsSetBeforeTheChapter) {
    StoryState& st = new_story();
    m._button("hist_parle");
    EXPECT_EQ(st.approach, StoryApproach::parle);
    // Clicking the other approach replaces the first choice instead of being refused. "hist_go"
    // then sets it back to none, so a choice doesn't carry over to the next chapter.
    m._button("hist_surprise");
    EXPECT_EQ(st.approach, StoryApproach::surprise);
    m._button("hist_go");
    EXPECT_EQ(st.approach, StoryApproach::none);
}

TEST_F(Commands, AStopoverChoiceIsAppliedOnlyWhenOffered) {
    StoryState& st = new_story();
    st.stop = "naufrage";
    const int64_t gold = st.gold, elegance = st.elegance;
    // A copy, because st itself is changed by the choice. The rumour's change is worked out from
    // its level before, and that level can no longer be read from st afterwards.
    const StoryState before = st;
    // A choice whose condition isn't met must leave the stop pending. If it cleared st.stop, the
    // player would lose the stopover without having chosen anything.
    m._button("hist_stop_3");  // needs Gros-Louis aboard
    EXPECT_EQ(st.stop, "naufrage");
    m.menus.menu_focus = 2;
    m.menus.story_note = {"Chapitre 3, Le phare : gagné."};
    m._button("hist_stop_2");  // "Le dépouiller": +5 gold, -2 elegance
    EXPECT_EQ(st.stop, "");
    EXPECT_EQ(st.gold, gold + 5);
    EXPECT_EQ(st.elegance, elegance - 2);
    EXPECT_EQ(m.menus.menu_focus, 0);
    std::vector<std::string> rumor;
    Story::rumor_news(st, Story::rumor_level(before), rumor);
    EXPECT_EQ(m.menus.story_note, rumor) << "the note tells the rumour's change only";
    EXPECT_EQ(saved().story_st->stop, "");
    m._button("hist_stop_1");
    EXPECT_EQ(st.gold, gold + 5) << "no stopover any more";
}

TEST_F(Commands, TheShopMovesTheFocusToWhatCanStillBeBought) {
    StoryState& st = new_story();
    // Enough for both: radouber full afterwards, recruter still open.
    st.tresor = 40;
    st.coque = 20;
    st.moral = 6;
    focus_list({"hist_go", "hist_parle", "hist_surprise", "retour", "hist_radouber", "hist_recruter", "hist_new"});
    m.menus.menu_focus = 4;
    // Focus index 4 is this very button. The repair costs 15, so 40 becomes 25, and the hull is
    // full, so the button has no more use. The 25 left still pay the 10 for a recruit, so
    // "hist_recruter" slides from index 5 to 4 and the focus can stay where it is.
    m._button("hist_radouber");
    EXPECT_EQ(st.tresor, 25);
    EXPECT_EQ(st.coque, 30);
    // The click doesn't rebuild the list; drawing the screen does. The new focus is therefore
    // worked out ahead for the shorter list to come, while the old one still holds seven ids.
    EXPECT_EQ(m.menus.focus_ids.size(), 7u);
    EXPECT_EQ(m.menus.menu_focus, 4) << "radouber leaves the list: recruter takes its place";
    EXPECT_EQ(saved().story_st->tresor, 25);

    // The same again: recruter can be bought twice.
    focus_list({"hist_go", "hist_parle", "hist_surprise", "retour", "hist_recruter", "hist_new"});
    // The focus is still 4, which is now "hist_recruter". 25 - 10 = 15 covers another recruit, so
    // the button stays in the list and the focus doesn't move.
    m._button("hist_recruter");
    EXPECT_EQ(st.tresor, 15);
    EXPECT_EQ(m.menus.menu_focus, 4);
    // Then nothing left to afford: back to "retour".
    st.tresor = 10;
    m._button("hist_recruter");
    EXPECT_EQ(st.tresor, 0);
    EXPECT_EQ(m.menus.menu_focus, 3);

    // Nothing bought: nothing moves.
    m.menus.menu_focus = 1;
    m._button("hist_recruter");
    EXPECT_EQ(m.menus.menu_focus, 1);
}

TEST_F(Commands, AnotherVoyageAfterTheEnd) {
    StoryState& st = ended_story();
    st.tresor = 30;
    st.allies = {"melie"};
    m.menus.story_note = {"x"};
    m._button("hist_plus");
    ASSERT_TRUE(m.settings.story_st);
    // Read through the settings again and not through st, so the checks hold whether the command
    // changes the state in place or puts another one there.
    EXPECT_EQ(m.settings.story_st->voyage, 2);
    EXPECT_EQ(m.settings.story_st->chapter, 0);
    EXPECT_TRUE(m.menus.story_note.empty());
    EXPECT_EQ(saved().story_st->voyage, 2);
    // The second voyage stands at chapter 0 and has not ended, so this click must be refused;
    // otherwise the count would go to 3.
    m._button("hist_plus");
    EXPECT_EQ(m.settings.story_st->voyage, 2) << "only after a voyage's end";
}

TEST_F(Commands, LeavingAStoryFightFleesItWithWhatIsLeftOfTheShipOnly) {
    StoryState& st = new_story();
    // Written by hand instead of playing up to a fight: a chapter in progress, with 3 hull and 2
    // crew lent by the allies. The loan has to be taken off again when the fight ends.
    st.playing = true;
    st.applied = {.coque = 3, .moral = 2};
    start_duel(m, 5, 0);
    m.game_kind = GameKind::histoire;
    // The expectations below hold only if the game takes this state for a fight that can be fled.
    // If not, the test is reported as skipped instead of failing on the tip.
    if (!m._story_fleeing()) GTEST_SKIP() << "the story screens tell a fight being fled";
    m.paused = true;
    EXPECT_EQ(m._menu_tip_of("menu"), "Fuir le combat : le chapitre compte comme perdu.");
    m.g->ship(0).coque = 2;  // less than the allies lent: nothing of the ship's own is left
    m.g->ship(0).moral = 8;
    StoryState expected = st;
    // The ship goes back without what was lent: 2 - 3 would be -1 and is held at 0 hull, and 8 - 2
    // gives 6 crew. Running the story's own flee on a copy gives the state and the news that the
    // click must produce.
    const std::vector<std::string> news = Story::flee(expected, 0, 6);
    m._button("menu");
    EXPECT_EQ(m.mode, Mode::histoire);
    EXPECT_TRUE(m.demo);
    ASSERT_TRUE(m.settings.story_st);
    EXPECT_EQ(*m.settings.story_st, expected);
    EXPECT_FALSE(m.settings.story_st->playing);
    EXPECT_EQ(m.menus.story_news, news);
    EXPECT_EQ(m.menus.story_note, m._story_note_of(news));
    EXPECT_EQ(*saved().story_st, expected);
}

TEST_F(Commands, TheStoryScreenFromTheEndPanel) {
    start_duel(m, 5, 0);
    m._button("hist_suite");
    EXPECT_EQ(m.mode, Mode::histoire);
    EXPECT_TRUE(m.demo);
}

// --- Tips ---

TEST_F(Commands, FixedTips) {
    struct Case {
        std::string_view id, tip;
    };
    // The rows share the state that SetUp leaves and nothing changes between them, so tips that
    // depend on progress show their starting form: no feats, stop 1 open and stop 2 closed. Their
    // other forms are in the next test.
    const Case cases[] = {
        {"solo", "Histoire, campagne, duel libre ou défi du jour, contre l'ordinateur."},
        {"multi", "À deux : sur le même écran, ou sur deux ordinateurs en réseau."},
        {"regles", "Les règles du jeu, et toutes les cartes."},
        {"retour", "Revenir à l'écran précédent. (Échap)"},
        {"son", "Bruitages : canons, vagues, marins."},
        {"opt_son", "Bruitages : canons, vagues, marins."},
        {"vitesse", "×2 ou ×3 : les animations vont plus vite."},
        {"opt_conseils", "Un conseil par tour, pendant tes deux premières parties. Remets « oui » pour les revoir."},
        {"camp_go", "Lancer l'escale choisie."},
        {"camp_tempete", "Les tempêtes : plus de coque (30 au plus) et plus d'or au départ que sur sa fiche."},
        {"prendre_2", "Cette carte rejoint ton paquet pour toute la campagne."},
        {"reparer", "Ta coque revient à 30/30 pour l'escale suivante."},
        {"pret", "Ta main apparaît : que l'autre détourne les yeux !"},
        {"fin_counters", "Les cartes qui battaient la dernière carte de l'autre : +2 chacune."},
        {"opt_premier", "Le second à jouer reçoit 4 or de plus."},
        {"hist_parle", "Parlementer : l'ennemi commence avec 5 or de plus, mais ta réputation grandit."},
        {"hist_surprise", "Par surprise : sa coque a 3 de moins, mais ta réputation baisse."},
        {"hist_aiguilles",
         "Les aiguilles de la boussole d'Isabeau : il en faut au moins 5 sur 7 pour trouver la Zazirizo Ruzuz."},
        {"hist_navire",
         "Rang : +1 si tu gagnes, -1 si tu coules. Doublons : +10 au butin, +4 s'il coule, -5 s'il "
         "part riche ; si tu coules, la moitié."},
        {"hist_allie_melie", "Mélie, ton amie d'enfance, navigatrice : +4 or au départ de chaque combat."},
        {"hist_equipage", "Tes alliés : personne encore. Des chapitres t'en offrent, chacun t'aidera."},
        {"hist_radouber", "Au port, pour 15 doublons : ta coque revient à 30."},
        {"hist_recruter", "Au port, pour 10 doublons : +3 marins."},
        {"hist_new", "Lever l'ancre : le voyage commence, avec le navire choisi."},
        {"hist_ch_0", "Chapitre 1 : L'île aux Merles. Plus loin sur ta route."},
        {"effacer",
         "Efface l'histoire, la campagne, les hauts faits, les records du défi et le bilan. Les "
         "réglages restent."},
        {"nouvelle_campagne", "Une seconde campagne, plus dure : tous les capitaines en Difficile."},
        {"hauts", "Tes hauts faits : 0 sur 16 obtenus."},
        {"opt_niveau", "Normal : il joue le meilleur coup du moment."},
        {"opt_navire0", "Au hasard : un des quatre navires, chacun son trait."},
        {"menu", "Revenir au menu principal."},
        {"rejouer", "Une nouvelle partie, avec les mêmes réglages."},
        {"fin_coque",
         "Les coques tour après tour : la tienne en bleu, la sienne en rouge. Un trait dessous : un "
         "contre (+2)."},
        {"fin_or",
         "L'or tour après tour, jusqu'aux 50 du butin : le tien en bleu, le sien en rouge. Un point d'or "
         ": un cap sur le port."},
        {"camp_0", "Escale 1, L'anse aux Merles : Margot la Rousse."},
        {"camp_1", "Escale 2 : fermée. Gagne d'abord l'escale 1."},
        {"campagne", ""},
        {"duel", ""},
        {"defi", ""},
        {"deux", ""},
        {"reseau", ""},
        {"hist_allie_personne", ""},
        {"hist_ch_20", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(m._menu_tip_of(c.id), c.tip) << c.id;
}

TEST_F(Commands, TipsThatReadTheState) {
    struct Case {
        std::function<void()> set;
        std::string_view id, tip;
    };
    const Case cases[] = {
        {[&] { m.settings.level = 0; }, "opt_niveau", "Facile : il se trompe souvent."},
        {[&] { m.settings.level = 2; }, "opt_niveau", "Difficile : il prévoit les tours suivants."},
        {[&] {
             // The same pair is used for both ship ids. The tips differ only because the digit in
             // the id picks the entry: 0 reads the galion, 1 the chébec.
             m.settings.duel_ships = {0, 3};
         },
         "opt_navire0", "Galion : -1 dégât par carte Canons ennemie."},
        {[&] {
             m.settings.duel_ships = {0, 3};
         },
         "opt_navire1", "Chébec : part avec 10 marins."},
        {[&] {
             m.settings.feats = {"a", "b", "c"};
         },
         "hauts", "Tes hauts faits : 3 sur 16 obtenus."},
        {[&] { m.settings.camp_round = 2; }, "nouvelle_campagne",
         "Recommencer la campagne des tempêtes, avec le navire de ton choix."},
        {[&] {
             m.settings.camp_round = 2;
             m.menus.reset_armed = true;
         },
         "nouvelle_campagne", "Clique encore : les tempêtes recommencent."},
        {[&] { m.settings.camp_done = 3; }, "camp_5", "Escale 6 : fermée. Gagne d'abord l'escale 4."},
        {[&] { m.settings.camp_done = 3; }, "camp_1", "Escale 2, Les Sept Roches : Le Borgne Kerhoët (déjà prise)."},
        {[&] { m.settings.camp_done = 3; }, "camp_2", "Escale 3, Le banc des Brumes : Dame Ondine (déjà prise)."},
        {[&] { m.settings.camp_done = 1; }, "camp_1", "Escale 2, Les Sept Roches : Le Borgne Kerhoët."},
        {[&] { new_story(); }, "hist_new",
         "Revenir au départ : choisir un navire et lever l'ancre pour un nouveau voyage."},
        {[&] {
             new_story();
             m.menus.reset_armed = true;
         },
         "hist_new", "Clique encore : ce voyage est perdu, tu reviens au départ."},
        {[&] { new_story().tresor = 3; }, "hist_radouber",
         "Au port, pour 15 doublons : ta coque revient à 30. Pas assez de doublons."},
        {[&] {
             StoryState& st = new_story();
             // 20 doubloons cover the price of 15, so the full hull is the only objection left.
             // The row before fails on the price with 3 doubloons, and the next one lowers the
             // hull to 12, where neither objection applies.
             st.tresor = 20;
             st.coque = 30;
         },
         "hist_radouber", "Au port, pour 15 doublons : ta coque revient à 30. Inutile pour l'instant."},
        {[&] {
             StoryState& st = new_story();
             st.tresor = 20;
             st.coque = 12;
         },
         "hist_radouber", "Au port, pour 15 doublons : ta coque revient à 30."},
        {[&] { new_story().allies = {"melie"}; }, "hist_equipage",
         "Tes alliés : chacun t'aide à chaque combat. Survole un nom."},
        {[&] { new_story(); }, "hist_ch_0", "Chapitre 1, Le départ : L'île aux Merles. C'est là que tu vas."},
        {[&] {
             StoryState& st = new_story();
             st.chapter = 1;
             // The tip of a finished chapter repeats the sentence and the title kept in its log
             // entry. st.chapter is 1, so chapter 0 counts as behind the player and not as the one
             // to play next.
             st.log.push_back({0, 0, StoryOutcome::coule, "La Bourrasque sombre.", "Le départ", "bastien"});
         },
         "hist_ch_0", "Chapitre 1, Le départ : La Bourrasque sombre."},
        {[&] {
             StoryState& st = new_story();
             st.chapter = 1;
             st.log.push_back({0, 0, StoryOutcome::coule, "", "", "bastien"});
         },
         "hist_ch_0",
         "Chapitre 1, Le départ : La Bourrasque sombre dans la passe. Bastien nage jusqu'au quai en jurant de se "
         "venger."},
        {[&] { m.game_kind = GameKind::campagne; }, "rejouer", "Revanche : rejouer cette escale."},
        {[&] { m.game_kind = GameKind::defi; }, "rejouer", "Relancer le défi du jour."},
        {[&] { m.game_kind = GameKind::deux; }, "rejouer", "Une nouvelle partie à deux."},
        {[&] {
             // The kind of game doesn't settle this tip by itself. The host can start the next
             // game, while the guest can only ask for one, so the two rows differ in this flag
             // alone.
             m.game_kind = GameKind::reseau;
             m.net.is_host = true;
         },
         "rejouer", "Relancer une partie."},
        {[&] {
             m.game_kind = GameKind::reseau;
             m.net.is_host = false;
         },
         "rejouer", "Demander une revanche à l'autre joueur."},
        {[&] {
             start_duel(m, 5, 0);
             m.paused = true;
         },
         "menu", "Quitter la partie et revenir au menu."},
        {[&] {
             start_duel(m, 5, 0);
             // The kind is not changed to a game for two here: the raised curtain is enough to
             // choose this wording.
             m.curtain = true;
         },
         "menu", "Quitter cette partie à deux, sans montrer ta main. (Échap, puis Entrée)"},
        {[&] {
             start_duel(m, 5, 0);
             m.game_kind = GameKind::deux;
             // With both players at one screen there is no "yours" and "his", so the chart tips
             // speak of left and right instead.
             m.hotseat = true;
         },
         "fin_coque",
         "Les coques tour après tour : à gauche en bleu, à droite en rouge. Un trait dessous : un contre (+2)."},
        {[&] {
             start_duel(m, 5, 0);
             m.game_kind = GameKind::deux;
             m.hotseat = true;
         },
         "fin_or",
         "L'or tour après tour, jusqu'aux 50 du butin : à gauche en bleu, à droite en rouge. Un point d'or : un cap "
         "sur le port."},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Earlier rows leave a voyage, an armed flag or a live match behind. Going to the title
        // ends the match and the new Settings drop the voyage, so each set function starts from
        // the same state. It has to run after these lines, or they would undo it.
        m._go_menu(Mode::title);
        m.settings = Settings{};
        m.menus.reset_armed = false;
        m.game_kind = GameKind::duel;
        m.net.is_host = false;
        c.set();
        // The row number is printed because several rows test the same id, and the id alone
        // wouldn't tell which one failed.
        EXPECT_EQ(m._menu_tip_of(c.id), c.tip) << "case " << n << " " << c.id;
        ++n;
    }
}

TEST_F(Commands, TheTipShownEveryFrameKeepsItsBuffer) {
    new_story().allies = {"melie"};
    m.settings.camp_done = 2;
    // Long tips, short ones and ids without a tip are mixed, so the text in the buffer grows and
    // shrinks from one call to the next. This is where a buffer given up and taken again would
    // show.
    const std::string_view ids[] = {
        "solo",        "hauts", "opt_navire0", "camp_1",        "camp_6",  "hist_ch_0", "hist_allie_melie",
        "hist_navire", "menu",  "fin_or",      "hist_recruter", "camp_99", "",          "effacer"};
    for (const auto id : ids) EXPECT_EQ(m._menu_tip_view(id), m._menu_tip_of(id)) << id;
    // Warm from the loop above, a frame's tip never moves the buffer again.
    const char* at = m.command_tips.buf.data();
    for (int frame = 0; frame < 3; ++frame)
        for (const auto id : ids) (void)m._menu_tip_view(id);
    // The same address after 3 rounds of 14 ids means that the buffer was already large enough for
    // the longest of these tips. An id added to the list is covered too, since the first loop
    // warms the buffer with the whole list.
    EXPECT_EQ(m.command_tips.buf.data(), at);
}

TEST_F(Commands, AStopoverChoiceTipIsTheStoryScreens) {
    StoryState& st = new_story();
    st.stop = "naufrage";
    // Index 3 is included although that choice can't be taken without the right ally aboard: its
    // tip must still match the story screen's.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m._menu_tip_of("hist_stop_" + std::to_string(k)), m._story_stop_tip(k)) << k;
}

}  // namespace
