// The card pictures: every card's scene drawn once, alone and over its
// cached backdrop, laid out over the screen as a hand would be.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <string_view>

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

// What a frame of play draws: the eight pictures of a hand and the enemy's
// card in play, each over its cached backdrop. Flag scenes, the costliest,
// are in it.
void BM_CardIconsHand(benchmark::State& st) {
    static constexpr std::string_view HAND[] = {"chasse", "pav_rouge", "rhum",  "pavillon", "abordage",
                                                "calfats", "pav_or",   "rouges", "mitraille"};
    Screen s;
    double t = 0;
    for (int f = 0; f < 3; ++f) CardArt::backdrop(f, 70, 28);
    for (auto _ : st) {
        size_t i = 0;
        for (std::string_view id : HAND) CardArt::icon(s.canvas(), id, slot(i++), t);
        t += 1 / 60.0;
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(std::size(HAND)));
}
BENCHMARK(BM_CardIconsHand);

// One scene alone, by its index in the card table, to find the heavy ones.
void BM_CardScene(benchmark::State& st) {
    const CardRecord& card = Cards::CARDS[static_cast<size_t>(st.range(0))];
    st.SetLabel(std::string(card.id));
    Screen s;
    double t = 0;
    for (auto _ : st) {
        CardScenes::draw(s.canvas(), card.id, slot(0), t);
        t += 1 / 60.0;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CardScene)->DenseRange(0, Cards::N_CARDS - 1);

}  // namespace
