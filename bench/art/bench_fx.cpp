// A busy volley of the match effects, advanced and drawn as one frame:
// three balls in the air, six explosions, sixty particles and five
// floating texts. Also counts the heap allocations a frame makes (none are
// wanted once the lists have grown to the scene's size).
#include <benchmark/benchmark.h>

#include "../heap_count.h"


#include "art/card_art.h"
#include "art/fx.h"
#include "art/pal.h"
#include "art/screen.h"


namespace {

// The volley at its busiest: the balls half-way, the explosions at every
// stage of their lives, the texts stacked.
void volley(Fx& fx) {
    fx.seed(99);
    fx.ball({120, 190}, {500, 196}, "ball", true);
    fx.ball({130, 186}, {470, 180}, "chain", false, 0.05);
    fx.ball({110, 192}, {520, 200}, "bomb", true, 0.1);
    for (int k = 0; k < 6; ++k) fx.boom({440.0 + 14 * k, 170.0 + 6 * (k % 3)}, k % 2 ? 1.1 : 0.6, 0.04 * k);
    fx.update(0.1);
    while (fx.parts.size() < 60) {
        const double k = static_cast<double>(fx.parts.size());
        fx.parts.push_back({{450 + k, 180}, {20 - k, -60}, Pal::FIRE[2], 0.9, 0});
    }
    const char* texts[] = {"-4 coque", "-2 moral", "+3 or", "Feu !", "-1 voile"};
    for (const char* s : texts) fx.text({480, 160}, s, CardArt::INK_COQUE);
    fx.update(0.2);
}

void BM_FxBusyFrame(benchmark::State& st) {
    Screen screen;
    Fx base;
    volley(base);
    Fx fx;
    fx.list.reserve(base.list.size() * 4);
    fx.parts.reserve(base.parts.size() * 4);
    long allocs = 0;
    int64_t frames = 0;
    for (auto _ : st) {
        // The same busy moment every frame: assigning into lists that have
        // room already allocates nothing.
        fx.list = base.list;
        fx.parts = base.parts;
        const long before = heap_allocations();
        fx.update(1.0 / 60);
        fx.draw(screen.canvas(), 1.0);
        fx.draw_over(screen.canvas(), 1.0);
        allocs += heap_allocations() - before;
        ++frames;
        benchmark::ClobberMemory();
    }
    st.counters["effects"] = static_cast<double>(base.list.size());
    st.counters["particles"] = static_cast<double>(base.parts.size());
    // The first frame may still fill the caches (textures, glyphs).
    st.counters["allocs_per_frame"] = frames > 1 ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_FxBusyFrame)->Unit(benchmark::kMicrosecond);

// Placing texts in a crowded column: the worst of the placement search.
void BM_FxTextPlacement(benchmark::State& st) {
    Fx fx;
    for (int k = 0; k < 20; ++k) fx.text({320, 150}, "-1 coque", WHITE);
    const auto full = fx.list;
    for (auto _ : st) {
        fx.list = full;
        fx.text({320, 150}, "+2 or", WHITE);
        benchmark::DoNotOptimize(fx.list.back().delay);
    }
}
BENCHMARK(BM_FxTextPlacement)->Unit(benchmark::kMicrosecond);

}  // namespace
