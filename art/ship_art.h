// Ships and the people aboard: one ship of a match drawn from its record in
// its own frame (x from stern to bow, y down from the water line, facing +x),
// its rig and flags, and the sailor, the one tiny figure every person of the
// game's scenes is drawn as (crews, rowers, swimmers, card pictures, the
// falling and cheering figures of the effects).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "art/color.h"
#include "art/geom.h"
#include "art/image.h"
#include "art/surface.h"
#include "rules/ship_types.h"

class SpriteColors;
class GameState;
struct ShipRecord;
struct HoleRecord;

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

// One figure to draw on board: [local position, look number, pose, hot].
struct SailorEntry {
    Vec2 pos;
    int64_t look = 0;
    std::string_view pose = "stand";
    bool hot = false;
};

// How draw_ship shows a ship this frame; every field has its calm default.
struct ShipDrawOptions {
    double t = 0;           // animation time, seconds
    double night = 0;       // night factor of the sky, 0 day to 1 night
    double wind_local = 0;  // the wind along the ship's own x axis
    std::span<const SailorEntry> sailors;
    std::optional<std::string_view> pav;  // battle flag shown; absent: the record's
    double pav_h = 1;                     // how far it is hoisted, 0..1
    std::string_view end_flag;            // "white" for a ship beaten by plunder
    double end_u = 1;                     // progress of the end-flag change, 0..1
};

class ShipArt {
public:
    // The ship types: the rules' own table, seen from the art.
    static constexpr int N_TYPES = ShipTypes::N_TYPES;
    static constexpr const auto& TYPE_NAMES = ShipTypes::TYPE_NAMES;
    static constexpr int type_of(int64_t type) { return ShipTypes::type_of(type); }
    static int type_of(const ShipRecord& sh);

    // The frame: stern and bow ends, where the texture holds the origin.
    static constexpr double STERN_X = -58, BOW_X = 58;
    static constexpr double CASTLE_X = -34, FORE_X = 36;
    static constexpr int HULL_W = 121, HULL_H = 50;
    static constexpr Vec2 HULL_ORIGIN = {60, 36};
    static constexpr size_t HULL_CACHE_MAX = 5 * 6 * 3 * 4;

    // Deck and hull profile (the type is clamped first).
    static double deck_top(double x, int type = 0);
    static double hull_top(double x, int type) { return deck_top(x, type); }
    static double castle_x(int type = 0);
    static double fore_x(int type = 0);
    static double stern_top(int type = 0) { return deck_top(-50, type); }
    static double hull_bottom(double x);
    static double hune_y(int m);

    // Crew posts: where crew member ci of a side stands (the point under its
    // feet), and the pose each post takes.
    static Vec2 post_pos(const GameState& g, int side, int ci);
    static std::string_view post_pose(int post, int port_deck = 1);
    static Vec2 hole_pos(const HoleRecord& h);

    // Ship `side` of match g, in the ship frame.
    static void draw_ship(DrawingSurface& c, const GameState& g, int side, const ShipDrawOptions& opt = {});
    // The hull mirrored under the water, twelve wavering rows from screen row top.
    static void reflection(DrawingSurface& c, const ShipRecord& sh, double t, double alpha,
                           double water_local, double top);

    // The hull texture of a look, painted on first use and kept for the run.
    static std::string hull_key(const ShipRecord& sh);
    static const Texture& hull_texture(const ShipRecord& sh);
    static size_t hull_cache_size();
    static Image _paint_hull(int hull, int stripe, int trim, int type);

    // Rig and flags.
    static int pavillon_mast(const ShipRecord& sh);
    static Vec2 pavillon_top(const ShipRecord& sh);
    static Rect pavillon_rect(const ShipRecord& sh);

    static constexpr std::array<Color, 3> TRIMS = {Color::rgb(0xe8b923), Color::rgb(0xd9d2c0),
                                                   Color::rgb(0x7a1e1e)};
    static constexpr Color WHITE_FLAG = Color::rgb(0xf4f1ea);

    // Figureheads: mermaid, golden mane, eagle, sea dragon, white bird, lady in red.
    static const std::array<std::array<std::string_view, 8>, 6> FIGURES;
    static const SpriteColors& figure_colors();
    static const SpriteColors& wheel_colors();  // "k" Pal::WOOD_DARK
    static const SpriteColors& skull_colors();  // "w" bone, "k" eyes

    // The flames of a burning deck, also burning in the card pictures.
    static void _flames(DrawingSurface& c, double cx, double base_y, double width, double height, double t,
                        double key);
    static void _smoke(DrawingSurface& c, double cx, double base_y, int f, double t, double key);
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
    static void _hull(DrawingSurface& c, const ShipRecord& sh, int type);
    static void _ports(DrawingSurface& c, const GameState& g, int side);
    static void _holes(DrawingSurface& c, const ShipRecord& sh);
    static void _sainte_barbe(DrawingSurface& c, const ShipRecord& sh);
    static void _stern(DrawingSurface& c, const ShipRecord& sh, int type, double night);
    static void _figure(DrawingSurface& c, const ShipRecord& sh);
    static void _bowsprit(DrawingSurface& c);
    static void _deck_items(DrawingSurface& c, const ShipRecord& sh, int type);
    static void _nets(DrawingSurface& c, int type);
    static void _fires(DrawingSurface& c, const ShipRecord& sh, int type, double t);

    static void _jib(DrawingSurface& c, const ShipRecord& sh);
    static void _stays(DrawingSurface& c, const ShipRecord& sh);
    static void _mast(DrawingSurface& c, const ShipRecord& sh, int side, int m, double t, double wind_local);
    static void _sail(DrawingSurface& c, Rect r, int state, const Color& tint, int key, double t,
                      double wind_local, bool striped);
    static void _lateen(DrawingSurface& c, const ShipRecord& sh, int side, int m, double t);
    static void _pavillon(DrawingSurface& c, const ShipRecord& sh, std::string_view id, double h, double t);
    static void _shrouds(DrawingSurface& c, const ShipRecord& sh);
    static void _flag(DrawingSurface& c, const ShipRecord& sh, double t, std::string_view end_flag, double end_u);

    static void _sailor_body(DrawingSurface& c, double x, double y, int64_t look, const SailorLook& lp,
                             SailorPose pose, double t, bool hot, const Color* replace);
};
