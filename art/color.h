// Colours of the art: red, green, blue and alpha as reals from 0 to 1, with
// straight (not premultiplied) alpha, and the few operations every drawing
// routine uses on them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

struct Color {
    double r = 0, g = 0, b = 0, a = 0;

    // 0xRRGGBB, opaque.
    static constexpr Color rgb(uint32_t v) {
        return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1.0};
    }
    // 0xRRGGBBAA.
    static constexpr Color rgba(uint32_t v) {
        return {((v >> 24) & 255) / 255.0, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0,
                (v & 255) / 255.0};
    }

    constexpr bool operator==(const Color&) const = default;

    // Red, green and blue moved toward white by f; alpha kept.
    constexpr Color lightened(double f) const {
        return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a};
    }
    // Red, green and blue moved toward black by f; alpha kept.
    constexpr Color darkened(double f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
    constexpr Color at_alpha(double na) const { return {r, g, b, na}; }
    // Channel by channel, alpha included (tints and colour multipliers).
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color CLEAR{0, 0, 0, 0};

// Every channel a + (b - a) * t, unclamped.
constexpr Color blend(const Color& a, const Color& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A real channel to 8 bits. Rounds half up (x * 255 + 0.5, floored) so that
// 232/255 comes back as 232, not 231; out-of-range values and NaN clamp.
inline uint8_t to8(double x) {
    if (!(x > 0)) return 0;
    if (x >= 1) return 255;
    return static_cast<uint8_t>(std::floor(x * 255.0 + 0.5));
}
