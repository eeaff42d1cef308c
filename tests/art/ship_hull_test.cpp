// The hull and what is fixed to it: profile, texture and its cache, stern,
// cargo, ports, holes, crew posts and the reflection.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "art/pal.h"
#include "ship_probe.h"

namespace {
Rgba8 rgb(uint32_t v) { return Rgba8::of(Color::rgb(v)); }
}  // namespace

TEST(ShipProfile, TypesProfilesAndKeel) {
    // One vocabulary: the art reads the rules' own table.
    EXPECT_EQ(&ShipArt::TYPE_NAMES, &ShipTypes::TYPE_NAMES);
    EXPECT_EQ(ShipArt::type_of(7), 3);
    EXPECT_EQ(ShipArt::type_of(-2), 0);
    EXPECT_EQ(ShipArt::TYPE_NAMES[static_cast<size_t>(ShipArt::type_of(7))], "chébec");
    GameState g = bare_ship();
    g.ship(0).type = 7;
    EXPECT_EQ(ShipArt::type_of(g.ship(0)), 3);
    g.ship(0).type = -5;
    EXPECT_EQ(ShipArt::type_of(g.ship(0)), 0);
    // Drawn as the type it is clamped to, rig and all.
    const std::pair<int, int> same[] = {{7, 3}, {-5, 0}, {1 << 30, 3}};
    for (const auto& [raw, type] : same) {
        GameState a = bare_ship(raw), b = bare_ship(type);
        EXPECT_EQ(image_digest(render_ship(a)), image_digest(render_ship(b))) << raw;
    }

    struct Row {
        int type;
        double castle, fore, aft, waist, bow;
    };
    const Row rows[] = {
        {0, -34, 36, -34, -22, -26}, {1, -40, 40, -28, -22, -24}, {2, -44, 44, -25, -21, -23},
        {3, -38, 40, -30, -21, -25}, {7, -38, 40, -30, -21, -25}, {-1, -34, 36, -34, -22, -26},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(ShipArt::castle_x(r.type), r.castle);
        EXPECT_EQ(ShipArt::fore_x(r.type), r.fore);
        // Both bounds are exclusive: the break's own column is waist.
        EXPECT_EQ(ShipArt::deck_top(r.castle, r.type), r.waist);
        EXPECT_EQ(ShipArt::deck_top(r.castle - 1, r.type), r.aft);
        EXPECT_EQ(ShipArt::deck_top(r.fore, r.type), r.waist);
        EXPECT_EQ(ShipArt::deck_top(r.fore + 0.5, r.type), r.bow);
        EXPECT_EQ(ShipArt::stern_top(r.type), r.aft);
        EXPECT_EQ(ShipArt::hull_top(10, r.type), r.waist);
    }
    EXPECT_DOUBLE_EQ(ShipArt::hull_bottom(0), 10);
    EXPECT_DOUBLE_EQ(ShipArt::hull_bottom(58), -15.2);
    EXPECT_DOUBLE_EQ(ShipArt::hull_bottom(-58), -4.4);
    EXPECT_DOUBLE_EQ(ShipArt::hune_y(1), -136 + 0.24 * 116);
}

TEST(ShipHull, TextureColumnRuns) {
    const Color base = Pal::HULLS[0][0], dark = Pal::HULLS[0][1], light = Pal::HULLS[0][2];
    const Color plank = blend(base, dark, 0.55), band = Pal::STRIPES[0];
    struct Run {
        Color c;
        int n;
    };
    // Midships of a galion 0_0_0, from the gilt top row down to the keel.
    const Run galion[] = {{Pal::GOLD, 1}, {light, 1}, {base, 2},  {plank, 1},
                          {dark, 2},      {plank, 1}, {base, 2},  {plank, 1},
                          {band.lightened(0.15), 1},  {band, 2},  {base, 2},
                          {plank, 1},     {base, 2},  {dark, 2},  {base, 1},
                          {plank, 1},     {Color::rgb(0x3e6b5a), 9}};
    const Image im = ShipArt::_paint_hull(0, 0, 0, 0);
    ASSERT_EQ(im.width(), 121);
    ASSERT_EQ(im.height(), 50);
    int y = 14;
    for (const Run& r : galion)
        for (int k = 0; k < r.n; ++k, ++y) EXPECT_EQ(im.get(60, y), Rgba8::of(r.c)) << "row " << y;
    EXPECT_EQ(y, 46);
    EXPECT_EQ(im.get(60, 46).a, 0);
    EXPECT_EQ(im.get(60, 13).a, 0);

    // The frégate's wide band replaces the narrow one: rows -15 to -8.
    const Image fr = ShipArt::_paint_hull(0, 0, 0, 1);
    EXPECT_EQ(fr.get(60, 36 - 15), Rgba8::of(dark));
    EXPECT_EQ(fr.get(60, 36 - 8), Rgba8::of(dark));
    for (int fy = -14; fy <= -9; ++fy) EXPECT_EQ(fr.get(60, 36 + fy), Rgba8::of(band.lightened(0.1))) << fy;
    // The bow rakes down, the stern too; both ends stay inside the texture.
    // At x 58 the deck is at -26 + 1.5 × 4; at x -58 the quarterdeck -34 + 2.
    EXPECT_EQ(im.get(118, 36 - 21).a, 0);
    EXPECT_EQ(im.get(118, 36 - 20), Rgba8::of(Pal::GOLD));
    EXPECT_EQ(im.get(118, 36 - 16), Rgba8::of(dark));  // the upper wale runs to the stem
    EXPECT_EQ(im.get(118, 36 - 15).a, 0);
    EXPECT_EQ(im.get(2, 36 - 33).a, 0);
    EXPECT_EQ(im.get(2, 36 - 32), Rgba8::of(Pal::GOLD));
}

TEST(ShipHull, CacheSharesLooksAndStaysBounded) {
    GameState g = bare_ship();
    g.ship(0).hull = 2, g.ship(1).hull = 2;
    EXPECT_EQ(ShipArt::hull_key(g.ship(0)), "2_0_1_0");
    EXPECT_EQ(ShipArt::hull_texture(g.ship(0)).id(), ShipArt::hull_texture(g.ship(1)).id());
    g.ship(1).stripe = 3;
    EXPECT_NE(ShipArt::hull_texture(g.ship(0)).id(), ShipArt::hull_texture(g.ship(1)).id());

    // Every look, then hostile ones that fall back onto them: never more than 360.
    ShipRecord sh = g.ship(0);
    for (int h = -1; h <= 5; ++h)
        for (int s = -1; s <= 6; ++s)
            for (int t = -1; t <= 3; ++t)
                for (int ty = -2; ty <= 5; ++ty) {
                    sh.hull = h, sh.stripe = s, sh.trim = t, sh.type = ty;
                    ASSERT_TRUE(ShipArt::hull_texture(sh));
                    ASSERT_LE(ShipArt::hull_cache_size(), ShipArt::HULL_CACHE_MAX);
                }
    EXPECT_EQ(ShipArt::hull_cache_size(), 360u);
    sh.hull = 99, sh.stripe = -7, sh.trim = 1000, sh.type = 9;
    EXPECT_EQ(ShipArt::hull_key(sh), "4_0_2_3");
}

TEST(ShipStern, WindowsTrimAndLanternsPerType) {
    const Color pane_day = Color::rgb(0x2a3a4a), pane_night = Color::rgb(0xffd37a);
    const Color lamp_day = Color::rgb(0xe6d7a8), lamp_night = Color::rgb(0xffcf5a);
    struct Case {
        int type, windows, lanterns;
        size_t want_windows, want_lamps;
        bool trim_line;
    };
    const Case cases[] = {
        {0, 5, 2, 5, 2, true},  // the galion's quarterdeck holds five
        {1, 5, 3, 4, 3, true},  // the fifth would stand beyond castle_x - 3
        {2, 5, 3, 0, 1, false}, // the goélette: no window, no trim line, one lantern
        {3, 5, 1, 4, 1, true},
        {0, 3, 1, 3, 1, true},
        {0, 99, 99, 5, 3, true},  // hostile counts stop at the table's top
        {1, -4, -4, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " windows " << k.windows);
        GameState g = bare_ship(k.type);
        g.ship(0).windows = k.windows, g.ship(0).lanterns = k.lanterns;
        const CallLog day = log_ship(g);
        const double st = ShipArt::stern_top(k.type);
        size_t panes = 0;
        for (const Rect& r : day.rects(pane_day)) {
            EXPECT_EQ(r.w, 2);
            EXPECT_EQ(r.h, 3);
            EXPECT_EQ(r.y, st + 4);
            EXPECT_LE(r.x, ShipArt::castle_x(k.type) - 3);
            ++panes;
        }
        EXPECT_EQ(panes, k.want_windows);
        EXPECT_EQ(day.rects(lamp_day).size(), k.want_lamps);
        const Color gold = ShipArt::TRIMS[1];
        bool line = false;
        for (const Rect& r : day.rects(gold))
            line = line || (r.x == -58 && r.y == st + 8 && r.w == ShipArt::castle_x(k.type) + 58);
        EXPECT_EQ(line, k.trim_line);

        ShipDrawOptions dusk;
        dusk.night = 0.3;  // lanterns lit, windows not yet
        const CallLog d = log_ship(g, 0, dusk);
        EXPECT_EQ(d.rects(lamp_night).size(), k.want_lamps);
        EXPECT_EQ(d.rects(pane_day).size(), k.want_windows);
        ShipDrawOptions night;
        night.night = 0.5;
        EXPECT_EQ(log_ship(g, 0, night).rects(pane_night).size(), k.want_windows);
    }
}

TEST(ShipCargo, CoinsBarrelsChestsAndTheLongboat) {
    struct Case {
        int64_t rum;
        int coins, chests;
        double want_barrels, want_coins, want_chests;
    };
    const Case cases[] = {
        {6, 10, 5, 4, 9, 5}, {2, 3, 2, 2, 3, 2}, {0, 0, 0, 0, 0, 0}, {-3, -8, -1, 0, 0, 0},
        {int64_t{1} << 40, 1 << 30, 1 << 30, 4, 9, 5},
    };
    for (int type = 0; type < ShipArt::N_TYPES; ++type)
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << " rum " << k.rum << " coins " << k.coins);
            GameState g = bare_ship(type);
            ShipRecord& sh = g.ship(0);
            sh.figure = 4;  // the white bird: none of the cargo's colours
            sh.rum = k.rum, sh.coins = k.coins, sh.chests = k.chests;
            const CallLog log = log_ship(g);
            // A barrel has eight stave pixels, a chest thirteen of wood.
            EXPECT_EQ(log.area(Color::rgb(0x8a5a2b)), 8 * k.want_barrels);
            EXPECT_EQ(log.area(Color::rgb(0x6b3b1f)), 13 * k.want_chests);
            // The coin pile lies on the waist against the quarterdeck's break.
            double coins = 0;
            for (const Color& gc : {Pal::GOLD, Pal::GOLD_DARK})
                for (const Rect& r : log.rects(gc)) {
                    if (r.w != 2 || r.h != 1) continue;
                    ++coins;
                    EXPECT_GE(r.x, ShipArt::castle_x(type));
                    EXPECT_LT(r.x, ShipArt::fore_x(type));
                    EXPECT_GE(r.y, ShipArt::deck_top(0, type) - 3);
                    EXPECT_LT(r.y, ShipArt::deck_top(0, type));
                }
            EXPECT_EQ(coins, k.want_coins);
        }
    GameState g = bare_ship();
    EXPECT_EQ(log_ship(g).rects(Pal::WOOD_LIGHT.lightened(0.2)).size(), 0u);
    g.ship(0).boat.state = B_ABOARD;
    const CallLog log = log_ship(g);
    ASSERT_EQ(log.rects(Pal::WOOD_LIGHT.lightened(0.2)).size(), 1u);
    EXPECT_EQ(log.rects(Pal::WOOD_LIGHT.lightened(0.2))[0], (Rect{8, -25, 18, 1}));
}

TEST(ShipHoles, OpenHolesShowWaterPatchesDoNot) {
    GameState g = bare_ship();
    ShipRecord& sh = g.ship(0);
    sh.holes = {{3, 0, 0, 0}, {5, 1, 0, 2}};
    const Vec2 lo = ShipArt::hole_pos(sh.holes[0]), hi = ShipArt::hole_pos(sh.holes[1]);
    EXPECT_EQ(lo, (Vec2{-7, -5}));
    EXPECT_EQ(hi, (Vec2{23, -13}));
    Image im = render_ship(g);
    EXPECT_EQ(at(im, -7, -4), Rgba8::of(Pal::WATER_HI));
    EXPECT_EQ(at(im, -7, -5), rgb(0x0c0806));
    EXPECT_EQ(at(im, -9, -5), rgb(0x0c0806));
    EXPECT_EQ(at(im, -5, -3), Rgba8::of(Pal::WOOD_LIGHT));
    EXPECT_NE(at(im, 23, -12), Rgba8::of(Pal::WATER_HI));  // the upper row lets no water in

    sh.holes[0].patched = 1;
    im = render_ship(g);
    EXPECT_EQ(at(im, -7, -5), rgb(0xb48a55));
    EXPECT_EQ(at(im, -7, -4), rgb(0x8a6538));
    EXPECT_EQ(at(im, -9, -6), Rgba8::of(Pal::IRON));
    EXPECT_EQ(at(im, -4, -6), Rgba8::of(Pal::IRON));
    for (int y = -8; y <= -2; ++y)
        for (int x = -10; x <= -3; ++x) EXPECT_NE(at(im, x, y), Rgba8::of(Pal::WATER_HI)) << x << "," << y;

    // Hostile holes land on the hull's cells and its two rows.
    sh.holes = {{-40, 9, 3, 1000}, {99, -9, 0, -1000}};
    for (const HoleRecord& h : sh.holes) {
        const Vec2 p = ShipArt::hole_pos(h);
        EXPECT_GE(p.x, Geo::cell_lx(0) - 7);
        EXPECT_LE(p.x, Geo::cell_lx(Geo::CELLS - 1) + 7);
        EXPECT_TRUE(p.y == -5 || p.y == -13);
    }
}

TEST(ShipPorts, MannedAndUnmannedLook) {
    const Rgba8 face = Rgba8::of(Pal::SKINS[0].darkened(0.2));
    struct Case {
        int deck, gun;
        bool manned;
        Rgba8 inner;  // the pixel (x + 1, y + 1) of the port
        Rgba8 lid;    // the pixel (x + 2, y) of the port
    };
    const Case cases[] = {
        {0, C_LOADED, true, face, rgb(0x2a0f0b)},
        {0, C_LOADED, false, rgb(0x2a0f0b), rgb(0x2a0f0b)},
        {1, C_LOADED, true, rgb(0x2a0f0b), rgb(0x2a0f0b)},  // an upper gunner stands on deck
        {0, C_DOUBLE, true, face, rgb(0x2a0f0b)},
        {0, C_EMPTY, true, rgb(0x8a2a1e), rgb(0x5a1f16)},
        {0, C_EMPTY, false, rgb(0x3a2418), rgb(0x3a2418)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "deck " << k.deck << " gun " << k.gun << " manned " << k.manned);
        GameState g = bare_ship();
        ShipRecord& sh = g.ship(0);
        sh.ports = {{k.deck, 3}};
        sh.guns = {k.gun};
        if (k.manned) sh.crew = {{1, 0, GUN, 0}};
        const Image im = render_ship(g);
        const Vec2 p = Geo::port_local(k.deck, 3);
        const int x = static_cast<int>(p.x) - 2, y = static_cast<int>(p.y) - 1;
        EXPECT_EQ(at(im, x + 1, y + 1), k.inner);
        EXPECT_EQ(at(im, x + 2, y), k.lid);
        const bool open = k.gun != C_EMPTY;
        EXPECT_EQ(at(im, x + 1, y - 2) == rgb(0x8a2a1e), open);  // the raised lid
        EXPECT_EQ(at(im, x + 5, y + 1) == Rgba8::of(Pal::IRON_LIGHT), open);
        EXPECT_EQ(at(im, x + 6, y + 1) == rgb(0xff6a2a), k.gun == C_DOUBLE);
        EXPECT_EQ(at(im, x - 1, y - 1) == rgb(0x1b0d08), !open);
    }
}

TEST(ShipPosts, WhereEachPostStands) {
    GameState g = bare_ship(1);
    ShipRecord& sh = g.ship(0);
    sh.ports = {{0, 2}, {1, 5}};
    sh.guns = {C_LOADED, C_LOADED};
    sh.crew = {
        {10, 0, HOLD, 0}, {11, 0, GUN, 0}, {12, 0, GUN, 1},  {13, 0, RIG, 2}, {14, 0, TOP, 1},
        {15, 0, HOLD, 0}, {16, 0, HELM, 0}, {17, 0, BOAT, 3}, {18, 0, DECK, 4}, {19, 0, DECK, 1},
        {-3, 0, DECK, 2}, {20, 0, GUN, 9},  {21, 0, RIG, -4}, {22, 0, TOP, 77}, {23, 0, DECK, 1000},
        {24, 0, 42, 0},
    };
    const double waist = ShipArt::deck_top(0, 1);
    const Vec2 want[] = {
        {-26, -20},                                // first pump hand
        {-22, -4},                                 // lower gunner, in the port
        {20, -20},                                 // upper gunner, on deck
        {28, -20 - 0.33 * 100},                    // in the fore shrouds
        {-7, -136 + 0.24 * 116},                   // main top
        {-21, -20},                                // second pump hand, 5 px on
        {-51, ShipArt::stern_top(1)},              // helm
        {-5, 6},                                   // rowing, beside the hull
        {7, waist + 2},                            // deck: cell 4, id 18 → 7·18 mod 11 = 5
        {-35 + 1 - 5, ShipArt::deck_top(-39, 1) + 2},  // cell 1, id 19 → 1
        {-21 + 1 - 5, waist + 2},                  // a negative id still wobbles within 0..10
        {-4, waist + 2},                           // a gunner without a port stands on deck
        {-46, -20 - 0.33 * 86},                    // a mast below 0 is mast 0
        {33, ShipArt::hune_y(2)},                  // above 2 is mast 2
        {49 + 7 - 5, ShipArt::deck_top(51, 1) + 2},  // cell 1000 is the last cell; 7·23 mod 11 = 7
        {-49 + 3 - 5, ShipArt::deck_top(-51, 1) + 2},  // an unknown post stands on its cell, as DECK
    };
    for (size_t i = 0; i < std::size(want); ++i) {
        const Vec2 p = ShipArt::post_pos(g, 0, static_cast<int>(i));
        EXPECT_DOUBLE_EQ(p.x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(p.y, want[i].y) << i;
    }
    // Hostile cells and posts and indices out of the crew all stand on the ship.
    for (int ci : {14, 15, -1, 16, 1000}) {
        const Vec2 p = ShipArt::post_pos(g, 0, ci);
        EXPECT_GE(p.x, -58) << ci;
        EXPECT_LE(p.x, 58) << ci;
        EXPECT_EQ(p.y, ShipArt::deck_top(p.x, 1) + 2) << ci;
    }

    struct Pose {
        int post, deck;
        std::string_view want;
    };
    const Pose poses[] = {{GUN, 0, "port"}, {GUN, 1, "stand"}, {RIG, 1, "climb"}, {HOLD, 1, "pump"},
                          {HELM, 1, "helm"}, {BOAT, 1, "row"},   {DECK, 0, "stand"}, {TOP, 0, "stand"},
                          {-3, 0, "stand"}};
    for (const Pose& p : poses) EXPECT_EQ(ShipArt::post_pose(p.post, p.deck), p.want) << p.post;
    EXPECT_EQ(ShipArt::post_pose(GUN), "stand");
}

TEST(ShipReflection, TwelveRowsThatNeverLeaveTheTexture) {
    GameState g = bare_ship();
    const uint64_t tex = ShipArt::hull_texture(g.ship(0)).id();
    struct Case {
        double water;
        size_t rows;
    };
    const Case cases[] = {
        {1, 12}, {0, 12}, {-20, 12}, {-28, 8}, {-36, 0}, {-1e9, 0}, {3, 12}, {20, 6}, {1e9, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.water);
        CallLog log;
        ShipArt::reflection(log, g.ship(0), 0.7, 1, k.water, 220);
        ASSERT_EQ(log.calls.size(), k.rows);
        double last_alpha = 1;
        for (size_t r = 0; r < log.calls.size(); ++r) {
            const CallLog::Call& c = log.calls[r];
            EXPECT_EQ(c.kind, CallLog::REGION);
            EXPECT_EQ(c.tex, tex);
            EXPECT_GE(c.src.y, 0);
            EXPECT_LT(c.src.y, ShipArt::HULL_H);
            EXPECT_EQ(c.src.h, 1);
            EXPECT_EQ(c.src.w, 121);
            EXPECT_EQ(c.r.h, 1);
            EXPECT_LT(c.c.a, last_alpha);
            last_alpha = c.c.a;
            EXPECT_LE(std::fabs(c.r.x + 60), 1);  // it wavers by a pixel at most
        }
        if (k.water == 1 && !log.calls.empty()) {
            EXPECT_EQ(log.calls[0].src.y, 36);  // the row just above the water line
            EXPECT_EQ(log.calls[0].r.y, 220);
            EXPECT_DOUBLE_EQ(log.calls[0].c.a, 0.34);
        }
    }
    CallLog none;
    ShipArt::reflection(none, g.ship(0), NAN, 1, 1, 220);
    ShipArt::reflection(none, g.ship(0), 0, 1, INFINITY, 220);
    EXPECT_TRUE(none.calls.empty());
}
