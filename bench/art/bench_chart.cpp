// The sea chart as the campaign screen draws it each frame (the baked
// ground, eight places, routes, the ship), the story's compass, and the
// portraits of a chapter page: a foe at scale 2 and seven allies in a row.
#include <benchmark/benchmark.h>

#include <array>

#include "art/menu_art.h"
#include "art/portraits.h"
#include "art/screen.h"
#include "art/sea_chart.h"
#include "../heap_count.h"

namespace {

void BM_ChartFrame(benchmark::State& st) {
    Screen s;
    static constexpr std::array<Vec2, 8> STOPS = {
        {{85, 192}, {125, 138}, {178, 88}, {243, 126}, {304, 80}, {361, 138}, {413, 98}, {443, 184}}};
    double t = 0;
    const auto frame = [&] {
        Canvas& c = s.canvas();
        SeaChart::chart(c, {6, 6, 462, 250}, t);
        for (size_t i = 0; i + 1 < STOPS.size(); ++i) SeaChart::dotted(c, STOPS[i], STOPS[i + 1], MenuArt::CHART_INK, i < 3);
        for (size_t i = 0; i < STOPS.size(); ++i) SeaChart::place(c, static_cast<int64_t>(i), STOPS[i]);
        SeaChart::chart_ship(c, {STOPS[3].x, STOPS[3].y - 12}, t);
        SeaChart::compass(c, 560, 60, 3, t);
    };
    frame();  // the bakes
    const long before = heap_allocations();
    for (auto _ : st) {
        frame();
        t += 1.0 / 60;
        benchmark::ClobberMemory();
    }
    st.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap_allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChartFrame);

void BM_ChartDirect(benchmark::State& st) {
    Screen s;
    for (auto _ : st) {
        Canvas& c = s.canvas();
        MenuArt::paper_sheet(c, {6, 6, 462, 250}, 7);
        SeaChart::_chart_marks(c, {6, 6, 462, 250}, "Mer des Huit Escales");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChartDirect);

void BM_PortraitsPage(benchmark::State& st) {
    Screen s;
    const long before = heap_allocations();
    for (auto _ : st) {
        Canvas& c = s.canvas();
        Portraits::portrait(c, 6, 330, 40, 2);
        for (int i = 0; i < 7; ++i) Portraits::portrait(c, 8 + i, 330.0 + 40 * i, 200, 1);
        benchmark::ClobberMemory();
    }
    st.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap_allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PortraitsPage);

}  // namespace
