// Ships and the people aboard. For now: the sailor, the one tiny figure
// every person of the game's scenes is drawn as (crews, rowers, swimmers,
// card pictures, the falling and cheering figures of the effects).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "art/color.h"
#include "art/geom.h"
#include "art/surface.h"

class SpriteColors;

// The parts of a sailor's look number (see ShipArt::look_parts).
struct SailorLook {
    int shirt = 0;  // into Pal::SHIRTS; 1 is the white shirt
    int hat = 0;    // into Pal::HATS: 0 red cap, 1 black brim, 2 blue cap, 3 none
    int skin = 0;   // into Pal::SKINS
    bool beard = false;
    bool kid = false;
    bool stripes = false;  // a blue stripe, shown on the white shirt only
    bool operator==(const SailorLook&) const = default;
};

enum class SailorPose { stand, walk, climb, cheer, pump, helm, row, port, swim, dead };

class ShipArt {
public:
    static constexpr Color SAILOR_OUTLINE = Color::rgb(0x1a1423);
    static constexpr Color BEARD = Color::rgb(0x4a2e1a);
    static constexpr Color HAIR = Color::rgb(0x3a2416);
    static constexpr Color POMPOM = Color::rgb(0xe9e4d8);
    static constexpr Color TROUSERS = Color::rgb(0x2b2a33);
    static constexpr Color HOT_SHIRT = Color::rgb(0xffe08a);
    static constexpr Color HOT_SKIN = Color::rgb(0xfff2c0);

    // Small sprites other drawings share (the chests of the sea and the card
    // pictures, the rum barrels, the skull of the black cards).
    static constexpr std::array<std::string_view, 4> CHEST = {".bbb.", "bbybb", "byyyb", "bbybb"};
    static constexpr std::array<std::string_view, 5> BARREL = {".bb.", "kkkk", "bbbb", "kkkk", ".bb."};
    static constexpr std::array<std::string_view, 5> SKULL = {".www.", "wwwww", "wkwkw", "wwwww", ".w.w."};
    static constexpr std::array<std::string_view, 5> WHEEL = {"k.k.k", ".kkk.", "kk.kk", ".kkk.", "k.k.k"};
    static const SpriteColors& chest_colors();   // "b" 6b3b1f, "y" Pal::GOLD
    static const SpriteColors& barrel_colors();  // "b" 8a5a2b, "k" Pal::IRON

    // The battle flags a card hoists: "noir", "rouge" and "or".
    static constexpr int PAV_W = 20, PAV_H = 13;
    struct PavStyle {
        std::string_view id;
        Color field, hem;
        std::span<const std::string_view> emblem;  // "w", "k", "y" inks; others clear
    };
    static std::span<const PavStyle> pav_styles();
    // The style of a flag id; none for "" and every unknown id.
    static const PavStyle* pav_style(std::string_view id);
    static constexpr Color PAV_INK_W = Color::rgb(0xf0ead8), PAV_INK_K = Color::rgb(0x3a2208),
                           PAV_INK_Y = Color::rgb(0xf2c94c);
    // The battle flag `id` waving at time t, its halyard at pos; the flag
    // hangs from pos toward -x. Unknown ids draw nothing.
    static void draw_pavillon(DrawingSurface& c, Vec2 pos, std::string_view id, double t);

    // Decodes a look number: from GameState::KID up a child with the parts
    // of look mod KID.
    static SailorLook look_parts(int64_t look);
    // A pose by name; any other name stands.
    static SailorPose sailor_pose(std::string_view name);

    // Draws the sailor with its feet just above pos (its lowest pixel row is
    // ⌊pos.y⌋ - 1), animated by t seconds; hot draws it white-hot; outline
    // surrounds it with a one-pixel dark margin.
    static void draw_sailor(DrawingSurface& c, Vec2 pos, int64_t look, SailorPose pose, double t,
                            bool hot = false, bool outline = false);
    static void draw_sailor(DrawingSurface& c, Vec2 pos, int64_t look, std::string_view pose, double t,
                            bool hot = false, bool outline = false) {
        draw_sailor(c, pos, look, sailor_pose(pose), t, hot, outline);
    }

private:
    static void _sailor_body(DrawingSurface& c, double x, double y, int64_t look, const SailorLook& lp,
                             SailorPose pose, double t, bool hot, const Color* replace);
};
