// The end of a match: what settling it stores and saves, the kinds that store
// nothing, the demonstration's restart, a story fight settled exactly once
// whenever the game is killed, and the sounds of the end panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fake_host.h"
#include "game/main.h"
#include "modes/story.h"

namespace {

// Sounds are kept in the order asked for, each with the time read from clock at that moment, so
// played.back() is the latest one. Without a clock the stamp is 0.0.
struct SoundLog final : FxSound {
    std::vector<std::pair<double, std::string>> played;
    // Borrowed, not owned: boot() points it at the fixture's elapsed, so the stamps follow the
    // test's own frame steps and not real time.
    const double* clock = nullptr;
    // The name is copied into a std::string because a string_view may not outlive the call that
    // passed it.
    void play(std::string_view name) override { played.emplace_back(clock ? *clock : 0.0, std::string(name)); }
};

// The frame step in seconds. The tolerance of 0.03 in the timing checks is three of these steps.
constexpr double DT = 0.01;

// Reads in binary so that no line ending is translated and two reads compare byte for byte. A file
// that cannot be opened gives an empty string, which is why callers check the first read for
// emptiness.
std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The host lives through the whole test while m can be replaced, so a restart is a new Main on the
// same host. Side 0 is the player in the matches started here, so a winner of 0 is the player's
// win.
struct MatchEnd : ::testing::Test {
    FakeHost host;
    std::unique_ptr<Main> m = std::make_unique<Main>(host);
    SoundLog sounds;
    double elapsed = 0;

    void SetUp() override { boot(); }

    // A fresh controller on the same data folder, as after a restart.
    void boot() {
        // The assignment destroys the old Main only after the new one has been built, so the new
        // one starts from what was already on disk.
        m = std::make_unique<Main>(host);
        start_passive(*m);
        // This frame runs before the recorder is attached, so its sounds stay out of the log, and
        // it does not advance elapsed.
        host.run(*m, 1, DT);
        m->fx.sound = &sounds;
        sounds.clock = &elapsed;
    }

    std::filesystem::path cfg() const { return host.data_folder() / Settings::FILE_NAME; }

    // A real match of this kind, installed as the game start does.
    void begin(GameKind kind, bool hotseat = false, int64_t seed = 4242) {
        // A booted Main shows the demonstration, so the flag has to be cleared by hand here.
        // Nothing here counts the match as played; a test that needs that count adds it itself.
        m->demo = false;
        m->game_kind = kind;
        m->hotseat = hotseat;
        m->mode = Mode::play;
        m->me = 0;
        m->_reset_view(GameState::new_game(seed, 0, SetupRecord{}));
    }

    // The move that ended the match has been staged: the after-action step.
    void finish(int winner, std::string_view reason = "coule", int64_t clock = 10) {
        // The result is written into both states, the one the rules play on (g) and the one on
        // display (shown), before _after_action reads it. No frame runs here, so whatever a test
        // sees right after finish() was done by that call alone.
        m->g->winner = m->shown->winner = winner;
        m->g->end_reason = m->shown->end_reason = reason;
        m->g->clock = m->shown->clock = clock;
        m->_after_action();
    }

    // Frame steps until the end panel opens.
    void run_to_panel() {
        // Gives up after 400 steps, which is 4 s, so a panel that does not open cannot hang the
        // test. Callers must therefore assert that the mode is Mode::end afterwards.
        for (int i = 0; i < 400 && m->mode != Mode::end; ++i) run_for(DT);
    }

    // Frame steps without the redraw, which the end of a match does not need.
    void run_for(double secs) {
        // The slack of 1e-9 absorbs the rounding error of adding 0.01 again and again. Without it
        // a sum landing just under secs would run one frame too many; with it, run_for(DT) is
        // exactly one frame and 3.1 s is 310.
        for (double s = 0; s < secs - 1e-9; s += DT) {
            host.queue.drain(DT);
            m->frame(DT);
            // Time moves on after the frame, so a sound is stamped with the time at which its
            // frame began. A value of elapsed taken after the frame that opened the panel is thus
            // one step later than that frame's own sounds.
            elapsed += DT;
        }
    }
};

TEST_F(MatchEnd, AWonDuelCountsOnceAtItsLevelAndSavesOnce) {
    begin(GameKind::duel);
    m->ai_level = 2;
    // The game start counts the match played.
    m->settings.played += 1;
    // The record is kept per computer level, so entry 2 must gain the win and entry 1 must stay at
    // zero.
    m->settings.duel_rec[2].played += 1;
    finish(0);
    EXPECT_EQ(m->settings.won, 1);
    EXPECT_EQ(m->settings.duel_rec[2].won, 1);
    EXPECT_EQ(m->settings.duel_rec[1].won, 0);
    // Read back before a single frame has run: the win has to reach the file in the after-action
    // step, not when the panel opens.
    const Settings stored = Settings::load(host.data_folder());
    EXPECT_EQ(stored.won, 1);
    EXPECT_EQ(stored.duel_rec[2].won, 1);
    // The end step settles nothing more and writes nothing more.
    std::filesystem::remove(cfg());
    // With the file removed, a second save during these 3.1 s would create it again, so its
    // absence below shows that the end step wrote nothing.
    run_for(3.1);
    EXPECT_EQ(m->mode, Mode::end);
    EXPECT_TRUE(m->match_end.end_info.win);
    EXPECT_EQ(m->match_end.end_info.reason, "coule");
    EXPECT_EQ(m->settings.won, 1);
    EXPECT_FALSE(std::filesystem::exists(cfg()));
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.played.back().second, "win");
}

TEST_F(MatchEnd, ALostDuelCountsNoWin) {
    begin(GameKind::duel);
    finish(1, "butin");
    run_for(3.1);
    EXPECT_EQ(m->mode, Mode::end);
    EXPECT_FALSE(m->match_end.end_info.win);
    EXPECT_EQ(m->settings.won, 0);
    EXPECT_EQ(m->settings.duel_rec[1].won, 0);
    EXPECT_EQ(sounds.played.back().second, "lose");
}

// At one keyboard either side's victory is shown as a win, while over the network only side 0's
// is. In both kinds the settings, the feats and the settlement record must stay untouched.
TEST_F(MatchEnd, HotSeatAndNetworkMatchesLeaveTheFileByteIdentical) {
    struct Case {
        const char* what;
        GameKind kind;
        bool hotseat;
        int winner;
        bool shown_win;
        const char* sound;
    };
    const Case cases[] = {
        {"hot seat, right won", GameKind::deux, true, 1, true, "win"},
        {"hot seat, left won", GameKind::deux, true, 0, true, "win"},
        {"network, won", GameKind::reseau, false, 0, true, "win"},
        {"network, lost", GameKind::reseau, false, 1, false, "lose"},
    };
    // Starting from 3 rather than 0 lets the check catch a reset as well as an extra win. The save
    // that follows writes the reference file.
    m->settings.won = 3;
    m->settings.feats.clear();
    m->_save_record();
    const std::string before = file_bytes(cfg());
    ASSERT_FALSE(before.empty());
    for (const Case& c : cases) {
        // Cleared for each case so that the last sound checked belongs to this match and not to
        // the one before.
        sounds.played.clear();
        begin(c.kind, c.hotseat);
        finish(c.winner);
        run_for(3.1);
        EXPECT_EQ(m->mode, Mode::end) << c.what;
        EXPECT_EQ(m->match_end.end_info.win, c.shown_win) << c.what;
        EXPECT_FALSE(m->match_end.end_info.record) << c.what;
        EXPECT_TRUE(m->match_end.end_info.feats.empty()) << c.what;
        EXPECT_EQ(m->settings.won, 3) << c.what;
        EXPECT_FALSE(m->match_end.settled) << c.what;
        EXPECT_EQ(file_bytes(cfg()), before) << c.what;
        ASSERT_FALSE(sounds.played.empty()) << c.what;
        EXPECT_EQ(sounds.played.back().second, c.sound) << c.what;
    }
}

// The demonstration's end: the veil closes from 1.9 s, a new demonstration is
// installed at 2.5 s while fully dark, and it fades back in; nothing settles.
TEST_F(MatchEnd, TheDemonstrationDarkensRestartsAndFadesBackIn) {
    ASSERT_TRUE(m->demo);
    m->_save_record();
    const std::string before = file_bytes(cfg());
    finish(0, "butin");
    run_for(3.0);
    // Taken 3.0 s after the end, and the times below count from here. A change of match_gen is the
    // sign that a new match has been installed.
    const uint64_t gen = m->match_gen;
    double swapped_at = -1, fade_at_swap = -1;
    for (int i = 0; i < 400 && swapped_at < 0; ++i) {
        run_for(DT);
        if (m->match_gen != gen) {
            swapped_at = (i + 1) * DT;
            fade_at_swap = m->shell.demo_fade;
        }
        // Stops 0.05 s short of the 1.9 s at which the veil starts to close, so the rounding of
        // the frame steps cannot fail the check.
        if (i * DT < 1.85) {
            EXPECT_EQ(m->shell.demo_fade, 0.0) << "still clear at " << i * DT;
        }
    }
    EXPECT_NEAR(swapped_at, 2.5, 0.03);
    // The swap must happen behind a full veil, otherwise the board would be seen to jump from the
    // ended match to the new one.
    EXPECT_GE(fade_at_swap, 1.0);
    EXPECT_TRUE(m->demo);
    EXPECT_EQ(m->mode, Mode::title);
    EXPECT_LT(m->g->winner, 0);
    EXPECT_FALSE(m->stage.busy);
    run_for(0.6);
    EXPECT_EQ(m->shell.demo_fade, 0.0);
    EXPECT_EQ(m->settings.won, 0);
    EXPECT_EQ(file_bytes(cfg()), before);
}

// A real game started while the ended demonstration darkens: the menus it
// returns to show the next demonstration clear, not behind a closed veil.
TEST_F(MatchEnd, AGameStartedWhileTheDemonstrationDarksLeavesNoVeil) {
    finish(0, "butin");
    // 2.1 s past the 3.0 s mark falls between the start of the darkening at 1.9 s and the swap at
    // 2.5 s. The assertion that follows makes sure the veil really is closing, since the test
    // would prove nothing otherwise.
    run_for(3.0 + 2.1);
    ASSERT_EQ(m->shell.demo_fade_to, 1.0);
    begin(GameKind::duel);
    run_for(1.0);
    m->mode = Mode::title;
    m->_new_demo();
    run_for(1.0);
    EXPECT_EQ(m->shell.demo_fade, 0.0);
}

// A story fight won by sinking the foe, killed at each point of its end, and
// restarted twice: the story holds the fight applied once, in memory and in
// the file.
TEST_F(MatchEnd, AStoryFightKilledDuringItsEndIsSettledExactlyOnce) {
    // The first kill comes right after finish(), with no frame run; the second after the panel has
    // opened. The third has the story already hold the result before the match is settled, which
    // must not apply it again.
    enum class Kill { during_banner, on_end_panel, already_applied };
    const Kill kills[] = {Kill::during_banner, Kill::on_end_panel, Kill::already_applied};
    for (const Kill kill : kills) {
        const auto what = static_cast<int>(kill);
        boot();
        m->settings.story_st = Story::new_state(StoryShip{});
        m->demo = false;
        m->game_kind = GameKind::histoire;
        m->hotseat = false;
        m->mode = Mode::play;
        m->me = 0;
        auto game = Story::new_game(*m->settings.story_st, 77);
        ASSERT_TRUE(game) << what;
        m->_reset_view(std::move(*game));
        ASSERT_TRUE(m->settings.story_st->playing) << what;
        m->g->ship(0).coque = m->shown->ship(0).coque = 14;
        // What applying the fight once gives.
        StoryState once = *m->settings.story_st;
        // The story is given the hull without what it had itself added for this fight, and not
        // below zero. With 4 added, a hull of 14 counts as 10; with 20 added it counts as 0.
        const int64_t coque = std::max<int64_t>(0, 14 - once.applied.coque);
        const int64_t moral = std::max<int64_t>(0, m->g->ship(0).moral - once.applied.moral);
        Story::apply(once, StoryOutcome::coule, coque, moral);
        if (kill == Kill::already_applied) {
            Story::apply(*m->settings.story_st, StoryOutcome::coule, coque, moral);
        }
        finish(0, "coule");
        ASSERT_TRUE(m->settings.story_st) << what;
        // When killed during the banner no frame runs at all, so the restart finds the right story
        // only if finish() has already saved it.
        if (kill != Kill::during_banner) {
            run_for(3.1);
            EXPECT_EQ(m->mode, Mode::end) << what;
            EXPECT_EQ(*m->settings.story_st, once) << what;
        }
        // The second restart shows that the first one did not apply the fight again and save the
        // result.
        for (int restart = 0; restart < 2; ++restart) {
            boot();
            ASSERT_TRUE(m->settings.story_st) << what;
            EXPECT_EQ(*m->settings.story_st, once) << what << " restart " << restart;
            const Settings stored = Settings::load(host.data_folder());
            ASSERT_TRUE(stored.story_st) << what;
            EXPECT_EQ(*stored.story_st, once) << what << " restart " << restart;
        }
    }
}

// A story fight ended by sinking the foe, whose news says the rank rose and
// an ally joined: the bell at 1.4 s after the panel opens, the cheer at 2.0 s.
TEST_F(MatchEnd, AStoryFightRingsItsNewsInOrder) {
    m->settings.story_st = Story::new_state(StoryShip{});
    StoryState& st = *m->settings.story_st;
    // Both values are set before the fight is created so that winning it brings the two pieces of
    // news the test listens for.
    st.chapter = 1;
    st.elegance = 10;
    m->demo = false;
    m->game_kind = GameKind::histoire;
    m->mode = Mode::play;
    m->me = 0;
    auto game = Story::new_game(st, 5);
    ASSERT_TRUE(game);
    m->_reset_view(std::move(*game));
    finish(0, "coule");
    run_to_panel();
    ASSERT_EQ(m->mode, Mode::end);
    const double opened = elapsed;
    ASSERT_GE(m->menus.story_news.size(), 2u);
    EXPECT_TRUE(m->menus.story_news[0].starts_with("Ton rang monte"));
    // Drops the sounds of the match and its banner, so only what rings with the panel open is
    // counted.
    sounds.played.clear();
    // Runs half a second past the cheer at 2.0 s, so a bell or cheer too many would show up in the
    // count.
    run_for(2.5);
    std::vector<std::pair<double, std::string>> news;
    for (const auto& [at, name] : sounds.played)
        if (name == "bell" || name == "cheer") news.emplace_back(at - opened, name);
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0].second, "bell");
    EXPECT_NEAR(news[0].first, 1.4, 0.03);
    EXPECT_EQ(news[1].second, "cheer");
    EXPECT_NEAR(news[1].first, 2.0, 0.03);
    EXPECT_FALSE(m->settings.story_st->playing);
}

// Each match is settled once, and the next match is settled afresh.
TEST_F(MatchEnd, EachMatchIsSettledOnceAndTheNextAfresh) {
    for (int match = 1; match <= 2; ++match) {
        begin(GameKind::duel);
        finish(0);
        // Asked for again by hand, once before the panel and once after it. The win count must
        // still equal the number of matches: 1 after the first, 2 after the second.
        m->_settle_game();
        run_for(3.1);
        m->_settle_game();
        EXPECT_EQ(m->settings.won, match);
    }
}

// By this table a won fight keeps the hull left plus 5, within 15 and 30: 20 gives 25, 27 gives
// 30, 5 gives 15. Crew stays within 6 and 20, with a floor of 10 for type 3. A loss goes back to
// the kept values and only raises them to the floor, so 9 and 3 become 15 and 6. Progress becomes
// index + 1 unless it is already further.
TEST_F(MatchEnd, TheCampaignKeepsItsProgressAndItsShip) {
    struct Case {
        const char* what;
        int64_t index;
        int done_before;
        int winner;
        int64_t coque_left, moral_left;
        int type;
        int kept_coque, kept_moral;
        int done_after;
        bool offer;
        int coque_after, moral_after;
    };
    const Case cases[] = {
        {"first win at stop 3", 3, 3, 0, 20, 8, 0, 25, 7, 4, true, 25, 8},
        {"stop 3 won again", 3, 5, 0, 27, 25, 0, 25, 7, 5, false, 30, 20},
        {"first win at the last stop", 7, 7, 0, 5, 2, 0, 20, 6, 8, false, 15, 6},
        {"a chébec's crew floor", 2, 2, 0, 12, 4, 3, 20, 10, 3, true, 17, 10},
        {"lost with 9 hull kept", 3, 3, 1, 0, 0, 0, 9, 3, 3, false, 15, 6},
        {"a chébec lost", 1, 4, 1, 0, 0, 3, 22, 7, 4, false, 22, 10},
    };
    for (const Case& c : cases) {
        begin(GameKind::campagne);
        m->match_end.camp_index = c.index;
        m->settings.camp_done = c.done_before;
        m->settings.camp_type = c.type;
        m->settings.camp_coque = c.kept_coque;
        m->settings.camp_moral = c.kept_moral;
        // An empty offer and a filled choice before the match show both changes: a first win
        // before the last stop brings three offers and clears the old choice, while the other
        // results leave both alone.
        m->settings.camp_offer.clear();
        m->settings.camp_picked = "reparer";
        m->g->ship(0).coque = c.coque_left;
        m->g->ship(0).moral = c.moral_left;
        finish(c.winner);
        EXPECT_EQ(m->settings.camp_done, c.done_after) << c.what;
        EXPECT_EQ(m->settings.camp_offer.size(), c.offer ? 3u : 0u) << c.what;
        EXPECT_EQ(m->settings.camp_picked, c.offer ? "" : "reparer") << c.what;
        EXPECT_EQ(m->settings.camp_coque, c.coque_after) << c.what;
        EXPECT_EQ(m->settings.camp_moral, c.moral_after) << c.what;
        EXPECT_EQ(Settings::load(host.data_folder()).camp_done, c.done_after) << c.what;
    }
}

// Only a strictly lower count is a record. A clock of 22 is 12 turns and beats 14, while 26 is 14
// turns and only equals it. The loss at clock 10 would be 6 turns, yet it must not replace the
// best.
TEST_F(MatchEnd, TheDailyChallengeKeepsItsFewestTurns) {
    struct Case {
        const char* what;
        std::optional<int> best_before;
        int winner;
        int64_t clock;  // turns = clock / 2 + 1
        int best_after;
        bool record;
    };
    const Case cases[] = {
        {"first win", std::nullopt, 0, 20, 11, true},
        {"12 after a best of 14", 14, 0, 22, 12, true},
        {"15 after a best of 14", 14, 0, 28, 14, false},
        {"14 after a best of 14", 14, 0, 26, 14, false},
        {"a loss", 14, 1, 10, 14, false},
    };
    // The same number is the seed of the match and the key under which its best is stored.
    const int64_t day = 20261231;
    for (const Case& c : cases) {
        begin(GameKind::defi, false, day);
        m->settings.defi_best.clear();
        // Written only when the case has an earlier best, so that the first win really finds no
        // entry for the day.
        if (c.best_before) m->settings.defi_best[day] = *c.best_before;
        finish(c.winner, "coule", c.clock);
        run_for(3.1);
        EXPECT_EQ(m->settings.defi_best[day], c.best_after) << c.what;
        EXPECT_EQ(m->match_end.end_info.record, c.record) << c.what;
        EXPECT_EQ(m->endp.record, c.record) << c.what;
        EXPECT_EQ(Settings::load(host.data_folder()).defi_best[day], c.best_after) << c.what;
    }
}

TEST_F(MatchEnd, NewFeatsAreStoredOnceAndRingTheChest) {
    m->settings.feats.clear();
    begin(GameKind::duel);
    finish(0, "coule", 4);
    const std::vector<std::string> first = m->match_end.settled->feats;
    ASSERT_FALSE(first.empty()) << "a quick sinking earns something";
    EXPECT_EQ(m->settings.feats, first);
    run_to_panel();
    ASSERT_EQ(m->mode, Mode::end);
    EXPECT_EQ(m->endp.feats, first) << "the panel names the feats this match earned";
    const double opened = elapsed;
    run_for(1.2);
    const auto chest =
        std::find_if(sounds.played.begin(), sounds.played.end(), [](const auto& p) { return p.second == "chest"; });
    ASSERT_NE(chest, sounds.played.end());
    EXPECT_NEAR(chest->first - opened, 1.1, 0.03);
    // The same match again earns nothing new.
    begin(GameKind::duel);
    // Same seed, winner, reason and clock, so the match earns the same feats. They are already
    // stored, so none is new and the list must not gain duplicates.
    finish(0, "coule", 4);
    EXPECT_TRUE(m->match_end.settled->feats.empty());
    EXPECT_EQ(m->settings.feats, first);
}

// The two rumour lines are recognised by how they begin. The first also quotes the word « aiguille
// », which rings the chest elsewhere, so the rumour has to win over words found later in the line.
// With the feats flag set, the chest line stays silent.
TEST(MatchEndNews, EachNewsLineRingsItsSound) {
    struct Case {
        std::string line;
        bool feats;
        std::string_view sound;
    };
    const Case cases[] = {
        {"Ton rang monte : Corsaire.", false, "bell"},
        {"Maëlle rejoint l'équipage : +2 équipage.", false, "cheer"},
        {"Tu trouves une aiguille de la boussole.", false, "chest"},
        {"Tu trouves une aiguille de la boussole.", true, ""},
        {std::string(Story::RUMOR_UP) + " : « on parle de toi, l'aiguille au poing »", false, "murmure"},
        {std::string(Story::RUMOR_DOWN) + " : « il a fui »", false, "soupir"},
        {"Le trésor grossit.", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Main::_news_sound(c.line, c.feats), c.sound) << c.line;
}

}  // namespace
