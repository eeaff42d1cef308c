// The kit of the card scenes: the stick-figure sailor and the props.
#include <cmath>
#include <cstdint>

#include "art/card_scenes.h"
#include "art/pal.h"
#include "art/sea_art.h"

namespace {
using S = CardScenes;

// Non-negative remainder, so negative shirt and hat numbers still pick a colour.
int wrap(int v, int n) { return ((v % n) + n) % n; }

// There is no entry for "sing": pose_of folds it into cheer. fall and swim have their own branches
// in fig, so its arm switch handles just the upright poses.
enum class Pose { stand, cheer, shoot, swing, pull, carry, drink, hammer, fall, swim };

// Scans the table for an exact, case-sensitive match. "stand" is absent from the table on purpose
// of the fallback: it and any unknown or empty name reach the final return.
Pose pose_of(std::string_view name) {
    struct Entry {
        std::string_view name;
        Pose pose;
    };
    static constexpr Entry table[] = {
        {"cheer", Pose::cheer}, {"sing", Pose::cheer},   {"shoot", Pose::shoot},
        {"swing", Pose::swing}, {"pull", Pose::pull},    {"carry", Pose::carry},
        {"drink", Pose::drink}, {"hammer", Pose::hammer}, {"fall", Pose::fall},
        {"swim", Pose::swim},
    };
    for (const Entry& e : table)
        if (e.name == name) return e.pose;
    return Pose::stand;
}

// One rectangle of a figure, as if facing right: dx and dy run from the foot point to its top-left
// corner, so negative dy is above the feet.
struct Part {
    int dx, dy, w, h;
    Color col;
};

// At most: two legs, two shoes, shirt, head, two hat rows, two arms.
struct Parts {
    Part p[12];
    int n = 0;
    // Parts are painted in the order added, so a later one covers an earlier one. Beyond twelve, a
    // part is dropped silently; a new pose needing more must raise both the array size and this
    // limit.
    void add(int dx, int dy, int w, int h, const Color& col) {
        if (n < 12) p[n++] = {dx, dy, w, h, col};
    }
};
}  // namespace

void CardScenes::fig(DrawingSurface& c, double x, double y, std::string_view pose, int dir, int shirt,
                     int hat, double t) {
    // Only the position is checked; a NaN t just makes the phase test below false.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // Flooring once here keeps the parts, their outlines and the eye on the same pixel grid.
    x = std::floor(x), y = std::floor(y);
    const Pose ps = pose_of(pose);
    // Flips every quarter second: t = 0.1 gives 0.2 and true, t = 0.3 gives 0.6 and false.
    const bool phase = std::fmod(2 * t, 1.0) < 0.5;
    const Color shirt_col = SHIRTS[static_cast<size_t>(wrap(shirt, 5))];
    Parts f;
    if (ps == Pose::fall) {
        f.add(-4, -3, 5, 2, shirt_col);
        f.add(1, -3, 2, 2, SKIN);
        f.add(-6, -5, 2, 2, LEGS);
    } else if (ps == Pose::swim) {
        f.add(-6, phase ? -3 : -4, 3, 1, LEGS);
        f.add(-3, -4, 5, 2, shirt_col);
        f.add(2, -5, 3, 3, SKIN);
        f.add(5, -4, 2, 1, SKIN);
    } else {
        f.add(-2, -4, 1, 3, LEGS);
        f.add(1, -4, 1, 3, LEGS);
        f.add(-2, -1, 1, 1, SHOES);
        f.add(1, -1, 1, 1, SHOES);
        f.add(-2, -8, 4, 4, shirt_col);
        f.add(-1, -11, 3, 3, SKIN);
        if (hat >= 0) {
            const int h = wrap(hat, 4);
            const Color hat_col = HATS[static_cast<size_t>(h)];
            // The test uses the wrapped number, so hat 5 is also the wide hat, with a brim row and
            // a narrower crown above it.
            if (h == 1) {
                f.add(-2, -12, 5, 1, hat_col);
                f.add(-1, -13, 3, 1, hat_col);
            } else {
                f.add(-1, -12, 3, 1, hat_col);
            }
        }
        switch (ps) {
            case Pose::cheer:
                // The arms move in opposition: while one is at row -10 the other is at -11.
                f.add(-3, phase ? -10 : -11, 1, 3, SKIN);
                f.add(2, phase ? -11 : -10, 1, 3, SKIN);
                break;
            case Pose::shoot: f.add(2, -7, 3, 1, SKIN); break;
            case Pose::swing:
                f.add(2, -11, 1, 3, SKIN);
                f.add(-3, -7, 1, 3, SKIN);
                break;
            case Pose::pull:
                f.add(2, -7, 2, 1, SKIN);
                f.add(2, -6, 2, 1, SKIN);
                break;
            case Pose::carry:
                f.add(-3, -10, 1, 2, SKIN);
                f.add(2, -10, 1, 2, SKIN);
                break;
            case Pose::drink:
                f.add(2, -9, 1, 2, SKIN);
                f.add(-3, -7, 1, 3, SKIN);
                break;
            case Pose::hammer:
                f.add(2, phase ? -11 : -9, 1, 3, SKIN);
                f.add(-3, -7, 1, 3, SKIN);
                break;
            default:
                f.add(-3, -7, 1, 3, SKIN);
                f.add(2, -7, 1, 3, SKIN);
                break;
        }
    }
    const bool left = dir <= 0;
    // Mirrors about column 0 by negating the part's last column. With dx = 2 and w = 3 it covers
    // columns 2 to 4; facing left it starts at -2 - 3 + 1 = -4 and covers -4 to -2.
    auto ox = [&](const Part& p) { return left ? -p.dx - p.w + 1 : p.dx; };
    // All outlines go down before any fill. Outlining and filling part by part would let one
    // part's border cut into its neighbour's colour.
    for (int i = 0; i < f.n; ++i) {
        const Part& p = f.p[i];
        Pal::r(c, x + ox(p) - 1, y + p.dy - 1, p.w + 2, p.h + 2, K);
    }
    for (int i = 0; i < f.n; ++i) {
        const Part& p = f.p[i];
        Pal::r(c, x + ox(p), y + p.dy, p.w, p.h, p.col);
    }
    // The eye comes after the fills, which would cover it, and sits in the front column of the
    // head, mirrored by hand since it isn't a Part.
    if (ps == Pose::swim)
        Pal::px(c, left ? x - 4 : x + 4, y - 4, K);
    else if (ps != Pose::fall)
        Pal::px(c, left ? x - 1 : x + 1, y - 10, K);
}

void CardScenes::far_ship(DrawingSurface& c, double x, double sea, int dir, const Color& hull,
                          const Color& sail, bool fire) {
    Pal::r(c, x - 10, sea - 4, 20, 3, K);
    Pal::r(c, x - 9, sea - 4, 18, 2, hull);
    // The raised bow overlaps the end of the outline on the side dir points to; the masts and
    // sails stay put in either direction.
    Pal::r(c, dir > 0 ? x + 9 : x - 11, sea - 5, 3, 2, hull);
    Pal::r(c, x - 8, sea - 2, 16, 1, hull.darkened(0.3));
    for (int m = 0; m < 2; ++m) {
        const double mx = x - 4 + 8 * m;
        // The second mast starts one row lower and is one row shorter, so both end at sea - 5,
        // just above the hull.
        Pal::r(c, mx, sea - 15 + m, 1, 11 - m, K);
        Pal::r(c, mx - 3, sea - 13 + m, 7, 3, sail);
        Pal::r(c, mx - 3, sea - 9 + m, 7, 3, sail.darkened(0.12));
    }
    Pal::px(c, x - 4, sea - 16, Color::rgb(0xc8402a));
    if (fire) {
        Pal::r(c, x - 3, sea - 6, 2, 2, FIRE_D);
        Pal::px(c, x - 3, sea - 7, FIRE);
        Pal::px(c, x + 3, sea - 6, FIRE);
    }
}

void CardScenes::deck(DrawingSurface& c, const Rect& r, double y) {
    const double bottom = r.y + r.h;
    // No deck is taller than the screen; a wild rectangle draws nothing.
    if (!(bottom > y) || !std::isfinite(y) || bottom - y > 4096) return;
    Pal::r(c, r.x, y, r.w, bottom - y, WOOD);
    // Seams fall on every second row from y + 1: a deck from 20 to 28 gets four, at 21, 23, 25 and
    // 27, leaving row y for the highlight.
    const auto seams = static_cast<int64_t>(std::floor((bottom - y) / 2));
    for (int64_t k = 0; k < seams; ++k) Pal::r(c, r.x, y + 1 + 2 * static_cast<double>(k), r.w, 1, WOOD_D);
    Pal::r(c, r.x, y, r.w, 1, WOOD_L);
}

void CardScenes::cannon(DrawingSurface& c, double x, double y, int dir) {
    const bool right = dir > 0;
    // x is the breech end, and the barrel extends from it toward dir: columns x to x + 10 facing
    // right, x - 11 to x - 1 facing left.
    const double x0 = right ? x : x - 11;
    Pal::r(c, x0 - 1, y - 1, 13, 5, K);
    Pal::r(c, x0, y, 11, 3, IRON);
    Pal::r(c, x0, y, 11, 1, IRON_L);
    Pal::r(c, right ? x0 + 10 : x0, y - 1, 1, 5, IRON);
    Pal::r(c, x0 + 1, y + 3, 8, 2, WOOD);
    Pal::r(c, x0 + 1, y + 5, 2, 2, K);
    Pal::r(c, x0 + 6, y + 5, 2, 2, K);
    Pal::px(c, right ? x0 + 1 : x0 + 2, y + 5, WOOD_D);
}

void CardScenes::puff(DrawingSurface& c, double x, double y, double radius, bool flash) {
    SeaArt::_disc(c, x, y, radius + 1, SMOKE_D);
    // Shifted up and left over the larger dark disc, this leaves a shaded rim that is thickest at
    // the lower right.
    SeaArt::_disc(c, x - 1, y - 1, radius, SMOKE);
    if (flash) {
        Pal::r(c, x - 2, y - 1, 4, 3, FIRE);
        Pal::r(c, x - 1, y, 2, 1, FLASH);
    }
}

void CardScenes::ball(DrawingSurface& c, double x, double y) {
    Pal::r(c, x - 1, y - 1, 3, 3, K);
    Pal::px(c, x, y, IRON_L);
}

void CardScenes::coins(DrawingSurface& c, double x, double y, int n) {
    // A heap never holds more than a card shows; a wild count draws no more.
    for (int k = 0; k < n && k < 64; ++k) {
        // Coin k = 5 is the second of the second row: cx = x + 4 - 2 = x + 2, cy = y - 2. Its
        // outline reaches down to y - 1, so the coins on row y stay visible.
        const double cx = x + 4 * (k % 4) - 2 * (k / 4), cy = y - 2 * (k / 4);
        Pal::r(c, cx - 1, cy - 1, 4, 3, K);
        Pal::r(c, cx, cy, 2, 1, GOLD);
        Pal::px(c, cx, cy, Color::rgb(0xfff4c0));
    }
}

void CardScenes::chest(DrawingSurface& c, double x, double y, bool open) {
    Pal::r(c, x - 1, y - 1, 10, 8, K);
    Pal::r(c, x, y + 2, 8, 4, WOOD);
    // The lid rows turn gold when open, and the extra gold below then replaces part of the top
    // outline.
    Pal::r(c, x, y, 8, 2, open ? GOLD : WOOD_D);
    Pal::r(c, x, y + 2, 8, 1, GOLD_D);
    Pal::r(c, x + 3, y + 3, 2, 2, GOLD);
    if (open) {
        Pal::r(c, x + 1, y - 1, 6, 1, GOLD);
        Pal::px(c, x + 2, y - 2, Color::rgb(0xfff4c0));
    }
}

void CardScenes::barrel(DrawingSurface& c, double x, double y) {
    Pal::r(c, x - 1, y - 1, 8, 10, K);
    Pal::r(c, x, y, 6, 8, WOOD);
    Pal::r(c, x + 1, y, 1, 8, WOOD_L);
    // The hoops follow the light stave so that they cross it unbroken.
    Pal::r(c, x, y + 1, 6, 1, IRON);
    Pal::r(c, x, y + 6, 6, 1, IRON);
}

void CardScenes::crate(DrawingSurface& c, double x, double y, double w, double h) {
    Pal::r(c, x - 1, y - 1, w + 2, h + 2, K);
    Pal::r(c, x, y, w, h, WOOD_L);
    // Flooring keeps the slat on a whole row for odd heights: h = 7 puts it at y + 3, the middle.
    Pal::r(c, x, y + std::floor(h / 2), w, 1, WOOD_D);
    Pal::line(c, {x, y}, {x + w - 1, y + h - 1}, WOOD_D);
}

void CardScenes::lantern(DrawingSurface& c, double x, double y, double t) {
    Pal::r(c, x - 1, y - 1, 5, 7, K);
    // The glass is gold for the first 0.4 of each 0.8 seconds, then orange: t = 1.0 leaves 0.2, so
    // gold.
    Pal::r(c, x, y + 1, 3, 4, std::fmod(t, 0.8) < 0.4 ? GOLD : FIRE);
    Pal::r(c, x, y, 3, 1, IRON);
    Pal::px(c, x + 1, y - 2, K);
}
