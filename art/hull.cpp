// Everything fixed to the hull: the hull itself, gun ports, holes, the
// powder-room cross, the stern, figurehead and bowsprit, deck cargo, nets,
// and the fires with their smoke.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/pal.h"
#include "art/sea_art.h"
#include "art/ship_art.h"
#include "rules/game_state.h"

namespace {
// Compares in 64 bits before narrowing, so a huge record value lands on a limit instead of
// wrapping: 4294967297 clamped to 0..4 gives 4, not 1.
int clampi(int64_t v, int lo, int hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }
double nearest(double v) { return static_cast<double>(std::lround(v)); }
// Uses floor, so negative input still moves forward through the cycle: -0.25 gives 0.75.
double frac(double v) { return v - std::floor(v); }
}  // namespace

// Five pixels wide, eight high, leaning forward off the stem (+x).
const std::array<std::array<std::string_view, 8>, 6> ShipArt::FIGURES = {{
    // A mermaid: brown hair, bare arms, green tail curling under.
    {"..hh.", ".hhss", ".hsss", "..ss.", "..sg.", ".ggg.", ".gg..", "gg.g."},
    // A golden mane: a lion's head with a red tongue on a wooden neck.
    {".yyy.", "yyyyy", "yyssk", "yysss", ".yysr", "..bb.", "..bb.", "..b.."},
    // An eagle: white head, golden beak, brown wings folded.
    {"..ww.", ".wwky", "..wwy", ".hhh.", "hhhh.", "hhhh.", ".hh..", "..y.."},
    // A green sea dragon, horned, with a forked red tongue.
    {"..g.g", ".gggg", ".gkgg", "..ggr", ".gg.r", "gg...", "gg...", ".g..."},
    // A white bird, wings half open.
    {"..ww.", ".wwky", "..ww.", ".www.", "wwww.", "www..", ".ww..", "..w.."},
    // A lady in red, her hair down her back.
    {".hh..", "hhss.", "hhsk.", ".hs..", ".rrr.", ".rrrs", "rrrr.", "rrr.."},
}};

// Covers all letters used in FIGURES; '.' has no entry. A new letter in a figure needs a colour
// here.
const SpriteColors& ShipArt::figure_colors() {
    static const SpriteColors k{{'h', Color::rgb(0x6b3b1f)}, {'s', Color::rgb(0xe8c08a)},
                                {'g', Color::rgb(0x3f9a6a)}, {'y', Color::rgb(0xe8b923)},
                                {'k', Color::rgb(0x1b1b1d)}, {'w', Color::rgb(0xefeadc)},
                                {'b', Color::rgb(0x8a5a2b)}, {'r', Color::rgb(0xb8322a)}};
    return k;
}

const SpriteColors& ShipArt::wheel_colors() {
    static const SpriteColors k{{'k', Pal::WOOD_DARK}};
    return k;
}

const SpriteColors& ShipArt::skull_colors() {
    static const SpriteColors k{{'w', Color::rgb(0xefeadc)}, {'k', Color::rgb(0x1b1b1d)}};
    return k;
}

// The texture goes down first, its corner at (-60, -36) in hull coordinates, and the waist railing
// is drawn over it. The railing's ends come from castle_x and fore_x, so it follows the ship type.
void ShipArt::_hull(DrawingSurface& c, const ShipRecord& sh, int type) {
    c.blit(hull_texture(sh), {-60, -36});
    const Color dark = Pal::HULLS[static_cast<size_t>(clampi(sh.hull, 0, 4))][1];
    const double cx = castle_x(type), fx = fore_x(type), mid = deck_top(0, type);
    Pal::r(c, cx, mid - 1, 1, 11, dark);
    Pal::r(c, fx, deck_top(fx + 1, type) - 1, 1, 6, dark);
    // Posts stand every 6 pixels and stop short of the forecastle, where the end post already
    // stands.
    for (double k = cx + 4; k < fx; k += 6) Pal::r(c, k, mid - 2, 1, 2, dark);
    Pal::r(c, cx + 1, mid - 2, fx - cx - 1, 1, dark.at_alpha(0.8));
}

// Ports and guns are parallel lists matched by index. What is drawn depends on the gun's state and
// on whether someone mans it.
void ShipArt::_ports(DrawingSurface& c, const GameState& g, int side) {
    const ShipRecord& sh = g.ship(side);
    for (size_t i = 0; i < sh.ports.size(); ++i) {
        const Port& p = sh.ports[i];
        // Any deck value but 0 is treated as deck 1, and the cell is clamped, so port_local gets
        // arguments in range.
        const int deck = p.deck == 0 ? 0 : 1;
        const Vec2 pt = Geo::port_local(deck, clampi(p.cell, 0, Geo::CELLS - 1));
        const double x = pt.x - 2, y = pt.y - 1;
        // The gun list may be shorter than the port list; a port without a gun counts as C_NONE
        // and, like any state not handled below, draws nothing.
        const int state = i < sh.guns.size() ? sh.guns[i] : C_NONE;
        const bool manned = g.gunner_of(side, static_cast<int>(i)) >= 0;
        if (state == C_LOADED || state == C_DOUBLE) {
            Pal::r(c, x, y, 4, 3, Color::rgb(0x2a0f0b));
            // The raised lid sits above the opening, and the barrel then starts in the last column
            // of the opening and sticks out to x + 5.
            Pal::r(c, x, y - 2, 4, 1, Color::rgb(0x8a2a1e));
            Pal::r(c, x + 3, y + 1, 3, 1, Pal::IRON);
            Pal::px(c, x + 5, y + 1, Pal::IRON_LIGHT);
            // The orange pixel just past the muzzle is what tells a double load from a single one.
            if (state == C_DOUBLE) Pal::px(c, x + 6, y + 1, Color::rgb(0xff6a2a));
            if (manned && deck == 0) Pal::px(c, x + 1, y + 1, Pal::SKINS[0].darkened(0.2));
        } else if (state == C_EMPTY) {
            // The frame goes round the lid, so the lid keeps its 4 × 3.
            Pal::frame(c, {x - 1, y - 1, 6, 5}, Color::rgb(0x1b0d08));
            Pal::r(c, x, y, 4, 3, manned ? Color::rgb(0x5a1f16) : Color::rgb(0x3a2418));
            if (manned) Pal::px(c, x + 1, y + 1, Color::rgb(0x8a2a1e));
        }
    }
}

// A patched value of exactly 1 draws a plank with two nails; any other value draws the open hole.
void ShipArt::_holes(DrawingSurface& c, const ShipRecord& sh) {
    for (const HoleRecord& h : sh.holes) {
        const Vec2 p = hole_pos(h);
        if (h.patched == 1) {
            Pal::r(c, p.x - 2, p.y - 1, 6, 3, Color::rgb(0xb48a55));
            Pal::r(c, p.x - 2, p.y + 1, 6, 1, Color::rgb(0x8a6538));
            Pal::px(c, p.x - 2, p.y - 1, Pal::IRON);
            Pal::px(c, p.x + 3, p.y - 1, Pal::IRON);
        } else {
            const Color black = Color::rgb(0x0c0806);
            Pal::r(c, p.x - 1, p.y - 1, 3, 3, black);
            Pal::px(c, p.x - 2, p.y, black);
            Pal::px(c, p.x + 1, p.y - 2, black);
            Pal::px(c, p.x + 2, p.y + 2, Pal::WOOD_LIGHT);
            Pal::px(c, p.x - 2, p.y - 2, Pal::WOOD_LIGHT);
            // Row 0 shows a glint of water. It lies inside the black square, so it has to be drawn
            // after it.
            if (h.row == 0) Pal::px(c, p.x, p.y + 1, Pal::WATER_HI);
        }
    }
}

// A red cross of 3 × 3 centred on row -18, over the middle of the clamped cell.
void ShipArt::_sainte_barbe(DrawingSurface& c, const ShipRecord& sh) {
    const double x = Geo::cell_lx(clampi(sh.sb, 0, Geo::CELLS - 1));
    const Color red = Color::rgb(0x9b1d1d);
    Pal::px(c, x, -19, red);
    Pal::r(c, x - 1, -18, 3, 1, red);
    Pal::px(c, x, -17, red);
}

// A goélette ignores the recorded windows and lanterns: it gets no windows, no gold band and
// exactly one lamp.
void ShipArt::_stern(DrawingSurface& c, const ShipRecord& sh, int type, double night) {
    const double st = stern_top(type);
    const Color gold = TRIMS[static_cast<size_t>(clampi(sh.trim, 0, 2))];
    const bool goelette = type == T_GOELETTE;
    const int n = goelette ? 0 : clampi(sh.windows, 0, 5);
    // Windows light up above 0.35 and lanterns already above 0.2, so at dusk the lanterns come
    // first.
    const Color pane = night > 0.35 ? Color::rgb(0xffd37a) : Color::rgb(0x2a3a4a);
    for (int k = 0; k < n; ++k) {
        const double x = -56 + 4 * k;
        // Stops the row before it runs into the castle's edge. Were castle_x -45, windows at -56,
        // -52 and -48 would be drawn and the one at -44 dropped.
        if (x > castle_x(type) - 3) break;
        Pal::r(c, x, st + 4, 2, 3, pane);
        Pal::r(c, x, st + 3, 2, 1, gold);
    }
    if (!goelette) Pal::r(c, -58, st + 8, castle_x(type) + 58, 1, gold);
    const int lamps = goelette ? 1 : clampi(sh.lanterns, 0, 3);
    const Color lamp = night > 0.2 ? Color::rgb(0xffcf5a) : Color::rgb(0xe6d7a8);
    for (int k = 0; k < lamps; ++k) {
        // Lamps are 3 wide and 3 apart, so their heads touch without overlapping.
        const double x = -57 + 3 * k;
        Pal::r(c, x, st - 4, 1, 4, Pal::IRON);
        Pal::r(c, x - 1, st - 7, 3, 3, lamp);
        Pal::px(c, x - 1, st - 8, Pal::IRON);
        Pal::px(c, x + 1, st - 8, Pal::IRON);
    }
}

// The clamp to 0..5 matches the six entries of FIGURES; both must change together when a figure is
// added.
void ShipArt::_figure(DrawingSurface& c, const ShipRecord& sh) {
    Pal::sprite(c, 56, -24, FIGURES[static_cast<size_t>(clampi(sh.figure, 0, 5))], figure_colors());
}

// Two lines one pixel apart give the spar a dark and a light edge, and a rope runs from its tip
// back to the stem.
void ShipArt::_bowsprit(DrawingSurface& c) {
    Pal::line(c, {52, -25}, {78, -33}, Pal::MAST);
    Pal::line(c, {52, -24}, {78, -32}, Pal::MAST_LIGHT);
    Pal::line(c, {78, -32}, {60, -14}, Pal::ROPE.at_alpha(0.8));
}

void ShipArt::_deck_items(DrawingSurface& c, const ShipRecord& sh, int type) {
    const double mid = deck_top(0, type), st = stern_top(type);
    if (sh.boat.state == B_ABOARD) {
        Pal::r(c, 8, mid - 3, 18, 3, Pal::WOOD_LIGHT);
        Pal::r(c, 8, mid - 3, 18, 1, Pal::WOOD_LIGHT.lightened(0.2));
        Pal::r(c, 9, mid, 16, 1, Pal::WOOD);
    }
    const int rum = clampi(sh.rum, 0, 4);
    for (int k = 0; k < rum; ++k) Pal::sprite(c, -14 + 5 * k, mid - 5, BARREL, barrel_colors());
    const int chests = clampi(sh.chests, 0, 5);
    for (int k = 0; k < chests; ++k) {
        // Three chests form the bottom row; the fourth and fifth go 4 pixels higher and 3 to the
        // right, over the gaps between those below.
        if (k < 3) Pal::sprite(c, -55 + 6 * k, st - 4, CHEST, chest_colors());
        else Pal::sprite(c, -52 + 6 * (k - 3), st - 8, CHEST, chest_colors());
    }
    const int coins = clampi(sh.coins, 0, 9);
    for (int k = 0; k < coins; ++k) {
        // Against the quarterdeck's break on the waist, for every type: measured
        // from a fixed x the pile would sit on the galion's quarterdeck and
        // straddle two deck levels on the frégate and the chébec.
        const int q = k / 4;
        const double x = castle_x(type) + 2 + 2 * (k % 4) - q;
        Pal::r(c, x, deck_top(x, type) - 1 - q, 2, 1, k % 2 == 0 ? Pal::GOLD : Pal::GOLD_DARK);
    }
    Pal::sprite(c, -47, st - 6, WHEEL, wheel_colors());
}

// Repeats a tile 4 pixels wide made of two crossing diagonals between rows -28 and -25, then lays
// the top rope over the waist at -29.
void ShipArt::_nets(DrawingSurface& c, int type) {
    const Color net = Color::rgb(0x6b5a3a).at_alpha(0.9);
    const double cx = castle_x(type), fx = fore_x(type);
    for (double x = cx + 1; x < fx; x += 4) {
        Pal::px(c, x, -28, net);
        Pal::px(c, x + 1, -27, net);
        Pal::px(c, x + 2, -26, net);
        Pal::px(c, x + 3, -25, net);
        Pal::px(c, x + 3, -28, net);
        Pal::px(c, x + 2, -27, net);
        Pal::px(c, x + 1, -26, net);
    }
    Pal::r(c, cx + 1, -29, fx - cx - 1, 1, net);
}

// Cell by cell, scorch marks go first, then smoke, then flames, so a burning cell hides its own
// marks.
void ShipArt::_fires(DrawingSurface& c, const ShipRecord& sh, int type, double t) {
    const Color scorch = Color::rgb(0x1a1410).at_alpha(0.75);
    for (int cell = 0; cell < Geo::CELLS; ++cell) {
        const double x = Geo::cell_lx(cell);
        const double deck = deck_top(x, type);
        // Marks come from a hash of cell and index, so they keep their place from frame to frame,
        // between x - 4 and x + 3; each further mark is a pixel taller.
        const int marks = clampi(sh.scorch[static_cast<size_t>(cell)], 0, 3);
        for (int k = 0; k < marks; ++k)
            Pal::r(c, x - 4 + static_cast<double>(Pal::hash3(cell, k) % 8), deck + 1, 3, 2 + k, scorch);
        const int f = clampi(sh.fires[static_cast<size_t>(cell)], 0, 2);
        if (f > 0) {
            // Level 1 burns 9 wide and 10 high, level 2 is 12 by 15, and the smoke starts higher
            // for the larger fire. The cell number goes in as key so neighbouring fires do not
            // move in step.
            _smoke(c, x, deck - 2 - 4 * f, f, t, cell);
            _flames(c, x, deck + 2, 6 + 3 * f, 5 + 5 * f, t, 3 * cell);
        }
    }
}

void ShipArt::_smoke(DrawingSurface& c, double cx, double base_y, int f, double t, double key) {
    // A fire burns at level 1 or 2; any other level would sink the smoke or
    // turn its puffs inside out.
    f = std::clamp(f, 0, 2);
    const int n = 3 + f;
    for (int k = 0; k < n; ++k) {
        // ph is the age of a puff from 0 to 1, and the puffs are spaced evenly over it. Place,
        // size, colour and alpha all follow from it, so no state is kept between frames.
        const double ph = frac(0.42 * t + static_cast<double>(k) / n + 0.137 * key);
        const double rise = ph * (26 + 6 * f);
        // The drift grows with the square of the age: 3 pixels towards the stern at half age, 12
        // at the end.
        const double x = cx - 12 * ph * ph + 1.2 * std::sin(1.7 * t + 2.3 * k + key);
        const double r = 1.5 + ph * (3 + 0.6 * f);
        // Full strength comes at age 0.2, with 0.42 × 0.8 = 0.336, and falls to nothing at the
        // end, which hides the jump back to the base.
        const double a = 0.42 * std::min(1.0, 5 * ph) * (1 - ph);
        const Color col = blend(Pal::SMOKE, Color::rgb(0x8a8a90), ph).at_alpha(a);
        SeaArt::_disc(c, nearest(x), nearest(base_y - rise), r, col);
    }
}

void ShipArt::_flames(DrawingSurface& c, double cx, double base_y, double width, double height, double t,
                      double key) {
    // NaN would pass through the clamp below and then be converted to int, which is undefined.
    if (!std::isfinite(width) || !std::isfinite(height)) return;
    const int n = static_cast<int>(std::floor(std::clamp(width, 0.0, 200.0)));
    for (int i = 0; i < n; ++i) {
        const double x = cx - width / 2 + i;
        // Runs from 0 at the left column to 1 at the right, so the sine makes the middle tallest
        // and the edges flat. The max avoids dividing by zero for a single column.
        const double u = static_cast<double>(i) / std::max(1, n - 1);
        const double flicker = 0.6 + 0.4 * std::sin(13 * t + 1.7 * i + key);
        const double hh = height * std::sin(std::numbers::pi * u) * flicker;
        // Four bands from the tallest, in FIRE[3], to the shortest, in FIRE[0], the later ones
        // over the earlier. With hh = 10 their tops stand 10, 7.5, 5 and 2.5 above the base.
        for (int k = 0; k < 4; ++k) {
            const double seg = hh * (1 - 0.25 * k);
            if (seg <= 0.5) continue;
            Pal::r(c, x, base_y - seg, 1, seg * 0.35 + 1, Pal::FIRE[static_cast<size_t>(3 - k)]);
        }
    }
    // Three sparks rise 10 pixels from the flame tips, a third of a cycle apart.
    for (int k = 0; k < 3; ++k) {
        const double ph = frac(1.3 * t + 0.33 * k + 0.17 * key);
        Pal::px(c, cx + 0.4 * width * std::sin(2.1 * k + 3 * t), base_y - height - 10 * ph, Pal::FIRE[1]);
    }
}
