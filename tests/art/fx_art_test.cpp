// The explosion and splash strips: their format, the shape of each
// animation, where a frame lands, and the texture cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/canvas.h"
#include "art/fx_art.h"
#include "pixels.h"

namespace {

// Takes the place of a canvas and keeps each blit's rectangles and multiplier, so the tests can
// check what was asked for without looking at pixels.
struct BlitLog final : DrawingSurface {
    struct Call {
        Rect r, src;
        Color mult;
    };
    std::vector<Call> calls;
    void fill_rect(const Rect&, const Color&) override {}
    void blit_region(const Texture&, const Rect& r, const Rect& src, const Color& mult) override {
        calls.push_back({r, src, mult});
    }
};

// The frames lie side by side in each row of text, so frame k starts at column k * w: in a 24-wide
// strip, x = 5 of frame 2 is column 53. Nothing checks the range here; an x of w or more reads
// into the next frame.
bool drawn(const FxArt::Sheet& s, int k, int x, int y) {
    return s.rows[static_cast<size_t>(y)][static_cast<size_t>(k * s.w + x)] != '.';
}

int count(const FxArt::Sheet& s, int k) {
    int n = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) n += drawn(s, k, x, y);
    return n;
}

}  // namespace

TEST(FxArt, EveryStripKeepsItsFormat) {
    ASSERT_EQ(FxArt::sheets().size(), 4u);
    for (const FxArt::Sheet& s : FxArt::sheets()) {
        SCOPED_TRACE(std::string(s.name));
        EXPECT_EQ(s.n, 8);
        // The prefix includes the underscore, so boom_petit has 7 colours while boom, like the two
        // splashes, has 8.
        EXPECT_EQ(s.cols.size(), s.name.starts_with("boom_") ? 7u : 8u);
        ASSERT_EQ(s.rows.size(), static_cast<size_t>(s.h));
        for (const std::string_view row : s.rows) {
            // Row count and row length are asserted, not just expected, because drawn() indexes
            // the text unchecked further down.
            ASSERT_EQ(row.size(), static_cast<size_t>(s.w * s.n));
            for (char ch : row)
                EXPECT_TRUE(ch == '.' || std::any_of(s.cols.begin(), s.cols.end(),
                                                     [&](const FxArt::Key& k) { return k.ch == ch; }))
                    << ch;
        }
        // A transparent border round every frame, so neighbours never bleed.
        for (int k = 0; k < s.n; ++k)
            for (int i = 0; i < s.w; ++i) {
                // The same i serves as column and as row, which relies on frames being as high as
                // they are wide.
                EXPECT_FALSE(drawn(s, k, i, 0) || drawn(s, k, i, s.h - 1)) << k;
                EXPECT_FALSE(drawn(s, k, 0, i) || drawn(s, k, s.w - 1, i)) << k;
            }
    }
}

TEST(FxArt, TheExplosionSwellsThenThinsToWisps) {
    for (const char* name : {"boom", "boom_petit"}) {
        const FxArt::Sheet& s = *FxArt::sheet(name);
        // Frame 0: a compact fireball in the middle.
        const int in = s.w == 24 ? 16 : 10, m = (s.w - in) / 2;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                if (drawn(s, 0, x, y)) {
                    // The box runs from 4 to 19 in a 24-pixel frame and from 3 to 12 in a 16-pixel
                    // one, both ways.
                    EXPECT_TRUE(x >= m && x < m + in && y >= m && y < m + in) << name;
                }
        // It grows to its fullest by frame 2 or 3, then only thins.
        int most = 0;
        // Strictly greater, so of two equal frames the earlier one counts as the fullest; frame 0
        // takes part as the starting value.
        for (int k = 1; k < 8; ++k) most = count(s, k) > count(s, most) ? k : most;
        EXPECT_TRUE(most == 2 || most == 3) << name;
        for (int k = most + 1; k < 8; ++k) EXPECT_LT(count(s, k), count(s, k - 1)) << name << k;
    }
    // The large strip's pixel counts, within a fifth of the intended ones.
    const int want[] = {175, 270, 320, 300, 180, 95, 50, 28};
    // The margin shrinks with the frame: 35 either side of 175, but 5.6 either side of 28.
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(count(*FxArt::sheet("boom"), k), want[k], want[k] / 5.0) << k;
}

TEST(FxArt, TheSplashStandsOnItsSecondLowestRow) {
    for (const char* name : {"gerbe", "gerbe_petite"}) {
        const FxArt::Sheet& s = *FxArt::sheet(name);
        for (int k = 0; k < 8; ++k) {
            bool foot = false;
            // The last row is the transparent border, so h - 2 is the lowest that can hold ink. A
            // frame with none there would hover above the water.
            for (int x = 0; x < s.w; ++x) foot |= drawn(s, k, x, s.h - 2);
            EXPECT_TRUE(foot) << name << k;
        }
        // Tall in the middle of its life, low and wide at its end.
        const auto height = [&](int k) {
            // Looks from the top down for the first drawn row and measures from there to the foot
            // row, so a top at y = 6 in a 24-high frame gives 16, just the least that frame 3 may
            // have.
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x)
                    if (drawn(s, k, x, y)) return s.h - 2 - y;
            return 0;
        };
        EXPECT_GE(height(3), s.h * 2 / 3) << name;
        EXPECT_LT(height(7), s.h / 3) << name;
    }
}

TEST(FxArt, FramePlacement) {
    struct Case {
        const char* name;
        int k, want_k;
        Vec2 pos;
        bool water;
        Vec2 top_left;
    };
    // A frame number outside 0 to 7 is held to the nearest end. Positions round down, not towards
    // zero: -20.5 becomes -21 and, less half of 16, -29. On water the foot row replaces the
    // centre, so y = 215 puts the top at 215 - 22 = 193.
    const Case cases[] = {
        {"boom", 3, 3, {100.6, 50.4}, false, {88, 38}},
        {"boom", 9, 7, {100.6, 50.4}, false, {88, 38}},
        {"boom", -1, 0, {100.6, 50.4}, false, {88, 38}},
        {"gerbe", 2, 2, {100, 215}, true, {88, 193}},
        {"boom_petit", 1, 1, {-20.5, 7}, false, {-29, -1}},
        {"gerbe_petite", 4, 4, {33.9, 214.7}, true, {25, 200}},
    };
    for (const Case& k : cases) {
        BlitLog log;
        FxArt::frame(log, k.name, k.k, k.pos, 0.5, k.water);
        ASSERT_EQ(log.calls.size(), 1u) << k.name;
        const FxArt::Sheet& s = *FxArt::sheet(k.name);
        EXPECT_EQ(log.calls[0].r, (Rect{k.top_left.x, k.top_left.y, double(s.w), double(s.h)})) << k.name;
        EXPECT_EQ(log.calls[0].src, (Rect{double(k.want_k * s.w), 0, double(s.w), double(s.h)})) << k.name;
        EXPECT_EQ(log.calls[0].mult, WHITE.at_alpha(0.5));
    }
    // On the water the lowest drawn row is the row of the point.
    Image im(200, 240);
    Canvas c(im);
    FxArt::frame(c, "gerbe", 3, {100, 215}, 1, true);
    int low = 0;
    for (auto [x, y] : inked(im)) low = std::max(low, y);
    EXPECT_EQ(low, 215);
}

TEST(FxArt, UnknownNamesDrawNothingAndEachTextureIsBuiltOnce) {
    BlitLog log;
    FxArt::frame(log, "gerbe_grande", 0, {10, 10});
    // A position that is not a number must be dropped before any blit.
    FxArt::frame(log, "boom", 0, {NAN, 10});
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(FxArt::tex("nope"));
    const Texture& first = FxArt::tex("gerbe_petite");
    // Read after the first tex() call, so that build is already counted and the two frames below
    // must add none.
    const int built = FxArt::_built();
    Image im(64, 64);
    Canvas c(im);
    FxArt::frame(c, "gerbe_petite", 0, {32, 32});
    FxArt::frame(c, "gerbe_petite", 5, {32, 32});
    EXPECT_EQ(FxArt::_built(), built);
    EXPECT_EQ(&FxArt::tex("gerbe_petite"), &first);
    EXPECT_EQ(first.width(), 128);
    EXPECT_EQ(first.height(), 16);
}

// Pinned after looking at them: any change to the strips shows here.
TEST(FxArt, StripDigests) {
    struct Case {
        const char* name;
        uint64_t digest;
    };
    const Case cases[] = {{"boom", 7862335271433934398ull},
                          {"boom_petit", 10015594555348346652ull},
                          {"gerbe", 13725975385425795108ull},
                          {"gerbe_petite", 13718515595004092286ull}};
    for (const Case& k : cases) {
        const Image& im = *FxArt::tex(k.name).image();
        // The hash folds in r, g, b and a of each pixel, row by row, and depends on that order;
        // another order or start value changes the digests with no change in the pictures. The
        // multiplication wraps at 64 bits, as unsigned arithmetic is defined to do.
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) {
                const Rgba8 p = im.get(x, y);
                for (uint8_t b : {p.r, p.g, p.b, p.a}) h = (h ^ b) * 1099511628211ull;
            }
        EXPECT_EQ(h, k.digest) << k.name;
    }
}
