// The rig and the flags, the layer order of a whole ship, hostile records,
// and one digest per reference ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "art/pal.h"
#include "ship_probe.h"

namespace {
// CallLog::rects compares colours exactly, alpha included, so these constants must equal the
// colours the sails are drawn with. A changed shade shows up as a count of zero where holes or
// patches are expected.
const Color HOLE = Color::rgb(0x1d2d3a).at_alpha(0.55);
const Color PATCH_A = Color::rgb(0xc9a76a), PATCH_B = Color::rgb(0x9fb0a8);

// The 1 × 15 halyard of the battle flag: its top-left, if drawn.
std::vector<Vec2> halyards(const CallLog& log) {
    // ROPE is also the colour of the lashings on jury masts (5 × 1) and the fishes on damaged ones
    // (4 wide), so the size singles out the halyard.
    std::vector<Vec2> out;
    for (const Rect& r : log.rects(Pal::ROPE))
        if (r.w == 1 && r.h == 15) out.push_back({r.x, r.y});
    return out;
}

// Single pixels in a colour, in drawing order.
std::vector<Vec2> pixels(const CallLog& log, const Color& c) {
    // The size filter drops larger rectangles of the same colour, so a streamer's length can be
    // counted in pixels even when its colour serves elsewhere.
    std::vector<Vec2> out;
    for (const Rect& r : log.rects(c))
        if (r.w == 1 && r.h == 1) out.push_back({r.x, r.y});
    return out;
}

// Leaves mast m standing whole and the other two down. It also sets all nine sails to S_GONE, so a
// caller must set the levels of m after this call, not before. Those levels sit at 3 * m + level.
void only_mast(ShipRecord& sh, int m) {
    sh.sails.fill(S_GONE);
    for (int k = 0; k < 3; ++k) sh.masts[static_cast<size_t>(k)] = k == m ? 2 : 0;
}
}  // namespace

// The mast chosen is the lowest index whose value is above 0: {0, 1, 0} gives 1, while {-3, -1, 0}
// gives -1. With no mast standing, the top falls back to a fixed point at (-40, -24) and no
// halyard is drawn.
TEST(ShipFlag, FliesAtTheFirstStandingMastAndHoistsEased) {
    struct Case {
        std::array<int, 3> masts;
        std::array<bool, 3> jury;
        int want_mast;
        // One left of the mast and three rows below its head, y growing downwards. The aft
        // masthead at -106 gives -103; as a jury mast of half the height, 43 instead of 86, it
        // gives -20 - 43 + 3 = -60.
        Vec2 want_top;
    };
    const Case cases[] = {
        {{2, 2, 2}, {}, 0, {-41, -103}},
        {{0, 0, 2}, {}, 2, {33, -117}},
        {{0, 1, 0}, {}, 1, {-7, -133}},
        {{2, 0, 0}, {true, false, false}, 0, {-41, -20 - 43 + 3}},  // a jury mast flies it lower
        {{0, 0, 0}, {}, -1, {-40, -24}},
        {{-3, -1, 0}, {}, -1, {-40, -24}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.masts[0] << k.masts[1] << k.masts[2]);
        GameState g = bare_ship();
        ShipRecord& sh = g.ship(0);
        sh.masts = k.masts, sh.jury = k.jury, sh.pavillon = PAV_NOIR;
        EXPECT_EQ(ShipArt::pavillon_mast(sh), k.want_mast);
        EXPECT_EQ(ShipArt::pavillon_top(sh), k.want_top);
        // For the aft mast the box is {-62, -105, 22, 17}, so its right edge lies at -40, on the
        // mast itself.
        EXPECT_EQ(ShipArt::pavillon_rect(sh), (Rect{k.want_top.x - 21, k.want_top.y - 2, 22, 17}));
        const auto h = halyards(log_ship(g));
        if (k.want_mast < 0) {
            EXPECT_TRUE(h.empty());
        } else {
            ASSERT_EQ(h.size(), 1u);
            EXPECT_EQ(h[0], (Vec2{k.want_top.x - 1, k.want_top.y - 1}));
        }
    }

    // Hoisting: the foot on the rail at 0 (nothing drawn), the eased middle at
    // one half, the masthead at 1; the options' flag overrides the record's.
    GameState g = bare_ship();
    g.ship(0).pavillon = PAV_ROUGE;
    struct Hoist {
        double h;
        std::optional<std::string_view> pav;
        int want_y;  // the flag's top row; 0 when none is drawn
    };
    // The wanted rows fit a smoothstep h * h * (3 - 2 * h) from -39 up to -103: at 0.25 it gives
    // 0.15625, so -39 - 64 * 0.15625 = -49. A height of 7 counts as 1, while -1 and NaN draw
    // nothing. An unset pav falls back to the record, but an empty or unknown name hides the flag
    // even though the record has one.
    const Hoist hoists[] = {{1, std::nullopt, -103}, {0.5, "noir", -71}, {0.25, "or", -49},
                            {0, "noir", 0},          {-1, "noir", 0},    {NAN, "noir", 0},
                            {7, "noir", -103},       {1, "", 0},         {1, "blanc", 0}};
    for (const Hoist& k : hoists) {
        SCOPED_TRACE(k.h);
        ShipDrawOptions opt;
        opt.pav = k.pav, opt.pav_h = k.h;
        const auto h = halyards(log_ship(g, 0, opt));
        if (k.want_y == 0) {
            EXPECT_TRUE(h.empty());
        } else {
            ASSERT_EQ(h.size(), 1u);
            // The halyard starts one row above the flag, so its top stands in for the flag's own
            // row.
            EXPECT_EQ(h[0].y, k.want_y - 1);
        }
    }
}

TEST(ShipStreamer, MainMastTellsTheCrewOthersTheWind) {
    const Color tape = Pal::STRIPES[1];
    struct Case {
        int64_t moral;
        double wind;
        // The counts are whole parts of a length. The main streamer fits 3 + 0.75 * moral with
        // moral held to 0..30, so 30 gives 25.5 and 25 pixels, and -9 gives 3. The fore one fits 4
        // + 3 * |wind|: a wind of 1.5 gives 8.5 and 8 pixels.
        size_t main_px, fore_px;
    };
    const Case cases[] = {
        {30, 0, 10, 4},  // a calm stops the main streamer at 10 whatever the crew
        {2, 0, 4, 4},    // 3 + 1.5
        {30, 2, 25, 10},
        {30, -2, 25, 10},
        {0, 1.5, 3, 8},
        {1 << 30, 2, 25, 10},  // a hostile crew count flies no further than thirty
        {-9, 0, 3, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "moral " << k.moral << " wind " << k.wind);
        GameState g = bare_ship();
        ShipRecord& sh = g.ship(0);
        // The stripe must be 1, the index that tape was read from, or no streamer pixel would be
        // found.
        sh.stripe = 1, sh.moral = k.moral;
        sh.sails.fill(S_GONE);
        ShipDrawOptions opt;
        opt.wind_local = k.wind, opt.t = 0.8;
        const CallLog log = log_ship(g, 0, opt);
        auto px = pixels(log, tape);
        // The fly end is drawn in a lighter shade, so both colours have to be gathered to get the
        // full length.
        for (const Vec2& p : pixels(log, tape.lightened(0.3))) px.push_back(p);
        // The mastheads stand at -106, -136 and -120: each streamer keeps near its own.
        const auto mast_of = [](double y) { return y < -125 ? 1 : y < -110 ? 2 : 0; };
        size_t main = 0, fore = 0;
        for (const Vec2& p : px) {
            const int m = mast_of(p.y);
            // A streamer starts one pixel right of its mast's x. Multiplying the distance from
            // there by the wind makes one test serve both directions: at wind -2 a pixel at mx - 3
            // gives -4 * -2 = 8, which is above 0. The aft streamer is checked for place too,
            // though its pixels are not counted.
            const double mx = Geo::MAST_LX[static_cast<size_t>(m)];
            main += m == 1, fore += m == 2;
            if (k.wind == 0) EXPECT_TRUE(p.x == mx + 1 || p.x == mx + 2) << p.x << "," << p.y;  // a zigzag down the mast
            else EXPECT_GT((p.x - mx - 1) * k.wind, 0) << p.x << "," << p.y;  // downwind of its mast
        }
        EXPECT_EQ(main, k.main_px);
        EXPECT_EQ(fore, k.fore_px);
    }
    // The fly end of a short streamer is lightened.
    GameState g = bare_ship();
    g.ship(0).stripe = 1, g.ship(0).moral = 6;  // the main one, 7.5 long, has no pixel at k >= 6.5
    ShipDrawOptions opt;
    // At this wind the streamers of masts 0 and 2 are 4 + 3 * 2 = 10 long, and each shows one
    // lightened pixel at its end.
    opt.wind_local = 2;
    EXPECT_EQ(pixels(log_ship(g, 0, opt), tape.lightened(0.3)).size(), 2u);  // masts 0 and 2
}

// On this rig the sails lie on one side of the mast, from x - wv to x. Each level is 4 narrower
// than the one below it, and only the lowest level carries a boom under its foot.
TEST(ShipSails, GoeletteWidthsLieAftOfTheMast) {
    // The gaff of each level, (wv + 1) × 1 at (x - wv - 1, top - 1).
    const int widths[3][3] = {{19, 15, 11}, {36, 32, 28}, {30, 26, 22}};
    GameState g = bare_ship(2);
    const CallLog log = log_ship(g);
    for (int m = 0; m < 3; ++m)
        for (int level = 0; level < 3; ++level) {
            const int wv = widths[m][level];
            const double x = Geo::MAST_LX[static_cast<size_t>(m)];
            const Rect sail = Geo::sail_rect(m, level);
            bool gaff = false, boom = false;
            for (const Rect& r : log.rects(Pal::WOOD_DARK)) {
                // The comparison is exact, which works because the rows are floored to whole
                // pixels before the spar is drawn.
                gaff = gaff || r == Rect{x - wv - 1, std::floor(sail.y) - 1, double(wv + 1), 1};
                boom = boom || r == Rect{x - wv - 1, std::floor(sail.y + sail.h + 1), double(wv + 1), 1};
            }
            EXPECT_TRUE(gaff) << m << "/" << level;
            EXPECT_EQ(boom, level == 0) << m << "/" << level;
        }
    // The sail cloth ends at the mast: nothing of it forward of x.
    const Image im = render_ship(g);
    const Rect low = Geo::sail_rect(1, 0);
    // A row a little below the head of the sail, clear of the gaff. The main mast is at x = -6 and
    // its lowest sail is 36 wide, so the lit edge of the cloth must be at -42 and nothing of that
    // shade at -43.
    const int y = static_cast<int>(low.y) + 4;
    EXPECT_EQ(at(im, -6 - 36, y), Rgba8::of(Pal::SAILS[0].lightened(0.08)));
    EXPECT_NE(at(im, -6 - 37, y), Rgba8::of(Pal::SAILS[0].lightened(0.08)));
    // The fore sail is 30 wide and its mast stands at 34, so its cloth begins at x = 4. The range
    // -4 to 3 therefore lies wholly in the gap, and cloth in any of its three shades there would
    // mean a sail reaching forward of the main mast.
    for (int x = -4; x < 4; ++x)  // between the main sail's luff and the fore sail's leech
        for (const Color& cloth : {Pal::SAILS[0], Pal::SAILS[0].lightened(0.08), Pal::SAILS[0].darkened(0.1)})
            EXPECT_NE(at(im, x, y), Rgba8::of(cloth)) << x;

    // Square rigs hang their yards across the mast, yard width + 4.
    const CallLog sq = log_ship(bare_ship(0));
    for (int m = 0; m < 3; ++m) {
        const Rect r0 = Geo::sail_rect(m, 0);
        // The yard sticks out two pixels past the sail on each side, hence x - 2 and a width of w
        // + 4, one row above the sail's head.
        bool yard = false;
        for (const Rect& r : sq.rects(Pal::WOOD_DARK))
            yard = yard || r == Rect{std::floor(r0.x - 2), std::floor(r0.y - 1), std::round(r0.w + 4), 1};
        EXPECT_TRUE(yard) << m;
    }
}

TEST(ShipSails, TornHolesStayPutUntilPatched) {
    GameState g = bare_ship(1);
    ShipRecord& sh = g.ship(0);
    sh.sails.fill(S_FURLED);
    // Index 4 is mast 1, level 1. With the other eight furled, the holes counted below can only
    // come from this sail.
    sh.sails[4] = S_TORN;
    ShipDrawOptions a, b;
    // Two distant times: holes placed from the clock or from a running random source would differ
    // between the two drawings.
    a.t = 0, b.t = 3.7;
    const auto holes_a = log_ship(g, 0, a).rects(HOLE), holes_b = log_ship(g, 0, b).rects(HOLE);
    ASSERT_EQ(holes_a.size(), 3u);
    EXPECT_EQ(holes_a, holes_b);
    const Rect r = Geo::sail_rect(1, 1);
    for (const Rect& h : holes_a) {
        // The holes keep two pixels clear of the left edge and the head, and may reach as far as
        // the right edge.
        EXPECT_GE(h.x, std::floor(r.x) + 2);
        EXPECT_LE(h.x + h.w, std::floor(r.x) + r.w);
        EXPECT_GE(h.y, std::floor(r.y) + 2);
    }
    // The side is part of the key: the other ship's holes fall elsewhere.
    g.ship(1) = sh;
    // Both records are equal at this point, so the side passed to the drawing is all that can move
    // the holes.
    EXPECT_NE(log_ship(g, 1, a).rects(HOLE), holes_a);

    // sh still refers to ship 0, so this changes the ship drawn next and leaves the copy on side 1
    // torn.
    sh.sails[4] = S_PATCHED;
    const CallLog p = log_ship(g, 0, a);
    EXPECT_TRUE(p.rects(HOLE).empty());
    ASSERT_EQ(p.rects(PATCH_A).size(), 1u);
    ASSERT_EQ(p.rects(PATCH_B).size(), 1u);
    EXPECT_EQ(p.rects(PATCH_A)[0].w, 4);
    EXPECT_EQ(p.rects(PATCH_B)[0].w, 5);
    EXPECT_EQ(p.rects(PATCH_A)[0].h, 4);
    EXPECT_EQ(p.rects(PATCH_A.darkened(0.4)).size(), 2u);
}

// The three levels are reduced to one state, the strongest present: torn or burning first, then
// set or patched, then furled, then nothing. {S_PATCHED, S_TORN, S_SET} therefore draws one torn
// polygon with three holes and no patches, while {S_SET, S_FURLED, S_GONE} draws one set polygon.
TEST(ShipSails, ChebecCombinesItsLevelsIntoOneLateen) {
    const Color tint = Pal::SAILS[0];
    struct Case {
        std::array<int, 3> levels;
        size_t set_polys, torn_polys, furled_lines;
        size_t holes, patches;
    };
    const Case cases[] = {
        {{S_TORN, S_FURLED, S_FURLED}, 0, 1, 0, 3, 0},
        {{S_FURLED, S_FURLED, S_FURLED}, 0, 0, 1, 0, 0},
        {{S_GONE, S_GONE, S_GONE}, 0, 0, 0, 0, 0},
        {{S_FURLED, S_GONE, S_FURLED}, 0, 0, 1, 0, 0},
        {{S_SET, S_FURLED, S_GONE}, 1, 0, 0, 0, 0},
        {{S_PATCHED, S_SET, S_SET}, 1, 0, 0, 0, 2},
        {{S_PATCHED, S_TORN, S_SET}, 0, 1, 0, 3, 0},  // torn outranks patched
        {{S_FIRE, S_SET, S_SET}, 0, 1, 0, 3, 0},       // a burning sail shows as torn
        {{77, -4, S_GONE}, 0, 0, 0, 0, 0},             // stray numbers are gone
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.levels[0] << "," << k.levels[1] << "," << k.levels[2]);
        GameState g = bare_ship(3);
        ShipRecord& sh = g.ship(0);
        // Only the main mast stands, so each polygon, hole and patch in the log belongs to the one
        // lateen under test.
        only_mast(sh, 1);
        for (int l = 0; l < 3; ++l) sh.sails[static_cast<size_t>(3 + l)] = k.levels[static_cast<size_t>(l)];
        const CallLog log = log_ship(g);
        size_t set = 0, torn = 0;
        for (const CallLog::Call& c : log.calls) {
            if (c.kind != CallLog::POLY) continue;
            set += c.c == tint;
            // The shade tells the states apart: a set sail is in the plain tint, a torn one is a
            // quarter darker. The total count below then shows that no polygon in some third
            // colour slipped in.
            torn += c.c == tint.darkened(0.25);
        }
        EXPECT_EQ(set, k.set_polys);
        EXPECT_EQ(torn, k.torn_polys);
        EXPECT_EQ(log.count(CallLog::POLY), k.set_polys + k.torn_polys);  // a chébec has no jib
        // The roll of a furled sail is recognised by its shade together with the absence of a sail
        // polygon, so that shade appearing on an open sail does not count as furled.
        EXPECT_EQ(!log.rects(tint.darkened(0.15)).empty() && set + torn == 0, k.furled_lines == 1);
        EXPECT_EQ(log.rects(HOLE).size(), k.holes);
        EXPECT_EQ(log.rects(PATCH_A).size() + log.rects(PATCH_B).size(), k.patches);
    }
}

// The jury mast replaces the main mast on three of the types. Its height is half the full one: the
// main masthead is at -136, 116 above the deck at -20, so the jury head is at -20 - 58 = -78.
TEST(ShipMasts, JuryDamagedAndDown) {
    for (int type : {0, 2, 3}) {
        SCOPED_TRACE(type);
        GameState g = bare_ship(type);
        ShipRecord& sh = g.ship(0);
        sh.masts = {2, 2, 2};
        sh.jury = {false, true, false};
        // Entries 3 to 5 are the main mast's. Only its lowest level is patched and the other two
        // are gone, so patches found in the log belong to the single jury sail.
        sh.sails = {S_SET, S_SET, S_SET, S_PATCHED, S_GONE, S_GONE, S_SET, S_SET, S_SET};
        const CallLog log = log_ship(g);
        const double x = Geo::MAST_LX[1], top = Geo::mast_top(1, true);
        EXPECT_EQ(top, -78);
        // Fresh timber, half height, three lashings.
        bool spar = false;
        // The spar is three wide, centred on the mast, and runs from the jury head to the deck: 78
        // - 20 = 58 rows.
        for (const Rect& r : log.rects(Pal::WOOD_LIGHT)) spar = spar || r == Rect{x - 1, top, 3, -20 - top};
        EXPECT_TRUE(spar);
        size_t lashings = 0;
        for (const Rect& r : log.rects(Pal::ROPE))
            if (r.w == 5 && r.h == 1 && r.x == x - 2) {
                // Lashings sit ten rows apart on a grid that passes through top + 6 = -72, so the
                // remainder must be zero.
                EXPECT_EQ(std::fmod(r.y - (top + 6), 10.0), 0);
                ++lashings;
            }
        EXPECT_EQ(lashings, 3u);
        // No platform, no shrouds on the main: platforms 10/11 wide at hune_y.
        for (const Rect& r : log.rects(Pal::WOOD_DARK)) EXPECT_FALSE(r.y == std::floor(ShipArt::hune_y(1)) && r.w == 11);
        // The main mast's shrouds would fall between x = -16 and -5, and those of the other two
        // masts lie outside that span.
        for (const Rect& r : log.rects(Pal::ROPE.at_alpha(0.9))) EXPECT_FALSE(r.x > x - 10 && r.x < x + 1);
        // One tall sail: patches on the main only, from the lower masthead.
        if (type == 3) {
            // The lateen's yard starts at the jury masthead + 6 (a.y), drawn from a + (-2, -1).
            const double ay = std::lround(top + 6);
            bool yard = false;
            // With the head at -78 this is row -73, and the left end is at -28 - 2 = -30.
            for (const Rect& r : log.rects(Pal::WOOD_DARK)) yard = yard || (r.y == ay - 1 && r.x == std::lround(x - 22) - 2);
            EXPECT_TRUE(yard);
        } else {
            // The third argument asks for the jury sail, which is taller than the normal lowest
            // sail. The patch must lie at least two rows below the head of that taller box.
            const Rect tall = Geo::sail_rect(1, 0, true);
            EXPECT_GT(tall.h, Geo::sail_rect(1, 0).h);
            EXPECT_EQ(log.rects(PATCH_A).size(), 1u);
            EXPECT_GE(log.rects(PATCH_A)[0].y, std::floor(tall.y) + 2);
        }
    }

    // A damaged mast shows splinters and two fishes; a fallen one a stump only.
    GameState g = bare_ship(0);
    ShipRecord& sh = g.ship(0);
    sh.masts = {1, 0, 2};
    sh.sails.fill(S_GONE);
    const CallLog log = log_ship(g);
    // The damage sits at 0.45 of the aft mast's height: -20 - 38.7 = -58.7. The fishes go above
    // and below it, at floor(-61.7) = -62 and floor(-54.7) = -55.
    const double cy = -20 - 0.45 * 86;
    size_t fish = 0;
    for (const Rect& r : log.rects(Pal::ROPE)) fish += r.x == -42 && r.w == 4 && (r.y == std::floor(cy - 3) || r.y == std::floor(cy + 4));
    EXPECT_EQ(fish, 2u);
    bool stump = false, main_spar = false;
    // Stump and spar share colour and left edge, so height separates them: the stump is the ten
    // rows from -30 to the deck at -20, and a taller rectangle there would be a mast still
    // standing.
    for (const Rect& r : log.rects(Pal::MAST)) {
        stump = stump || r == Rect{-7, -30, 3, 10};
        main_spar = main_spar || (r.x == -7 && r.h > 10);
    }
    EXPECT_TRUE(stump);
    EXPECT_FALSE(main_spar);
    // Shrouds end at the rail of the deck their mast stands on: the aft mast's
    // on a raised quarterdeck, never down across the stern windows.
    for (int type = 0; type < ShipArt::N_TYPES; ++type) {
        SCOPED_TRACE(type);
        const CallLog all = log_ship(bare_ship(type));
        const double aft_rail = ShipArt::stern_top(type) + 1;
        // These start far above the picture, so a mast whose shrouds are not found keeps -1e9 and
        // fails the comparisons below instead of passing unnoticed.
        double lowest_aft = -1e9, lowest_main = -1e9;
        for (const Rect& r : all.rects(Pal::ROPE.at_alpha(0.9))) {
            // The x ranges pick out one mast's shrouds each, and y + h - 1 is the last row a
            // rectangle covers.
            if (r.x < -40) lowest_aft = std::max(lowest_aft, r.y + r.h - 1);
            if (r.x > -16 && r.x < -6) lowest_main = std::max(lowest_main, r.y + r.h - 1);
        }
        // Smaller y is higher up, so min picks the raised rail when the quarterdeck stands above
        // the normal rail, and -21 otherwise.
        EXPECT_EQ(lowest_aft, std::min(-21.0, aft_rail));
        EXPECT_EQ(lowest_main, -21);
    }

    // No stay crosses a fallen main mast.
    for (const Rect& r : log.rects(Pal::ROPE.at_alpha(0.85)))
        EXPECT_FALSE(r.x > -38 && r.x < 30 && r.y < -100) << r.x << "," << r.y;
}

// In the first half the ensign comes down, at 0.5 the white flag takes its place, and in the
// second half that one goes up. The offsets fit 9 * (1 - |2u - 1|), rounded: 0.25 gives 4.5 and so
// 5, 0.49 gives 8.82 and so 9. Progress above 1 or NaN counts as finished, and an end flag other
// than "white" leaves the ensign alone.
TEST(ShipEnsign, WhiteFlagChangesInTwoHalves) {
    struct Case {
        std::string_view end_flag;
        double u;
        bool white;
        int lowered;
    };
    const Case cases[] = {
        {"", 0.3, false, 0},      {"white", 0, false, 0},   {"white", 0.25, false, 5},
        {"white", 0.49, false, 9}, {"white", 0.5, true, 9},  {"white", 0.75, true, 5},
        {"white", 1, true, 0},    {"white", 4, true, 0},    {"white", NAN, true, 0},
        {"noir", 0.25, false, 0},
    };
    for (int type : {0, 2}) {
        const double st = ShipArt::stern_top(type);
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << type << " " << k.end_flag << " " << k.u);
            GameState g = bare_ship(type);
            g.ship(0).flag = 1;  // horizontal bands
            ShipDrawOptions opt;
            opt.end_flag = k.end_flag, opt.end_u = k.u;
            const CallLog log = log_ship(g, 0, opt);
            // The column at the staff (i = 10) hardly waves: its top is the flag's top.
            double top = NAN;
            // Column 10 is at x = -70 + 10 = -60. The height and row limits keep out other
            // one-pixel strips in that column, and the isnan test keeps the first match only, so
            // later bands of the same column do not overwrite the top.
            for (const CallLog::Call& c : log.calls)
                if (c.kind == CallLog::RECT && c.r.x == -60 && c.r.w == 1 && c.r.h >= 3 && c.r.y < st - 4 &&
                    std::isnan(top))
                    top = c.r.y;
            EXPECT_EQ(top, st - 16 + k.lowered);
            // A flag is drawn as 11 columns, so a white one leaves exactly 11 rectangles of its
            // colour.
            EXPECT_EQ(log.rects(ShipArt::WHITE_FLAG).size(), k.white ? 11u : 0u);
        }
    }
    // The three patterns of the ensign, at rest (t = 0 hardly waves column 10).
    const auto& cols = Pal::FLAG_COLORS;
    for (int f = 0; f < 6; ++f) {
        GameState g = bare_ship(0);
        g.ship(0).flag = f;
        const Image im = render_ship(g);
        const int y0 = -50;
        // Reads the flag's cell (i, j) with the ripple undone. The ripple fades towards the staff:
        // column 2 shifts by 0.64, rounded to 1, while column 10 shifts by 0.05, rounded to 0.
        const auto ink = [&](int i, int j) { return at(im, -70 + i, y0 + j + static_cast<int>(std::lround(0.8 * std::sin(0.7 * i) * (1 - i / 11.0)))); };
        const auto& c = cols[static_cast<size_t>(f)];
        // The pattern repeats every three flags while the colours follow f itself, so flags 0 and
        // 3 share upright bands but may differ in colour.
        switch (f % 3) {
            case 0:
                EXPECT_EQ(ink(0, 3), Rgba8::of(c[0]));
                EXPECT_EQ(ink(5, 3), Rgba8::of(c[1]));
                EXPECT_EQ(ink(9, 3), Rgba8::of(c[2]));
                break;
            case 1:
                EXPECT_EQ(ink(4, 1), Rgba8::of(c[0]));
                EXPECT_EQ(ink(4, 4), Rgba8::of(c[1]));
                EXPECT_EQ(ink(4, 6), Rgba8::of(c[2]));
                break;
            // A cross on a plain field: column 5 and row 3 belong to its arms, cell (1, 1) to the
            // field.
            default:
                EXPECT_EQ(ink(5, 0), Rgba8::of(c[1]));
                EXPECT_EQ(ink(1, 3), Rgba8::of(c[1]));
                EXPECT_EQ(ink(1, 1), Rgba8::of(c[0]));
                break;
        }
    }
}

// The record is loaded so that each layer leaves at least one call in a colour of its own. The
// layers are then compared by their index in the log, where a higher index means drawn later and
// so on top.
TEST(ShipLayers, BackToFront) {
    GameState g = bare_ship(0);
    ShipRecord& sh = g.ship(0);
    sh.pavillon = PAV_NOIR, sh.rum = 2, sh.nets = true;
    sh.fires = {0, 0, 0, 2, 0, 0, 0, 0};
    sh.ports = {{0, 2}};
    sh.guns = {C_EMPTY};
    sh.holes = {{3, 1, 0, 0}};
    const SailorEntry crew[] = {{{0, -20}, 5, "stand", false}, {{-22, -4}, 6, "port", false}, {{-5, 6}, 7, "row", false}};
    ShipDrawOptions opt;
    opt.sailors = crew;
    opt.t = 0.4;
    const CallLog log = log_ship(g, 0, opt);
    const int jib = log.first(Pal::SAILS[0].darkened(0.08), CallLog::POLY);
    const int stay = log.first(Pal::ROPE.at_alpha(0.85));
    const int flag = log.first(Pal::ROPE);  // the halyard, or the first lashing
    const int barrel = log.first(Color::rgb(0x8a5a2b));
    const int sailor = log.first(ShipArt::SAILOR_OUTLINE);
    int hull = -1;
    // The hull is found as the first plain blit, since it is copied from a texture and has no
    // colour to search for.
    for (size_t i = 0; i < log.calls.size() && hull < 0; ++i)
        if (log.calls[i].kind == CallLog::BLIT) hull = static_cast<int>(i);
    const int port = log.first(Color::rgb(0x3a2418));
    const int hole = log.first(Color::rgb(0x0c0806));
    const int cross = log.first(Color::rgb(0x9b1d1d));
    const int lamp = log.first(Color::rgb(0xe6d7a8));
    const int bowsprit = log.first(Pal::MAST_LIGHT);
    const int shroud = log.first(Pal::ROPE.at_alpha(0.9));
    const int net = log.first(Color::rgb(0x6b5a3a).at_alpha(0.9));
    const int fire = log.last(Pal::FIRE[3]);
    // The masts use this colour as well and come much earlier, so the last call is taken to get
    // the staff.
    const int staff = log.last(Pal::MAST);
    const int order[] = {jib, stay, barrel, sailor, hull, port, hole, cross, lamp, shroud, net, fire, staff};
    // A layer that was not drawn gives -1, which would pass as coming before its neighbour, so
    // presence is checked first.
    for (int i : order) EXPECT_GE(i, 0);
    for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]) << "layer " << i;
    EXPECT_LT(flag, barrel);
    EXPECT_LT(hull, bowsprit);
    EXPECT_LT(bowsprit, shroud);
    // Gunners in a lower port and rowers are not drawn on deck: one sailor's outline only.
    for (const Rect& r : log.rects(ShipArt::SAILOR_OUTLINE)) {
        // The box around the standing sailor at (0, -20). The gunner at x = -22 or the rower at y
        // = 6 would fall outside it.
        EXPECT_GE(r.x, -5);
        EXPECT_LE(r.x + r.w, 5);
        EXPECT_LE(r.y + r.h, -18);
    }
}

// A record full of nonsense: every index out of its table, every count huge
// or negative, every option non-finite. It draws, inside the ship's frame.
TEST(ShipHostile, NonsenseRecordDrawsSanely) {
    // The same record goes through the ship, its reflection and the crew positions, so each of
    // them has to bring a bad index or count back into range by itself.
    GameState g = bare_ship(0);
    ShipRecord& sh = g.ship(0);
    sh.type = -9999, sh.hull = 77, sh.stripe = -3, sh.trim = 1 << 30, sh.sail_tint = -1, sh.figure = 99, sh.flag = -7;
    sh.windows = 1 << 30, sh.lanterns = -1 << 30, sh.sb = -55, sh.chests = 1 << 30, sh.coins = -1, sh.rum = INT64_MIN;
    sh.moral = INT64_MAX;
    sh.masts = {-5, 99, 1};
    sh.sails = {-1, 99, S_FIRE, 1 << 30, S_TORN, S_PATCHED, -1 << 30, S_SET, 6};
    sh.fires = {-1, 99, 2, 1 << 30, 0, 0, -1 << 30, 1};
    sh.scorch = {1 << 30, -1, 3, 99, 0, 0, 0, 0};
    sh.pavillon = 99;
    sh.boat.state = -4;
    for (int i = 0; i < 12; ++i) sh.ports.push_back({i * 37 - 200, i * 1000 - 3000}), sh.guns.push_back(i * 13 - 40);
    for (int i = 0; i < 17; ++i) sh.holes.push_back({i * 999 - 8000, i - 8, i % 3 - 1, i * 111 - 900});
    for (int i = 0; i < 32; ++i) sh.crew.push_back({INT64_MIN + i, -i * 1000000, i - 10, i * 1000 - 16000});
    std::vector<SailorEntry> figures;
    // The figures are placed by post_pos, which needs the crew, ports and guns filled in above.
    // The divisor starts at 1, so dividing INT64_MIN cannot overflow as it would with -1.
    for (int i = 0; i < 32; ++i) figures.push_back({ShipArt::post_pos(g, 0, i), INT64_MIN / (i + 1), "?", i % 2 == 0});
    figures.push_back({{NAN, INFINITY}, 3, "stand", false});
    for (double t : {0.0, double(NAN), 1e300, -double(INFINITY)}) {
        SCOPED_TRACE(t);
        ShipDrawOptions opt;
        // One value feeds the clock, the night, the wind and both flag animations. For t = 1e300
        // the product 1e309 is beyond the range of a double, so the wind becomes infinite while t
        // stays finite.
        opt.t = t, opt.night = t, opt.wind_local = t * 1e9, opt.pav = "noir", opt.pav_h = t;
        opt.end_flag = "white", opt.end_u = t;
        opt.sailors = figures;
        Image im(400, 300);
        Canvas c(im);
        c.set_transform({200, 200});
        ShipArt::draw_ship(c, g, 0, opt);
        c.set_transform({200, 0});
        ShipArt::reflection(c, sh, t, 1, t, 210);
        // Everything stays within the ship's reach.
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.get(x, y).a > 0) {
                    // Relative to the origin at (200, 200) the limits are -80 to 82 across and
                    // -150 to 40 down. The image is larger on each side, so a stray pixel lands
                    // inside it and is caught rather than clipped away.
                    ASSERT_GE(x, 200 - 80) << x << "," << y;
                    ASSERT_LE(x, 200 + 82) << x << "," << y;
                    ASSERT_GE(y, 200 - 150) << x << "," << y;
                    ASSERT_LE(y, 200 + 40) << x << "," << y;
                }
    }
    // The crew has indices 0 to 31, so both ends of this loop ask for sailors who do not exist and
    // must still get a finite place on the ship.
    for (int i = -3; i < 40; ++i) {
        const Vec2 p = ShipArt::post_pos(g, 0, i);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_GE(p.x, -60);
        EXPECT_LE(p.x, 60);
    }
}

// A width or height that is zero, negative or not finite gives no flame, and neither does a width
// of 1. A huge but finite width still draws, with the number of calls held down.
TEST(ShipFire, FlamesOfNoSizeDrawNothingAndNothingIsNaN) {
    struct Case {
        double width, height;
        bool drawn;
    };
    const Case cases[] = {{0, 0, false}, {0, 10, false}, {1, 10, false}, {9, 0, false},  {NAN, 10, false},
                          {9, INFINITY, false}, {-5, 10, false}, {9, 15, true}, {1e12, 10, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << " x " << k.height);
        CallLog log;
        ShipArt::_flames(log, 0, 0, k.width, k.height, 0.35, 3);
        size_t flames = 0;
        for (const CallLog::Call& c : log.calls) {
            ASSERT_TRUE(std::isfinite(c.r.x) && std::isfinite(c.r.y) && std::isfinite(c.r.w) && std::isfinite(c.r.h));
            // Only calls taller than one row count as flames, so single-row marks do not make an
            // empty fire look drawn.
            flames += c.r.h > 1;
        }
        EXPECT_EQ(flames > 0, k.drawn);
        // At most 803 calls, which is what keeps the width of 1e12 from running on almost without
        // end.
        EXPECT_LE(log.calls.size(), 4u * 200 + 3);
    }
    // Smoke of any level rises in three to five puffs.
    for (int f : {-7, 0, 1, 2, 99}) {
        CallLog log;
        ShipArt::_smoke(log, 0, -30, f, 1.1, 2);
        // The smoke starts at y = -30, and levels outside the normal range must still give finite
        // puffs that stay above -20.
        for (const CallLog::Call& c : log.calls) ASSERT_TRUE(std::isfinite(c.r.y) && c.r.y < -20) << f;
    }
}

namespace {
// The four reference ships: each type in a plight that shows most of its parts.
GameState reference(int type) {
    // The type also varies paint and fittings: the stripe runs 1, 3, 5, 1 and the trim 0, 1, 2, 0
    // over the four types, and only type 1 has nets. Each value here feeds a pinned digest, so
    // changing one changes the expected pictures.
    GameState g = bare_ship(type);
    ShipRecord& sh = g.ship(0);
    sh.hull = type, sh.stripe = (2 * type + 1) % 6, sh.trim = type % 3, sh.figure = type + 1, sh.flag = type;
    sh.sail_tint = type, sh.windows = 5, sh.lanterns = 3, sh.moral = 12;
    sh.ports = {{0, 1}, {0, 3}, {1, 2}, {1, 5}};
    sh.guns = {C_LOADED, C_EMPTY, C_DOUBLE, C_LOADED};
    sh.holes = {{2, 0, 0, 1}, {4, 1, 1, -2}};
    sh.sails = {S_SET, S_TORN, S_FURLED, S_PATCHED, S_SET, S_SET, S_SET, S_SET, S_GONE};
    sh.masts = {2, 1, 2};
    sh.fires = {0, 0, 0, 0, 1, 0, 0, 0};
    sh.scorch = {0, 2, 0, 0, 1, 0, 0, 0};
    sh.rum = 2, sh.chests = 4, sh.coins = 6, sh.nets = type == 1;
    sh.pavillon = type == 0 ? PAV_NOIR : type == 1 ? PAV_ROUGE : type == 2 ? PAV_OR : PAV_NONE;
    sh.boat.state = B_ABOARD;
    sh.crew = {{1, 12, GUN, 0}, {2, 1000026, GUN, 2}, {3, 240, RIG, 1}, {4, 77, TOP, 2},
               {5, 9001, HELM, 0}, {6, 445, DECK, 3}, {7, 63, HOLD, 0}};
    return g;
}
}  // namespace

TEST(ShipDigest, ReferenceShips) {
    // A change to any of these pictures must be looked at and then pinned again.
    const uint64_t want[] = {691058654326649043ull, 8578603399378360552ull, 14226641457646820321ull,
                             16699743894873540880ull};
    for (int type = 0; type < ShipArt::N_TYPES; ++type) {
        const GameState g = reference(type);
        // The options keep only a view of this array, so it has to outlive the drawing. It has
        // eight places for a crew of seven; a larger crew needs a larger array.
        std::array<SailorEntry, 8> figs{};
        size_t n = 0;
        for (size_t i = 0; i < g.ship(0).crew.size(); ++i) {
            const SailorRecord& s = g.ship(0).crew[i];
            // Only for a gunner is s.index a port number. Sailor 0 serves port 0 on deck 0 and
            // sailor 1 serves port 2 on deck 1, which changes the pose; the others are given deck
            // 1.
            const int deck = s.post == GUN ? g.ship(0).ports[static_cast<size_t>(s.index)].deck : 1;
            figs[n++] = {ShipArt::post_pos(g, 0, static_cast<int>(i)), s.look, ShipArt::post_pose(s.post, deck), i == 5};
        }
        ShipDrawOptions opt;
        // Time, wind and night are fixed because the digest covers each byte of each pixel, in
        // order.
        opt.t = 1.25, opt.wind_local = 1.5, opt.night = 0.25;
        opt.sailors = {figs.data(), n};
        const uint64_t d = image_digest(render_ship(g, 0, opt));
        EXPECT_EQ(d, want[type]) << ShipArt::TYPE_NAMES[static_cast<size_t>(type)] << " 0x" << std::hex << d;
    }
}
