/*
 * Checks the framed captains' portraits at three levels: the character tables themselves, the
 * exact calls that build frame and ground, and the finished pixels. The helper drawn renders one
 * portrait at a given scale with a clear margin, and digest folds such an image into one number so
 * that whole pictures can be compared cheaply. The tables tell the pixel tests which cells belong
 * to a face and which show the ground.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "art/canvas.h"
#include "art/portraits.h"
#include "pixels.h"
#include "recorder.h"

namespace {
Rgba8 rgb(uint32_t v) { return Rgba8::of(Color::rgb(v)); }

// Portrait i drawn alone at (8, 8) into an image just large enough.
Image drawn(int64_t i, int k) {
    // The face is 24k square and its frame reaches 4 further on each side. With the corner at (8,
    // 8) that leaves 4 clear pixels all round: at k = 1 the image is 40 wide and the ink runs from
    // 4 to 35. Ink outside the frame would thus be seen, not clipped.
    Image im(24 * k + 16, 24 * k + 16);
    Canvas c(im);
    Portraits::portrait(c, i, 8, 8, k);
    return im;
}

// Folds the channels in row order, so position counts as well as colour. The unsigned product
// wraps by definition. The image size is not folded in, so compare images of one size.
uint64_t digest(const Image& im) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const Rgba8 p = im.get(x, y);
            for (uint8_t b : {p.r, p.g, p.b, p.a}) h = (h ^ b) * 1099511628211ull;
        }
    return h;
}

TEST(Portraits, EveryRowIsFullAndEveryCharacterHasAColour) {
    for (int i = 0; i < Portraits::COUNT; ++i) {
        const SpriteColors cols = Portraits::colours_of(i);
        // Pal::sprite skips keys its table lacks, so a mistyped character would leave a silent
        // hole in a face. A row must also be exactly 24 characters.
        for (int j = 0; j < Portraits::SIZE; ++j) {
            const std::string_view row = Portraits::PORTRAITS[i].rows[j];
            EXPECT_EQ(row.size(), 24u) << i << " row " << j;
            for (char ch : row)
                EXPECT_TRUE(ch == '.' || cols.find(ch)) << i << " row " << j << " '" << ch << "'";
        }
    }
}

// A colour a face declares is a feature of its look (an earring, a plume,
// a pendant): one its rows never use has gone missing from the drawing.
TEST(Portraits, EveryOwnColourIsDrawn) {
    for (int i = 0; i < Portraits::COUNT; ++i)
        for (const Portraits::Key& key : Portraits::PORTRAITS[i].cols) {
            // An entry whose character is 0 is an empty slot in the list, not a colour.
            if (!key.ch) continue;
            bool used = false;
            for (std::string_view row : Portraits::PORTRAITS[i].rows) used |= row.find(key.ch) != row.npos;
            EXPECT_TRUE(used) << i << " '" << key.ch << "'";
        }
}

TEST(Portraits, FrameOutlineWoodLitTopGoldFilletThenDuskGround) {
    RecordingSurface rec;
    Portraits::portrait(rec, 0, 100, 50, 2);
    // The four frame calls and the 48 ground rows of scale 2 are indexed below, so a shorter
    // recording must stop the test here.
    ASSERT_GE(rec.calls.size(), 4u + 48u);
    // Around a 48 pixel picture at (100, 50) the outline starts 4 out and is 56 wide, the wood 3
    // out and 54 wide, and the fillet 1 out and 50 wide. Each covers the middle of the one before,
    // so the order matters.
    EXPECT_EQ(rec.calls[0].r, (Rect{96, 46, 56, 56}));
    EXPECT_EQ(rec.calls[0].c, Color::rgb(0x1c110a));
    EXPECT_EQ(rec.calls[1].r, (Rect{97, 47, 54, 54}));
    EXPECT_EQ(rec.calls[1].c, Color::rgb(0x6b4226));
    EXPECT_EQ(rec.calls[2].r, (Rect{97, 47, 54, 1}));
    EXPECT_EQ(rec.calls[2].c, Color::rgb(0x9a6a3e));
    EXPECT_EQ(rec.calls[3].r, (Rect{99, 49, 50, 50}));
    EXPECT_EQ(rec.calls[3].c, Color::rgb(0xa8781a));
    for (int j = 0; j < 48; ++j) {
        EXPECT_EQ(rec.calls[4 + j].r, (Rect{100, 50.0 + j, 48, 1})) << j;
        // Row j is blended by j / 48: the first row is the pure upper colour, and the last, at 47
        // / 48, stops just short of the lower one.
        EXPECT_EQ(rec.calls[4 + j].c, blend(Color::rgb(0x3a4a6a), Color::rgb(0xc8805a), j / 48.0)) << j;
    }
    // Everything after the ground is the face, inside the picture.
    for (size_t n = 52; n < rec.calls.size(); ++n) {
        const Rect& r = rec.calls[n].r;
        EXPECT_TRUE(r.x >= 100 && r.y >= 50 && r.x + r.w <= 148 && r.y + r.h <= 98) << n;
    }
}

// The framed picture is 24k + 8 square and covers it whole, at every scale.
TEST(Portraits, EachFaceFillsItsFrameAndNothingElse) {
    for (int k : {1, 2, 3})
        for (int i = 0; i < Portraits::COUNT; ++i) {
            const Image im = drawn(i, k);
            const Pixels ink = inked(im);
            const int side = 24 * k + 8;
            EXPECT_EQ(ink.size(), static_cast<size_t>(side * side)) << i << " k " << k;
            // The set sorts by x, then y, so begin is the top of the leftmost column and rbegin
            // the bottom of the rightmost.
            EXPECT_EQ(*ink.begin(), (std::pair{4, 4}));
            EXPECT_EQ(*ink.rbegin(), (std::pair{4 + side - 1, 4 + side - 1}));
        }
}

TEST(Portraits, FramedSizeIs32AtScale1And56AtScale2) {
    for (auto [k, side] : {std::pair{1, 32}, std::pair{2, 56}}) {
        const Pixels ink = inked(drawn(3, k));
        EXPECT_EQ(ink.begin()->first, 4);
        EXPECT_EQ(ink.rbegin()->first - ink.begin()->first + 1, side);
    }
}

// The last of the faces has index 18. The 64-bit extremes must be clamped before any narrowing, or
// they could wrap to some other face.
TEST(Portraits, IndexIsClampedToTheTable) {
    for (auto [i, as] : {std::pair<int64_t, int64_t>{-5, 0}, {-1, 0}, {99, 18}, {19, 18},
                         {std::numeric_limits<int64_t>::min(), 0}, {std::numeric_limits<int64_t>::max(), 18}})
        EXPECT_EQ(digest(drawn(i, 1)), digest(drawn(as, 1))) << i;
}

TEST(Portraits, ScaleOutOfRangeOrCornerNowhereDrawsNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    for (auto [x, y] : {std::pair{std::nan(""), 10.0}, {10.0, inf}, {-inf, 0.0}}) {
        RecordingSurface rec;
        Portraits::portrait(rec, 2, x, y, 2);
        EXPECT_TRUE(rec.calls.empty());
    }
    {
        // Far off but finite: drawn where it is asked, without overflow.
        RecordingSurface rec;
        Portraits::portrait(rec, 2, 1e300, -1e300, 1);
        ASSERT_FALSE(rec.calls.empty());
        // A finite corner is held to a million, and the outline starts 4 to its left.
        EXPECT_EQ(rec.calls[0].r.x, 1e6 - 4);
    }
    // Unlike the index, a scale outside the range is refused, not clamped: 0 and 65 both draw
    // nothing.
    for (int k : {0, -2, 65, std::numeric_limits<int>::max()}) {
        RecordingSurface rec;
        Portraits::portrait(rec, 4, 10, 10, k);
        EXPECT_TRUE(rec.calls.empty()) << k;
    }
}

// Each captain is a face of his own, at the size of the allies' row too.
TEST(Portraits, EveryFaceDiffersFromEveryOther) {
    std::set<uint64_t> seen;
    for (int i = 0; i < Portraits::COUNT; ++i) EXPECT_TRUE(seen.insert(digest(drawn(i, 1))).second) << i;
}

TEST(Portraits, SameCallSamePicture) {
    for (int i = 0; i < Portraits::COUNT; ++i) EXPECT_EQ(digest(drawn(i, 2)), digest(drawn(i, 2))) << i;
}

// The grey captain's own skin replaces the shared one only in his copy.
TEST(Portraits, OwnColoursDoNotLeakIntoTheNextFace) {
    // Face 8 is drawn right after face 7, whose table replaces 's'. If the shared colours were
    // changed in place, face 8 would lose its 0xf0c08a skin and the count below would drop to 0.
    const Image grey = drawn(7, 1), next = drawn(8, 1);
    int grey_skin = 0, next_skin = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            grey_skin += grey.get(x, y) == rgb(0xf0c08a);
            next_skin += next.get(x, y) == rgb(0xf0c08a);
        }
    EXPECT_EQ(grey_skin, 0);
    EXPECT_GT(next_skin, 40);
    EXPECT_EQ(*Portraits::colours_of(7).find('s'), Color::rgb(0x9aa89a));
    EXPECT_EQ(*Portraits::colours_of(8).find('s'), Color::rgb(0xf0c08a));
    EXPECT_EQ(*Portraits::colours_of(13).find('S'), Color::rgb(0xb0a0b8));
}

TEST(Portraits, ScaledFaceIsTheSmallFaceBlownUp) {
    for (int i = 0; i < Portraits::COUNT; ++i) {
        const Image one = drawn(i, 1), three = drawn(i, 3);
        int wrong = 0;
        // The ground differs between scales; compare the face cells only.
        const SpriteColors cols = Portraits::colours_of(i);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                // One cell becomes a 3 by 3 block: cell (2, 5) sits at (10, 13) in the small image
                // and covers 14 to 16 by 23 to 25 in the large one.
                if (!cols.find(Portraits::PORTRAITS[i].rows[y][x])) continue;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 3; ++dx)
                        wrong += three.get(8 + 3 * x + dx, 8 + 3 * y + dy) != one.get(8 + x, 8 + y);
            }
        EXPECT_EQ(wrong, 0) << i;
    }
}
}  // namespace
