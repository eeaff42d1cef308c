/*
 * Draws the small crew figures out of filled rectangles. A look number is split into shirt, hat,
 * skin and the like, a pose name is turned into an enum value, and draw_sailor hands both to
 * _sailor_body, which paints the figure upward from pos. With an outline the body is painted five
 * times: four copies shifted by one pixel in a single colour, then the real one over them. Nothing
 * is kept between calls, so the animation depends only on t and look.
 */
#include <cmath>

#include "art/pal.h"
#include "art/ship_art.h"
#include "rules/game_state.h"

namespace {
// A non-negative remainder, so that a stray negative look still indexes
// the palette tables safely.
int64_t pos_mod(int64_t v, int64_t m) {
    // The % operator takes the sign of v, so -1 % 6 is -1, and adding m gives 5. This needs a
    // positive m.
    const int64_t r = v % m;
    return r < 0 ? r + m : r;
}
}  // namespace

SailorLook ShipArt::look_parts(int64_t look) {
    const int64_t l = pos_mod(look, GameState::KID);
    SailorLook p;
    // The parts are read as digits of l, each divisor being the product of the counts before it.
    // An l of 100 gives shirt 4, hat 16 % 4 = 0, skin 4 % 3 = 1, no beard as 1 % 3 is not 0, and
    // stripes. Changing one count changes the look of existing sailors.
    p.shirt = static_cast<int>(l % 6);
    p.hat = static_cast<int>(l / 6 % 4);
    p.skin = static_cast<int>(l / 24 % 3);
    // Tested on the raw look, because the remainder l no longer tells a child from an adult.
    p.kid = look >= GameState::KID;
    p.beard = !p.kid && l / 72 % 3 == 0;
    p.stripes = l / 216 % 2 == 0;
    return p;
}

SailorPose ShipArt::sailor_pose(std::string_view name) {
    static constexpr std::pair<std::string_view, SailorPose> NAMES[] = {
        {"stand", SailorPose::stand}, {"walk", SailorPose::walk}, {"climb", SailorPose::climb},
        {"cheer", SailorPose::cheer}, {"pump", SailorPose::pump}, {"helm", SailorPose::helm},
        {"row", SailorPose::row},     {"port", SailorPose::port}, {"swim", SailorPose::swim},
        {"dead", SailorPose::dead}};
    for (const auto& [n, p] : NAMES)
        if (n == name) return p;
    // An unknown name falls back to standing instead of failing.
    return SailorPose::stand;
}

void ShipArt::draw_sailor(DrawingSurface& c, Vec2 pos, int64_t look, SailorPose pose, double t, bool hot,
                          bool outline) {
    const SailorLook lp = look_parts(look);
    const double x = std::floor(pos.x), y = std::floor(pos.y);
    if (outline) {
        const Color o = SAILOR_OUTLINE;
        _sailor_body(c, x - 1, y, look, lp, pose, t, hot, &o);
        _sailor_body(c, x + 1, y, look, lp, pose, t, hot, &o);
        _sailor_body(c, x, y - 1, look, lp, pose, t, hot, &o);
        _sailor_body(c, x, y + 1, look, lp, pose, t, hot, &o);
    }
    _sailor_body(c, x, y, look, lp, pose, t, hot, nullptr);
}

void ShipArt::_sailor_body(DrawingSurface& c, double x, double y, int64_t look, const SailorLook& lp,
                           SailorPose pose, double t, bool hot, const Color* replace) {
    const auto part = [&](double px, double py, double w, double h, const Color& col) {
        // A replacement colour flattens every part into a silhouette; one with zero alpha is
        // ignored and the part keeps its own colour.
        c.fill_rect({px, py, w, h}, replace && replace->a > 0 ? *replace : col);
    };
    const Color skin = hot ? HOT_SKIN : Pal::SKINS[static_cast<size_t>(lp.skin)];
    const Color shirt = hot ? HOT_SHIRT : Pal::SHIRTS[static_cast<size_t>(lp.shirt)];
    // Looked up even for hat 3, the bare head, so the table needs an entry there too.
    const Color hat = Pal::HATS[static_cast<size_t>(lp.hat)];
    const bool has_hat = lp.hat != 3;
    // Two cycles a second, out of step from one look to the next.
    const double u = 2 * t + 0.13 * static_cast<double>(pos_mod(look, 97));
    const double ph = u - std::floor(u);
    const bool first_half = ph < 0.5;
    const double a = first_half ? 1 : 0;

    if (pose == SailorPose::swim) {
        part(x, y - 2, 2, 2, skin);
        if (has_hat) part(x, y - 3, 2, 1, hat);
        part(x - 1, y - 2 - a, 1, 1, skin);
        part(x + 2, y - 3 + a, 1, 1, skin);
        return;
    }
    if (pose == SailorPose::dead) {
        part(x - 3, y - 1, 5, 1, shirt);
        part(x + 2, y - 1, 2, 1, skin);
        return;
    }

    // A child's body is one column narrower; what hangs on the right of the
    // body moves in with it, so hands and legs stay attached.
    const double bw = lp.kid ? 2 : 3, bh = lp.kid ? 2 : 3;
    const double right = x + bw;  // the first column right of the body
    double lh = lp.kid ? 1 : 2;
    // The top is set so that the lowest part ends at y: an adult is 2 + 3 + 2 = 7 rows high, a
    // child 1 + 2 + 2 = 5.
    double top = y - (lh + bh + 2);
    if (pose == SailorPose::row) {
        // A rower has no legs, so the top is worked out again to keep the body resting on y.
        lh = 0;
        top = y - (bh + 2);
    }

    part(x, top, 2, 2, skin);
    if (lp.beard) part(x, top + 1, 1, 1, BEARD);
    switch (lp.hat) {
        case 1: part(x - 1, top - 1, 4, 1, hat); break;
        case 2:
            part(x, top - 1, 2, 1, hat);
            part(x + 1, top - 2, 1, 1, POMPOM);
            break;
        case 0:
            part(x, top - 1, 2, 1, hat);
            part(x - 1, top, 1, 1, hat);
            break;
        default: part(x, top - 1, 2, 1, HAIR); break;
    }
    part(x, top + 2, bw, bh, shirt);
    if (lp.shirt == 1 && lp.stripes) part(x, top + 3, bw, 1, Pal::BLUE);

    switch (pose) {
        case SailorPose::climb:
            part(x - 1, top + 1, 1, 1, skin);
            part(right, top, 1, 1, skin);
            break;
        case SailorPose::cheer:
            part(x - 1, top - a, 1, 2, skin);
            part(right, top - (1 - a), 1, 2, skin);
            break;
        case SailorPose::pump: {
            const double hy = first_half ? top + 1 : top + 3;
            part(right, hy, 1, 1, skin);
            part(right + 1, hy, 1, 1, Pal::WOOD_DARK);
            break;
        }
        case SailorPose::helm: part(right, top + 3, 1, 1, skin); break;
        case SailorPose::row: part(first_half ? right : x - 1, top + 3, 1, 1, skin); break;
        default: part(right - 1, top + 1 + bh, 1, 1, skin.darkened(0.1)); break;
    }

    if (lh > 0) {
        const double ly = top + 2 + bh;
        // The walk alternates between one leg, seen as the feet pass, and two legs apart.
        if (pose == SailorPose::walk && first_half) {
            part(x + 1, ly, 1, lh, TROUSERS);
        } else {
            part(x, ly, 1, lh, TROUSERS);
            part(right - 1, ly, 1, lh, TROUSERS);
        }
    }
}
