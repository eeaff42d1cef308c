// The software rasteriser against the machine's limit: a full-screen opaque
// fill compared with a plain memset of the same frame buffer, then the kinds
// of work a frame is made of.
#include <benchmark/benchmark.h>

#include <cstring>

#include "art/card_art.h"
#include "art/pal.h"
#include "art/screen.h"
#include "art/ship_art.h"
#include "rules/game_state.h"

namespace {

// Sets the ceiling the fills are held against: it reports pitch times Screen::H bytes per pass,
// the same count BM_FillOpaque and BM_FillHalfAlpha report, so the three bytes-per-second figures
// compare directly.
void BM_Memset(benchmark::State& st) {
    Screen s;
    uint8_t v = 0;
    for (auto _ : st) {
        // The byte changes on each pass and wraps from 255 to 0, so no pass rewrites the value
        // already there.
        std::memset(static_cast<void*>(s.image().data()), v++, static_cast<size_t>(s.pitch()) * Screen::H);
        // Together with the clobber below, this keeps the compiler from dropping writes that
        // nothing reads.
        benchmark::DoNotOptimize(s.image().data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * s.pitch() * Screen::H);
}
BENCHMARK(BM_Memset);

void BM_FillOpaque(benchmark::State& st) {
    Screen s;
    double g = 0;
    for (auto _ : st) {
        s.canvas().fill_rect({0, 0, 640, 360}, Color{0.2, g, 0.4, 1});
        // Green climbs by 0.01 and restarts at 0 once past 0.9, so each fill has a new colour
        // while alpha stays 1.
        g = g > 0.9 ? 0 : g + 0.01;
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * s.pitch() * Screen::H);
}
BENCHMARK(BM_FillOpaque);

// Same rectangle and byte count as the opaque fill; only alpha 0.5 puts it on the translucent
// path, so the gap between the two rates is the price of blending.
void BM_FillHalfAlpha(benchmark::State& st) {
    Screen s;
    for (auto _ : st) {
        s.canvas().fill_rect({0, 0, 640, 360}, Color{0.9, 0.3, 0.1, 0.5});
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * s.pitch() * Screen::H);
}
BENCHMARK(BM_FillHalfAlpha);

// 5,000 small rectangles through Pal::r, a quarter of them translucent: a
// full screen of ships, sea and cards.
void BM_SmallRects5000(benchmark::State& st) {
    Screen s;
    for (auto _ : st) {
        for (int i = 0; i < 5000; ++i) {
            const int64_t h = Pal::hash3(i, 11);
            // The index needs h to be zero or more, as a negative remainder would become a huge
            // size_t.
            const Color c = Pal::SHIRTS[static_cast<size_t>(h % 6)].at_alpha(i % 4 ? 1.0 : 0.5);
            // For h = 1000 this gives x 360, y 1, width 8 and height 3. Widths run from 2 to 8, so
            // a rectangle near the right edge can overhang the screen.
            Pal::r(s.canvas(), static_cast<double>(h % 640), static_cast<double>(h / 640 % 360),
                   static_cast<double>(2 + h % 7), static_cast<double>(1 + h / 7 % 5), c);
        }
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 5000);
}
BENCHMARK(BM_SmallRects5000);

void BM_TextLines100(benchmark::State& st) {
    Screen s;
    const std::string line = "Équipage à l'abordage ! La coque ennemie cède : +3 or.";
    for (auto _ : st) {
        for (int i = 0; i < 100; ++i)
            CardArt::text(s.canvas(), {4, 10.0 + (i % 32) * 11}, line, CardArt::TXT, 11, Pal::INK.at_alpha(0.6));
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 100);
}
BENCHMARK(BM_TextLines100);

void BM_Sailors40(benchmark::State& st) {
    Screen s;
    double t = 0;
    for (auto _ : st) {
        // Every fifth sailor has KID added to his look and every third cheers; x runs from 20 to
        // 605.
        for (int i = 0; i < 40; ++i)
            ShipArt::draw_sailor(s.canvas(), {20.0 + i * 15, 200}, i * 37 + (i % 5 ? 0 : GameState::KID),
                                 i % 3 ? SailorPose::stand : SailorPose::cheer, t, false, true);
        t += 0.016;
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 40);
}
BENCHMARK(BM_Sailors40);

void BM_Blit(benchmark::State& st) {
    Screen s;
    Image im(78, 92, Rgba8{200, 180, 120, 255});
    // Punches one clear pixel in every third row, so the picture is not opaque throughout.
    for (int y = 0; y < 92; y += 3) im.set(y % 78, y, Rgba8{0, 0, 0, 0});
    const Texture t(std::move(im));
    for (auto _ : st) {
        for (int i = 0; i < 8; ++i) s.canvas().blit(t, {10.0 + i * 80, 262});
        s.canvas().set_transform({300, 100}, 0, {-1, 1});
        s.canvas().blit(t, {0, 0});
        // The transform outlives the pass, so without this reset the next eight blits would be
        // mirrored too.
        s.canvas().set_transform({0, 0});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Blit);

// A whole frame: background, ~5,000 rectangles, 40 sailors, 30 lines of text.
void BM_Frame5000(benchmark::State& st) {
    Screen s;
    const std::string line = "Cap sur le port ! « Rendez-vous »";
    double t = 0;
    for (auto _ : st) {
        s.begin_frame(Color::rgb(0x6f9fc4));
        // Here one rectangle in eight is translucent, against one in four in BM_SmallRects5000.
        for (int i = 0; i < 4500; ++i) {
            const int64_t h = Pal::hash3(i, 5);
            Pal::r(s.canvas(), static_cast<double>(h % 640), static_cast<double>(h / 640 % 360),
                   static_cast<double>(1 + h % 12), static_cast<double>(1 + h / 12 % 6),
                   Pal::HULLS[static_cast<size_t>(h % 5)][0].at_alpha(i % 8 ? 1.0 : 0.4));
        }
        for (int i = 0; i < 40; ++i)
            ShipArt::draw_sailor(s.canvas(), {20.0 + i * 15, 200}, i * 37, SailorPose::walk, t, false, true);
        for (int i = 0; i < 30; ++i) CardArt::text(s.canvas(), {8, 12.0 + i * 11}, line, CardArt::TXT);
        t += 0.016;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Frame5000);

}  // namespace
