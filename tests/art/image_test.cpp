/*
 * Checks the in-memory pixel store and the two types built on it, the texture handle and the frame
 * buffer with its canvas. Cutting, mirroring and resizing are compared with one 3 × 2 strip, while
 * compositing and the screen are read back as exact channel values. Each test builds its own
 * images, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "art/image.h"
#include "art/screen.h"

namespace {
const Rgba8 R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255};

Image strip() {  // 3 × 2: R G B / B G R
    Image im(3, 2);
    im.set(0, 0, R), im.set(1, 0, G), im.set(2, 0, B);
    im.set(0, 1, B), im.set(1, 1, G), im.set(2, 1, R);
    return im;
}
}  // namespace

TEST(Image, PixelsOutsideReadTransparentAndIgnoreWrites) {
    Image im(2, 2, R);
    EXPECT_EQ(im.get(-1, 0), Rgba8{});
    EXPECT_EQ(im.get(2, 1), Rgba8{});
    im.set(5, 5, G);
    im.set(-1, -1, G);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(im.get(x, y), R);
    EXPECT_EQ(im.pitch(), 8);
    EXPECT_TRUE(Image(-3, 4).empty());
    EXPECT_TRUE(Image(0, 4).empty());
}

TEST(Image, CutClampsToTheImage) {
    const Image im = strip();
    // Keeps columns 1 and 2 of the strip, so (1, 1) of the cut is (2, 1) of the source, red.
    const Image a = im.cut({1, 0, 2, 2});
    ASSERT_EQ(a.width(), 2);
    EXPECT_EQ(a.get(0, 0), G);
    EXPECT_EQ(a.get(1, 1), R);
    const Image b = im.cut({-5, -5, 100, 100});
    EXPECT_EQ(b, im);
    // Column 3 is one past the last, so nothing overlaps.
    EXPECT_TRUE(im.cut({3, 0, 4, 4}).empty());
    EXPECT_TRUE(im.cut({1, 1, -2, 5}).empty());
}

TEST(Image, MirrorAndNearestResize) {
    const Image im = strip();
    const Image h = im.mirrored(true, false);
    EXPECT_EQ(h.get(0, 0), B);
    EXPECT_EQ(h.get(2, 0), R);
    const Image v = im.mirrored(false, true);
    EXPECT_EQ(v.get(0, 0), B);
    const Image big = im.resized(6, 2);
    const Rgba8 row0[] = {R, R, G, G, B, B};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(big.get(x, 0), row0[x]) << x;
    // The middle column is green in both rows, so the result does not depend on the row sampled.
    const Image small = im.resized(1, 1);
    EXPECT_EQ(small.get(0, 0), G);  // the centre texel
    EXPECT_TRUE(im.resized(0, 3).empty());
    EXPECT_TRUE(Image().resized(3, 3).get(0, 0) == Rgba8{});
}

TEST(Image, CompositeIsSourceOverAndClipped) {
    Image dst(2, 2, Rgba8{0, 0, 0, 255});
    Image src(2, 2, Rgba8{255, 255, 255, 128});
    src.set(1, 1, Rgba8{});
    // Only the source's (0, 0) lands inside, at (1, 1): white at 128/255 over opaque black gives
    // 128, and alpha stays 255.
    dst.composite(src, 1, 1);
    EXPECT_EQ(dst.get(0, 0), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(dst.get(1, 1), (Rgba8{128, 128, 128, 255}));
    dst.composite(src, -10, 40);  // entirely outside
}

TEST(Texture, IdsAreUniqueAndKeepTheImage) {
    const Texture a(Image(2, 2, R)), b(Image(2, 2, R));
    EXPECT_NE(a.id(), 0u);
    EXPECT_NE(a.id(), b.id());
    const Texture copy = a;
    EXPECT_EQ(copy.id(), a.id());
    EXPECT_EQ(copy.image(), a.image());
    EXPECT_EQ(a.image()->get(1, 1), R);
    // Id 0 marks the empty texture.
    EXPECT_EQ(Texture().id(), 0u);
    EXPECT_FALSE(Texture());
}

TEST(Screen, IsACanvasOverTheFrameBuffer) {
    Screen s;
    EXPECT_EQ(s.image().width(), 640);
    EXPECT_EQ(s.image().height(), 360);
    EXPECT_EQ(s.pitch(), 640 * 4);
    EXPECT_EQ(s.pixels(), reinterpret_cast<const uint8_t*>(s.image().data()));
    // A leftover shift: unless begin_frame resets it, the red pixel lands at x 101.
    s.canvas().set_transform({100, 0});
    s.begin_frame(Color::rgb(0x102030));
    s.canvas().fill_rect({1, 2, 1, 1}, Color::rgb(0xff0000));
    EXPECT_EQ(s.image().get(1, 2), (Rgba8{255, 0, 0, 255}));  // the transform was reset
    EXPECT_EQ(s.pixels()[0], 0x10);
    EXPECT_EQ(s.pixels()[1], 0x20);
    EXPECT_EQ(s.pixels()[2], 0x30);
    EXPECT_EQ(s.pixels()[3], 0xff);
}
