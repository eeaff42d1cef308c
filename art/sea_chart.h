// The hand-drawn sea chart of the campaign and the story: the marks on its
// paper (waves, coast, compass rose, serpent, islands, title), the place
// vignettes, islets, dotted routes and the player's little ship put on it,
// and the story's round compass with its seven needle marks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "art/color.h"
#include "art/geom.h"
#include "art/pal.h"
#include "art/surface.h"

class SeaChart {
public:
    static constexpr int N_PLACES = 8;
    static constexpr int N_ISLANDS = 4;

    using Rows = std::span<const std::string_view>;
    static const std::array<std::string_view, 9> SERPENT;
    static const std::array<std::string_view, 8> CHART_SHIP;
    static Rows island(int64_t k);  // k taken modulo 4, never negative
    static Rows place_rows(int64_t i);  // i clamped to 0..7
    static const SpriteColors& serpent_cols();
    static const SpriteColors& island_cols();
    static const SpriteColors& place_cols();

    // The chart's ground in r: its paper sheet and the marks on it, baked
    // once per rectangle and title. t changes nothing.
    static void chart(DrawingSurface& c, const Rect& r, double t, std::string_view title = "Mer des Huit Escales");
    // Everything the chart's ground holds above its paper sheet, in the
    // rectangle r: wave marks, coast, compass rose, serpent, the islands
    // that fit, and the title centred near the top.
    static void _chart_marks(DrawingSurface& c, const Rect& r, std::string_view title);
    // Vignette i (clamped to 0..7) standing on p: its bottom row at p.y + 8.
    static void place(DrawingSurface& c, int64_t i, Vec2 p);
    // Island k (modulo 4, never negative) standing on p: bottom row at p.y + 5.
    static void islet(DrawingSurface& c, int64_t k, Vec2 p);
    // The player's ship on p, bobbing a pixel up and down with time t.
    static void chart_ship(DrawingSurface& c, Vec2 p, double t);
    // A dotted route from a to b: a 2 × 2 dot every 6 pixels when already
    // sailed (on), a single pixel every 9 otherwise.
    static void dotted(DrawingSurface& c, Vec2 a, Vec2 b, const Color& col, bool on = true);
    // The story's round compass centred on (cx, cy) rounded to whole
    // pixels: its dial baked once per position, the needle marks live.
    static void compass(DrawingSurface& c, double cx, double cy, int64_t have, double t);
    // The round compass's dial (radius 22 with its rim) centred on (cx, cy).
    static void _compass_dial(DrawingSurface& c, int cx, int cy);
    // Its seven needle marks, the first `have` lit and glowing in a wave
    // that runs round the dial with time t.
    static void _compass_needles(DrawingSurface& c, int cx, int cy, int64_t have, double t);
};
