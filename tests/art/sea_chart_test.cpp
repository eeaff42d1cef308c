/*
 * Checks what SeaChart draws in two ways. Calls sent to a RecordingSurface are examined as a list
 * of rectangles and colours, which suits positions, index handling and odd coordinates. Drawing
 * through a Canvas into an Image lets the tests read finished pixels, which suits colours,
 * layering and the comparison of baked with direct drawing. The baking tests share MenuArt's cache
 * and its bake_on switch with the whole process, so they empty the cache before counting entries
 * and again when done.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "art/canvas.h"
#include "art/menu_art.h"
#include "art/sea_chart.h"
#include "pixels.h"
#include "recorder.h"

namespace {
Rgba8 rgb(uint32_t v) { return Rgba8::of(Color::rgb(v)); }

// Starts inside out, so the first rectangle replaces all four edges. With no calls recorded it
// stays that way, and the exact edge checks then fail instead of passing on an empty drawing.
struct Box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;  // x1, y1 exclusive
};
Box bounds(const RecordingSurface& rec) {
    Box b;
    for (const auto& k : rec.calls) {
        b.x0 = std::min(b.x0, k.r.x), b.y0 = std::min(b.y0, k.r.y);
        b.x1 = std::max(b.x1, k.r.x + k.r.w), b.y1 = std::max(b.y1, k.r.y + k.r.h);
    }
    return b;
}

// Takes a plain function pointer, so only lambdas without captures can be passed. Each call
// records on a fresh surface.
std::vector<RecordingSurface::Call> calls_of(void (*draw)(RecordingSurface&)) {
    RecordingSurface rec;
    draw(rec);
    return rec.calls;
}

// Order counts: the same rectangles drawn in another sequence are not the same, since later ones
// may cover earlier ones.
bool same(const std::vector<RecordingSurface::Call>& a, const std::vector<RecordingSurface::Call>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].r == b[i].r) || !(a[i].c == b[i].c)) return false;
    return true;
}

// '.' is accepted without a colour; any other character must be a key of cols. The ASSERT leaves
// only this helper, so the calling test goes on to its next sprite.
void expect_sprite(SeaChart::Rows rows, size_t w, size_t h, const SpriteColors& cols, const char* what) {
    ASSERT_EQ(rows.size(), h) << what;
    for (size_t j = 0; j < rows.size(); ++j) {
        EXPECT_EQ(rows[j].size(), w) << what << " row " << j;
        for (char ch : rows[j]) EXPECT_TRUE(ch == '.' || cols.find(ch)) << what << " row " << j << " '" << ch << "'";
    }
}

TEST(SeaChart, SpritesHaveTheirSizesAndOnlyKnownKeys) {
    expect_sprite(SeaChart::SERPENT, 28, 9, SeaChart::serpent_cols(), "serpent");
    // Only the keys are looked up here, so one colour does for all three.
    const SpriteColors ship = {{'k', WHITE}, {'w', WHITE}, {'b', WHITE}};
    expect_sprite(SeaChart::CHART_SHIP, 11, 8, ship, "ship");
    const std::array<std::pair<size_t, size_t>, 4> islands = {{{16, 8}, {11, 7}, {16, 7}, {6, 5}}};
    for (int k = 0; k < 4; ++k)
        expect_sprite(SeaChart::island(k), islands[k].first, islands[k].second, SeaChart::island_cols(), "island");
    const std::array<size_t, 8> heights = {9, 6, 7, 12, 11, 9, 8, 12};
    for (int i = 0; i < 8; ++i) expect_sprite(SeaChart::place_rows(i), 24, heights[i], SeaChart::place_cols(), "place");
}

TEST(SeaChart, PlaceIndexIsClampedAndStandsOnItsPoint) {
    const auto draw = [](int64_t i) {
        RecordingSurface rec;
        SeaChart::place(rec, i, {100, 50});
        return rec;
    };
    EXPECT_TRUE(same(draw(8).calls, draw(7).calls));
    EXPECT_TRUE(same(draw(99).calls, draw(7).calls));
    EXPECT_TRUE(same(draw(-1).calls, draw(0).calls));
    // Without this, the three checks above would also hold if every index drew the same picture.
    EXPECT_FALSE(same(draw(6).calls, draw(7).calls));
    for (int i = 0; i < 8; ++i) {
        const Box b = bounds(draw(i));
        EXPECT_EQ(b.y1, 59) << i;  // bottom row at p.y + 8, whatever the height
        // A 24-wide sprite centred on x = 100 spans 88 to 112. These are bounds and not exact
        // edges because empty outer columns record nothing.
        EXPECT_GE(b.x0, 88) << i;
        EXPECT_LE(b.x1, 112) << i;
        // Needs at least one drawn pixel in the top row: place 3, with 12 rows, must start at 47.
        EXPECT_EQ(b.y0, 59 - static_cast<double>(SeaChart::place_rows(i).size())) << i;
    }
}

TEST(SeaChart, IsletIndexWrapsAndStandsOnItsPoint) {
    const auto draw = [](int64_t k) {
        RecordingSurface rec;
        SeaChart::islet(rec, k, {40, 30});
        return rec;
    };
    EXPECT_TRUE(same(draw(-1).calls, draw(3).calls));
    EXPECT_TRUE(same(draw(5).calls, draw(1).calls));
    // The minimum is -2^63, a multiple of 4, so it wraps to 0. It has no positive counterpart in
    // int64_t, so wrapping by negating the index would overflow.
    EXPECT_TRUE(same(draw(std::numeric_limits<int64_t>::min()).calls, draw(0).calls));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(bounds(draw(k)).y1, 36) << k;
}

TEST(SeaChart, ShipBobsOnePixelWithTime) {
    // pi / 4.8 times 2.4 is a quarter turn, so a sine running at that rate is at its peak here and
    // at its trough for the negative time. At rest the 8 rows cover y 33 to 41 for a point at y =
    // 40.
    for (auto [t, dy] : {std::pair{0.0, 0}, {std::numbers::pi / 4.8, 1}, {-std::numbers::pi / 4.8, -1}}) {
        RecordingSurface rec;
        SeaChart::chart_ship(rec, {50, 40}, t);
        const Box b = bounds(rec);
        EXPECT_EQ(b.x0, 45) << t;
        EXPECT_EQ(b.y0, 33 + dy) << t;
        EXPECT_EQ(b.y1, 41 + dy) << t;
    }
}

TEST(SeaChart, DottedRoutes) {
    struct Case {
        Vec2 a, b;
        bool on;
        std::vector<Rect> dots;
    };
    // Lit dots are 2x2 and 6 apart, unlit ones 1x1 and 9 apart, both counted from the start. Over
    // 30 pixels the lit route lands on its end (30 / 6 = 5 steps, 6 dots), while the unlit one
    // stops at 27. A route shorter than one step still gets its first dot, and fractions are cut
    // off: 3.7, 2.2 becomes 3, 2.
    const Case cases[] = {
        {{10, 10}, {10, 10}, true, {{10, 10, 2, 2}}},
        {{10, 10}, {10, 10}, false, {{10, 10, 1, 1}}},
        {{0, 5}, {30, 5}, true, {{0, 5, 2, 2}, {6, 5, 2, 2}, {12, 5, 2, 2}, {18, 5, 2, 2}, {24, 5, 2, 2}, {30, 5, 2, 2}}},
        {{0, 5}, {30, 5}, false, {{0, 5, 1, 1}, {9, 5, 1, 1}, {18, 5, 1, 1}, {27, 5, 1, 1}}},
        {{3.7, 2.2}, {3.9, 2.9}, true, {{3, 2, 2, 2}}},
    };
    for (const Case& k : cases) {
        RecordingSurface rec;
        SeaChart::dotted(rec, k.a, k.b, Color::rgb(0x4a3220), k.on);
        EXPECT_EQ(rec.rects(), k.dots) << k.a.x << "," << k.a.y << " on " << k.on;
    }
}

TEST(SeaChart, DottedRouteToNowhereDrawsNothing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // The last point is finite, so a test for infinity or NaN alone would let it through; even at
    // 9 pixels apart it would ask for over 10^14 dots.
    for (Vec2 b : {Vec2{inf, 0}, Vec2{nan, 3}, Vec2{1e15, 1e15}}) {
        RecordingSurface rec;
        SeaChart::dotted(rec, {0, 0}, b, WHITE);
        EXPECT_TRUE(rec.calls.empty());
    }
}

// Coordinates from nowhere draw nothing or stay finite; nothing overflows.
TEST(SeaChart, HostileCoordinatesAreSurvived) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (double v : {nan, inf, -inf, 1e300, -1e300}) {
        RecordingSurface rec;
        SeaChart::place(rec, 3, {v, v});
        SeaChart::islet(rec, 2, {v, 5});
        SeaChart::chart_ship(rec, {5, v}, v);
        SeaChart::compass(rec, v, v, 7, v);
        SeaChart::_compass_needles(rec, 30, 30, 7, v);
        SeaChart::_chart_marks(rec, {v, v, 300, 240}, "Mer");
        SeaChart::chart(rec, {v, 0, v, v}, 0);
        for (const auto& k : rec.calls) EXPECT_TRUE(std::isfinite(k.r.x) && std::isfinite(k.r.y)) << v;
    }
    // chart and compass can bake, so anything they stored for these coordinates is dropped before
    // other tests run.
    MenuArt::clear_baked();
}

// Calls the two halves of the compass directly instead of compass(), so the bake cache plays no
// part.
Image dial(int have, double t = 0) {
    Image im(60, 60);
    Canvas c(im);
    SeaChart::_compass_dial(c, 30, 30);
    SeaChart::_compass_needles(c, 30, 30, have, t);
    return im;
}

// The marks sit at radius 19, clockwise from the top.
std::pair<int, int> mark(int k) {
    // Starting at -pi / 2 puts mark 0 at the top because y grows downwards: mark(0) is (30, 11)
    // and mark(1) is (45, 18).
    const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * k / 7;
    return {30 + static_cast<int>(std::round(19 * std::cos(a))), 30 + static_cast<int>(std::round(19 * std::sin(a)))};
}

TEST(SeaChart, CompassDialRoseHubAndRim) {
    const Image im = dial(0);
    EXPECT_EQ(im.get(30, 30), rgb(0xfff3a0));
    EXPECT_EQ(im.get(29, 29), rgb(0xa8781a));
    // The upward point: light left of its axis, dark on it and to its right.
    EXPECT_EQ(im.get(29, 25), rgb(0xe07060));
    EXPECT_EQ(im.get(30, 20), rgb(0x9a2a20));
    EXPECT_EQ(im.get(31, 25), rgb(0x9a2a20));
    EXPECT_EQ(im.get(30, 13), rgb(0x9a2a20));  // its tip, 17 up
    // The others in browns; the right point's light half is above its axis.
    EXPECT_EQ(im.get(35, 29), rgb(0x8a6a48));
    EXPECT_EQ(im.get(35, 31), rgb(0x4a3220));
    EXPECT_EQ(im.get(30, 40), rgb(0x4a3220));
    // The light half turns with its point, staying on the anticlockwise side: left of the upward
    // point, above the right one, below the left one.
    EXPECT_EQ(im.get(25, 31), rgb(0x8a6a48));
    // Rim outermost to innermost, then the face.
    EXPECT_EQ(im.get(53, 30), rgb(0x43291a));
    EXPECT_EQ(im.get(52, 30), rgb(0xa8781a));
    EXPECT_EQ(im.get(51, 30), rgb(0xbfa874));
    EXPECT_EQ(im.get(50, 30), rgb(0xd9c9a0));
    // At 24 pixels from the centre the dial has ended, so the image is still transparent.
    EXPECT_EQ(im.get(54, 30).a, 0);
}

TEST(SeaChart, NeedleMarksDimThenLit) {
    // 99 exceeds the seven marks and must simply light them all.
    for (int have : {0, 3, 7, 99}) {
        const Image im = dial(have, 0.3);
        for (int k = 0; k < 7; ++k) {
            const auto [x, y] = mark(k);
            if (k < have) {
                EXPECT_EQ(im.get(x, y), rgb(0xfff3a0)) << have << " " << k;
                EXPECT_EQ(im.get(x - 1, y), im.get(x + 1, y)) << have << " " << k;
                EXPECT_EQ(im.get(x, y - 1), im.get(x, y + 1)) << have << " " << k;
                // Keeps the two symmetry checks from passing on bare face colour: a lit mark must
                // spill onto its neighbours, whereas a dim one leaves them untouched.
                EXPECT_NE(im.get(x - 1, y), rgb(0xd9c9a0)) << have << " " << k;
            } else {
                EXPECT_EQ(im.get(x, y), rgb(0x6a5a40)) << have << " " << k;
                EXPECT_EQ(im.get(x - 1, y), rgb(0xd9c9a0)) << have << " " << k;
            }
        }
    }
}

// A pixel of one of the island colours inside the spot's box.
bool island_at(const Image& im, int sx, int sy) {
    for (int y = sy; y < sy + 8; ++y)
        for (int x = sx; x < sx + 16; ++x) {
            const Rgba8 p = im.get(x, y);
            if (p == rgb(0x7a9a4a) || p == rgb(0xe8d49a) || p == rgb(0x9a7a48)) return true;
        }
    return false;
}

TEST(SeaChart, IslandsThatDoNotFitAreLeftOut) {
    struct Case {
        int w, h;
        std::array<bool, 5> shown;
    };
    // Widths 431 and 430 straddle the limit for the spot at x = 400, which needs more than 30
    // pixels to its right; 360 does the same for the one at 330. The last case cuts the height:
    // the spot at y = 210 has 20 rows left and goes, the one at 196 has 34 and stays.
    const Case cases[] = {
        {462, 250, {true, true, true, true, true}},  {431, 250, {true, true, true, true, true}},
        {430, 250, {true, true, true, true, false}}, {360, 250, {true, true, true, false, false}},
        {300, 250, {true, true, true, false, false}}, {462, 230, {true, true, false, true, true}},
    };
    const std::array<std::pair<int, int>, 5> spots = {{{30, 60}, {250, 26}, {150, 210}, {330, 196}, {400, 30}}};
    for (const Case& k : cases) {
        Image im(480, 270);
        Canvas c(im);
        SeaChart::_chart_marks(c, {0, 0, static_cast<double>(k.w), static_cast<double>(k.h)}, "");
        for (size_t s = 0; s < spots.size(); ++s)
            EXPECT_EQ(island_at(im, spots[s].first, spots[s].second), k.shown[s]) << k.w << "x" << k.h << " spot " << s;
    }
}

// The title sits centred on the chart, its baseline 16 below the top.
TEST(SeaChart, TitleIsCentredNearTheTop) {
    for (auto [x, w] : {std::pair{6, 462}, std::pair{40, 300}}) {
        Image im(520, 270);
        Canvas c(im);
        SeaChart::_chart_marks(c, {static_cast<double>(x), 6, static_cast<double>(w), 250}, "Mer des Huit Escales");
        int x0 = 9999, x1 = -1, y1 = -1;
        for (int y = 0; y < 40; ++y)
            for (int px = 0; px < im.width(); ++px)
                if (im.get(px, y) == rgb(0x4a3220)) x0 = std::min(x0, px), x1 = std::max(x1, px), y1 = std::max(y1, y);
        ASSERT_GE(x1, 0) << w;
        // x1 is the last inked column, so the + 1 makes it an exclusive edge before halving. The
        // expected centres are 237 and 190.
        EXPECT_NEAR((x0 + x1 + 1) / 2.0, x + w / 2.0, 1.5) << w;
        EXPECT_LE(y1, 6 + 16 + 3) << w;  // descenders at most
        EXPECT_GE(y1, 6 + 12) << w;
    }
}

TEST(SeaChart, MarksAreTheSameEveryTime) {
    const auto draw = [](RecordingSurface& c) { SeaChart::_chart_marks(c, {6.7, 6.2, 462, 250}, ""); };
    const auto a = calls_of(draw), b = calls_of(draw);
    // If the marks varied between calls, the pixel comparison of baked and direct charts below
    // could not hold.
    EXPECT_TRUE(same(a, b));
    // The corner is taken down to whole pixels: the first wave at (6 + 10 + 7, 6 + 10).
    RecordingSurface rec;
    draw(rec);
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls[0].c, Color::rgb(0x9a8a68));
    EXPECT_EQ(std::fmod(rec.calls[0].r.x, 1.0), 0);
    EXPECT_EQ(rec.calls[0].r.y, 16);
}
Image chart_image(bool bake) {
    Image im(480, 270, Rgba8::of(Color::rgb(0x1e1a26)));
    Canvas c(im);
    MenuArt::bake_on = bake;
    SeaChart::chart(c, {6, 6, 462, 250}, 0, "Mer des tempêtes");
    // The switch is static and outlives this call, so baking is turned on again for whatever runs
    // next.
    MenuArt::bake_on = true;
    return im;
}

// The baked chart is the chart: same paper, shadow, marks and title.
TEST(SeaChart, BakedChartMatchesTheChartDrawnDirectly) {
    MenuArt::clear_baked();
    const Image direct = chart_image(false), baked = chart_image(true);
    EXPECT_EQ(MenuArt::baked_count(), 1u);
    EXPECT_TRUE(MenuArt::has_baked("carte_6_6_462_250_Mer des tempêtes"));
    int diff = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) diff += direct.get(x, y) != baked.get(x, y);
    EXPECT_EQ(diff, 0);
    // The shadow falls outside the sheet, and the title is in chart ink.
    EXPECT_NE(baked.get(470, 100), rgb(0x1e1a26));
    bool ink = false;
    for (int y = 12; y < 24; ++y)
        for (int x = 180; x < 300; ++x) ink |= baked.get(x, y) == rgb(0x4a3220);
    EXPECT_TRUE(ink);
    // Drawn again, it reuses its texture; another title is another bake.
    chart_image(true);
    EXPECT_EQ(MenuArt::baked_count(), 1u);
    {
        Image im(480, 270);
        Canvas c(im);
        // With no title given, the default one names the entry. The time differs from the earlier
        // draws but has no place in the key; if it had, an animated chart would bake again for
        // each new time.
        SeaChart::chart(c, {6, 6, 462, 250}, 3.5);
    }
    EXPECT_TRUE(MenuArt::has_baked("carte_6_6_462_250_Mer des Huit Escales"));
    EXPECT_EQ(MenuArt::baked_count(), 2u);
    MenuArt::clear_baked();
}

TEST(SeaChart, CompassDialIsBakedAtItsRoundedCentreAndMarksDrawnLive) {
    MenuArt::clear_baked();
    Image im(60, 60), direct(60, 60);
    {
        Canvas c(im);
        // 29.5 and 30.2 both round to 30, the centre used for the direct drawing. The second call
        // paints over the first, so the match with a single direct drawing also requires that
        // repeating it changes no pixel.
        SeaChart::compass(c, 29.5, 30.2, 2, 0.3);
        SeaChart::compass(c, 29.5, 30.2, 2, 0.3);
    }
    EXPECT_EQ(MenuArt::baked_count(), 1u);
    EXPECT_TRUE(MenuArt::has_baked("boussole_30_30"));
    {
        Canvas c(direct);
        SeaChart::_compass_dial(c, 30, 30);
        SeaChart::_compass_needles(c, 30, 30, 2, 0.3);
    }
    int diff = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) diff += im.get(x, y) != direct.get(x, y);
    EXPECT_EQ(diff, 0);
    // Nowhere: nothing drawn, nothing baked.
    RecordingSurface rec;
    SeaChart::compass(rec, std::nan(""), 10, 7, 0);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(MenuArt::baked_count(), 1u);
    MenuArt::clear_baked();
}
}  // namespace
