/*
 * Exercises the canvas's basic drawing calls in fixed areas of one sheet: rectangles, lines,
 * sprites, triangles, textures, text and a tinted off-screen canvas. The shapes are picked so that
 * a mistake shows to the eye, such as a seam, a double-painted edge or a wrong mirroring. Several
 * blocks change the transform of the shared canvas and must reset it before the next block, whose
 * coordinates are those of the sheet.
 */
#include <cmath>
#include <string>

#include "art/card_art.h"
#include "art/pal.h"
#include "art/pixel_font.h"
#include "sheets.h"

namespace {
const Color LABEL = Color::rgb(0xc9c1d6);

// The red band on the left and the arrow pointing right make the picture differ from its mirror
// image. All drawing must come before the move, which hands the image over to the texture.
Texture sample_texture() {
    // A little flag with an arrow: shows mirroring and cutting at a glance.
    Image im(16, 12, Rgba8{0, 0, 0, 0});
    Canvas c(im);
    Pal::r(c, 0, 0, 16, 12, Color::rgb(0x2c5aa0));
    Pal::r(c, 0, 4, 16, 4, Color::rgb(0xf2ead8));
    Pal::r(c, 0, 0, 4, 12, Color::rgb(0xb8322a));
    Pal::line(c, {6, 6}, {13, 6}, Pal::INK);
    Pal::line(c, {13, 6}, {10, 3}, Pal::INK);
    Pal::line(c, {13, 6}, {10, 9}, Pal::INK);
    return Texture(std::move(im));
}
}  // namespace

void sheet_primitives(Canvas& c) {
    // Rectangles, opaque and translucent, over a checker.
    CardArt::text(c, {8, 12}, "r / frame / alpha", LABEL);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 12; ++i)
            Pal::r(c, 8 + i * 8, 18 + j * 8, 8, 8, (i + j) % 2 ? Color::rgb(0x555555) : Color::rgb(0x999999));
    Pal::r(c, 12, 22, 30, 20, Pal::GOLD);
    Pal::r(c, 30, 30, 30, 20, Pal::BLUE.at_alpha(0.5));
    Pal::r(c, 50, 40, 40, 18, Pal::FIRE[3].at_alpha(0.25));
    Pal::frame(c, {110, 18, 40, 30}, Pal::GOLD);
    Pal::frame(c, {116, 24, 28, 18}, Color{1, 1, 1, 0.5});
    // The smallest frames: 2 by 2 and 1 by 5 have no inside, so opposite edges touch or coincide.
    Pal::frame(c, {156, 18, 2, 2}, Pal::GOLD);
    Pal::frame(c, {162, 18, 1, 5}, Pal::GOLD);

    // Lines in every direction from one centre, and a shallow staircase.
    CardArt::text(c, {200, 12}, "line", LABEL);
    // Steps of 15 degrees. As y grows downwards, k = 6 points down and ends at (240, 80). Dividing
    // by 23 lets the last line reach the full end colour.
    for (int k = 0; k < 24; ++k) {
        const double a = k * 3.14159265 / 12;
        Pal::line(c, {240, 50}, {240 + 30 * std::cos(a), 50 + 30 * std::sin(a)}, Pal::lerp_col(Pal::GOLD, Pal::FIRE[3], k / 23.0));
    }
    Pal::line(c, {280, 22}, {360, 40}, Pal::WATER_HI);
    Pal::line(c, {280, 70}, {300, 22}, Pal::WATER_HI);

    // Sprites, plain and mirrored.
    CardArt::text(c, {380, 12}, "sprite", LABEL);
    static constexpr std::string_view GULL[] = {
        "..kk.......kk..",
        ".kwwk.....kwwk.",
        "k...wk...kw...k",
        ".....wkokw.....",
        "......kwk......",
    };
    const SpriteColors gull = {{'k', Pal::INK}, {'w', Color::rgb(0xf2ead8)}, {'o', Pal::GOLD}};
    for (int i = 0; i < 3; ++i) {
        // The gull reads the same from both sides, so the mirrored copies below should match the
        // plain ones; a shift would betray a mirroring that is off by a column.
        Pal::sprite(c, 380 + i * 20, 22, GULL, gull);
        Pal::sprite(c, 380 + i * 20, 32, GULL, gull, true);
    }

    // Triangles: a fan of translucent triangles sharing edges (no seams).
    CardArt::text(c, {8, 100}, "triangles", LABEL);
    // Each triangle's second angle is computed just as the next one's first, so neighbours share
    // exact corners. At half alpha, a pixel painted twice along an edge would show brighter and a
    // missed one darker.
    for (int k = 0; k < 8; ++k) {
        const double a0 = k * 3.14159265 / 4, a1 = (k + 1) * 3.14159265 / 4;
        const Vec2 tri[] = {{60, 150}, {60 + 40 * std::cos(a0), 150 + 40 * std::sin(a0)},
                            {60 + 40 * std::cos(a1), 150 + 40 * std::sin(a1)}};
        c.fill_polygon(tri, Color{1, 1, 1, 0.5});
    }
    // A square cut along its diagonal from (120, 112) to (180, 172); the two halves should read as
    // one even blue.
    const Vec2 sq1[] = {{120, 112}, {180, 112}, {180, 172}}, sq2[] = {{120, 112}, {180, 172}, {120, 172}};
    c.fill_polygon(sq1, Pal::BLUE.at_alpha(0.5));
    c.fill_polygon(sq2, Pal::BLUE.at_alpha(0.5));

    // Textures: plain, mirrored, region, stretched, faded, squashed.
    CardArt::text(c, {200, 100}, "textures", LABEL);
    const Texture t = sample_texture();
    c.blit(t, {200, 110});
    // With x negated, local -16 lands on 252 and local 0 on 236, so the mirrored flag fills 236 to
    // 252. Blitting at local 0 instead would put it over the plain one.
    c.set_transform({236, 110}, 0, {-1, 1});
    c.blit(t, {-16, 0});
    c.set_transform({0, 0});
    c.blit_region(t, {252, 110, 8, 12}, {8, 0, 8, 12});  // the right half
    c.blit_region(t, {266, 110, 48, 36}, {0, 0, 16, 12});
    c.blit_region(t, {330, 110, 32, 24}, {0, 0, 16, 12}, Color{1, 1, 1, 0.4});
    for (int i = 0; i < 5; ++i) {
        // The widths go 1, 0.76, 0.52, 0.28 and 0.04; the floor of 0.02 would only matter with
        // more or larger steps, where it keeps the scale from reaching zero or turning negative.
        // Drawing from local -8 to 8 squashes each flag about its middle.
        const double s = 1 - i * 0.24;
        c.set_transform({390 + i * 24.0, 110}, 0, {std::max(s, 0.02), 1});
        c.blit_region(t, {-8, 0, 16, 12}, {0, 0, 16, 12});
    }
    c.set_transform({0, 0});

    // Text at 1× and 2×, under a mirroring transform (still runs right).
    CardArt::text(c, {200, 170}, "Texte 1:1", Pal::GOLD);
    CardArt::text(c, {280, 175}, "2:1", Pal::GOLD, 22, Pal::INK);
    c.set_transform({420, 170}, 0, {-1, 1});
    CardArt::text(c, {0, 0}, "miroir", Pal::WATER_HI);
    c.set_transform({0, 0});

    // A tinted canvas over a sub-image, baked and blitted back.
    CardArt::text(c, {8, 212}, "Canvas teinté, translaté", LABEL);
    Image baked(80, 40, Rgba8{0, 0, 0, 0});
    // The translation brings (100, 50) to the image's corner, so the 80 by 40 board fills it
    // exactly and the text at (106, 74) starts at (6, 24). The tint belongs to this canvas, so it
    // is already in the pixels when they are blitted.
    Canvas bc(baked, Affine::translate(-100, -50), Color{1, 0.8, 0.6, 1});
    Pal::r(bc, 100, 50, 80, 40, Pal::WOOD);
    Pal::frame(bc, {100, 50, 80, 40}, Pal::WOOD_LIGHT);
    CardArt::text(bc, {106, 74}, "Taverne", Color::rgb(0xf2ead8));
    c.blit(Texture(std::move(baked)), {8, 220});
}
