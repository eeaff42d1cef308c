// The rig: jib, stays, masts with their damage, streamers and sails,
// shrouds, and the flags: the battle flag a card hoists and the ensign.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/pal.h"
#include "art/ship_art.h"
#include "rules/game_state.h"

namespace {
// Nearest whole number, halves away from zero.
int nearest(double v) { return static_cast<int>(std::lround(v)); }
// Compares in 64 bits before narrowing, so a huge stored value ends at a bound instead of wrapping
// to some index inside the range.
int clampi(int64_t v, int lo, int hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }
Vec2 lerp(Vec2 a, Vec2 b, double u) { return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}; }

// Masts are numbered 0 to 2 from left to right on screen, and m is not checked here. Zero hit
// points mean the mast is down.
bool standing(const ShipRecord& sh, int m) { return sh.masts[static_cast<size_t>(m)] > 0; }
bool jury(const ShipRecord& sh, int m) { return sh.jury[static_cast<size_t>(m)]; }
// The point where stays meet the mast; it follows the jury flag, so the ropes move with a
// replacement mast's different top.
Vec2 masthead(const ShipRecord& sh, int m) {
    return {Geo::MAST_LX[static_cast<size_t>(m)], Geo::mast_top(m, jury(sh, m))};
}
// The clamp keeps a stray saved tint inside the four entries of SAILS.
Color sail_tint(const ShipRecord& sh) { return Pal::SAILS[static_cast<size_t>(clampi(sh.sail_tint, 0, 3))]; }
// A state the art has no drawing for (a burning sail, a stray number)
// shows as the torn cloth it will soon be, or as gone when out of range.
int sail_state(const ShipRecord& sh, int i) {
    // The fire state is mapped before the range test. That test relies on the states the art can
    // draw lying between S_FURLED and S_GONE.
    const int s = sh.sails[static_cast<size_t>(i)];
    if (s == S_FIRE) return S_TORN;
    return s >= S_FURLED && s <= S_GONE ? s : S_GONE;
}
// Translucent, so a hole still takes some colour from the cloth beneath it.
const Color HOLE = Color::rgb(0x1d2d3a).at_alpha(0.55);
constexpr std::array<Color, 2> PATCHES = {Color::rgb(0xc9a76a), Color::rgb(0x9fb0a8)};

// The emblems read left to right as stored; the flag mirrors them so that
// they face the fly.
constexpr std::string_view SKULL_BONES[] = {
    "..www..", ".wwwww.", ".wkwkw.", ".wwwww.", "..w.w..",
    "w.....w", ".ww.ww.", "...w...", ".ww.ww.", "w.....w"};
// The characters w, k and y choose the flag's inks, and any other leaves the field colour. All
// rows of an emblem must be equally long, since draw_pavillon takes the width from the first.
constexpr std::string_view SABRES[] = {
    "w.......w", ".w.....w.", "..w...w..", "...w.w...", "....w....",
    "...w.w...", ".yyy.yyy.", "..y...y..", ".y.....y."};
constexpr std::string_view ANCHOR[] = {
    "..yyy..", "..y.y..", "..yyy..", "yyyyyyy", "...y...", "...y...", "y..y..y", "yy.y.yy", ".yyyyy."};
}  // namespace

// Built on the first call and shared by later ones, so callers can keep the reference.
const SpriteColors& ShipArt::chest_colors() {
    static const SpriteColors k{{'b', Color::rgb(0x6b3b1f)}, {'y', Pal::GOLD}};
    return k;
}

const SpriteColors& ShipArt::barrel_colors() {
    static const SpriteColors k{{'b', Color::rgb(0x8a5a2b)}, {'k', Pal::IRON}};
    return k;
}

// The table has static storage, and so do the emblem rows it refers to; pointers handed out by
// pav_style therefore remain valid for the whole run.
std::span<const ShipArt::PavStyle> ShipArt::pav_styles() {
    static const PavStyle all[] = {
        {"noir", Color::rgb(0x1b1b22), Color::rgb(0x0b0b0f), SKULL_BONES},
        {"rouge", Color::rgb(0xb8241b), Color::rgb(0x6e120c), SABRES},
        {"or", Color::rgb(0xe0aa2a), Color::rgb(0x8a5e12), ANCHOR},
    };
    return all;
}

// An exact match on the id. An unknown id gives nullptr, which the drawing methods take as no flag
// at all.
const ShipArt::PavStyle* ShipArt::pav_style(std::string_view id) {
    for (const PavStyle& s : pav_styles())
        if (s.id == id) return &s;
    return nullptr;
}

// Draws the flag column by column, leftwards from the rope at pos, with each column shifted up or
// down as a whole by a travelling wave. The position is floored once, so columns cannot drift
// apart by rounding.
void ShipArt::draw_pavillon(DrawingSurface& c, Vec2 pos, std::string_view id, double t) {
    const PavStyle* st = pav_style(id);
    if (!st) return;
    const int ew = static_cast<int>(st->emblem[0].size()), eh = static_cast<int>(st->emblem.size());
    // Centres the emblem with whole-number division; an odd spare column falls on the fly side, an
    // odd spare row at the bottom.
    const int ex = (PAV_W - ew) / 2, ey = (PAV_H - eh) / 2;
    const double px = std::floor(pos.x), py = std::floor(pos.y);
    for (int i = 0; i < PAV_W; ++i) {
        const double ph = 4.5 * t - 0.5 * i;
        // The swing grows from 0.3 at the hoist, which always rounds to 0 and keeps the cloth on
        // its rope, to 1.8 at column 19, which rounds to at most 2 rows.
        const int yo = nearest(std::sin(ph) * (0.3 + 1.5 * i / 19.0));
        // The cosine of the same phase is the slope of the wave, so light and dark folds travel
        // with the cloth.
        const double fold = std::cos(ph);
        const Color col = fold > 0.45 ? st->field.lightened(0.16) : fold < -0.45 ? st->field.darkened(0.2) : st->field;
        const double x = px - 1 - i;
        // One column in runs: hem rows, field and emblem inks between.
        int run_start = 0;
        Color run_col = st->hem;
        // The hem covers the top row, the bottom row and the fly column, and wins over the emblem.
        // Since k counts leftwards from the hoist, k = 0 reads the last character of an emblem
        // row.
        auto colour_at = [&](int j) -> Color {
            if (j == 0 || j == PAV_H - 1 || i == PAV_W - 1) return st->hem;
            const int k = i - ex, r = j - ey;
            if (k >= 0 && k < ew && r >= 0 && r < eh) {
                switch (st->emblem[r][ew - 1 - k]) {
                    case 'w': return PAV_INK_W;
                    case 'k': return PAV_INK_K;
                    case 'y': return PAV_INK_Y;
                    default: break;
                }
            }
            return col;
        };
        // Runs one step past the last row to flush the final run; the blank colour used there is
        // neither compared nor drawn. Starting from the hem colour is right because row 0 is hem
        // in every column. The fly column, all hem, becomes a single rectangle.
        for (int j = 1; j <= PAV_H; ++j) {
            const Color cj = j < PAV_H ? colour_at(j) : Color{};
            if (j == PAV_H || !(cj == run_col)) {
                Pal::r(c, x, py + run_start + yo, 1, j - run_start, run_col);
                run_start = j;
                run_col = cj;
            }
        }
    }
    // Drawn last because it shares its screen column with the flag's first column and must cover
    // it.
    Pal::r(c, px - 1, py - 1, 1, 15, Pal::ROPE);
}

// The lowest-numbered standing mast carries the flag, so it moves on to the next when that one
// falls; -1 means none is left.
int ShipArt::pavillon_mast(const ShipRecord& sh) {
    for (int m = 0; m < 3; ++m)
        if (standing(sh, m)) return m;
    return -1;
}

// Three rows under the masthead and one column to its left. With no mast standing it gives a fixed
// point, so that callers asking only for a position still get one.
Vec2 ShipArt::pavillon_top(const ShipRecord& sh) {
    const int m = pavillon_mast(sh);
    if (m < 0) return {-40, -24};
    return {Geo::MAST_LX[static_cast<size_t>(m)] - 1, Geo::mast_top(m, jury(sh, m)) + 3};
}

// The area of the flag at full hoist; a flag still on its way up lies elsewhere. The two rows
// above the top leave room for the wave.
Rect ShipArt::pavillon_rect(const ShipRecord& sh) {
    const Vec2 top = pavillon_top(sh);
    return {top.x - 21, top.y - 2, 22, 17};
}

// The jib hangs from mast 2, so it goes when that mast falls or is replaced by a jury mast; a
// chebec never shows it.
void ShipArt::_jib(DrawingSurface& c, const ShipRecord& sh) {
    if (!standing(sh, 2) || jury(sh, 2) || type_of(sh) == T_CHEBEC) return;
    const Color col = sail_tint(sh).darkened(0.08);
    const Vec2 head = {37, Geo::mast_top(2) + 14};
    const Vec2 tri[] = {{76, -32}, head, {50, -28}};
    c.fill_polygon(tri, col);
    Pal::line(c, {76, -32}, head, col.darkened(0.25));
}

// A stay between two masts needs both standing. With mast 1 down, masts 2 and 0 get no line
// between them but keep their outer stays to the bow and stern.
void ShipArt::_stays(DrawingSurface& c, const ShipRecord& sh) {
    const Color rope = Pal::ROPE.at_alpha(0.85);
    if (standing(sh, 2)) Pal::line(c, {78, -33}, masthead(sh, 2), rope);
    if (standing(sh, 2) && standing(sh, 1)) Pal::line(c, masthead(sh, 2), masthead(sh, 1), rope);
    if (standing(sh, 1) && standing(sh, 0)) Pal::line(c, masthead(sh, 1), masthead(sh, 0), rope);
    if (standing(sh, 0)) Pal::line(c, masthead(sh, 0), {-56, -38}, rope);
}

// Paints from back to front: pole, fittings and damage, streamer, then sails over them. A fallen
// mast shows only its stump and returns before any streamer or sail. The side serves only to build
// the sail keys.
void ShipArt::_mast(DrawingSurface& c, const ShipRecord& sh, int side, int m, double t, double wind_local) {
    const auto mi = static_cast<size_t>(m);
    const double x = Geo::MAST_LX[mi];
    const double w = m == 1 ? 3 : 2;
    const int hp = sh.masts[mi];
    if (hp <= 0) {
        Pal::r(c, x - 1, -30, w, 10, Pal::MAST);
        Pal::px(c, x - 1, -31, Pal::MAST_LIGHT);
        Pal::px(c, x + w - 2, -32, Pal::MAST_LIGHT);
        Pal::px(c, x, -33, Pal::WOOD_LIGHT);
        return;
    }
    const bool jr = jury(sh, m);
    const double top = Geo::mast_top(m, jr);
    const Color wood = jr ? Pal::WOOD_LIGHT : Pal::MAST;
    // Screen y grows downwards and the pole ends at y = -20, so its height is -20 - top: a top at
    // -90 gives 70 rows.
    Pal::r(c, x - 1, top, w, -20 - top, wood);
    Pal::r(c, x - 1, top, 1, -20 - top, wood.lightened(0.15));
    if (jr) {
        for (int k = 0; k < 3; ++k) Pal::r(c, x - 2, top + 6 + 10 * k, w + 2, 1, Pal::ROPE);
    } else {
        const double hy = hune_y(m);
        Pal::r(c, x - 5, hy, 8 + w, 2, Pal::WOOD_DARK);
        Pal::r(c, x - 5, hy, 8 + w, 1, Pal::WOOD);
        Pal::r(c, x - 2, top - 2, w + 2, 2, Pal::WOOD_DARK);
    }
    // One hit point left shows as a crack 45% of the mast's height above its foot, with a rope
    // binding on either side. Jury masts already have their lashings.
    if (hp == 1 && !jr) {
        const double cy = -20 - 0.45 * Geo::MAST_H[mi];
        Pal::px(c, x + w - 1, cy, Pal::WOOD_LIGHT);
        Pal::px(c, x + w, cy + 1, Pal::WOOD_LIGHT);
        Pal::px(c, x - 2, cy + 2, Pal::WOOD_LIGHT);
        Pal::r(c, x - 2, cy - 3, w + 2, 1, Pal::ROPE);
        Pal::r(c, x - 2, cy + 4, w + 2, 1, Pal::ROPE);
    }

    // The streamer: the main mast's tells the crew's number by its length.
    const Color tape = Pal::STRIPES[static_cast<size_t>(clampi(sh.stripe, 0, 5))];
    // On mast 1 the length runs from 3 at moral 0 to 25.5 at 30 and above, floored to 25 pixels.
    // The other masts go by wind strength alone: 4 in a calm, 7 at a wind of 1.
    const double len = m == 1 ? 3 + 0.75 * clampi(sh.moral, 0, 30) : 4 + 3 * std::fabs(wind_local);
    const int dirx = wind_local > 0 ? 1 : wind_local < 0 ? -1 : 0;
    // Without wind the streamer hangs down in a zigzag of at most 10 pixels, however long it would
    // fly.
    if (dirx == 0) {
        const int n = static_cast<int>(std::floor(std::min(len, 10.0)));
        for (int k = 0; k < n; ++k) Pal::px(c, x + 1 + (k % 2), top - 1 + k, tape);
    } else {
        const int n = static_cast<int>(std::floor(len));
        for (int k = 0; k < n; ++k) {
            // The wave's amplitude grows from 0 at the mast to a full row at the fourth pixel, so
            // the streamer stays attached.
            const double y = top - 1 + nearest(std::sin(7 * t + 0.9 * k) * std::min(1.0, k / 3.0));
            Pal::px(c, x + 1 + dirx * (k + 1), y, k >= len - 1 ? tape.lightened(0.3) : tape);
        }
    }

    const int type = type_of(sh);
    // A chebec carries one large sail per mast, drawn from the same three sail records.
    if (type == T_CHEBEC) {
        _lateen(c, sh, side, m, t);
        return;
    }
    const Color tint = sail_tint(sh);
    const bool striped = clampi(sh.sail_tint, 0, 3) == 3;
    for (int level = 0; level < 3; ++level) {
        const int st = sail_state(sh, 3 * m + level);
        if (st == S_GONE) continue;
        Rect r = Geo::sail_rect(m, level, jr);
        // A schooner's sails reach from the mast to the left only, four columns narrower at each
        // level up; the lowest also gets a spar along its foot.
        if (type == T_GOELETTE) {
            const double wv = std::floor(Geo::YARD_W[mi] * (m == 0 ? 0.7 : 0.9)) - 4 * level;
            r = {x - wv, r.y, wv, r.h};
            Pal::r(c, r.x - 1, r.y - 1, wv + 1, 1, Pal::WOOD_DARK);
            if (level == 0) Pal::r(c, r.x - 1, r.y + r.h + 1, wv + 1, 1, Pal::WOOD_DARK);
        } else {
            Pal::r(c, r.x - 2, r.y - 1, r.w + 4, 1, Pal::WOOD_DARK);
        }
        // The key is unique for each sail of both sides: side 1, mast 2, level 1 gives 9 + 6 + 1 =
        // 16. It offsets the movement and seeds the damage.
        _sail(c, r, st, tint, 9 * side + 3 * m + level, t, wind_local, striped);
        if (jr) break;  // a jury mast carries its one tall sail
    }
}

// Draws one square sail in whole columns, each with a slightly curved foot. Damage is placed by
// hashing the key and never the time, so holes, patches and ragged edges stay put from frame to
// frame while the cloth moves.
void ShipArt::_sail(DrawingSurface& c, Rect r, int state, const Color& tint, int key, double t, double wind_local,
                    bool striped) {
    const double x0 = std::floor(r.x), y0 = std::floor(r.y);
    const int w = static_cast<int>(std::floor(r.w)), h = static_cast<int>(std::floor(r.h));
    if (w <= 0 || h <= 0) return;
    if (state == S_FURLED) {
        // On very narrow sails the reduced widths reach zero or less, and Pal::r then draws
        // nothing.
        Pal::r(c, x0 + 1, y0, w - 2, 2, tint.darkened(0.15));
        Pal::r(c, x0 + 2, y0, w - 4, 1, tint);
        for (int k = 3; k < w - 2; k += 5) Pal::px(c, x0 + k, y0 + 1, Pal::ROPE);
        return;
    }
    const bool torn = state == S_TORN;
    const Color base = torn ? tint.darkened(0.25) : tint;
    const double still = 1 + 0.6 * std::fabs(wind_local);
    const double bulge = still + 0.7 * (0.5 + 0.5 * std::sin(0.9 * t + 1.7 * key));
    for (int i = 0; i < w; ++i) {
        const double u = (i + 0.5) / w;
        // Capping at the rounded resting depth stops the animation from pushing the foot lower. At
        // wind 0.5, still is 1.3 and bulge swings up to 2.0, but dy stays at 1 at most; the
        // movement shows only in how many columns reach that depth.
        const int dy = std::min(nearest(std::sin(std::numbers::pi * u) * bulge), nearest(still));
        Color col = u < 0.3 ? base.lightened(0.08) : u > 0.75 ? base.darkened(0.1) : base;
        if (striped && (i / 3) % 2 == 0) col = col.lightened(0.25);
        int hh = h + dy;
        // Cuts 0 to 5 rows off each column for a ragged foot. The floor of 2 keeps one row of
        // cloth above the darker hem pixel.
        if (torn) hh = std::max(2, hh - static_cast<int>(Pal::hash3(key, i) % 6));
        Pal::r(c, x0 + i, y0, 1, hh - 1, col);
        Pal::px(c, x0 + i, y0 + hh - 1, col.darkened(0.18));
    }
    const Color seam = base.darkened(0.12).at_alpha(0.6);
    for (int k = 5; k < w - 1; k += 6) Pal::r(c, x0 + k, y0 + 1, 1, h - 2, seam);
    // The third hash argument gives x and y independent offsets, and std::max keeps the divisor at
    // 1 or more on tiny sails. At w = 20 the offset is 0 to 14, so a hole starts at column 16 at
    // the latest and, at most 3 wide, ends inside the cloth. The last rectangle is a strip hanging
    // below the foot.
    if (torn) {
        for (int n = 0; n < 3; ++n)
            Pal::r(c, x0 + 2 + static_cast<double>(Pal::hash3(key, n, 7) % std::max(1, w - 5)),
                   y0 + 2 + static_cast<double>(Pal::hash3(key, n, 9) % std::max(1, h - 5)), 2 + n % 2, 2, HOLE);
        Pal::r(c, x0 + 2 + static_cast<double>(Pal::hash3(key, 5) % std::max(1, w - 4)), y0 + h, 1, 4,
               base.darkened(0.2));
    }
    if (state == S_PATCHED) {
        for (int n = 0; n < 2; ++n) {
            const int pw = 4 + n;
            // Leaves room for the patch's own width: at w = 20 the 4-wide patch starts between
            // columns 2 and 14, so it ends by column 17.
            const double px = x0 + 2 + static_cast<double>(Pal::hash3(key, n, 3) % std::max(1, w - pw - 3));
            const double py = y0 + 2 + static_cast<double>(Pal::hash3(key, n, 4) % std::max(1, h - 6));
            const Color pc = PATCHES[static_cast<size_t>(n)];
            Pal::r(c, px, py, pw, 4, pc);
            Pal::px(c, px, py, pc.darkened(0.4));
            Pal::px(c, px + pw - 1, py + 3, pc.darkened(0.4));
        }
    }
}

// Merges the mast's three sail records into one state and draws a single triangle under a slanting
// yard.
void ShipArt::_lateen(DrawingSurface& c, const ShipRecord& sh, int side, int m, double t) {
    bool all_gone = true, any_torn = false, any_patched = false, all_furled = true;
    for (int level = 0; level < 3; ++level) {
        const int st = sail_state(sh, 3 * m + level);
        all_gone = all_gone && st == S_GONE;
        any_torn = any_torn || st == S_TORN;
        any_patched = any_patched || st == S_PATCHED;
        all_furled = all_furled && (st == S_FURLED || st == S_GONE);
    }
    if (all_gone) return;
    // The order sets the priority: one torn level makes the whole sail torn, and a patched level
    // shows only if none is torn. Furled needs every level furled or gone, so one set level among
    // furled ones shows the sail set.
    const int state = any_torn ? S_TORN : any_patched ? S_PATCHED : all_furled ? S_FURLED : S_SET;
    const int key = 9 * side + 3 * m;
    const auto mi = static_cast<size_t>(m);
    const double x = Geo::MAST_LX[mi], w = Geo::YARD_W[mi], top = Geo::mast_top(m, jury(sh, m));
    const Vec2 a = {static_cast<double>(nearest(x - 0.55 * w)), static_cast<double>(nearest(top + 6))};
    const Vec2 b = {static_cast<double>(nearest(x + 0.85 * w)), -27};
    // The free lower corner sways by up to 1.2 pixels with time, while both yard ends stay fixed.
    // The key puts the masts out of step.
    const Vec2 cl = {static_cast<double>(nearest(x - 0.05 * w + 1.2 * std::sin(0.9 * t + 1.7 * key))), -24};
    const Color tint = sail_tint(sh);
    if (state == S_FURLED) {
        Pal::line(c, a, b, tint.darkened(0.15));
        Pal::line(c, {a.x, a.y + 1}, {b.x, b.y + 1}, tint);
        Pal::line(c, {a.x, a.y - 1}, {b.x, b.y - 1}, Pal::WOOD_DARK);
        return;
    }
    const Color base = state == S_TORN ? tint.darkened(0.25) : tint;
    const Vec2 tri[] = {a, b, cl};
    c.fill_polygon(tri, base);
    Pal::line(c, a, cl, base.darkened(0.15));
    const Color seam = base.darkened(0.12).at_alpha(0.7);
    for (double u : {0.33, 0.66}) {
        // This works out as the point a share u of the way from the yard's middle to the free
        // corner, so the seams lean in towards the sail's centre line.
        const Vec2 p = lerp(a, b, u), q = lerp(lerp(a, cl, u), lerp(b, cl, u), 0.5);
        Pal::line(c, p, q, seam);
    }
    if (state == S_TORN) {
        for (int n = 0; n < 3; ++n) {
            // Starts from a point on the yard and moves 35, 45 or 55% of the way to the free
            // corner, which always lands within the triangle.
            const Vec2 p = lerp(lerp(a, b, 0.25 + 0.2 * n), cl, 0.35 + 0.1 * static_cast<double>(Pal::hash3(key, n) % 3));
            Pal::r(c, p.x, p.y, 2 + n % 2, 2, HOLE);
        }
    }
    if (state == S_PATCHED) {
        for (int n = 0; n < 2; ++n) {
            const Vec2 p = lerp(lerp(a, b, 0.35 + 0.3 * n), cl, 0.4);
            Pal::r(c, p.x - 2, p.y - 1, 4, 3, PATCHES[static_cast<size_t>(n)]);
            Pal::px(c, p.x - 2, p.y - 1, PATCHES[static_cast<size_t>(n)].darkened(0.4));
        }
    }
    // The yard goes on last to cover the cloth's upper edge, and reaches two pixels beyond each
    // end. The furled branch has already drawn its own.
    Pal::line(c, {a.x - 2, a.y - 1}, {b.x + 2, b.y + 1}, Pal::WOOD_DARK);
}

// Only original masts still standing have shrouds; a jury mast goes without.
void ShipArt::_shrouds(DrawingSurface& c, const ShipRecord& sh) {
    const int type = type_of(sh);
    const Color rope = Pal::ROPE.at_alpha(0.9), ratline = Pal::ROPE.at_alpha(0.7);
    for (int m = 0; m < 3; ++m) {
        if (!standing(sh, m) || jury(sh, m)) continue;
        const double x = Geo::MAST_LX[static_cast<size_t>(m)], hy = hune_y(m);
        // Shrouds are made fast at the rail: a mast standing on a raised
        // quarterdeck has them end on it, not down across the stern windows.
        const double foot = std::min(-21.0, deck_top(x - 9, type) + 1);
        const Vec2 a = {x - 9, foot}, b = {x - 2, hy + 2};
        Pal::line(c, a, b, rope);
        Pal::line(c, {x - 6, foot}, {x - 1, hy + 2}, rope);
        // Seven rungs from 15% to 87% of the way up. The two ropes are 3 apart at the foot and 1
        // apart at the top, so a rung at share k spans 3 - 2k: 2.7 at the lowest, 1.26 at the
        // highest.
        for (int i = 0; i < 7; ++i) {
            const double k = 0.15 + 0.12 * i;
            const Vec2 p = lerp(a, b, k);
            Pal::line(c, p, {p.x + 3 - 2 * k, p.y}, ratline);
        }
    }
}

void ShipArt::_pavillon(DrawingSurface& c, const ShipRecord& sh, std::string_view id, double h, double t) {
    // The mast test matters because pavillon_top would otherwise supply its fixed point and the
    // flag would fly from nothing. A NaN hoist also fails here.
    if (!pav_style(id) || !(h > 0) || pavillon_mast(sh) < 0) return;
    h = std::min(h, 1.0);
    const Vec2 top = pavillon_top(sh);
    // Eases the hoist in and out: h of 0.25 gives about 0.16, 0.5 gives 0.5. The flag climbs from
    // y = -39 to its top, so for a top at -79 it is at -59 halfway, rounded to whole rows.
    const double e = h * h * (3 - 2 * h);
    draw_pavillon(c, {top.x, static_cast<double>(nearest(-39 + e * (top.y + 39)))}, id, t);
}

// Draws the stern flag on its staff. When end_flag is "white", end_u plays the change: the ensign
// sinks 9 rows during the first half and the white flag rises during the second. Any other value
// leaves the ensign flying.
void ShipArt::_flag(DrawingSurface& c, const ShipRecord& sh, double t, std::string_view end_flag, double end_u) {
    const double st = stern_top(type_of(sh));
    Pal::r(c, -59, st - 16, 1, 16, Pal::MAST);
    const double x0 = -70, y0 = st - 16;
    bool white = false;
    int lower = 0;
    if (end_flag == "white") {
        // A value that is not finite counts as 1, the white flag fully raised. At 0.25 the ensign
        // is 4.5 rows down, rounded to 5; at 0.5 the swap happens at the lowest point.
        const double u = std::isfinite(end_u) ? std::clamp(end_u, 0.0, 1.0) : 1.0;
        if (u < 0.5) {
            lower = nearest(9 * u / 0.5);
        } else {
            white = true;
            lower = nearest(9 * (1 - (u - 0.5) / 0.5));
        }
    }
    const auto& cols = Pal::FLAG_COLORS[static_cast<size_t>(clampi(sh.flag, 0, 5))];
    // Flags 0 and 3 have upright bands, 1 and 4 level bands, 2 and 5 a cross.
    const int pattern = clampi(sh.flag, 0, 5) % 3;
    for (int i = 0; i < 11; ++i) {
        const double x = x0 + i;
        // The staff is on the right, so the wave fades as i grows: it can shift columns 0 to 4 by
        // a row, while those nearer the staff always round to 0.
        const double y = y0 + lower + nearest(0.8 * std::sin(5 * t + 0.7 * i) * (1 - i / 11.0));
        if (white) {
            Pal::r(c, x, y, 1, 7, WHITE_FLAG);
        } else if (pattern == 0) {
            // Eleven columns do not divide by three, so the bands are 4, 4 and 3 wide.
            Pal::r(c, x, y, 1, 7, cols[static_cast<size_t>(std::min(2, 3 * i / 11))]);
        } else if (pattern == 1) {
            Pal::r(c, x, y, 1, 3, cols[0]);
            Pal::r(c, x, y + 3, 1, 2, cols[1]);
            Pal::r(c, x, y + 5, 1, 2, cols[2]);
        } else if (i == 5) {
            // Column 5 is the upright arm of the cross; the other columns carry its level arm in
            // row 3.
            Pal::r(c, x, y, 1, 7, cols[1]);
        } else {
            Pal::r(c, x, y, 1, 3, cols[0]);
            Pal::r(c, x, y + 3, 1, 1, cols[1]);
            Pal::r(c, x, y + 4, 1, 3, cols[0]);
        }
    }
}
