/*
 * Checks the pixel font and the UTF-8 functions under it. ink() reads a glyph's pixels back from
 * the atlas and rows() reduces them to row numbers, and the shape tests compare both with tables
 * written by hand. Those tables are in turn checked against the glyph lists, so a new glyph fails
 * here until it is entered in the width table and in one of the row tables. The later tests cover
 * measuring, malformed bytes and the agreement of drawn and measured text.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "art/canvas.h"
#include "art/card_art.h"
#include "art/pixel_font.h"

namespace {
// utf8_next moves i forward itself, which is why the loop has no step of its own; it must consume
// at least one byte even on bad input, or this would not end.
std::u32string decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) out += utf8_next(s, i);
    return out;
}

// The ink of a glyph as (column, row) pairs of its cell, read from the atlas.
std::set<std::pair<int, int>> ink(char32_t ch) {
    const Font& f = PixelFont::font();
    const Glyph* g = f.glyph(ch);
    std::set<std::pair<int, int>> out;
    // A character without a glyph gives an empty set, the same as a glyph without ink, so a test
    // that needs ink has to check for it.
    if (!g) return out;
    for (int y = 0; y < PixelFont::CELL_H; ++y)
        for (int x = 0; x < g->w; ++x)
            if (f.atlas().get(g->x + x, y).a > 127) out.insert({x, y});
    return out;
}
std::set<int> rows(char32_t ch) {
    std::set<int> out;
    for (const auto& [x, y] : ink(ch)) out.insert(y);
    return out;
}
}  // namespace

TEST(PixelFont, EveryGlyphHasItsWidth) {
    const std::map<int, std::u32string> widths = {
        {1, U"i.:!'·"},
        {2, U"jl,;()•‹›"},
        {3, U"Icfrtı1\"-+=/×<>*"},
        {4, U"ABCDEFGHJKLNOPQRSUZabdeghknopqsuxyz02345678 9?«»_"},
        {5, U"MTVWXYmvw%…—←→"},
        {7, U"Œœ"},
    };
    const Font& f = PixelFont::font();
    size_t seen = 0;
    for (const auto& [w, chars] : widths)
        for (char32_t ch : chars) {
            // The space in the 4-wide string is left out: it measures 3, not 4 + 1 = 5, as
            // MetricsAndAtlas shows.
            if (ch == U' ') continue;
            const Glyph* g = f.glyph(ch);
            ASSERT_NE(g, nullptr) << utf8_encode(ch);
            EXPECT_EQ(g->w, w) << utf8_encode(ch);
            EXPECT_EQ(g->advance, w + 1) << utf8_encode(ch);
            // The glyph fills its width: ink in its first and last column.
            std::set<int> cols;
            for (const auto& [x, y] : ink(ch)) cols.insert(x);
            EXPECT_TRUE(cols.count(0) && cols.count(w - 1)) << utf8_encode(ch);
            ++seen;
        }
    // A glyph missing from the table makes the count fall short. Accented letters are not listed
    // there and are held to the width of their base instead.
    EXPECT_EQ(seen, PixelFont::GLYPHS.size() + PixelFont::EXTRA.size());
    for (const auto& a : PixelFont::ACCENTS) EXPECT_EQ(f.glyph(a.ch)->w, f.glyph(a.base)->w) << utf8_encode(a.ch);
}

TEST(PixelFont, EveryGlyphKeepsToItsRows) {
    struct Span {
        int lo, hi;
    };
    // "lo to hi": the first and last rows with ink.
    const std::map<std::u32string, Span> spans = {
        {U"ABCDEFGHIJKLMNOPQRSTUVWXYZŒ0123456789bdfhklt!?/()%", {2, 8}},
        {U"acemnoœrsuvwxzı", {4, 8}},
        {U"gpqy", {4, 10}},
        {U"+=×‹›", {5, 7}},
        {U"«»←→", {4, 6}},
        {U"<>", {3, 7}},
        {U"*", {3, 5}},
    };
    std::set<char32_t> seen;
    for (const auto& [chars, s] : spans)
        for (char32_t ch : chars) {
            seen.insert(ch);
            const auto r = rows(ch);
            ASSERT_FALSE(r.empty()) << utf8_encode(ch);
            EXPECT_EQ(*r.begin(), s.lo) << utf8_encode(ch);
            EXPECT_EQ(*r.rbegin(), s.hi) << utf8_encode(ch);
        }
    // Exact row sets.
    const std::map<std::u32string, std::set<int>> exact = {
        {U"i", {2, 4, 5, 6, 7, 8}},
        {U"j", {2, 4, 5, 6, 7, 8, 9, 10}},
        {U".…", {8}},
        {U",", {8, 9}},
        {U":", {5, 8}},
        {U";", {5, 8, 9}},
        {U"'\"", {2, 3}},
        {U"-·—", {6}},
        {U"•", {5, 6}},
        {U"_", {9}},
    };
    // Whole sets are compared here because first and last rows would miss a gap, such as row 3
    // between the dot and the stem of the i.
    for (const auto& [chars, want] : exact)
        for (char32_t ch : chars) {
            seen.insert(ch);
            EXPECT_EQ(rows(ch), want) << utf8_encode(ch);
        }
    EXPECT_EQ(ink(U'•').size(), 4u);  // a 2 × 2 dot
    // The two tables speak of every drawn glyph.
    for (const auto& g : PixelFont::GLYPHS) EXPECT_TRUE(seen.count(g.ch)) << utf8_encode(g.ch);
    for (const auto& g : PixelFont::EXTRA) EXPECT_TRUE(seen.count(g.ch)) << utf8_encode(g.ch);
    // With both lists found in seen, equal sizes mean the tables name no character that the lists
    // lack.
    EXPECT_EQ(seen.size(), PixelFont::GLYPHS.size() + PixelFont::EXTRA.size());
}

TEST(PixelFont, AccentsAddTheirPixels) {
    using P = std::set<std::pair<int, int>>;
    const auto added = [](char32_t ch, char32_t base) {
        P out;
        const P b = ink(base);
        for (const auto& p : ink(ch))
            if (!b.count(p)) out.insert(p);
        return out;
    };
    struct Case {
        char32_t ch, base;
        P want;
    };
    // Lower-case accents on rows 1 and 2, capital ones on rows 0 and 1,
    // cedillas on rows 9 and 10; every kind on an even and an odd width.
    const Case cases[] = {
        {U'é', U'e', {{2, 1}, {1, 2}}},
        {U'è', U'e', {{1, 1}, {2, 2}}},
        {U'ê', U'e', {{1, 1}, {2, 1}, {0, 2}, {3, 2}}},
        {U'ë', U'e', {{0, 2}, {3, 2}}},
        {U'à', U'a', {{1, 1}, {2, 2}}},
        {U'û', U'u', {{1, 1}, {2, 1}, {0, 2}, {3, 2}}},
        {U'î', U'ı', {{1, 1}, {0, 2}, {2, 2}}},
        {U'ï', U'ı', {{0, 2}, {2, 2}}},
        {U'ç', U'c', {{1, 9}, {0, 10}}},
        {U'É', U'E', {{2, 0}, {1, 1}}},
        {U'È', U'E', {{1, 0}, {2, 1}}},
        {U'Ê', U'E', {{1, 0}, {2, 0}, {0, 1}, {3, 1}}},
        {U'Î', U'I', {{1, 0}, {0, 1}, {2, 1}}},
        {U'Ç', U'C', {{2, 9}, {1, 10}}},
    };
    // The difference must match exactly, so a stray pixel fails like a missing one. The î and ï
    // are compared with the dotless ı, as the dot of an i on row 2 would get in the way. The
    // circumflex peak follows the width: columns 1 and 2 on the 4-wide e, column 1 alone on the
    // 3-wide ı.
    for (const Case& k : cases) EXPECT_EQ(added(k.ch, k.base), k.want) << utf8_encode(k.ch);
    for (const auto& a : PixelFont::ACCENTS) {
        const P b = ink(a.base), c = ink(a.ch);
        for (const auto& p : b) EXPECT_TRUE(c.count(p)) << utf8_encode(a.ch);  // the base letter is kept whole
        EXPECT_FALSE(added(a.ch, a.base).empty()) << utf8_encode(a.ch);
    }
}

TEST(PixelFont, MetricsAndAtlas) {
    const Font& f = PixelFont::font();
    EXPECT_EQ(&f, &PixelFont::font());
    EXPECT_EQ(f.atlas().width(), 554);
    EXPECT_EQ(f.atlas().height(), 11);
    // Width is the sum of the advances, including the blank column after the last glyph: 5 + 4 + 3
    // + 3 + 1 + 4 + 3 = 23 for the letters, plus 7 blanks, is 30.
    EXPECT_EQ(f.width("Mortier"), 30);
    // Sizes scale in whole steps: 22 doubles the width, while 21 still measures as at the default
    // size.
    EXPECT_EQ(f.width("Mortier", 22), 60);
    EXPECT_EQ(f.width("Mortier", 21), 30);
    EXPECT_EQ(f.width("Cap port"), f.width("Cap") + 3 + f.width("port"));
    EXPECT_EQ(f.width("équipage"), 37);
    EXPECT_EQ(f.width("’"), f.width("'"));
    EXPECT_EQ(f.width("–"), f.width("-"));
    EXPECT_EQ(f.width("\u00A0"), 3);
    EXPECT_EQ(f.width("\u202F"), 3);
    EXPECT_EQ(f.glyph(U'’')->x, f.glyph(U'\'')->x);
    // The address cursor has a width of its own, so the address field's
    // limit measures the same text everywhere.
    EXPECT_EQ(f.width("_"), 5);
    EXPECT_EQ(f.width("192.168.1.12_"), f.width("192.168.1.12") + 5);
    EXPECT_EQ(f.glyph(0x1F600), nullptr);
    EXPECT_EQ(f.width(""), 0);
    // Every pixel of the atlas is white, ink opaque and the rest transparent.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < f.atlas().width(); ++x) {
            // With alpha at 0 or 255 and nothing between, the threshold of 127 in ink() cannot
            // misjudge a pixel.
            const Rgba8 p = f.atlas().get(x, y);
            EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255 && (p.a == 0 || p.a == 255));
        }
}

TEST(Utf8, DecodesOneCodePointAtATimeAndResynchronises) {
    struct Case {
        std::string in;
        std::u32string want;
    };
    const char32_t X = UTF8_INVALID;
    // One marker is expected for each rejected byte, and decoding resumes at the very next one, so
    // the ( after a lone C3 survives. C0 AF would spell 2F, ED A0 80 would spell D800 and F4 90 80
    // 80 would spell 110000; each is refused.
    const Case cases[] = {
        {"aé€😀", U"aé€😀"},
        {"\xC3", {X}},                               // truncated
        {"\xC3(", {X, U'('}},                        // bad continuation
        {"\x80z", {X, U'z'}},                        // stray continuation
        {"\xC0\xAF", {X, X}},                        // overlong
        {"\xED\xA0\x80", {X, X, X}},                 // surrogate
        {"\xF4\x90\x80\x80", {X, X, X, X}},          // above U+10FFFF
        {"\xFF\xFE", {X, X}},
        {"\xE2\x82", {X, X}},
    };
    for (const Case& k : cases) EXPECT_EQ(decode(k.in), k.want) << k.in;
    for (const char32_t cp : {U'a', U'é', U'Œ', U'…', U'→', U'😀'}) EXPECT_EQ(decode(utf8_encode(cp)), std::u32string{cp});
    EXPECT_EQ(utf8_encode(0xD800), "");
    EXPECT_EQ(utf8_encode(0x110000), "");
}

TEST(PixelFont, UnknownAndInvalidCharactersAdvanceZeroInDrawingAndMeasuring) {
    const std::string clean = "Ohé !";
    const std::string dirty = "O\xFFh~\xC3\xA9\xE2\x82 !\x80😀";
    const Font& f = PixelFont::font();
    // The dirty text is the clean one with FF, ~, a cut-off E2 82, a stray 80 and an emoji put in;
    // C3 A9 is just é spelled in bytes. None of the additions may move what follows it.
    EXPECT_EQ(f.width(dirty), f.width(clean));
    EXPECT_EQ(CardArt::text_w(dirty), CardArt::text_w(clean));
    Image a(40, 14), b(40, 14);
    Canvas ca(a), cb(b);
    CardArt::text(ca, {1, 11}, clean, WHITE);
    CardArt::text(cb, {1, 11}, dirty, WHITE);
    EXPECT_EQ(a, b);
    // What is drawn stays within the measured width.
    int right = -1;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 40; ++x)
            if (a.get(x, y).a) right = std::max(right, x);
    // The text starts at x = 1 and measures 5 + 5 + 5 + 3 + 2 = 20, so its ink must end before
    // column 21.
    EXPECT_LT(right, 1 + f.width(clean));
}
