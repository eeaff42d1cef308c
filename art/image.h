// RGBA images with 8 bits per channel, and textures: images made drawable.
//
// Pixels are stored row by row, top row first, four bytes per pixel in the
// byte order R, G, B, A (SDL_PIXELFORMAT_RGBA32), with no padding between
// rows: the row pitch is 4 × width bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "art/color.h"
#include "art/geom.h"

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;

    static Rgba8 of(const Color& c) { return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)}; }
    Color color() const { return {r / 255.0, g / 255.0, b / 255.0, a / 255.0}; }
};
static_assert(sizeof(Rgba8) == 4);

class Image {
public:
    Image() = default;
    // A w × h image filled with `fill` (transparent by default); negative
    // sizes count as 0.
    Image(int w, int h, Rgba8 fill = {});

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    int pitch() const { return w_ * 4; }  // bytes per row
    Rgba8* data() { return px_.data(); }
    const Rgba8* data() const { return px_.data(); }
    Rgba8* row(int y) { return px_.data() + static_cast<size_t>(y) * w_; }
    const Rgba8* row(int y) const { return px_.data() + static_cast<size_t>(y) * w_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    // Reading outside the image gives transparent black; writing there does nothing.
    Rgba8 get(int x, int y) const { return contains(x, y) ? px_[idx(x, y)] : Rgba8{}; }
    void set(int x, int y, Rgba8 p) {
        if (contains(x, y)) px_[idx(x, y)] = p;
    }
    void fill(Rgba8 p);

    // Source-over of `src` with its top-left corner at (x, y), clipped.
    void composite(const Image& src, int x, int y);
    // The part of the image inside r, clipped to the image (maybe empty).
    Image cut(PixRect r) const;
    Image mirrored(bool horizontal, bool vertical) const;
    // Nearest-pixel resize: target pixel i samples source ⌊(i + 0.5) × src / dst⌋.
    Image resized(int w, int h) const;

    bool operator==(const Image&) const = default;

private:
    size_t idx(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
    int w_ = 0, h_ = 0;
    std::vector<Rgba8> px_;
};

// Source-over on straight alpha, the one compositing rule of the art:
// out.a = d.a (1 - s.a) + s.a, out.rgb = (d d.a (1 - s.a) + s s.a) / out.a,
// and (0, 0, 0, 0) when out.a is 0. The source is prepared once per shape.
struct SourceOver {
    float pr, pg, pb;  // source colour × its alpha, in 0..255
    float sa, inv;     // source alpha and 1 - alpha

    // Channels are clamped to 0..1 first; NaN counts as 0.
    static double c01(double x) { return x > 0 ? (x < 1 ? x : 1) : 0; }
    explicit SourceOver(const Color& s)
        : pr(static_cast<float>(c01(s.r) * c01(s.a) * 255.0)),
          pg(static_cast<float>(c01(s.g) * c01(s.a) * 255.0)),
          pb(static_cast<float>(c01(s.b) * c01(s.a) * 255.0)),
          sa(static_cast<float>(c01(s.a))),
          inv(1.0f - sa) {}
    explicit SourceOver(Rgba8 s)
        : pr(s.r * (s.a / 255.0f)), pg(s.g * (s.a / 255.0f)), pb(s.b * (s.a / 255.0f)),
          sa(s.a / 255.0f), inv(1.0f - s.a / 255.0f) {}

    static uint8_t q(float v) {
        v += 0.5f;
        return v >= 255.0f ? 255 : v > 0.0f ? static_cast<uint8_t>(v) : 0;
    }
    void over(Rgba8& d) const {
        if (d.a == 255) {
            d = {q(d.r * inv + pr), q(d.g * inv + pg), q(d.b * inv + pb), 255};
            return;
        }
        const float w = (d.a / 255.0f) * inv;
        const float oa = w + sa;
        if (oa <= 0.0f) {
            d = {};
            return;
        }
        d = {q((d.r * w + pr) / oa), q((d.g * w + pg) / oa), q((d.b * w + pb) / oa), q(oa * 255.0f)};
    }
};

// An image made drawable. A texture keeps the image it was made from (the
// software canvas reads its texels) and an id that no other texture in the
// run ever gets, so caches can key on it safely. Copies share id and image.
// A default texture has no image and draws nothing.
class Texture {
public:
    Texture() = default;
    explicit Texture(Image img);
    explicit Texture(std::shared_ptr<const Image> img);

    uint64_t id() const { return id_; }
    const Image* image() const { return img_.get(); }
    const std::shared_ptr<const Image>& shared_image() const { return img_; }
    int width() const { return img_ ? img_->width() : 0; }
    int height() const { return img_ ? img_->height() : 0; }
    explicit operator bool() const { return img_ != nullptr; }
    // Whether every texel is opaque (known when the texture is made; the
    // image never changes after), so drawing it unfaded is a copy.
    bool opaque() const { return opaque_; }

private:
    uint64_t id_ = 0;
    std::shared_ptr<const Image> img_;
    bool opaque_ = false;
};
