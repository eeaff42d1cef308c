// The canvas fills and composites spans several pixels at a time; every
// pixel must come out exactly as the one-pixel rule (SourceOver, and
// Image::composite for texels) makes it, whatever the alphas underneath.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "art/pixel_font.h"

namespace {

// A small deterministic generator: the same cases on every run.
struct Rng {
    uint64_t s;
    uint8_t byte() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint8_t>(s >> 56);
    }
    // Mostly opaque, sometimes clear, sometimes in between: the mixes that
    // send a group of pixels down one road or the other.
    uint8_t alpha() {
        const uint8_t k = byte();
        return k < 150 ? 255 : k < 190 ? 0 : byte();
    }
};

Image noise(int w, int h, Rng& rng, bool opaque_only) {
    Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.set(x, y, {rng.byte(), rng.byte(), rng.byte(), opaque_only ? uint8_t{255} : rng.alpha()});
    return im;
}

void expect_same(const Image& got, const Image& want, const char* what) {
    ASSERT_EQ(got.width(), want.width());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            ASSERT_EQ(got.get(x, y), want.get(x, y)) << what << " at " << x << "," << y;
}

}  // namespace

TEST(CanvasSpans, TranslucentFillsMatchTheOnePixelRule) {
    // Every destination channel value against alphas across the range,
    // over opaque grounds (the four-at-a-time road) and mixed ones.
    Image ground(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ground.set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(255 - x),
                              static_cast<uint8_t>(y % 17 == 3 ? (x * 7) % 256 : 255)});
    for (const Color c : {Color{1, 0, 0, 0.5}, Color{0.02, 0.04, 0.12, 0.36}, Color{1, 1, 1, 0.004},
                          Color{0.3, 0.9, 0.6, 0.998}, Color{0, 0, 0, 0.35}, Color{0.7, 0.2, 0.5, 1.0 / 255}}) {
        Image got = ground, want = ground;
        Canvas(got).fill_rect({0, 0, 256, 256}, c);
        const SourceOver s(c);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) s.over(want.row(y)[x]);
        expect_same(got, want, "full");
    }
    // Narrow and odd-placed spans: every width and start around a group.
    Rng rng{11};
    const Image mixed = noise(40, 24, rng, false);
    for (int w = 1; w <= 13; ++w)
        for (int x0 = 0; x0 < 5; ++x0) {
            const Color c{rng.byte() / 255.0, rng.byte() / 255.0, rng.byte() / 255.0, rng.byte() / 256.0 + 0.001};
            Image got = mixed, want = mixed;
            Canvas(got).fill_rect({double(x0), 2, double(w), 20}, c);
            const SourceOver s(c);
            for (int y = 2; y < 22; ++y)
                for (int x = x0; x < x0 + w; ++x) s.over(want.row(y)[x]);
            expect_same(got, want, "span");
        }
}

TEST(CanvasSpans, BlitsAndFadesMatchImageComposite) {
    Rng rng{5};
    for (const bool opaque_ground : {true, false})
        for (const int w : {1, 3, 4, 7, 16, 33}) {
            const Image tex = noise(w, 9, rng, false);
            const Image ground = noise(w + 6, 13, rng, opaque_ground);
            const Texture t(tex);
            for (const double a : {1.0, 0.013, 0.37, 0.5, 0.999}) {
                Image got = ground, want = ground;
                Canvas(got).blit(t, {2, 3}, WHITE.at_alpha(a));
                Image faded = tex;
                for (int y = 0; y < tex.height(); ++y)
                    for (int x = 0; x < w; ++x) faded.row(y)[x].a = to8(tex.get(x, y).a / 255.0 * a);
                want.composite(faded, 2, 3);
                expect_same(got, want, "blit");
            }
        }
    // A full-screen fade of an opaque picture over an opaque screen, every
    // pair of channel values present.
    Image pic(256, 256), screen(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            pic.set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255});
            screen.set(x, y, {static_cast<uint8_t>(y), static_cast<uint8_t>(x), static_cast<uint8_t>(255 - y), 255});
        }
    const Texture tp(pic);
    for (const double a : {0.003, 0.41, 0.8, 0.997}) {
        Image got = screen, want = screen;
        Canvas(got).blit(tp, {0, 0}, WHITE.at_alpha(a));
        Image faded = pic;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) faded.row(y)[x].a = to8(a);
        want.composite(faded, 0, 0);
        expect_same(got, want, "fade");
    }
}

TEST(CanvasSpans, TextOnTheImageMatchesTextFilledRunByRun) {
    // Glyphs wholly on the image are written without clipping, which is
    // safe only if every run keeps inside its glyph's cell.
    const Font& f = PixelFont::font();
    std::string all;
    for (char32_t cp = 0; cp < 0x2200; ++cp)
        if (const Glyph* g = f.glyph(cp)) {
            for (const InkRun& run : f.runs(*g)) {
                ASSERT_LE(run.gx + run.len, g->w) << static_cast<uint32_t>(cp);
                ASSERT_LT(run.gy, PixelFont::CELL_H) << static_cast<uint32_t>(cp);
            }
            if (cp >= 32) all += utf8_encode(cp);
        }
    // Every glyph, opaque and translucent, at 1:1 and doubled, placed wholly
    // inside and across each edge; the reference fills each run alone.
    Rng rng{3};
    const Image under = noise(160, 40, rng, false);
    for (const Color c : {Color{0.9, 0.8, 0.2, 1}, Color{0.1, 0.2, 0.3, 0.6}})
        for (const double size : {11.0, 22.0})
            for (const Vec2 at : {Vec2{2, 14}, Vec2{-3.5, 5}, Vec2{150, 38}, Vec2{40.2, 3.9}})
                for (size_t from = 0; from < all.size();) {
                    // Thirty characters at a time, cut at a character's start.
                    size_t to = from;
                    for (int n = 0; n < 30 && to < all.size(); ++n) utf8_next(all, to);
                    const std::string_view text = std::string_view(all).substr(from, to - from);
                    Image got = under, want = under;
                    Canvas(got).draw_text(f, at, text, TextAlign::left, -1, size, c);
                    Canvas ref(want);
                    const int k = PixelFont::scale(size);
                    const int ox = static_cast<int>(std::floor(at.x)), oy = static_cast<int>(std::floor(at.y));
                    int pen = 0;
                    for (size_t i = 0; i < text.size();) {
                        const Glyph* g = f.glyph(utf8_next(text, i));
                        if (!g) continue;
                        for (const InkRun& run : f.runs(*g))
                            ref._fill({ox + pen + run.gx * k, oy + (run.gy - PixelFont::ASCENT) * k, k * run.len, k}, c);
                        pen += g->advance * k;
                    }
                    expect_same(got, want, "text");
                    from = to;
                }
}

TEST(CanvasSpans, OpaqueTexturesAreCopiedAsCompositingWouldLeaveThem) {
    Rng rng{8};
    const Image pic = noise(21, 9, rng, true);
    Image holed = pic;
    holed.set(20, 8, {1, 2, 3, 254});
    EXPECT_TRUE(Texture(pic).opaque());
    EXPECT_FALSE(Texture(holed).opaque());
    EXPECT_FALSE(Texture(Image()).opaque());
    EXPECT_FALSE(Texture().opaque());
    const Image ground = noise(40, 30, rng, false);
    for (const Image& im : {pic, holed}) {
        const Texture t(im);
        // In place, cut by the edges, and prepared (stretched and mirrored).
        for (const Vec2 at : {Vec2{3, 4}, Vec2{-5, 25}, Vec2{30, -2}}) {
            Image got = ground, want = ground;
            Canvas(got).blit(t, at);
            want.composite(im, static_cast<int>(at.x), static_cast<int>(at.y));
            expect_same(got, want, "in place");
        }
        Image got = ground, want = ground;
        Canvas c(got);
        c.set_transform({35, 2}, 0, {-1, 2});
        c.blit(t, {0, 0});
        want.composite(im.resized(21, 18).mirrored(true, false), 14, 2);
        expect_same(got, want, "prepared");
    }
}

TEST(CanvasSpans, OpaqueFillsOfEveryNarrowWidthCoverExactlyTheirPixels) {
    // Narrow fills write groups of four from both ends: no pixel beside
    // the rectangle may change, none inside may be missed.
    Rng rng{21};
    const Image ground = noise(30, 8, rng, false);
    const Color c = Color::rgb(0x3d2f22);
    for (int w = 1; w <= 20; ++w)
        for (int x0 = 0; x0 < 3; ++x0) {
            Image got = ground, want = ground;
            Canvas(got).fill_rect({double(x0), 1, double(w), 5}, c);
            for (int y = 1; y < 6; ++y)
                for (int x = x0; x < x0 + w; ++x) want.set(x, y, Rgba8::of(c));
            expect_same(got, want, "opaque");
        }
}

TEST(CanvasSpans, PixelBoxesMatchTheTransformFormula) {
    // The whole pixels of a rectangle, both axes worked out together, must
    // be the ones the formula gives one axis at a time: corners through
    // the transform, ordered, and each edge's ceiling after - 0.5 clamped
    // to ±2^29 (NaN on the low side).
    const auto edge = [](double v) {
        const double c = std::ceil(v), lim = 1 << 29;
        return c >= lim ? static_cast<int>(lim) : c > -lim ? static_cast<int>(c) : -static_cast<int>(lim);
    };
    const auto formula = [&](const Affine& m, const Rect& r) {
        const Vec2 a = m.apply({r.x, r.y}), b = m.apply({r.x + r.w, r.y + r.h});
        const int x0 = edge(std::min(a.x, b.x) - 0.5), y0 = edge(std::min(a.y, b.y) - 0.5);
        const int x1 = edge(std::max(a.x, b.x) - 0.5), y1 = edge(std::max(a.y, b.y) - 0.5);
        return PixRect{x0, y0, x1 - x0, y1 - y0};
    };
    const double nan = std::nan(""), inf = INFINITY;
    const double values[] = {0, 0.5, -0.5, 1.5, 2, -3.25, 7.4999999999999991, 100.5, 536870911.7, -536870912.2,
                             1e300, -1e300, inf, -inf, nan, -0.0};
    Rng rng{13};
    const auto pick = [&] { return values[rng.byte() % std::size(values)] + (rng.byte() % 3) * 0.25; };
    Image im(8, 8);
    for (int n = 0; n < 20000; ++n) {
        Canvas c(im);
        const double sx = (rng.byte() % 5) - 2.0, sy = rng.byte() % 2 ? 1.0 : -0.5;
        c.set_transform({pick(), pick()}, 0, {sx, sy});
        const Rect r{pick(), pick(), pick(), pick()};
        const PixRect got = c._pixels(r), want = formula(c.xf(), r);
        ASSERT_TRUE(got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h)
            << r.x << "," << r.y << " " << r.w << "x" << r.h << " got " << got.x << "," << got.y << " " << got.w
            << "x" << got.h << " want " << want.x << "," << want.y << " " << want.w << "x" << want.h;
    }
}
