/*
 * Makes, blends, cuts, mirrors and resizes pixel images, and wraps finished ones as textures. The
 * operations clip first and then work on whole rows, so the inner loops need no bounds tests.
 * Cutting, mirroring and resizing return new images and leave the source alone, while fill and
 * composite write in place.
 */
#include "art/image.h"

#include <algorithm>
#include <atomic>

Image::Image(int w, int h, Rgba8 fill)
    : w_(std::max(0, w)), h_(std::max(0, h)), px_(static_cast<size_t>(w_) * h_, fill) {
    // Both sides become 0 together, so a 0 × 5 image equals any other empty one.
    if (w_ == 0 || h_ == 0) w_ = h_ = 0;
}

void Image::fill(Rgba8 p) { std::fill(px_.begin(), px_.end(), p); }

void Image::composite(const Image& src, int x, int y) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(w_, x + src.width()), y1 = std::min(h_, y + src.height());
    for (int py = y0; py < y1; ++py) {
        Rgba8* d = row(py);
        const Rgba8* s = src.row(py - y);
        for (int px = x0; px < x1; ++px) {
            const Rgba8 t = s[px - x];
            if (t.a == 255)
                d[px] = t;
            else if (t.a != 0)
                SourceOver(t).over(d[px]);
        }
    }
}

Image Image::cut(PixRect r) const {
    const int x0 = std::clamp(r.x, 0, w_), y0 = std::clamp(r.y, 0, h_);
    // A cut from x = -5 with width 20 keeps columns 0 to 14; a width of 0 or less gives an empty
    // image.
    const int x1 = std::clamp(r.w > 0 ? r.x + r.w : r.x, x0, w_);
    const int y1 = std::clamp(r.h > 0 ? r.y + r.h : r.y, y0, h_);
    Image out(x1 - x0, y1 - y0);
    for (int y = 0; y < out.height(); ++y)
        std::copy_n(row(y0 + y) + x0, out.width(), out.row(y));
    return out;
}

Image Image::mirrored(bool horizontal, bool vertical) const {
    Image out(w_, h_);
    for (int y = 0; y < h_; ++y) {
        const Rgba8* s = row(vertical ? h_ - 1 - y : y);
        Rgba8* d = out.row(y);
        if (horizontal)
            std::reverse_copy(s, s + w_, d);
        else
            std::copy_n(s, w_, d);
    }
    return out;
}

Image Image::resized(int w, int h) const {
    Image out(w, h);
    if (out.empty() || empty()) return out;
    for (int y = 0; y < out.height(); ++y) {
        // Samples at pixel centres: shrinking 4 rows to 2 reads rows 1 and 3.
        const int sy = std::min(h_ - 1, static_cast<int>((y + 0.5) * h_ / out.height()));
        const Rgba8* s = row(sy);
        Rgba8* d = out.row(y);
        for (int x = 0; x < out.width(); ++x)
            d[x] = s[std::min(w_ - 1, static_cast<int>((x + 0.5) * w_ / out.width()))];
    }
    return out;
}

namespace {
uint64_t next_texture_id() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough, since ids need only differ.
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Texture::Texture(Image img) : Texture(std::make_shared<const Image>(std::move(img))) {}

Texture::Texture(std::shared_ptr<const Image> img) : id_(next_texture_id()), img_(std::move(img)) {
    // Id 0 stays reserved for textures without an image.
    if (!img_) id_ = 0;
    opaque_ = img_ && !img_->empty() &&
              std::all_of(img_->data(), img_->data() + static_cast<size_t>(img_->width()) * img_->height(),
                          [](Rgba8 p) { return p.a == 255; });
}
