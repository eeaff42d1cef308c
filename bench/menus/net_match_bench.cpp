// Costs of the network match: the signature both machines compute after every
// action, and one action from the staging on one Main to the check on the
// other over the loopback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

#include "fake_host.h"
#include "game/main.h"

using Json = nlohmann::ordered_json;

namespace {

// A match some twenty actions in: hands, smoke, holes and history of a real game.
GameState mid_match() {
    GameState g = GameState::new_game(31337, 0, Json::object());
    AiRandom rnd(5);
    AiContext ctx;
    ctx.rand = &rnd;
    for (int i = 0; i < 20 && g.winner < 0; ++i) Ai::apply(g, g.current, Ai::choose(g, g.current, 0, ctx));
    return g;
}

void BM_NetSig(benchmark::State& state) {
    const GameState g = mid_match();
    for (auto _ : state) {
        std::string sig = Main::_net_sig_of(g);
        benchmark::DoNotOptimize(sig.data());
    }
}
BENCHMARK(BM_NetSig)->Unit(benchmark::kMicrosecond);

struct Player {
    FakeHost host;
    Main m{host};
    Player() {
        host.draws = false;
        m.start();
    }
};

// Both Mains' staging done (big steps of game time), so the next move may go.
void settle(Player& p) {
    for (int i = 0; i < 200 && (p.m.stage.busy || !p.m.stage.timeline.empty()); ++i) p.host.run(p.m, 1, 1.0);
}

template <class Done>
void pump(Player& a, Player& b, Done done, double real_dt = 0.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) throw std::runtime_error("the link went quiet");
        a.host.run(a.m, 1, real_dt);
        b.host.run(b.m, 1, real_dt);
    }
}

// One action: the mover stages it and sends it; the other Main polls, plays
// it from its queue and checks its signature.
void BM_ActionOverLoopback(benchmark::State& state) {
    Player a, b;
    a.m.mode = b.m.mode = Mode::reseau;
    if (!a.m.net.host(0) || !b.m.net.join("127.0.0.1", a.m.net.local_port())) {
        state.SkipWithError("no loopback link");
        return;
    }
    pump(a, b, [&] { return a.m.mode == Mode::play && b.m.mode == Mode::play; });
    AiRandom rnd(9);
    AiContext ctx;
    ctx.rand = &rnd;
    int64_t games = 1;
    for (auto _ : state) {
        state.PauseTiming();
        settle(a);
        settle(b);
        if (a.m.g->winner >= 0) {
            settle(a);
            a.m._start_net_game();
            ++games;
            // The client's end panel stays its 2.5 real seconds.
            pump(
                a, b, [&] { return b.m.netplay.net_game_id == games && b.m.mode == Mode::play; }, 0.1);
        }
        Player& mover = a.m.g->current == a.m.me ? a : b;
        Player& other = &mover == &a ? b : a;
        const ActionRecord act = Ai::choose(*mover.m.g, mover.m.me, 0, ctx);
        state.ResumeTiming();
        mover.m._execute(mover.m.me, act);
        const int64_t n = mover.m.stage.net_count;
        while (other.m.stage.net_count != n && other.m.mode == Mode::play) other.host.run(other.m, 1, 0.0);
    }
    if (!a.m.netplay.net_note.empty() || !b.m.netplay.net_note.empty()) state.SkipWithError("out of step");
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_ActionOverLoopback)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
