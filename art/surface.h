// The drawing surface: the first argument of every drawing routine. The
// routines only call these operations and never ask what they draw on: the
// screen (a Canvas over the frame buffer), a Canvas baking into an image,
// or a recorder that offers fill_rect alone.
#pragma once

#include <span>
#include <string_view>

#include "art/color.h"
#include "art/geom.h"

class Font;
class Texture;

enum class TextAlign { left, center, right };

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Fills the rectangle, taken through the current transform: the pixels
    // whose centres fall inside it are composited with the colour.
    virtual void fill_rect(const Rect& r, const Color& colour) = 0;

    // Writes the text with the left end of its baseline at pos. Callers pass
    // left alignment and width -1; size 11 draws the font 1:1, 22 doubles it.
    virtual void draw_text(const Font& font, Vec2 pos, std::string_view text, TextAlign align,
                           double width, double size, const Color& colour) {
        (void)font, (void)pos, (void)text, (void)align, (void)width, (void)size, (void)colour;
    }
    // The whole texture at its own size, top-left corner at pos.
    virtual void blit(const Texture& tex, Vec2 pos, const Color& mult = WHITE) {
        (void)tex, (void)pos, (void)mult;
    }
    // The source part of the texture stretched over r, texels × mult.
    virtual void blit_region(const Texture& tex, const Rect& r, const Rect& src,
                             const Color& mult = WHITE) {
        (void)tex, (void)r, (void)src, (void)mult;
    }
    // Even-odd fill of the polygon (callers pass triangles).
    virtual void fill_polygon(std::span<const Vec2> points, const Color& colour) {
        (void)points, (void)colour;
    }
    // Replaces the current transform: p is drawn at pos + R(rotation)(scale × p).
    virtual void set_transform(Vec2 pos, double rotation = 0, Vec2 scale = {1, 1}) {
        (void)pos, (void)rotation, (void)scale;
    }
};
