/*
 * Turns tables of text rows into a bitmap font and converts between UTF-8 bytes and code points.
 * The build parses the plain glyph tables into cells, derives the accented letters from cells
 * already parsed, then packs the cells side by side into one white atlas while recording the same
 * ink as horizontal runs. Texts are measured by decoding one code point at a time and adding up
 * glyph advances, so decoder and index must agree on what counts as a missing character. The font
 * is built once, on first use, and is only read afterwards.
 */
#include "art/pixel_font.h"

// Glyphs are drawn from row TOP down: capitals, digits and ascenders fill
// rows 2..8, the x-height body rows 4..8 (so those definitions open with two
// blank rows) and descenders reach row 10.
const std::array<PixelFont::GlyphDef, 82> PixelFont::GLYPHS = {{
    {U'A', ".##.|#..#|#..#|####|#..#|#..#|#..#"},
    {U'B', "###.|#..#|#..#|###.|#..#|#..#|###."},
    {U'C', ".###|#...|#...|#...|#...|#...|.###"},
    {U'D', "###.|#..#|#..#|#..#|#..#|#..#|###."},
    {U'E', "####|#...|#...|###.|#...|#...|####"},
    {U'F', "####|#...|#...|###.|#...|#...|#..."},
    {U'G', ".###|#...|#...|#.##|#..#|#..#|.###"},
    {U'H', "#..#|#..#|#..#|####|#..#|#..#|#..#"},
    {U'I', "###|.#.|.#.|.#.|.#.|.#.|###"},
    {U'J', "..##|...#|...#|...#|...#|#..#|.##."},
    {U'K', "#..#|#..#|#.#.|##..|#.#.|#..#|#..#"},
    {U'L', "#...|#...|#...|#...|#...|#...|####"},
    {U'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {U'N', "#..#|##.#|##.#|#.##|#.##|#..#|#..#"},
    {U'O', ".##.|#..#|#..#|#..#|#..#|#..#|.##."},
    {U'P', "###.|#..#|#..#|###.|#...|#...|#..."},
    {U'Q', ".##.|#..#|#..#|#..#|#..#|#.#.|.#.#"},
    {U'R', "###.|#..#|#..#|###.|#.#.|#..#|#..#"},
    {U'S', ".###|#...|#...|.##.|...#|...#|###."},
    {U'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {U'U', "#..#|#..#|#..#|#..#|#..#|#..#|.##."},
    {U'V', "#...#|#...#|#...#|.#.#.|.#.#.|.#.#.|..#.."},
    {U'W', "#...#|#...#|#...#|#.#.#|#.#.#|##.##|#...#"},
    {U'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {U'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {U'Z', "####|...#|..#.|.#..|#...|#...|####"},
    {U'Œ', ".######|#..#...|#..#...|#..####|#..#...|#..#...|.######"},
    {U'a', "....|....|.##.|...#|.###|#..#|.###"},
    {U'b', "#...|#...|###.|#..#|#..#|#..#|###."},
    {U'c', "...|...|.##|#..|#..|#..|.##"},
    {U'd', "...#|...#|.###|#..#|#..#|#..#|.###"},
    {U'e', "....|....|.##.|#..#|####|#...|.###"},
    {U'f', ".##|.#.|###|.#.|.#.|.#.|.#."},
    {U'g', "....|....|.###|#..#|#..#|#..#|.###|...#|###."},
    {U'h', "#...|#...|###.|#..#|#..#|#..#|#..#"},
    {U'i', "#|.|#|#|#|#|#"},
    {U'j', ".#|..|.#|.#|.#|.#|.#|.#|#."},
    {U'k', "#...|#...|#..#|#.#.|##..|#.#.|#..#"},
    {U'l', "#.|#.|#.|#.|#.|#.|.#"},
    {U'm', ".....|.....|####.|#.#.#|#.#.#|#.#.#|#.#.#"},
    {U'n', "....|....|###.|#..#|#..#|#..#|#..#"},
    {U'o', "....|....|.##.|#..#|#..#|#..#|.##."},
    {U'p', "....|....|###.|#..#|#..#|#..#|###.|#...|#..."},
    {U'q', "....|....|.###|#..#|#..#|#..#|.###|...#|...#"},
    {U'r', "...|...|#.#|##.|#..|#..|#.."},
    {U's', "....|....|.###|#...|.##.|...#|###."},
    {U't', ".#.|.#.|###|.#.|.#.|.#.|..#"},
    {U'u', "....|....|#..#|#..#|#..#|#..#|.###"},
    {U'v', ".....|.....|#...#|#...#|.#.#.|.#.#.|..#.."},
    {U'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {U'x', "....|....|#..#|#..#|.##.|#..#|#..#"},
    {U'y', "....|....|#..#|#..#|#..#|#..#|.###|...#|###."},
    {U'z', "....|....|####|..#.|.#..|#...|####"},
    {U'œ', ".......|.......|.##.##.|#..#..#|#..####|#..#...|.##.###"},
    {U'ı', "...|...|##.|.#.|.#.|.#.|###"},
    {U'0', ".##.|#..#|#.##|##.#|#..#|#..#|.##."},
    {U'1', ".#.|##.|.#.|.#.|.#.|.#.|###"},
    {U'2', ".##.|#..#|...#|..#.|.#..|#...|####"},
    {U'3', "###.|...#|...#|.##.|...#|...#|###."},
    {U'4', "#..#|#..#|#..#|####|...#|...#|...#"},
    {U'5', "####|#...|###.|...#|...#|#..#|.##."},
    {U'6', ".##.|#...|#...|###.|#..#|#..#|.##."},
    {U'7', "####|...#|..#.|..#.|.#..|.#..|.#.."},
    {U'8', ".##.|#..#|#..#|.##.|#..#|#..#|.##."},
    {U'9', ".##.|#..#|#..#|.###|...#|...#|.##."},
    {U'.', ".|.|.|.|.|.|#"},
    {U',', "..|..|..|..|..|..|.#|#."},
    {U':', ".|.|.|#|.|.|#"},
    {U';', "..|..|..|.#|..|..|.#|#."},
    {U'!', "#|#|#|#|#|.|#"},
    {U'?', ".##.|#..#|...#|..#.|.#..|....|.#.."},
    {U'\'', "#|#"},
    {U'"', "#.#|#.#"},
    {U'-', "...|...|...|...|###"},
    {U'+', "...|...|...|.#.|###|.#."},
    {U'=', "...|...|...|###|...|###"},
    {U'/', "..#|..#|.#.|.#.|.#.|#..|#.."},
    {U'(', ".#|#.|#.|#.|#.|#.|.#"},
    {U')', "#.|.#|.#|.#|.#|.#|#."},
    {U'%', "##..#|##..#|...#.|..#..|.#...|#..##|#..##"},
    {U'·', ".|.|.|.|#"},
    {U'×', "...|...|...|#.#|.#.|#.#"},
}};

// Rows here follow the same rule as in GLYPHS: the first one lands on cell row TOP, and trailing
// blank rows can be left out because a parsed cell starts blank. The index has no bounds check
// while it is built, so a new code point must lie below Font::INDEX_SIZE (0x2200); the arrow
// U+2192 is the highest at present.
const std::array<PixelFont::GlyphDef, 13> PixelFont::EXTRA = {{
    {U'•', "..|..|..|##|##"},
    {U'«', "....|....|.#.#|#.#.|.#.#"},
    {U'»', "....|....|#.#.|.#.#|#.#."},
    {U'…', ".....|.....|.....|.....|.....|.....|#.#.#"},
    {U'—', ".....|.....|.....|.....|#####"},
    {U'<', "...|..#|.#.|#..|.#.|..#"},
    {U'>', "...|#..|.#.|..#|.#.|#.."},
    {U'*', "...|.#.|###|#.#"},
    {U'‹', "..|..|..|.#|#.|.#"},
    {U'›', "..|..|..|#.|.#|#."},
    {U'←', ".....|.....|.#...|#####|.#..."},
    {U'→', ".....|.....|...#.|#####|...#."},
    // The address field's cursor, under the baseline so it reads beside a digit.
    {U'_', "....|....|....|....|....|....|....|####"},
}};

// Each entry is the composed character, the letter it is drawn from and the mark to add. The î and
// ï start from the dotless ı, since the dot of i would stay under the mark. A base must already
// have a cell when its entry is built.
const std::array<PixelFont::AccentDef, 23> PixelFont::ACCENTS = {{
    {U'é', U'e', Accent::acute}, {U'è', U'e', Accent::grave}, {U'ê', U'e', Accent::circ},
    {U'ë', U'e', Accent::trema}, {U'à', U'a', Accent::grave}, {U'â', U'a', Accent::circ},
    {U'ù', U'u', Accent::grave}, {U'û', U'u', Accent::circ},  {U'ü', U'u', Accent::trema},
    {U'ô', U'o', Accent::circ},  {U'ö', U'o', Accent::trema}, {U'ç', U'c', Accent::cedil},
    {U'î', U'ı', Accent::circ},  {U'ï', U'ı', Accent::trema}, {U'É', U'E', Accent::acute},
    {U'È', U'E', Accent::grave}, {U'Ê', U'E', Accent::circ},  {U'À', U'A', Accent::grave},
    {U'Â', U'A', Accent::circ},  {U'Ç', U'C', Accent::cedil}, {U'Ô', U'O', Accent::circ},
    {U'Î', U'I', Accent::circ},  {U'Û', U'U', Accent::circ},
}};

// Aliases share the glyph of their target and add no ink to the atlas. A target must be a
// character that is indexed before the aliases are, the plain space included.
const std::array<PixelFont::AliasDef, 4> PixelFont::ALIASES = {{
    {U'\u2019', U'\''},
    {U'\u2013', U'-'},
    {U'\u00A0', U' '},
    {U'\u202F', U' '},
}};

// Requires i < s.size(), because the lead byte is read at once. The lead byte fixes the length,
// its payload bits and the smallest value that length may carry; each following byte then adds six
// bits. For é, bytes C3 A9, cp starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
char32_t utf8_next(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len;
    char32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // Reached by a stray continuation byte (0x80..0xBF) or a lead byte of 0xF8 and above.
        ++i;
        return UTF8_INVALID;
    }
    // With i inside the text the subtraction cannot wrap, and this test must come before the loop,
    // which reads up to len - 1 bytes further on.
    if (s.size() - i < static_cast<size_t>(len)) {
        ++i;
        return UTF8_INVALID;
    }
    for (int k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a possible start: C3 41 gives UTF8_INVALID and then the letter A.
            ++i;
            return UTF8_INVALID;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 has the right bit pattern but decodes to 0, below
    // the 0x80 that two bytes must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return UTF8_INVALID;
    }
    i += static_cast<size_t>(len);
    return cp;
}

// The inverse of utf8_next for valid code points: the lead byte takes the top bits and cont
// appends six bits at a time, highest first. 0xE9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
std::string utf8_encode(char32_t cp) {
    std::string s;
    const auto cont = [&](int shift) { s += static_cast<char>(0x80 | ((cp >> shift) & 0x3F)); };
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        cont(0);
    } else if (cp < 0x10000) {
        // Surrogates fall inside the three-byte range, so they need a test of their own; values
        // above 0x10FFFF match no branch and leave the string empty too.
        if (cp >= 0xD800 && cp <= 0xDFFF) return s;
        s += static_cast<char>(0xE0 | (cp >> 12));
        cont(6), cont(0);
    } else if (cp <= 0x10FFFF) {
        s += static_cast<char>(0xF0 | (cp >> 18));
        cont(12), cont(6), cont(0);
    }
    return s;
}

// Malformed bytes decode to UTF8_INVALID, which lies beyond the index and so counts for nothing.
// The sum includes the blank column after the last glyph. At size 22 the scale is 2, and "Hi"
// measures (5 + 2) × 2 = 14.
double Font::width(std::string_view text, double size) const {
    int64_t w = 0;
    for (size_t i = 0; i < text.size();) {
        if (const Glyph* g = glyph(utf8_next(text, i))) w += g->advance;
    }
    return static_cast<double>(w * PixelFont::scale(size));
}

// Splits the definition at each bar, then copies the "#" characters into a blank cell as wide as
// the longest row. The apostrophe "#|#" becomes a cell one column wide with ink in rows 2 and 3.
PixelFont::Cell PixelFont::_parse(const char* rows) {
    std::vector<std::string_view> lines;
    std::string_view s(rows);
    for (size_t start = 0;;) {
        const size_t bar = s.find('|', start);
        lines.push_back(s.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    Cell c;
    for (auto l : lines) c.w = std::max(c.w, static_cast<int>(l.size()));
    // The cell has its full height whatever the number of rows given, so shorter rows and missing
    // ones stay blank; rows that would fall below the cell are dropped by the loop's bound.
    c.ink.assign(static_cast<size_t>(CELL_H) * c.w, 0);
    for (size_t j = 0; j < lines.size() && TOP + j < CELL_H; ++j)
        for (size_t x = 0; x < lines[j].size(); ++x)
            if (lines[j][x] == '#') c.ink[(TOP + j) * c.w + x] = 1;
    return c;
}

// Draws a mark over a copy of the base cell, keeping its width and therefore its advance. Marks
// above the letter use rows 0 and 1 on capitals, whose ink starts at row 2, and rows 1 and 2 on
// small letters, whose bodies start at row 4. The cedilla ignores y0 and hangs in rows 9 and 10.
PixelFont::Cell PixelFont::_accent(const Cell& base, bool capital, Accent kind) {
    Cell c = base;
    const int w = c.w, m = w / 2, y0 = capital ? 0 : TOP - 1;
    const auto set = [&](int x, int y) {
        // Pixels outside the cell are dropped; without the column test, x = -1 would land at the
        // end of the row above.
        if (x >= 0 && y >= 0 && x < w && y < CELL_H) c.ink[y * w + x] = 1;
    };
    switch (kind) {
        case Accent::acute: set(m, y0), set(m - 1, y0 + 1); break;
        case Accent::grave: set(m - 1, y0), set(m, y0 + 1); break;
        case Accent::circ:
            // An even width has no middle column, so the peak is two pixels wide: at w = 4 it
            // fills columns 1 and 2, with the feet in 0 and 3. At w = 3 the peak is column 1
            // alone.
            if (w % 2 == 0)
                set(m - 1, y0), set(m, y0), set(m - 2, y0 + 1), set(m + 1, y0 + 1);
            else
                set(m, y0), set(m - 1, y0 + 1), set(m + 1, y0 + 1);
            break;
        case Accent::trema: set(0, y0 + 1), set(w - 1, y0 + 1); break;
        case Accent::cedil: set(m, 9), set(m - 1, 10); break;
    }
    return c;
}

Font PixelFont::_build() {
    struct Entry {
        char32_t ch;
        Cell cell;
    };
    std::vector<Entry> cells;
    cells.reserve(GLYPHS.size() + EXTRA.size() + ACCENTS.size());
    for (const auto& g : GLYPHS) cells.push_back({g.ch, _parse(g.rows)});
    for (const auto& g : EXTRA) cells.push_back({g.ch, _parse(g.rows)});
    for (const auto& a : ACCENTS) {
        // Looks the base up among the cells made so far, which is why both plain tables are parsed
        // before the accents. The pointer refers into the vector and is used only to build the new
        // cell, before that cell is appended.
        const Cell* base = nullptr;
        for (const auto& e : cells)
            if (e.ch == a.base) base = &e.cell;
        // Capitals of this set are exactly the base letters in A..Z.
        const bool capital = a.base >= U'A' && a.base <= U'Z';
        cells.push_back({a.ch, _accent(*base, capital, a.kind)});
    }

    // One blank column follows each cell, so neighbouring glyphs never touch in the atlas; the
    // advance of w + 1 matches this.
    int width = 0;
    for (const auto& e : cells) width += e.cell.w + 1;
    // The background is white at alpha 0 and the ink white at alpha 255, so only alpha tells them
    // apart.
    Image atlas(width, CELL_H, Rgba8{255, 255, 255, 0});

    Font f;
    f.glyphs_.reserve(cells.size() + 1 + ALIASES.size());
    int x = 0;
    for (const auto& e : cells) {
        // The first run's index is taken before any run of this glyph is added. The runs of one
        // glyph stay contiguous, and the total must fit in 16 bits.
        Glyph g{x, e.cell.w, e.cell.w + 1, static_cast<uint16_t>(f.runs_.size()), 0};
        for (int y = 0; y < CELL_H; ++y)
            for (int gx = 0; gx < e.cell.w;) {
                if (!e.cell.at(gx, y)) {
                    ++gx;
                    continue;
                }
                // The scan stops at the cell's right edge because at() returns false there. The
                // top row of A, ".##.", gives one run with gx 1, gy 2 and len 2; the runs hold
                // cell positions, not atlas columns.
                int end = gx;
                while (e.cell.at(end, y)) atlas.set(x + end++, y, Rgba8{255, 255, 255, 255});
                f.runs_.push_back({static_cast<uint8_t>(gx), static_cast<uint8_t>(y),
                                   static_cast<uint8_t>(end - gx)});
                gx = end;
            }
        g.nruns = static_cast<uint16_t>(f.runs_.size() - g.run0);
        f.index_[e.ch] = static_cast<int16_t>(f.glyphs_.size());
        f.glyphs_.push_back(g);
        x += e.cell.w + 1;
    }
    // The space has no cell: zero width, no runs, only an advance.
    f.index_[U' '] = static_cast<int16_t>(f.glyphs_.size());
    f.glyphs_.push_back(Glyph{0, 0, SPACE, 0, 0});
    // Must follow the space's own entry, or the two aliases of the space would copy the -1 that
    // marks a missing glyph.
    for (const auto& a : ALIASES) f.index_[a.ch] = f.index_[a.target];
    f.atlas_ = Texture(std::move(atlas));
    return f;
}

// The static local is initialised once, even if several threads make the first call together, so
// references to it and glyph pointers from it stay valid until the program ends.
const Font& PixelFont::font() {
    static const Font f = _build();
    return f;
}
