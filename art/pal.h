// The shared palette and the pixel primitives every drawing goes through.
// The primitives use only fill_rect, so they draw on the screen, on a
// Canvas and on a rectangle recorder alike; they merge what they can (a
// line draws one rectangle per straight run, a sprite one per run of equal
// characters) because every rectangle is one drawing call.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "art/color.h"
#include "art/geom.h"
#include "art/surface.h"

// The colour table of a pixel sprite: one colour per ASCII character. "."
// and every character the table lacks (non-ASCII bytes included) are
// transparent.
class SpriteColors {
public:
    SpriteColors() = default;
    SpriteColors(std::initializer_list<std::pair<char, Color>> keys) {
        for (const auto& [ch, col] : keys) set(ch, col);
    }
    void set(char ch, const Color& col) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 128 && ch != '.') col_[u] = col, has_.set(u);
    }
    const Color* find(char ch) const {
        const auto u = static_cast<unsigned char>(ch);
        return u < 128 && has_.test(u) ? &col_[u] : nullptr;
    }

private:
    std::array<Color, 128> col_{};
    std::bitset<128> has_;
};

class Pal {
public:
    static constexpr Color INK = Color::rgb(0x12100e);
    static constexpr Color GOLD = Color::rgb(0xe8b923);
    static constexpr Color GOLD_DARK = Color::rgb(0xa8781a);
    static constexpr Color BLUE = Color::rgb(0x2e5fa8);
    static constexpr Color ROPE = Color::rgb(0x3d2f22);
    static constexpr Color WOOD = Color::rgb(0x6b4226);
    static constexpr Color WOOD_DARK = Color::rgb(0x43291a);
    static constexpr Color WOOD_LIGHT = Color::rgb(0x9a6a3e);
    static constexpr Color MAST = Color::rgb(0x5a3a22);
    static constexpr Color MAST_LIGHT = Color::rgb(0x7d5332);
    static constexpr Color IRON = Color::rgb(0x2b2b2e);
    static constexpr Color IRON_LIGHT = Color::rgb(0x55575c);
    static constexpr Color SMOKE = Color::rgb(0x4a4a4f);
    static constexpr Color WATER_HI = Color::rgb(0xbfe6f2);

    // Flames from the hottest to the darkest.
    static constexpr std::array<Color, 5> FIRE = {Color::rgb(0xfff3a0), Color::rgb(0xffc93c),
                                                  Color::rgb(0xff8a1f), Color::rgb(0xe2421a),
                                                  Color::rgb(0x8f1d0e)};
    // Hull paints, each {base, dark, light}.
    static constexpr std::array<std::array<Color, 3>, 5> HULLS = {{
        {Color::rgb(0x7a4a2a), Color::rgb(0x4f2e19), Color::rgb(0x9c6638)},
        {Color::rgb(0x4c3426), Color::rgb(0x2e1f16), Color::rgb(0x6a4a34)},
        {Color::rgb(0x2d2a2a), Color::rgb(0x171515), Color::rgb(0x484242)},
        {Color::rgb(0x8a3a26), Color::rgb(0x5a2216), Color::rgb(0xab5638)},
        {Color::rgb(0xa07339), Color::rgb(0x6c4b22), Color::rgb(0xc4954f)},
    }};
    static constexpr std::array<Color, 6> STRIPES = {Color::rgb(0xb8322a), Color::rgb(0x2c5aa0),
                                                     Color::rgb(0x2f8a57), Color::rgb(0xd9a420),
                                                     Color::rgb(0x1b1b1d), Color::rgb(0xe9e1cf)};
    // Sail cloths; the first is the usual sail.
    static constexpr std::array<Color, 4> SAILS = {Color::rgb(0xefe6cf), Color::rgb(0xe3cf9e),
                                                   Color::rgb(0xc8c2b4), Color::rgb(0xb9573e)};
    static constexpr std::array<Color, 3> SKINS = {Color::rgb(0xf1c27d), Color::rgb(0xc68642),
                                                   Color::rgb(0x8d5524)};
    // Index 1 is the white shirt.
    static constexpr std::array<Color, 6> SHIRTS = {Color::rgb(0xc0392b), Color::rgb(0xe9e4d8),
                                                    Color::rgb(0x2e5fa8), Color::rgb(0x6b8e23),
                                                    Color::rgb(0x8e44ad), Color::rgb(0xd9822b)};
    // Red, black, blue, and fully transparent: no hat.
    static constexpr std::array<Color, 4> HATS = {Color::rgb(0xb8322a), Color::rgb(0x1c1a1a),
                                                  Color::rgb(0x2c5aa0), Color::rgba(0x00000000)};
    // Flags of three bands each.
    static constexpr std::array<std::array<Color, 3>, 6> FLAG_COLORS = {{
        {Color::rgb(0x2c5aa0), Color::rgb(0xf2ead8), Color::rgb(0xb8322a)},
        {Color::rgb(0xb8322a), Color::rgb(0xe8b923), Color::rgb(0xb8322a)},
        {Color::rgb(0x1f6e43), Color::rgb(0xf2ead8), Color::rgb(0x1f6e43)},
        {Color::rgb(0xf2ead8), Color::rgb(0x2c5aa0), Color::rgb(0xf2ead8)},
        {Color::rgb(0x6a2c8a), Color::rgb(0xe8b923), Color::rgb(0x6a2c8a)},
        {Color::rgb(0xe07b1f), Color::rgb(0x1b1b1d), Color::rgb(0xe07b1f)},
    }};

    // Lines merge straight runs into one rectangle; the sea's foreground
    // band reads this too.
    static constexpr bool merge_lines = true;

    // A filled rectangle at the floored position with sizes rounded half
    // away from zero; empty sizes and alpha ≤ 0 draw nothing.
    static void r(DrawingSurface& c, double x, double y, double w, double h, const Color& colour);
    // One pixel, whatever the alpha.
    static void px(DrawingSurface& c, double x, double y, const Color& colour);
    // A one-pixel outline that draws no pixel twice, so a translucent frame
    // has an even alpha all round.
    static void frame(DrawingSurface& c, const Rect& rect, const Color& colour);
    // A one-pixel line between the floored ends, both included.
    static void line(DrawingSurface& c, Vec2 a, Vec2 b, const Color& colour);
    // A pixel sprite: rows of equal length, one character per pixel, its
    // top-left corner at the floored position; mirrored left to right on flip.
    static void sprite(DrawingSurface& c, double x, double y, std::span<const std::string_view> rows,
                       const SpriteColors& colours, bool flip = false);
    // The blend of a to b by t clamped to 0..1.
    static Color lerp_col(const Color& a, const Color& b, double t);
    // The deterministic hash behind all procedural detail; always ≥ 0.
    static int64_t hash3(int64_t a, int64_t b, int64_t c = 0);
};
