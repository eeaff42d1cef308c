// The opponent's worker: one thread at most, a minimum thinking time in game
// seconds, answers checked against the rules, and a stop that does not wait
// for a long search. These also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "fake_host.h"
#include "game/main.h"

namespace {

TEST(Worker, HandsOverTheJobsAnswer) {
    Worker<int> w([] { return 42; }, -1);
    EXPECT_EQ(w.take(), 42);
    EXPECT_TRUE(w.finished());
    EXPECT_FALSE(w.failed());
}

TEST(Worker, AJobThatThrowsGivesTheFallback) {
    Worker<int> w([]() -> int { throw std::runtime_error("mât brisé"); }, -1);
    EXPECT_EQ(w.take(), -1);
    EXPECT_TRUE(w.failed());
    EXPECT_EQ(w.error(), "mât brisé");
}

TEST(Worker, FinishedNeverBlocksAndDestructionJoins) {
    std::atomic<bool> go{false}, returned{false};
    auto w = std::make_unique<Worker<int>>(
        [&] {
            while (!go.load()) std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            returned = true;
            return 7;
        },
        0);
    EXPECT_FALSE(w->finished());
    go = true;
    w.reset();  // joins: no thread is left behind, so the job has run to its end
    EXPECT_TRUE(returned.load());
}

// No thread to be had (the system refuses one): the job runs at once on the
// caller's thread, its answer or its fallback handed over as usual.
TEST(Worker, WithoutAThreadTheJobRunsHere) {
    const Worker<int>::Start refuse = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    const auto caller = std::this_thread::get_id();
    std::thread::id ran_on;
    Worker<int> w(
        [&] {
            ran_on = std::this_thread::get_id();
            return 42;
        },
        -1, refuse);
    EXPECT_TRUE(w.finished());
    EXPECT_EQ(ran_on, caller);
    EXPECT_EQ(w.take(), 42);
    EXPECT_FALSE(w.failed());
    Worker<int> thrown([]() -> int { throw std::runtime_error("voile déchirée"); }, -1, refuse);
    EXPECT_EQ(thrown.take(), -1);
    EXPECT_EQ(thrown.error(), "voile déchirée");
}

TEST(HostQueue, DeferredCallsFirstThenTimersInTheOrderTheyFallDue) {
    HostQueue q;
    std::vector<std::string> order;
    q.after(0.5, [&] { order.push_back("b"); });
    q.after(0.2, [&] { order.push_back("a"); });
    q.after(2.0, [&] { order.push_back("late"); });
    q.defer([&] {
        order.push_back("deferred");
        q.defer([&] { order.push_back("next frame"); });
    });
    q.drain(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"deferred", "a", "b"}));
    q.drain(0.0);
    EXPECT_EQ(order.back(), "next frame");
    EXPECT_EQ(q.pending(), 1u);
    q.clear();
    EXPECT_EQ(q.pending(), 0u);
}

TEST(HostQueue, WhatATimerArmsOrPostsWaitsForTheNextDrain) {
    HostQueue q;
    int fired = 0, deferred = 0;
    std::function<void()> again = [&] {
        ++fired;
        q.after(0.0, again);  // a step that tests again at once, forever
        q.defer([&] { ++deferred; });
    };
    q.after(0.0, again);
    for (int i = 1; i <= 3; ++i) {
        q.drain(0.0);
        EXPECT_EQ(fired, i);
        EXPECT_EQ(deferred, i - 1);
    }
    q.clear();
    q.drain(1.0);
    EXPECT_EQ(fired, 3);
}

// Calls posted from another thread while the main thread drains: none lost,
// none run twice, in the order posted, and all on the draining thread.
TEST(HostQueue, AnyThreadMayPostADeferredCall) {
    HostQueue q;
    std::vector<int> ran;  // main thread only
    bool elsewhere = false;
    const auto main_id = std::this_thread::get_id();
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        for (int i = 0; i < 500; ++i) {
            q.defer([&, i] {
                ran.push_back(i);
                elsewhere = elsewhere || std::this_thread::get_id() != main_id;
            });
            if (i % 50 == 0) std::this_thread::yield();
        }
        posted = true;
    });
    while (!posted.load()) q.drain(0.0);
    poster.join();
    q.drain(0.0);
    std::vector<int> want(500);
    for (int i = 0; i < 500; ++i) want[static_cast<size_t>(i)] = i;
    EXPECT_EQ(ran, want);
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(q.pending(), 0u);
}

// A Main on a fake host in a duel where the computer sails side 1.
struct OpponentWorker : ::testing::Test {
    FakeHost host;
    Main m{host};
    std::atomic<int> asked{0};

    void SetUp() override {
        // The worker's timing and threads are tested here, not the picture.
        host.draws = false;
        m.ai.ai_choose = [this](GameState&, int, int) {
            ++asked;
            return ActionRecord::pass();
        };
        m.start();
    }

    void duel(int level = 1) { start_duel(m, 2024, 1, level); }
    // Back to the title: a new demonstration behind it.
    void demonstration() {
        m.mode = Mode::title;
        m._new_demo();
    }

    // Frames until the worker's answer has been staged; the game seconds
    // that took, from the frame that started the worker.
    double seconds_to_answer(double real_dt = 1.0 / 60.0) {
        const int64_t before = moves_played(m);
        host.run(m, 1, real_dt);
        EXPECT_TRUE(m.ai.ai_thread) << "a worker starts on the computer's turn";
        const double t0 = m.ai.ai_started;
        for (int i = 0; i < 2000 && moves_played(m) == before; ++i) {
            // The scripted answers come at once: wait for the thread however
            // busy the machine is, so that only the thinking time counts.
            while (m.ai.ai_thread && !m.ai.ai_thread->finished()) std::this_thread::yield();
            host.run(m, 1, real_dt);
        }
        return m.t - t0;
    }
};

TEST_F(OpponentWorker, AFastAnswerWaitsForTheMinimumThinkingTime) {
    struct Case {
        const char* what;
        bool demo;
        double speed;
        double game_s, real_s;
    };
    const Case cases[] = {
        {"a match", false, 1.0, 0.6, 0.6},
        {"the demonstration", true, 1.0, 1.2, 1.2},
        {"a match at speed 3", false, 3.0, 0.6, 0.2},
        {"the demonstration at speed 3", true, 3.0, 1.2, 0.4},
    };
    for (const auto& c : cases) {
        if (c.demo) {
            demonstration();
        } else {
            duel();
        }
        host.set_time_scale(c.speed);
        const double dt = 1.0 / 60.0;
        const double took = seconds_to_answer(dt);
        EXPECT_GE(took, c.game_s - 1e-9) << c.what;
        EXPECT_LT(took, c.game_s + 2 * dt * c.speed) << c.what;
        EXPECT_NEAR(took / c.speed, c.real_s, 2 * dt) << c.what;
    }
}

// When the system refuses the opponent's thread the choice is made on the
// main thread, and taken after the same thinking time.
TEST_F(OpponentWorker, ARefusedThreadChoosesOnTheMainThread) {
    duel();
    m.ai.refuse_threads = true;
    const auto main_id = std::this_thread::get_id();
    std::thread::id chose_on;
    m.ai.ai_choose = [&](GameState&, int, int) {
        chose_on = std::this_thread::get_id();
        return ActionRecord::pass();
    };
    const auto turns = m.g->turns_played[1];
    ::testing::internal::CaptureStderr();
    const double took = seconds_to_answer();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(chose_on, main_id);
    EXPECT_EQ(m.g->turns_played[1], turns + 1);
    EXPECT_GE(took, Main::AI_MIN_THINK - 1e-9);
    EXPECT_EQ(err.rfind("IA : réflexion sur le fil principal (", 0), 0u) << err;
}

TEST_F(OpponentWorker, OnlyOneWorkerAndOnlyOnTheComputersTurn) {
    duel();
    host.run(m, 1);
    ASSERT_TRUE(m.ai.ai_thread);
    EXPECT_EQ(m.ai.ai_side, 1);
    Worker<ActionRecord>* first = m.ai.ai_thread.get();
    // A worker that has finished but not been taken still counts.
    while (!m.ai.ai_thread->finished()) std::this_thread::yield();
    host.run(m, 10);
    EXPECT_EQ(m.ai.ai_thread.get(), first);
    EXPECT_EQ(asked.load(), 1);
    // Side 0 is the player's: after the pass nothing thinks for it.
    host.run(m, 40);
    EXPECT_EQ(m.g->current, 0);
    EXPECT_FALSE(m.ai.ai_thread);
    EXPECT_EQ(asked.load(), 1);
}

// The worker is asked for the side to move, at level 0 behind the menus and
// at the game's level otherwise, on a whole copy of the live match.
TEST_F(OpponentWorker, ThinksForTheSideToMoveAtTheGamesLevel) {
    struct Case {
        const char* what;
        bool demo;
        int ai_level, first;
        int want_level;
    };
    const Case cases[] = {
        {"the demonstration", true, 2, 0, 0},
        {"a duel at Difficile", false, 2, 1, 2},
        {"a duel at Facile", false, 0, 1, 0},
    };
    struct Seen {
        int side = -1, level = -1;
        std::string signature;
        size_t hist = 0, log = 0;
        bool lite = true;
    };
    for (const auto& c : cases) {
        if (c.demo) {
            demonstration();
            m.ai_level = c.ai_level;
        } else {
            start_duel(m, 2024, c.first, c.ai_level);
        }
        Seen seen;  // written by the worker, read once it has finished
        m.ai.ai_choose = [&seen](GameState& st, int side, int level) {
            seen = {side, level, st.signature(), st.hist.size(), st.log.size(), st.lite};
            return ActionRecord::pass();
        };
        host.run(m, 1);
        ASSERT_TRUE(m.ai.ai_thread) << c.what;
        while (!m.ai.ai_thread->finished()) std::this_thread::yield();
        EXPECT_EQ(seen.side, m.g->current) << c.what;
        EXPECT_EQ(seen.level, c.want_level) << c.what;
        EXPECT_EQ(seen.signature, m.g->signature()) << c.what;
        EXPECT_FALSE(seen.lite) << c.what << ": a whole copy, not a light one";
        EXPECT_EQ(seen.hist, m.g->hist.size()) << c.what;
        EXPECT_EQ(seen.log, m.g->log.size()) << c.what;
    }
}

TEST_F(OpponentWorker, ARefusedAnswerBecomesAPassWithAWarning) {
    const ActionRecord bad[] = {ActionRecord::play(99), ActionRecord::play(-1), ActionRecord::play(8)};
    for (const auto& answer : bad) {
        duel();
        m.ai.ai_choose = [answer](GameState&, int, int) { return answer; };
        const auto turns = m.g->turns_played[1];
        ::testing::internal::CaptureStderr();
        seconds_to_answer();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "IA : coup refusé, elle passe\n") << answer.hi;
        EXPECT_EQ(m.g->turns_played[1], turns + 1);
        bool passed = false;
        for (const auto& e : m.g->events) passed = passed || (e.k == Ev::pass && e.s == 1);
        EXPECT_TRUE(passed) << answer.hi;
    }
}

TEST_F(OpponentWorker, AnUnplayableCardIsRefusedToo) {
    duel();
    // A card the side cannot pay for: take its gold away before the answer.
    int unplayable = -1;
    m.g->ship(1).gold = 0;
    for (size_t i = 0; i < m.g->hands[1].size(); ++i) {
        if (!m.g->can_play(1, m.g->hands[1][i])) {
            unplayable = static_cast<int>(i);
            break;
        }
    }
    if (unplayable < 0) GTEST_SKIP() << "every card of this hand is free";
    m.ai.ai_choose = [unplayable](GameState&, int, int) { return ActionRecord::play(unplayable); };
    ::testing::internal::CaptureStderr();
    seconds_to_answer();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "IA : coup refusé, elle passe\n");
}

TEST_F(OpponentWorker, AChooserThatThrowsPasses) {
    duel();
    m.ai.ai_choose = [](GameState&, int, int) -> ActionRecord { throw std::runtime_error("boussole folle"); };
    const auto turns = m.g->turns_played[1];
    ::testing::internal::CaptureStderr();
    seconds_to_answer();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("boussole folle"), std::string::npos);
    EXPECT_EQ(m.g->turns_played[1], turns + 1);
}

// Whatever freezes the scene holds a finished answer until it lifts.
TEST_F(OpponentWorker, PauseHoldsAFinishedAnswer) {
    struct Case {
        const char* what;
        std::function<void(Main&, bool)> freeze;
    };
    const Case cases[] = {
        {"the pause board", [](Main& mm, bool on) { mm.paused = on; }},
        {"the rules over the match", [](Main& mm, bool on) { mm.mode = on ? Mode::rules : Mode::play; }},
        {"the hot-seat curtain", [](Main& mm, bool on) { mm.curtain = on; }},
    };
    for (const auto& c : cases) {
        duel();
        const int64_t before = moves_played(m);
        host.run(m, 1);
        ASSERT_TRUE(m.ai.ai_thread) << c.what;
        c.freeze(m, true);
        while (!m.ai.ai_thread->finished()) std::this_thread::yield();
        host.run(m, 120);
        EXPECT_EQ(moves_played(m), before) << c.what;
        EXPECT_TRUE(m.ai.ai_thread) << c.what;
        c.freeze(m, false);
        host.run(m, 1);
        EXPECT_EQ(moves_played(m), before + 1) << c.what;
    }
}

TEST_F(OpponentWorker, TheWorkerThinksOnItsOwnCopy) {
    duel();
    const GameState* live = m.g.get();
    std::atomic<const GameState*> seen{nullptr};
    m.ai.ai_choose = [&](GameState& st, int, int) {
        seen = &st;
        st.ship(1).gold = 49;  // scribbles on its copy only
        return ActionRecord::pass();
    };
    const auto gold = m.g->ship(1).gold;
    host.run(m, 1);
    m.ai.ai_thread->take();
    EXPECT_NE(seen.load(), live);
    EXPECT_EQ(m.g->ship(1).gold, gold);
}

TEST_F(OpponentWorker, LeavingTheMatchStopsALevelTwoChoiceAtOnce) {
    duel(2);
    // The real search, with a budget it would spend whole unless stopped,
    // and again and again, so that it is surely thinking when the stop comes
    // however fast this machine is.
    // Only the stop ends it: were it ignored, the view reset would wait for ever.
    std::atomic<bool> thinking{false};
    m.ai.ai_choose = [&thinking](GameState& st, int side, int level) {
        AiContext ctx;
        ctx.budget_ms = 600000;
        for (;;) {
            thinking = true;
            ActionRecord a = Ai::choose(st, side, level, ctx);
            if (Ai::cancel.load()) return a;
        }
    };
    host.run(m, 1);
    ASSERT_TRUE(m.ai.ai_thread);
    while (!thinking.load()) std::this_thread::yield();
    ASSERT_FALSE(m.ai.ai_thread->finished()) << "the search should still be thinking";
    const uint64_t gen = m.match_gen;
    demonstration();  // the view reset stops the worker first
    EXPECT_FALSE(Ai::cancel.load());
    EXPECT_EQ(m.match_gen, gen + 1);
    EXPECT_EQ(moves_played(m), 0) << "its move is never staged";
    EXPECT_TRUE(m.demo);
    // The new demonstration's worker is its own.
    host.run(m, 1);
    ASSERT_TRUE(m.ai.ai_thread);
    EXPECT_EQ(m.ai.ai_gen, m.match_gen);
}

TEST_F(OpponentWorker, ExitStopsTheWorker) {
    duel(2);
    std::atomic<bool> stopped{false};
    m.ai.ai_choose = [&](GameState&, int, int) {
        while (!Ai::cancel.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopped = true;
        return ActionRecord::pass();
    };
    host.run(m, 1);
    ASSERT_TRUE(m.ai.ai_thread);
    m.exit();
    EXPECT_TRUE(stopped.load());
    EXPECT_FALSE(m.ai.ai_thread);
    EXPECT_FALSE(Ai::cancel.load());
}

TEST_F(OpponentWorker, NoThinkingBannerInTheDemonstration) {
    demonstration();
    host.run(m, 1);
    EXPECT_TRUE(m.ai.ai_thread);
    EXPECT_EQ(m.stage.banner_t, 0);

    duel();
    host.run(m, 1);
    EXPECT_EQ(m.stage.banner, m.g->ship(1).name.str() + " réfléchit…");
    EXPECT_NEAR(m.stage.banner_t, 0.8, 1e-9);

    // Another banner well on show keeps its place; one nearly gone yields
    // (the frame takes its 1/60 s off before the worker starts).
    struct Case {
        double banner_t;
        bool replaced;
    };
    for (const Case c : {Case{1.0, false}, Case{0.3 + 1.0 / 60.0 + 0.01, false}, Case{0.3, true}, Case{0.1, true}}) {
        duel();
        m.stage.banner = "Cap sur le port !";
        m.stage.banner_t = c.banner_t;
        host.run(m, 1);
        EXPECT_EQ(m.stage.banner != "Cap sur le port !", c.replaced) << c.banner_t;
    }
}

TEST_F(OpponentWorker, TheDemonstrationPlaysItselfWithTheRealOpponent) {
    m.ai.ai_choose = [](GameState& st, int side, int level) { return Ai::choose(st, side, level); };
    demonstration();
    ::testing::internal::CaptureStderr();
    // Each answer is waited for, so every frame past the thinking time takes
    // one: six moves, each after 1.2 s of thinking and its staging (a few
    // seconds at most), never one a side out of turn.
    std::vector<int> movers;
    for (int i = 0; i < 6 * 150 && movers.size() < 6 && m.g->winner < 0; ++i) {
        while (m.ai.ai_thread && !m.ai.ai_thread->finished()) std::this_thread::yield();
        const int side = m.g->current;
        const int64_t before = moves_played(m);
        host.run(m, 1, 0.05);
        if (moves_played(m) > before) {
            movers.push_back(side);
            EXPECT_EQ(m.g->current, 1 - side) << "the turn passes to the other side";
        }
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_GE(movers.size(), 6u);
    for (size_t i = 0; i < movers.size(); ++i) EXPECT_EQ(movers[i], static_cast<int>(i % 2)) << i;
    // Once the last staging has run, the screen shows the live match.
    for (int i = 0; i < 200 && !m.stage.timeline.empty(); ++i) host.run(m, 1, 0.05);
    EXPECT_EQ(m.shown->signature(), m.g->signature());
}

// The demonstration sailed to its end by the real opponent, twice from the
// same host seed: every answer is accepted, and both voyages are the same.
TEST(OpponentWorkerDemo, PlaysToTheEndTheSameWayFromTheSameSeed) {
    struct Voyage {
        std::string signature;
        int winner = -1;
        int64_t moves = 0;
    };
    const auto sail = [] {
        FakeHost host;
        host.draws = false;  // the voyage is compared, not its pictures
        Main m{host};
        m.start();
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 20000 && m.g->winner < 0; ++i) {
            if (m.ai.ai_thread && !m.ai.ai_thread->finished()) std::this_thread::yield();
            host.run(m, 1, 0.1);
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(m.ai.ai_thread) << "no worker starts once the match is over";
        Voyage v{m.g->signature(), m.g->winner, moves_played(m)};
        m.exit();
        return v;
    };
    const Voyage a = sail();
    const Voyage b = sail();
    EXPECT_GE(a.winner, 0) << "the demonstration reaches its end";
    EXPECT_GT(a.moves, 4);
    EXPECT_EQ(a.signature, b.signature);
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_EQ(a.moves, b.moves);
}

}  // namespace
