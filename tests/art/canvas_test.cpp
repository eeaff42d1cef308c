#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "art/canvas.h"
#include "art/pixel_font.h"
#include "pixels.h"

namespace {
const Color RED = Color::rgb(0xff0000);
}  // namespace

TEST(Canvas, CoverageByPixelCentre) {
    struct Case {
        Rect r;
        Pixels want;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {{0.4, 0.4, 1, 1}, {{0, 0}}},
        {{0.6, 0.6, 1, 1}, {{1, 1}}},
        {{0, 0, 0, 1}, {}},
        {{0, 0, 1, 0}, {}},
        {{1, 1, 2, 1}, {{1, 1}, {2, 1}}},
        {{0.5, 0, 1, 1}, {{0, 0}}},            // a centre on the low edge is inside
        {{0, 0, 0.5, 1}, {}},                  // a centre on the high edge is outside
        {{2, 0, -1, 1}, {{1, 0}}},             // corners are ordered, so negative sizes draw
        {{3, 3, 5, 5}, {{3, 3}}},              // clipped to the image
        {{-1e300, -1e300, 1e301, 1}, {}},      // huge values clamp, no overflow
        {{nan, 0, 2, 2}, {}},
        {{0, 0, nan, 2}, {}},
    };
    for (const Case& k : cases) {
        Image im(4, 4);
        Canvas c(im);
        c.fill_rect(k.r, RED);
        EXPECT_EQ(inked(im), k.want) << k.r.x << "," << k.r.y << " " << k.r.w << "x" << k.r.h;
    }
}

TEST(Canvas, BaseTranslationAndClipping) {
    Image im(4, 4);
    Canvas c = Canvas::on(im, Affine::translate(-100, -50));
    c.fill_rect({100, 50, 2, 2}, RED);
    EXPECT_EQ(inked(im), (Pixels{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    Image im2(4, 4);
    Canvas c2 = Canvas::on(im2, Affine::translate(-100, -50));
    c2.fill_rect({98, 49, 4, 2}, RED);  // partly outside: only the inside is kept
    EXPECT_EQ(inked(im2), (Pixels{{0, 0}, {1, 0}}));
}

TEST(Canvas, Compositing) {
    struct Case {
        Rgba8 dst;
        Color src;
        Rgba8 want;
    };
    const Case cases[] = {
        {{10, 20, 30, 100}, Color::rgb(0x336699), {0x33, 0x66, 0x99, 255}},  // opaque replaces
        {{0, 0, 0, 0}, Color{1, 0, 0, 0.5}, {255, 0, 0, 128}},               // alone, at its alpha
        {{1, 2, 3, 4}, Color{1, 1, 1, 0}, {1, 2, 3, 4}},                     // alpha 0: nothing
        {{0, 0, 0, 255}, Color{1, 1, 1, 0.5}, {128, 128, 128, 255}},
        {{0, 0, 255, 255}, Color{1, 0, 0, 0.25}, {64, 0, 191, 255}},
        {{0, 0, 255, 51}, Color{1, 0, 0, 0.6}, {225, 0, 30, 173}},
        {{9, 9, 9, 9}, Color{0.2, 0.2, 0.2, 0.9995}, {51, 51, 51, 255}},     // ≥ 0.999 replaces
    };
    for (const Case& k : cases) {
        Image im(1, 1, k.dst);
        Canvas c(im);
        c.fill_rect({0, 0, 1, 1}, k.src);
        const Rgba8 got = im.get(0, 0);
        EXPECT_EQ(got, k.want) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
}

TEST(Canvas, TintMultipliesEveryColour) {
    Image im(2, 1);
    Canvas c(im, {}, Color{1, 0.5, 1, 1});
    c.fill_rect({0, 0, 1, 1}, Color::rgb(0xffffff));
    EXPECT_EQ(im.get(0, 0), (Rgba8{255, 128, 255, 255}));
}

TEST(Canvas, TransformReplacesAndMirrors) {
    Image im(4, 4);
    Canvas c(im);
    c.set_transform({3, 0}, 0, {-1, 1});
    c.fill_rect({0, 0, 1, 1}, RED);  // lands at x 2 (from 2 to 3)
    EXPECT_EQ(inked(im), (Pixels{{2, 0}}));
    c.set_transform({0, 2});  // replaces, does not stack
    c.fill_rect({0, 0, 1, 1}, RED);
    EXPECT_TRUE(inked(im).count({0, 2}));
    // A squash about x = 2 by 0.5: 4 wide becomes 2.
    Image im2(4, 1);
    Canvas c2(im2);
    c2.set_transform({2, 0}, 0, {0.5, 1});
    c2.fill_rect({-2, 0, 4, 1}, RED);
    EXPECT_EQ(inked(im2), (Pixels{{1, 0}, {2, 0}}));
}

TEST(Canvas, ZeroScaleDrawsNothingAndNeverDivides) {
    Image im(4, 4);
    Canvas c(im);
    const Texture t(Image(2, 2, Rgba8{255, 0, 0, 255}));
    for (const Vec2 s : {Vec2{0, 1}, Vec2{1, 0}, Vec2{0, 0}}) {
        c.set_transform({1, 1}, 0, s);
        c.fill_rect({0, 0, 2, 2}, RED);
        c.blit(t, {0, 0});
        const Vec2 tri[] = {{0, 0}, {2, 0}, {0, 2}};
        c.fill_polygon(tri, RED);
        c.set_transform({1, 1}, 0.7, s);  // rotated and flat: no inverse
        c.fill_rect({0, 0, 2, 2}, RED);
        c.blit(t, {0, 0});
    }
    EXPECT_TRUE(inked(im).empty());
    c.set_transform({0, 0});
    c.blit_region(t, {0, 0, 0, 3}, {0, 0, 2, 2});
    c.blit_region(t, {0, 0, 2, 2}, {0, 0, 5, 0});
    EXPECT_TRUE(inked(im).empty());
}

TEST(Canvas, RotatedFillTakesCentresBackThroughTheInverse) {
    Image im(4, 4);
    Canvas c(im);
    c.set_transform({2, 0}, std::acos(0.0));  // a quarter turn: x runs down
    c.fill_rect({0, 0, 3, 1}, RED);             // covers x 1..2, y 0..3
    EXPECT_EQ(inked(im), (Pixels{{1, 0}, {1, 1}, {1, 2}}));
}

TEST(Canvas, BlitSamplesNearestMirrorsAndMultiplies) {
    Image src(2, 1);
    src.set(0, 0, Rgba8{255, 0, 0, 255});
    src.set(1, 0, Rgba8{0, 0, 255, 255});
    const Texture t(src);
    {
        Image im(4, 1);
        Canvas c(im);
        c.blit(t, {1, 0});
        EXPECT_EQ(im.get(1, 0).r, 255);
        EXPECT_EQ(im.get(2, 0).b, 255);
    }
    {
        Image im(4, 1);
        Canvas c(im);
        c.set_transform({4, 0}, 0, {-1, 1});
        c.blit(t, {0, 0});  // covers 2..3, mirrored
        EXPECT_EQ(im.get(2, 0).b, 255);
        EXPECT_EQ(im.get(3, 0).r, 255);
    }
    {
        Image im(4, 1);
        Canvas c(im);
        c.blit_region(t, {0, 0, 4, 1}, {0, 0, 2, 1}, Color{1, 1, 1, 0.5});
        const Rgba8 want[] = {{255, 0, 0, 128}, {255, 0, 0, 128}, {0, 0, 255, 128}, {0, 0, 255, 128}};
        for (int x = 0; x < 4; ++x) EXPECT_EQ(im.get(x, 0), want[x]) << x;
    }
    {
        // Texels of alpha 0 leave the target alone.
        Image hole(1, 1);
        Image im(1, 1, Rgba8{1, 2, 3, 4});
        Canvas c(im);
        c.blit(Texture(hole), {0, 0});
        EXPECT_EQ(im.get(0, 0), (Rgba8{1, 2, 3, 4}));
        c.blit(Texture(), {0, 0});  // no texture: nothing
    }
}

TEST(Canvas, SourceRegionOutsideTheTextureIsClamped) {
    Image src(2, 2, Rgba8{0, 255, 0, 255});
    const Texture t(src);
    struct Case {
        Rect src;
        size_t inked;
    };
    const Case cases[] = {
        {{-5, -5, 100, 100}, 16},  // clamped to the whole texture, stretched over 4 × 4
        {{1, 1, 50, 50}, 16},      // clamped to the last texel
        {{5, 5, 2, 2}, 0},         // wholly outside: nothing
        {{0.9, 0.9, 1.9, 1.9}, 16},
        {{1, 1, 0.5, 1}, 16},      // under a pixel wide once truncated: the whole texture
    };
    for (const Case& k : cases) {
        Image im(4, 4);
        Canvas c(im);
        c.blit_region(t, {0, 0, 4, 4}, k.src);
        c.blit_region(t, {0, 0, 4, 4}, k.src, Color{1, 1, 1, 0.5});
        EXPECT_EQ(inked(im).size(), k.inked) << k.src.x;
    }
}

TEST(Canvas, PreparedImageCacheEmptiesWholePastItsLimit) {
    Canvas::clear_tex_cache();
    const Texture t(Image(1, 1, Rgba8{255, 255, 255, 255}));
    Image im(1, 1);
    Canvas c(im);
    // Each tint is a prepared image of its own (an alpha alone is not: it
    // is applied while compositing).
    const auto tinted = [&](size_t i) {
        c.blit(t, {0, 0}, Color{1.0 / (2.0 + static_cast<double>(i)), 1, 1, 1});
    };
    for (size_t i = 0; i <= Canvas::TEX_CACHE_LIMIT; ++i) tinted(i);
    EXPECT_EQ(Canvas::tex_cache_size(), Canvas::TEX_CACHE_LIMIT + 1);
    tinted(0);  // already there: reused, nothing stored
    EXPECT_EQ(Canvas::tex_cache_size(), Canvas::TEX_CACHE_LIMIT + 1);
    tinted(Canvas::TEX_CACHE_LIMIT + 1);
    EXPECT_EQ(Canvas::tex_cache_size(), 1u);
    // A multiplier of alpha 0 draws nothing and prepares nothing; -0 and 0
    // are one key.
    c.blit(t, {0, 0}, Color{1, 1, 1, 0});
    EXPECT_EQ(Canvas::tex_cache_size(), 1u);
    c.blit(t, {0, 0}, Color{0.0, 1, 1, 0.5});
    c.blit(t, {0, 0}, Color{-0.0, 1, 1, 0.5});
    EXPECT_EQ(Canvas::tex_cache_size(), 2u);
    Canvas::clear_tex_cache();
}

TEST(Canvas, FadesComposeInPlaceAndMatchAPreFadedImage) {
    // A picture fading in or out changes its alpha every frame: it must
    // not prepare an image per frame, and must look as if it had.
    Image src(4, 2);
    const Rgba8 cols[] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 1},   {9, 9, 9, 0},
                          {50, 60, 70, 200}, {255, 255, 255, 255}, {3, 200, 90, 77}, {0, 0, 0, 255}};
    for (int i = 0; i < 8; ++i) src.set(i % 4, i / 4, cols[i]);
    const Texture t(src);
    const Rgba8 ground{20, 40, 60, 255};
    Canvas::clear_tex_cache();
    for (const double a : {0.013, 0.25, 0.5, 0.77, 0.999, 1.5}) {
        Image faded(6, 4, ground), pre(6, 4, ground);
        Canvas cf(faded), cp(pre);
        cf.blit(t, {1, 1}, Color{1, 1, 1, a});
        Image by_hand = src;
        for (int i = 0; i < 8; ++i) {
            Rgba8 p = src.get(i % 4, i / 4);
            p.a = to8(p.a / 255.0 * a);  // clamped at 1, as a prepared image is
            by_hand.set(i % 4, i / 4, p);
        }
        cp.blit(Texture(by_hand), {1, 1});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) EXPECT_EQ(faded.get(x, y), pre.get(x, y)) << a << " " << x << "," << y;
    }
    // A fade as big as the screen takes another road (its channels looked
    // up): every pair of pixel and texel values still comes out the same.
    Image big(256, 256), under(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const auto u = [](int v) { return static_cast<uint8_t>(v); };
            big.set(x, y, Rgba8{u(x), u(y), u(x ^ y), u(x == 7 ? 90 : 255)});
            under.set(x, y, Rgba8{u(y), u(x), u(255 - x), u(y == 3 ? 100 : 255)});
        }
    const Texture tb(big);
    for (const double a : {0.37, 0.8}) {
        Image faded = under, pre = under;
        Canvas cf(faded), cp(pre);
        cf.blit(tb, {0, 0}, Color{1, 1, 1, a});
        Image by_hand = big;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                Rgba8 p = big.get(x, y);
                p.a = to8(p.a / 255.0 * a);
                by_hand.set(x, y, p);
            }
        cp.blit(Texture(by_hand), {0, 0});
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) ASSERT_EQ(faded.get(x, y), pre.get(x, y)) << a << " " << x << "," << y;
    }
    EXPECT_EQ(Canvas::tex_cache_size(), 0u);
    // Stretched, the one prepared size serves every step of the fade.
    Image im(16, 8, ground);
    Canvas c(im);
    for (int step = 1; step <= 50; ++step) c.blit_region(t, {0, 0, 8, 4}, {0, 0, 4, 2}, Color{1, 1, 1, step / 50.0});
    EXPECT_EQ(Canvas::tex_cache_size(), 1u);
    Canvas::clear_tex_cache();
}

TEST(Canvas, PreparedImageCacheEmptiesWholePastItsByteBudget) {
    // 1 MiB images, each stretched to a new width: the first that would take
    // the cache past its budget empties it and becomes its only entry.
    Canvas::clear_tex_cache();
    const Texture t(Image(1, 1, Rgba8{255, 255, 255, 255}));
    Image im(1, 1);
    Canvas c(im);
    constexpr size_t ROW = 512 * 4;
    size_t n = 0;
    for (; Canvas::tex_cache_bytes() + (512 + n) * ROW <= Canvas::TEX_CACHE_BYTES; ++n)
        c.blit_region(t, {0, 0, 512.0 + static_cast<double>(n), 512}, {0, 0, 1, 1});
    EXPECT_EQ(Canvas::tex_cache_size(), n);
    EXPECT_LT(n, Canvas::TEX_CACHE_LIMIT);
    c.blit_region(t, {0, 0, 512.0 + static_cast<double>(n), 512}, {0, 0, 1, 1});
    EXPECT_EQ(Canvas::tex_cache_size(), 1u);
    EXPECT_EQ(Canvas::tex_cache_bytes(), (512 + n) * ROW);
    EXPECT_EQ(im.get(0, 0), (Rgba8{255, 255, 255, 255}));
    Canvas::clear_tex_cache();
    EXPECT_EQ(Canvas::tex_cache_bytes(), 0u);
}

TEST(Canvas, PolygonEvenOddWithoutSeams) {
    {
        Image im(4, 4);
        Canvas c(im);
        const Vec2 two[] = {{0, 0}, {4, 4}};
        c.fill_polygon(two, RED);
        EXPECT_TRUE(inked(im).empty());
    }
    {
        // Two triangles on a square's diagonal at alpha 0.5: every pixel
        // composited exactly once.
        Image im(16, 16);
        Canvas c(im);
        const Vec2 a[] = {{2, 2}, {14, 2}, {14, 13}}, b[] = {{2, 2}, {14, 13}, {2, 13}};
        c.fill_polygon(a, Color{1, 1, 1, 0.5});
        c.fill_polygon(b, Color{1, 1, 1, 0.5});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= 2 && x < 14 && y >= 2 && y < 13;
                EXPECT_EQ(im.get(x, y).a, inside ? 128 : 0) << x << "," << y;
            }
    }
    {
        Image im(4, 4);
        Canvas c(im);
        const Vec2 tri[] = {{0, 0}, {4, 0}, {0, 4}};
        c.fill_polygon(tri, RED);
        EXPECT_EQ(inked(im), (Pixels{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}));
    }
}

TEST(Canvas, TextScalesByWholeFactorsAndNeverMirrors) {
    const Font& f = PixelFont::font();
    const auto draw = [&](double size, Vec2 scale, Vec2 origin) {
        Image im(40, 30);
        Canvas c(im);
        c.set_transform(origin, 0, scale);
        c.draw_text(f, {0, 0}, "Ab", TextAlign::left, -1, size, WHITE);
        return im;
    };
    const Image at11 = draw(11, {1, 1}, {2, 12});
    EXPECT_EQ(draw(21, {1, 1}, {2, 12}), at11);
    // Mirrored: the text still runs right from the transformed origin.
    EXPECT_EQ(draw(11, {-1, 1}, {2, 12}), at11);
    const Image at22 = draw(22, {1, 1}, {2, 20});
    const Pixels one = inked(at11), two = inked(at22);
    EXPECT_EQ(two.size(), one.size() * 4);
    for (const auto& [x, y] : one) {
        // Font pixel (gx, gy) of the glyph at origin (2, 12) becomes a 2 × 2
        // block at (2 + 2 gx, 20 + 2 (gy - 9)).
        const int gx = x - 2, gy = y - 12 + 9;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) EXPECT_TRUE(two.count({2 + 2 * gx + i, 20 + 2 * (gy - 9) + j}));
    }
    // The cell's row 9 lies just under the baseline: "A" has no ink there.
    for (const auto& [x, y] : one) EXPECT_LT(y, 12);
}

TEST(Canvas, TextMatchesTheAtlasUnderEveryScaleCallersUse) {
    // Every atlas pixel of alpha above one half fills the rectangle at
    // (⌊o.x + (pen + gx k) sx⌋, ⌊o.y + (gy - 9) k sy⌋), max(1, ⌊k sx⌋) by
    // max(1, ⌊k sy⌋), sx and sy the magnitudes of the axes: read here
    // from the atlas itself, not from the font's ink runs.
    const Font& f = PixelFont::font();
    const std::string text = "Élan, « gréé » !";
    const auto reference = [&](Vec2 origin, Vec2 scale, double size) {
        Image im(120, 40);
        Canvas c(im);
        const int k = PixelFont::scale(size);
        const double sx = std::fabs(scale.x), sy = std::fabs(scale.y);
        const Vec2 o = origin;  // position (0, 0) through the transform
        const Image& atlas = f.atlas();
        int64_t pen = 0;
        for (size_t i = 0; i < text.size();) {
            const Glyph* g = f.glyph(utf8_next(text, i));
            if (!g) continue;
            for (int gy = 0; gy < PixelFont::CELL_H; ++gy)
                for (int gx = 0; gx < g->w; ++gx) {
                    if (!(atlas.get(g->x + gx, gy).a / 255.0 > 0.5)) continue;
                    const Rect r{std::floor(o.x + static_cast<double>(pen + gx * k) * sx),
                                 std::floor(o.y + (gy - 9) * k * sy),
                                 std::max(1.0, std::floor(k * sx)), std::max(1.0, std::floor(k * sy))};
                    c._fill(PixRect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                                    static_cast<int>(r.h)},
                            WHITE);
                }
            pen += static_cast<int64_t>(g->advance) * k;
        }
        return im;
    };
    struct Case {
        Vec2 origin, scale;
        double size;
    };
    const Case cases[] = {
        {{3, 20}, {1, 1}, 11},       {{3.7, 20.2}, {1, 1}, 11},     {{-2.5, 20}, {1, 1}, 11},
        {{60, 20}, {-1, 1}, 11},     {{3, 30}, {1, 1}, 22},         {{3.5, 30.5}, {-1, 1}, 22},
        {{40, 20}, {0.5, 1}, 11},    {{40.3, 20}, {0.37, 1}, 11},   {{40, 20}, {0.02, 1}, 11},
        {{40, 30}, {0.75, 1}, 22},   {{40, 30}, {0.5, 1}, 22},      {{40.9, 20.9}, {0.99, 1}, 11},
    };
    for (const Case& k : cases) {
        Image im(120, 40);
        Canvas c(im);
        c.set_transform(k.origin, 0, k.scale);
        c.draw_text(f, {0, 0}, text, TextAlign::left, -1, k.size, WHITE);
        EXPECT_EQ(im, reference(k.origin, k.scale, k.size))
            << k.origin.x << "," << k.origin.y << " scale " << k.scale.x << " size " << k.size;
        EXPECT_FALSE(inked(im).empty());
    }
}

TEST(Canvas, NonFiniteColoursAndPositionsAreSafe) {
    const double nan = std::nan(""), inf = INFINITY;
    Image im(4, 4, Rgba8{10, 20, 30, 255});
    Canvas c(im);
    c.fill_rect({0, 0, 4, 4}, Color{nan, 0.5, inf, 0.5});
    EXPECT_EQ(im.get(0, 0), (Rgba8{5, 74, 143, 255}));
    c.fill_rect({0, 0, 4, 4}, Color{nan, nan, nan, 1});
    EXPECT_EQ(im.get(1, 1), (Rgba8{0, 0, 0, 255}));
    c.fill_rect({inf, 0, 1, 1}, WHITE);
    c.fill_rect({-inf, -inf, inf, inf}, WHITE);
    const Vec2 tri[] = {{0, 0}, {nan, 1}, {inf, 2}};
    c.fill_polygon(tri, WHITE);
    c.draw_text(PixelFont::font(), {nan, inf}, "Feu", TextAlign::left, -1, nan, WHITE);
    c.draw_text(PixelFont::font(), {1, 10}, "Feu", TextAlign::left, -1, 1e300, WHITE);
    const Texture t(Image(2, 2, Rgba8{255, 255, 255, 255}));
    c.blit_region(t, {0, 0, 4, 4}, {nan, nan, nan, nan}, Color{nan, 1, 1, 1});
    c.set_transform({nan, 0}, nan, {nan, 1});
    c.fill_rect({0, 0, 1, 1}, WHITE);
    c.blit(t, {0, 0});
}

TEST(Canvas, HugeStretchedBlitSamplesWhatIsVisible) {
    // The same picture whether the texture is prepared whole or sampled:
    // a 3 × 2 texture stretched, mirrored and faded over a huge rectangle,
    // against the same over a rectangle small enough to be prepared.
    Image src(3, 2);
    const Rgba8 cols[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}, {9, 9, 9, 255}, {0, 0, 0, 0}, {50, 60, 70, 200}};
    for (int i = 0; i < 6; ++i) src.set(i % 3, i / 3, cols[i]);
    const Texture t(src);
    const auto draw = [&](double scale) {
        Image im(16, 16);
        Canvas c(im);
        c.set_transform({8, 8}, 0, {-scale, scale});
        c.blit_region(t, {-1.5, -1, 3, 2}, {0, 0, 3, 2}, Color{1, 0.5, 1, 0.8});
        return im;
    };
    Canvas::clear_tex_cache();
    const Image huge = draw(3000);  // a 9000 × 6000 target: nothing that size is made
    EXPECT_EQ(Canvas::tex_cache_size(), 0u);
    // Every visible pixel lies in the middle texel column, mirrored rows.
    EXPECT_EQ(huge.get(0, 0), huge.get(15, 7));
    EXPECT_EQ(huge.get(0, 8), huge.get(15, 15));
    const Rgba8 mid_top = huge.get(3, 3), mid_bottom = huge.get(3, 12);
    EXPECT_EQ(mid_top, (Rgba8{0, 128, 0, 204}));  // texel (1, 0), faded
    EXPECT_EQ(mid_bottom, Rgba8{});               // texel (1, 1) is transparent
    // At a scale small enough to prepare, the same texels come out.
    const Image small = draw(4);
    EXPECT_EQ(small.get(8, 5), mid_top);
}
