// The opponent's hot path: light copies, applying a play, choosing, whole matches.
#include <benchmark/benchmark.h>

#include <vector>

#include "rules/ai.h"
#include "rules/game_state.h"

namespace {

// Mid-game states: ten half-turns of level-1 play from several seeds.
const std::vector<GameState>& mid_games() {
    // Built once, at the first call, and never changed after. The benchmarks call this before
    // their loops, so the play-out is not timed, and pointers into the vector stay good.
    static const std::vector<GameState> states = [] {
        std::vector<GameState> out;
        for (std::int64_t seed = 1; seed <= 16; ++seed) {
            // The seed's parity gives the second argument: seed 1 passes 1, seed 2 passes 0.
            GameState g = GameState::new_game(seed, static_cast<int>(seed % 2));
            for (int i = 0; i < 10 && g.winner < 0; ++i) Ai::apply(g, g.current, Ai::choose(g, g.current, 1));
            // A match already won within the ten half-turns is left out, so there may be fewer
            // than 16 states; users take the size from the vector.
            if (g.winner < 0) out.push_back(g);
        }
        return out;
    }();
    return states;
}

void BM_SimClone(benchmark::State& st) {
    const GameState& g = mid_games().front();
    for (auto _ : st) {
        GameState c = g.sim_clone();
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_SimClone);

void BM_SimCloneOfLight(benchmark::State& st) {
    // The source is itself a light copy here, so the loop shows what copying a copy costs, against
    // copying a full state above.
    const GameState g = mid_games().front().sim_clone();
    for (auto _ : st) {
        GameState c = g.sim_clone();
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_SimCloneOfLight);

// A light copy plus one play applied to it, as the one-ply scoring does.
void BM_CloneAndApplyPlay(benchmark::State& st) {
    const auto& states = mid_games();
    // Each play is kept with the address of its state, which is valid because mid_games() hands
    // out one lasting vector.
    std::vector<std::pair<const GameState*, ActionRecord>> plays;
    for (const GameState& g : states)
        for (const ActionRecord& a : Ai::actions(g, g.current, false)) plays.emplace_back(&g, a);
    std::size_t i = 0;
    for (auto _ : st) {
        // The index wraps round the list, so the figure is an average over plays of different
        // states rather than the cost of one.
        const auto& [g, a] = plays[i++ % plays.size()];
        GameState c = g->sim_clone();
        benchmark::DoNotOptimize(Ai::apply(c, c.current, a));
    }
}
BENCHMARK(BM_CloneAndApplyPlay);

// The same as the opponent runs it: copied into one reused light state.
void BM_CloneIntoAndApplyPlay(benchmark::State& st) {
    const auto& states = mid_games();
    std::vector<std::pair<const GameState*, ActionRecord>> plays;
    for (const GameState& g : states)
        for (const ActionRecord& a : Ai::actions(g, g.current, false)) plays.emplace_back(&g, a);
    // Declared outside the loop so that one state is overwritten at each pass instead of being
    // built and destroyed.
    GameState c;
    std::size_t i = 0;
    for (auto _ : st) {
        const auto& [g, a] = plays[i++ % plays.size()];
        g->sim_clone_into(c);
        benchmark::DoNotOptimize(Ai::apply(c, c.current, a));
    }
}
BENCHMARK(BM_CloneIntoAndApplyPlay);

void BM_Choose(benchmark::State& st) {
    const int level = static_cast<int>(st.range(0));
    const auto& states = mid_games();
    // The context holds only the address of the generator, so r must outlive the loop. Its state
    // runs on from one choice to the next.
    AiRandom r(7);
    AiContext ctx;
    ctx.rand = &r;
    ctx.budget_ms = 1000000;  // every round runs: the figure is the whole work
    std::size_t i = 0;
    for (auto _ : st) {
        const GameState& g = states[i++ % states.size()];
        benchmark::DoNotOptimize(Ai::choose(g, g.current, level, ctx));
    }
}
BENCHMARK(BM_Choose)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_WholeMatchLevel0(benchmark::State& st) {
    AiRandom r(3);
    AiContext ctx;
    ctx.rand = &r;
    std::int64_t seed = 0;
    for (auto _ : st) {
        // Each pass plays another match, with seeds 1, 2, 3 and so on. The clock limit of 400 ends
        // a match that finds no winner.
        ++seed;
        GameState g = GameState::new_game(seed, static_cast<int>(seed % 2));
        while (g.winner < 0 && g.clock < 400) Ai::apply(g, g.current, Ai::choose(g, g.current, 0, ctx));
        benchmark::DoNotOptimize(g.winner);
    }
}
BENCHMARK(BM_WholeMatchLevel0)->Unit(benchmark::kMillisecond);

void BM_Signature(benchmark::State& st) {
    // The signature is taken of a match just dealt, with no play made, so it is a figure for a
    // short state.
    const GameState g = GameState::new_game(5);
    for (auto _ : st) benchmark::DoNotOptimize(g.signature());
}
BENCHMARK(BM_Signature);

}  // namespace
