// The backdrop of the match screen, and of every menu behind it: sky, day
// cycle, sea, weather, floating things and harbours.
#pragma once

#include "art/color.h"
#include "art/surface.h"

class SeaArt {
public:
    // A filled disc of real radius r around the real point (x, y), one
    // rectangle per row; radius 0 draws nothing.
    static void _disc(DrawingSurface& c, double x, double y, double r, const Color& col);
};
