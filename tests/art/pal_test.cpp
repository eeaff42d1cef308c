/*
 * Checks Pal's drawing primitives by what they hand to a surface. The drawing tests pass a
 * RecordingSurface, which keeps the rectangles in call order, and compare the whole list, so a
 * changed split or order fails as well as a wrong pixel. Where blending or transparency matters, a
 * Canvas over a small Image is read back instead. Colour arithmetic and the hash are compared as
 * plain values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "art/canvas.h"
#include "art/pal.h"
#include "recorder.h"

namespace {
using Rects = std::vector<Rect>;
const Color C = Color::rgb(0x123456);
}  // namespace

// The size is tested before it is rounded: 0.4 is above zero and reaches the surface as 0 wide,
// while 0, -1 and NaN produce no call at all. Sizes round half up (2.5 gives 3) but positions
// floor, so -0.5 lands on -1, not 0.
TEST(Pal, RectRoundsSizesAndFloorsPosition) {
    struct Case {
        double x, y, w, h;
        double a;
        Rects want;
    };
    const Case cases[] = {
        {0, 0, 0.4, 1, 1, {{0, 0, 0, 1}}},  // passed on as 0 wide: the surface draws nothing
        {0, 0, 2.5, 1, 1, {{0, 0, 3, 1}}},
        {-0.5, 3.9, 1, 1, 1, {{-1, 3, 1, 1}}},
        {0, 0, 0, 5, 1, {}},
        {0, 0, 5, -1, 1, {}},
        {0, 0, 5, 5, 0, {}},
        {0, 0, std::nan(""), 5, 1, {}},
    };
    for (const Case& k : cases) {
        RecordingSurface s;
        Pal::r(s, k.x, k.y, k.w, k.h, C.at_alpha(k.a));
        EXPECT_EQ(s.rects(), k.want) << k.x << " " << k.w;
    }
    RecordingSurface s;
    Pal::px(s, 2.7, -0.1, C.at_alpha(0));
    EXPECT_EQ(s.rects(), (Rects{{2, -1, 1, 1}}));  // drawn whatever the alpha
}

// The order is top row, bottom row, left side, right side. The sides leave the corners to the
// rows: a 10 by 6 frame at row 2 has sides from row 3, 4 high. At height 2 no side is left, and at
// width 1 the left side alone is drawn.
TEST(Pal, FrameDrawsNoPixelTwice) {
    struct Case {
        Rect r;
        Rects want;
    };
    const Case cases[] = {
        {{1.5, 2, 10, 6}, {{1, 2, 10, 1}, {1, 7, 10, 1}, {1, 3, 1, 4}, {10, 3, 1, 4}}},
        {{0, 0, 3, 2}, {{0, 0, 3, 1}, {0, 1, 3, 1}}},
        {{0, 0, 1, 1}, {{0, 0, 1, 1}}},
        {{0, 0, 1, 4}, {{0, 0, 1, 1}, {0, 3, 1, 1}, {0, 1, 1, 2}}},
        {{0, 0, 0, 4}, {}},
        {{0, 0, -3, 4}, {}},
    };
    for (const Case& k : cases) {
        RecordingSurface s;
        Pal::frame(s, k.r, C);
        EXPECT_EQ(s.rects(), k.want) << k.r.w << "x" << k.r.h;
    }
    // On a canvas a translucent frame has the same alpha everywhere.
    for (const Rect r : {Rect{0, 0, 4, 4}, Rect{0, 0, 1, 3}, Rect{1, 1, 2, 1}, Rect{0, 0, 3, 2}}) {
        // Alpha 0.5 is stored as 128. A corner filled twice would blend to about 0.75, or 191, and
        // fail here.
        Image im(4, 4);
        Canvas c(im);
        Pal::frame(c, r, C.at_alpha(0.5));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_TRUE(im.get(x, y).a == 0 || im.get(x, y).a == 128);
    }
}

// End points are floored first, so 5.7 and 5.2 fall in one pixel. Steps that stay on a row or
// column merge: (0,0) to (3,1) gives two runs of 2. A line drawn leftward or upward still yields a
// positive size, with the corner at its smaller end.
TEST(Pal, LineMergesStraightRuns) {
    struct Case {
        Vec2 a, b;
        Rects want;
    };
    const Case cases[] = {
        {{0, 0}, {3, 1}, {{0, 0, 2, 1}, {2, 1, 2, 1}}},
        {{0, 0}, {0, -3}, {{0, -3, 1, 4}}},
        {{0, 0}, {2, 2}, {{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 2, 1, 1}}},
        {{5.7, 1.2}, {5.2, 1.9}, {{5, 1, 1, 1}}},
        {{4, 0}, {0, 0}, {{0, 0, 5, 1}}},
        {{0, 0}, {1, 3}, {{0, 0, 1, 2}, {1, 2, 1, 2}}},
        {{-1.5, -0.5}, {1, -1}, {{-2, -1, 4, 1}}},
    };
    for (const Case& k : cases) {
        RecordingSurface s;
        Pal::line(s, k.a, k.b, C);
        EXPECT_EQ(s.rects(), k.want) << k.a.x << "," << k.a.y << " → " << k.b.x << "," << k.b.y;
    }
    RecordingSurface bad;
    // A NaN or infinite end draws nothing. Both calls share one recorder, so the single check
    // covers them.
    Pal::line(bad, {0, 0}, {std::nan(""), 3}, C);
    Pal::line(bad, {INFINITY, 0}, {0, 0}, C);
    EXPECT_TRUE(bad.calls.empty());
    // Every pixel exactly once, whatever the slope.
    for (int dx = -7; dx <= 7; ++dx)
        for (int dy = -7; dy <= 7; ++dy) {
            RecordingSurface s;
            Pal::line(s, {0, 0}, {static_cast<double>(dx), static_cast<double>(dy)}, C);
            double area = 0;
            for (const Rect& r : s.rects()) area += r.w * r.h;
            // A line holds one pixel per step of its longer axis plus the start: (7, -3) gives 8,
            // and (0, 0) gives 1.
            EXPECT_EQ(area, std::max(std::abs(dx), std::abs(dy)) + 1) << dx << "," << dy;
        }
}

TEST(Pal, SpriteRuns) {
    static constexpr std::string_view ROW[] = {"..aab.a"};
    const SpriteColors keys = {{'a', C}, {'b', Pal::GOLD}};
    RecordingSurface s;
    Pal::sprite(s, 10.5, 20.2, ROW, keys);
    // The origin floors to (10, 20). Columns 2 and 3 hold "aa" and become one run at 12; "b" and
    // the last "a" follow at 14 and 16.
    EXPECT_EQ(s.rects(), (Rects{{12, 20, 2, 1}, {14, 20, 1, 1}, {16, 20, 1, 1}}));
    EXPECT_EQ(s.calls[1].c, Pal::GOLD);
    RecordingSurface m;
    Pal::sprite(m, 10, 20, ROW, keys, true);
    // Mirroring sends column c of the 7 to 6 - c, so "aa" covers 13 and 14. The calls keep the
    // reading order of the unmirrored row.
    EXPECT_EQ(m.rects(), (Rects{{13, 20, 2, 1}, {12, 20, 1, 1}, {10, 20, 1, 1}}));
    // Keys the table lacks, "." and non-ASCII bytes are transparent.
    static constexpr std::string_view ODD[] = {"z.\xC3\xA9"};
    RecordingSurface o;
    Pal::sprite(o, 0, 0, ODD, keys);
    EXPECT_TRUE(o.calls.empty());
    // A key mapped to a transparent colour (no hat) draws nothing visible.
    static constexpr std::string_view HAT[] = {"hh"};
    Image im(2, 1);
    Canvas c(im);
    Pal::sprite(c, 0, 0, HAT, SpriteColors{{'h', Pal::HATS[3]}});
    EXPECT_EQ(im.get(0, 0), Rgba8{});
}

TEST(Pal, ColoursAndBlends) {
    EXPECT_EQ(Rgba8::of(Pal::GOLD), (Rgba8{0xe8, 0xb9, 0x23, 255}));
    EXPECT_EQ(Rgba8::of(Pal::HATS[3]).a, 0);
    EXPECT_EQ(to8(232 / 255.0), 232);  // round half up, not truncation
    EXPECT_EQ(to8(0.5), 128);
    EXPECT_EQ(to8(-1), 0);
    EXPECT_EQ(to8(7), 255);
    EXPECT_EQ(to8(std::nan("")), 0);
    const Color a{0.2, 0.4, 0.6, 1}, b{1, 0, 0, 0};
    // The weight is clamped to 0..1 and NaN counts as 0, so a broken weight yields the first
    // colour.
    EXPECT_EQ(Pal::lerp_col(a, b, -1), a);
    EXPECT_EQ(Pal::lerp_col(a, b, 2), b);
    EXPECT_EQ(Pal::lerp_col(a, b, std::nan("")), a);
    const Color h = Pal::lerp_col(a, b, 0.5);
    EXPECT_DOUBLE_EQ(h.r, 0.6);
    EXPECT_DOUBLE_EQ(h.a, 0.5);
    // Lightening moves towards white: 0.2 + 0.8 * 0.5 = 0.6. Darkening scales towards black, 0.6 *
    // 0.5 = 0.3, and leaves alpha alone.
    EXPECT_DOUBLE_EQ(a.lightened(0.5).r, 0.6);
    EXPECT_DOUBLE_EQ(a.darkened(0.5).b, 0.3);
    EXPECT_EQ(a.darkened(0.5).a, 1);
    EXPECT_EQ(Pal::HULLS[3][1], Color::rgb(0x5a2216));
    EXPECT_EQ(Pal::FLAG_COLORS[5][1], Color::rgb(0x1b1b1d));
}

// The values are pinned because pictures hang on them: the sea tests take an island's kind from
// hash3 modulo 3 and use it as a shift count, which must not be negative.
TEST(Pal, Hash3) {
    struct Case {
        int64_t a, b, c, want;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 0, 0, 94093886546646694},
        {1, 2, 3, 187523995459707032},
        {100, 0, 0, 9036250813577097394},
    };
    for (const Case& k : cases) EXPECT_EQ(Pal::hash3(k.a, k.b, k.c), k.want);
    EXPECT_EQ(Pal::hash3(1, 0), Pal::hash3(1, 0, 0));
    // No signed overflow (UBSan watches) and never negative, at the extremes too.
    const int64_t extremes[] = {INT64_MIN, INT64_MIN + 1, -1, 0, 1, INT64_MAX};
    for (int64_t a : extremes)
        for (int64_t b : extremes)
            for (int64_t c : extremes) EXPECT_GE(Pal::hash3(a, b, c), 0);
    for (int64_t i = -5000; i < 5000; ++i) EXPECT_GE(Pal::hash3(i * 7919, i, -i), 0);
}

TEST(Pal, RectSizesRoundExactlyAsTheLibraryDoes) {
    // Sizes are rounded without the library call; at the edges of halves
    // and of exact doubles it must agree with std::round.
    const double sizes[] = {0.49999999999999994, 0.5, 1.4999999999999998, 1.5, 2.5000000000000004, 3.0,
                            4503599627370495.5, 4503599627370497.0, 9007199254740993.0, 1e300, 1e-300};
    for (const double v : sizes) {
        RecordingSurface s;
        Pal::r(s, 0, 0, v, v, C);
        ASSERT_EQ(s.calls.size(), 1u) << v;
        EXPECT_EQ(s.calls[0].r.w, std::round(v)) << v;
        EXPECT_EQ(s.calls[0].r.h, std::round(v)) << v;
    }
}
