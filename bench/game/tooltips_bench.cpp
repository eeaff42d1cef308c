// A busy match screen redrawn with the mouse resting on each of its
// tooltips in turn: the ship panels' rows, the triangle, the buttons, the
// badges, the flags and the enemy's card.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <utility>

#include "../heap_count.h"
#include "bench_host.h"
#include "game/main.h"
#include "rules/game_state_json.h"

namespace {

void BM_TooltipFrames(benchmark::State& state) {
    BenchHost host{"fulgades-bench-tips"};
    host.mx = 0;
    host.my = 0;
    Main m{host};
    m.start();
    m.demo = false;
    m.game_kind = GameKind::duel;
    m.mode = Mode::play;
    m.me = 0;
    GameState g = GameState::new_game(31337, 0, SetupRecord{});
    g.ship(0).pavillon = PAV_ROUGE;
    g.ship(0).fams = {2, 1, 3};
    g.ship(1).last_fam = 0;
    m._reset_view(std::move(g));
    m.stage.enemy_card = "mortier";
    static constexpr std::array<std::pair<double, double>, 16> SPOTS = {{
        {50, 10},
        {50, 18},
        {50, 30},
        {50, 42},
        {30, 56},
        {112, 56},
        {480, 30},
        {320, 10},
        {320, 32},
        {333, 47},
        {240, 26},
        {396, 42},
        {320, 120},
        {170, 196},
        {470, 196},
        {100, 150},
    }};
    size_t k = 0;
    const auto frame = [&] {
        // Range 1: the same frame with the mouse resting where nothing explains itself.
        // Range 2: resting on the pass button's tooltip.
        const auto spot = state.range(0) == 1   ? std::pair{210.0, 75.0}
                          : state.range(0) == 2 ? std::pair{240.0, 26.0}
                                                : SPOTS[k % SPOTS.size()];
        host.mx = spot.first;
        host.my = spot.second;
        ++k;
        m.stage.enemy_card_t = 2.0;
        m.frame(1.0 / 60.0);
        m.redraw();
    };
    for (int i = 0; i < 64; ++i) frame();  // warm the caches
    const long heap0 = heap_allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
        benchmark::DoNotOptimize(m.screen.pixels());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap_allocations() - heap0) / static_cast<double>(frames > 0 ? frames : 1);
    m.exit();
}
BENCHMARK(BM_TooltipFrames)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
