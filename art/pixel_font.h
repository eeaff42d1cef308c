// The game's one font: a small bitmap font with French accents, drawn from
// text tables of "#" and "." and built once into a glyph atlas.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "art/image.h"

// UTF-8, one code point at a time. Returns the code point at s[i] and moves
// i past it; a malformed, overlong, surrogate or truncated sequence gives
// UTF8_INVALID and moves i by one byte only, so decoding resynchronises.
inline constexpr char32_t UTF8_INVALID = 0xFFFFFFFF;
char32_t utf8_next(std::string_view s, size_t& i);
// The UTF-8 bytes of a code point (surrogates and values past U+10FFFF give
// nothing), to write a character of the font's tables as text.
std::string utf8_encode(char32_t cp);

// One glyph of the atlas: its column range [x, x + w) over the 11 rows, its
// advance (w + 1, or 3 for the space) and its ink as horizontal runs.
struct Glyph {
    int x = 0, w = 0, advance = 0;
    uint16_t run0 = 0, nruns = 0;  // into Font::runs()
};
struct InkRun {
    uint8_t gx, gy, len;  // cell column, cell row, length
};

class Font {
public:
    // The glyph of a code point, or nullptr when the font lacks it (such a
    // character draws nothing and advances 0, in measuring as in drawing).
    const Glyph* glyph(char32_t cp) const {
        if (cp >= INDEX_SIZE) return nullptr;
        const int i = index_[cp];
        return i < 0 ? nullptr : &glyphs_[static_cast<size_t>(i)];
    }
    // The advance of the text at a size: the sum of its characters' advances
    // times the scale.
    double width(std::string_view text, double size = 11) const;
    std::span<const InkRun> runs(const Glyph& g) const { return {runs_.data() + g.run0, g.nruns}; }
    const Image& atlas() const { return *atlas_.image(); }
    const Texture& texture() const { return atlas_; }
    uint64_t id() const { return atlas_.id(); }

private:
    friend class PixelFont;
    static constexpr char32_t INDEX_SIZE = 0x2200;  // every code point of the set lies below
    Font() { index_.fill(-1); }
    std::array<int16_t, INDEX_SIZE> index_{};
    std::vector<Glyph> glyphs_;
    std::vector<InkRun> runs_;
    Texture atlas_;
};

class PixelFont {
public:
    static constexpr int CELL_H = 11;  // cell height; the font's one size
    static constexpr int TOP = 2;      // cell row of a definition's first row
    static constexpr int ASCENT = 9;   // rows 0..8 above the baseline
    static constexpr int DESCENT = CELL_H - ASCENT;
    static constexpr int SPACE = 3;    // advance of the space

    struct GlyphDef {
        char32_t ch;
        const char* rows;  // "#" ink, "." blank, rows split by "|"
    };
    enum class Accent { acute, grave, circ, trema, cedil };
    struct AccentDef {
        char32_t ch, base;
        Accent kind;
    };
    struct AliasDef {
        char32_t ch, target;
    };

    static const std::array<GlyphDef, 82> GLYPHS;
    static const std::array<GlyphDef, 13> EXTRA;
    static const std::array<AccentDef, 23> ACCENTS;
    static const std::array<AliasDef, 4> ALIASES;

    // Built on the first call; the same object for the whole run.
    static const Font& font();
    // Whole-number scale of a size: every font pixel becomes a k × k block.
    static int scale(double size) {
        const double k = std::floor(size / CELL_H);
        return k >= 1 ? (k < 256 ? static_cast<int>(k) : 256) : 1;
    }

    // A cell of CELL_H rows, w columns, one byte per pixel (1 = ink).
    struct Cell {
        int w = 0;
        std::vector<uint8_t> ink;  // CELL_H × w
        bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < CELL_H && ink[y * w + x]; }
    };
    static Cell _parse(const char* rows);
    static Cell _accent(const Cell& base, bool capital, Accent kind);

private:
    static Font _build();
};
