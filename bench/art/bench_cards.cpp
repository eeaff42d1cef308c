// The cards and menu art a frame draws: the hand with the enemy's card and
// a back, the logo, and a full-screen picture fading in.
#include <benchmark/benchmark.h>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/screen.h"
#include "rules/game_state.h"

namespace {

// Eight faces of the hand (two with chips, one kept, one too dear), the
// enemy's card and one back. The pictures are whatever CardArt::icon draws.
void BM_HandFrame(benchmark::State& st) {
    Screen s;
    ValueParts parts{};
    parts.contre = 2, parts.moral = 1;
    double t = 0;
    for (auto _ : st) {
        Canvas& c = s.canvas();
        for (int i = 0; i < 8; ++i)
            CardArt::draw_card(c, {8.0 + i * 70, 262}, static_cast<CardId>(i * 3), i == 5 ? CardState::poor : CardState::ok,
                               t, i != 6, -1, i < 2 ? &parts : nullptr, false, -1, i == 3);
        CardArt::draw_card(c, {281, 88}, CardId{4}, CardState::ok, t, true, -1, nullptr, true);
        CardArt::draw_back(c, {540, 150});
        t += 1 / 60.0;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HandFrame);

void BM_LogoBaked(benchmark::State& st) {
    Screen s;
    for (auto _ : st) {
        MenuArt::logo(s.canvas(), 320, 41);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LogoBaked);

void BM_LogoSweep(benchmark::State& st) {
    Screen s;
    double shine = 0;
    for (auto _ : st) {
        MenuArt::logo(s.canvas(), 320, 41, 2, "FULGADES", shine);
        shine = shine >= 1 ? 0 : shine + 1 / 72.0;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LogoSweep);

// A full-screen baked picture whose alpha changes every frame.
void BM_FadeFullScreen(benchmark::State& st) {
    Screen s;
    Image im(640, 360, Rgba8{40, 90, 140, 255});
    const Texture tex(std::move(im));
    double a = 0;
    // Counted from empty: the fade itself must prepare nothing.
    Canvas::clear_tex_cache();
    for (auto _ : st) {
        s.canvas().blit(tex, {0, 0}, WHITE.at_alpha(a));
        a = a >= 1 ? 0.01 : a + 0.003;
        benchmark::ClobberMemory();
    }
    st.counters["tex_cache"] = static_cast<double>(Canvas::tex_cache_size());
}
BENCHMARK(BM_FadeFullScreen);

void BM_WoodTableBaked(benchmark::State& st) {
    Screen s;
    for (auto _ : st) {
        MenuArt::wood_board(s.canvas(), {-4, 322, 648, 44}, 0, 3);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WoodTableBaked);

}  // namespace
