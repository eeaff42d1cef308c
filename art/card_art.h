// The text layer of the whole game: writing, measuring and wrapping text in
// the bitmap font, and laying out the short text on the face of a card.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/color.h"
#include "art/geom.h"
#include "art/surface.h"
#include "rules/cards.h"

class Font;
struct ValueParts;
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

// A card that cannot be played now is drawn veiled.
enum class CardState { ok, poor };

// One value chip of a card face: a signed label and its colour.
struct Chip {
    std::array<char, 24> label{};  // "+2", NUL-terminated
    Color colour;
    bool flag = false;  // the flag chip carries a pennant
    std::string_view text() const { return label.data(); }
};
struct Chips {
    std::array<Chip, 5> at{};
    int n = 0;
    const Chip* begin() const { return at.data(); }
    const Chip* end() const { return at.data() + n; }
};

class CardArt {
public:
    // Card geometry, relative to the card's top-left corner.
    static constexpr int W = 78, H = 92;
    static constexpr int HEAD = 12;    // name band height, from y 4
    static constexpr int ART_Y = 18;   // top of the picture
    static constexpr int ART = 28;     // picture height; the picture is (4, 18, 70, 28)
    static constexpr int TEXT_Y = 56;  // baseline of the first text line
    static constexpr int LINE = 9;     // distance between text baselines
    static constexpr int TEXT_W = 70;  // width the card text is broken at

    static constexpr Color OUTLINE = Color::rgb(0x1a1423);
    static constexpr Color BODY = Color::rgb(0x221933);
    static constexpr Color GOLD = Color::rgb(0xf5d061);
    static constexpr Color PLATE_CHEAP = Color::rgb(0x3f7a3a);
    static constexpr Color CHIP_CONTRE = Color::rgb(0xffd23c);
    static constexpr Color CHIP_HAUT = Color::rgb(0x8fd0ff);
    static constexpr Color CHIP_BAS = Color::rgb(0xc0a0ff);
    static constexpr Color CHIP_CHARGE = Color::rgb(0xff8a6a);
    static constexpr Color CHIP_TRAIT = Color::rgb(0xd8a868);
    static constexpr Color CHIP_PAV = Color::rgb(0xf0d8f0);
    // Per family: 0 Canons, 1 Équipage, 2 Aventure.
    static constexpr std::array<Color, 3> FRAME = {Color::rgb(0xd0413f), Color::rgb(0x4a86e0),
                                                   Color::rgb(0xd8963a)};
    static constexpr std::array<Color, 3> BAND = {Color::rgb(0x561822), Color::rgb(0x1c2a5e),
                                                  Color::rgb(0x4a2c1e)};
    static constexpr std::array<std::string_view, 3> FAM_NAMES = {"canons", "équipage", "aventure"};
    static const std::array<std::array<std::string_view, 5>, 3> BADGE_SHAPES;

    // The face of card `id`, top-left at pos (floored). value and cost -1
    // take the table's; parts, when given, add the value chips and the live
    // numbers of the text; foe takes the other side's wording; kept draws the
    // held-card ribbon. An id outside the table draws nothing.
    static void draw_card(DrawingSurface& c, Vec2 pos, CardId id, CardState state, double t,
                          bool can_afford = true, int64_t value = -1, const ValueParts* parts = nullptr,
                          bool foe = false, int64_t cost = -1, bool kept = false);
    // The back of a face-down card; callers pass W × H.
    static void draw_back(DrawingSurface& c, Vec2 pos, int w = W, int h = H);
    // A small back in the family's colours centred in r; it narrows to a
    // plain sliver and vanishes as its width shrinks below 2.
    static void draw_mini_back(DrawingSurface& c, const Rect& r, int family);
    // The chips of a value breakdown: contre, moral, charge, trait, pavillon,
    // each that is not 0.
    static Chips chips(const ValueParts& parts);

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
