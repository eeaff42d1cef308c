// The screen: the 640 × 360 logical frame buffer and the Canvas that every
// frame is drawn with. The host uploads pixels() (RGBA bytes, R first, rows
// pitch() bytes apart, SDL_PIXELFORMAT_RGBA32) to one streaming texture per
// frame and scales it to the window with nearest sampling.
#pragma once

#include <cstdint>

#include "art/canvas.h"
#include "art/image.h"
#include "rules/geo.h"

class Screen {
public:
    static constexpr int W = Geo::W;
    static constexpr int H = Geo::H;

    Screen() : img_(W, H, Rgba8{0, 0, 0, 255}), canvas_(img_) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Starts a frame: the transform reset and the buffer cleared to `bg`.
    void begin_frame(const Color& bg = {0, 0, 0, 1}) {
        canvas_.set_transform({0, 0});
        img_.fill(Rgba8::of(bg));
    }

    Canvas& canvas() { return canvas_; }
    Image& image() { return img_; }
    const Image& image() const { return img_; }
    const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(img_.data()); }
    int pitch() const { return img_.pitch(); }

private:
    Image img_;
    Canvas canvas_;
};
