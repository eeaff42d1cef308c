// The effect list: adding, timing, sounds, what each end starts, the
// particles, and the shot kinds and floating texts. The gestures are drawn
// in gestures.cpp, the explosion and splash pictures come from FxArt.
#include "art/fx.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "art/card_art.h"
#include "art/fx_art.h"
#include "art/pal.h"
#include "art/sea_art.h"

namespace {

// Keeps running effects in list and loose particles in parts, and moves both through time. An
// effect's age starts at minus its delay; update raises it, plays the sound once it reaches zero,
// and removes the effect once it reaches dur. What an ending sets off is first queued in starts_
// and turned into new effects after the walk over list, because boom and splash append to that
// same list. draw then shows whatever has started, in two passes, so that cards and late balls can
// lie above the rest.
constexpr double WATER_Y = 214;
constexpr double PI = std::numbers::pi;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
// Non-finite numbers count as 0, so a bad caller draws nothing odd.
double fin(double v) { return std::isfinite(v) ? v : 0.0; }
// One bad coordinate discards the whole point: (NaN, 50) becomes the default Vec2, not (0, 50).
Vec2 fin(Vec2 p) { return finite(p) ? p : Vec2{}; }

Vec2 lerp(Vec2 a, Vec2 b, double u) { return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}; }

}  // namespace

std::optional<FxKind> fx_kind(std::string_view name) {
    // The index is cast straight to the enum, so FX_KIND_NAMES must keep the exact order of
    // FxKind.
    for (size_t i = 0; i < FX_KIND_NAMES.size(); ++i)
        if (FX_KIND_NAMES[i] == name) return static_cast<FxKind>(i);
    return std::nullopt;
}

Ammo ammo_of(std::string_view name) {
    if (name == "chain") return Ammo::chain;
    if (name == "grape") return Ammo::grape;
    if (name == "hot") return Ammo::hot;
    if (name == "bomb") return Ammo::bomb;
    return Ammo::ball;
}

void FxText::assign(std::string_view s) {
    // n ends as the count of bytes kept. When the text is too long, s[n] is the first byte cut
    // off; while that is a continuation byte its character began earlier, so n steps back to the
    // lead byte and drops the character whole. A three-byte character starting at byte 62 leaves n
    // = 62.
    size_t n = std::min(s.size(), CAP);
    // Never end inside a UTF-8 sequence.
    if (n < s.size())
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    // No terminator is written and bytes of an earlier, longer text may remain behind, so read the
    // text through view, which goes by len_.
    std::copy_n(s.data(), n, buf_.data());
    len_ = n;
}

Fx::Fx() : rng_(std::random_device{}() * 0x9E3779B97F4A7C15ull ^ std::random_device{}()) {
    list.reserve(128);
    parts.reserve(256);
    starts_.reserve(32);
}

// Each call advances rng_ by one step, so adding, removing or reordering draws changes everything
// a seeded run produces afterwards.
double Fx::uniform(double a, double b) {
    // splitmix64: the same stream on every toolchain.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fill a double's precision exactly, giving a fraction from 0 up to but not
    // including 1.
    return a + (b - a) * (static_cast<double>(z >> 11) * 0x1.0p-53);
}

FxEffect& Fx::add(FxKind k, FxEffect d) {
    d.k = k;
    d.delay = std::max(0.0, fin(d.delay));
    d.age = -d.delay;
    // Written as a negation so NaN is caught too. Drawing and text placement divide by dur, so it
    // must be positive and finite from here on.
    if (!(d.dur > 0) || !std::isfinite(d.dur)) d.dur = 0.6;
    d.started = false;
    // When the list is full the caller still gets a record it may write to, but that record is
    // never aged or drawn, and the next dropped effect overwrites it.
    if (list.size() >= MAX_EFFECTS) {
        static thread_local FxEffect dropped;
        return dropped = d;
    }
    list.push_back(d);
    return list.back();
}

// Queues three effects with the same delay: the ball, the muzzle flash and the smoke. The returned
// flight time leaves out the delay, so the impact comes delay plus that many seconds after the
// call.
double Fx::ball(Vec2 from, Vec2 to, std::string_view ammo, bool hit, double delay) {
    from = fin(from), to = fin(to);
    // Beyond a screen's diagonal nothing is aimed; a wild point must not
    // keep a ball in the air for minutes.
    const double dist = std::min(std::hypot(to.x - from.x, to.y - from.y), 1000.0);
    const Ammo a = ammo_of(ammo);
    // At 450 pixels a plain shot flies 0.28 + 0.5 = 0.78 s with an arc of 64 pixels, a bomb 1.05 s
    // with an arc of 115.
    const double dur = a == Ammo::bomb ? 0.55 + dist / 900 : 0.28 + dist / 900;
    const double arc = a == Ammo::bomb ? 70 + 0.1 * dist : 10 + 0.12 * dist;
    FxEffect b;
    b.from = from, b.to = to, b.ammo = a, b.hit = hit, b.delay = delay, b.dur = dur, b.arc = arc;
    add(FxKind::ball, b);
    FxEffect f;
    // The cannon sound rides on the flash, so it waits out the same delay as the shot.
    f.pos = from, f.delay = delay, f.dur = 0.14, f.sfx = "cannon";
    add(FxKind::flash, f);
    FxEffect p;
    p.pos = from, p.delay = delay, p.dur = 1.4, p.r = 4;
    add(FxKind::puff, p);
    // Raised to a level rather than added to, so a broadside shakes no harder than a single gun.
    shake = std::max(shake, 1.0);
    return dur;
}

void Fx::boom(Vec2 pos, double size, double delay) {
    // delay is cleaned here as well as in add because the particles below take it directly.
    pos = fin(pos), size = std::clamp(fin(size), 0.0, 8.0), delay = std::max(0.0, fin(delay));
    FxEffect b;
    b.pos = pos, b.size = size, b.delay = delay, b.dur = std::max(0.5, 0.55 * size);
    add(FxKind::boom, b);
    static constexpr std::array<Color, 4> cols = {Pal::WOOD_LIGHT, Pal::WOOD, Pal::FIRE[2], Pal::IRON};
    // Debris grows with size: 0.8 gives 4 pieces, 1.1 gives 6, and the cap of 8 gives 48. The
    // colours are taken in turn.
    const int n = static_cast<int>(std::floor(6 * size));
    for (int i = 0; i < n && parts.size() < MAX_PARTS; ++i) {
        const double vx = uniform(-50, 50), vy = uniform(-90, -20);
        parts.push_back({pos, {vx * size, vy * size}, cols[static_cast<size_t>(i % 4)], uniform(0.5, 1.0), delay});
    }
}

void Fx::splash(Vec2 pos, double size, double delay) {
    pos = fin(pos), size = std::clamp(fin(size), 0.0, 8.0), delay = std::max(0.0, fin(delay));
    FxEffect s;
    // The height in pos is ignored: the picture stands one pixel below WATER_Y and the drops start
    // on it.
    s.pos = {pos.x, WATER_Y + 1}, s.size = size, s.delay = delay, s.dur = 0.7;
    add(FxKind::splash, s);
    const int n = static_cast<int>(std::floor(5 * size));
    for (int i = 0; i < n && parts.size() < MAX_PARTS; ++i) {
        const double vx = uniform(-25, 25), vy = uniform(-70, -30);
        parts.push_back({{pos.x, WATER_Y}, {vx * size, vy * size}, Pal::WATER_HI, uniform(0.4, 0.8), delay});
    }
}

// Where a floating text stands at the given age, following its ship.
Vec2 Fx::_text_point(const FxEffect& e, double age) const {
    // Rises 14 pixels over the effect's life, the same path _draw_text follows. A text still
    // waiting has a negative age and is held at its starting height.
    Vec2 p = {e.pos.x, e.pos.y - 14 * std::max(0.0, age) / e.dur};
    if (e.side >= 0 && anchor_fn) p.x += fin(anchor_fn(e.side)) - e.ax;
    return p;
}

// Finds a spot where the new text won't cover one already queued: first by stacking upwards, then
// by starting later. Five texts asked together at y = 150 land at 150, 138, 126 and 114; the fifth
// would need 102, above the limit of 108, so it starts 1.3 s later at 150, once the first has
// risen clear.
void Fx::text(Vec2 pos, std::string_view s, const Color& col, double delay, int side) {
    pos = fin(pos), delay = std::max(0.0, fin(delay));
    const bool anchored = side >= 0 && anchor_fn;
    const double ax = anchored ? fin(anchor_fn(side)) : 0;
    // A text asked for above TEXT_TOP keeps its own height as the limit, so it can still be placed
    // but not pushed higher.
    const double top = std::min(TEXT_TOP, pos.y);
    Vec2 p = pos;
    double at = delay;
    bool placed = false;
    // Tries start times a tenth of a second apart, up to 7.9 s late. If none fits, the text is
    // added anyway at the last time and place tried.
    for (int n = 0; n < 80 && !placed; ++n) {
        at = delay + 0.1 * n;
        p = pos;
        for (int tries = 0; tries < 10; ++tries) {
            double above = INFINITY;
            for (const FxEffect& e : list) {
                if (e.k != FxKind::text) continue;
                // The other text's age at the moment the new one would start, so the comparison is
                // with where it will be, not where it is now.
                const double age = e.age + at;
                if (age >= e.dur) continue;
                const Vec2 q = _text_point(e, age);
                if (std::fabs(q.x - p.x) < 60 && std::fabs(q.y - p.y) < 12)
                    above = std::min(above, std::floor(q.y - 12));
            }
            // Nothing overlaps here. Otherwise above lies 12 pixels or more over the highest text
            // that did, which is strictly higher than p.y, so each try moves up.
            if (above == INFINITY) {
                placed = true;
                break;
            }
            if (above < top) break;
            p.y = above;
        }
    }
    FxEffect t;
    t.pos = p, t.s = s, t.col = col, t.dur = 1.5, t.delay = at;
    // ax records where the ship stood at the time of asking; later the text shifts by the
    // difference between the ship's x and ax.
    if (anchored) t.side = side, t.ax = ax;
    add(FxKind::text, t);
}

void Fx::_play(std::string_view name) const {
    if (sound && !name.empty()) sound->play(name);
}

// What an ending effect starts, run after the ages have moved.
void Fx::_end(const FxEffect& e) {
    if (e.k == FxKind::ball) {
        if (!e.hit) {
            // Queued rather than started at once: e refers into list, and splash could make list
            // reallocate while update is still walking it.
            starts_.push_back({Start::splash, e.to, 0.8});
            return;
        }
        switch (e.ammo) {
            case Ammo::hot: starts_.push_back({Start::explosion, e.to, 0.6}); break;
            case Ammo::bomb: starts_.push_back({Start::explosion, e.to, 1.1}); break;
            case Ammo::grape: starts_.push_back({Start::sparks, e.to, 1}); break;
            default: starts_.push_back({Start::explosion, e.to, 0.8}); break;
        }
    } else if (e.k == FxKind::fall) {
        starts_.push_back({Start::splash, e.to, 0.5});
    }
}

// Runs in a fixed order: age the effects, start what their ends queued, then move the particles.
// Particles born in the middle step are therefore moved in the same call.
void Fx::update(double dt) {
    dt = std::max(0.0, fin(dt));
    // Fades by 6 a second, so an explosion's 2.0 is gone after a third of a second.
    shake = std::max(0.0, shake - 6 * dt);
    starts_.clear();
    // Walks backwards so that erasing an entry doesn't skip the next one. erase keeps the rest in
    // order, which is also the order they are drawn in.
    for (size_t i = list.size(); i-- > 0;) {
        FxEffect& e = list[i];
        e.age += dt;
        // Heard once, on the frame it starts, whether it waited or not.
        if (!e.started && e.age >= 0) {
            e.started = true;
            _play(e.sfx.view());
            // Where a mast lands is settled as it starts to fall, drawn or not.
            if (e.k == FxKind::mastfall) _mast_pose(e, 0);
        }
        // The flag makes the splash happen once. At the usual 0.9 s it comes 0.675 s into the
        // fall, before the effect ends.
        if (e.k == FxKind::mastfall && !e.splashed && e.age >= MAST_FALL * e.dur) {
            e.splashed = true;
            starts_.push_back({Start::splash, _mast_pose(e, MAST_FALL).splash, 1.5});
        }
        if (e.age >= e.dur) {
            _end(e);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // boom and splash don't add to starts_, so this loop can call them while walking it.
    for (const Start& s : starts_) {
        switch (s.what) {
            case Start::explosion:
                boom(s.at, s.size);
                _play("hit");
                shake = std::max(shake, 2.0);
                break;
            case Start::splash:
                splash(s.at, s.size);
                _play("splash");
                break;
            case Start::sparks:
                for (int k = 0; k < 5 && parts.size() < MAX_PARTS; ++k) {
                    const double vx = uniform(-40, 40), vy = uniform(-40, 10);
                    parts.push_back({s.at, {vx, vy}, Pal::FIRE[1], 0.35, 0});
                }
                _play("grape");
                break;
        }
    }
    // Effects started just now are not aged: their sound waits for the
    // next frame's pass above, like any other.
    for (size_t i = parts.size(); i-- > 0;) {
        FxParticle& p = parts[i];
        if (p.delay > 0) {
            p.delay -= dt;
            continue;
        }
        // Speed changes before position, with y growing downwards, so 160 pixels per second
        // squared pulls each piece down.
        p.vel.y += 160 * dt;
        p.pos.x += p.vel.x * dt;
        p.pos.y += p.vel.y * dt;
        p.life -= dt;
        // Gone into the sea, or sideways off the screen for good.
        if (p.life <= 0 || (p.pos.y > WATER_Y + 4 && p.vel.y > 0) || p.pos.x < -16 || p.pos.x > 656)
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Stops everything without playing what the endings would have started. The callbacks, the sound,
// the banner mask and the random state stay as they are.
void Fx::clear() {
    list.clear();
    parts.clear();
    starts_.clear();
    shake = 0;
}

// Bounds the points its kind uses and tests them against the 640 by 360 screen widened by margin.
// A new kind that doesn't read pos needs its own case, or it is judged by a point it never set.
bool Fx::_near_screen(const FxEffect& e) const {
    double margin = 96;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const auto take = [&](Vec2 p) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    switch (e.k) {
        case FxKind::ball:
        case FxKind::coin:
            take(e.from), take(e.to);
            // The path bulges above the line between its ends, so the arc's height widens the
            // margin.
            margin += std::max(0.0, e.arc);
            break;
        case FxKind::fall:
        case FxKind::dive:
        case FxKind::chest:
        case FxKind::hook:
        case FxKind::grapple:
        case FxKind::bucket:
        case FxKind::barrel:
        case FxKind::musket:
        case FxKind::reach: take(e.from), take(e.to); break;
        case FxKind::mastfall:
            // It follows its ship, which is on the screen.
            if (e.side >= 0 && origin_fn) return true;
            [[fallthrough]];
        case FxKind::mastup:
            take(e.base);
            margin += std::max(0.0, e.len);
            break;
        case FxKind::flagup: take(e.base), take(e.top); break;
        case FxKind::net: take({e.rect.x, e.rect.y}), take({e.rect.x + e.rect.w, e.rect.y + e.rect.h}); break;
        case FxKind::text:
            take({e.pos.x + (e.side >= 0 && anchor_fn ? fin(anchor_fn(e.side)) - e.ax : 0), e.pos.y});
            // The text is centred on its point, so half its width can reach in from outside.
            margin += CardArt::text_w(e.s.view(), 11) / 2;
            break;
        default: take(e.pos); break;
    }
    // NaN fails every comparison: such an effect shows nothing.
    return x1 >= -margin && x0 <= 640 + margin && y1 >= -margin && y0 <= 360 + margin;
}

void Fx::_seg(DrawingSurface& c, Vec2 a, Vec2 b, const Color& col) {
    if (!finite(a) || !finite(b)) return;
    constexpr double X0 = -64, X1 = 704, Y0 = -64, Y1 = 424;
    const auto in = [](Vec2 p) { return p.x >= X0 && p.x <= X1 && p.y >= Y0 && p.y <= Y1; };
    if (!in(a) || !in(b)) {
        // Liang-Barsky: keep the part of the segment inside the band.
        const double dx = b.x - a.x, dy = b.y - a.y;
        // t0 and t1 bound the part of the segment still kept, and each edge call narrows them.
        // From x = -164 to x = 36 on a level line, the left edge at -64 gives t0 = 100 / 200 =
        // 0.5.
        double t0 = 0, t1 = 1;
        const auto edge = [&](double p, double q) {
            // Parallel to this edge: the line is either wholly on the inner side or wholly out.
            if (p == 0) return q >= 0;
            const double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        if (!(edge(-dx, a.x - X0) && edge(dx, X1 - a.x) && edge(-dy, a.y - Y0) && edge(dy, Y1 - a.y))) return;
        // Both ends are worked out from the old a before either is replaced.
        const Vec2 na = {a.x + t0 * dx, a.y + t0 * dy}, nb = {a.x + t1 * dx, a.y + t1 * dy};
        a = na, b = nb;
    }
    Pal::line(c, a, b, col);
}

void Fx::draw(DrawingSurface& c, double t, bool over) {
    for (FxEffect& e : list) {
        if (e.age < 0 || !_near_screen(e)) continue;
        // Each effect belongs to exactly one of the two passes. With late_balls set, balls appear
        // only when draw is also called with over true.
        const bool top = e.k == FxKind::cast || (e.k == FxKind::ball && late_balls);
        if (top != over) continue;
        const double u = std::clamp(e.age / e.dur, 0.0, 1.0);
        switch (e.k) {
            case FxKind::ball:
            case FxKind::flash:
            case FxKind::puff:
            case FxKind::boom:
            case FxKind::splash: _draw_shot(c, e, u, t); break;
            case FxKind::text: _draw_text(c, e, u); break;
            default: _draw_gesture(c, e, u, t); break;
        }
    }
    if (over) return;
    for (const FxParticle& p : parts)
        if (p.delay <= 0) Pal::px(c, p.pos.x, p.pos.y, p.col);
}

void Fx::_draw_shot(DrawingSurface& c, FxEffect& e, double u, double t) {
    switch (e.k) {
        case FxKind::ball: {
            const auto at = [&](double v) {
                const Vec2 q = lerp(e.from, e.to, v);
                // Highest halfway, where the sine is 1, and back on the straight line at both
                // ends.
                return Vec2{q.x, q.y - std::sin(PI * v) * e.arc};
            };
            const Vec2 p = at(u);
            switch (e.ammo) {
                case Ammo::chain: {
                    // Spins with the clock t rather than the flight's progress, so near and far
                    // shots turn equally fast.
                    const Vec2 off = {3 * std::cos(30 * t), 3 * std::sin(30 * t)};
                    _seg(c, {p.x + off.x, p.y + off.y}, {p.x - off.x, p.y - off.y}, Pal::IRON_LIGHT);
                    Pal::r(c, p.x + off.x - 1, p.y + off.y - 1, 2, 2, Pal::IRON);
                    Pal::r(c, p.x - off.x - 1, p.y - off.y - 1, 2, 2, Pal::IRON);
                    break;
                }
                case Ammo::grape:
                    for (int k = 0; k < 4; ++k)
                        Pal::px(c, p.x + 3 * (k % 2) - 1, p.y + 3 * (k / 2) - 1, Pal::IRON);
                    break;
                case Ammo::bomb: {
                    // Rounded once up front so that the overlapping rectangles and the spark keep
                    // their places relative to each other.
                    const double qx = std::round(p.x), qy = std::round(p.y);
                    Pal::r(c, qx - 1, qy - 2, 3, 4, Pal::IRON);
                    Pal::r(c, qx - 2, qy - 1, 5, 2, Pal::IRON);
                    Pal::px(c, qx, qy - 1, Pal::IRON_LIGHT);
                    // The second fmod brings a negative t into range: -0.03 becomes 0.07, which is
                    // the dim half.
                    const bool bright = std::fmod(std::fmod(t, 0.1) + 0.1, 0.1) < 0.05;
                    Pal::px(c, qx + 1, qy - 3, Color::rgb(bright ? 0xfff0a0 : 0xff9a2a));
                    break;
                }
                case Ammo::hot:
                    // The glowing tail starts 6% of the flight behind the ball on the same curve,
                    // and never before the muzzle.
                    _seg(c, at(std::max(0.0, u - 0.06)), p, Color{1, 0.5, 0.1, 0.6});
                    Pal::r(c, p.x - 1, p.y - 1, 3, 3, Color::rgb(0xff7a2a));
                    Pal::px(c, p.x, p.y, Color::rgb(0xfff0a0));
                    break;
                case Ammo::ball: Pal::r(c, p.x - 1, p.y - 1, 2, 2, Pal::IRON); break;
            }
            break;
        }
        case FxKind::flash: {
            const double r = 4 * (1 - u) + 1;
            SeaArt::_disc(c, e.pos.x, e.pos.y, r + 2, Color{1, 0.7, 0.2, 0.6 * (1 - u)});
            SeaArt::_disc(c, e.pos.x, e.pos.y, r, Color{1, 0.95, 0.6, 1 - u});
            break;
        }
        case FxKind::puff: {
            // A smoke puff is a few pixels wide; a wild radius must not
            // make the disc walk millions of rows.
            const double r = std::clamp(fin(e.r), 0.0, 48.0);
            for (int k = 0; k < 3; ++k)
                SeaArt::_disc(c, e.pos.x + 3 * (k - 1) + 4 * u, e.pos.y - 10 * u - 2 * k, r + 5 * u,
                              Color{0.85, 0.85, 0.85, 0.55 * (1 - u)});
            break;
        }
        case FxKind::boom:
            // size picks one of two pictures and doesn't scale them: hot shot's 0.6 gets the small
            // one, a plain hit's 0.8 the large. The fade begins in the last sixth of the life.
            FxArt::frame(c, e.size >= 0.7 ? "boom" : "boom_petit", static_cast<int>(std::floor(8 * u)), e.pos,
                         std::min(1.0, 6 * (1 - u)));
            break;
        case FxKind::splash:
            // A miss has size 0.8 and just reaches the tall spout; a falling sailor's 0.5 gets the
            // small one.
            FxArt::frame(c, e.size >= 0.8 ? "gerbe" : "gerbe_petite", static_cast<int>(std::floor(8 * u)), e.pos,
                         std::min(1.0, 6 * (1 - u)), true);
            break;
        default: break;
    }
}

void Fx::_draw_text(DrawingSurface& c, FxEffect& e, double u) {
    // Fades in over the first 12% of the life, holds, then fades out over the last 30%.
    double a = std::min(1.0, u / 0.12) * (u < 0.7 ? 1.0 : (1 - u) / 0.3);
    Vec2 p = {e.pos.x, e.pos.y - 14 * u};
    if (e.side >= 0 && anchor_fn) p.x += std::round(fin(anchor_fn(e.side)) - e.ax);
    const std::string_view s = e.s.view();
    const double w = CardArt::text_w(s, 11);
    const Vec2 tl = {std::floor(p.x - w / 2), std::floor(p.y)};
    const Rect plate = {tl.x - 2, tl.y - 9, w + 5, 12};
    double k = 0;
    if (mask_a > 0) {
        const double ow = std::min(plate.x + plate.w, mask.x + mask.w) - std::max(plate.x, mask.x);
        const double oh = std::min(plate.y + plate.h, mask.y + mask.h) - std::max(plate.y, mask.y);
        // Hides in proportion to the smaller side of the overlap: 2 pixels hide half of mask_a, 4
        // or more the full amount.
        if (ow > 0 && oh > 0) k = mask_a * std::clamp(std::min(ow, oh) / 4, 0.0, 1.0);
    }
    // Keeps the strongest hiding seen so far, so a text that has gone behind the banner doesn't
    // reappear when the banner leaves. It is stored before the early return below.
    k = std::max(k, e.mk);
    e.mk = k;
    a *= 1 - k;
    if (a <= 0) return;
    Pal::r(c, plate.x, plate.y, plate.w, plate.h, Color{0.06, 0.05, 0.1, 0.62 * a});
    CardArt::text(c, tl, s, e.col.at_alpha(a), 11, Color{0, 0, 0, a});
}
