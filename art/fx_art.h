// The two hand-drawn animations of the match effects, an explosion and a
// splash of water, each at two sizes: strips of eight frames in pixel rows,
// made into textures the first time they are drawn.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "art/color.h"
#include "art/geom.h"
#include "art/image.h"
#include "art/surface.h"

class FxArt {
public:
    struct Key {
        char ch;
        uint32_t rgb;
    };
    struct Sheet {
        std::string_view name;
        int w, h, n;
        std::span<const Key> cols;
        std::span<const std::string_view> rows;  // h rows of w × n characters
    };
    // "boom", "boom_petit", "gerbe", "gerbe_petite".
    static std::span<const Sheet> sheets();
    // The sheet of a name; none for any other name.
    static const Sheet* sheet(std::string_view name);

    // The sheet's texture, built on the first call; an empty texture for an
    // unknown name. Only the main thread draws effects: the cache is not guarded.
    static const Texture& tex(std::string_view name);
    // Frame k (clamped to the strip) centred on pos, or standing on pos (its
    // lowest drawn row on pos's row) on the water, at opacity a. Unknown
    // names draw nothing.
    static void frame(DrawingSurface& c, std::string_view name, int k, Vec2 pos, double a = 1,
                      bool on_water = false);
    // How many times a texture was built, for tests.
    static int _built();
};
