// Main's shell driven by a host with no display: window fitting, the frame
// step's order, game and real seconds, frozen states, who moves, music and
// thunder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "audio/audio.h"
#include "fake_host.h"
#include "game/main.h"
#include "modes/story.h"
#include "rules/game_state_json.h"

namespace {

// A Main that has started on a fake host; nothing thinks unless asked.
struct Shell : ::testing::Test {
    FakeHost host;
    Main m{host};

    void SetUp() override {
        // A scripted opponent that passes at once, so no test waits on a search.
        start_passive(m);
    }

    // A real duel against the computer, on the match screen.
    void start_duel(int first = 0) { ::start_duel(m, 4242, first); }
};

TEST(FitScale, ChoosesWholeOrFractionalScaling) {
    struct Case {
        int w, h;
        std::optional<ScaleMode> want;
    };
    const Case cases[] = {
        {640, 360, ScaleMode::whole},       {1280, 720, ScaleMode::whole},
        {1366, 768, ScaleMode::whole},      {1400, 800, ScaleMode::whole},
        {1920, 1080, ScaleMode::whole},     {1500, 840, ScaleMode::fractional},
        {1600, 900, ScaleMode::fractional}, {600, 340, ScaleMode::fractional},
        {700, 2000, ScaleMode::whole},      {704, 396, ScaleMode::whole},
        {705, 397, ScaleMode::fractional},  {1408, 792, ScaleMode::whole},
        {0, 720, std::nullopt},
        {1280, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Main::fit_mode(c.w, c.h), c.want) << c.w << " x " << c.h;
    }
}

TEST_F(Shell, RefitsOnlyWhenTheWindowChanges) {
    EXPECT_EQ(m.shell.fit_size, (std::array<int, 2>{1280, 720}));
    const int changes = host.mode_changes;
    host.run(m, 3);
    EXPECT_EQ(host.mode_changes, changes);  // same size, nothing asked

    host.resize(1600, 900);
    host.run(m, 1);
    EXPECT_EQ(host.scale_mode(), ScaleMode::fractional);
    EXPECT_EQ(m.shell.fit_size, (std::array<int, 2>{1600, 900}));

    host.resize(1366, 768);
    host.run(m, 1);
    EXPECT_EQ(host.scale_mode(), ScaleMode::whole);

    // A window with no area keeps the mode it had.
    const int before = host.mode_changes;
    host.resize(0, 0);
    host.run(m, 1);
    EXPECT_EQ(host.mode_changes, before);
    EXPECT_EQ(host.scale_mode(), ScaleMode::whole);
}

TEST_F(Shell, StartsIntoTheDemonstrationBehindTheTitle) {
    EXPECT_EQ(m.mode, Mode::title);
    EXPECT_TRUE(m.demo);
    ASSERT_TRUE(m.g && m.shown);
    EXPECT_GE(m.g->seed, 0);
    EXPECT_LT(m.g->seed, 1000000);
    EXPECT_EQ(m.g->current, 0);
    EXPECT_TRUE(m._in_menu());
}

TEST_F(Shell, SameHostSeedGivesTheSameDemonstration) {
    FakeHost other;
    Main m2{other};
    m2.ai.ai_choose = m.ai.ai_choose;
    m2.start();
    EXPECT_EQ(m.g->seed, m2.g->seed);
    EXPECT_EQ(m.g->signature(), m2.g->signature());
}

// The frame that takes an answer stages it, and the next move is asked for
// in the frame whose timeline ends that staging; a demonstration swapped in
// the fade is asked for its first move at once.
TEST_F(Shell, AFrameTakesTheAnswerBeforeAskingForTheNextMove) {
    host.run(m, 1);
    ASSERT_TRUE(m.ai.ai_thread) << "the demonstration thinks for side 0";
    while (!m.ai.ai_thread->finished()) std::this_thread::yield();
    const Worker<ActionRecord>* first = m.ai.ai_thread.get();
    // Up to the frame that takes the answer.
    for (int i = 0; i < 200 && moves_played(m) == 0; ++i) host.run(m, 1);
    ASSERT_EQ(moves_played(m), 1);
    EXPECT_TRUE(m.stage.busy) << "the move is being staged";
    EXPECT_FALSE(m.ai.ai_thread) << "nothing thinks while it is staged";
    for (int i = 0; i < 600 && m.stage.busy; ++i) host.run(m, 1);
    ASSERT_FALSE(m.stage.busy);
    ASSERT_TRUE(m.ai.ai_thread) << "the frame that ends the staging asks side 1 to think";
    EXPECT_NE(m.ai.ai_thread.get(), first);
    EXPECT_EQ(m.ai.ai_side, 1);

    m.mode = Mode::duel;
    m.shell.demo_swap = 1;
    m.shell.demo_fade = 1;
    m.shell.demo_fade_to = 1;
    const uint64_t gen = m.match_gen;
    host.run(m, 1);
    EXPECT_EQ(m.match_gen, gen + 1) << "a new demonstration";
    ASSERT_TRUE(m.ai.ai_thread) << "thinking from its first frame";
    EXPECT_EQ(m.ai.ai_gen, m.match_gen);
}

TEST(ScreenKeys, EveryScreenAndGameKindHasItsKey) {
    const std::pair<Mode, std::string_view> modes[] = {
        {Mode::title, "title"},   {Mode::solo, "solo"},       {Mode::duel, "duel"},     {Mode::campagne, "campagne"},
        {Mode::histoire, "histoire"}, {Mode::multi, "multi"}, {Mode::options, "options"}, {Mode::rules, "rules"},
        {Mode::reseau, "reseau"}, {Mode::hauts, "hauts"},     {Mode::play, "play"},     {Mode::end, "end"},
    };
    for (const auto& [mode, key] : modes) {
        EXPECT_EQ(key_of(mode), key);
        EXPECT_EQ(mode_of(key), mode) << key;
        EXPECT_EQ(is_menu(mode), mode != Mode::play && mode != Mode::end) << key;
    }
    const std::pair<GameKind, std::string_view> kinds[] = {
        {GameKind::duel, "duel"},         {GameKind::deux, "deux"},         {GameKind::reseau, "reseau"},
        {GameKind::campagne, "campagne"}, {GameKind::histoire, "histoire"}, {GameKind::defi, "defi"},
    };
    for (const auto& [kind, key] : kinds) {
        EXPECT_EQ(key_of(kind), key);
        EXPECT_EQ(game_kind_of(key), kind) << key;
    }
    for (std::string_view unknown : {"", "pause", "Title", "play ", "duels"}) {
        EXPECT_FALSE(mode_of(unknown)) << unknown;
        EXPECT_FALSE(game_kind_of(unknown)) << unknown;
    }
}

TEST_F(Shell, GameSpeedScalesGameSecondsButNotRealOnes) {
    start_duel();
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    host.set_time_scale(3.0);
    m.line.message = "Bienvenue à bord";
    m.line.message_t = 3.0;
    m.stage.banner = "À l'abordage !";
    m.stage.banner_t = 3.0;
    host.mx = 100;
    host.my = 100;
    host.run(m, 1);  // the mouse arrives, and stays still from now on
    const double t0 = m.t;
    // Two real seconds at 60 frames a second.
    host.run(m, 120);
    EXPECT_NEAR(m.t - t0, 6.0, 1e-9);
    EXPECT_NEAR(m.scene_t, m.t, 1e-9);
    EXPECT_NEAR(m.line.message_t, 3.0 - 2.0 - 1.0 / 60.0, 1e-9);  // real seconds
    EXPECT_LE(m.stage.banner_t, 0.0);                             // game seconds: long gone
    EXPECT_NEAR(m.shell.mouse_still, 2.0, 1e-9);
}

TEST_F(Shell, RealSecondTimersIgnoreGameSpeedAndPause) {
    start_duel();
    host.set_time_scale(3.0);
    m.paused = true;
    int fired = 0;
    host.after_real_seconds(1.0, [&] { ++fired; });
    host.run(m, 59);
    EXPECT_EQ(fired, 0);
    host.run(m, 2);
    EXPECT_EQ(fired, 1);
}

TEST_F(Shell, FrozenStatesStopTheSceneButNotTime) {
    struct Case {
        const char* what;
        bool demo, paused, curtain;
        Mode mode;
        bool frozen;
    };
    const Case cases[] = {
        {"a match being played", false, false, false, Mode::play, false},
        {"the pause board", false, true, false, Mode::play, true},
        {"the hot-seat curtain", false, false, true, Mode::play, true},
        {"the rules over a match", false, false, false, Mode::rules, true},
        {"the rules behind the menus", true, false, false, Mode::rules, false},
        {"the end panel", false, false, false, Mode::end, false},
    };
    for (const auto& c : cases) {
        m.demo = c.demo;
        m.paused = c.paused;
        m.curtain = c.curtain;
        m.mode = c.mode;
        EXPECT_EQ(m._frozen(), c.frozen) << c.what;
    }

    start_duel();
    m.paused = true;
    m.stage.banner_t = 1.0;
    m.line.message_t = 1.0;
    m.stage.tri_pulse_t = 1.0;
    const double scene0 = m.scene_t, t0 = m.t;
    host.run(m, 30);
    EXPECT_EQ(m.scene_t, scene0);
    EXPECT_EQ(m.stage.banner_t, 1.0);
    EXPECT_EQ(m.line.message_t, 1.0);
    EXPECT_NEAR(m.t - t0, 0.5, 1e-9);
    EXPECT_NEAR(m.stage.tri_pulse_t, 0.5, 1e-9);  // the triangle's pulse goes on
}

TEST_F(Shell, ComputerControlsTheRightSides) {
    struct Case {
        const char* what;
        bool demo, hotseat;
        GameKind kind;
        int me;
        bool side0, side1;
    };
    const Case cases[] = {
        {"demonstration", true, false, GameKind::duel, 0, true, true},
        {"duel, player on the left", false, false, GameKind::duel, 0, false, true},
        {"duel, player on the right", false, false, GameKind::duel, 1, true, false},
        {"hot seat", false, true, GameKind::deux, 0, false, false},
        {"network", false, false, GameKind::reseau, 0, false, false},
        {"network, right side", false, false, GameKind::reseau, 1, false, false},
    };
    for (const auto& c : cases) {
        m.demo = c.demo;
        m.hotseat = c.hotseat;
        m.game_kind = c.kind;
        m.me = c.me;
        EXPECT_EQ(m._ai_controls(0), c.side0) << c.what;
        EXPECT_EQ(m._ai_controls(1), c.side1) << c.what;
    }
}

// Whichever side opens, frames of a hot-seat or network game never start the
// computer; a duel starts it for the computer's side only.
TEST_F(Shell, TheFrameLoopStartsTheComputerOnlyWhereItSails) {
    struct Case {
        const char* what;
        GameKind kind;
        bool hotseat;
        bool thinks_for_side[2];
    };
    const Case cases[] = {
        {"duel", GameKind::duel, false, {false, true}},
        {"hot seat", GameKind::deux, true, {false, false}},
        {"network", GameKind::reseau, false, {false, false}},
    };
    for (const auto& c : cases) {
        for (int first = 0; first < 2; ++first) {
            start_duel(first);
            m.game_kind = c.kind;
            m.hotseat = c.hotseat;
            const int64_t moves = moves_played(m);
            bool started = false;
            for (int i = 0; i < 90; ++i) {
                host.run(m, 1);
                started = started || m.ai.ai_thread;
            }
            EXPECT_EQ(started, c.thinks_for_side[first]) << c.what << ", side " << first << " opens";
            if (!c.thinks_for_side[first]) {
                EXPECT_EQ(moves_played(m), moves) << c.what << ", side " << first << " opens";
            }
        }
    }
}

TEST_F(Shell, MouseOutsideIsFarAwayAndStillnessCountsRealSeconds) {
    m.shell.mouse_active = false;  // say the keyboard leads the menu focus
    host.mx = 320;
    host.my = 180;
    host.run(m, 1);
    EXPECT_EQ(m.shell.mouse, (std::array<double, 2>{320, 180}));
    EXPECT_FALSE(m.shell.mouse_active) << "the first position is not a move";
    host.mx = 321;
    host.run(m, 1);
    EXPECT_TRUE(m.shell.mouse_active);
    EXPECT_EQ(m.shell.mouse_still, 0);

    m.mouse_left();
    host.run(m, 1);
    EXPECT_EQ(m.shell.mouse, (std::array<double, 2>{-1000, -1000}));
    m.mouse_entered();
    host.run(m, 1);
    EXPECT_EQ(m.shell.mouse, (std::array<double, 2>{321, 180}));
}

TEST_F(Shell, CardsRiseUnderTheMouseAtSixtyPixelsASecond) {
    start_duel();
    m.hand.hover_card = 2;
    // The hover follows the mouse: put it on card 2.
    host.mx = m._card_pos(2).x + 39;
    host.my = 300;
    host.run(m, 3);
    ASSERT_EQ(m.hand.card_lift.size(), m.g->hands[0].size());
    EXPECT_NEAR(m.hand.card_lift[2], 3.0, 1e-9);
    host.run(m, 10);
    EXPECT_EQ(m.hand.card_lift[2], 5.0);
    EXPECT_EQ(m.hand.card_lift[1], 0.0);
    m.stage.busy = true;
    host.run(m, 1);
    EXPECT_NEAR(m.hand.card_lift[2], 4.0, 1e-9);
}

TEST_F(Shell, ViewResetInstallsTheMatchAndClearsTheScene) {
    start_duel();
    m.view.jolts.push_back({1, 0.5, 2.0, true});
    m.stage.busy = true;
    m.paused = true;
    m.stage.banner_t = 2;
    m.view.gauge_fill.fill(12);
    m.hand.keep_sel = {1, 3};
    const uint64_t gen = m.match_gen;
    auto ng = GameState::new_game(77, 1, SetupRecord{});
    const std::string sig = ng.signature();
    m._reset_view(std::move(ng));
    EXPECT_EQ(m.match_gen, gen + 1);
    EXPECT_EQ(m.g->signature(), sig);
    EXPECT_EQ(m.shown->signature(), sig);
    EXPECT_NE(m.g.get(), m.shown.get());
    EXPECT_TRUE(m.view.jolts.empty());
    EXPECT_FALSE(m.stage.busy);
    EXPECT_FALSE(m.paused);
    EXPECT_EQ(m.stage.banner_t, 0);
    EXPECT_EQ(m.view.gauge_fill[0], -1);
    EXPECT_TRUE(m.hand.keep_sel.empty());
    EXPECT_EQ(m.view.disp_clock, static_cast<double>(m.shown->clock));
    EXPECT_EQ(m.view.disp_ship_dist[0], m.shown->ship_distance(0));
}

TEST(SinkOf, ShipsRestByTheirWaterAndTheSunkLoserGoesDown) {
    struct Case {
        const char* what;
        int water, winner;
        const char* reason;
        double want;  // side 1's depth
    };
    const Case cases[] = {
        {"dry", 0, -1, "", 0.0},
        {"some water", 5, -1, "", 4.5},
        {"just below the heavy mark", 8, -1, "", 7.2},
        {"heavy with water", 9, -1, "", 10.1},
        {"heavier", 12, -1, "", 12.8},
        {"sunk", 3, 0, "coule", 64.0},
        {"the winner of a sinking floats", 3, 1, "coule", 2.7},
        {"beaten for the gold", 3, 0, "butin", 2.7},
    };
    for (const auto& c : cases) {
        GameState st = GameState::new_game(31, 0, SetupRecord{});
        st.ship(1).water = c.water;
        st.winner = c.winner;
        st.end_reason = c.reason;
        EXPECT_NEAR(Main::_sink_of(st, 1), c.want, 1e-9) << c.what;
    }
}

TEST_F(Shell, ViewResetRestsEachShipAtItsDepth) {
    start_duel();
    GameState ng = GameState::new_game(78, 0, SetupRecord{});
    ng.ship(0).water = 10;
    m._reset_view(std::move(ng));
    EXPECT_NEAR(m.view.sink[0], 11.0, 1e-9);
    EXPECT_EQ(m.view.sink[1], 0.0);
}

TEST_F(Shell, DemonstrationSwapFadesOutAndBackIn) {
    const int64_t seed0 = m.g->seed;
    m.mode = Mode::duel;
    m.shell.demo_swap = 1;
    m.shell.demo_fade_to = 1;
    host.run(m, 19);  // 3 per second: not yet dark
    EXPECT_EQ(m.shell.demo_swap, 1);
    host.run(m, 2);
    EXPECT_EQ(m.shell.demo_swap, 2);
    EXPECT_EQ(m.shell.demo_fade_to, 0);
    EXPECT_EQ(m.mode, Mode::duel) << "a menu screen stays";
    EXPECT_NE(m.g->seed, seed0);
    host.run(m, 21);
    EXPECT_EQ(m.shell.demo_swap, 0);
    EXPECT_EQ(m.shell.demo_fade, 0);
}

TEST_F(Shell, MusicFollowsTheMatch) {
    host.run(m, 1);
    EXPECT_EQ(m._music_wish().track, "title");

    start_duel();
    host.run(m, 1);
    EXPECT_EQ(m._music_wish().track, "battle");
    // Fresh ships: hull 30 and 4 or 8 gold, so the gold sets the danger.
    double danger = 0;
    for (int s = 0; s < 2; ++s) danger = std::max(danger, m.shown->ship(s).gold / 50.0);
    EXPECT_NEAR(*m._music_wish().intensity, 0.2 + danger, 1e-9);

    m.shown->ship(1).coque = 27;  // a tenth of the hull lost, not all of it
    m.shown->ship(0).gold = 0;
    m.shown->ship(1).gold = 0;
    EXPECT_NEAR(*m._music_wish().intensity, 0.3, 1e-9);

    m.shown->clock = m.shown->storm_at - 6;
    EXPECT_EQ(m._music_wish().track, "tempete");

    m.game_kind = GameKind::campagne;
    m.settings.camp_round = 2;
    m.shown->clock = 0;
    const auto eye = m._music_wish();
    EXPECT_EQ(eye.track, "tempete");
    EXPECT_NEAR(*eye.intensity, 0.6, 1e-9);

    // The story's last act is the eye of the storm too; its first is not.
    m.game_kind = GameKind::histoire;
    m.settings.story_st = Story::new_state(StoryShip{});
    for (int64_t ch = 0; ch < Story::count(); ++ch) {
        m.settings.story_st->chapter = ch;
        const bool last_act = Story::chapter(ch).act == 5;
        EXPECT_EQ(m._music_wish().track, last_act ? "tempete" : "battle") << ch;
    }

    m.g->winner = 0;
    EXPECT_EQ(m._music_wish().track, "");
}

TEST_F(Shell, ThunderOncePerStormCycle) {
    start_duel();
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    m.paused = false;
    // The shown and displayed clocks deep in the storm, no moves, and 73 s
    // of frames.
    m.shown->clock = m.shown->storm_at;
    m.view.disp_clock = static_cast<double>(m.shown->storm_at);
    m.stage.busy = true;
    // Each thunderclap marks its storm cycle.
    const auto claps = [&](int frames) {
        int n = 0;
        for (int i = 0; i < frames; ++i) {
            const int64_t cycle = m.thunder_n;
            host.run(m, 1, 0.05);
            if (m.thunder_n != cycle) ++n;
        }
        return n;
    };
    EXPECT_EQ(claps(73 * 20), 10);

    // No thunder while paused; the music goes on.
    m.paused = true;
    EXPECT_EQ(claps(200), 0);
    EXPECT_EQ(m._music_wish().track, "tempete");
}

TEST_F(Shell, ScreenShowsTheSeaUntilTheSceneIsDrawn) {
    // The demonstration's sky covers the top of the frame.
    host.run(m, 1);
    EXPECT_NE(m.frame_pixels()[2], 0x99);
    // With no match on screen there is no scene: only the sea blue.
    m.shown.reset();
    host.run(m, 1);
    const auto* px = m.frame_pixels();
    EXPECT_EQ(px[0], 0x2a);
    EXPECT_EQ(px[1], 0x6f);
    EXPECT_EQ(px[2], 0x99);
    EXPECT_EQ(px[3], 0xff);
    // The title's table covers the bottom strip: the last pixel above it.
    const size_t last = (static_cast<size_t>(Geo::W) * (Geo::HAND_Y - 2) - 1) * 4;
    EXPECT_EQ(px[last + 2], 0x99);
}

TEST_F(Shell, FullScreenNeedsADisplay) {
    m.settings.fullscreen = false;
    m.key_down({Key::f11, Key::f11});
    EXPECT_FALSE(m.settings.fullscreen) << "no window, nothing to follow";
    EXPECT_FALSE(std::filesystem::exists(host.data_folder() / "fulgades.cfg"));
}

TEST_F(Shell, FullScreenToggleFollowsTheWindowAndIsSaved) {
    host.display = true;
    const auto cfg = host.data_folder() / "fulgades.cfg";
    m.key_down({Key::f11, Key::f11});
    EXPECT_TRUE(host.full);
    EXPECT_TRUE(m.settings.fullscreen);
    EXPECT_TRUE(Settings::load(host.data_folder()).fullscreen);

    KeyEvent held{Key::f11, Key::f11};
    held.repeat = true;
    m.key_down(held);
    EXPECT_TRUE(host.full) << "a held key toggles once";

    KeyEvent alt_enter{Key::kp_enter, Key::kp_enter};
    alt_enter.alt = true;
    m.key_down(alt_enter);
    EXPECT_FALSE(host.full);
    EXPECT_FALSE(Settings::load(host.data_folder()).fullscreen);
    EXPECT_TRUE(std::filesystem::exists(cfg));
}

// The sound services call back into the controller that started them (its
// host's deferred calls and clock), so they stop with it, exit or not; a
// controller that started none leaves another's alone.
TEST(ShellStart, TheSoundServicesStopWithTheControllerThatStartedThem) {
    const auto pass = [](GameState&, int, int) { return ActionRecord::pass(); };
    {
        FakeHost host;
        host.display = true;  // a window: the sound services start
        Main m{host};
        m.ai.ai_choose = pass;
        m.start();
        ASSERT_TRUE(Audio::running());
        {
            FakeHost quiet;
            Main other{quiet};
            other.ai.ai_choose = pass;
            other.start();
            other.exit();
        }
        EXPECT_TRUE(Audio::running()) << "not the other controller's to stop";
        host.run(m, 3);
    }  // gone without exit()
    EXPECT_FALSE(Audio::running());
}

TEST(ShellStart, AStoredFullScreenIsAppliedOnceStartUpHasFinished) {
    FakeHost host;
    Settings stored;
    stored.fullscreen = true;
    stored.speed = 2;
    ASSERT_TRUE(stored.save(host.data_folder()));
    Main m{host};
    start_passive(m);
    EXPECT_EQ(host.time_scale(), 2.0);
    host.display = true;
    EXPECT_FALSE(host.full) << "deferred to the host's next idle moment";
    host.run(m, 1);
    EXPECT_TRUE(host.full);
}

TEST(ShellStart, AStoryFightLeftOpenIsSettledAtTheNextStart) {
    struct Case {
        const char* what;
        std::optional<StoryResult> result;
        std::string first_news;  // empty: any
    };
    const Case cases[] = {
        {"ended, its result stored", StoryResult{StoryOutcome::coule, 20, 8}, ""},
        {"closed mid-fight", std::nullopt, "Fuir compte comme une défaite."},
    };
    for (const auto& c : cases) {
        FakeHost host;
        Settings stored;
        stored.story_st = Story::new_state(StoryShip{});
        stored.story_st->playing = true;
        stored.story_st->result = c.result;
        const int64_t chapter = stored.story_st->chapter;
        ASSERT_TRUE(stored.save(host.data_folder()));
        Main m{host};
        start_passive(m);
        ASSERT_TRUE(m.settings.story_st) << c.what;
        EXPECT_FALSE(m.settings.story_st->playing) << c.what;
        EXPECT_FALSE(m.settings.story_st->result) << c.what;
        EXPECT_EQ(m.settings.story_st->chapter, chapter + 1) << c.what;
        ASSERT_FALSE(m.menus.story_news.empty()) << c.what;
        if (!c.first_news.empty()) {
            EXPECT_EQ(m.menus.story_news.front(), c.first_news) << c.what;
        }
        // Saved once start-up has finished.
        EXPECT_TRUE(Settings::load(host.data_folder()).story_st->playing) << c.what;
        host.run(m, 1);
        const Settings after = Settings::load(host.data_folder());
        ASSERT_TRUE(after.story_st) << c.what;
        EXPECT_FALSE(after.story_st->playing) << c.what;
        EXPECT_EQ(after.story_st->chapter, chapter + 1) << c.what;
    }
}

TEST_F(Shell, ANetworkMatchTellsThePeerWhenItPauses) {
    using Clock = std::chrono::steady_clock;
    Net peer;
    ASSERT_TRUE(m.net.host(0));
    const int port = m.net.local_port();
    ASSERT_GT(port, 0);
    ASSERT_TRUE(peer.join("127.0.0.1", port));
    // What the peer heard besides the markers, and how many markers came.
    std::vector<nlohmann::ordered_json> got;
    int markers_in = 0;
    peer.message = [&](const nlohmann::ordered_json& msg) {
        if (msg.value("t", "") == "marker") {
            ++markers_in;
        } else {
            got.push_back(msg);
        }
    };
    // Waits for a condition, with a generous safety net.
    const auto until = [](const std::function<bool()>& done, const std::function<void()>& step) {
        const auto give_up = Clock::now() + std::chrono::seconds(30);
        while (!done() && Clock::now() < give_up) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return m.net.connected && peer.connected; }, [&] {
        m.net.poll();
        peer.poll();
    }));

    start_duel();
    m.game_kind = GameKind::reseau;
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    m.netplay.net_game_id = 7;
    // Runs one frame, then sends a marker after it: the link keeps the order,
    // so once the marker is in, whatever that frame sent is in before it.
    int markers = 0;
    const auto frame_then_marker = [&] {
        host.run(m, 1);
        m.net.send({{"t", "marker"}, {"n", ++markers}});
        EXPECT_TRUE(until([&] { return markers_in == markers; }, [&] { peer.poll(); }));
    };
    // What the peer heard since the last look.
    const auto heard = [&] {
        std::vector<nlohmann::ordered_json> out;
        out.swap(got);
        return out;
    };
    const auto pause_msg = [](bool on) { return nlohmann::ordered_json{{"t", "pause"}, {"on", on}, {"gid", 7}}; };

    frame_then_marker();
    EXPECT_TRUE(heard().empty()) << "nothing to say while playing";
    m.paused = true;
    frame_then_marker();
    frame_then_marker();
    EXPECT_EQ(heard(), std::vector{pause_msg(true)}) << "said once";
    m.paused = false;
    frame_then_marker();
    EXPECT_EQ(heard(), std::vector{pause_msg(false)});

    // The rules pages over the match hold it as the pause board does; a won
    // match holds nothing, paused or not; a game off the network says nothing.
    struct Step {
        const char* what;
        GameKind kind;
        bool paused;
        Mode mode;
        int winner;
        std::optional<bool> sent;
    };
    const Step steps[] = {
        {"the rules over the match", GameKind::reseau, false, Mode::rules, -1, true},
        {"back at sea", GameKind::reseau, false, Mode::play, -1, false},
        {"paused once the match is won", GameKind::reseau, true, Mode::play, 0, std::nullopt},
        {"paused in a duel", GameKind::duel, true, Mode::play, -1, std::nullopt},
    };
    for (const auto& s : steps) {
        m.game_kind = s.kind;
        m.paused = s.paused;
        m.mode = s.mode;
        m.g->winner = s.winner;
        frame_then_marker();
        frame_then_marker();
        const auto said = heard();
        if (!s.sent) {
            EXPECT_TRUE(said.empty()) << s.what;
            continue;
        }
        EXPECT_EQ(said, std::vector{pause_msg(*s.sent)}) << s.what;
    }
    m.exit();
}

// Without a data folder the game plays on the defaults, writes no file
// anywhere, and says so once.
TEST(ShellStart, NoDataFolderPlaysWithoutASettingsFile) {
    FakeHost host;
    host.no_folder = true;
    const auto here = std::filesystem::current_path() / "fulgades.cfg";
    ASSERT_FALSE(std::filesystem::exists(here));
    Main m{host};
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    ::testing::internal::CaptureStderr();
    m.start();
    host.display = true;
    m.key_down({Key::f11, Key::f11});
    m.key_down({Key::f11, Key::f11});
    host.run(m, 3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "fulgades : aucun dossier de données, les réglages ne seront pas enregistrés\n");
    EXPECT_FALSE(m.settings_stored);
    EXPECT_FALSE(std::filesystem::exists(here));
    EXPECT_FALSE(std::filesystem::exists(host.data_folder() / "fulgades.cfg"));
    Settings defaults;
    defaults.fullscreen = m.settings.fullscreen;  // toggled in memory only
    EXPECT_EQ(m.settings, defaults);
    m.exit();
}

}  // namespace
