// The software rasteriser: a drawing surface that paints into an RGBA image.
// The screen is one of these over the frame buffer (art/screen.h), so what
// a test draws into an image is exactly what the player sees.
//
// Shapes cover the pixels whose centres fall inside them after the
// transform; colours are composited source-over on straight alpha; textures
// are sampled nearest-pixel; everything is clipped to the image.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "art/image.h"
#include "art/surface.h"

class Canvas final : public DrawingSurface {
public:
    // Draws into `img` (not owned; it must outlive the canvas) through `base`,
    // every colour multiplied by `tint`.
    explicit Canvas(Image& img, const Affine& base = {}, const Color& tint = WHITE);
    static Canvas on(Image& img, const Affine& base = {}, const Color& tint = WHITE) {
        return Canvas(img, base, tint);
    }

    void set_transform(Vec2 pos, double rotation = 0, Vec2 scale = {1, 1}) override;
    void fill_rect(const Rect& r, const Color& colour) override;
    void blit(const Texture& tex, Vec2 pos, const Color& mult = WHITE) override;
    void blit_region(const Texture& tex, const Rect& r, const Rect& src,
                     const Color& mult = WHITE) override;
    // Alignment and width are ignored: text always runs right from pos.
    void draw_text(const Font& font, Vec2 pos, std::string_view text, TextAlign align,
                   double width, double size, const Color& colour) override;
    void fill_polygon(std::span<const Vec2> points, const Color& colour) override;

    Image& image() { return *img_; }
    const Affine& base() const { return base_; }
    const Affine& local() const { return local_; }
    const Affine& xf() const { return xf_; }  // base × local
    const Color& tint() const { return tint_; }

    // The whole pixels a rectangle covers under the current transform.
    PixRect _pixels(const Rect& r) const;
    // Clipped fill of whole pixels: opaque colours replace (a row fill),
    // translucent ones composite, alpha ≤ 0 does nothing. No tint applied.
    void _fill(PixRect p, const Color& c);

    // The class-wide cache of prepared (cut, resized, mirrored, multiplied)
    // texture images: emptied whole when a new entry is stored while it
    // holds more than TEX_CACHE_LIMIT, or when the new entry would take its
    // images past TEX_CACHE_BYTES (some seventy full screens).
    static constexpr size_t TEX_CACHE_LIMIT = 4000;
    static constexpr size_t TEX_CACHE_BYTES = size_t{64} << 20;
    static size_t tex_cache_size();
    static size_t tex_cache_bytes();
    static void clear_tex_cache();

private:
    void _blit(const Texture& tex, const Rect& r, const Color& mult, const Rect* src);
    void _blit_rotated(const Image& im, PixRect sr, const Rect& r, const Color& m);
    void _fill_rotated(const Rect& r, const Color& c);

    Image* img_;
    Affine base_, local_, xf_;
    Color tint_;
    std::vector<Vec2> pts_;  // reused by fill_polygon
    std::vector<double> xs_;
};
