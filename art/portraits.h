// The framed faces of the captains the player meets and of the story's
// allies: 24 × 24 pixel sprites drawn at a whole-number scale inside a
// wooden and gold frame, over a dusk gradient.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "art/color.h"
#include "art/pal.h"
#include "art/surface.h"

class Portraits {
public:
    static constexpr int COUNT = 19;
    static constexpr int SIZE = 24;  // sprite side in pixels
    static constexpr int FRAME = 4;  // frame width outside the picture

    struct Key {
        char ch = 0;  // 0: unused slot
        uint32_t rgb = 0;
    };
    struct Face {
        std::array<Key, 12> cols;  // laid over FACE_COLS
        std::array<std::string_view, SIZE> rows;
    };

    // The colour keys every face shares: outline, skin, shade, eyes,
    // whites, mouth, lips and cheeks.
    static const std::array<Key, 7> FACE_COLS;
    static const std::array<Face, COUNT> PORTRAITS;

    // Face i's colour table: FACE_COLS with its own keys laid over a copy.
    // i is clamped to 0..COUNT-1.
    static SpriteColors colours_of(int64_t i);

    // Portrait i (clamped to 0..COUNT-1) with the picture's top-left corner
    // at (x, y), each pixel a k × k square; the frame lies 4 pixels outside.
    // A scale outside 1..64 or a corner at no finite point draws nothing.
    static void portrait(DrawingSurface& c, int64_t i, double x, double y, int k = 2);
};
