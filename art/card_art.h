// The text layer of the whole game: writing, measuring and wrapping text in
// the bitmap font, and laying out the short text on the face of a card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/color.h"
#include "art/geom.h"
#include "art/surface.h"

class Font;
class Texture;

// One line of a card's text.
struct CardLine {
    std::vector<std::string> words;
    // The signed number that opens the paragraph ("-5", "+3"), on the
    // paragraph's first line only; empty elsewhere.
    std::string lead;
    Color colour;       // the paragraph's colour
    int paragraph = 0;  // index of the paragraph in the text, from 0
    bool operator==(const CardLine&) const = default;
};
using CardLines = std::vector<CardLine>;

class CardArt {
public:
    static constexpr double SPACE = 2;  // word gap on a card face
    static constexpr Color INK_COQUE = Color::rgb(0x8fe07a);
    static constexpr Color INK_MORAL = Color::rgb(0x8fc0ff);
    static constexpr Color INK_OR = Color::rgb(0xf5d061);
    static constexpr Color TXT = Color::rgb(0xece6d6);
    static constexpr Color DIM = Color::rgb(0x9a93a8);

    // Writes s with the left end of its baseline at pos (floored); with a
    // visible shadow colour, first the same text one pixel down and right.
    static void text(DrawingSurface& c, Vec2 pos, std::string_view s, const Color& colour,
                     double size = 11, const Color& shadow = CLEAR);
    // The drawn width of s at the size (characters outside the font count 0).
    static double text_w(std::string_view s, double size = 11);
    // Breaks a French text into lines no wider than width, never parting a
    // high punctuation mark or a guillemet from its word; a word wider than
    // the width stands alone, uncut.
    static std::vector<std::string> wrap_text(std::string_view text, double width, const Font& font,
                                              double size = 11);

    // A card's text broken into lines at the width, paragraphs at line
    // breaks. The lines are shared with the cache and immutable; holding
    // the pointer keeps them alive even after the cache is emptied.
    static std::shared_ptr<const CardLines> card_lines(std::string_view text, double width);
    static double card_line_w(const CardLine& line);
    // Whether line l is an aside: it opens with "(", or follows such a line
    // of its own paragraph while no word since has closed it with ")".
    static bool is_aside(const CardLines& lines, size_t l);
    // The colour of word k of line l on a card face.
    static Color word_color(const CardLines& lines, size_t l, size_t k);

    // A card's picture: the backdrop of its family, then its scene in r at
    // time t seconds (card_pictures.cpp).
    static void icon(DrawingSurface& c, std::string_view id, const Rect& r, double t);
    // The dithered backdrop of a family (0 Canons, 1 Équipage, 2 Aventure)
    // at a size, made once and kept.
    static const Texture& backdrop(int family, int w, int h);

    // Only the main thread lays out card texts: the cache is not guarded.
    static constexpr size_t LINES_CACHE_LIMIT = 4000;
    static size_t lines_cache_size();
    static void clear_lines_cache();
};
