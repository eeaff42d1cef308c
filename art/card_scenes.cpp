// The 27 card scenes. Each is laid out in the picture's own pixels (sea line
// 17, bottom 28, width 70) and keeps inside them: nothing is clipped.
#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "art/card_scenes.h"
#include "art/pal.h"
#include "art/sea_art.h"
#include "art/ship_art.h"

namespace {
using S = CardScenes;

constexpr Color WHITE_DOT = Color{1, 1, 1, 0.85};
constexpr Color ROPE_L = Color::rgb(0xc8b080);  // stays, nets, planks, halyards
constexpr Color FOE_HULL = Color::rgb(0x4a2a3a);
constexpr Color TAR = Color::rgb(0x120e14);

// The picture's surface with its top-left corner as origin: every scene
// writes in picture pixels.
struct P {
    DrawingSurface& c;
    double x, y, t;

    void r(double dx, double dy, double w, double h, const Color& col) const { Pal::r(c, x + dx, y + dy, w, h, col); }
    void px(double dx, double dy, const Color& col) const { Pal::px(c, x + dx, y + dy, col); }
    void line(double ax, double ay, double bx, double by, const Color& col) const {
        Pal::line(c, {x + ax, y + ay}, {x + bx, y + by}, col);
    }
    void sprite(double dx, double dy, std::span<const std::string_view> rows, const SpriteColors& ink,
                bool flip = false) const {
        Pal::sprite(c, x + dx, y + dy, rows, ink, flip);
    }
    void disc(double dx, double dy, double rad, const Color& col) const { SeaArt::_disc(c, x + dx, y + dy, rad, col); }
    void fig(double dx, double dy, std::string_view pose, int dir = 1, int shirt = 0, int hat = 0) const {
        S::fig(c, x + dx, y + dy, pose, dir, shirt, hat, t);
    }
    void fig_at(double dx, double dy, std::string_view pose, int dir, int shirt, int hat, double tt) const {
        S::fig(c, x + dx, y + dy, pose, dir, shirt, hat, tt);
    }
    void far_ship(double dx, int dir = -1, bool fire = false) const {
        S::far_ship(c, x + dx, y + 17, dir, Color::rgb(0x2a1a22), Color::rgb(0xc8b8a0), fire);
    }
    // Planks across columns [dx, dx + w) from row dy to the bottom.
    void deck(double dx, double w, double dy) const { S::deck(c, {x + dx, y, w, 28}, y + dy); }
    void cannon(double dx, double dy, int dir = 1) const { S::cannon(c, x + dx, y + dy, dir); }
    void puff(double dx, double dy, double rad, bool flash = false) const { S::puff(c, x + dx, y + dy, rad, flash); }
    void ball(double dx, double dy) const { S::ball(c, x + dx, y + dy); }
    void coins(double dx, double dy, int n) const { S::coins(c, x + dx, y + dy, n); }
    void chest(double dx, double dy, bool open = false) const { S::chest(c, x + dx, y + dy, open); }
    void barrel(double dx, double dy) const { S::barrel(c, x + dx, y + dy); }
    void crate(double dx, double dy, double w = 8, double h = 7) const { S::crate(c, x + dx, y + dy, w, h); }
    void lantern(double dx, double dy) const { S::lantern(c, x + dx, y + dy, t); }
};

// ---- shared pieces ------------------------------------------------------

// The enemy's deck: his darker planks from row dy down, over [dx, dx + w).
void foe_deck(const P& p, double dx, double w, double dy) {
    p.r(dx, dy, w, 28 - dy, FOE_HULL);
    for (double yy = dy + 2; yy < 28; yy += 2) p.r(dx, yy, w, 1, FOE_HULL.darkened(0.3));
    p.r(dx, dy, w, 1, FOE_HULL.lightened(0.25));
}

// Our gun firing from the lower left, on its bit of deck.
void gun_left(const P& p) {
    p.deck(0, 24, 24);
    p.cannon(3, 17);
    p.puff(17, 17, 2, true);
}

// A hammer in a fist at (hx, hy): raised over the head, or struck forward.
void hammer(const P& p, double hx, double hy, bool up, int dir) {
    if (up) {
        p.r(hx - 1, hy - 6, 3, 6, S::K);
        p.r(hx - 2, hy - 6, 5, 3, S::K);
        p.r(hx, hy - 4, 1, 4, S::WOOD_L);
        p.r(hx - 1, hy - 5, 3, 1, S::IRON_L);
    } else {
        const double ex = dir > 0 ? hx + 1 : hx - 4;
        p.r(ex - 1, hy - 1, 5, 3, S::K);
        p.r(dir > 0 ? ex + 2 : ex - 1, hy - 2, 3, 5, S::K);
        p.r(ex, hy, 3, 1, S::WOOD_L);
        p.r(dir > 0 ? ex + 3 : ex, hy - 1, 1, 3, S::IRON_L);
    }
}

// A sailor struck down at (dx, feet): thrown on his back, his cap knocked
// flying above him and a spark where the shot took him.
void struck(const P& p, double dx, double feet, int dir, int shirt, int hat) {
    p.fig(dx, feet, "fall", dir, shirt, hat);
    const double hx = dx + 2;
    p.r(hx - 2, feet - 12, 5, 3, S::K);
    p.r(hx - 1, feet - 11, 3, 1, S::HATS[static_cast<size_t>(hat) % 4]);
    p.px(dx - 2 * dir, feet - 6, S::FLASH);
}

// The phase of a figure at time t, as fig takes it.
bool phase_on(double t) { return std::fmod(2 * t, 1.0) < 0.5; }

// The flag scene: a mast 20 pixels from the right, the battle flag at its
// top, a sailor hauling the halyard and another cheering.
void flag_scene(const P& p, std::string_view flag) {
    p.deck(0, 70, 25);
    p.r(50, 1, 2, 27, S::K);
    p.r(50, 1, 1, 27, S::WOOD);
    ShipArt::draw_pavillon(p.c, {p.x + 50, p.y + 2}, flag, p.t);
    p.line(52, 4, 54, 17, ROPE_L);
    p.fig(57, 25, "pull", -1, 1, 0);
    p.fig(25, 25, "cheer", 1, 2, 2);
}

// ---- Canons -------------------------------------------------------------

void chasse(const P& p) {
    p.deck(0, 70, 23);
    p.r(0, 20, 14, 3, S::WOOD_D);
    p.cannon(8, 17);
    p.fig(5, 23, "stand", 1, 2, 2);
    p.puff(22, 17, 3, true);
    for (int k = 0; k < 5; ++k) p.px(28 + 5 * k, 15 - k, WHITE.at_alpha(0.6));
    // The ball flies in front of the ship: drawn after it, or its sail hides it.
    p.far_ship(48);
    p.ball(42, 8);
}

void rames(const P& p) {
    gun_left(p);
    // Two balls chained together, spinning through the air.
    p.line(29, 11, 37, 8, S::IRON_L);
    p.line(29, 12, 37, 9, S::IRON);
    p.ball(28, 12);
    p.ball(38, 8);
    p.far_ship(57);
    // A scrap of torn sail tumbling down beside the ship.
    p.r(44, 9, 3, 2, S::K);
    p.r(45, 10, 3, 2, S::K);
    p.r(44, 9, 2, 1, S::SAIL_D);
    p.r(45, 10, 2, 1, S::SAIL_D);
    p.px(47, 13, S::SAIL_D);
    // The torn gap in the ship's fore sail.
    p.r(50, 6, 2, 2, Color::rgb(0x3a0f1e));
}

// A squat mortar cocked up to the right, its dark mouth open to the sky.
constexpr std::string_view MORTAR[] = {
    "......kkkk..",  //
    ".....kllllk.",  //
    "....kldddlk.",  //
    "...kildddlk.",  //
    "..kiiilllk..",  //
    ".kliiiiik...",  //
    "kliiiiiik...",  //
    "kiiiiiik....",  //
    "kiiiiik.....",  //
    ".kkkkk......",
};

void mortier(const P& p) {
    static const SpriteColors ink = {{'k', S::K}, {'i', S::IRON}, {'l', S::IRON_L}, {'d', S::K}};
    p.deck(0, 70, 23);
    // Its bed, then the mortar sitting in it.
    p.r(1, 18, 15, 5, S::K);
    p.r(2, 19, 13, 4, S::WOOD_D);
    p.r(2, 19, 13, 1, S::WOOD);
    p.sprite(3, 10, MORTAR, ink);
    p.px(6, 15, S::IRON_L.lightened(0.3));
    p.fig(22, 23, "cheer", 1, 3, 0);
    // The bomb's path: ten dots up from the mouth and down toward the ship.
    constexpr double PI = 3.14159265358979;
    auto arc = [](double u, double& ax, double& ay) {
        ax = 14 + 38 * u;
        ay = 9 + 2 * u - std::round(9 * std::sin(PI * u));
    };
    for (int k = 0; k < 10; ++k) {
        double ax = 0, ay = 0;
        arc(k / 11.0, ax, ay);
        p.px(ax, ay, WHITE_DOT);
    }
    p.far_ship(59);
    // The bomb, its fuse burning, about to land.
    double bx = 0, by = 0;
    arc(10 / 11.0, bx, by);
    p.r(bx - 1, by - 1, 4, 4, S::K);
    p.r(bx, by, 2, 2, S::IRON);
    p.px(bx, by, S::IRON_L);
    p.px(bx - 1, by - 2, S::FIRE);
    p.px(bx - 2, by - 3, S::FLASH);
}

void fulgade(const P& p) {
    // Our own red hull, seen close, along the lower left.
    const Color hull = Color::rgb(0x6a2a20);
    p.r(0, 13, 33, 15, S::K);
    p.r(0, 14, 32, 14, hull);
    p.r(0, 14, 32, 1, S::GOLD_D);
    p.r(0, 21, 32, 1, hull.darkened(0.3));
    p.r(0, 25, 32, 1, hull.darkened(0.3));
    for (int k = 0; k < 3; ++k) {
        const double gx = 2 + 10 * k;
        p.r(gx, 16, 6, 4, S::K);
        p.r(gx + 4, 17, 4, 2, S::IRON);
        p.r(gx + 4, 17, 4, 1, S::IRON_L);
        p.puff(gx + 10, 15, 2, k == 1);
    }
    // Three balls climbing toward the burning ship.
    p.ball(37, 11);
    p.ball(43, 8);
    p.ball(49, 6);
    p.far_ship(60, -1, true);
}

void rouges(const P& p) {
    gun_left(p);
    // The glowing trail and the red-hot ball.
    p.line(20, 15, 36, 9, S::FIRE_D.at_alpha(0.55));
    p.line(27, 13, 36, 10, S::FIRE.at_alpha(0.8));
    p.r(37, 8, 5, 3, S::FIRE.at_alpha(0.5));
    p.r(38, 7, 3, 5, S::FIRE.at_alpha(0.5));
    p.r(38, 8, 3, 3, S::FIRE_D);
    p.px(39, 9, S::FLASH);
    p.far_ship(57, -1, true);
    // The step stays a real number: a clock however large must not overflow
    // a whole-number conversion.
    const double step = std::fmod(std::floor(8 * p.t), 3);
    for (int k = 0; k < 3; ++k) {
        const double fh = 3 + std::fmod(std::fmod(k + step, 3) + 3, 3), fx = 49 + 5 * k;
        p.r(fx, 17 - fh, 2, fh, S::FIRE_D);
        p.r(fx, 17 - fh + 1, 1, fh - 1, S::FIRE);
        p.px(fx + (k % 2), 17 - fh, S::FLASH);
    }
}

// A hole smashed in a hull: a ragged dark gap, splinters bristling at its rim.
constexpr std::string_view HOLE[] = {
    "..s..s..",  //
    "s.kkkk.s",  //
    ".kkkkkk.",  //
    "skkkkkkk",  //
    ".kkkkkks",  //
    "s.kkkk..",  //
    "...s..s.",
};

// Water gushing from a hole whose top-left is (hx, hy): it spills over the
// lower lip, curves out and falls down the side into a splash at row 24.
void gush(const P& p, double hx, double hy) {
    const double top = hy + 4;
    p.r(hx + 2, top, 5, 2, S::WATER);
    for (double yy = top + 1; yy < 24; ++yy) {
        const double off = std::floor(std::sqrt(yy - top) * 2.4);
        p.r(hx + 5 + off, yy, 3, 1, S::WATER);
        p.px(hx + 5 + off, yy, S::SAIL);
    }
    const double sx = hx + 6 + std::floor(std::sqrt(23 - top) * 2.4);
    p.r(sx - 2, 24, 7, 1, S::SAIL);
    p.px(sx - 3, 23, S::SAIL.at_alpha(0.8));
    p.px(sx + 5, 23, S::SAIL.at_alpha(0.8));
    p.r(sx - 4, 25, 11, 1, S::WATER.at_alpha(0.6));
}

void grace(const P& p) {
    static const SpriteColors hole_ink = {{'k', S::K}, {'s', S::WOOD_L}};
    // The enemy's brown side, close up, from his rail down to the sea.
    const Color side = Color::rgb(0x6a4a30);
    p.r(0, 6, 70, 18, S::K);
    p.r(0, 7, 70, 16, side);
    p.r(0, 7, 70, 2, S::WOOD_D);
    p.r(0, 7, 70, 1, S::WOOD_L);
    for (int k = 0; k < 3; ++k) p.r(0, 12 + 4 * k, 70, 1, side.darkened(0.35));
    // Two holes below his rail, pouring water into the sea.
    static constexpr int holes[2][2] = {{6, 10}, {45, 13}};
    for (const auto& h : holes) {
        p.sprite(h[0], h[1], HOLE, hole_ink);
        gush(p, h[0], h[1]);
    }
    // The last ball strikes home: smoke dots behind it, a fiery streak, a
    // burst of splinters where it bites.
    for (int k = 0; k < 4; ++k) p.px(4 + 5 * k, 1 + k, S::SMOKE.at_alpha(0.8));
    p.line(25, 4, 31, 9, S::FIRE_D);
    p.line(26, 4, 31, 8, S::FIRE);
    p.line(28, 6, 31, 9, S::FLASH);
    p.r(33, 9, 4, 4, S::FIRE);
    p.r(32, 10, 6, 2, S::FIRE);
    p.r(34, 10, 2, 2, S::FLASH);
    p.ball(33, 10);
    static constexpr int chips[6][2] = {{39, 8}, {40, 12}, {37, 14}, {31, 14}, {38, 5}, {29, 12}};
    for (const auto& ch : chips) p.px(ch[0], ch[1], S::WOOD_L);
    p.px(41, 10, S::FLASH);
}

void mitraille(const P& p) {
    gun_left(p);
    // Grapeshot fanning out toward the enemy's deck.
    static constexpr int shot[9][2] = {{25, 15}, {28, 12}, {29, 17}, {33, 13}, {34, 18},
                                       {38, 10}, {39, 15}, {43, 12}, {44, 18}};
    for (const auto& s : shot) {
        p.px(s[0] - 1, s[1], S::K);
        p.px(s[0], s[1], S::SHINE);
    }
    foe_deck(p, 47, 23, 21);
    struck(p, 55, 19, -1, 4, 0);
    p.fig(65, 21, "stand", -1, 1, 1);
}

void tir_pav(const P& p) {
    p.deck(0, 30, 24);
    p.cannon(7, 17);
    p.fig(4, 24, "pull", 1, 2, 0);
    p.puff(21, 16, 2, true);
    // The enemy's mast at the right, hit near its top.
    foe_deck(p, 50, 20, 24);
    p.r(60, 1, 2, 23, S::K);
    p.r(60, 1, 1, 23, S::WOOD);
    ShipArt::draw_pavillon(p.c, {p.x + 60, p.y + 10}, "noir", p.t);
    static constexpr int trail[8][2] = {{25, 13}, {29, 11}, {33, 9}, {37, 7}, {41, 6}, {45, 5}, {49, 4}, {53, 4}};
    for (const auto& d : trail) p.px(d[0], d[1], S::SMOKE.at_alpha(0.75));
    // The cut halyard dangles from the block.
    p.line(62, 3, 64, 8, Pal::ROPE);
    p.line(64, 8, 63, 12, Pal::ROPE);
    p.puff(61, 3, 2);
    p.ball(57, 4);
}

void double_charge(const P& p) {
    p.deck(0, 70, 23);
    p.cannon(30, 16, -1);
    // The ball at the muzzle and the long rammer pushing it home.
    p.r(6, 16, 10, 3, S::K);
    p.r(7, 17, 9, 1, S::WOOD_L);
    p.ball(17, 17);
    p.fig(5, 23, "pull", 1, 0, 2);
    // Waiting at the right: two balls in their rack and a powder cartridge.
    p.r(40, 20, 11, 3, S::K);
    p.r(41, 21, 9, 1, S::WOOD_L);
    p.ball(43, 20);
    p.ball(47, 20);
    p.r(52, 15, 7, 8, S::K);
    p.r(53, 16, 5, 6, Color::rgb(0xc8b8a0));
    p.r(53, 18, 5, 1, Color::rgb(0xa85030));
    p.r(53, 16, 1, 6, Color::rgb(0xc8b8a0).lightened(0.3));
}

// ---- Équipage -----------------------------------------------------------

void chanson(const P& p) {
    p.deck(0, 70, 24);
    p.r(31, 17, 8, 7, S::K);
    p.r(32, 18, 6, 6, S::WOOD);
    p.r(28, 16, 14, 1, S::WOOD_L);
    p.fig(14, 24, "sing", 1, 0, 0);
    p.fig(24, 24, "pull", 1, 2, 3);
    p.fig_at(47, 24, "sing", -1, 4, 2, p.t + 0.3);
    p.lantern(58, 12);
    for (int k = 0; k < 3; ++k) {
        const double nx = 12 + 14 * k, ny = 3 + 3 * (k % 2) + std::round(std::sin(3 * p.t + k));
        p.r(nx + 2, ny, 1, 4, S::SAIL);
        p.r(nx, ny + 3, 3, 2, S::SAIL);
    }
}

// A gold mug held at the mouth of a drinker standing at (dx, feet).
void mug(const P& p, double dx, double feet, int dir) {
    const double mx = dir > 0 ? dx + 3 : dx - 5;
    p.r(mx - 1, feet - 12, 4, 5, S::K);
    p.r(mx, feet - 11, 2, 3, S::GOLD);
    p.px(mx + (dir > 0 ? 1 : 0), feet - 11, Color::rgb(0xfff4c0));
}

void rhum(const P& p) {
    p.deck(0, 70, 24);
    // The rum barrel, its tap dripping.
    p.barrel(32, 16);
    p.r(37, 18, 4, 3, S::K);
    p.r(38, 19, 2, 1, S::IRON_L);
    p.px(39, 20, S::WOOD_D);
    p.px(39, 22, S::GOLD);
    p.r(38, 23, 3, 1, S::GOLD_D);
    p.lantern(3, 3);
    p.fig(13, 24, "drink", 1, 1, 0);
    mug(p, 13, 24, 1);
    p.fig_at(50, 24, "cheer", -1, 3, -1, p.t + 0.25);
    p.fig(61, 24, "drink", -1, 4, 2);
    mug(p, 61, 24, -1);
}

void solde(const P& p) {
    p.deck(0, 70, 24);
    p.chest(25, 17, true);
    // The pay, piled three and two.
    p.coins(39, 22, 3);
    p.coins(41, 20, 2);
    p.fig(13, 24, "stand", 1, 2, 1);
    p.fig(56, 24, "cheer", -1, 1, 0);
    p.fig_at(64, 24, "cheer", -1, 4, 3, p.t + 0.25);
}

void pavillon(const P& p) {
    p.disc(9, 7, 4, Color::rgb(0xf2ead0));
    p.disc(11, 6, 3.5, Color::rgb(0x1c2c6a));
    flag_scene(p, "noir");
}

void abordage(const P& p) {
    p.deck(0, 26, 21);
    foe_deck(p, 44, 26, 19);
    // Two boarding planks from rail to rail.
    p.line(24, 23, 46, 21, S::K);
    p.line(24, 22, 46, 20, ROPE_L.darkened(0.25));
    p.line(24, 21, 46, 19, S::K);
    p.line(24, 20, 46, 18, ROPE_L);
    p.fig(20, 21, "swing", 1, 1, 0);
    p.fig(50, 19, "swing", -1, 3, 1);
    // Cutlasses raised toward each other.
    p.line(23, 9, 27, 6, S::K);
    p.line(23, 10, 27, 7, S::SHINE);
    p.line(47, 7, 43, 4, S::K);
    p.line(47, 8, 43, 5, S::SHINE);
    p.px(34, 6, S::FLASH);
    p.px(37, 9, S::FIRE);
    p.px(32, 10, S::FLASH);
}

// An axe head, the blade to the right, the haft's eye on its left.
constexpr std::string_view AXE[] = {
    ".kkk..",  //
    "kwkSk.",  //
    "kwkSSk",  //
    "kwkSSk",  //
    ".kkSk.",  //
    "...k..",
};

void sabotage(const P& p) {
    static const SpriteColors axe_ink = {{'k', S::K}, {'S', S::SHINE}, {'w', S::WOOD_L}};
    foe_deck(p, 0, 70, 23);
    // The stays come down from a mast beyond the right edge; the fourth is
    // cut, one end swinging from above, the other fallen on the deck.
    p.line(69, 0, 38, 22, ROPE_L);
    p.line(69, 2, 46, 22, ROPE_L);
    p.line(69, 4, 54, 22, ROPE_L);
    p.line(61, 0, 58, 7, ROPE_L);
    p.line(58, 7, 58, 11, ROPE_L);
    p.px(57, 12, S::SAIL);
    p.px(59, 12, S::SAIL);
    p.line(62, 22, 64, 17, ROPE_L);
    p.line(64, 17, 66, 19, ROPE_L);
    p.px(67, 18, S::SAIL);
    // A deckhand looks on as the saboteur swings his axe at the stays.
    p.fig(10, 23, "stand", 1, 0, -1);
    p.fig(30, 23, "swing", 1, 4, 1);
    p.line(32, 12, 35, 6, S::K);
    p.line(33, 12, 36, 6, S::WOOD_L);
    p.sprite(35, 1, AXE, axe_ink);
    p.px(41, 3, S::FLASH);
}

void tireurs(const P& p) {
    // Our mast, its shrouds and its fighting top above a strip of deck.
    p.deck(0, 30, 25);
    p.line(3, 18, 0, 24, ROPE_L.at_alpha(0.8));
    p.line(6, 18, 4, 24, ROPE_L.at_alpha(0.8));
    p.line(12, 18, 15, 24, ROPE_L.at_alpha(0.8));
    p.line(15, 18, 21, 24, ROPE_L.at_alpha(0.8));
    p.r(8, 0, 2, 25, S::K);
    p.r(8, 0, 1, 25, S::WOOD);
    p.r(2, 14, 16, 4, S::K);
    p.r(3, 15, 14, 2, S::WOOD_D);
    p.r(3, 15, 14, 1, S::WOOD);
    p.fig(11, 15, "shoot", 1, 2, 1);
    // The musket and its flash.
    p.r(13, 7, 10, 3, S::K);
    p.r(14, 8, 8, 1, S::IRON_L);
    p.px(14, 9, S::WOOD);
    p.r(23, 7, 2, 2, S::FIRE);
    p.px(24, 6, S::FLASH);
    p.px(23, 7, S::FLASH);
    // The shot drops toward the enemy's deck, where a sailor falls.
    static constexpr int dots[6][2] = {{28, 8}, {33, 9}, {38, 11}, {43, 13}, {47, 15}, {51, 17}};
    for (const auto& d : dots) p.px(d[0], d[1], WHITE_DOT);
    foe_deck(p, 42, 28, 21);
    struck(p, 56, 20, -1, 3, 0);
    p.fig(64, 21, "stand", -1, 1, 2);
}

void filets(const P& p) {
    p.deck(0, 70, 24);
    p.fig(16, 24, "cheer", 1, 1, 0);
    p.fig(34, 24, "stand", 1, 2, 3);
    p.fig_at(53, 24, "cheer", -1, 4, 2, p.t + 0.25);
    // The boarding net: seven pairs of crossing lines under a rope.
    for (int k = 0; k < 7; ++k) {
        const double nx = 3 + 9 * k;
        p.line(nx, 3, nx + 9, 9, ROPE_L.at_alpha(0.85));
        p.line(nx + 9, 3, nx, 9, ROPE_L.at_alpha(0.85));
    }
    p.r(2, 2, 66, 1, ROPE_L);
    p.px(2, 3, ROPE_L);
    p.px(67, 3, ROPE_L);
}

// ---- Aventure -----------------------------------------------------------

void gaffe(const P& p) {
    // The side of our boat at the left, its bow curving in under the water
    // line, a sailor in it hauling the hook.
    for (int yy = 13; yy <= 24; ++yy) {
        const double right = 21 - std::max(0, yy - 19);
        p.r(0, yy, right + 1, 1, S::K);
        if (yy > 13 && yy < 24) p.r(0, yy, right, 1, yy == 14 ? S::WOOD_L : yy == 18 || yy == 21 ? S::WOOD_D : S::WOOD);
    }
    p.fig(11, 14, "pull", 1, 1, 0);
    p.line(15, 7, 37, 19, S::K);
    p.line(15, 8, 37, 20, S::WOOD_L);
    // The hook's iron end has the chest's handle.
    p.chest(38, 19);
    p.r(36, 18, 3, 1, S::IRON_L);
    p.r(38, 19, 1, 2, S::IRON_L);
    p.r(23, 19, 4, 1, S::WATER);
    p.r(30, 21, 4, 1, S::WATER);
    p.r(49, 20, 4, 1, S::WATER);
    p.r(44, 26, 6, 1, S::WATER.at_alpha(0.6));
    p.r(54, 26, 9, 1, S::WATER.at_alpha(0.6));
    // Two coins slipped from the chest, sinking one after the other.
    p.coins(53, 21, 1);
    p.coins(58, 24, 1);
    p.px(61, 0, S::K);
    p.lantern(60, 3);
}

void charpentier(const P& p) {
    p.deck(0, 70, 22);
    // The fresh patch over the breach, two nails in.
    p.r(27, 7, 12, 7, S::K);
    p.r(28, 8, 10, 5, S::WOOD_L);
    p.r(28, 10, 10, 1, S::WOOD);
    p.px(29, 9, S::IRON);
    p.px(36, 9, S::IRON);
    p.fig(21, 22, "hammer", 1, 3, 1);
    const bool up = phase_on(p.t);
    hammer(p, 23, up ? 11 : 13, up, 1);
    // Spare planks stacked at the right.
    for (int k = 0; k < 3; ++k) {
        const double py = 20 - 2 * k, px0 = 48 + 2 * k, w = 18 - 3 * k;
        p.r(px0 - 1, py - 1, w + 2, 3, S::K);
        p.r(px0, py, w, 1, k % 2 ? S::WOOD : S::WOOD_L);
    }
}

// A bucket of water held over a head, its bottom on row by.
void bucket(const P& p, double bx, double by) {
    p.r(bx - 3, by - 5, 7, 6, S::K);
    p.r(bx - 2, by - 4, 5, 4, S::WOOD);
    p.r(bx - 2, by - 3, 5, 1, S::IRON);
    p.r(bx - 2, by - 4, 5, 1, S::WATER);
}

void seaux(const P& p) {
    p.deck(0, 70, 25);
    static constexpr int row[3][4] = {{12, 1, 2, 0}, {28, 1, 0, 1}, {44, -1, 3, 2}};
    for (const auto& s : row) {
        p.fig(s[0], 25, "carry", s[1], s[2], s[3]);
        bucket(p, s[0], s[3] == 1 ? 10 : 12);
    }
    // Water spilling over at the right.
    p.px(48, 6, S::WATER);
    p.r(49, 7, 2, 2, S::WATER);
    p.r(51, 10, 2, 3, S::WATER);
    p.r(52, 14, 2, 4, S::WATER);
    p.r(53, 19, 1, 4, S::WATER);
    p.r(50, 24, 9, 1, S::WATER);
    p.px(56, 23, S::SAIL);
    p.px(49, 23, S::SAIL);
}

void calfats(const P& p) {
    p.deck(0, 70, 24);
    // A long band of planks, three seams freshly tarred.
    p.r(0, 8, 70, 12, S::K);
    p.r(0, 9, 70, 10, S::WOOD);
    p.r(0, 9, 70, 1, S::WOOD_L);
    for (int k = 0; k < 3; ++k) {
        p.r(0, 11 + 3 * k, 70, 1, TAR);
        p.r(3 + 17 * k, 11 + 3 * k, 9, 1, S::IRON);
    }
    static constexpr double offs[3] = {0, 0.25, 0.125};
    static constexpr int xs[3] = {11, 27, 46};
    for (int k = 0; k < 3; ++k) {
        const int dir = k == 2 ? -1 : 1;
        const double tt = p.t + offs[k];
        p.fig_at(xs[k], 24, "hammer", dir, k + 1, k == 1 ? 1 : 0, tt);
        const bool up = phase_on(tt);
        hammer(p, xs[k] + 2 * dir, up ? 13 : 15, up, dir);
    }
    // The tar pot, smoking.
    p.r(57, 18, 9, 6, S::K);
    p.r(58, 19, 7, 4, S::IRON);
    p.r(58, 19, 7, 1, TAR);
    p.r(56, 18, 11, 1, S::K);
    p.px(60, 16, S::SMOKE_D);
    p.r(61, 13, 2, 2, S::SMOKE_D.at_alpha(0.8));
    p.r(60, 9, 2, 2, S::SMOKE.at_alpha(0.6));
    p.px(62, 6, S::SMOKE.at_alpha(0.45));
}

void pompes(const P& p) {
    p.r(30, 5, 6, 13, S::K);
    p.r(31, 6, 4, 12, S::WOOD);
    const double b = std::fmod(p.t, 0.8) < 0.4 ? 2 : 0;
    p.line(18, 5 - b, 33, 5 + b, S::WOOD_D);
    p.fig(20, 19, "pull", 1, 0, 0);
    p.r(35, 8, 8, 2, S::WATER);
    for (int k = 0; k < 5; ++k) p.r(43 + k, 9 + 2 * k, 2, 2, S::WATER);
    p.r(44, 19, 10, 1, S::SAIL);
}

// A tied sack on the floor, its foot on row 23.
void sack(const P& p, double sx) {
    const Color cloth = Color::rgb(0xb09a70);
    p.r(sx - 1, 15, 9, 8, S::K);
    p.r(sx, 17, 7, 5, cloth);
    p.r(sx + 1, 22, 5, 1, cloth.darkened(0.2));
    p.r(sx + 2, 14, 3, 3, S::K);
    p.r(sx + 2, 15, 3, 1, cloth);
    p.px(sx + 3, 16, S::WOOD_D);
    p.px(sx + 1, 18, cloth.lightened(0.3));
}

void cale(const P& p) {
    p.deck(0, 70, 23);
    p.lantern(34, 3);
    p.px(35, 0, S::K);
    sack(p, 6);
    // The heap: four, three and one on top.
    p.coins(29, 22, 4);
    p.coins(31, 20, 3);
    p.coins(35, 18, 1);
    sack(p, 48);
    p.fig(63, 23, "carry", -1, 2, 3);
    p.crate(60, 6, 7, 5);
}

void plongeur(const P& p) {
    // The wreck at the right: a stove-in piece of hull on the bottom, its
    // planks broken off ragged, and a spar rising out of it.
    static constexpr int ragged[18] = {2, 3, 4, 6, 5, 7, 8, 7, 9, 8, 6, 7, 5, 6, 4, 4, 3, 2};
    for (int i = 0; i < 18; ++i) {
        const double cx = 52 + i, top = 28 - ragged[i];
        p.r(cx, top, 1, 28 - top, S::K);
        p.r(cx, top + 1, 1, 27 - top, S::WOOD);
        for (double yy = 26; yy > top + 1; yy -= 3) p.px(cx, yy, S::WOOD_D);
        if (i % 3 == 1) p.px(cx, top, S::WOOD_L);
    }
    p.line(57, 27, 66, 13, S::K);
    p.line(58, 27, 67, 13, S::K);
    p.line(58, 26, 66, 14, S::WOOD_L);
    p.line(63, 18, 67, 20, S::K);
    p.line(63, 19, 66, 20, S::WOOD);
    p.chest(37, 21, true);
    p.fig(20, 26, "swim", 1, 1, 0);
    p.px(26, 20, S::SAIL);
    p.px(28, 19, S::SAIL.at_alpha(0.8));
    p.px(27, 22, S::SAIL.at_alpha(0.9));
    // Foam where he went in.
    p.r(3, 17, 11, 1, S::SAIL);
    p.r(6, 16, 5, 1, S::SAIL.at_alpha(0.7));
    p.r(1, 18, 4, 1, S::SAIL.at_alpha(0.5));
}

void contrebande(const P& p) {
    p.deck(0, 70, 23);
    p.crate(2, 16, 9, 7);
    p.crate(4, 8, 7, 7);
    p.barrel(14, 15);
    p.fig(30, 23, "stand", 1, 3, 1);
    p.coins(38, 21, 4);
    p.px(60, 0, S::K);
    p.lantern(59, 3);
}

void pav_or(const P& p) {
    flag_scene(p, "or");
    p.chest(1, 18, true);
    p.coins(12, 23, 3);
}

void pav_rouge(const P& p) {
    flag_scene(p, "rouge");
    // A broadside's smoke rolling up behind the flash.
    p.puff(16, 8, 2);
    p.puff(10, 12, 4, true);
}

struct Scene {
    std::string_view id;
    void (*draw)(const P&);
};
constexpr Scene SCENES[] = {
    {"chasse", chasse},   {"rames", rames},       {"mortier", mortier},         {"fulgade", fulgade},
    {"rouges", rouges},   {"grace", grace},       {"mitraille", mitraille},     {"pav_rouge", pav_rouge},
    {"tir_pav", tir_pav}, {"double", double_charge}, {"chanson", chanson},       {"rhum", rhum},
    {"solde", solde},     {"pavillon", pavillon}, {"abordage", abordage},       {"sabotage", sabotage},
    {"tireurs", tireurs}, {"filets", filets},     {"gaffe", gaffe},             {"charpentier", charpentier},
    {"seaux", seaux},     {"pompes", pompes},     {"calfats", calfats},         {"cale", cale},
    {"plongeur", plongeur}, {"contrebande", contrebande}, {"pav_or", pav_or},
};
}  // namespace

bool CardScenes::draw(DrawingSurface& c, std::string_view id, const Rect& r, double t) {
    for (const Scene& s : SCENES)
        if (s.id == id) {
            if (!std::isfinite(r.x) || !std::isfinite(r.y)) return true;
            s.draw(P{c, std::floor(r.x), std::floor(r.y), std::isfinite(t) ? t : 0});
            return true;
        }
    return false;
}
