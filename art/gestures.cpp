// The gestures that make a card or an event readable: sailors falling,
// diving and dying, wreckage and chests, coins, barrels, notes and ripples,
// the falling and raised masts, the played card turning over, and the crew's
// tools. Also the pixel recorder the flashes and silhouettes fade through.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/fx.h"
#include "art/pal.h"
#include "art/sea_art.h"
#include "art/ship_art.h"
#include "rules/cards.h"

namespace {

// Draws one frame of a gesture from its progress u, which runs from 0 at the start to 1 at the
// end, so positions, sizes and fades are worked out afresh at each call. A switch on the effect's
// kind picks the drawing; the mast and the played card have helpers of their own. Figures that
// must fade as one piece are first recorded into a shared pixel store, then painted from it at a
// single opacity. Little is kept between frames: that store, which is cleared before each use, and
// the landing place a falling mast writes into its effect.
constexpr double WATER_Y = 214;
constexpr double PI = std::numbers::pi;

Vec2 lerp(Vec2 a, Vec2 b, double u) { return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}; }
Vec2 nearest(Vec2 p) { return {std::round(p.x), std::round(p.y)}; }

// Eases from 0 at e0 to 1 at e1, flat at both ends and clamped outside them. Halfway gives 0.5, a
// quarter of the way 0.0625 * 2.5 = 0.156. The edges must differ, as their distance is the
// divisor.
double smoothstep(double e0, double e1, double x) {
    const double s = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return s * s * (3 - 2 * s);
}

Color hex(uint32_t v) { return Color::rgb(v); }

void sprite(DrawingSurface& c, double x, double y, std::span<const std::string_view> rows,
            const SpriteColors& cols) {
    Pal::sprite(c, x, y, rows, cols);
}

// The family colour of a card id, Canons red for an unknown one.
Color family_color(std::string_view id) {
    const CardId cid = Cards::id_of(id);
    // An unknown id takes family 0, and the clamp keeps the index inside the three colours read
    // here.
    const int f = Cards::valid(cid) ? std::clamp(Cards::fam(cid), 0, 2) : 0;
    const std::string_view h = Cards::FAMILY_COLORS[static_cast<size_t>(f)];
    uint32_t v = 0;
    // Reads bare hex digits, the highest first; | 0x20 folds capitals to lower case, so "A0" gives
    // 10 * 16 + 0 = 160.
    for (char ch : h) v = v * 16 + static_cast<uint32_t>(ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10);
    return Color::rgb(v);
}

}  // namespace

// The letters are keys, not colours: each draw passes its own list of colours, so one drawing can
// serve several looks, as NOTE does for its shadow and its ink.
const std::array<std::string_view, 5> Fx::HOOK = {"..l..", ".l.l.", "..k..", "k.k.k", ".kkk."};
const std::array<std::string_view, 7> Fx::AXE = {"...kk..", "..lkkb.", ".lkkkb.", "..lk.b.",
                                                 ".....b.", ".....b.", ".....b."};
const std::array<std::string_view, 7> Fx::HAMMER = {"lkkkkk", ".kkkk.", "..b...", "..b...",
                                                    "..b...", "..b...", "..b..."};
const std::array<std::string_view, 4> Fx::BUCKET = {"kwwwk", "kbbbk", "kkkkk", ".bbb."};
// The two barrels have the same outline with the hoops moved by one column; swapping them in
// flight makes the barrel seem to roll.
const std::array<std::string_view, 5> Fx::BARREL_A = {".kkkkk.", "kobbobk", "kobbobk", "kobbobk", ".kkkkk."};
const std::array<std::string_view, 5> Fx::BARREL_B = {".kkkkk.", "kbobbok", "kbobbok", "kbobbok", ".kkkkk."};
const std::array<std::string_view, 6> Fx::NOTE = {"..kk", "..k.", "..k.", ".kk.", "kkk.", ".k.."};
// A gold piece in flight.
const std::array<std::string_view, 5> Fx::COIN = {".yyyy.", "yywyyd", "ywyyyd", "yyyydd", ".dddd."};

// ---- the pixel recorder ------------------------------------------------

void Veil::clear() {
    px_.clear();
    // The table keeps its grown size, so the next figure of the same size needs no rehash. Both
    // stores must be emptied together, since the slots hold indices into px_.
    std::fill(slots_.begin(), slots_.end(), -1);
}

// Looks a pixel up in an open-addressed hash table: slots_ holds indices into px_, -1 marks a free
// slot, and a collision steps to the next slot, wrapping at the end. Returns the index, or -1 when
// the pixel is absent and insert is false. An inserted pixel starts as CLEAR, for the caller to
// colour.
int32_t Veil::_find(int x, int y, bool insert) {
    if (slots_.empty()) {
        if (!insert) return -1;
        slots_.assign(1024, -1);
    }
    // Keeps the table at most half full, so that a probe meets a free slot and ends. With 1024
    // slots, the call that finds 512 pixels stored doubles it, as 513 * 2 exceeds 1024.
    if (insert && (px_.size() + 1) * 2 > slots_.size()) {
        // Grow and rehash; once a figure's size has been seen this stops.
        slots_.assign(slots_.size() * 2, -1);
        // The mask replaces a modulo, which works because the size starts at 1024 and only
        // doubles.
        const size_t mask = slots_.size() - 1;
        for (size_t i = 0; i < px_.size(); ++i) {
            // This must be the same hash as the lookup below, or moved pixels would no longer be
            // found. The casts to unsigned make negative coordinates wrap in a defined way.
            size_t s = (static_cast<uint32_t>(px_[i].x) * 73856093u ^ static_cast<uint32_t>(px_[i].y) * 19349663u) & mask;
            while (slots_[s] >= 0) s = (s + 1) & mask;
            slots_[s] = static_cast<int32_t>(i);
        }
    }
    const size_t mask = slots_.size() - 1;
    size_t s = (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) & mask;
    while (slots_[s] >= 0) {
        const Px& p = px_[static_cast<size_t>(slots_[s])];
        if (p.x == x && p.y == y) return slots_[s];
        s = (s + 1) & mask;
    }
    if (!insert) return -1;
    slots_[s] = static_cast<int32_t>(px_.size());
    px_.push_back({x, y, CLEAR});
    return slots_[s];
}

// The pointer leads into px_, so a later fill that adds pixels may leave it dangling; read it
// before drawing more.
const Color* Veil::at(int x, int y) const {
    // _find only inserts when asked; the lookup itself changes nothing.
    const int32_t i = const_cast<Veil*>(this)->_find(x, y, false);
    return i < 0 ? nullptr : &px_[static_cast<size_t>(i)].c;
}

// Blends a rectangle over what is already recorded, keeping one entry per pixel. Written as !(a >
// 0), the test also turns away a NaN opacity.
void Veil::fill_rect(const Rect& r, const Color& colour) {
    if (!(colour.a > 0) || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) ||
        !std::isfinite(r.h))
        return;
    // The whole pixels whose centres fall inside, as the canvas fills them;
    // clamped so a wild rectangle cannot flood the recorder.
    const double lim = 1 << 20;
    // Both edges are rounded, not the width, so rectangles that share an edge leave no gap or
    // overlap. From x = 2.4 with w = 3, the edges become 2 and 5 and columns 2, 3 and 4 are
    // filled.
    const int x0 = static_cast<int>(std::clamp(std::round(r.x), -lim, lim));
    const int x1 = static_cast<int>(std::clamp(std::round(r.x + r.w), -lim, lim));
    const int y0 = static_cast<int>(std::clamp(std::round(r.y), -lim, lim));
    const int y1 = static_cast<int>(std::clamp(std::round(r.y + r.h), -lim, lim));
    const double a = std::clamp(colour.a, 0.0, 1.0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const bool fresh = !at(x, y);
            // At the limit, the first pixel that would need a new entry ends the whole rectangle,
            // including pixels further on that are already stored.
            if (fresh && px_.size() >= MAX_PX) return;
            Color& d = px_[static_cast<size_t>(_find(x, y, true))].c;
            if (fresh) {
                d = colour.at_alpha(a);
                continue;
            }
            // Source-over blending with colours not premultiplied, hence the division by oa. Half
            // opacity over half opacity gives oa = 0.75 and w = 0.25, so the new colour counts for
            // two thirds and the old for one third.
            const double oa = a + d.a * (1 - a);
            if (oa <= 0) {
                d = CLEAR;
                continue;
            }
            const double w = d.a * (1 - a);
            d = {(colour.r * a + d.r * w) / oa, (colour.g * a + d.g * w) / oa, (colour.b * a + d.b * w) / oa, oa};
        }
}

// Paints the recorded pixels at opacity a on top of their own. As overlaps were already merged
// while recording, a figure made of several layers fades evenly, without its hidden parts showing
// through.
void Veil::paint(DrawingSurface& c, double a) const {
    if (!(a > 0)) return;
    a = std::min(a, 1.0);
    // Pixels are distinct, so merging a row's equal neighbours into one
    // rectangle changes nothing in the picture.
    for (size_t i = 0; i < px_.size();) {
        const Px& p = px_[i];
        // Runs are sought in the order of recording, so pixels of one row that were not recorded
        // one after the other stay separate rectangles.
        size_t j = i + 1;
        while (j < px_.size() && px_[j].y == p.y && px_[j].x == px_[j - 1].x + 1 && px_[j].c == p.c) ++j;
        c.fill_rect({double(p.x), double(p.y), double(j - i), 1}, p.c.at_alpha(p.c.a * a));
        i = j;
    }
}

// Draws whatever fn draws as one flat layer at opacity a. The recorder is shared with the dying
// sailor's flash, so fn must not start another recording through this Fx: that would clear the one
// in progress.
void Fx::silhouette(DrawingSurface& c, DrawFn fn, const void* ctx, double a) {
    if (!fn || !(a > 0)) return;
    veil_.clear();
    fn(veil_, ctx);
    veil_.paint(c, a);
}

// ---- the falling mast --------------------------------------------------

Fx::MastPose Fx::_mast_pose(FxEffect& f, double u) const {
    Vec2 base = std::isfinite(f.base.x) && std::isfinite(f.base.y) ? f.base : Vec2{};
    // Moves the base by as much as the ship's origin has moved since o0 was noted, so the mast
    // follows its ship while falling. A shift that is not finite is ignored.
    if (f.side >= 0 && origin_fn) {
        const Vec2 o = origin_fn(f.side);
        if (std::isfinite(o.x - f.o0.x) && std::isfinite(o.y - f.o0.y)) base = {base.x + o.x - f.o0.x, base.y + o.y - f.o0.y};
    }
    const double length = std::isfinite(f.len) ? std::max(0.0, f.len) : 0.0;
    const double dirx = f.dirx < 0 ? -1.0 : 1.0;
    const double edge = dirx < 0 ? QUAY_EDGE_L : QUAY_EDGE_R;
    // A negative quay means not yet decided. The mast lands on the quay if, laid flat, it would
    // reach past the edge; the answer is stored in the effect, so a moving ship cannot make the
    // mast change its landing height halfway.
    if (f.quay < 0) {
        const double flat = base.x + dirx * length;
        f.quay = (dirx < 0 ? flat < edge : flat > edge) ? 1 : 0;
    }
    // The final angle, measured from upright, is the one that puts the tip at this height. With a
    // length of 100 and a base 50 above the ground, acos(-0.5) is 120 degrees and the tip ends 50
    // below the base. The limit of 0.95 stops the swing at about 162 degrees, so a mast too short
    // to reach the ground stays above it.
    const double ground = f.quay ? QUAY_Y - 1 : WATER_Y;
    // A mast of no length has nothing to swing: it stays upright.
    const double end = length > 0 ? std::acos(std::clamp(-(ground - base.y) / length, -0.95, 0.95)) : 0.0;
    // Squaring v makes the fall start slowly and speed up; the final angle is reached at u =
    // MAST_FALL, and the fade begins there.
    const double v = std::min(1.0, std::max(0.0, u) / MAST_FALL);
    const double angle = v * v * end;
    const Vec2 tip = {base.x + length * dirx * std::sin(angle), base.y - length * std::cos(angle)};
    const double alpha = 1 - smoothstep(MAST_FALL, 1, u);
    // The point on the water: under the tip, or 12 pixels to the water side of the edge when the
    // mast lands on the quay. The next two lines hold it at least 12 pixels short of that edge and
    // within 12 to 628.
    double sx = f.quay ? edge - 12 * dirx : tip.x;
    sx = dirx < 0 ? std::max(sx, edge + 12) : std::min(sx, edge - 12);
    sx = std::clamp(sx, 12.0, 628.0);
    return {base, tip, alpha, {sx, WATER_Y}};
}

// ---- drawing the gestures ----------------------------------------------

void Fx::_draw_cast(DrawingSurface& c, const FxEffect& e, double u) {
    // The card measures 78 by 92 and pos is its top left corner. Its centre rises by 46 pixels
    // until u = 0.4, then stays.
    const Vec2 centre = {e.pos.x + 39, e.pos.y + 46 - 46 * std::min(1.0, 2.5 * u)};
    if (u < 0.55) {
        const double sx = 1 - u / 0.55;
        // Narrowing the card about its centre makes it look as if it turns edge on. At u = 0.275,
        // sx is 0.5, so the left edge lies 19.5 pixels from the centre. The floor of 0.02 keeps
        // the scale from reaching zero.
        c.set_transform({centre.x - 39 * sx, centre.y - 46}, 0, {std::max(0.02, sx), 1});
        // The face is drawn in the card's own coordinates, with 0, 0 at its top left corner; the
        // transform places and squeezes it.
        if (card_face) {
            card_face(c, e);
        } else {
            // A blank card of its family: the face itself is the card art's.
            Pal::r(c, 0, 0, 78, 92, family_color(e.id.view()).darkened(0.45));
            Pal::r(c, 2, 2, 74, 88, Color::rgb(0xe9dfc4));
            Pal::r(c, 5, 5, 68, 30, family_color(e.id.view()));
            Pal::frame(c, {0, 0, 78, 92}, Pal::INK);
        }
        // The transform must be put back before returning, or what is drawn next would be shifted
        // and squeezed too.
        c.set_transform({0, 0});
        return;
    }
    const double v = (u - 0.55) / 0.45;
    const Color fc = family_color(e.id.view()).lightened(0.25);
    // Sparks on a widening ellipse, turning one way; the smaller ring below turns the other way
    // and sinks by up to 6 pixels.
    for (int k = 0; k < 14; ++k) {
        const double a = 2 * PI * k / 14 + v, rr = 6 + 34 * v;
        Pal::r(c, centre.x + rr * std::cos(a), centre.y + 0.7 * rr * std::sin(a), 2, 2,
               (k % 2 == 0 ? Pal::GOLD : fc).at_alpha(1 - v));
    }
    for (int k = 0; k < 8; ++k) {
        const double b = 2 * PI * (k + 0.5) / 8 - 0.6 * v, r2 = 4 + 20 * v;
        Pal::px(c, std::round(centre.x + r2 * std::cos(b)), std::round(centre.y + 0.7 * r2 * std::sin(b) + 6 * v),
                fc.at_alpha(0.8 * (1 - v)));
    }
    // The card's edge as a gold line, shrinking from its full 92 pixels towards the centre.
    Pal::r(c, centre.x - 1, centre.y - 46 * (1 - v), 2, 92 * (1 - v), Pal::GOLD.at_alpha(1 - v));
}

// Takes u for progress and t for the clock that drives sway and bobbing; the tools and the barrel
// use the effect's age instead, so their rhythm does not depend on how long the effect lasts. The
// effect is not const because the falling mast stores its landing place in it.
void Fx::_draw_gesture(DrawingSurface& c, FxEffect& e, double u, double t) {
    const double age = std::max(0.0, e.age);
    switch (e.k) {
        case FxKind::fall: {
            // Steady sideways and quadratic downward, as in free fall: halfway through, a quarter
            // of the drop is done.
            const Vec2 p = {e.from.x + (e.to.x - e.from.x) * u, e.from.y + u * u * (e.to.y - e.from.y)};
            ShipArt::draw_sailor(c, p, e.look, SailorPose::cheer, 3 * t, false, true);
            break;
        }
        case FxKind::dive: {
            const Vec2 p = {e.from.x + (e.to.x - e.from.x) * u, e.from.y + (e.to.y - e.from.y) * u - 16 * std::sin(PI * u)};
            // The diver vanishes on reaching the water line, even if the path goes on below it.
            if (p.y < WATER_Y) ShipArt::draw_sailor(c, nearest(p), e.look, SailorPose::cheer, 3 * t, false, true);
            break;
        }
        case FxKind::wait:
            ShipArt::draw_sailor(c, e.pos, e.look, u > 0.6 ? SailorPose::cheer : SailorPose::stand, t, false, true);
            break;
        case FxKind::dying:
            if (u < 0.5) {
                ShipArt::draw_sailor(c, e.pos, e.look, SailorPose::stand, t, false, true);
                // The flash climbs to 0.7 by u = 0.1 and is gone by 0.5, when the dead pose takes
                // over. The second sailor is recorded first so that the whole figure fades as one.
                const double k = 0.7 * smoothstep(0, 0.1, u) * (1 - smoothstep(0.1, 0.5, u));
                if (k > 0) {
                    veil_.clear();
                    ShipArt::draw_sailor(veil_, e.pos, e.look, SailorPose::stand, t, true, false);
                    veil_.paint(c, k);
                }
            } else {
                ShipArt::draw_sailor(c, {e.pos.x, e.pos.y + 2}, e.look, SailorPose::dead, t, false, true);
            }
            break;
        case FxKind::debris: {
            // Fades in over the first 8 percent and out over the last quarter; at u = 0.04 the
            // opacity is 0.5 and the piece still sits 2 pixels low.
            const double a = std::min(1.0, u / 0.08) * (u < 0.75 ? 1.0 : (1 - u) / 0.25);
            const double x = std::round(e.pos.x + 18 * u * e.dirx);
            // Taking pos.x into the phase keeps pieces at different places from bobbing in step.
            double y = std::round(e.pos.y + 0.7 * std::sin(2.4 * t + e.pos.x));
            if (u <= 0.08) y += std::round(3 * (1 - u / 0.08));
            if (e.kind == 0) {
                Pal::r(c, x - 5, y - 1, 10, 1, Pal::WOOD_LIGHT.at_alpha(a));
                Pal::r(c, x - 5, y, 10, 1, Pal::WOOD_DARK.at_alpha(a));
            } else if (e.kind == 1) {
                const SpriteColors cols = {{'k', hex(0x1a1008).at_alpha(a)}, {'b', Pal::WOOD.at_alpha(a)},
                                           {'o', Pal::IRON.at_alpha(a)}};
                sprite(c, x - 3, y - 4, BARREL_A, cols);
            } else {
                Pal::r(c, x - 3, y - 4, 6, 5, Pal::WOOD.at_alpha(a));
                Pal::frame(c, {x - 3, y - 4, 6, 5}, Pal::WOOD_DARK.at_alpha(a));
            }
            Pal::r(c, x - 6, y + 1, 12, 1, Pal::WATER_HI.at_alpha(0.5 * a));
            break;
        }
        case FxKind::chest: {
            const Vec2 q = lerp(e.from, e.to, u);
            const Vec2 p = {q.x, q.y - 22 * std::sin(PI * u)};
            sprite(c, std::round(p.x) - 2, std::round(p.y) - 2, ShipArt::CHEST, ShipArt::chest_colors());
            break;
        }
        case FxKind::hook: {
            // The ends are swapped on purpose: the chest starts at to and is hauled back to from,
            // where the rope is held.
            const Vec2 p = lerp(e.to, e.from, u);
            _seg(c, e.from, p, Pal::ROPE);
            sprite(c, p.x - 2, p.y - 2, ShipArt::CHEST, ShipArt::chest_colors());
            break;
        }
        case FxKind::reach: {
            // The target is reached at about u = 0.87, and the pole rests on it for the remaining
            // time.
            const Vec2 p = nearest(lerp(e.from, e.to, std::min(1.0, 1.15 * u)));
            _seg(c, e.from, p, Pal::WOOD);
            Pal::r(c, p.x - 1, p.y - 1, 2, 2, Pal::IRON);
            break;
        }
        case FxKind::coin: {
            // A negative arc stands for the usual height of 16; zero is a real value and gives a
            // straight flight.
            const double arc = e.arc < 0 ? 16 : e.arc;
            const Vec2 q = lerp(e.from, e.to, u);
            static const SpriteColors cols = {{'y', Pal::GOLD}, {'d', Pal::GOLD_DARK}, {'w', hex(0xfff3a0)}};
            sprite(c, q.x - 3, q.y - std::sin(PI * u) * arc - 2, COIN, cols);
            break;
        }
        case FxKind::barrel: {
            const Vec2 p = lerp(e.from, e.to, u);
            static const SpriteColors cols = {{'k', Pal::INK}, {'b', Pal::WOOD_LIGHT}, {'o', Pal::IRON}};
            const bool even = static_cast<int64_t>(std::floor(12 * age)) % 2 == 0;
            sprite(c, p.x - 3, p.y - 6, even ? std::span<const std::string_view>(BARREL_A) : BARREL_B, cols);
            break;
        }
        case FxKind::note: {
            const Vec2 p = {e.pos.x + 3 * std::sin(9 * u), e.pos.y - 26 * u};
            // These lists are rebuilt at each draw because the opacity changes with u; fixed
            // colours elsewhere can be static.
            const SpriteColors shadow = {{'k', Color{0.1, 0.06, 0.15, 0.75 * (1 - 0.8 * u)}}};
            const SpriteColors ink = {{'k', Color{1, 0.95, 0.75, 1 - 0.8 * u}}};
            sprite(c, p.x + 1, p.y + 1, NOTE, shadow);
            sprite(c, p.x, p.y, NOTE, ink);
            break;
        }
        case FxKind::ring: {
            const double rr = 3 + 14 * u;
            const Color col = e.col.at_alpha(1 - u);
            for (int k = 0; k < 16; ++k)
                Pal::px(c, e.pos.x + rr * std::cos(2 * PI * k / 16), e.pos.y + 0.6 * rr * std::sin(2 * PI * k / 16), col);
            break;
        }
        case FxKind::mastfall: {
            // The pose must be worked out from the effect itself, not a copy, or the landing place
            // would be chosen anew each frame.
            const MastPose m = _mast_pose(e, u);
            if (!(m.alpha > 0)) break;
            _seg(c, m.base, m.tip, Pal::MAST.at_alpha(m.alpha));
            _seg(c, {m.base.x + 1, m.base.y}, {m.tip.x + 1, m.tip.y}, Pal::MAST_LIGHT.at_alpha(m.alpha));
            const Vec2 rag = lerp(m.base, m.tip, 0.6);
            Pal::r(c, rag.x - 6, rag.y - 3, 12, 6, Pal::SAILS[0].at_alpha(0.8 * m.alpha));
            break;
        }
        case FxKind::mastup: {
            const double h = std::max(0.0, e.len) * u;
            Pal::r(c, e.base.x - 1, e.base.y - h, 3, h, Pal::MAST);
            Pal::r(c, e.base.x - 1, e.base.y - h, 1, h, Pal::MAST_LIGHT);
            _seg(c, {e.base.x - 10, e.base.y}, {e.base.x, e.base.y - h}, Pal::ROPE);
            break;
        }
        case FxKind::cast: _draw_cast(c, e, u); break;
        case FxKind::grapple: {
            // The hook lands at u = 0.8 and holds there, with the rope still drawn.
            const double w = std::min(1.0, 1.25 * u);
            const Vec2 q = lerp(e.from, e.to, w);
            const Vec2 p = {q.x, q.y - 22 * std::sin(PI * w)};
            _seg(c, e.from, p, Pal::ROPE);
            static const SpriteColors cols = {{'k', Pal::IRON}, {'l', Pal::IRON_LIGHT}};
            sprite(c, p.x - 2, p.y - 2, HOOK, cols);
            break;
        }
        case FxKind::chop: {
            static const SpriteColors cols = {{'k', Pal::INK}, {'l', Pal::IRON_LIGHT}, {'b', Pal::WOOD_LIGHT}};
            const bool up = std::fmod(age, 0.25) < 0.12;
            sprite(c, e.pos.x - 3, e.pos.y - (up ? 9 : 4), AXE, cols);
            break;
        }
        case FxKind::hammer: {
            static const SpriteColors cols = {{'k', Pal::INK}, {'l', Pal::IRON_LIGHT}, {'b', Pal::WOOD_LIGHT}};
            // The hammer is raised for the first half of each 0.2 of age; in the other half it is
            // 3 pixels lower and strikes a spark.
            if (std::fmod(age, 0.2) < 0.1) {
                sprite(c, e.pos.x - 2, e.pos.y - 8, HAMMER, cols);
            } else {
                sprite(c, e.pos.x - 2, e.pos.y - 5, HAMMER, cols);
                Pal::px(c, e.pos.x + 3, e.pos.y - 2, Color{1, 0.9, 0.5, 1});
            }
            break;
        }
        case FxKind::bucket: {
            static const SpriteColors cols = {{'k', Pal::INK}, {'b', Pal::WOOD_LIGHT}, {'w', Pal::WATER_HI}};
            sprite(c, e.from.x - 2, e.from.y - 4, BUCKET, cols);
            for (int k = 0; k < 4; ++k) {
                // Each drop leaves a little after the one before. Drop 0 flies from u = 0 to 0.71
                // and drop 3 from 0.21 to 0.93; before and after its flight a drop is skipped.
                const double v = std::clamp(1.4 * u - 0.1 * k, 0.0, 1.0);
                if (!(v > 0 && v < 1)) continue;
                const Vec2 q = lerp(e.from, e.to, v);
                Pal::r(c, q.x, q.y - 12 * std::sin(PI * v), 2, 2, Pal::WATER_HI.at_alpha(0.9));
            }
            break;
        }
        case FxKind::jet:
            for (int k = 0; k < 7; ++k) {
                // Seven drops spaced by a seventh of a cycle, each running three cycles, so the
                // stream looks unbroken. The squared ph bends it down to the water line.
                const double ph = std::fmod(3 * u + k / 7.0, 1.0);
                Pal::r(c, e.pos.x + 10 * ph * e.dirx, e.pos.y + ph * ph * (WATER_Y - e.pos.y), 2, 2,
                       Pal::WATER_HI.at_alpha(0.9));
            }
            break;
        case FxKind::flagup: {
            // Full strength in the middle, with a fade over the first and the last sixth.
            const double fade = std::min({1.0, 6 * u, 6 * (1 - u)});
            _seg(c, e.base, e.top, Pal::ROPE.lightened(0.25).at_alpha(0.9 * fade));
            const Vec2 p = lerp(e.base, e.top, u);
            Pal::r(c, std::round(p.x) - 1, std::round(p.y), 3, 2, Pal::ROPE.lightened(0.5).at_alpha(fade));
            break;
        }
        case FxKind::net: {
            const Rect& r = e.rect;
            // The size limit bounds the two loops below, and a NaN size fails the comparisons as
            // well.
            if (!(r.w > 0 && r.h > 0 && r.w < 2000 && r.h < 2000)) break;
            // The net grows upward from its bottom edge, so both sets of ropes are measured from
            // there.
            const double h = std::round(r.h * u), bottom = r.y + r.h, right = r.x + r.w;
            for (double x = r.x; x < right; x += 3) Pal::r(c, x, bottom - h, 1, h, Pal::ROPE);
            for (double y = 0; y < h; y += 3) Pal::r(c, r.x, bottom - y - 1, r.w, 1, Pal::ROPE.at_alpha(0.8));
            break;
        }
        case FxKind::ram: {
            // The length swings between 3 and 10 pixels, with two thrusts over the effect; a
            // double ram turns its tip red for the second one.
            const double l = 3 + 7 * std::fabs(std::sin(2 * PI * u));
            Pal::r(c, e.dirx > 0 ? e.pos.x : e.pos.x - l, e.pos.y, l, 1, Pal::WOOD_LIGHT);
            if (e.dbl && u > 0.5) Pal::r(c, e.pos.x - 1, e.pos.y - 1, 3, 3, Color{1, 0.3, 0.2, 1});
            break;
        }
        case FxKind::musket: {
            const Vec2 from = nearest(e.from), to = nearest(e.to);
            SeaArt::_disc(c, from.x, from.y - 6 * u, 2 + 5 * u, Color{0.92, 0.92, 0.92, 0.7 * (1 - u)});
            if (u < 0.25) {
                const double a = 1 - u / 0.25;
                Pal::r(c, from.x - 1, from.y - 1, 3, 3, Color{1, 0.85, 0.4, a});
                Pal::px(c, from.x, from.y, Color{1, 1, 0.9, a});
            }
            // The shot arrives at u = 0.4, then the impact fades until u = 0.6, while the smoke
            // lasts to the end.
            const double k = 2.5 * u;
            if (k < 1) {
                const Vec2 p = nearest(lerp(from, to, k));
                const double dx = p.x - from.x, dy = p.y - from.y, d = std::hypot(dx, dy);
                // Capping the tail at the distance flown keeps it from starting behind the muzzle;
                // the test on d avoids dividing by zero when the shot has not moved.
                const double back = std::min(6.0, d);
                const Vec2 tail = d > 0 ? Vec2{p.x - dx / d * back, p.y - dy / d * back} : p;
                _seg(c, tail, p, Color{1, 1, 0.85, 0.9});
            } else if (k < 1.5) {
                const double a = 2 * (1.5 - k);
                Pal::px(c, to.x, to.y, Color{1, 0.95, 0.6, a});
                Pal::px(c, to.x - 1, to.y - 1, Color{1, 0.8, 0.3, a});
                Pal::px(c, to.x + 1, to.y - 1, Color{1, 0.8, 0.3, a});
            }
            break;
        }
        default: break;
    }
}
