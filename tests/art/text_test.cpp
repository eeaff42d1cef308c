/*
 * Checks how card text is broken into lines, coloured word by word and drawn. Wrapping works on
 * plain strings and pixel widths, while the card lines built for a width also carry a lead number,
 * a colour and a paragraph, from which the colour of a single word is found by line and word
 * index. Those lines come from a cache shared by the whole process, so the test that counts
 * entries empties it first. Drawing is checked through a surface that records the text calls in
 * order.
 */
#include <gtest/gtest.h>

#include "art/canvas.h"
#include "art/card_art.h"
#include "art/pixel_font.h"
#include "recorder.h"

namespace {
using Lines = std::vector<std::string>;
Lines wrap(std::string_view s, double w) { return CardArt::wrap_text(s, w, PixelFont::font()); }
}  // namespace

TEST(WrapText, KeepsHighPunctuationAndGuillemetsWithTheirWords) {
    // The text is exactly 69 wide, so the first two cases below show that the limit is inclusive:
    // 69 keeps one line and 68 breaks it. Even at width 1 "port !" stays whole, because the mark
    // belongs to its word.
    EXPECT_EQ(CardArt::text_w("Cap sur le port !"), 69);
    struct Case {
        std::string text;
        double width;
        Lines want;
    };
    const Case cases[] = {
        {"Cap sur le port !", 69, {"Cap sur le port !"}},
        {"Cap sur le port !", 68, {"Cap sur le", "port !"}},
        {"Cap sur le port !", 1, {"Cap", "sur", "le", "port !"}},
        {"« Feu ! » dit-il", 20, {"« Feu ! »", "dit-il"}},
        {"", 50, {}},
        {"Abordage", 3, {"Abordage"}},  // never cut
        {"a  b", 100, {"a  b"}},         // two spaces give an empty word, kept
        {"oui : non ; peut-être ?", 30, {"oui :", "non ;", "peut-être ?"}},
    };
    for (const Case& k : cases) EXPECT_EQ(wrap(k.text, k.width), k.want) << k.text << " @" << k.width;
}

TEST(WrapText, TauntNeverOpensWithClosingNorEndsWithOpeningGuillemet) {
    const std::string taunt = "« Vos canons ne font pas peur à mes mousses »";
    for (int w = 1; w < 260; ++w) {
        const Lines lines = wrap(taunt, w);
        // Must stop the test here, since front() and back() are undefined on an empty list.
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.front().starts_with("« Vos")) << w;
        EXPECT_TRUE(lines.back().ends_with("mousses »")) << w;
        for (const std::string& l : lines) {
            EXPECT_FALSE(l.starts_with("»")) << w;
            EXPECT_FALSE(l.ends_with("«")) << w;
        }
    }
}

TEST(CardLines, LeadsColoursAndBreaks) {
    const auto lines = CardArt::card_lines("-5 coque ennemie", 70);
    ASSERT_EQ(lines->size(), 1u);
    const CardLine& l = (*lines)[0];
    EXPECT_EQ(l.words, (std::vector<std::string>{"-5", "coque", "ennemie"}));
    EXPECT_EQ(l.lead, "-5");
    // The line fills the limit of 70 exactly, so the one extra digit in "-10" below is enough to
    // force a second line. That line has no lead of its own but keeps the colour of its paragraph.
    EXPECT_EQ(CardArt::card_line_w(l), 70);
    EXPECT_EQ(CardArt::word_color(*lines, 0, 0), CardArt::INK_COQUE);
    EXPECT_EQ(CardArt::word_color(*lines, 0, 1), CardArt::TXT);
    EXPECT_EQ(CardArt::word_color(*lines, 0, 2), CardArt::TXT);

    const auto wide = CardArt::card_lines("-10 coque ennemie", 70);
    ASSERT_EQ(wide->size(), 2u);
    EXPECT_EQ((*wide)[1].lead, "");
    EXPECT_EQ((*wide)[1].colour, CardArt::INK_COQUE);

    struct Case {
        std::string text;
        Color colour;
        std::string lead;
    };
    // A lead is a sign followed by digits at the very start: "+12% or" gives "+12", while "-x
    // coque" and "Vole 2 or" give none yet still take the keyword's colour. Keywords match whole
    // words, so "Orage" is not read as "or".
    const Case cases[] = {
        {"+2 marins", CardArt::INK_MORAL, "+2"},
        {"+3 or", CardArt::INK_OR, "+3"},
        {"Vole 2 or", CardArt::INK_OR, ""},
        {"Orage", CardArt::TXT, ""},
        {"la coque et les marins", CardArt::INK_COQUE, ""},
        {"-x coque", CardArt::INK_COQUE, ""},
        {"+", CardArt::TXT, ""},
        {"+12% or", CardArt::INK_OR, "+12"},
    };
    for (const Case& k : cases) {
        const auto ls = CardArt::card_lines(k.text, 70);
        EXPECT_EQ((*ls)[0].colour, k.colour) << k.text;
        EXPECT_EQ((*ls)[0].lead, k.lead) << k.text;
    }
}

TEST(CardLines, DimmedParagraphsAndAsides) {
    const auto zero = CardArt::card_lines("+0 or", 70);
    // A gain of zero dims the whole line, its lead included, in place of the keyword's colour.
    for (size_t k = 0; k < (*zero)[0].words.size(); ++k) EXPECT_EQ(CardArt::word_color(*zero, 0, k), CardArt::DIM);

    // An aside broken over two lines is dim on both; the paragraph after it is not.
    const auto a = CardArt::card_lines("(+3 si l'ennemi brûle)\nPioche.", 60);
    ASSERT_EQ(a->size(), 3u);
    EXPECT_EQ((*a)[0].paragraph, 0);
    EXPECT_EQ((*a)[1].paragraph, 0);
    for (size_t l = 0; l < 2; ++l)
        for (size_t k = 0; k < (*a)[l].words.size(); ++k) EXPECT_EQ(CardArt::word_color(*a, l, k), CardArt::DIM);
    EXPECT_EQ(CardArt::word_color(*a, 2, 0), CardArt::TXT);

    // An aside that never closes still ends with its paragraph.
    const auto open = CardArt::card_lines("(+3 si l'ennemi brûle fort\nPioche une carte.", 60);
    EXPECT_TRUE(CardArt::is_aside(*open, 1));
    EXPECT_FALSE(CardArt::is_aside(*open, open->size() - 1));
    // A ")" closes it within the paragraph.
    const auto closed = CardArt::card_lines("(bis) puis pioche une carte et encore une", 40);
    ASSERT_GE(closed->size(), 2u);
    // The state is asked per line: the line where the aside closes still counts as one, and the
    // next does not.
    EXPECT_TRUE(CardArt::is_aside(*closed, 0));
    EXPECT_FALSE(CardArt::is_aside(*closed, 1));
}

TEST(CardLines, EmptyParagraphsAndCache) {
    const auto t = CardArt::card_lines("Pioche\n", 70);
    ASSERT_EQ(t->size(), 2u);
    // A trailing line break opens a second paragraph holding one empty word, so the blank line
    // takes up its place; wrapping an empty string, by contrast, gives no lines.
    EXPECT_EQ((*t)[1].words, std::vector<std::string>{""});
    EXPECT_EQ((*t)[1].paragraph, 1);

    // The sizes checked below are absolute, so entries left by earlier tests have to go first.
    // Widths 70 and 70.9 share an entry because only the whole part counts, and 71 makes the
    // second.
    CardArt::clear_lines_cache();
    const auto a = CardArt::card_lines("Mortier", 70), b = CardArt::card_lines("Mortier", 70.9);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), CardArt::card_lines("Mortier", 71).get());
    EXPECT_EQ(CardArt::lines_cache_size(), 2u);

    // Past its limit the cache empties whole; lines still held stay valid.
    for (int i = 0; CardArt::lines_cache_size() <= CardArt::LINES_CACHE_LIMIT; ++i)
        CardArt::card_lines("x", i + 100);
    // The size is tested before a new entry goes in, so the cache can stand one above its limit.
    // The next new text then empties it and is stored alone, leaving 1.
    EXPECT_EQ(CardArt::lines_cache_size(), CardArt::LINES_CACHE_LIMIT + 1);
    CardArt::card_lines("y", 1);
    EXPECT_EQ(CardArt::lines_cache_size(), 1u);
    EXPECT_EQ((*a)[0].words[0], "Mortier");
    // a still holds the old lines, so their address cannot have been reused and a different
    // pointer proves they were built anew.
    EXPECT_NE(CardArt::card_lines("Mortier", 70).get(), a.get());
    CardArt::clear_lines_cache();
}

TEST(Text, ShadowFirstThenColourAtFlooredPositions) {
    struct Recorder final : DrawingSurface {
        std::vector<std::pair<Vec2, Color>> texts;
        void fill_rect(const Rect&, const Color&) override {}
        void draw_text(const Font&, Vec2 pos, std::string_view, TextAlign align, double width, double size,
                       const Color& c) override {
            EXPECT_EQ(align, TextAlign::left);
            EXPECT_EQ(width, -1);
            EXPECT_EQ(size, 22);
            texts.push_back({pos, c});
        }
    } r;
    // The position is floored to (10, 20) first and the shadow is set one pixel right and down
    // from there, at (11, 21). Without a shadow colour, as in the last call, only one text is
    // drawn.
    CardArt::text(r, {10.6, 20.2}, "Feu !", Color::rgb(0xe8b923), 22, Color{0, 0, 0, 0.5});
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.texts[0].first, (Vec2{11, 21}));
    EXPECT_EQ(r.texts[0].second.a, 0.5);
    EXPECT_EQ(r.texts[1].first, (Vec2{10, 20}));
    r.texts.clear();
    CardArt::text(r, {1, 1}, "Feu !", WHITE, 22);
    EXPECT_EQ(r.texts.size(), 1u);
}
