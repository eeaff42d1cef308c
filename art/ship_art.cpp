// The ship's profile, its crew posts, the hull texture cache, the layer
// order of a whole ship and its reflection.
#include "art/ship_art.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "art/pal.h"
#include "rules/game_state.h"

namespace {
// Turns a ship's record into positions and pixels in the ship's own frame, where a smaller y is
// higher. One row of PROFILES per type gives the deck heights that post_pos uses to stand sailors
// and _paint_hull uses to cut the hull's upper edge, so crew and hull agree. draw_ship lays the
// parts down from back to front, while reflection samples the cached hull_texture row by row. That
// cache is one static shared by all ships, and look fields are clamped before they choose a slot
// in it.
int clampi(int64_t v, int lo, int hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }
// Halves round away from zero, so 0.5 gives 1 and -0.5 gives -1.
int nearest(double v) { return static_cast<int>(std::lround(v)); }

// castle_x and fore_x are where the deck height steps; aft, waist and fore are the heights,
// negative because y grows downward. A galion's deck lies at -34 aft of x = -34, at -22 amidships
// and at -26 beyond x = 36.
struct Profile {
    double castle_x, fore_x, aft, waist, fore;
};
constexpr std::array<Profile, ShipArt::N_TYPES> PROFILES = {{
    {-34, 36, -34, -22, -26},  // galion
    {-40, 40, -28, -22, -24},  // frégate
    {-44, 44, -25, -21, -23},  // goélette
    {-38, 40, -30, -21, -25},  // chébec
}};
const Profile& profile(int type) { return PROFILES[static_cast<size_t>(ShipArt::type_of(type))]; }

// One slot per look (hull, stripe, trim, type): the cache can never pass
// its 360 entries, and finding a ship's texture costs no allocation.
struct HullCache {
    std::array<Texture, ShipArt::HULL_CACHE_MAX> slots;
    size_t filled = 0;
};
HullCache& hull_cache() {
    static HullCache cache;
    return cache;
}
struct LookKey {
    int hull, stripe, trim, type;
};
// Clamping here lets a record with an out-of-range look share a valid slot: a hull of 9 counts as
// 4. The bounds must match the factors in hull_texture's index.
LookKey look_key(const ShipRecord& sh) {
    return {clampi(sh.hull, 0, 4), clampi(sh.stripe, 0, 5), clampi(sh.trim, 0, 2), ShipArt::type_of(sh)};
}
}  // namespace

int ShipArt::type_of(const ShipRecord& sh) { return type_of(static_cast<int64_t>(sh.type)); }

// Both comparisons are strict, so a point exactly on a step belongs to the waist.
double ShipArt::deck_top(double x, int type) {
    const Profile& p = profile(type);
    if (x < p.castle_x) return p.aft;
    if (x > p.fore_x) return p.fore;
    return p.waist;
}

double ShipArt::castle_x(int type) { return profile(type).castle_x; }
double ShipArt::fore_x(int type) { return profile(type).fore_x; }

// The bottom is flat at 10 from x = -40 to 30 and rises toward both ends, reaching -15.2 at x = 58
// and -4.4 at x = -58.
double ShipArt::hull_bottom(double x) {
    if (x > 30) return 10 - 0.9 * (x - 30);
    if (x < -40) return 10 - 0.8 * (-40 - x);
    return 10;
}

double ShipArt::hune_y(int m) { return Geo::mast_top(m) + 0.24 * Geo::MAST_H[static_cast<size_t>(Geo::mast_index(m))]; }

Vec2 ShipArt::post_pos(const GameState& g, int side, int ci) {
    const ShipRecord& sh = g.ship(side);
    const int type = type_of(sh);
    // A crew number outside the list yields a point on the waist deck amidships instead of
    // indexing past the crew.
    if (ci < 0 || static_cast<size_t>(ci) >= sh.crew.size()) return {0, deck_top(0, type) + 2};
    const SailorRecord& s = sh.crew[static_cast<size_t>(ci)];
    const auto mast = static_cast<size_t>(Geo::mast_index(s.index));
    switch (s.post) {
        case GUN:
            if (s.index >= 0 && static_cast<size_t>(s.index) < sh.ports.size()) {
                const Port& p = sh.ports[static_cast<size_t>(s.index)];
                const double x = Geo::cell_lx(clampi(p.cell, 0, Geo::CELLS - 1));
                return p.deck == 0 ? Vec2{x - 1, Geo::ROW_Y[0] + 2} : Vec2{x - 1, -20};
            }
            break;  // a gunner without a port stands on deck
        case RIG: return {Geo::MAST_LX[mast] - 6, Geo::DECK_Y - 0.33 * Geo::MAST_H[mast]};
        case TOP: return {Geo::MAST_LX[mast] - 1, hune_y(static_cast<int>(mast))};
        case HOLD: {
            // Counting the earlier crew members on the same post spaces them 5 apart without a
            // stored place: the third has n = 2 and stands 5 to the right of the pump cell.
            int n = 0;
            for (int i = 0; i < ci; ++i) n += sh.crew[static_cast<size_t>(i)].post == HOLD;
            return {Geo::cell_lx(Geo::PUMP_CELL) - 5 + 5 * n, -20};
        }
        case HELM: return {-51, stern_top(type)};
        case BOAT: return {-20 + 5.0 * clampi(s.index, -4, 12), 6};
        default: break;
    }
    // Spreads sailors sharing a cell. As 7 and 11 have no common factor, eleven consecutive ids
    // get eleven different offsets: id 1 gives 7 and id 2 gives 3, so x shifts by 2 and -2.
    // Reducing the id first keeps the product small, and a negative id leaves a negative remainder
    // that the next line lifts back into 0..10.
    int64_t wobble = (7 * (s.id % 11)) % 11;
    if (wobble < 0) wobble += 11;
    // A gunner whose port is gone waits midships; every other post stands on its cell.
    const int cell = s.post == GUN ? 3 : clampi(s.index, 0, Geo::CELLS - 1);
    const double x = Geo::cell_lx(cell) + static_cast<double>(wobble) - 5;
    return {x, deck_top(x, type) + 2};
}

std::string_view ShipArt::post_pose(int post, int port_deck) {
    switch (post) {
        case GUN: return port_deck == 0 ? "port" : "stand";
        case RIG: return "climb";
        case HOLD: return "pump";
        case HELM: return "helm";
        case BOAT: return "row";
        default: return "stand";
    }
}

Vec2 ShipArt::hole_pos(const HoleRecord& h) {
    const int row = h.row == 0 ? 0 : 1;
    const double x = Geo::cell_lx(clampi(h.cell, 0, Geo::CELLS - 1)) + clampi(h.dx, -7, 7);
    return {x, Geo::ROW_Y[static_cast<size_t>(row)] + (row == 0 ? 1 : 0)};
}

std::string ShipArt::hull_key(const ShipRecord& sh) {
    const LookKey k = look_key(sh);
    return std::to_string(k.hull) + "_" + std::to_string(k.stripe) + "_" + std::to_string(k.trim) + "_" +
           std::to_string(k.type);
}

const Texture& ShipArt::hull_texture(const ShipRecord& sh) {
    const LookKey k = look_key(sh);
    HullCache& cache = hull_cache();
    // Mixed-radix index, one distinct slot per look: the largest look (4, 5, 2, 3) gives ((4 * 6 +
    // 5) * 3 + 2) * 4 + 3 = 359, the last of 360. The slots never move, so the returned reference
    // outlives the call.
    Texture& slot = cache.slots[static_cast<size_t>(((k.hull * 6 + k.stripe) * 3 + k.trim) * N_TYPES + k.type)];
    if (!slot) {
        slot = Texture(_paint_hull(k.hull, k.stripe, k.trim, k.type));
        ++cache.filled;
    }
    return slot;
}

size_t ShipArt::hull_cache_size() { return hull_cache().filled; }

Image ShipArt::_paint_hull(int hull, int stripe, int trim, int type) {
    hull = clampi(hull, 0, 4), stripe = clampi(stripe, 0, 5), trim = clampi(trim, 0, 2), type = type_of(type);
    const auto& paint = Pal::HULLS[static_cast<size_t>(hull)];
    const Color base = paint[0], dark = paint[1], light = paint[2];
    const Color band = Pal::STRIPES[static_cast<size_t>(stripe)];
    const Color gilt = TRIMS[static_cast<size_t>(trim)];
    const Color copper = Color::rgb(0x3e6b5a);
    const Color plank = blend(base, dark, 0.55);
    const Rgba8 c_base = Rgba8::of(base), c_dark = Rgba8::of(dark), c_light = Rgba8::of(light),
                c_band = Rgba8::of(band), c_band_hi = Rgba8::of(band.lightened(0.15)),
                c_wide = Rgba8::of(band.lightened(0.1)), c_gilt = Rgba8::of(gilt), c_copper = Rgba8::of(copper),
                c_plank = Rgba8::of(plank);
    const bool fregate = type == T_FREGATE;
    Image im(HULL_W, HULL_H);
    for (int x = -58; x <= 58; ++x) {
        double top = hull_top(x, type);
        // The last columns at each end slope down to round off the corners: a galion's bow top
        // goes from -26 at x = 54 to -20 at x = 58.
        if (x > 54) top = deck_top(50, type) + 1.5 * (x - 54);
        if (x < -56) top = stern_top(type) + (-56 - x);
        // Takes the first row whose centre is not above the edge; y1 is the same for the bottom
        // and is exclusive, so a bottom of 10 ends at row 9.
        const int y0 = static_cast<int>(std::ceil(top - 0.5));
        const int y1 = static_cast<int>(std::ceil(hull_bottom(x) - 0.5));
        for (int y = y0; y < y1; ++y) {
            // Later tests overwrite earlier ones, so their order is the priority of the paint. The
            // wide frégate band must follow the narrow one it replaces, and the gilt rail and the
            // light row below it come last to stay unbroken.
            Rgba8 p = c_base;
            if (y >= 1) p = c_copper;
            else if (y >= y0 + 3 && y % 3 == 0) p = c_plank;
            if (y == -3 || y == -2) p = c_dark;
            if ((y == -17 || y == -16) && top < -16) p = c_dark;
            if (y >= -11 && y <= -9) p = y == -11 ? c_band_hi : c_band;
            if (fregate && y >= -15 && y <= -8) p = (y == -15 || y == -8) ? c_dark : c_wide;
            if (y == y0) p = c_gilt;
            if (y == y0 + 1) p = c_light;
            // The shift puts the frame's origin at texel (60, 36), the same origin reflection
            // relies on.
            im.set(x + 60, y + 36, p);
        }
    }
    return im;
}

void ShipArt::draw_ship(DrawingSurface& c, const GameState& g, int side, const ShipDrawOptions& opt) {
    const ShipRecord& sh = g.ship(side);
    const int type = type_of(sh);
    // Non-finite inputs fall back to calm values here, so the layers below receive finite t, wind
    // and night.
    const double t = std::isfinite(opt.t) ? opt.t : 0;
    const double wind = std::isfinite(opt.wind_local) ? std::clamp(opt.wind_local, -9.0, 9.0) : 0;
    const double night = std::isfinite(opt.night) ? std::clamp(opt.night, 0.0, 1.0) : 0;

    _jib(c, sh);
    _stays(c, sh);
    for (int m = 0; m < 3; ++m) _mast(c, sh, side & 1, m, t, wind);
    _pavillon(c, sh, opt.pav ? *opt.pav : sh.pavillon_key(), opt.pav_h, t);
    _deck_items(c, sh, type);
    // Sailors go in before _hull, so what the hull paints lies over their feet, which post_pos
    // sets 2 units below the deck line. Those posed "port" or "row" are left out of this pass.
    for (const SailorEntry& s : opt.sailors) {
        if (s.pose == "port" || s.pose == "row") continue;
        if (!std::isfinite(s.pos.x) || !std::isfinite(s.pos.y)) continue;
        draw_sailor(c, s.pos, s.look, s.pose, t, s.hot, true);
    }
    _hull(c, sh, type);
    _ports(c, g, side);
    _holes(c, sh);
    _sainte_barbe(c, sh);
    _stern(c, sh, type, night);
    _figure(c, sh);
    _bowsprit(c);
    _shrouds(c, sh);
    if (sh.nets) _nets(c, type);
    _fires(c, sh, type, t);
    _flag(c, sh, t, opt.end_flag, opt.end_u);
}

void ShipArt::reflection(DrawingSurface& c, const ShipRecord& sh, double t, double alpha, double water_local,
                         double top) {
    if (!std::isfinite(t) || !std::isfinite(alpha) || !std::isfinite(water_local) || !std::isfinite(top)) return;
    const Texture& tex = hull_texture(sh);
    // A ship sunk below its texture has no row left to mirror; one risen far
    // above the water would read below it.
    const double wl = std::clamp(water_local, -100.0, 100.0);
    for (int r = 0; r < 12; ++r) {
        // Opacity falls evenly with depth, from 0.34 of alpha in the first row to about 0.03 in
        // the twelfth.
        const double a = alpha * 0.34 * (1 - r / 12.0);
        const int dx = nearest(1.2 * std::sin(2.2 * t + 0.9 * r));
        // Mirrors by reading upward while drawing downward: at water level 0 the rows read are 35,
        // 34 and so on to 24. As sy only falls, a negative one ends the loop, but one past the
        // bottom is skipped because later rows may come into range: at level 20, rows 55 to 50 are
        // skipped and drawing starts at r = 6.
        const int sy = 36 + nearest(wl) - 1 - r;
        if (sy < 0) break;
        if (sy >= HULL_H) continue;
        c.blit_region(tex, {-60.0 + dx, top + r, static_cast<double>(HULL_W), 1},
                      {0, static_cast<double>(sy), static_cast<double>(HULL_W), 1}, WHITE.at_alpha(a));
    }
}
