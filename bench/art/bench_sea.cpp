// The backdrop of one frame, as the match screen draws it behind the ships:
// sky, far sea, harbours and near sea (what the frame budget is for); the
// same with the wreck, what floats, rain, the night veil and the harbour
// lights; then each layer alone. The "allocs" counter is the heap
// allocations per frame once the harbours are baked (it must be 0).
#include <benchmark/benchmark.h>

#include "../heap_count.h"


#include "art/pal.h"
#include "art/screen.h"
#include "art/sea_art.h"
#include "rules/game_state.h"


namespace {

GameState match(int64_t seed) {
    GameState g = GameState::new_game(seed);
    g.houle = 2;
    g.wind = 1;
    g.debris = {{PLANK, 150, 0, 1}, {SPAR, 420, 0, 5}};
    g.items = {{360, 0, 1}};
    g.overboard = {{1, 31, 470, 2, 1}};
    g.smoke = {{0, 0}};
    return g;
}

// The clock at which the match reaches a phase of the day.
double clock_at(const GameState& g, double phase) {
    return SeaArt::_wrap(phase - SeaArt::day_phase(g, 0), 1) / 0.018;
}

void frame(Screen& s, const GameState& g, double clock, double t, double storm, double rain) {
    Canvas& c = s.canvas();
    SeaArt::advance(1.0 / 60, static_cast<double>(g.wind));
    SeaArt::backdrop(c, g, clock, t, storm, rain);
}

// Counts the heap allocations of the timed loop as "allocs" per frame.
template <class Draw>
void frames(benchmark::State& st, Draw draw) {
    draw(3.0);  // bakes the harbours
    double t = 3;
    const long before = heap_allocations();
    for (auto _ : st) {
        draw(t);
        t += 1.0 / 60;
        benchmark::ClobberMemory();
    }
    st.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap_allocations() - before), benchmark::Counter::kAvgIterations);
}

// What the frame budget is for: sky, far sea, harbours and near sea.
// Arguments: phase × 100 and storm × 10.
void BM_SkySeaHarbours(benchmark::State& st) {
    Screen s;
    const GameState g = match(7);
    const double clock = clock_at(g, static_cast<double>(st.range(0)) / 100);
    const double storm = static_cast<double>(st.range(1)) / 10;
    frames(st, [&](double t) {
        Canvas& c = s.canvas();
        SeaArt::advance(1.0 / 60, static_cast<double>(g.wind));
        SeaArt::sky(c, g, clock, t, storm);
        SeaArt::sea_back(c, g, clock, t, storm);
        SeaArt::harbors(c, g, t, clock);
        SeaArt::sea_front(c, g, clock, t, storm);
    });
}
BENCHMARK(BM_SkySeaHarbours)->ArgNames({"phase", "storm"})->Args({20, 0})->Args({72, 0})->Args({30, 10})
    ->Unit(benchmark::kMicrosecond);

// The whole backdrop with everything that floats, rain, the night veil and
// the harbour lights.
void BM_Backdrop(benchmark::State& st) {
    Screen s;
    const GameState g = match(7);
    const double clock = clock_at(g, static_cast<double>(st.range(0)) / 100);
    const double storm = static_cast<double>(st.range(1)) / 10;
    frames(st, [&](double t) { frame(s, g, clock, t, storm, storm); });
}
BENCHMARK(BM_Backdrop)->ArgNames({"phase", "storm"})->Args({20, 0})->Args({72, 0})->Args({30, 10})
    ->Unit(benchmark::kMicrosecond);

// Each layer alone, by day.
enum Layer { SKY, SEA_BACK, HARBOURS, SEA_FRONT, RAIN, WRECK, FLOATS, SMOKE };
void BM_Layer(benchmark::State& st, Layer layer) {
    Screen s;
    const GameState g = match(7);
    const double clock = clock_at(g, 0.2);
    frames(st, [&](double t) {
        Canvas& c = s.canvas();
        switch (layer) {
        case SKY: SeaArt::sky(c, g, clock, t, 0); break;
        case SEA_BACK: SeaArt::sea_back(c, g, clock, t, 0); break;
        case HARBOURS: SeaArt::harbors(c, g, t, clock); break;
        case SEA_FRONT: SeaArt::sea_front(c, g, clock, t, 0); break;
        case RAIN: SeaArt::rain(c, g, t, 1); break;
        case WRECK: SeaArt::wreck(c, g, t); break;
        case FLOATS: SeaArt::floats(c, g, t); break;
        case SMOKE: SeaArt::smoke(c, g, {g.ship_distance(0), g.ship_distance(1)}, t); break;
        }
    });
}
BENCHMARK_CAPTURE(BM_Layer, sky, SKY)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Layer, sea_back, SEA_BACK)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Layer, harbours, HARBOURS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Layer, sea_front, SEA_FRONT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Layer, rain, RAIN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Layer, wreck, WRECK)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Layer, floats, FLOATS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Layer, smoke, SMOKE)->Unit(benchmark::kMicrosecond);

}  // namespace
