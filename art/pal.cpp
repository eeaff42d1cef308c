#include "art/pal.h"

#include <algorithm>
#include <cmath>

namespace {
// Positions far beyond any surface clamp here, so whole-number arithmetic
// on them can never overflow.
constexpr double COORD_LIMIT = 1 << 29;
double clamp_coord(double v) {
    if (!(v > -COORD_LIMIT)) return -COORD_LIMIT;
    return std::min(v, COORD_LIMIT);
}
// std::round for a positive size, without the library call: the
// truncation and the remainder are exact below 2^52.
double round_size(double v) {
    if (!(v < 0x1p52)) return std::round(v);
    const auto t = static_cast<double>(static_cast<int64_t>(v));
    return v - t >= 0.5 ? t + 1 : t;
}
}  // namespace

void Pal::r(DrawingSurface& c, double x, double y, double w, double h, const Color& colour) {
    if (!(w > 0) || !(h > 0) || !(colour.a > 0)) return;
    c.fill_rect({std::floor(x), std::floor(y), round_size(w), round_size(h)}, colour);
}

void Pal::px(DrawingSurface& c, double x, double y, const Color& colour) {
    c.fill_rect({std::floor(x), std::floor(y), 1, 1}, colour);
}

void Pal::frame(DrawingSurface& c, const Rect& rect, const Color& colour) {
    const double x = std::floor(rect.x), y = std::floor(rect.y);
    const double w = std::round(rect.w), h = std::round(rect.h);
    if (!(w > 0) || !(h > 0)) return;
    // Rows and columns shrink away for frames under 3 pixels, so that no
    // pixel is drawn twice (and a negative column height never reaches the
    // surface, which would draw it anyway).
    c.fill_rect({x, y, w, 1}, colour);
    if (h > 1) c.fill_rect({x, y + h - 1, w, 1}, colour);
    if (h > 2) {
        c.fill_rect({x, y + 1, 1, h - 2}, colour);
        if (w > 1) c.fill_rect({x + w - 1, y + 1, 1, h - 2}, colour);
    }
}

void Pal::line(DrawingSurface& c, Vec2 a, Vec2 b, const Color& colour) {
    // A line with an end at infinity or NaN draws nothing: clamped, it would
    // walk a billion points.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    const auto ax = static_cast<int64_t>(std::floor(clamp_coord(a.x)));
    const auto ay = static_cast<int64_t>(std::floor(clamp_coord(a.y)));
    const auto bx = static_cast<int64_t>(std::floor(clamp_coord(b.x)));
    const auto by = static_cast<int64_t>(std::floor(clamp_coord(b.y)));
    const int64_t dx = bx - ax, dy = by - ay;
    const int64_t n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const auto draw = [&](int64_t x, int64_t y, int64_t w, int64_t h) {
        c.fill_rect({static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
                     static_cast<double>(h)},
                    colour);
    };
    if (n == 0) {
        draw(ax, ay, 1, 1);
        return;
    }
    int64_t rx = ax, ry = ay, rw = 1, rh = 1;
    for (int64_t i = 1; i <= n; ++i) {
        const auto x = ax + static_cast<int64_t>(std::round(static_cast<double>(dx) * i / n));
        const auto y = ay + static_cast<int64_t>(std::round(static_cast<double>(dy) * i / n));
        if constexpr (merge_lines) {
            if (rh == 1 && y == ry && x == rx + rw) {
                ++rw;
                continue;
            }
            if (rh == 1 && y == ry && x == rx - 1) {
                --rx, ++rw;
                continue;
            }
            if (rw == 1 && x == rx && y == ry + rh) {
                ++rh;
                continue;
            }
            if (rw == 1 && x == rx && y == ry - 1) {
                --ry, ++rh;
                continue;
            }
        }
        draw(rx, ry, rw, rh);
        rx = x, ry = y, rw = 1, rh = 1;
    }
    draw(rx, ry, rw, rh);
}

void Pal::sprite(DrawingSurface& c, double x, double y, std::span<const std::string_view> rows,
                 const SpriteColors& colours, bool flip) {
    const double x0 = std::floor(x), y0 = std::floor(y);
    for (size_t j = 0; j < rows.size(); ++j) {
        const std::string_view row = rows[j];
        const auto w = static_cast<double>(row.size());
        for (size_t i = 0; i < row.size();) {
            const Color* col = colours.find(row[i]);
            if (!col) {
                ++i;
                continue;
            }
            size_t k = i + 1;
            while (k < row.size() && row[k] == row[i]) ++k;
            const double left = flip ? x0 + w - static_cast<double>(k) : x0 + static_cast<double>(i);
            c.fill_rect({left, y0 + static_cast<double>(j), static_cast<double>(k - i), 1}, *col);
            i = k;
        }
    }
}

Color Pal::lerp_col(const Color& a, const Color& b, double t) {
    return blend(a, b, t > 0 ? std::min(t, 1.0) : 0.0);
}

int64_t Pal::hash3(int64_t a, int64_t b, int64_t c) {
    // Products wrap in unsigned arithmetic (no signed overflow); the shifts
    // are arithmetic, on the signed value, as two's complement gives them.
    const auto ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b), uc = static_cast<uint64_t>(c);
    uint64_t h = (ua * 73856093u) ^ (ub * 19349663u) ^ (uc * 83492791u);
    h = (h ^ static_cast<uint64_t>(static_cast<int64_t>(h) >> 13)) * 1274126177u;
    h ^= static_cast<uint64_t>(static_cast<int64_t>(h) >> 16);
    // Absolute value with the negation wrapping; the one value whose
    // magnitude 2^63 does not fit gives 0, so the result is always ≥ 0.
    const uint64_t mag = static_cast<int64_t>(h) < 0 ? 0 - h : h;
    return static_cast<int64_t>(mag & 0x7FFFFFFFFFFFFFFFull);
}
