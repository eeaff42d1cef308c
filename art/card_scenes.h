// The little animated scene of each card's picture, and the kit of props
// and figures the scenes are built from. Everything draws with Pal's
// primitives, which floor positions; the scenes clip nothing and keep
// inside their 70 × 28 rectangle by their own coordinates.
#pragma once

#include <array>
#include <string_view>

#include "art/color.h"
#include "art/geom.h"
#include "art/surface.h"

class CardScenes {
public:
    static constexpr Color K = Color::rgb(0x1a1423);  // outline
    static constexpr Color SKIN = Color::rgb(0xe8b48a);
    static constexpr Color WOOD = Color::rgb(0x8a5a32);
    static constexpr Color WOOD_D = Color::rgb(0x5a3a20);
    static constexpr Color WOOD_L = Color::rgb(0xb0804a);
    static constexpr Color IRON = Color::rgb(0x3a3e48);
    static constexpr Color IRON_L = Color::rgb(0x7a808c);
    static constexpr Color SHINE = Color::rgb(0xd8dce4);
    static constexpr Color GOLD = Color::rgb(0xf5d061);
    static constexpr Color GOLD_D = Color::rgb(0xb88a2a);
    static constexpr Color FIRE = Color::rgb(0xffb040);
    static constexpr Color FIRE_D = Color::rgb(0xe05020);
    static constexpr Color FLASH = Color::rgb(0xfff0a0);
    static constexpr Color SMOKE = Color::rgb(0xd8d0c8);
    static constexpr Color SMOKE_D = Color::rgb(0xa8a0a8);
    static constexpr Color SAIL = Color::rgb(0xe8e0c8);
    static constexpr Color SAIL_D = Color::rgb(0xb8ae98);
    static constexpr Color WATER = Color::rgb(0x69d2e7);

    // A figure's shirt number is taken modulo 5, its hat number modulo 4.
    static constexpr std::array<Color, 5> SHIRTS = {Color::rgb(0xe8e0d0), Color::rgb(0xc8402a),
                                                    Color::rgb(0x3a5aa0), Color::rgb(0x6a8a3a),
                                                    Color::rgb(0xd8a040)};
    static constexpr std::array<Color, 4> HATS = {Color::rgb(0xc8402a), Color::rgb(0x2a2030),
                                                  Color::rgb(0x3a5aa0), Color::rgb(0xe8e0d0)};
    static constexpr Color LEGS = Color::rgb(0x4a3a5a);
    static constexpr Color SHOES = Color::rgb(0x2a1a10);

    // Draws the scene of card `id` into r (70 × 28 on a card face) at time t
    // seconds; false, drawing nothing, for an id without a scene.
    static bool draw(DrawingSurface& c, std::string_view id, const Rect& r, double t);

    // A sailor with his feet on (x, y), 12 pixels from shoes to cap, facing
    // right for dir > 0. Poses: "stand", "cheer", "sing", "shoot", "swing",
    // "pull", "carry", "drink", "hammer" stand up; "fall" lies on his back,
    // "swim" swims; any other name stands. A negative hat is a bare head;
    // hat 1 is the wide hat.
    static void fig(DrawingSurface& c, double x, double y, std::string_view pose, int dir = 1,
                    int shirt = 0, int hat = 0, double t = 0);

    // A small distant two-masted ship floating on the sea line at x.
    static void far_ship(DrawingSurface& c, double x, double sea, int dir = -1,
                         const Color& hull = Color::rgb(0x2a1a22), const Color& sail = Color::rgb(0xc8b8a0),
                         bool fire = false);
    // Planks from row y to the bottom of r, across r.
    static void deck(DrawingSurface& c, const Rect& r, double y);
    static void cannon(DrawingSurface& c, double x, double y, int dir = 1);
    static void puff(DrawingSurface& c, double x, double y, double radius, bool flash = false);
    static void ball(DrawingSurface& c, double x, double y);
    // n coins in rows of four, each next row two to the left and two higher.
    static void coins(DrawingSurface& c, double x, double y, int n);
    static void chest(DrawingSurface& c, double x, double y, bool open = false);
    static void barrel(DrawingSurface& c, double x, double y);
    static void crate(DrawingSurface& c, double x, double y, double w = 8, double h = 7);
    // Its light flickers every 0.4 seconds.
    static void lantern(DrawingSurface& c, double x, double y, double t);
};
