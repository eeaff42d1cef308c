#pragma once
// Fixed geometry shared by the rules, the art and the match screen: the
// logical screen, where each ship lies, and the frame a ship is drawn in
// (x from stern to bow, y negative upward from the water line).
#include <array>

// The one point and one rectangle of the game, in logical pixels or in a
// ship's frame (x to the right, y downward); the art draws with them too.
struct Vec2 {
    double x = 0, y = 0;
    constexpr bool operator==(const Vec2&) const = default;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect&) const = default;
};

// Half-open, so that rectangles laid side by side never both take a point on
// their shared edge.
constexpr bool contains(const Rect& r, double x, double y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}
constexpr bool contains(const Rect& r, Vec2 p) { return contains(r, p.x, p.y); }

struct Geo {
    using Point = Vec2;
    using Rect = ::Rect;

    static constexpr int W = 640;
    static constexpr int H = 360;
    static constexpr int WATER_Y = 214;
    static constexpr int HAND_Y = 262;

    static constexpr int HULL_HALF = 56;
    static constexpr int CELLS = 8;
    static constexpr std::array<double, 3> MAST_LX = {-40.0, -6.0, 34.0};
    static constexpr std::array<double, 3> MAST_H = {86.0, 116.0, 100.0};
    static constexpr std::array<double, 3> YARD_W = {28.0, 40.0, 34.0};
    static constexpr double DECK_Y = -20.0;
    static constexpr std::array<double, 2> ROW_Y = {-6.0, -13.0};
    static constexpr int PUMP_CELL = 2;
    static constexpr double HELM_LX = -48.0;

    static constexpr double dir(int side) { return side == 0 ? 1.0 : -1.0; }
    static constexpr double ship_cx(int side, double distance) {
        return 320.0 - dir(side) * (64.0 + distance * 24.0);
    }
    static constexpr Point to_screen(int side, double distance, Point p, double sink = 0) {
        return {ship_cx(side, distance) + dir(side) * p.x, WATER_Y + p.y + sink};
    }
    static constexpr double bow_x(int side, double distance) {
        return ship_cx(side, distance) + dir(side) * HULL_HALF;
    }
    static constexpr double cell_lx(int c) { return -49.0 + 14.0 * c; }
    static constexpr Point port_local(int deck, int cell) {
        return {cell_lx(cell), ROW_Y[deck == 0 ? 0 : 1]};
    }
    static constexpr int mast_index(int m) { return m < 0 ? 0 : m > 2 ? 2 : m; }
    static constexpr double mast_top(int m, bool jury = false) {
        const double h = MAST_H[mast_index(m)];
        return DECK_Y - (jury ? h / 2.0 : h);
    }
    static constexpr Rect sail_rect(int m, int level, bool jury = false) {
        const double top = mast_top(m, jury) + 8.0;
        const double bottom = DECK_Y - 12.0;
        const double h = jury ? (bottom - top) : (bottom - top) / 3.0;
        m = mast_index(m);
        const double w = YARD_W[m] - 7.0 * level;
        const double y0 = bottom - h * (level + 1) + 2.0;
        return {MAST_LX[m] - w / 2.0, y0, w, h - 3.0};
    }
};
