// The little animated scene of each card's picture, and the kit of props
// and figures the scenes are built from.
#pragma once

#include <string_view>

#include "art/geom.h"
#include "art/surface.h"

class CardScenes {
public:
    // Draws the scene of card `id` into r (70 × 28 on a card face) at time t
    // seconds; false for an id without a scene.
    static bool draw(DrawingSurface& c, std::string_view id, const Rect& r, double t);
};
