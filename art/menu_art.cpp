/*
 * Draws the menu's logo, icons, ropes, boxes, boards and paper from plain filled rectangles.
 * Costly pictures go through baked, which draws them once into an image, stores it as a texture
 * under a text key and afterwards blits it. The store and the baking flag are shared, and a
 * picture asked for while another is being baked is drawn directly into it. Positions are turned
 * into whole pixels first, and equal neighbouring pixels are mostly merged into runs to keep the
 * number of fills low.
 */
#include "art/menu_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "art/canvas.h"
#include "art/image.h"

namespace {

// Keys are looked up as views so that a frame that finds its bake builds
// no string.
struct KeyHash {
    using is_transparent = void;
    // Strings and views with the same text hash alike by the standard, which is what makes lookup
    // by view valid.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using BakeMap = std::unordered_map<std::string, Texture, KeyHash, std::equal_to<>>;
BakeMap& bakes() {
    static BakeMap m;
    return m;
}

// Positions far off any screen are clamped before they reach an int.
int whole(double v) {
    // The self-comparison catches NaN. Floor is used rather than a plain cast so that positions
    // left of zero do not shift: -0.5 becomes -1.
    if (!(v == v)) return 0;
    return static_cast<int>(std::floor(std::clamp(v, -1e6, 1e6)));
}

// For positive m the result lies in 0..m - 1, so negative seeds still index the tables: mod(-1, 4)
// is 3, where % gives -1.
int64_t mod(int64_t a, int64_t m) {
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// Drops empty and negative sizes, so callers may subtract borders without checking: a box 3 wide
// passes w - 4 = -1 for its fill.
void rect(DrawingSurface& c, int x, int y, int w, int h, const Color& col) {
    if (w > 0 && h > 0) c.fill_rect({double(x), double(y), double(w), double(h)}, col);
}

// Clears the baking flag however the bake's drawing ends.
struct BakeGuard {
    bool& flag;
    explicit BakeGuard(bool& f) : flag(f) { flag = true; }
    ~BakeGuard() { flag = false; }
    BakeGuard(const BakeGuard&) = delete;
    BakeGuard& operator=(const BakeGuard&) = delete;
};

}  // namespace

// Each row has exactly 59 characters, and _wood wraps its index at 59; a shorter row would be read
// past its end. A '-' is a dark fleck.
const std::array<std::string_view, 3> MenuArt::GRAIN = {
    "..---.........-----........--...........------.....-.......",
    "-.........----..........-.......---------.........---......",
    ".....--.........-...........----.......--....-------.......",
};

// Each run of one letter becomes a single rectangle, k pixels to a cell. Letters without a colour
// are skipped and stay transparent.
void MenuArt::spr(DrawingSurface& c, double x, double y, std::span<const std::string_view> rows,
                  const SpriteColors& cols, int k, bool flip) {
    if (k <= 0) return;
    const int x0 = whole(x), y0 = whole(y);
    for (size_t j = 0; j < rows.size(); ++j) {
        const std::string_view row = rows[j];
        const int w = static_cast<int>(row.size());
        for (int i = 0; i < w;) {
            int e = i + 1;
            while (e < w && row[e] == row[i]) ++e;
            if (const Color* col = cols.find(row[i])) {
                // Mirroring turns the run's end into its start: in a row of 8, cells 1 and 2 (i =
                // 1, e = 3) land at 8 - 3 = 5, covering 5 and 6. Each row mirrors about its own
                // width.
                const int at = flip ? w - e : i;
                rect(c, x0 + at * k, y0 + static_cast<int>(j) * k, (e - i) * k, k, *col);
            }
            i = e;
        }
    }
}

std::pair<int, int> MenuArt::size_of(std::span<const std::string_view> rows) {
    size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    return {static_cast<int>(w), static_cast<int>(rows.size())};
}

// Draw is not called once the key is found, so the key must hold everything the picture depends
// on, its place included. Draw works in screen coordinates, and whatever it paints outside r is
// lost in the baked copy.
void MenuArt::baked(DrawingSurface& c, std::string_view key, const PixRect& r,
                    DrawRef draw) {
    if (r.empty()) return;
    // A picture bigger than any screen is not worth an image of its own
    // (nor the memory): it is drawn straight on.
    if (_baking || !bake_on || r.w > BAKE_MAX_SIDE || r.h > BAKE_MAX_SIDE) {
        draw(c);
        return;
    }
    BakeMap& m = bakes();
    auto it = m.find(key);
    if (it == m.end()) {
        // Must happen before the insert, or the new picture would go too; the iterator from find
        // is replaced below in either case.
        if (m.size() > BAKE_LIMIT) m.clear();
        Image img(r.w, r.h);
        {
            // The canvas lives in its own block, so it is gone and the flag is reset before the
            // image is moved into the texture. If draw throws, nothing is stored.
            Canvas bc(img, Affine::translate(-r.x, -r.y));
            BakeGuard guard(_baking);
            draw(bc);
        }
        it = m.emplace(std::string(key), Texture(std::move(img))).first;
    }
    c.blit(it->second, {double(r.x), double(r.y)});
}

size_t MenuArt::baked_count() { return bakes().size(); }
bool MenuArt::has_baked(std::string_view key) { return bakes().find(key) != bakes().end(); }
void MenuArt::clear_baked() { bakes().clear(); }

// ---- logo ------------------------------------------------------------------

namespace {

// Cells outside the glyph, short rows and a missing glyph all count as empty. The outline and edge
// tests rely on this when they look one cell past the border.
bool filled(const MenuArt::Glyph* g, int i, int j) {
    if (!g || i < 0 || j < 0 || i >= MenuArt::GLYPH_W || j >= MenuArt::GLYPH_H) return false;
    const std::string_view row = (*g)[j];
    return static_cast<size_t>(i) < row.size() && row[i] == '#';
}

}  // namespace

void MenuArt::logo(DrawingSurface& c, double cx, double y, int k, std::string_view word, double shine) {
    if (k <= 0 || k > 16 || word.empty() || word.size() > 32) return;
    // A negative or NaN shine means no sweep, and such a still logo is baked. The inner call finds
    // the baking flag set and goes on to the drawing below. With a sweep the picture changes all
    // the time, so it is drawn directly.
    if (!(shine >= 0) && !_baking && bake_on) {
        char key[96];
        // The precision argument is needed because a view has no ending zero. With positions held
        // to a million and words to 32 letters, the text fits the buffer.
        std::snprintf(key, sizeof key, "logo_%d_%d_%d_%.*s", whole(cx), whole(y), k,
                      static_cast<int>(word.size()), word.data());
        baked(c, key, {0, whole(y) - 6, 640, 30 * k},
              [&](DrawingSurface& s) { logo(s, cx, y, k, word, -1); });
        return;
    }
    const int n = static_cast<int>(word.size());
    // Width in cells: letters are 2 cells apart and the last has no gap after it. Three letters of
    // 9 cells would give 3 × 11 - 2 = 31.
    const int total = n * (GLYPH_W + 2) - 2;
    const int x0 = whole(cx - total * k / 2.0);
    const int y0 = whole(y);
    // Position of the sweep in cells: shine 0 puts it 12 before the word and 1 puts it 12 past the
    // end, so it enters and leaves unseen. -1000 keeps it away from all letters.
    const double s = shine >= 0 ? -12 + (total + 24) * std::min(shine, 1.0) : -1000;
    const Color shadow = Color{0, 0, 0, 0.45};

    // Pass 0: the shadow, one cell right and two down, a run per row.
    for (int g = 0; g < n; ++g) {
        // Each pass covers the whole word before the next starts, so no letter's shadow or outline
        // can fall on a neighbour's finished face.
        const Glyph* gl = letter(word[g]);
        const int gx = x0 + g * (GLYPH_W + 2) * k;
        for (int j = 0; j < GLYPH_H; ++j)
            for (int i = 0; i < GLYPH_W;) {
                if (!filled(gl, i, j)) {
                    ++i;
                    continue;
                }
                int e = i + 1;
                while (e < GLYPH_W && filled(gl, e, j)) ++e;
                rect(c, gx + (i + 1) * k, y0 + (j + 2) * k, (e - i) * k, k, shadow);
                i = e;
            }
    }
    // Pass 1: the ink outline round every filled cell, and a cap over row 0.
    for (int g = 0; g < n; ++g) {
        const Glyph* gl = letter(word[g]);
        const int gx = x0 + g * (GLYPH_W + 2) * k;
        // True for an empty cell that touches a filled one, corners included. The loop below
        // therefore runs one column beyond the glyph on both sides.
        const auto ink = [&](int i, int j) {
            if (filled(gl, i, j)) return false;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di)
                    if ((di || dj) && filled(gl, i + di, j + dj)) return true;
            return false;
        };
        for (int j = 0; j < GLYPH_H; ++j)
            for (int i = -1; i <= GLYPH_W;) {
                if (!ink(i, j)) {
                    ++i;
                    continue;
                }
                int e = i + 1;
                while (e <= GLYPH_W && ink(e, j)) ++e;
                rect(c, gx + i * k, y0 + j * k, (e - i) * k, k, LOGO_INK);
                i = e;
            }
        // The loop above starts at row 0, so the outline above the letter's top edge needs this
        // extra row.
        for (int i = 0; i < GLYPH_W; ++i)
            if (filled(gl, i, 0)) rect(c, gx + i * k, y0 - k, k, k, LOGO_INK);
    }
    // Pass 2: the face, lit from the top left, with the sweep leaning right.
    for (int g = 0; g < n; ++g) {
        const Glyph* gl = letter(word[g]);
        const int gx = x0 + g * (GLYPH_W + 2) * k;
        // The sweep measured from this letter's own left edge, in cells, so the test below can use
        // i directly.
        const double gs = s - (gx - x0) / static_cast<double>(k);
        for (int j = 0; j < GLYPH_H; ++j) {
            const Color grad = blend(LOGO_HI, LOGO_LO, (j - 3) / 11.0);
            int run = -1;
            Color run_col{};
            // Paints the pending run and forgets it. It has to run at every gap, at every colour
            // change and at the end of the row, or cells would be lost or take the wrong colour.
            const auto flush = [&](int end) {
                if (run >= 0) rect(c, gx + run * k, y0 + j * k, (end - run) * k, k, run_col);
                run = -1;
            };
            for (int i = 0; i < GLYPH_W; ++i) {
                if (!filled(gl, i, j)) {
                    flush(i);
                    continue;
                }
                Color col;
                // The first match wins: a cell open both above and below gets the top colour, and
                // the side shades apply only where neither is open.
                if (!filled(gl, i, j - 1))
                    col = LOGO_TOP;
                else if (!filled(gl, i, j + 1))
                    col = LOGO_DARK;
                else if (!filled(gl, i - 1, j))
                    col = grad.lightened(0.2);
                else if (!filled(gl, i + 1, j))
                    col = grad.darkened(0.12);
                else
                    col = grad;
                // Distance to a line that moves 0.4 cells left per row down, which makes it lean
                // right. On the line a cell lightens by 0.5, at distance 1.5 by 0.25, and from 3
                // on not at all.
                const double d = std::fabs(i + 0.4 * j - gs);
                if (d < 3) col = col.lightened(0.5 * (1 - d / 3));
                if (run >= 0 && !(col == run_col)) flush(i);
                if (run < 0) run = i, run_col = col;
            }
            flush(GLYPH_W);
        }
    }
}

// ---- panels ----------------------------------------------------------------

void MenuArt::icon(DrawingSurface& c, std::string_view name, double x, double y, int k, bool flip) {
    const auto rows = icon_rows(name);
    if (!rows.empty()) spr(c, x, y, rows, icon_cols(), k, flip);
}

std::pair<int, int> MenuArt::icon_size(std::string_view name) { return size_of(icon_rows(name)); }

// Takes one step per pixel along the longer axis, so the rope has no gaps at any slope. Equal ends
// give n = 0 and a single piece, with the divisor held at 1. The colour alternates every two
// steps.
void MenuArt::rope(DrawingSurface& c, Vec2 a, Vec2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double span = std::max(std::fabs(dx), std::fabs(dy));
    if (!(span < 4096)) return;  // also NaN: no rope crosses more than a few screens
    const int n = static_cast<int>(span);
    const double div = std::max(1, n);
    for (int i = 0; i <= n; ++i) {
        const int px = whole(a.x + dx * i / div), py = whole(a.y + dy * i / div);
        rect(c, px, py, 2, 1, (i / 2) % 2 == 0 ? ROPE_A : ROPE_B);
    }
}

// Each rectangle paints over the middle of the one before, leaving rings one pixel wide: outline,
// border, outline, then the fill. The outer ring lies one pixel outside r.
void MenuArt::box(DrawingSurface& c, const Rect& r, const Color& border, const Color& fill) {
    const int x = whole(r.x), y = whole(r.y), w = whole(r.w), h = whole(r.h);
    if (w <= 0 || h <= 0) return;
    rect(c, x - 1, y - 1, w + 2, h + 2, BOX_OUTLINE);
    rect(c, x, y, w, h, border);
    rect(c, x + 1, y + 1, w - 2, h - 2, BOX_OUTLINE);
    rect(c, x + 2, y + 2, w - 4, h - 4, fill);
    rect(c, x + 2, y + 2, w - 4, 1, Color{1, 1, 1, 0.08});
    for (const auto& [sx, sy] : {std::pair{x, y}, {x + w - 2, y}, {x, y + h - 2}, {x + w - 2, y + h - 2}})
        rect(c, sx, sy, 2, 2, BOX_GOLD);
}

void MenuArt::parchment(DrawingSurface& c, const Rect& r, int seed) {
    (void)seed;
    // The shadow goes down first, 3 pixels right and down, so the box covers all but its edge.
    rect(c, whole(r.x) + 3, whole(r.y) + 3, whole(r.w), whole(r.h), Color{0, 0, 0, 0.35});
    box(c, r);
}

void MenuArt::board(DrawingSurface& c, const Rect& r, double hang, int seed) {
    (void)seed;
    const int x = whole(r.x), y = whole(r.y), w = whole(r.w), h = whole(r.h);
    // Ropes come before the box, which then hides their lower ends at y + 3.
    if (hang > 0) {
        rope(c, {double(x + 14), y - hang}, {double(x + 10), double(y + 3)});
        rope(c, {double(x + w - 16), y - hang}, {double(x + w - 12), double(y + 3)});
    }
    box(c, {double(x), double(y), double(w), double(h)});
}

void MenuArt::wood_board(DrawingSurface& c, const Rect& r, double hang, int seed) {
    const int x = whole(r.x), y = whole(r.y), w = whole(r.w), h = whole(r.h);
    if (w <= 0 || h <= 0) return;
    // Only a board without ropes is baked: ropes reach above the board, outside the baked area.
    // That area is a pixel larger on each side to hold the ink edge.
    if (!(hang > 0) && !_baking && bake_on) {
        char key[96];
        std::snprintf(key, sizeof key, "bois_%d_%d_%d_%d_%d", x, y, w, h, seed);
        baked(c, key, {x - 1, y - 1, w + 2, h + 2},
              [&](DrawingSurface& s) { _wood(s, x, y, w, h, 0, seed); });
        return;
    }
    _wood(c, x, y, w, h, hang, seed);
}

void MenuArt::_wood(DrawingSurface& c, int x, int y, int w, int h, double hang, int seed) {
    if (hang > 0) {
        rope(c, {double(x + 14), y - hang}, {double(x + 10), double(y + 3)});
        rope(c, {double(x + w - 16), y - hang}, {double(x + w - 12), double(y + 3)});
    }
    rect(c, x - 1, y - 1, w + 2, h + 2, WOOD_INK);
    // Planks are 11 high and the last takes what is left: a height of 30 gives 11, 11 and 8.
    for (int n = 0; n * 11 < h; ++n) {
        const int top = y + n * 11, ph = std::min(11, h - n * 11);
        // The sum is made in 64 bits, so a seed near the int limit cannot overflow, and mod keeps
        // a negative one inside the table.
        const Color base = WOOD[mod(n + int64_t{seed}, 4)];
        rect(c, x, top, w, ph, base);
        rect(c, x, top, w, 1, base.lightened(0.18));
        if (ph > 2) rect(c, x, top + ph - 1, w, 1, WOOD_LO);
        const Color dark = base.darkened(0.16);
        // Grain sits on rows 2, 5 and 8 of a plank and keeps off its bottom line: a plank 8 high
        // gets rows 2 and 5.
        for (int gj = 0; gj < 3 && 2 + 3 * gj < ph - 1; ++gj) {
            const std::string_view g = GRAIN[mod(n + gj + int64_t{seed}, 3)];
            // Shifts the pattern from plank to plank, so the flecks do not line up down the board.
            const int64_t off = mod(17 * int64_t{n} + 5 * int64_t{seed}, 59);
            const int gy = top + 2 + 3 * gj;
            for (int i = 0; i < w;) {
                const auto at = [&](int col) { return g[(off + col) % 59] == '-'; };
                if (!at(i)) {
                    ++i;
                    continue;
                }
                int e = i + 1;
                while (e < w && at(e)) ++e;
                rect(c, x + i, gy, e - i, 1, dark);
                i = e;
            }
        }
        // The knot fills rows 3 to 5, so low planks go without. On a narrow board the max keeps
        // the modulus at 1 or more.
        if (ph >= 7) {
            const int kx = x + 10 + static_cast<int>(mod(53 * int64_t{n} + 31 * int64_t{seed}, std::max(1, w - 24)));
            rect(c, kx, top + 3, 4, 3, base.darkened(0.25));
            rect(c, kx + 1, top + 4, 2, 1, WOOD_LO);
        }
    }
    const auto corner = icon_rows("coin");
    // spr mirrors sideways only, so the bottom corners need the rows in reverse order. The array
    // holds views of the icon's rows, not copies.
    std::array<std::string_view, 16> upside{};
    const size_t nr = std::min(corner.size(), upside.size());
    for (size_t j = 0; j < nr; ++j) upside[j] = corner[corner.size() - 1 - j];
    const std::span<const std::string_view> up(upside.data(), nr);
    spr(c, x - 1, y - 1, corner, icon_cols());
    spr(c, x + w - 6, y - 1, corner, icon_cols(), 1, true);
    spr(c, x - 1, y + h - 6, up, icon_cols());
    spr(c, x + w - 6, y + h - 6, up, icon_cols(), 1, true);
    icon(c, "clou", x + 10, y + 3);
    icon(c, "clou", x + w - 14, y + 3);
}

void MenuArt::paper_sheet(DrawingSurface& c, const Rect& r, int seed) {
    const int x = whole(r.x), y = whole(r.y);
    // The comparison with 0 fails for NaN, which then counts as no size.
    const int w = r.w > 0 ? std::min(4096, static_cast<int>(r.w)) : 0;
    const int h = r.h > 0 ? std::min(4096, static_cast<int>(r.h)) : 0;
    if (w <= 0 || h <= 0) return;
    rect(c, x + 3, y + 3, w, h, Color{0, 0, 0, 0.35});
    // Torn top and bottom: the tear changes every three columns, so each
    // three-column group is drawn as one strip.
    for (int i = 0; i < w; i += 3) {
        const int cw = std::min(3, w - i);
        // The tear depends on group, seed and a separate number for each edge, so the same seed
        // gives the same sheet. With h = 50, top 2 and bottom 1, the paper fills rows y + 2 to y +
        // 48.
        const int top = static_cast<int>(Pal::hash3(i / 3, seed, 1) % 3);
        const int bot = static_cast<int>(Pal::hash3(i / 3, seed, 2) % 3);
        const int y1 = y + top, y2 = y + h - bot;  // paper rows y1 .. y2 - 1
        // The paper strip goes first and the edge lines over it.
        rect(c, x + i, y1, cw, y2 - y1, PAPER);
        rect(c, x + i, y1, cw, 1, CHART_EDGE);
        rect(c, x + i, y1 + 1, cw, 2, PAPER_EDGE);
        rect(c, x + i, y2 - 3, cw, 2, PAPER_EDGE);
        rect(c, x + i, y2 - 1, cw, 1, CHART_EDGE);
    }
    // Torn sides, likewise three rows at a time.
    for (int j = 3; j < h - 3; j = (j / 3 + 1) * 3) {
        const int j2 = std::min((j / 3 + 1) * 3, h - 3);
        const int rh = j2 - j;
        const int left = static_cast<int>(Pal::hash3(j / 3, seed, 3) % 3);
        const int right = static_cast<int>(Pal::hash3(j / 3, seed, 4) % 3);
        rect(c, x + left, y + j, 1, rh, CHART_EDGE);
        rect(c, x + left + 1, y + j, 1, rh, PAPER_EDGE);
        rect(c, x + w - right - 2, y + j, 1, rh, PAPER_EDGE);
        rect(c, x + w - right - 1, y + j, 1, rh, CHART_EDGE);
    }
    const Color stain = PAPER_EDGE.at_alpha(0.5);
    for (int k = 0; k < 4; ++k) {
        // The max avoids a modulus of zero or less on small sheets, where the stains start at the
        // fixed margin.
        const int sx = x + 12 + static_cast<int>(Pal::hash3(k, seed, 5) % std::max(1, w - 30));
        const int sy = y + 8 + static_cast<int>(Pal::hash3(k, seed, 6) % std::max(1, h - 20));
        // Stains are checkered diamonds: row 0 has one dot, at i = 4, and row 2 has five, at the
        // even columns 0 to 8.
        for (int j = 0; j < 6; ++j)
            for (int i = (j & 1); i < 9; i += 2)
                if (std::abs(i - 4) + 1.6 * std::fabs(j - 2.5) < 5) rect(c, sx + i, sy + j, 1, 1, stain);
    }
}
