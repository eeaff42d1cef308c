// Whole-pixel rectangles and the 2D affine transform of the drawing surface,
// all in logical pixels (x to the right, y downward); points and real
// rectangles are the rules' own (rules/geo.h).
#pragma once

#include <cmath>

#include "rules/geo.h"  // Vec2 and Rect

// Whole-pixel rectangle; empty when w or h is not positive.
struct PixRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr bool operator==(const PixRect&) const = default;
};

// A point p maps to (xx * p.x + yx * p.y + ox, xy * p.x + yy * p.y + oy):
// (xx, xy) and (yx, yy) are the images of the two axes, (ox, oy) the origin.
struct Affine {
    double xx = 1, xy = 0, yx = 0, yy = 1, ox = 0, oy = 0;

    static constexpr Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    // T(pos) R(rotation) S(scale): the transform that set_transform sets.
    static Affine make(Vec2 pos, double rotation, Vec2 scale) {
        const double c = std::cos(rotation), s = std::sin(rotation);
        return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, pos.x, pos.y};
    }

    constexpr Vec2 apply(Vec2 p) const { return {xx * p.x + yx * p.y + ox, xy * p.x + yy * p.y + oy}; }
    // this × o: o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        return {xx * o.xx + yx * o.xy, xy * o.xx + yy * o.xy, xx * o.yx + yx * o.yy,
                xy * o.yx + yy * o.yy, xx * o.ox + yx * o.oy + ox, xy * o.ox + yy * o.oy + oy};
    }
    constexpr double det() const { return xx * yy - xy * yx; }
    bool rotated() const { return std::fabs(xy) > 0.001 || std::fabs(yx) > 0.001; }
    // The inverse; only meaningful when det() is not 0 (callers check).
    constexpr Affine inverse() const {
        const double d = det();
        const double ixx = yy / d, ixy = -xy / d, iyx = -yx / d, iyy = xx / d;
        return {ixx, ixy, iyx, iyy, -(ixx * ox + iyx * oy), -(ixy * ox + iyy * oy)};
    }
    constexpr bool operator==(const Affine&) const = default;
};
