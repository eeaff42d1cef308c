// The look of the menus: the title logo, the named icons, the dark text
// panel, rope-hung boards, the planked table, the torn paper sheet and the
// colours of menu texts; and the cache of baked textures that turns large
// static pictures into one texture draw per frame.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <span>
#include <string_view>
#include <utility>

#include "art/color.h"
#include "art/geom.h"
#include "art/pal.h"
#include "art/surface.h"

// A borrowed drawing routine of one surface: a lambda passed to a bake is
// called through it without being copied, so a frame that finds its bake
// allocates nothing (a std::function would, for a lambda holding more than
// a couple of references).
class DrawRef {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, DrawRef> && std::is_invocable_v<F&, DrawingSurface&>)
    DrawRef(F&& f)  // NOLINT(google-explicit-constructor): lambdas convert in place
        : obj_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, DrawingSurface& s) { (*static_cast<std::remove_reference_t<F>*>(o))(s); }) {}
    void operator()(DrawingSurface& s) const { call_(obj_, s); }

private:
    void* obj_;
    void (*call_)(void*, DrawingSurface&);
};

class MenuArt {
public:
    // Logo colours.
    static constexpr Color LOGO_TOP = Color::rgb(0xfff4c0);
    static constexpr Color LOGO_HI = Color::rgb(0xffe07a);
    static constexpr Color LOGO_LO = Color::rgb(0xe0902a);
    static constexpr Color LOGO_DARK = Color::rgb(0x9a4e14);
    static constexpr Color LOGO_INK = Color::rgb(0x2a1406);

    // Wood, rope, panel and paper.
    static constexpr std::array<Color, 4> WOOD = {Color::rgb(0x7a4a2a), Color::rgb(0x6e4226),
                                                  Color::rgb(0x84522e), Color::rgb(0x744628)};
    static constexpr Color WOOD_LO = Color::rgb(0x43291a);
    static constexpr Color WOOD_INK = Color::rgb(0x1c110a);
    static constexpr Color ROPE_A = Color::rgb(0xc9a46a);
    static constexpr Color ROPE_B = Color::rgb(0x7a5a32);
    static const std::array<std::string_view, 3> GRAIN;  // 59 columns each, "-" darker
    static constexpr Color BOX_OUTLINE = Color::rgb(0x1a1423);
    static constexpr Color BOX_BORDER = Color::rgb(0x6b5a8e);
    static constexpr Color BOX_FILL = Color::rgb(0x1a1229);
    static constexpr Color BOX_GOLD = Color::rgb(0xf5d061);
    static constexpr Color PAPER = Color::rgb(0xeadcb6);
    static constexpr Color PAPER_EDGE = Color::rgb(0xcdb684);
    static constexpr Color CHART_EDGE = Color::rgb(0xa88a58);

    // Texts and marks on the panels, boards and chart.
    static constexpr Color PAPER_INK = Color::rgb(0xece6d6);
    static constexpr Color ACCENT = Color::rgb(0xf5d061);
    static constexpr Color SOFT = Color::rgb(0xa89ec0);
    static constexpr Color GOOD = Color::rgb(0x8fe07a);
    static constexpr Color BAD = Color::rgb(0xff8a7a);
    static constexpr Color CHART_INK = Color::rgb(0x4a3220);
    static constexpr Color PAPER_DARK = Color::rgb(0x6b5a8e);
    // Tips and footers over the panels and the table.
    static constexpr Color TIP_INK = Color::rgb(0xefe4c8);

    // The logo's glyphs: 10 × 15 cells, rows 0-2 for an accent.
    static constexpr int GLYPH_W = 10, GLYPH_H = 15;
    using Glyph = std::array<std::string_view, GLYPH_H>;
    // The glyph of a capital, or null for a letter the logo lacks.
    static const Glyph* letter(char ch);

    // The compass rose of the sea chart and the card backs, 17 × 17:
    // north needle red, south blue, a gold centre.
    static const std::array<std::string_view, 17> COMPASS;
    static const SpriteColors& compass_cols();

    // The icons' one colour table.
    static const SpriteColors& icon_cols();
    // The rows of a named icon; empty for an unknown name.
    static std::span<const std::string_view> icon_rows(std::string_view name);
    static std::span<const std::string_view> icon_names();

    // A row sprite with its top-left at (floor x, floor y), each pixel k × k;
    // flip mirrors each row within its own length.
    static void spr(DrawingSurface& c, double x, double y, std::span<const std::string_view> rows,
                    const SpriteColors& cols, int k = 1, bool flip = false);
    // (longest row, number of rows).
    static std::pair<int, int> size_of(std::span<const std::string_view> rows);

    // Draws the cached texture of `key` at r's corner, first painting it
    // with `draw` (in screen coordinates) when the key is missing. While a
    // bake runs, or with baking off, `draw` paints straight onto c.
    // An empty rectangle draws nothing; one wider or taller than
    // BAKE_MAX_SIDE is drawn directly.
    static void baked(DrawingSurface& c, std::string_view key, const PixRect& r,
                      DrawRef draw);
    static constexpr size_t BAKE_LIMIT = 160;
    static constexpr int BAKE_MAX_SIDE = 2048;
    static size_t baked_count();
    static bool has_baked(std::string_view key);
    static void clear_baked();
    static bool baking() { return _baking; }
    static inline bool bake_on = true;

    // The title word centred on cx with its top at y, at scale k; shine in
    // 0..1 runs the light sweep across it, below 0 none.
    static void logo(DrawingSurface& c, double cx, double y, int k = 2, std::string_view word = "FULGADES",
                     double shine = -1);
    // The named icon with its top-left at (x, y); an unknown name draws nothing.
    static void icon(DrawingSurface& c, std::string_view name, double x, double y, int k = 1,
                     bool flip = false);
    static std::pair<int, int> icon_size(std::string_view name);

    static void rope(DrawingSurface& c, Vec2 a, Vec2 b);
    static void box(DrawingSurface& c, const Rect& r, const Color& border = BOX_BORDER,
                    const Color& fill = BOX_FILL);
    static void parchment(DrawingSurface& c, const Rect& r, int seed = 0);
    static void board(DrawingSurface& c, const Rect& r, double hang = 0, int seed = 0);
    static void wood_board(DrawingSurface& c, const Rect& r, double hang = 0, int seed = 0);
    static void paper_sheet(DrawingSurface& c, const Rect& r, int seed = 0);

private:
    static void _wood(DrawingSurface& c, int x, int y, int w, int h, double hang, int seed);
    static inline bool _baking = false;
};
