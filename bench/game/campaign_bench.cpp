// The campaign chart redrawn frame after frame with its bakes warm: the
// chart, the stops and their marks, the captain's sheet and the ship strip,
// as a player sees it in the middle of a campaign.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <utility>

#include "../heap_count.h"
#include "bench_host.h"
#include "game/main.h"

namespace {

// Range 0: three stops taken, the mouse resting on the fourth.
// Range 1: the storm campaign with all eight taken, the mouse on the chart's sea.
void BM_CampaignChart(benchmark::State& state) {
    BenchHost host{"fulgades-bench-campaign", 77};
    host.mx = 0;
    host.my = 0;
    Main m{host};
    m.start();
    Settings& s = m.settings;
    if (state.range(0) == 0) {
        s.camp_done = 3;
        s.camp_round = 1;
        s.camp_deck = {{"gaffe", 1}, {"rhum", 1}};
        const Vec2 p = m._stop_pos(3, Main::CAMP_CHART);
        host.mx = p.x;
        host.my = p.y;
    } else {
        s.camp_done = 8;
        s.camp_round = 2;
        host.mx = 300;
        host.my = 200;
    }
    m._go_menu(Mode::campagne);
    // Only the chart's own drawing is timed: the demonstration behind it is
    // drawn once, and the chart is drawn over it again and again.
    const auto frame = [&] {
        m.scr.clear();
        m._draw_menus();
    };
    m.frame(1.0 / 60.0);
    m.redraw();
    m.shell.mouse = {host.mx, host.my};
    m.shell.mouse_active = true;
    for (int i = 0; i < 64; ++i) frame();  // warm the bakes and the wrapped texts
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
BENCHMARK(BM_CampaignChart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole frame as the game draws it: the demonstration's scene, then the chart.
void BM_CampaignFrame(benchmark::State& state) {
    BenchHost host{"fulgades-bench-campaign", 77};
    host.mx = 0;
    host.my = 0;
    Main m{host};
    m.start();
    m.settings.camp_done = 3;
    m._go_menu(Mode::campagne);
    for (int i = 0; i < 64; ++i) {
        m.frame(1.0 / 60.0);
        m.redraw();
    }
    const long heap0 = heap_allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        m.frame(1.0 / 60.0);
        m.redraw();
        ++frames;
        benchmark::DoNotOptimize(m.screen.pixels());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap_allocations() - heap0) / static_cast<double>(frames > 0 ? frames : 1);
    m.exit();
}
BENCHMARK(BM_CampaignFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
