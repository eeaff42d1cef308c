/*
 * Pins the menu drawing functions down at two levels: the exact rectangles they issue, caught by a
 * recording surface, and the pixels they leave on a canvas. Logos and wooden boards also pass
 * through a cache of baked images, static state that outlives a test, so the fixture empties it
 * and turns baking on before and after each one. Tests that need the direct drawing switch baking
 * off themselves, and some then compare it with the baked result pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "art/canvas.h"
#include "art/menu_art.h"
#include "pixels.h"
#include "recorder.h"

namespace {

// Opaque, with three different channels, so an untouched pixel is recognisable and a blend can be
// checked channel by channel.
constexpr Rgba8 GROUND{20, 40, 60, 255};

::testing::AssertionResult same(const Image& a, const Image& b) {
    // Sizes go first because the loop covers only a's area: a larger b with the same top left part
    // would otherwise pass.
    if (a.width() != b.width() || a.height() != b.height()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.get(x, y) == b.get(x, y))) {
                // The channels are cast to int below, since a byte would be streamed as a
                // character.
                const Rgba8 p = a.get(x, y), q = b.get(x, y);
                return ::testing::AssertionFailure()
                       << "first difference at (" << x << ", " << y << "): " << int(p.r) << "," << int(p.g) << ","
                       << int(p.b) << "," << int(p.a) << " vs " << int(q.r) << "," << int(q.g) << "," << int(q.b)
                       << "," << int(q.a);
            }
    return ::testing::AssertionSuccess();
}

// Each test starts from an empty cache with baking on.
struct MenuArtTest : ::testing::Test {
    void SetUp() override {
        MenuArt::clear_baked();
        MenuArt::bake_on = true;
    }
    void TearDown() override {
        MenuArt::clear_baked();
        // Restored here because a test may have switched it off, and a failed ASSERT leaves the
        // body before it can switch it back.
        MenuArt::bake_on = true;
    }
};

}  // namespace

TEST_F(MenuArtTest, BakeCacheHoldsAtMost161) {
    Image img(8, 8);
    Canvas c(img);
    int draws = 0;
    // The count rises only when the callback really runs, which tells a fresh drawing from a cache
    // hit.
    const auto dot = [&](DrawingSurface& s) {
        ++draws;
        s.fill_rect({2, 2, 1, 1}, WHITE);
    };
    char key[32];
    for (int i = 0; i < 161; ++i) {
        std::snprintf(key, sizeof key, "k%d", i);
        MenuArt::baked(c, key, {2, 2, 1, 1}, dot);
    }
    EXPECT_EQ(MenuArt::baked_count(), 161u);
    EXPECT_EQ(draws, 161);
    // A key already present never empties it, nor draws again.
    MenuArt::baked(c, "k7", {2, 2, 1, 1}, dot);
    EXPECT_EQ(MenuArt::baked_count(), 161u);
    EXPECT_EQ(draws, 161);
    // The next new key empties it and leaves itself alone.
    MenuArt::baked(c, "new", {2, 2, 1, 1}, dot);
    // The cache is emptied whole, not by evicting one old entry: 161 entries plus one new key
    // leave 1, and the drawing count goes to 162.
    EXPECT_EQ(MenuArt::baked_count(), 1u);
    EXPECT_TRUE(MenuArt::has_baked("new"));
    EXPECT_FALSE(MenuArt::has_baked("k7"));
    // An empty rectangle draws nothing and bakes nothing.
    MenuArt::baked(c, "empty", {2, 2, 0, 5}, dot);
    // Still 162 after the empty rectangle: the callback was not even called.
    EXPECT_EQ(draws, 162);
    EXPECT_FALSE(MenuArt::has_baked("empty"));
    // A rectangle no screen needs is drawn, not made into an image.
    MenuArt::baked(c, "vast", {0, 0, 100000, 100000}, dot);
    // The callback ran once more, straight on the canvas, but no entry was kept for it.
    EXPECT_EQ(draws, 163);
    EXPECT_FALSE(MenuArt::has_baked("vast"));
}

TEST_F(MenuArtTest, FadingABakePreparesNothing) {
    // A logo fading in over a second: one bake, and no prepared image for
    // any step of the fade, the alpha being applied while compositing.
    Image screen(640, 120, GROUND);
    // This cache is static too, so whatever earlier drawing left in it has to go before its size
    // means anything.
    Canvas::clear_tex_cache();
    for (int step = 1; step <= 60; ++step) {
        // The fade lives in the canvas tint and not in the bake's key, so all 60 steps can share
        // the same two images.
        Canvas faded(screen, {}, WHITE.at_alpha(step / 60.0));
        MenuArt::logo(faded, 320, 41);
        MenuArt::wood_board(faded, {0, 100, 640, 20}, 0, 1);
    }
    // One entry for the logo and one for the board.
    EXPECT_EQ(MenuArt::baked_count(), 2u);
    EXPECT_EQ(Canvas::tex_cache_size(), 0u);
    // Half faded over the ground, the board's first plank is half its colour.
    Image half(640, 120, GROUND);
    Canvas ch(half, {}, WHITE.at_alpha(0.5));
    MenuArt::wood_board(ch, {0, 100, 640, 20}, 0, 1);
    // Row 104 is four rows into the first plank, below its light top row, and seed 1 gives that
    // plank the tone WOOD[1]. The tolerance of 1 allows for rounding.
    const Rgba8 p = half.get(300, 104), wood = Rgba8::of(MenuArt::WOOD[1]);
    EXPECT_NEAR(p.r, (GROUND.r + wood.r) / 2.0, 1.0);
    EXPECT_NEAR(p.b, (GROUND.b + wood.b) / 2.0, 1.0);
}

TEST_F(MenuArtTest, BakeDrawsInScreenCoordinatesAndNeverNests) {
    Image img(40, 30, GROUND);
    Canvas c(img);
    // Starts true so that the test fails if the outer callback never runs.
    bool inner_baked = true;
    MenuArt::baked(c, "outer", {10, 5, 20, 10}, [&](DrawingSurface& s) {
        EXPECT_TRUE(MenuArt::baking());
        s.fill_rect({12, 6, 3, 2}, Color::rgb(0xff0000));
        // A bake asked for during a bake draws straight in.
        MenuArt::baked(s, "inner", {20, 8, 2, 2}, [](DrawingSurface& t) { t.fill_rect({20, 8, 2, 2}, WHITE); });
        // Read while the outer bake is still open; the count of 1 afterwards confirms that the
        // inner key was not stored later either.
        inner_baked = MenuArt::has_baked("inner");
    });
    EXPECT_FALSE(MenuArt::baking());
    EXPECT_FALSE(inner_baked);
    EXPECT_EQ(MenuArt::baked_count(), 1u);
    EXPECT_EQ(img.get(12, 6), (Rgba8{255, 0, 0, 255}));
    // The last pixel of the 3 × 2 rectangle at (12, 6). The callback used screen coordinates, so
    // the bake has to take its own origin (10, 5) off and put it back when it is pasted.
    EXPECT_EQ(img.get(14, 7), (Rgba8{255, 0, 0, 255}));
    // Inside the baked rectangle but never drawn on: the bake must stay transparent there and let
    // the ground show.
    EXPECT_EQ(img.get(15, 7), GROUND);
    // The far corner of the inner rectangle, which reached the screen as part of the outer image.
    EXPECT_EQ(img.get(21, 9), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(img.get(9, 5), GROUND);
}

TEST_F(MenuArtTest, LogoBakesOnceAndNotDuringItsSweep) {
    Image swept(640, 120, GROUND), direct(640, 120, GROUND), baked(640, 120, GROUND);
    Canvas cs(swept), cd(direct), cb(baked);
    // The last argument places the sweep. A sweeping logo changes with it, so it is drawn directly
    // and leaves no entry.
    MenuArt::logo(cs, 320, 41, 2, "FULGADES", 0.5);
    EXPECT_EQ(MenuArt::baked_count(), 0u);
    MenuArt::bake_on = false;
    MenuArt::logo(cd, 320, 41);
    EXPECT_EQ(MenuArt::baked_count(), 0u);
    MenuArt::bake_on = true;
    MenuArt::logo(cb, 320, 41);
    Image again(640, 120, GROUND);
    Canvas ca(again);
    // The second call with the same arguments pastes the stored image, so it tests the cache hit
    // where the first tested the bake.
    MenuArt::logo(ca, 320, 41);
    EXPECT_EQ(MenuArt::baked_count(), 1u);
    EXPECT_TRUE(same(baked, again));
    // The key holds x, y, cell size and text. The call left the last two out, so this also fixes
    // their defaults, 2 and FULGADES.
    EXPECT_TRUE(MenuArt::has_baked("logo_320_41_2_FULGADES"));
    // The baked logo is the logo.
    EXPECT_TRUE(same(direct, baked));
    EXPECT_FALSE(same(direct, swept));
    // Its outline starts one cell left of x0 = ⌊320 − 94⌋ = 226, its ink cap
    // one cell above its top, and the whole logo lies in (0, 35, 640, 60).
    int left = 640, top = 120, bottom = 0;
    // Rows are visited downwards, so the plain assignment to bottom ends on the lowest inked row,
    // while left and top need a minimum.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 640; ++x)
            if (!(direct.get(x, y) == GROUND)) left = std::min(left, x), top = std::min(top, y), bottom = y;
    // One cell is 2 pixels, so 226 − 2.
    EXPECT_EQ(left, 224);
    EXPECT_GE(top, 35);
    EXPECT_LT(bottom, 95);
    // Letters the logo has no glyph for leave a gap; nothing breaks.
    MenuArt::logo(cd, 320, 41, 2, "F?Z", 0.3);
    MenuArt::logo(cd, 320, 41, 0);
}

TEST_F(MenuArtTest, SprMergesRunsAndFlipsEachRowInItsOwnLength) {
    const SpriteColors cols = {{'a', Color::rgb(0xff0000)}, {'b', Color::rgb(0x00ff00)}};
    // The rows differ in length on purpose. In the second, both the dot and the letter z, which
    // has no colour, must leave a gap and break the run.
    const std::string_view rows[] = {"aab", "a.zb", "b"};
    RecordingSurface rec;
    MenuArt::spr(rec, 10.7, 20.2, rows, cols, 2);
    // The origin is floored to (10, 20) and cells are 2 pixels wide: "aa" becomes one 4-pixel
    // rectangle, and the b of the second row, in column 3, starts at 10 + 3 × 2 = 16.
    const std::vector<Rect> want = {{10, 20, 4, 2}, {14, 20, 2, 2}, {10, 22, 2, 2}, {16, 22, 2, 2}, {10, 24, 2, 2}};
    EXPECT_EQ(rec.rects(), want);
    RecordingSurface flip;
    MenuArt::spr(flip, 10, 20, rows, cols, 1, true);
    // Runs keep their source order but are placed from the row's own right end: "aa" in a row of 3
    // goes to 10 + 3 − 2 = 11, and the lone b of the last row stays at 10 instead of moving to the
    // widest row's end.
    const std::vector<Rect> mirrored = {{11, 20, 2, 1}, {10, 20, 1, 1}, {13, 21, 1, 1}, {10, 21, 1, 1}, {10, 22, 1, 1}};
    EXPECT_EQ(flip.rects(), mirrored);
    EXPECT_EQ(MenuArt::size_of(rows), (std::pair{4, 3}));
}

TEST_F(MenuArtTest, IconsHaveTheirSizesAndKeys) {
    struct Want {
        std::string_view name;
        int w, h;
        std::string_view keys;
    };
    const Want table[] = {
        {"chapeau", 16, 12, "Hhgkw"},  {"sabres", 16, 16, "Llbg"},     {"parchemin", 16, 15, "KPRkpr"},
        {"barre", 16, 16, "Bbgko"},    {"ancre", 16, 15, "Ldkl"},      {"carte", 16, 13, "EPeknpr"},
        {"canon", 16, 12, "BLbdkl"},   {"coffre", 16, 13, "BGbgkoy"},  {"sablier", 16, 13, "bgkwy"},
        {"pavillons", 16, 10, "Bknrw"}, {"longue_vue", 16, 10, "GLbgkl"}, {"retour", 12, 8, "gk"},
        {"crane", 9, 9, "kw"},         {"cadenas", 8, 8, "Gdgk"},      {"fanion", 8, 8, "kr"},
        {"clou", 4, 4, "Ldkl"},        {"coin", 7, 7, "dkl"},          {"piece", 6, 5, "Ggky"},
        {"goutte", 5, 7, "Nkn"},       {"mat", 7, 7, "ow"},            {"flamme", 5, 6, "fy"},
        {"ancre_p", 7, 7, "Lk"},       {"vagues", 9, 5, "n"},          {"main", 10, 9, "ks"},
    };
    // Guards the table itself: an icon added without a row here fails.
    ASSERT_EQ(MenuArt::icon_names().size(), std::size(table));
    for (const Want& w : table) {
        EXPECT_EQ(MenuArt::icon_size(w.name), (std::pair{w.w, w.h})) << w.name;
        std::set<char> used;
        for (const std::string_view row : MenuArt::icon_rows(w.name))
            for (const char ch : row)
                if (ch != '.') used.insert(ch);
        // Equal sets, so a letter that is missing from the icon fails just as an unexpected one
        // does.
        EXPECT_EQ(used, std::set<char>(w.keys.begin(), w.keys.end())) << w.name;
        // An icon draws inside its box and only its coloured pixels.
        Image img(40, 40);
        Canvas c(img);
        MenuArt::icon(c, w.name, 5, 6);
        size_t coloured = 0;
        for (const std::string_view row : MenuArt::icon_rows(w.name))
            for (const char ch : row) coloured += ch != '.';
        const Pixels ink = inked(img);
        // At the default scale a letter is one pixel, so a letter without a colour, or one drawn
        // outside the image, would make the count fall short.
        EXPECT_EQ(ink.size(), coloured) << w.name;
        for (const auto& [x, y] : ink) {
            EXPECT_TRUE(x >= 5 && x < 5 + w.w && y >= 6 && y < 6 + w.h) << w.name;
        }
    }
    for (const char ch : std::string_view("kKHhLldpgGybBowPrRnNeEsf")) EXPECT_NE(MenuArt::icon_cols().find(ch), nullptr);
    // The compass rose is 17 × 17, every pixel in its own colours.
    EXPECT_EQ(MenuArt::size_of(MenuArt::COMPASS), (std::pair{17, 17}));
    for (const std::string_view row : MenuArt::COMPASS) {
        // Checked row by row because size_of reports the widest row, which would hide a shorter
        // one.
        EXPECT_EQ(row.size(), 17u);
        for (const char ch : row) EXPECT_TRUE(ch == '.' || MenuArt::compass_cols().find(ch)) << ch;
    }
    // An unknown name draws nothing and measures nothing.
    RecordingSurface rec;
    MenuArt::icon(rec, "sirene", 0, 0, 3);
    MenuArt::icon(rec, "", 0, 0);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(MenuArt::icon_size("sirene"), (std::pair{0, 0}));
}

TEST_F(MenuArtTest, RopeAlternatesItsStrandsEveryTwoPixels) {
    RecordingSurface rec;
    MenuArt::rope(rec, {0, 0}, {5, 0});
    // Both ends count, so a length of 5 gives 6 dabs. Each is 2 pixels wide but they advance by 1,
    // so neighbours overlap.
    ASSERT_EQ(rec.calls.size(), 6u);
    const Color want[] = {MenuArt::ROPE_A, MenuArt::ROPE_A, MenuArt::ROPE_B,
                          MenuArt::ROPE_B, MenuArt::ROPE_A, MenuArt::ROPE_A};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rec.calls[i].r, (Rect{double(i), 0, 2, 1}));
        EXPECT_EQ(rec.calls[i].c, want[i]);
    }
    RecordingSurface one;
    // Ends that coincide still give one dab, floored to whole pixels.
    MenuArt::rope(one, {3.5, 4.5}, {3.5, 4.5});
    ASSERT_EQ(one.calls.size(), 1u);
    EXPECT_EQ(one.calls[0].r, (Rect{3, 4, 2, 1}));
}

TEST_F(MenuArtTest, BoxParchmentAndBoard) {
    RecordingSurface rec;
    MenuArt::box(rec, {10.6, 10.2, 100.9, 50});
    // The input is floored to (10, 10, 100, 50). The outline grows that by 1 on every side, the
    // next layers shrink by 1 each, then come a one-pixel top line and four 2 × 2 corners. Later
    // rectangles cover earlier ones, so the order matters.
    const std::vector<Rect> want = {{9, 9, 102, 52},  {10, 10, 100, 50}, {11, 11, 98, 48}, {12, 12, 96, 46},
                                    {12, 12, 96, 1},  {10, 10, 2, 2},    {108, 10, 2, 2},  {10, 58, 2, 2},
                                    {108, 58, 2, 2}};
    EXPECT_EQ(rec.rects(), want);
    EXPECT_EQ(rec.calls[0].c, MenuArt::BOX_OUTLINE);
    EXPECT_EQ(rec.calls[3].c, MenuArt::BOX_FILL);
    EXPECT_EQ(rec.calls[5].c, MenuArt::BOX_GOLD);

    RecordingSurface p;
    MenuArt::parchment(p, {10, 10, 100, 50}, 99);
    ASSERT_EQ(p.calls.size(), 10u);
    // The first rectangle has the sheet's size but sits 3 pixels right and down, and everything
    // else is painted over it.
    EXPECT_EQ(p.calls[0].r, (Rect{13, 13, 100, 50}));

    // A hung board: two ropes from above, then the box.
    RecordingSurface b;
    MenuArt::board(b, {50, 40, 100, 30}, 10);
    // Must stop the test here, since the index size − 9 below would wrap round on a shorter list.
    ASSERT_GT(b.calls.size(), 9u);
    // The rope starts at the drop of 10 above the board, y 40 − 10, and 14 pixels in from its left
    // edge.
    EXPECT_EQ(b.calls.front().r, (Rect{64, 30, 2, 1}));
    // The box issues nine rectangles and comes last, so the ninth from the end is its outline, one
    // pixel larger all round.
    EXPECT_EQ(b.calls[b.calls.size() - 9].r, (Rect{49, 39, 102, 32}));
}

TEST_F(MenuArtTest, WoodBoardPlanksGrainAndKnots) {
    // 98 rows: eight planks of 11 and a last one of 10, seams at their bottoms.
    Image img(140, 110, GROUND);
    Canvas c(img);
    MenuArt::bake_on = false;
    MenuArt::wood_board(c, {10, 5, 120, 98}, 0, 0);
    const auto px = [&](int x, int y) { return img.get(x, y); };
    for (int n = 0; n < 9; ++n) {
        // Planks are 11 rows high and the last takes what is left: 98 − 8 × 11 = 10.
        const int top = 5 + 11 * n, ph = n < 8 ? 11 : 10;
        const Color base = MenuArt::WOOD[n % 4];
        EXPECT_EQ(px(60, top + ph - 1), Rgba8::of(MenuArt::WOOD_LO)) << n;
        EXPECT_EQ(px(60, top), Rgba8::of(base.lightened(0.18))) << n;
    }
    // Columns 9 and 130 lie just outside the board's 10 to 129: the ink frame is drawn around the
    // rectangle, not within it.
    EXPECT_EQ(px(9, 50), Rgba8::of(MenuArt::WOOD_INK));
    EXPECT_EQ(px(130, 50), Rgba8::of(MenuArt::WOOD_INK));
    // The board ends at row 102, so this is beyond a one-pixel frame below it.
    EXPECT_EQ(px(60, 104), GROUND);
    // Plank 1's knot: at x + 10 + 53, three rows down, with its dark core.
    EXPECT_EQ(px(73, 19), Rgba8::of(MenuArt::WOOD[1].darkened(0.25)));
    // The core is one pixel in from the knot's left edge and one row down.
    EXPECT_EQ(px(74, 20), Rgba8::of(MenuArt::WOOD_LO));
    EXPECT_EQ(px(76, 21), Rgba8::of(MenuArt::WOOD[1].darkened(0.25)));

    // A 2-row plank has no seam and no grain, fewer than 7 rows no knot.
    Image thin(60, 30, GROUND);
    Canvas ct(thin);
    MenuArt::wood_board(ct, {5, 5, 40, 13}, 0, 1);  // planks of 11 and 2
    // Seed 1 moves the tones on by one, so plank 1 takes WOOD[2]. Its two rows are the light top
    // and plain wood, where a taller plank would end in a seam.
    EXPECT_EQ(thin.get(30, 5 + 11), Rgba8::of(MenuArt::WOOD[2].lightened(0.18)));
    EXPECT_EQ(thin.get(30, 5 + 12), Rgba8::of(MenuArt::WOOD[2]));
    Image six(60, 30, GROUND);
    Canvas c6(six);
    MenuArt::wood_board(c6, {5, 5, 40, 6}, 0, 0);
    // A knot's core has the same colour as a seam, so finding that colour above the last row would
    // mean a knot was drawn. The columns stop short of both ends of the board.
    for (int y = 5; y < 10; ++y)
        for (int x = 12; x < 39; ++x) EXPECT_FALSE(six.get(x, y) == Rgba8::of(MenuArt::WOOD_LO)) << x << "," << y;
    EXPECT_EQ(six.get(30, 10), Rgba8::of(MenuArt::WOOD_LO));

    // A negative seed still picks valid tones.
    MenuArt::wood_board(ct, {5, 5, 40, 13}, 0, -7);
}

TEST_F(MenuArtTest, WoodBoardBakesUnlessHung) {
    Image a(200, 100, GROUND), b(200, 100, GROUND);
    Canvas ca(a), cb(b);
    // The fractions are dropped before the key is made, so the whole-number call below finds the
    // same entry.
    MenuArt::wood_board(ca, {20.4, 30.9, 120, 40}, 0, 2);
    EXPECT_EQ(MenuArt::baked_count(), 1u);
    EXPECT_TRUE(MenuArt::has_baked("bois_20_30_120_40_2"));
    MenuArt::wood_board(ca, {20, 30, 120, 40}, 0, 2);
    EXPECT_EQ(MenuArt::baked_count(), 1u);
    MenuArt::bake_on = false;
    MenuArt::wood_board(cb, {20, 30, 120, 40}, 0, 2);
    // One image was pasted from the cache and the other drawn directly, and they must not differ.
    EXPECT_TRUE(same(a, b));
    MenuArt::bake_on = true;
    // With a drop of 12 the board hangs from ropes and is drawn afresh each time, leaving the
    // count at 1.
    for (int i = 0; i < 3; ++i) MenuArt::wood_board(ca, {20, 30, 120, 40}, 12, 2);
    EXPECT_EQ(MenuArt::baked_count(), 1u);
}

TEST_F(MenuArtTest, PaperSheetTearsAndStainsStayInside) {
    Image img(200, 120, GROUND);
    Canvas c(img);
    MenuArt::paper_sheet(c, {10, 10, 150, 80}, 7);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            if (x < 10 || y < 10 || x >= 163 || y >= 93) {
                // The sheet itself covers 10 to 159 by 10 to 89; up to 3 more pixels are allowed
                // on the right and at the bottom. ASSERT stops at the first stray pixel instead of
                // reporting thousands.
                ASSERT_EQ(img.get(x, y), GROUND) << x << "," << y;
            }
    // The middle is paper, but for four faint stains; the tear changes
    // every three columns.
    int paper = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 150; ++x) paper += img.get(x, y) == Rgba8::of(MenuArt::PAPER);
    // The stains may cover less than a tenth: more than 7020 of the 7800 pixels must be plain
    // paper.
    EXPECT_GT(paper, 60 * 130 * 9 / 10);
    std::set<int> tops;
    for (int x = 10; x < 160; ++x) {
        int y = 10;
        while (!(img.get(x, y) == Rgba8::of(MenuArt::CHART_EDGE))) ++y;
        // The depth of the tear in this column, measured down from the sheet's top to the first
        // edge-coloured pixel.
        tops.insert(y - 10);
        // Steps of the tear begin at x 10, 13, 16 and so on, where x % 3 is 1. Any other column
        // must repeat its left neighbour at this height.
        if (x % 3 != 1) {
            EXPECT_EQ(img.get(x, y), img.get(x - 1, y)) << x;
        }
    }
    // All three depths have to occur, so a straight edge would fail as well as too deep a tear.
    EXPECT_EQ(tops, (std::set<int>{0, 1, 2}));
    // Same seed, same sheet.
    Image again(200, 120, GROUND);
    Canvas c2(again);
    MenuArt::paper_sheet(c2, {10, 10, 150, 80}, 7);
    EXPECT_TRUE(same(img, again));
}
