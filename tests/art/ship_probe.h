// What the ship tests draw with: a surface that keeps every call in order
// (to test layers and shapes call by call), a canvas render of one ship
// around a fixed origin, and small readers of the result.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "art/canvas.h"
#include "art/image.h"
#include "art/ship_art.h"
#include "rules/game_state.h"

struct CallLog final : DrawingSurface {
    enum Kind { RECT, BLIT, REGION, POLY };
    struct Call {
        Kind kind;
        Rect r;     // the rectangle, the blit's box, or the polygon's bounds
        Rect src;   // the source rows of a region copy
        Color c;    // fill colour or blit multiplier
        uint64_t tex = 0;
    };
    std::vector<Call> calls;

    void fill_rect(const Rect& r, const Color& c) override { calls.push_back({RECT, r, {}, c}); }
    void blit(const Texture& t, Vec2 p, const Color& m) override {
        calls.push_back({BLIT, {p.x, p.y, double(t.width()), double(t.height())}, {}, m, t.id()});
    }
    void blit_region(const Texture& t, const Rect& r, const Rect& src, const Color& m) override {
        calls.push_back({REGION, r, src, m, t.id()});
    }
    void fill_polygon(std::span<const Vec2> pts, const Color& c) override {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Vec2& p : pts) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        calls.push_back({POLY, {x0, y0, x1 - x0, y1 - y0}, {}, c});
    }

    // Rectangles in exactly this colour.
    std::vector<Rect> rects(const Color& c) const {
        std::vector<Rect> out;
        for (const Call& k : calls)
            if (k.kind == RECT && k.c == c) out.push_back(k.r);
        return out;
    }
    // The pixel area filled in this colour (overlaps counted twice).
    double area(const Color& c) const {
        double a = 0;
        for (const Rect& r : rects(c)) a += r.w * r.h;
        return a;
    }
    // Index of the first and of the last call in this colour; -1 when none.
    int first(const Color& c, Kind kind = RECT) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].kind == kind && calls[i].c == c) return static_cast<int>(i);
        return -1;
    }
    int last(const Color& c, Kind kind = RECT) const {
        for (size_t i = calls.size(); i-- > 0;)
            if (calls[i].kind == kind && calls[i].c == c) return static_cast<int>(i);
        return -1;
    }
    size_t count(Kind kind) const {
        size_t n = 0;
        for (const Call& k : calls) n += k.kind == kind;
        return n;
    }
};

inline CallLog log_ship(const GameState& g, int side = 0, const ShipDrawOptions& opt = {}) {
    CallLog log;
    ShipArt::draw_ship(log, g, side, opt);
    return log;
}

// The ship drawn with its frame's origin at pixel (OX, OY) of a 200 × 180 image.
constexpr int OX = 100, OY = 150;
inline Image render_ship(const GameState& g, int side = 0, const ShipDrawOptions& opt = {}) {
    Image im(200, 180);
    Canvas c(im);
    c.set_transform({OX, OY});
    ShipArt::draw_ship(c, g, side, opt);
    return im;
}
// The pixel of ship-frame point (x, y) in such an image.
inline Rgba8 at(const Image& im, int x, int y) { return im.get(x + OX, y + OY); }

inline uint64_t image_digest(const Image& im) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const Rgba8 p = im.get(x, y);
            for (uint8_t b : {p.r, p.g, p.b, p.a}) h = (h ^ b) * 1099511628211ull;
        }
    return h;
}

// A plain ship of a type: nothing aboard, every sail set, no crew, no ports.
inline GameState bare_ship(int type = 0) {
    GameState g = GameState::new_game(3);
    for (int side = 0; side < 2; ++side) {
        ShipRecord& sh = g.ship(side);
        sh.type = type;
        sh.crew.clear();
        sh.ports.clear();
        sh.guns.clear();
        sh.holes.clear();
        sh.sails.fill(S_SET);
        sh.masts = {2, 2, 2};
        sh.jury = {false, false, false};
        sh.fires.fill(0);
        sh.scorch.fill(0);
        sh.rum = 0, sh.chests = 0, sh.coins = 0, sh.nets = false;
        sh.pavillon = PAV_NONE;
        sh.boat.state = B_OUT;
        sh.hull = 0, sh.stripe = 0, sh.trim = 1, sh.sail_tint = 0, sh.figure = 0, sh.flag = 0;
    }
    return g;
}
