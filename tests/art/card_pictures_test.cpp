#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "art/canvas.h"
#include "art/card_art.h"
#include "art/image.h"
#include "pixels.h"
#include "rules/cards.h"

namespace {
Rgba8 rgb(uint32_t v) { return Rgba8::of(Color::rgb(v)); }
Rgba8 dark(uint32_t v, double f) { return Rgba8::of(Color::rgb(v).darkened(f)); }
const Image& bd(int f) { return *CardArt::backdrop(f, 70, 28).image(); }

// FNV-1a over the bytes, to pin a whole picture.
uint64_t digest(const Image& im) {
    uint64_t h = 1469598103934665603ULL;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            for (uint8_t b : {im.get(x, y).r, im.get(x, y).g, im.get(x, y).b, im.get(x, y).a})
                h = (h ^ b) * 1099511628211ULL;
    return h;
}

TEST(Backdrop, MadeOncePerFamilyAndSize) {
    const Texture& a = CardArt::backdrop(0, 70, 28);
    const Texture& b = CardArt::backdrop(0, 70, 28);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.width(), 70);
    EXPECT_EQ(a.height(), 28);
    const Texture& other = CardArt::backdrop(0, 60, 28);
    EXPECT_NE(other.id(), a.id());
    EXPECT_EQ(other.width(), 60);
    EXPECT_NE(CardArt::backdrop(1, 70, 28).id(), a.id());
    EXPECT_EQ(CardArt::backdrop(1, 70, 28).id(), CardArt::backdrop(1, 70, 28).id());
}

TEST(Backdrop, ManySizesKeepTheGameOnesAndStayBounded) {
    const uint64_t kept = CardArt::backdrop(1, 70, 28).id();
    for (int w = 1; w <= 80; ++w) {
        const Texture& t = CardArt::backdrop(w % 3, w, 9);
        ASSERT_TRUE(t);
        EXPECT_EQ(t.width(), w);
        EXPECT_EQ(t.height(), 9);
    }
    EXPECT_EQ(CardArt::backdrop(1, 70, 28).id(), kept);
    // A key past the limit is made once while it is the one asked for.
    const uint64_t late = CardArt::backdrop(2, 333, 7).id();
    EXPECT_EQ(CardArt::backdrop(2, 333, 7).id(), late);
    EXPECT_EQ(CardArt::backdrop(2, 333, 7).width(), 333);
}

TEST(Backdrop, HostileKeysGiveAnEmptyTexture) {
    for (auto [f, w, h] : {std::tuple{-1, 70, 28}, {3, 70, 28}, {0, 0, 28}, {0, 70, -5}, {1, 1 << 20, 28}}) {
        const Texture& t = CardArt::backdrop(f, w, h);
        EXPECT_FALSE(t) << f << " " << w << " " << h;
    }
}

TEST(Backdrop, SkyRowsArePureBandsWithMixedRowsBetween) {
    struct Fam {
        int f;
        uint32_t bands[3], horizon;
        uint32_t details[2];
    };
    const Fam fams[] = {{0, {0x3a0f1e, 0x7a2430, 0xc8553a}, 0xe8873a, {0xf5d061, 0xe8873a}},
                        {1, {0x0f1640, 0x1c2c6a, 0x2f4f94}, 0x69d2e7, {0xf2f0e6, 0x69d2e7}}};
    for (const Fam& k : fams) {
        const Image& im = bd(k.f);
        // Rows 8 and 16 are bands 1 and 2 (a spark or a star may sit on row 8);
        // row 0 would be band 0 but lies under the vignette.
        for (int x = 6; x < 64; ++x) {
            const Rgba8 p = im.get(x, 8);
            EXPECT_TRUE(p == rgb(k.bands[1]) || p == rgb(k.details[0]) || p == rgb(k.details[1])) << k.f << " " << x;
            EXPECT_EQ(im.get(x, 16), rgb(k.bands[2])) << k.f << " " << x;
            EXPECT_EQ(im.get(x, 17), rgb(k.horizon)) << k.f << " " << x;
        }
        for (int x = 0; x < 70; ++x) EXPECT_TRUE(im.get(x, 0) == rgb(k.bands[0]) || im.get(x, 0) == dark(k.bands[0], 0.4));
        // Rows between mix the two bands they lie between.
        for (int y : {3, 12}) {
            const uint32_t lo = k.bands[y / 8], hi = k.bands[y / 8 + 1];
            int nlo = 0, nhi = 0;
            for (int x = 6; x < 64; ++x) nlo += im.get(x, y) == rgb(lo), nhi += im.get(x, y) == rgb(hi);
            EXPECT_GT(nlo, 4) << k.f << " " << y;
            EXPECT_GT(nhi, 4) << k.f << " " << y;
        }
    }
}

TEST(Backdrop, CanonsWaterAndAventurePlanks) {
    const Image& c = bd(0);
    for (auto [x, y] : {std::pair{29, 19}, {32, 20}, {35, 21}, {38, 19}, {41, 20}}) EXPECT_EQ(c.get(x, y), rgb(0xc8553a));
    const Image& a = bd(2);
    for (int x = 6; x < 64; ++x) {
        for (int y : {4, 9, 14}) EXPECT_EQ(a.get(x, y), rgb(0x24170e)) << x << " " << y;
        EXPECT_EQ(a.get(x, 17), x % 3 == 0 ? dark(0x4a7a80, 0.3) : rgb(0x4a7a80)) << x;
        // The vertical seams of row band 1 (p = 1) fall where (x + 7) mod 23 = 22.
        if ((x + 7) % 23 == 22) {
            EXPECT_EQ(a.get(x, 6), rgb(0x24170e)) << x;
        }
    }
    // Plank tops are lightened.
    int light = 0;
    for (int x = 6; x < 64; ++x) light += a.get(x, 5) == Rgba8::of(Color::rgb(0x48311f).lightened(0.06)) ||
                                         a.get(x, 5) == Rgba8::of(Color::rgb(0x33231a).lightened(0.06));
    EXPECT_GT(light, 40);
}

TEST(Backdrop, VignetteDarkensOnlyTheOuterColumnsAndRows) {
    // Aventure row 4 is all seam and Canons row 16 all band 2 before the
    // vignette; column 30 of the Canons sea holds no detail.
    const Image& a = bd(2);
    const Image& c = bd(0);
    int darkened = 0;
    for (int x = 0; x < 70; ++x) {
        const bool edge = x < 6 || x >= 64;
        for (auto [im, y, col] : {std::tuple{&a, 4, 0x24170eu}, {&c, 16, 0xc8553au}}) {
            const Rgba8 p = im->get(x, y);
            if (p == dark(col, 0.4)) {
                ++darkened;
                EXPECT_TRUE(edge) << x;
            } else {
                EXPECT_EQ(p, rgb(col)) << x << " " << y;
            }
        }
    }
    EXPECT_GT(darkened, 4);
    int rows = 0;
    for (int y = 18; y < 28; ++y) {
        const Rgba8 p = c.get(30, y);
        if (p == dark(0x2a0e18, 0.4) || p == dark(0x1e0a12, 0.4)) {
            ++rows;
            EXPECT_GE(y, 26);
        } else {
            EXPECT_TRUE(p == rgb(0x2a0e18) || p == rgb(0x1e0a12)) << y;
        }
    }
    EXPECT_GT(rows, 0);
}

TEST(Backdrop, PinnedPictures) {
    // The details come from our own generator: the same places on every
    // machine and library. A change here must be a deliberate one.
    EXPECT_EQ(digest(bd(0)), 1560400469436764016u);
    EXPECT_EQ(digest(bd(1)), 13489655413066450156u);
    EXPECT_EQ(digest(bd(2)), 1228258084852695709u);
}

TEST(Icon, BackdropAtTheCornerThenTheScene) {
    Image im(100, 50);
    Canvas c(im);
    CardArt::icon(c, "chasse", {10.6, 9.2, 70, 28}, 0);
    for (auto [x, y] : inked(im)) {
        EXPECT_GE(x, 10);
        EXPECT_LT(x, 80);
        EXPECT_GE(y, 9);
        EXPECT_LT(y, 37);
    }
    EXPECT_EQ(inked(im).size(), 70u * 28u);
    // Top right corner: backdrop alone. The chase gun's ball: the scene.
    EXPECT_EQ(im.get(79, 9), bd(0).get(69, 0));
    EXPECT_EQ(im.get(10 + 42, 9 + 8), Rgba8::of(Color::rgb(0x7a808c)));
}

TEST(Icon, UnknownIdsDrawNothing) {
    const std::string_view ids[] = {"", "chasse ", "CHASSE", "xyz", "pav", std::string_view("chasse\0", 7)};
    for (std::string_view id : ids) {
        Image im(100, 50);
        Canvas c(im);
        CardArt::icon(c, id, {10, 10, 70, 28}, 0.5);
        EXPECT_TRUE(inked(im).empty()) << id;
    }
}

TEST(Icon, EveryCardHasItsFamilyBackdrop) {
    for (const CardRecord& card : Cards::CARDS) {
        Image im(70, 28);
        Canvas c(im);
        CardArt::icon(c, card.id, {0, 0, 70, 28}, 0);
        // Some pixel of the backdrop shows through.
        const Image& b = bd(card.fam);
        int same = 0;
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 70; ++x) same += im.get(x, y) == b.get(x, y);
        EXPECT_GT(same, 70 * 28 / 4) << card.id;
        EXPECT_LT(same, 70 * 28) << card.id;
    }
}
}  // namespace
