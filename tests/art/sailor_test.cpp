/*
 * Checks how a sailor is put together from a look number, a pose and a time. The look is first
 * split into parts, and the later tests then draw looks chosen for one part at a time and read
 * single pixels back. Most drawing goes through the helper draw, which puts the figure at a fixed
 * spot in a 16 by 16 image, so the coordinates in the tables can be compared between tests. Shape
 * tests use the set of inked pixels, and the last test pins whole pictures by digest.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "art/canvas.h"
#include "art/pal.h"
#include "art/ship_art.h"
#include "pixels.h"
#include "recorder.h"
#include "rules/game_state.h"

namespace {
// Adding KID to a look gives a child with the shirt, hat and skin of that look.
constexpr int64_t KID = GameState::KID;

// Row 14 is where the feet stand, so the lowest ink is row 13. That leaves room below and at the
// sides for the one-pixel outline, which would otherwise be clipped and missed.
Image draw(int64_t look, std::string_view pose, double t = 0, bool hot = false, bool outline = false,
           Vec2 pos = {6, 14}) {
    Image im(16, 16);
    Canvas c(im);
    ShipArt::draw_sailor(c, pos, look, pose, t, hot, outline);
    return im;
}
Rgba8 rgb(uint32_t v) { return Rgba8::of(Color::rgb(v)); }
// Reduces a picture to one number in which both the position and the value of a channel count, so
// a moved pixel changes it.
uint64_t digest(const Image& im) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const Rgba8 p = im.get(x, y);
            for (uint8_t b : {p.r, p.g, p.b, p.a}) h = (h ^ b) * 1099511628211ull;
        }
    return h;
}
}  // namespace

// The look works like a number with mixed digits. The first part steps with 1, the second with 6
// (12 gives 2, 18 gives 3), and at 24 the second returns to 0 and the third steps. So KID + 26,
// being 24 + 2, gives 2, 0, 1. At 72 the third is back at 0 and the fourth part, the beard, turns
// false; for a child it is false at 26 although a grown 26 would have one.
TEST(Sailor, LookParts) {
    struct Case {
        int64_t look;
        SailorLook want;
    };
    const Case cases[] = {
        {0, {0, 0, 0, true, false, true}},
        {1, {1, 0, 0, true, false, true}},
        {12, {0, 2, 0, true, false, true}},
        {18, {0, 3, 0, true, false, true}},
        {24, {0, 0, 1, true, false, true}},
        {72, {0, 0, 0, false, false, true}},
        {216, {0, 0, 0, true, false, false}},
        {KID + 26, {2, 0, 1, false, true, true}},
        {99999, {3, 2, 2, false, false, true}},
        {-1, {3, 2, 2, false, false, false}},  // taken modulo KID, never a negative index
    };
    for (const Case& k : cases) EXPECT_EQ(ShipArt::look_parts(k.look), k.want) << k.look;
}

TEST(Sailor, StandingSailorPixelByPixel) {
    // Look 0 at (10.7, 50.2): x 10, y 50, head at row 43.
    Image im(20, 60);
    Canvas c(im);
    ShipArt::draw_sailor(c, {10.7, 50.2}, 0, "stand", 0);
    const Rgba8 skin = Rgba8::of(Pal::SKINS[0]), shirt = Rgba8::of(Pal::SHIRTS[0]), hat = Rgba8::of(Pal::HATS[0]);
    const std::map<std::pair<int, int>, Rgba8> want = {
        {{10, 42}, hat},   {{11, 42}, hat},   {{9, 43}, hat},                     // red cap, loose end
        {{10, 43}, skin},  {{11, 43}, skin},  {{10, 44}, rgb(0x4a2e1a)}, {{11, 44}, skin},  // face, beard
        {{10, 45}, shirt}, {{11, 45}, shirt}, {{12, 45}, shirt},
        {{10, 46}, shirt}, {{11, 46}, shirt}, {{12, 46}, shirt},
        {{10, 47}, shirt}, {{11, 47}, shirt}, {{12, 47}, Rgba8::of(Pal::SKINS[0].darkened(0.1))},  // hand at the hip
        {{10, 48}, rgb(0x2b2a33)}, {{12, 48}, rgb(0x2b2a33)}, {{10, 49}, rgb(0x2b2a33)}, {{12, 49}, rgb(0x2b2a33)},
    };
    Pixels got = inked(im);
    // The equal count and the colour check on each wanted pixel work together: the first rules out
    // extra ink, the second misplaced or miscoloured ink.
    EXPECT_EQ(got.size(), want.size());
    for (const auto& [p, col] : want) EXPECT_EQ(im.get(p.first, p.second), col) << p.first << "," << p.second;
    int lowest = 0, left = 99;
    for (const auto& [x, y] : got) lowest = std::max(lowest, y);
    for (const auto& [x, y] : got)
        if (y == 43 && im.get(x, y) == skin) left = std::min(left, x);
    // The given y is one past the feet: 50.2 floors to 50 and the lowest ink is on row 49.
    EXPECT_EQ(lowest, 49);
    EXPECT_EQ(left, 10);
}

TEST(Sailor, ExactPixelsPerPose) {
    // Look 0 at (6, 14) and t = 0 (phase 0, the first half of the cycle):
    // a grown sailor's head is at row 7, a child's at row 9.
    const Rgba8 skin = Rgba8::of(Pal::SKINS[0]), hip = Rgba8::of(Pal::SKINS[0].darkened(0.1));
    const Rgba8 shirt = Rgba8::of(Pal::SHIRTS[0]), hat = Rgba8::of(Pal::HATS[0]), legs = rgb(0x2b2a33);
    // An empty pixel, listed where a pose must not draw. It tells similar poses apart, as with the
    // column between the legs, which is empty in "stand" and filled in "walk".
    const Rgba8 none{};
    struct Case {
        int64_t look;
        std::string_view pose;
        std::vector<std::tuple<int, int, Rgba8>> px;
    };
    // The pixels are the ones that mark a pose. In "cheer" one arm spans rows 6 and 7 and the
    // other 7 and 8, so (9, 6) must be empty. In "dead" the figure lies along row 13 from column 3
    // to 9, and both neighbours of that span are checked.
    const Case cases[] = {
        {0, "stand", {{8, 11, hip}, {6, 12, legs}, {7, 12, none}, {8, 13, legs}}},
        {0, "port", {{8, 11, hip}, {9, 11, none}}},
        {0, "walk", {{7, 12, legs}, {7, 13, legs}, {6, 12, none}, {8, 12, none}}},
        {0, "climb", {{5, 8, skin}, {9, 7, skin}, {8, 10, shirt}}},
        {0, "cheer", {{5, 6, skin}, {5, 7, skin}, {9, 7, skin}, {9, 8, skin}, {9, 6, none}}},
        {0, "pump", {{9, 8, skin}, {10, 8, Rgba8::of(Pal::WOOD_DARK)}, {9, 10, none}}},
        {0, "helm", {{9, 10, skin}, {9, 8, none}}},
        {0, "row", {{6, 9, skin}, {6, 11, shirt}, {8, 13, shirt}, {9, 12, skin}, {6, 14, none}}},
        {0, "swim", {{6, 12, skin}, {7, 13, skin}, {6, 11, hat}, {5, 11, skin}, {8, 12, skin}, {6, 10, none}}},
        {0, "dead", {{3, 13, shirt}, {7, 13, shirt}, {8, 13, skin}, {9, 13, skin}, {2, 13, none}, {10, 13, none}}},
        {KID, "stand", {{6, 9, skin}, {6, 10, skin}, {6, 11, shirt}, {7, 12, hip}, {8, 11, none}, {6, 13, legs}, {7, 13, legs}}},
        {KID, "climb", {{5, 10, skin}, {8, 9, skin}}},
        {KID + 4, "walk", {{7, 13, legs}, {6, 13, none}}},  // phase 0.03: the passing leg at x + 1
    };
    for (const Case& k : cases) {
        const Image im = draw(k.look, k.pose);
        for (const auto& [x, y, want] : k.px) EXPECT_EQ(im.get(x, y), want) << k.look << " " << k.pose << " " << x << "," << y;
    }
}

TEST(Sailor, LooksShowOnTheFigure) {
    // Looks 0 and 1 carry the same flags and differ in the shirt, so the pair shows that the
    // stripe needs both the flag and the right shirt.
    const Image striped = draw(1, "stand");  // x 6, top 7: the stripe on row 10
    EXPECT_EQ(striped.get(6, 10), Rgba8::of(Pal::BLUE));
    EXPECT_EQ(striped.get(6, 9), Rgba8::of(Pal::SHIRTS[1]));
    EXPECT_EQ(draw(0, "stand").get(6, 10), Rgba8::of(Pal::SHIRTS[0]));  // flag set, shirt not white
    // Look 18 has hat 3, which is transparent. Hair takes the place of the cap on row 6, and the
    // cap's loose end at (5, 7) must vanish with it.
    const Image hair = draw(18, "stand");
    EXPECT_EQ(hair.get(6, 6), rgb(0x3a2416));
    EXPECT_EQ(hair.get(5, 7), Rgba8{});
    const Image blue = draw(12, "stand");
    EXPECT_EQ(blue.get(6, 6), Rgba8::of(Pal::HATS[2]));
    EXPECT_EQ(blue.get(7, 5), rgb(0xe9e4d8));  // the pompom
    // The brim of hat 1 reaches one pixel past the two-pixel head on each side, columns 5 to 8.
    const Image black = draw(6, "stand");
    for (int x = 5; x < 9; ++x) EXPECT_EQ(black.get(x, 6), Rgba8::of(Pal::HATS[1]));
    // A hot sailor gets other shirt and face colours.
    const Image hot = draw(0, "stand", 0, true);
    EXPECT_EQ(hot.get(7, 9), rgb(0xffe08a));
    EXPECT_EQ(hot.get(7, 7), rgb(0xfff2c0));
    EXPECT_EQ(hot.get(6, 6), Rgba8::of(Pal::HATS[0]));  // the hat keeps its colour
}

TEST(Sailor, ChildIsSmallerAndBeardless) {
    const Pixels grown = inked(draw(26, "stand")), kid = inked(draw(KID + 26, "stand"));
    // Gives first and last column, then first and last row. The starting values 99 and -1 lie
    // outside the 16 pixel image, so the first pixel replaces them all.
    const auto extent = [](const Pixels& p) {
        int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
        for (const auto& [x, y] : p) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        return std::array<int, 4>{x0, x1, y0, y1};
    };
    const auto g = extent(grown), k = extent(kid);
    // Grown sailor and child stand on the same row; the difference in height shows at the top.
    EXPECT_EQ(g[3], 13);
    EXPECT_EQ(k[3], 13);
    EXPECT_EQ(k[2], g[2] + 2);  // one row less of body and of legs
    EXPECT_EQ(k[1], g[1] - 1);  // one column narrower
    // Look 0 has a beard when grown, so being a child is what removes it here.
    const Image beard = draw(KID + 0, "stand");
    for (const auto& [x, y] : inked(beard)) EXPECT_NE(beard.get(x, y), rgb(0x4a2e1a));
}

TEST(Sailor, PosesKeepTheirShape) {
    // Rower: no legs. Swimmer: head, hat and two arms only. Dead: one 7-pixel row.
    for (const auto& [x, y] : inked(draw(0, "row"))) EXPECT_NE(draw(0, "row").get(x, y), rgb(0x2b2a33));
    const Pixels swim = inked(draw(0, "swim"));
    EXPECT_EQ(swim.size(), 4u + 2u + 2u);
    EXPECT_EQ(inked(draw(18, "swim")).size(), 6u);  // no hat, no hair in the water
    const Pixels dead = inked(draw(0, "dead"));
    EXPECT_EQ(dead.size(), 7u);
    for (const auto& [x, y] : dead) EXPECT_EQ(y, 13);
    // An unknown pose stands.
    EXPECT_EQ(draw(3, "danse"), draw(3, "stand"));
    // Waving arms change with time, and two looks move out of step.
    EXPECT_NE(draw(0, "cheer", 0.0), draw(0, "cheer", 0.25));
    // At t = 1 the arms have gone through a whole number of cycles and the picture repeats.
    EXPECT_EQ(draw(0, "cheer", 0.0), draw(0, "cheer", 1.0));
    // The look shifts the phase by 0.52 here, which puts the two sailors in opposite halves of the
    // cycle: the first has its legs together in column 7, the second has them apart with a leg in
    // column 6.
    const Image a = draw(0, "walk", 0.2), b = draw(4, "walk", 0.2);  // phases 0.4 and 0.92
    EXPECT_EQ(a.get(7, 12), rgb(0x2b2a33));
    EXPECT_EQ(b.get(7, 12), Rgba8{});
    EXPECT_EQ(b.get(6, 12), rgb(0x2b2a33));
}

TEST(Sailor, OutlineIsTheOnePixelMargin) {
    for (std::string_view pose : {"stand", "cheer", "pump", "swim", "dead", "row"}) {
        const Pixels shape = inked(draw(12, pose));
        // The expected margin adds the four direct neighbours, not the diagonal ones. It grows a
        // copy while the loop walks the original, so new pixels do not grow in turn.
        Pixels grown = shape;
        for (const auto& [x, y] : shape)
            grown.insert({x - 1, y}), grown.insert({x + 1, y}), grown.insert({x, y - 1}), grown.insert({x, y + 1});
        // Where the figure itself has ink the outlined picture must match the plain one; the dark
        // colour may show in the margin alone.
        const Image out = draw(12, pose, 0, false, true);
        EXPECT_EQ(inked(out), grown) << pose;
        const Image plain = draw(12, pose);
        for (const auto& [x, y] : grown)
            EXPECT_EQ(out.get(x, y), shape.count({x, y}) ? plain.get(x, y) : rgb(0x1a1423)) << pose;
    }
}

TEST(Sailor, OnlyRectanglesReachTheSurface) {
    RecordingSurface r;
    // With the corner at 3.5 and 9.9, any part placed from the raw position would leave a fraction
    // in its rectangle.
    ShipArt::draw_sailor(r, {3.5, 9.9}, 77, "pump", 0.4, false, true);
    EXPECT_FALSE(r.calls.empty());
    for (const auto& k : r.calls) {
        EXPECT_EQ(k.r.x, std::floor(k.r.x));
        EXPECT_EQ(k.r.y, std::floor(k.r.y));
    }
}

TEST(Sailor, ImageDigestPerPose) {
    // A guard against unnoticed changes: one digest per pose, for a grown
    // sailor and a child, plain, hot and outlined.
    const std::string_view poses[] = {"stand", "walk", "climb", "cheer", "pump", "helm", "row", "port", "swim", "dead"};
    // Equal numbers here are expected: "port" draws the same picture as "stand", and "walk"
    // matches it in the third column, where look 1 at time 0.8 has its legs apart.
    const std::map<std::string_view, std::array<uint64_t, 3>> want = {
        {"stand", {18436397282841620203ull, 4746664133419273961ull, 14493604214863908060ull}},
        {"walk", {17443996293853997555ull, 15519643831007308550ull, 14493604214863908060ull}},
        {"climb", {17089221729933323946ull, 15084600428191882139ull, 8269487369845321784ull}},
        {"cheer", {10939552995484266882ull, 2842641318534909342ull, 4806788289209340781ull}},
        {"pump", {460321434572202718ull, 6001536201188780332ull, 6690741976876480360ull}},
        {"helm", {6539976964077823713ull, 10628081193109637027ull, 935697956190193643ull}},
        {"row", {13466089782848045489ull, 14471647202080079899ull, 2107086623868411451ull}},
        {"port", {18436397282841620203ull, 4746664133419273961ull, 14493604214863908060ull}},
        {"swim", {5253318983735847571ull, 16227387567567185255ull, 17253438125315927307ull}},
        {"dead", {15120262864459831626ull, 478510382603485431ull, 14805282879003923703ull}},
    };
    for (std::string_view pose : poses) {
        const std::array<uint64_t, 3> got = {digest(draw(12, pose, 0.3)), digest(draw(KID + 31, pose, 0.3, true)),
                                             digest(draw(1, pose, 0.8, false, true))};
        auto it = want.find(pose);
        if (it == want.end()) {
            // A pose without an entry fails but prints its three digests as a line ready for the
            // table, and the loop goes on to the next pose.
            ADD_FAILURE() << "{\"" << pose << "\", {" << got[0] << "ull, " << got[1] << "ull, " << got[2] << "ull}},";
            continue;
        }
        EXPECT_EQ(got, it->second) << pose;
    }
}
