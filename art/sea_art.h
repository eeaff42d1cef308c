// The backdrop of the match screen, and of every menu behind it: sky, day
// cycle, sea, weather, floating things and harbours.
//
// Everything here reads the shown match and never changes it; all variety
// comes from Pal::hash3 of the seed or of time-cycle counters, so one seed,
// clock and animation time always give one picture. The only state is the
// four drift values moved by `advance`, and a small cache of baked harbour
// pictures.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "art/color.h"
#include "art/geom.h"
#include "art/surface.h"

class GameState;
class SpriteColors;
class Texture;

class SeaArt {
public:
    static constexpr int HORIZON = 150;  // the sky covers rows 0..149
    static constexpr int QUAY_Y = 190;   // top of the harbour quays

    struct SkyCols {
        Color zenith, horizon;
        bool operator==(const SkyCols&) const = default;
    };
    static constexpr SkyCols SKY_DAY{Color::rgb(0x3d7fd6), Color::rgb(0xa8d6ef)};
    static constexpr SkyCols SKY_DUSK{Color::rgb(0x33366e), Color::rgb(0xf0a259)};
    static constexpr SkyCols SKY_NIGHT{Color::rgb(0x070b1f), Color::rgb(0x1a2b4c)};
    static constexpr SkyCols SKY_DAWN{Color::rgb(0x4b5b9b), Color::rgb(0xf2b9a0)};

    // Wings raised, level, lowered; "k" is the bird.
    static constexpr std::array<std::array<std::string_view, 3>, 3> GULL = {{
        {"k.....k", ".k...k.", "..kkk.."},
        {".......", "kkk.kkk", "...k..."},
        {"...k...", ".kk.kk.", "k.....k"},
    }};
    // Dolphins facing right ("k" back, "b" belly), mirrored about column 5;
    // the fin shows on the back in all three attitudes.
    static constexpr std::array<std::string_view, 6> DOLPHIN_RISE = {
        ".........kk", ".....k.kkkb", "....kkkkbb.", "..kkkkbb...", "kkkkbb.....", "k.k........"};
    static constexpr std::array<std::string_view, 4> DOLPHIN_LEVEL = {
        ".....k.....", "k..kkkkkk..", ".kkkkkkkkkk", "k..bbbbbb.."};
    static constexpr std::array<std::string_view, 6> DOLPHIN_DIVE = {
        "k.k........", "kkkkk.k....", "bbkkkkkk...", "..bbkkkkk..", "....bbbkkk.", ".........kk"};

    // Harbour sprites (keys of harbor_colors(), "W" the window glass).
    static constexpr std::array<std::string_view, 34> LIGHTHOUSE = {
        ".....kk.....", "....krRk....", "..krrrrRRk..", "...kkkkkk...", "...gyyyyg...",
        "...gyYYyg...", "...gyyyyg...", "..kkkkkkkk..", ".kMLLLLLLMk.", ".kkkkkkkkkk.",
        "...kLLLMk...", "...kLLLMk...", "...kLLLMk...", "...klllmk...", "...klllmk...",
        "...klllmk...", "..kLLLLLMk..", "..kLLkLLMk..", "..kLLLLLMk..", "..kllllmmk..",
        "..kllllmmk..", "..kllllmmk..", "..kLLLLLMk..", "..kLLLLLMk..", ".kLLLkLLMMk.",
        ".kLLLLLLMMk.", ".kllllllmmk.", ".kllllllmmk.", ".kllllllmmk.", ".kLLLDDLMMk.",
        ".kLLLDDLMMk.", ".kLLLDDLMMk.", ".kLLLDDLMMk.", "kkkkkkkkkkkk"};
    static constexpr std::array<std::string_view, 20> HOUSE_A = {
        "...........kSk..", "......kk...kSk..", ".....krRk..kSk..", "....krrrRk.kSk..",
        "...krrrrrRkkSk..", "..krrrrrrrRRSk..", ".krrrrrrrrrrRRk.", "krrrrrrrrrrrrrRk",
        ".kbbbbbbbbbbbbk.", ".kbwwbwwwwbwwbk.", ".kbWWbwwwwbWWbk.", ".kbWWbwbbwbWWbk.",
        ".kbwwbwbbwbwwbk.", ".kbbbbbbbbbbbbk.", ".kbwwbwwwwbwwbk.", ".kbWWbwDDwbWWbk.",
        ".kbWWbwDDwbWWbk.", ".kbvvbwDDwbvvbk.", ".kvvvvvDDvvvvvk.", ".kkkkkkDDkkkkkk."};
    // The crate and barrel stand in front of its lower wall, and the lights
    // pass redraws windows over whatever covers them: so its windows sit in
    // the two rows under the eaves that show above the crate (rows 7 and 8),
    // and the door it has is hidden behind the crate.
    static constexpr std::array<std::string_view, 16> HOUSE_B = {
        "...........kSk", ".....kk....kSk", "...kkuUkk..kSk", "..kuuuuUUk.kSk",
        ".kuuuuuuuUUkSk", "kuuuuuuuuuuUUk", "kkkkkkkkkkkkkk", ".kwWWwWWwWWwk.",
        ".kwWWwWWwWWwk.", ".kvwwwwwwwwvk.", ".kwwwwwwwwwwk.", ".kDDwwwwwwwwk.",
        ".kDDwwwwwwwwk.", ".kDDwwwwwwwwk.", ".kDDvvvvvvvvk.", ".kDDkkkkkkkkk."};
    static constexpr std::array<std::string_view, 24> QUAY_TILE = {
        "tttttttttttttttttttttttttt", "tTttttttTttttttttTtttttttT", "TTTTTTTTTTTTTTTTTTTTTTTTTT",
        "kkkkkkkkkkkkkkkkkkkkkkkkkk", "ssssssskssssssssksssssssks", "SSSSSSSkSSSSSSSSkSSSSSSSkS",
        "SSSSSSSkSSSSSSSSkSSSSSSSkS", "dddddddkddddddddkdddddddkd", "kkkkkkkkkkkkkkkkkkkkkkkkkk",
        "ssskssssssssksssssssksssss", "SSSkSSSSSSSSkSSSSSSSkSSSSS", "SSSkSSSSSSSSkSSSSSSSkSSSSS",
        "dddkddddddddkdddddddkddddd", "kkkkkkkkkkkkkkkkkkkkkkkkkk", "ssssssskssssssssksssssssks",
        "SSSSSSSkSSSSSSSSkSSSSSSSkS", "SSSSSSSkSSSSSSSSkSSSSSSSkS", "dddddddkddddddddkdddddddkd",
        "kkkkkkkkkkkkkkkkkkkkkkkkkk", "sSnkssssSnnNksssSSnkNnssss", "nSnkSSnnSnNNkSnnSnnkNnnSSn",
        "NnNknNnNnNNNkNnNnNNkNNnNnN", "NNNNNNNNNNNNNNNNNNNNNNNNNN", "N.nN.N.NN..Nn.N.N.NnN..N.N"};
    static constexpr std::array<std::string_view, 7> CRATE = {
        "kkkkkkkk", "kcCcccck", "kccCccck", "kcccCcck", "kccccCck", "kcccccCk", "kkkkkkkk"};
    static constexpr std::array<std::string_view, 8> BARREL = {
        ".kkkkk.", "kBBBBEk", "koooook", "kBBBBEk", "kBBBBEk", "koooook", "kBBBBEk", ".kkkkk."};
    static constexpr std::array<std::string_view, 5> BOLLARD = {"kkkkk", "koook", ".kok.", ".kok.", "kkkkk"};

    static constexpr Color WINDOW_DAY = Color::rgb(0x3a4a58);
    static constexpr Color WINDOW_NIGHT = Color::rgb(0xffd27a);
    // HARBOR_COLS: the 28 keys of the harbour sprites.
    static const SpriteColors& harbor_colors();

    // The drift state: the smoothed wind and three growing offsets (clouds
    // and their shadows, wave dashes, foam). All 0 at start, never reset.
    static inline double wind_s = 0, sky_drift = 0, sea_drift = 0, foam_drift = 0;

    // --- Sky and day cycle -------------------------------------------------
    // The time of day of match g at displayed clock `clock`, in [0, 1).
    static double day_phase(const GameState& g, double clock);
    // 0 full day to 1 full night.
    static double night_of(double phase);
    static SkyCols _sky_cols(double phase);
    // Once a frame, with the elapsed seconds and the shown wind (-2..2).
    static void advance(double dt, double wind);
    static void sky(DrawingSurface& c, const GameState& g, double clock, double t, double storm);
    static void gulls(DrawingSurface& c, double t, const Color& col);
    // A filled disc of real radius r around the real point (x, y), one
    // rectangle per row; radius 0 draws nothing.
    static void _disc(DrawingSurface& c, double x, double y, double r, const Color& col);
    static void _cloud(DrawingSurface& c, double x, double y, double w, int k, const Color& light,
                       const Color& shade);
    static void _islands(DrawingSurface& c, const GameState& g, const Color& col);
    // Screen x of cloud k of a seed at the current sky drift.
    static double _cloud_x(int64_t seed, int k);
    static int _island_count(int64_t seed);

    // --- Sea, weather and floating things -----------------------------------
    static void sea_back(DrawingSurface& c, const GameState& g, double clock, double t, double storm);
    static void sea_front(DrawingSurface& c, const GameState& g, double clock, double t, double storm);
    static double surface_y(double x, double t, int64_t houle);
    static void lap(DrawingSurface& c, Vec2 origin, double t, int64_t houle);
    static int bob(int side, double t, int64_t houle);
    static void wake(DrawingSurface& c, int side, Vec2 origin, int speed, double t);
    static void wreck(DrawingSurface& c, const GameState& g, double t);
    static void floats(DrawingSurface& c, const GameState& g, double t);
    static void smoke(DrawingSurface& c, const GameState& g, const std::array<double, 2>& ship_distances,
                      double t);
    static void rain(DrawingSurface& c, const GameState& g, double t, double force = 1);
    static void dolphins(DrawingSurface& c, double t, double night, double calm);
    // Top-left corner of rain streak k at time t for a wind; x in [-30, 670).
    static Vec2 _rain_streak(int k, double t, int64_t wind);

    // --- Harbours -----------------------------------------------------------
    // Both harbours; a negative clock means the match's own.
    static void harbors(DrawingSurface& c, const GameState& g, double t, double clock = -1);
    // The lit windows and lamps, over the night veil.
    static void harbor_lights(DrawingSurface& c, double night);
    // The night veil over sky and sea, then the harbour lights through it.
    static constexpr Color NIGHT_VEIL{0.02, 0.04, 0.12, 1};
    static void night_veil(DrawingSurface& c, double night);
    // Sky, sea, harbours, wreck, floats, smoke, rain and night as the match
    // screen lays them, without ships.
    static void backdrop(DrawingSurface& c, const GameState& g, double clock, double t, double storm, double rain);
    static Rect _harbor_area(int side);
    static void _harbor_static(DrawingSurface& c, int side, const SpriteColors& cols);
    static void _harbor_part(DrawingSurface& c, int side, double lx, double y,
                             std::span<const std::string_view> rows, const SpriteColors& cols);
    static void _beam(DrawingSurface& c, int side, double lamp, double t);
    // The night step 0..48 the harbours are drawn at, and its cache key.
    static int _night_step(double night);
    static void _harbor_cols(int step, SpriteColors& out);

    // Non-negative real remainders: x mod m in [0, m), and x mod 1.
    static double _wrap(double x, double m) {
        const double r = x - m * std::floor(x / m);
        return r >= 0 && r < m ? r : 0;  // NaN and the rounding edge land on 0
    }
    static double _frac(double x) { return _wrap(x, 1); }
    // An animation time fit to count cycles with: a broken one is 0, and
    // it is held within a billion seconds so that the whole cycle counters
    // taken from it always fit their integers.
    static double _time(double t) { return std::isfinite(t) ? std::clamp(t, -1e9, 1e9) : 0.0; }

    // The baked pictures (harbours, keyed "port_SIDE_STEP"): emptied whole
    // when a picture is stored while more than BAKE_LIMIT are held.
    static constexpr size_t BAKE_LIMIT = 160;
    static size_t bake_count();
    static bool baked(std::string_view key);
    static void clear_bakes();
};
