#include <gtest/gtest.h>

#include "art/canvas.h"
#include "art/pal.h"
#include "art/sea_art.h"
#include "art/ship_art.h"
#include "pixels.h"

namespace {
Rgba8 rgb(uint32_t v) { return Rgba8::of(Color::rgb(v)); }

TEST(BattleFlag, UnknownIdsDrawNothing) {
    for (std::string_view id : {"", "blanc", "NOIR", "or "}) {
        Image im(40, 30);
        Canvas c(im);
        ShipArt::draw_pavillon(c, {30, 8}, id, 0.3);
        EXPECT_TRUE(inked(im).empty()) << id;
    }
}

TEST(BattleFlag, HangsTowardMinusXWithHemHalyardAndEmblem) {
    for (const auto& st : ShipArt::pav_styles()) {
        Image im(40, 30);
        Canvas c(im);
        ShipArt::draw_pavillon(c, {30, 8}, st.id, 0);
        // The halyard covers the first column, 15 rows from one above the top.
        for (int y = 7; y < 22; ++y) EXPECT_EQ(im.get(29, y), Rgba8::of(Pal::ROPE)) << st.id << y;
        // Nothing on the staff's other side; the fly column is hem.
        for (int y = 0; y < 30; ++y) EXPECT_EQ(im.get(30, y).a, 0) << st.id;
        int hem = 0, inks = 0;
        for (int y = 0; y < 30; ++y) {
            hem += im.get(10, y) == Rgba8::of(st.hem);
            for (int x = 10; x < 29; ++x) {
                const Rgba8 p = im.get(x, y);
                inks += p == rgb(0xf0ead8) || p == rgb(0x3a2208) || p == rgb(0xf2c94c);
            }
        }
        EXPECT_EQ(hem, 13) << st.id;
        EXPECT_GT(inks, 12) << st.id;
        // Each emblem is centred as the flag's size gives.
        const int ew = static_cast<int>(st.emblem[0].size()), eh = static_cast<int>(st.emblem.size());
        for (auto row : st.emblem) EXPECT_EQ(static_cast<int>(row.size()), ew) << st.id;
        EXPECT_GE((20 - ew) / 2, 5);
        EXPECT_GE((13 - eh) / 2, 1);
    }
}

TEST(Disc, RowsAreRoundedSpansAndRadiusZeroIsEmpty) {
    Image im(20, 20);
    Canvas c(im);
    SeaArt::_disc(c, 10, 10, 0, WHITE);
    EXPECT_TRUE(inked(im).empty());
    SeaArt::_disc(c, 10, 10, 3, WHITE);
    // Row 0: half 3, from 7 to 13; rows ±3 have half 0 and are skipped.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(im.get(x, 10).a != 0, x >= 7 && x < 13) << x;
    for (int x = 0; x < 20; ++x) EXPECT_EQ(im.get(x, 7).a, 0);
    // Row ±2: half √5 ≈ 2.24: from 8 to 12.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(im.get(x, 8).a != 0, x >= 8 && x < 12) << x;
}
}  // namespace
