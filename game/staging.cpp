// The action step. Until the timeline of displayed steps lands, a move is
// applied and shown at once, without its flight, shots and effects.
#include <cmath>

#include "art/sea_art.h"
#include "game/main.h"

void Main::_execute(int side, const ActionRecord& a) {
    if (!g) return;
    g->record = true;
    const bool ok = Ai::apply(*g, side, a);
    if (!ok) return;
    shown = std::make_unique<GameState>(g->clone());
    view.disp_clock = static_cast<double>(shown->clock);
}

// Round half away from zero, as the ship frame's placements do.
static double nearest(double v) { return std::round(v); }

Vec2 Main::_jolt(int side) const {
    double f = 0, dip = 0;
    for (const auto& j : view.jolts) {
        if (j.side != side) continue;
        const double u = scene_t - j.start;
        if (u < 0 || u >= 0.5) continue;
        const double k = std::sin(u / 0.5 * M_PI);
        f = std::max(f, j.strength * k);
        if (j.dip) dip = std::max(dip, k);
    }
    if (f <= 0) return {0, 0};
    return {nearest(std::min(f, 2.0)), nearest(dip)};
}

Vec2 Main::_origin(int side) const {
    side &= 1;
    const Vec2 j = _jolt(side);
    const double x = nearest(Geo::ship_cx(side, view.disp_ship_dist[side]) - Geo::dir(side) * j.x);
    const int64_t houle = shown ? shown->houle : 1;
    const double y = Geo::WATER_Y + nearest(view.sink[side]) + SeaArt::bob(side, t, houle) + j.y;
    return {x, y};
}

Vec2 Main::_to_screen(int side, Vec2 p) const {
    const Vec2 o = _origin(side);
    return {o.x + Geo::dir(side & 1) * p.x, o.y + p.y};
}

Vec2 Main::_to_local(int side, Vec2 q) const {
    const Vec2 o = _origin(side);
    return {(q.x - o.x) * Geo::dir(side & 1), q.y - o.y};
}

Rect Main::_local_rect(int side, const Rect& r) const {
    const Vec2 o = _origin(side);
    const double x = (side & 1) == 0 ? o.x + r.x : o.x - r.x - r.w;
    return {x, o.y + r.y, r.w, r.h};
}

double Main::_lag_left(int s, int k) const {
    const auto it = view.val_lag.find(s * 3 + k);
    if (it == view.val_lag.end()) return 0;
    return std::max(0.0, it->second.second - scene_t);
}

int64_t Main::_lagged(int s, int k, int64_t v) const {
    const auto it = view.val_lag.find(s * 3 + k);
    if (it == view.val_lag.end() || it->second.second <= scene_t) return v;
    return static_cast<int64_t>(it->second.first);
}
