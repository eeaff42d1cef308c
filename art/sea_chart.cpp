/*
 * Draws a paper sea chart and the small things laid over it, from letter-grid sprites and little
 * rectangles. The chart and the compass dial go through MenuArt::baked under a text key holding
 * their rounded geometry, so whatever alters such a picture must also be in its key. Routes,
 * places, islets and the ship are drawn straight to the surface, and must follow the chart or its
 * paper would cover them. Time moves only the ship and the glow of the compass marks. Apart from
 * those baked pictures, the only things kept between calls are the colour tables, each built on
 * first use.
 */
#include "art/sea_chart.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numbers>

#include "art/card_art.h"
#include "art/menu_art.h"

namespace {

constexpr double MAX_SIDE = 4096;  // as the paper sheet's
constexpr Color WAVE = Color::rgb(0x9a8a68);
constexpr Color COAST = Color::rgb(0xc8a868);
constexpr Color COAST_SHADE = Color::rgb(0x7a5a38);

void rect(DrawingSurface& c, int64_t x, int64_t y, int64_t w, int64_t h, const Color& col) {
    c.fill_rect({static_cast<double>(x), static_cast<double>(y), static_cast<double>(w),
                 static_cast<double>(h)},
                col);
}

// Floors to a whole pixel, so -0.5 becomes -1 rather than 0 and positions step evenly across zero.
// NaN becomes 0, and the clamp keeps infinities and huge values inside what int and int64_t can
// hold, as converting a double out of range is undefined.
int64_t whole(double v) {
    if (!(v == v)) return 0;
    return static_cast<int64_t>(std::floor(std::clamp(v, -1e9, 1e9)));
}

// The widest row counts, so rows of uneven length still centre on the longest one; no rows at all
// gives 0.
int64_t width_of(std::span<const std::string_view> rows) {
    size_t w = 0;
    for (std::string_view r : rows) w = std::max(w, r.size());
    return static_cast<int64_t>(w);
}


}  // namespace

// clang-format off
// sprites begin
const std::array<std::string_view, 9> SeaChart::SERPENT = {{
    "..kkk.......................",
    ".kgggk......kkkk.....kkkk...",
    "kgkgggk....kggggk...kggggk..",
    ".kkggGk...kgGGGggk.kgGGGgk..",
    "...kgGk..kgGk.kggk.kgk.kgk..",
    "...kgGk..kgk...kgkkgGk..kgk.",
    "~~.kgGk~~kgk~~.kggkgk~~.kgGk",
    ".~~~~~~~~~~~~~~~~~~~~~~~~~~.",
    "..~~~...~~~~...~~~....~~~...",
}};
const std::array<std::string_view, 8> SeaChart::CHART_SHIP = {{
    ".....k.....",
    ".....kw....",
    ".....kww...",
    ".....kwww..",
    ".....kwwww.",
    "kkkkkkkkkkk",
    ".kbbbbbbbk.",
    "..kkkkkkk..",
}};

namespace {
const std::array<std::string_view, 8> ISLAND0 = {{
    ".....vvvVV......",
    "...vvvvvvvVV....",
    "..vvvVvvvvvvV...",
    ".svvvvvvvvvVVVs.",
    "ssvvvvvvvvvVVVss",
    "tssssssssssssssT",
    ".tsssssssssssTT.",
    "...TTTTTTTTTT...",
}};
const std::array<std::string_view, 7> ISLAND1 = {{
    "....ttT....",
    "..ttttTT...",
    ".tttttttTT.",
    "sttttttttTs",
    "sssssssssss",
    ".tssssssTT.",
    "..TTTTTTT..",
}};
const std::array<std::string_view, 7> ISLAND2 = {{
    "...vvV.....vvV..",
    ".vvvvVV..vvvvVV.",
    "svvvvvVVvvvvvVVs",
    "ssvvvvvvvvvvVVss",
    "tsssssssssssssst",
    ".TssssssssssssT.",
    "...TTTTTTTTTT...",
}};
const std::array<std::string_view, 5> ISLAND3 = {{
    ".sss..",
    "ssssst",
    "tssssT",
    ".tsTT.",
    "..TT..",
}};
// Spans onto the arrays above, copying nothing. The list must stay N_ISLANDS long, because
// island() indexes it by that constant and not by its size.
const std::array<std::span<const std::string_view>, 4> ISLANDS = {ISLAND0, ISLAND1, ISLAND2, ISLAND3};
const std::array<std::string_view, 9> PLACE0 = {{
    "..........khhk..........",
    ".........khhhhk.........",
    "........khhhhhhk........",
    ".........wwbwww.........",
    ".....vvvvwwbwwwvvV......",
    "...vvvvvvvvvvvvvvvVV....",
    ".svvvvVvvvvvvvvvvvVVs...",
    "tssssssssssssssssssssT.s",
    ".TTssssssssssssssssTT.tT",
}};
const std::array<std::string_view, 6> PLACE1 = {{
    "...kk.......kk....kk....",
    "..krRk..k..krRk..krrk...",
    ".krrrRkkrk.krrRkkrrrRk.k",
    "wkrrrRkrRkwkrrrRkrrrRkwR",
    "wwkkkkwkkwwwkkkkwkkkkwww",
    ".ww..www..wwww..www..ww.",
}};
const std::array<std::string_view, 7> PLACE2 = {{
    "..ffff......fffff.......",
    ".ffffffff..fffffffff....",
    "ffffffffffffffffffffff..",
    "....ffffff.....ffffffff.",
    "......ssssssssssss......",
    "....tsssssssssssssst....",
    "......TTTTTTTTTTTT......",
}};
const std::array<std::string_view, 12> PLACE3 = {{
    "...........k............",
    "..........kkk...........",
    "...........k............",
    "..........khk...........",
    ".........khhhk..........",
    "........khhhhhk.........",
    "........wwwwwww.........",
    "........wwwkwww.........",
    "......vvwwwkwwwvvVV.....",
    "...vvvvvvvvvvvvvvvvVVV..",
    ".sssvvvvvvvvvvvvvvvVVss.",
    "tssssssssssssssssssssssT",
}};
const std::array<std::string_view, 11> PLACE4 = {{
    "...........kggg.........",
    "...........kgg..........",
    "...........k............",
    "...kwk.kwk.k.kwk.kwk....",
    "...kwkkkwkkkkkwkkkwk....",
    "...kwwwwwwwwwwwwwwwk....",
    "...kwwwkwwwwwwwkwwwk....",
    "...kwwwwwwwkwwwwwwwk....",
    "...kwwwwwwwkwwwwwwwk....",
    "..ssssssssssssssssssss..",
    "tTsssssssssssssssssssTTt",
}};
const std::array<std::string_view, 9> PLACE5 = {{
    "....k.......k.......k...",
    "...khk.....khk.....khk..",
    "..khhhk...khhhk...khhhk.",
    "..kwwwk...kwbwk...kwwwk.",
    "..kwbwkk.kkwbwkk.kkwbwk.",
    "..kwbwwk.kwwwwwk.kwwbwk.",
    "rrrrrrrrrrrrrrrrrrrrrrrr",
    "RrrRrrrRrrrRrrrRrrrRrrrR",
    ".b..b...b.......b...b...",
}};
const std::array<std::string_view, 8> PLACE6 = {{
    "..k.kk............kk.k..",
    ".khkhhk..........khhkhk.",
    ".khhhhRk........kRhhhhk.",
    "khhhhRRk........kRRhhhhk",
    "khhhRRk..nn.nn...kRRhhhk",
    "khhhRRRk........kRRRhhhk",
    "khhRRRk..nnn.nnn.kRRRhhk",
    "kkkkkkk..........kkkkkkk",
}};
const std::array<std::string_view, 12> PLACE7 = {{
    "..........yyyy..........",
    ".........yyyy...........",
    "........yyyy............",
    ".......yyyyyyy..........",
    "..........yyy...........",
    ".........yy.............",
    "........y...............",
    ".....nnnnnnnnnnnnn......",
    "..nnn.............nnn...",
    ".n...nnnnnnnnnn......n..",
    ".n..n....nnn....nn..n...",
    "..nn.nnnn...nnnn..nn....",
}};
// The order here is the index callers pass to place(), so moving an entry changes the picture of
// existing places. Its length must match N_PLACES, the bound place_rows() clamps to.
const std::array<std::span<const std::string_view>, 8> PLACES = {PLACE0, PLACE1, PLACE2, PLACE3, PLACE4, PLACE5, PLACE6, PLACE7};
}  // namespace
// sprites end
// clang-format on

SeaChart::Rows SeaChart::island(int64_t k) {
    // C++ remainders keep the sign of the dividend, hence the second step: for k = -1, -1 % 4 is
    // -1, adding 4 gives 3, and 3 % 4 stays 3. For k = 6 it is 2, then 6, then 2 again.
    const int64_t m = ((k % N_ISLANDS) + N_ISLANDS) % N_ISLANDS;
    return ISLANDS[static_cast<size_t>(m)];
}

SeaChart::Rows SeaChart::place_rows(int64_t i) {
    // Unlike the islands, an index out of range does not wrap: -5 shows the first vignette and 12
    // the last.
    return PLACES[static_cast<size_t>(std::clamp<int64_t>(i, 0, N_PLACES - 1))];
}

const SpriteColors& SeaChart::serpent_cols() {
    static const SpriteColors cols = {{'k', Color::rgb(0x2a3a2a)}, {'g', Color::rgb(0x5a8a5a)},
                                      {'G', Color::rgb(0x3a6a3a)}, {'~', Color::rgb(0x6a8aa8)}};
    return cols;
}

const SpriteColors& SeaChart::island_cols() {
    static const SpriteColors cols = {{'t', Color::rgb(0xc8a868)}, {'T', Color::rgb(0x9a7a48)},
                                      {'v', Color::rgb(0x7a9a4a)}, {'V', Color::rgb(0x4e7a3a)},
                                      {'s', Color::rgb(0xe8d49a)}};
    return cols;
}

const SpriteColors& SeaChart::place_cols() {
    // The t, T, v, V and s entries repeat the island colours, so land looks alike in both sets;
    // change them together. The letter g is red here but green in the serpent's table, so the
    // tables cannot be merged.
    static const SpriteColors cols = {
        {'t', Color::rgb(0xc8a868)}, {'T', Color::rgb(0x9a7a48)}, {'v', Color::rgb(0x7a9a4a)},
        {'V', Color::rgb(0x4e7a3a)}, {'s', Color::rgb(0xe8d49a)}, {'r', Color::rgb(0x8a8478)},
        {'R', Color::rgb(0x5a5650)}, {'w', Color::rgb(0xf4efe2)}, {'h', Color::rgb(0xa8321e)},
        {'b', Color::rgb(0x6b4226)}, {'f', Color::rgb(0xc8c0ae)}, {'n', Color::rgb(0x4a6a8a)},
        {'y', Color::rgb(0xe8b923)}, {'k', Color::rgb(0x4a3220)}, {'g', Color::rgb(0xc0392b)}};
    return cols;
}

void SeaChart::chart(DrawingSurface& c, const Rect& r, double t, std::string_view title) {
    (void)t;
    // Written as negated comparisons so that a NaN side is refused too. Sides under 1 would
    // truncate to an empty sheet below.
    if (!(r.w >= 1) || !(r.h >= 1)) return;
    const int x = static_cast<int>(whole(r.x)), y = static_cast<int>(whole(r.y));
    const int w = static_cast<int>(std::min(r.w, MAX_SIDE)), h = static_cast<int>(std::min(r.h, MAX_SIDE));
    // The picture is drawn from the same whole numbers that go into the key. A rectangle at x 10.7
    // and 320.9 wide becomes 10 and 320, and shares its picture with others that round alike;
    // drawing from r itself would let the first caller's fractions decide what the rest see.
    const Rect sheet{static_cast<double>(x), static_cast<double>(y), static_cast<double>(w), static_cast<double>(h)};
    const auto draw = [&](DrawingSurface& s) {
        MenuArt::paper_sheet(s, sheet, 7);
        _chart_marks(s, sheet, title);
    };
    // Some five thousand little rectangles that never move: one texture,
    // the paper's shadow included. The key holds all that changes it.
    char key[192];
    // The precision argument bounds the read to the view's length, since a string_view need not
    // end in a zero byte.
    const int n = std::snprintf(key, sizeof key, "carte_%d_%d_%d_%d_%.*s", x, y, w, h,
                                static_cast<int>(title.size()), title.data());
    // snprintf returns the length it needed, so a result of 192 or more means the title was cut.
    // Two long titles with the same beginning would then share one key and show each other's
    // chart; such a chart is drawn afresh on each call instead.
    if (n < 0 || static_cast<size_t>(n) >= sizeof key) {
        draw(c);
        return;
    }
    // The 3 extra pixels to the right and below make room for the paper's shadow.
    MenuArt::baked(c, std::string_view(key, static_cast<size_t>(n)), {x, y, w + 3, h + 3}, draw);
}

void SeaChart::_chart_marks(DrawingSurface& c, const Rect& r, std::string_view title) {
    const int64_t x = whole(r.x), y = whole(r.y);
    // No sheet is larger than the paper's own limit; past it the waves
    // would only count toward infinity.
    const double w = std::min(r.w, MAX_SIDE), h = std::min(r.h, MAX_SIDE);
    if (!(w > 0) || !(h > 0)) return;
    // Little waves in staggered rows, a few left out so the sea breathes.
    for (int64_t j = 10; j < h - 10; j += 9)
        for (int64_t i = 10 + 7 * ((j / 9) % 2); i < w - 16; i += 14) {
            // The hash takes offsets within the sheet, not screen positions, so the same waves are
            // missing wherever the chart stands. Rows alternate their start: j = 10 gives 10 / 9 =
            // 1 and starts at 17, j = 19 gives 2 and starts at 10, half of the 14 pixel spacing
            // apart.
            if (Pal::hash3(i, j, 9) % 3 == 0) continue;
            rect(c, x + i, y + j, 3, 1, WAVE);
            rect(c, x + i + 3, y + j - 1, 2, 1, WAVE);
        }
    // A strip of coast along the top left, thinning out to the right.
    for (int64_t i = 0; i < 70; ++i) {
        const double di = static_cast<double>(i);
        // Two sines of unlike period make an uneven shore. At i = 5 they add 3.99 and 1.57,
        // truncated to 5, so hh is 11; less 0.4 for the thinning, the column rounds to 11 pixels.
        // Both sines at their lowest could bring hh to zero or below, which is why the length is
        // held to at least 1.
        const auto hh = 6 + static_cast<int64_t>(std::trunc(4 * std::sin(0.3 * di) + 3 * std::sin(0.11 * di)));
        const auto len = static_cast<int64_t>(std::round(std::max(1.0, static_cast<double>(hh) - 0.08 * di)));
        rect(c, x + 6 + i, y + 5, 1, len, COAST);
        rect(c, x + 6 + i, y + 5 + len, 1, 1, COAST_SHADE);
    }
    MenuArt::spr(c, static_cast<double>(x) + w - 46, static_cast<double>(y) + h - 30, MenuArt::COMPASS,
                 MenuArt::compass_cols());
    MenuArt::spr(c, static_cast<double>(x + 20), static_cast<double>(y) + h - 22, SERPENT, serpent_cols());
    static constexpr std::array<std::pair<int, int>, 5> SPOTS = {{{30, 60}, {250, 26}, {150, 210}, {330, 196}, {400, 30}}};
    for (size_t k = 0; k < SPOTS.size(); ++k) {
        const auto [sx, sy] = SPOTS[k];
        // Spots are fixed offsets from the sheet's corner, so a small sheet drops those that do
        // not fit. At 320 by 200 the limits are 290 and 180, and only the first two remain. The
        // margins exceed the largest island, 16 by 8, so none crosses the edge. The fifth spot
        // wraps round to the first island.
        if (sx < w - 30 && sy < h - 20)
            MenuArt::spr(c, static_cast<double>(x + sx), static_cast<double>(y + sy), island(static_cast<int64_t>(k)),
                        island_cols());
    }
    const double tw = CardArt::text_w(title);
    // Floored so that the title starts on a whole pixel when the space left over is odd.
    CardArt::text(c, {std::floor(static_cast<double>(x) + w / 2 - tw / 2), static_cast<double>(y + 16)}, title,
                  MenuArt::CHART_INK);
}

void SeaChart::place(DrawingSurface& c, int64_t i, Vec2 p) {
    const Rows rows = place_rows(i);
    const auto h = static_cast<double>(rows.size());
    // Subtracting the height anchors the bottom row, whatever the number of rows: a vignette of 12
    // rows starts at p.y - 3 and one of 8 at p.y + 1, and both end at p.y + 8. The width is halved
    // in whole numbers, so an odd one adds no half pixel.
    MenuArt::spr(c, p.x - static_cast<double>(width_of(rows) / 2), p.y - h + 9, rows, place_cols());
}

void SeaChart::islet(DrawingSurface& c, int64_t k, Vec2 p) {
    const Rows rows = island(k);
    const auto h = static_cast<double>(rows.size());
    MenuArt::spr(c, p.x - static_cast<double>(width_of(rows) / 2), p.y - h + 6, rows, island_cols());
}

void SeaChart::chart_ship(DrawingSurface& c, Vec2 p, double t) {
    static const SpriteColors cols = {{'k', MenuArt::CHART_INK}, {'w', Color::rgb(0xffffff)}, {'b', Color::rgb(0x8a5a34)}};
    // Rounding leaves only -1, 0 and 1, each held for about a third of the cycle, so the ship
    // moves by whole pixels. A non-finite time leaves it at rest.
    const double dy = std::isfinite(t) ? std::round(std::sin(2.4 * t)) : 0;
    // The sprite is 11 by 8, so this puts its middle column on p.x and, at rest, its lowest row on
    // p.y.
    MenuArt::spr(c, p.x - 5, p.y - 7 + dy, CHART_SHIP, cols);
}

void SeaChart::dotted(DrawingSurface& c, Vec2 a, Vec2 b, const Color& col, bool on) {
    const double dist = std::hypot(b.x - a.x, b.y - a.y);
    // A route never runs off the screen by much; a non-finite or absurd end
    // would only walk millions of dots.
    if (!std::isfinite(dist) || dist > 4096) return;
    // One step for about every 3 pixels, of which a sailed route draws every second and an
    // unsailed one every third. Over 30 pixels n is 10, giving 6 dots or 4. The far end gets a dot
    // only if n divides by 2 or 3 respectively.
    const auto n = static_cast<int64_t>(dist / 3);
    // Ends closer than 3 pixels give n = 0; the floor of 1 avoids dividing zero by zero, and a
    // single dot is drawn at a.
    const double m = static_cast<double>(std::max<int64_t>(1, n));
    for (int64_t i = 0; i <= n; ++i) {
        const double f = static_cast<double>(i) / m;
        const int64_t px = whole(a.x + (b.x - a.x) * f), py = whole(a.y + (b.y - a.y) * f);
        if (on) {
            if (i % 2 == 0) rect(c, px, py, 2, 2, col);
        } else if (i % 3 == 0) {
            rect(c, px, py, 1, 1, col);
        }
    }
}

void SeaChart::compass(DrawingSurface& c, double cx, double cy, int64_t have, double t) {
    if (!std::isfinite(cx) || !std::isfinite(cy)) return;
    // The clamp keeps the conversion to int defined, and also bounds the key: two numbers of at
    // most 8 characters fit easily in the 48 bytes, so no check for a cut key is needed.
    const int x = static_cast<int>(std::round(std::clamp(cx, -1e6, 1e6)));
    const int y = static_cast<int>(std::round(std::clamp(cy, -1e6, 1e6)));
    char key[48];
    const int n = std::snprintf(key, sizeof key, "boussole_%d_%d", x, y);
    // The box reaches 24 pixels each way from the centre, one more than the outermost rim circle.
    // Widening the rim means widening this box.
    MenuArt::baked(c, std::string_view(key, static_cast<size_t>(n)), {x - 24, y - 24, 49, 49},
                   [&](DrawingSurface& s) { _compass_dial(s, x, y); });
    // Drawn after the dial and outside its baked picture, because have and t are not in the key.
    _compass_needles(c, x, y, have, t);
}

void SeaChart::_compass_dial(DrawingSurface& c, int cx, int cy) {
    constexpr int R = 22;
    for (int j = -R; j <= R; ++j) {
        // Half the chord of the disc on row j: 22 at the middle, a row of 45 pixels, and 0 at the
        // top and bottom, a single pixel.
        const int half = static_cast<int>(std::floor(std::sqrt(static_cast<double>(R * R - j * j))));
        rect(c, cx - half, cy + j, 2 * half + 1, 1, Color::rgb(0xd9c9a0));
    }
    static constexpr std::array<std::pair<int, uint32_t>, 3> RIM = {{{23, 0x43291a}, {22, 0xa8781a}, {21, 0xbfa874}}};
    // Steps of 2 degrees are about 0.8 pixel apart at radius 23, so the circles show no gaps. A
    // larger rim would need more steps.
    for (int k = 0; k < 180; ++k) {
        const double a = 2 * std::numbers::pi * k / 180;
        for (const auto& [rr, rgb] : RIM)
            rect(c, cx + static_cast<int64_t>(std::round(rr * std::cos(a))),
                 cy + static_cast<int64_t>(std::round(rr * std::sin(a))), 1, 1, Color::rgb(rgb));
    }
    for (double a : {-std::numbers::pi / 4, std::numbers::pi / 4, 3 * std::numbers::pi / 4, 5 * std::numbers::pi / 4})
        Pal::line(c, {static_cast<double>(cx), static_cast<double>(cy)},
                  {std::round(cx + 10 * std::cos(a)), std::round(cy + 10 * std::sin(a))}, Color::rgb(0x8a7050));
    // The four points of the rose: up, right, down, left. Exact directions,
    // so the split between the light and dark halves does not hang on the
    // rounding of a cosine.
    static constexpr std::array<std::pair<int, int>, 4> DIRS = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    for (size_t k = 0; k < DIRS.size(); ++k) {
        const auto [dx, dy] = DIRS[k];
        // The direction turned a quarter, used to measure the distance to either side of the
        // point's axis.
        const int nx = -dy, ny = dx;
        const Color light = Color::rgb(k == 0 ? 0xe07060 : 0x8a6a48);
        const Color dark = Color::rgb(k == 0 ? 0x9a2a20 : 0x4a3220);
        for (int qy = -R; qy <= R; ++qy)
            for (int qx = -R; qx <= R;) {
                // Runs of one colour along the row, one rectangle each.
                const auto shade = [&](int x) -> int {
                    // Distances along the point and across it. The half-width shrinks from 4 at
                    // the centre to 0 at 17 pixels out, with 0.25 of slack that keeps the tip from
                    // thinning too early: at 13 out it is 0.94 + 0.25, so one pixel on each side
                    // still shows. The axis itself, where across is 0, takes the dark half.
                    const int along = x * dx + qy * dy, across = x * nx + qy * ny;
                    if (along < 0 || along > 17) return 0;
                    if (std::abs(across) > 4.0 * (1.0 - along / 17.0) + 0.25) return 0;
                    return across < 0 ? 1 : 2;
                };
                const int s = shade(qx);
                // Starting one past qx guarantees progress, as the loop header has no increment;
                // empty runs are skipped over in the same way.
                int e = qx + 1;
                while (e <= R && shade(e) == s) ++e;
                if (s) rect(c, cx + qx, cy + qy, e - qx, 1, s == 1 ? light : dark);
                qx = e;
            }
    }
    // The hub comes last, covering the centre where the four points overlap.
    rect(c, cx - 1, cy - 1, 3, 3, Color::rgb(0xa8781a));
    rect(c, cx, cy, 1, 1, Color::rgb(0xfff3a0));
}

void SeaChart::_compass_needles(DrawingSurface& c, int cx, int cy, int64_t have, double t) {
    const Color hot = Color::rgb(0xfff3a0);
    for (int k = 0; k < 7; ++k) {
        // Mark 0 sits at the top and the rest follow clockwise, since y grows downward. Mark 1 is
        // at -38.6 degrees, which rounds to 15 right and 12 up.
        const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * k / 7;
        const int64_t px = cx + static_cast<int64_t>(std::round(19 * std::cos(a)));
        const int64_t py = cy + static_cast<int64_t>(std::round(19 * std::sin(a)));
        // No clamp is needed: zero or a negative count lights none, and 7 or more lights them all.
        if (k < have) {
            // Each mark lags the one before by 0.9 radian. Seven lags make 6.3, nearly a full
            // turn, so the wave passes from the last mark to the first without a visible jump.
            // Another number of marks would need another lag.
            const double glow = 0.5 + 0.5 * std::sin(2 * t - 0.9 * k);
            // A non-finite t makes the glow NaN, replaced here by 0 so that a lit mark keeps its
            // plain gold.
            const Color gc = blend(Color::rgb(0xe8b923), hot, 0.6 * (std::isfinite(glow) ? glow : 0));
            rect(c, px - 1, py, 3, 1, gc);
            rect(c, px, py - 1, 1, 3, gc);
            rect(c, px, py, 1, 1, hot);
        } else {
            rect(c, px, py, 1, 1, Color::rgb(0x6a5a40));
        }
    }
}
