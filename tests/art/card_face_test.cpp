/*
 * Draws card faces and backs into small images in memory and checks chosen pixels against
 * CardArt's palette colours, text widths and line counts. Most face tests take a fresh Shot from
 * face(), which paints one card at a known offset; they then read it in card coordinates through
 * at() and compare colours with is() or any_in(). Where two pictures must agree exactly, or the
 * ground must stay untouched, the pixels are compared with plain equality instead. Several tests
 * first assert a table cost, a text width or a line count, because the pixel positions after it
 * are worked out from that number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

#include "art/canvas.h"
#include "art/card_art.h"
#include "rules/game_state.h"

namespace {

constexpr Rgba8 GROUND{16, 32, 48, 255};
constexpr int X = 10, Y = 6;  // where the probes put the card

// An image with the card at (X, Y) inside it. The card's last pixel is (77, 91) and its shadow
// reaches (79, 93), so the drawing ends at image column 89 and row 99. Ground is left on all four
// sides of a 100 by 104 image, which lets stray pixels show.
struct Shot {
    Image img{100, 104, GROUND};
    // Must stay below img: members are built in declaration order, and the canvas is built from
    // the image.
    Canvas c{img};
    Rgba8 at(int x, int y) const { return img.get(X + x, Y + y); }
};

// Blending rounds in float, colour maths in double: one step apart at most.
::testing::AssertionResult is(Rgba8 got, const Color& want) {
    // Alpha takes no part in the comparison, just red, green and blue.
    const Rgba8 w = Rgba8::of(want.at_alpha(1));
    if (std::abs(got.r - w.r) <= 1 && std::abs(got.g - w.g) <= 1 && std::abs(got.b - w.b) <= 1)
        return ::testing::AssertionSuccess();
    // The int casts make the channels print as numbers; a byte would be streamed as a character.
    return ::testing::AssertionFailure() << "pixel " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << " wanted " << int(w.r) << "," << int(w.g) << "," << int(w.b);
}

// Whether any pixel of the card-relative box has the colour.
bool any_in(const Shot& s, int x0, int y0, int x1, int y1, const Color& col) {
    // The box is half open: x1 and y1 are the first column and row left out.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (is(s.at(x, y), col)) return true;
    return false;
}

CardId card(std::string_view id) {
    const CardId c = Cards::id_of(id);
    // EXPECT and not ASSERT, since a fatal assertion returns void and cannot stand in a function
    // that returns a value. After a failure the caller goes on with NO_CARD.
    EXPECT_NE(c, NO_CARD) << id;
    return c;
}

Shot face(CardId id, double t = 0, bool afford = true, const ValueParts* parts = nullptr, int64_t cost = -1,
          CardState state = CardState::ok, bool kept = false) {
    Shot s;
    // The fractions check that the position is floored: 10.7 must land on column 10, where
    // rounding would give 11 and shift the probes. A cost of -1 leaves the card at its table cost.
    CardArt::draw_card(s.c, {X + 0.7, Y + 0.2}, id, state, t, afford, -1, parts, false, cost, kept);
    return s;
}

}  // namespace

TEST(CardFace, FrameBevelCornersAndBands) {
    const CardId id = card("fulgade");
    // Palettes are indexed by family, and 0 is fulgade's. Probing another card here may need
    // another index.
    const Color f = CardArt::FRAME[0], b = CardArt::BAND[0];
    const Shot s = face(id);
    struct Probe {
        int x, y;
        Color want;
    };
    // From the left edge inwards: column 0 is outline, 1 bevel, 2 plain frame, 3 outline again.
    // The four bevel sides have four different shades, lightest on top and darkest at the bottom,
    // so two swapped sides would show.
    const Probe probes[] = {
        {0, 0, CardArt::OUTLINE},        {77, 91, CardArt::OUTLINE},     {1, 1, CardArt::GOLD},
        {76, 90, CardArt::GOLD},         {40, 1, f.lightened(0.35)},     {1, 40, f.lightened(0.2)},
        {40, 90, f.darkened(0.35)},      {76, 40, f.darkened(0.25)},     {2, 40, f},
        {3, 40, CardArt::OUTLINE},       {4, 4, b.lightened(0.3)},       {5, 10, b},
        {40, 15, CardArt::OUTLINE},      {40, 17, CardArt::OUTLINE},     {40, 46, CardArt::OUTLINE},
        {70, 80, CardArt::BODY},
    };
    for (const Probe& p : probes) EXPECT_TRUE(is(s.at(p.x, p.y), p.want)) << p.x << "," << p.y;
    // The drop shadow darkens the ground to 65 %.
    EXPECT_NEAR(s.at(79, 93).b, GROUND.b * 0.65, 1.0);
    // Column 79 is the shadow's last, two past the card's own 77. One column further the ground
    // must be exactly as it was.
    EXPECT_EQ(s.at(80, 93), GROUND);
}

TEST(CardFace, CostPlateWidthAndColour) {
    const CardId solde = card("solde");  // table cost 3
    // The cases below are chosen around this number: 2 is under the table cost, 3 equals it and 9
    // is over it.
    ASSERT_EQ(Cards::cost(solde), 3);
    EXPECT_EQ(CardArt::text_w("10"), 9);
    struct Case {
        int64_t cost;
        bool afford;
        int width;
        Color plate;
    };
    const Color gold_dark = Color::rgb(0xa8781a), grey = Color::rgb(0x5a4a5e);
    // Lack of gold decides first: cost 1 is below the table's 3 and still gets the grey plate.
    // With enough gold, 0 and 2 get PLATE_CHEAP, while 3, 9 and 10 get dark gold. The two-digit
    // plate is 13 wide, 9 for the digits and 4 more.
    const Case cases[] = {
        {10, true, 13, gold_dark}, {0, true, 9, CardArt::PLATE_CHEAP}, {2, true, 9, CardArt::PLATE_CHEAP},
        {3, true, 9, gold_dark},   {9, true, 9, gold_dark},             {1, false, 9, grey},
        {10, false, 13, grey},
    };
    for (const Case& k : cases) {
        const Shot s = face(solde, 0, k.afford, nullptr, k.cost);
        // The plate's right end is fixed at column 73 and it grows to the left: width 9 starts at
        // 65, width 13 at 61.
        const int px = 74 - k.width;
        // The plate's left column, its dark edge on the left and under it.
        EXPECT_TRUE(is(s.at(px, 23), k.plate)) << k.cost;
        EXPECT_TRUE(is(s.at(73, 27), k.plate)) << k.cost;
        EXPECT_TRUE(is(s.at(px - 1, 23), CardArt::OUTLINE)) << k.cost;
        EXPECT_TRUE(is(s.at(px, 28), CardArt::OUTLINE)) << k.cost;
        // Two columns left of the plate, beyond its outline, so a plate drawn too wide is caught.
        EXPECT_FALSE(is(s.at(px - 2, 23), k.plate)) << k.cost;
        // Pink digits only when the gold is lacking.
        EXPECT_EQ(any_in(s, px, 18, 74, 28, Color::rgb(0xff8a7a)), !k.afford) << k.cost;
    }
    // A card at its table cost of 0 has the dark gold plate too.
    const CardId chanson = card("chanson");
    ASSERT_EQ(Cards::cost(chanson), 0);
    // Cost 0 was cheap for solde but is not for chanson: the colour depends on the table cost, not
    // on the number shown. Column 65 is 74 - 9, the left edge of a one-digit plate.
    EXPECT_TRUE(is(face(chanson).at(65, 23), gold_dark));
}

TEST(CardFace, ChipsSpaceOutOrCrowdTogether) {
    const CardId id = card("fulgade");
    ValueParts four{};
    four.contre = 2, four.moral = 2, four.charge = 2, four.trait = 2;
    ValueParts five = four;
    five.pavillon = 1;
    // The chip positions below are computed from these two widths. If the font changes, the test
    // stops here rather than at a puzzling pixel.
    ASSERT_EQ(CardArt::text_w("+2"), 9);
    ASSERT_EQ(CardArt::text_w("+1"), 8);
    // At this time the counter chip's pulse is at rest, its own colour.
    const double t = std::numbers::pi / 2;
    // In the order the chips are laid out, so cols[i] belongs to chip i. CHIP_HAUT fits because
    // moral is positive here; a negative one would take CHIP_BAS.
    const Color cols[] = {CardArt::CHIP_CONTRE, CardArt::CHIP_HAUT, CardArt::CHIP_CHARGE, CardArt::CHIP_TRAIT,
                          CardArt::CHIP_PAV};
    struct Case {
        const ValueParts* parts;
        int n;
        int lefts[5];
        int widths[5];
    };
    // Four chips have 4 pixels beyond their text, 9 + 4 = 13, and start 14 apart. Five have 2, 9 +
    // 2 = 11, and touch each other. The flag chip's 14 is 8 of text, 2 of margin and 4 for the
    // pennant.
    const Case cases[] = {
        {&four, 4, {5, 19, 33, 47}, {13, 13, 13, 13}},
        {&five, 5, {5, 16, 27, 38, 49}, {11, 11, 11, 11, 14}},
    };
    for (const Case& k : cases) {
        const Shot s = face(id, t, true, k.parts);
        for (int i = 0; i < k.n; ++i) {
            const int l = k.lefts[i], r = l + k.widths[i] - 1;
            EXPECT_TRUE(is(s.at(l, 41), cols[i])) << k.n << " chip " << i;
            EXPECT_TRUE(is(s.at(r, 41), cols[i])) << k.n << " chip " << i;
            // Rows 36 and 45 are the chip's top and bottom edges, probed one column in so that the
            // corner pixels do not matter.
            EXPECT_TRUE(is(s.at(l + 1, 36), cols[i])) << k.n << " chip " << i;
            EXPECT_TRUE(is(s.at(l + 1, 45), cols[i])) << k.n << " chip " << i;
        }
        if (k.n == 4) {
            // Column 11 of 13 lies just inside the right edge, where the chip's dark filling
            // shows.
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(is(s.at(k.lefts[i] + 11, 37), cols[i].darkened(0.75))) << i;
            // One-pixel gaps between spaced chips.
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(is(s.at(k.lefts[i] + 13, 41), cols[i])) << i;
                EXPECT_FALSE(is(s.at(k.lefts[i] + 13, 41), cols[i + 1])) << i;
            }
        } else {
            // The flag chip's pennant: its pole at margin / 2, the flag right of it.
            EXPECT_TRUE(is(s.at(50, 38), CardArt::CHIP_PAV));
            EXPECT_TRUE(is(s.at(50, 43), CardArt::CHIP_PAV));
            // The chip starts at 49 and its margin is 2, so the pole stands at 50. At column 53
            // the flag covers row 38 but no longer row 39, which is filling.
            EXPECT_TRUE(is(s.at(53, 38), CardArt::CHIP_PAV));
            EXPECT_TRUE(is(s.at(53, 39), CardArt::CHIP_PAV.darkened(0.75)));
        }
    }
    // The counter chip's outline pulses with time.
    const Shot lit = face(id, std::numbers::pi / 6, true, &four);
    // The same pixel that had the plain chip colour at pi / 2.
    EXPECT_TRUE(is(lit.at(5, 41), CardArt::CHIP_CONTRE.lightened(0.35)));

    // No value entries, no chips: the chip row is the same as without parts.
    const ValueParts none{};
    const Shot a = face(id, t, true, &none), b = face(id, t);
    for (int y = 36; y < 46; ++y)
        for (int x = 4; x < 74; ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
}

TEST(CardFace, ChipsListsTheNonZeroEntriesInOrder) {
    ValueParts p{};
    // base is not zero and still gets no chip, so three are expected from four set entries.
    p.base = 7, p.contre = 3, p.moral = -2, p.pavillon = 1;
    const Chips cs = CardArt::chips(p);
    ASSERT_EQ(cs.n, 3);
    EXPECT_EQ(cs.at[0].text(), "+3");
    EXPECT_EQ(cs.at[0].colour, CardArt::CHIP_CONTRE);
    EXPECT_EQ(cs.at[1].text(), "-2");
    EXPECT_EQ(cs.at[1].colour, CardArt::CHIP_BAS);
    EXPECT_EQ(cs.at[2].text(), "+1");
    EXPECT_TRUE(cs.at[2].flag);
    p = {};
    p.moral = 4, p.charge = 5, p.trait = -1;
    const Chips more = CardArt::chips(p);
    ASSERT_EQ(more.n, 3);
    EXPECT_EQ(more.at[0].colour, CardArt::CHIP_HAUT);
    EXPECT_EQ(more.at[1].colour, CardArt::CHIP_CHARGE);
    // A negative trait keeps its colour; moral is the entry whose sign changes it, from CHIP_HAUT
    // to CHIP_BAS.
    EXPECT_EQ(more.at[2].colour, CardArt::CHIP_TRAIT);
    EXPECT_FALSE(more.at[2].flag);
    EXPECT_EQ(CardArt::chips(ValueParts{}).n, 0);
}

TEST(CardFace, FamilyNameOnlyUnderThreeLinesOrFewer) {
    int three = 0, four = 0;
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const CardId id = static_cast<CardId>(i);
        const CardRecord& r = Cards::rec(id);
        // Lines are counted for the table value while face() passes -1 as the value, so the test
        // relies on both giving the same number of lines.
        const size_t n = CardArt::card_lines(Cards::text_of(id, r.val), CardArt::TEXT_W)->size();
        three += n == 3;
        four += n == 4;
        const Shot s = face(id);
        const Color name_col = CardArt::FRAME[r.fam].lightened(0.25);
        // Checks both ways: the name must be there with up to three lines and missing with four.
        // No other ink in the box may come within one step of this colour, or a four-line card
        // would fail.
        EXPECT_EQ(any_in(s, 5, 79, 73, 88, name_col), n <= 3) << r.id << " has " << n << " lines";
    }
    // The table has cards on both sides of the rule.
    EXPECT_GT(three, 0);
    // If the table lost its four-line cards, the loop above would still pass without testing the
    // missing name.
    EXPECT_GT(four, 0);
}

TEST(CardFace, EveryNameAndTextFitsItsPlace) {
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const CardId id = static_cast<CardId>(i);
        const CardRecord& r = Cards::rec(id);
        EXPECT_LE(CardArt::text_w(r.name), 68) << r.id;
        for (const bool foe : {false, true}) {
            // The wording can differ when the foe holds the card, so both forms are measured.
            const auto lines = CardArt::card_lines(Cards::text_of(id, r.val, false, foe), CardArt::TEXT_W);
            EXPECT_LE(lines->size(), 4u) << r.id;
            for (const CardLine& l : *lines) EXPECT_LE(CardArt::card_line_w(l), CardArt::TEXT_W) << r.id;
        }
    }
}

TEST(CardFace, KeptRibbonStaysBrightOverTheVeil) {
    const CardId id = card("fulgade");
    // Each shot differs from the one before it in a single argument, first the state and then
    // kept, so a changed pixel has one cause.
    const Shot plain = face(id), veiled = face(id, 0, true, nullptr, -1, CardState::poor),
               kept = face(id, 0, true, nullptr, -1, CardState::poor, true);
    const int bx = 63, by = 34;
    // Full-strength colours on a card in the poor state show that the ribbon is painted after the
    // veil; under it they would come out far darker.
    EXPECT_TRUE(is(kept.at(bx + 4, by + 2), CardArt::GOLD));
    EXPECT_TRUE(is(kept.at(bx + 3, by + 2), Color::rgb(0xfff0b0)));
    EXPECT_TRUE(is(kept.at(bx + 1, by + 1), Color::rgb(0x3d2a63)));
    EXPECT_TRUE(is(kept.at(bx, by), CardArt::OUTLINE));
    // The notch of the ribbon's end.
    EXPECT_TRUE(is(kept.at(bx + 7, by + 9), CardArt::GOLD));
    EXPECT_TRUE(is(kept.at(bx + 5, by + 9), Color::rgb(0x3d2a63)));
    EXPECT_TRUE(is(kept.at(bx + 5, by + 8), Color::rgb(0x3d2a63)));
    // The rest of the card is veiled.
    const Color veil{0.04, 0.02, 0.08, 0.5};
    const Rgba8 p = plain.at(40, 10);
    Rgba8 want = p;
    SourceOver(veil).over(want);
    // Exact equality holds because the expected pixel went through the same SourceOver blend,
    // starting from the unveiled card.
    EXPECT_EQ(veiled.at(40, 10), want);
    EXPECT_EQ(kept.at(40, 10), want);
    EXPECT_FALSE(is(plain.at(bx + 1, by + 1), Color::rgb(0x3d2a63)));  // no ribbon unless kept
}

TEST(CardFace, UnknownIdDrawsNothing) {
    // The first id past the table, one well past it, and the no-card mark. The cost, veil and
    // ribbon are all asked for, so a layer painted before the id is checked would show.
    for (const CardId id : {CardId(Cards::N_CARDS), CardId(100), NO_CARD}) {
        const Shot s = face(id, 1, true, nullptr, 5, CardState::poor, true);
        for (int y = 0; y < s.img.height(); ++y)
            for (int x = 0; x < s.img.width(); ++x) ASSERT_EQ(s.img.get(x, y), GROUND) << int(id);
    }
}

TEST(CardFace, HostileNumbersStayOnTheCard) {
    const CardId id = card("fulgade");
    ValueParts huge{};
    huge.contre = 1'000'000'000'000, huge.moral = -999'999'999'999, huge.charge = 77777, huge.trait = -88888,
    huge.pavillon = 123456;
    Shot s;
    // Time is not a number, the value and cost have thirteen digits, and all five chips are
    // present, so each part that scales with a number is pushed at once.
    CardArt::draw_card(s.c, {X, Y}, id, CardState::ok, std::nan(""), false, 1'000'000'000'000, &huge, true,
                       1'000'000'000'000, true);
    // Nothing left the card and its shadow.
    for (int y = 0; y < s.img.height(); ++y)
        for (int x = 0; x < s.img.width(); ++x)
            if (x < X || y < Y || x > X + 79 || y > Y + 93) {
                // The excluded box includes its ends: columns 10 to 89 and rows 6 to 99, the card
                // with its shadow.
                ASSERT_EQ(s.img.get(x, y), GROUND) << x << "," << y;
            }
}

TEST(CardFace, LongTextsStopAtFourLines) {
    // Numbers this long break these texts into six lines; the card shows
    // four and leaves its bottom edge alone.
    ValueParts live{};
    live.o = 1'000'000'000'000, live.m = -999'999'999'999, live.c = 77777;
    for (const std::string_view name : {"pavillon", "seaux"}) {
        const CardId id = card(name);
        // Holds the same o, m and c that reach draw_card through live, so the lines counted here
        // are those of the text drawn below.
        const TextEx ex{live.o, live.m, live.c, false, false};
        ASSERT_GT(CardArt::card_lines(Cards::text_of(id, 1'000'000'000'000, false, true, ex), CardArt::TEXT_W)->size(),
                  4u)
            << name;
        Shot plain, longer;
        CardArt::draw_card(plain.c, {X, Y}, id, CardState::ok, 0);
        CardArt::draw_card(longer.c, {X, Y}, id, CardState::ok, 0, true, 1'000'000'000'000, &live, true);
        // Both cards share place, time and state, so a fifth line running into these last rows
        // would be the difference.
        for (int y = 87; y < CardArt::H; ++y)
            for (int x = 0; x < CardArt::W; ++x) ASSERT_EQ(longer.at(x, y), plain.at(x, y)) << name << " " << x << "," << y;
    }
}

TEST(CardBack, RimLatticeCornersAndRose) {
    Shot s;
    // Floored like the face: rounding 10.9 would move the back to column 11.
    CardArt::draw_back(s.c, {X + 0.9, Y + 0.5});
    const Color rim = Color::rgb(0x6b5a8e), field = Color::rgb(0x2a1d45), dot = Color::rgb(0x3b2a5e);
    EXPECT_TRUE(is(s.at(0, 0), CardArt::OUTLINE));
    EXPECT_TRUE(is(s.at(30, 1), rim));
    EXPECT_TRUE(is(s.at(30, 2), CardArt::OUTLINE));
    EXPECT_TRUE(is(s.at(1, 1), CardArt::GOLD));
    EXPECT_TRUE(is(s.at(76, 90), CardArt::GOLD));
    // Row 6: ⌊6/4⌋ = 1 is odd, so its dots start at 8; row 10 (2) from 6.
    EXPECT_TRUE(is(s.at(6, 6), field));
    EXPECT_TRUE(is(s.at(8, 6), dot));
    EXPECT_TRUE(is(s.at(10, 6), field));
    EXPECT_TRUE(is(s.at(12, 6), dot));
    EXPECT_TRUE(is(s.at(6, 10), dot));
    EXPECT_TRUE(is(s.at(8, 10), field));
    // Dots lie on rows 6 and 10, so row 8 between them is plain field, even at a column where row
    // 10 has a dot.
    EXPECT_TRUE(is(s.at(6, 8), field));
    // The rose's gold centre sits in the middle: sprite (8, 8) at scale 2.
    EXPECT_TRUE(is(s.at(39 - 17 + 16, 46 - 17 + 16), Color::rgb(0xe8b923)));
    // Every back is the same picture, wherever it is drawn.
    Shot other;
    // Still fits the image: 13 + 78 = 91 columns of 100 and 11 + 92 = 103 rows of 104.
    CardArt::draw_back(other.c, {X + 3.0, Y + 5.0});
    for (int y = 0; y < CardArt::H; ++y)
        for (int x = 0; x < CardArt::W; ++x)
            ASSERT_EQ(s.at(x, y), other.img.get(X + 3 + x, Y + 5 + y)) << x << "," << y;
    // Sizes no card has draw nothing rather than reading outside anything.
    Shot none;
    CardArt::draw_back(none.c, {X, Y}, 0, 40);
    CardArt::draw_back(none.c, {X, Y}, 40, -3);
    EXPECT_EQ(none.at(0, 0), GROUND);
}

TEST(CardBack, MiniBackNarrowsToASliverThenVanishes) {
    const Color f = CardArt::FRAME[1], band = CardArt::BAND[1];
    struct Case {
        double w;
        int x;        // left of the drawn back, from the rectangle's 10
        bool drawn;
    };
    // The left edge is 10 + (12 - w) / 2, floored: width 3 gives 14.5 and so 14, width 5 gives
    // 13.5 and so 13. A width of 1.9 has less than two whole columns and draws nothing.
    const Case cases[] = {{1.9, 10, false}, {2, 15, true}, {3, 14, true}, {5, 13, true}, {12, 10, true}};
    for (const Case& k : cases) {
        Image img(40, 40, GROUND);
        Canvas c(img);
        // A 12-wide slot turning over: the back narrows about its middle.
        const double slot = 12;
        CardArt::draw_mini_back(c, {10 + (slot - k.w) / 2, 5, k.w, 18}, 1);
        if (!k.drawn) {
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) ASSERT_EQ(img.get(x, y), GROUND) << k.w;
            continue;
        }
        const int w = static_cast<int>(k.w);
        EXPECT_TRUE(is(img.get(k.x, 10), CardArt::OUTLINE)) << k.w;
        // At width 2 the right column is the pixel of colour, so it has no outline to check.
        if (w > 2) {
            EXPECT_TRUE(is(img.get(k.x + w - 1, 10), CardArt::OUTLINE)) << k.w;
        }
        if (w < 4) {
            // The width-2 back keeps its one pixel of colour.
            EXPECT_TRUE(is(img.get(k.x + 1, 10), f)) << k.w;
            // Row 6 is the second row of the back, where wider ones have a highlight or gold;
            // slivers keep the plain frame colour.
            EXPECT_TRUE(is(img.get(k.x + 1, 6), f)) << k.w;
        } else if (w < 6) {
            EXPECT_TRUE(is(img.get(k.x + 1, 6), f.lightened(0.35))) << k.w;
            EXPECT_TRUE(is(img.get(k.x + 2, 10), f)) << k.w;
        } else {
            EXPECT_TRUE(is(img.get(k.x + 1, 6), CardArt::GOLD)) << k.w;
            // The back is 18 rows high, so offset 16 is the row above the bottom outline, as w - 2
            // is the column before the right one.
            EXPECT_TRUE(is(img.get(k.x + w - 2, 5 + 16), CardArt::GOLD)) << k.w;
            EXPECT_TRUE(is(img.get(k.x + 2, 5 + 2), band)) << k.w;
            // Dots: row 4 (⌊4/3⌋ = 1, odd) from column 4; row 7 (2) from 3.
            EXPECT_TRUE(is(img.get(k.x + 4, 5 + 4), f.darkened(0.2))) << k.w;
            EXPECT_TRUE(is(img.get(k.x + 3, 5 + 4), band)) << k.w;
            EXPECT_TRUE(is(img.get(k.x + 3, 5 + 7), f.darkened(0.2))) << k.w;
            EXPECT_TRUE(is(img.get(k.x + 3, 5 + 6), band)) << k.w;
        }
    }
    // An unknown family draws nothing.
    Image img(40, 40, GROUND);
    Canvas c(img);
    // Families run from 0 to 2, so these are the nearest wrong numbers on either side.
    CardArt::draw_mini_back(c, {10, 5, 12, 18}, 3);
    CardArt::draw_mini_back(c, {10, 5, 12, 18}, -1);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(img.get(x, y), GROUND);
}
