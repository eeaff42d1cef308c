// The card pictures: every card's scene drawn once, alone and over its
// cached backdrop, laid out over the screen as a hand would be.
#include <benchmark/benchmark.h>

#include "art/card_art.h"
#include "art/card_scenes.h"
#include "art/screen.h"
#include "rules/cards.h"

namespace {

Rect slot(size_t i) { return {4 + 78.0 * static_cast<double>(i % 8), 18 + 40.0 * static_cast<double>(i / 8), 70, 28}; }

void BM_CardScenesAll(benchmark::State& st) {
    Screen s;
    double t = 0;
    for (auto _ : st) {
        size_t i = 0;
        for (const CardRecord& card : Cards::CARDS) CardScenes::draw(s.canvas(), card.id, slot(i++), t);
        t += 1 / 60.0;
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * Cards::N_CARDS);
}
BENCHMARK(BM_CardScenesAll);

void BM_CardIconsAll(benchmark::State& st) {
    Screen s;
    double t = 0;
    for (int f = 0; f < 3; ++f) CardArt::backdrop(f, 70, 28);
    for (auto _ : st) {
        size_t i = 0;
        for (const CardRecord& card : Cards::CARDS) CardArt::icon(s.canvas(), card.id, slot(i++), t);
        t += 1 / 60.0;
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * Cards::N_CARDS);
}
BENCHMARK(BM_CardIconsAll);

}  // namespace
