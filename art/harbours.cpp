// The two harbours at the edges of the match screen: the baked quay,
// lighthouse and houses, and over them the live smoke, posts, glow, beam,
// and the lit windows drawn again above the night veil.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include "art/canvas.h"
#include "art/image.h"
#include "art/pal.h"
#include "art/sea_art.h"
#include "rules/game_state.h"

namespace {
// Letter to colour table at full daylight. 'W', the window letter, is missing on purpose:
// harbor_colors and _harbor_cols set it themselves. The 'y' and 'Y' entries here serve the day
// palette, since _harbor_cols writes its own lamp colours over them.
constexpr std::pair<char, uint32_t> HARBOR_COLS[28] = {
    {'k', 0x1e1a1a}, {'L', 0xeeeae0}, {'M', 0xc2bcae}, {'l', 0xc0392b}, {'m', 0x8a2a20}, {'y', 0xffe07a},
    {'Y', 0xfff6c8}, {'g', 0x8ab0c8}, {'w', 0xe2d4b0}, {'v', 0xbfae88}, {'b', 0x5a3a22}, {'D', 0x6b4226},
    {'r', 0xb0483a}, {'c', 0xb08a52}, {'R', 0x7a2a24}, {'u', 0x4a6a9a}, {'U', 0x2c4670}, {'S', 0x7a8088},
    {'s', 0x9aa0a8}, {'d', 0x565c64}, {'t', 0xd0be92}, {'T', 0xa8946a}, {'n', 0x4a6a44}, {'N', 0x34503a},
    {'o', 0x3a3a3e}, {'B', 0x8a5a32}, {'E', 0x6b4226}, {'C', 0x7a5a32},
};

struct Part {
    std::span<const std::string_view> rows;
    // lx counts from the outer edge of the screen on either side, so one table serves both
    // harbours; y is a plain screen row.
    double lx, y;
};
// The left harbour in drawing order; the right one is its mirror image.
const std::array<Part, 8>& layout() {
    static const std::array<Part, 8> parts = {{
        {SeaArt::QUAY_TILE, 0, 190},
        {SeaArt::QUAY_TILE, 26, 190},
        {SeaArt::LIGHTHOUSE, 0, 156},
        {SeaArt::HOUSE_A, 13, 170},
        {SeaArt::HOUSE_B, 29, 174},
        {SeaArt::CRATE, 31, 183},
        {SeaArt::BARREL, 39, 182},
        {SeaArt::BOLLARD, 46, 185},
    }};
    return parts;
}

// The baked pictures. Looked up by key text without building a string, so a
// frame that finds its pictures allocates nothing.
struct Bakes {
    std::map<std::string, Texture, std::less<>> map;
    bool baking = false;
};
// One store shared by harbors, the guard and the bake queries below, built on first use.
Bakes& bakes() {
    static Bakes b;
    return b;
}
// Marks a bake as running for as long as it lives, whatever happens inside.
struct BakeGuard {
    BakeGuard() { bakes().baking = true; }
    ~BakeGuard() { bakes().baking = false; }
    BakeGuard(const BakeGuard&) = delete;
    BakeGuard& operator=(const BakeGuard&) = delete;
};
}  // namespace

const SpriteColors& SeaArt::harbor_colors() {
    static const SpriteColors cols = [] {
        SpriteColors s;
        for (const auto& [ch, v] : HARBOR_COLS) s.set(ch, Color::rgb(v));
        s.set('W', WINDOW_DAY);
        return s;
    }();
    return cols;
}

// Gives 0 to 48, so 49 pictures cover a whole night: 0.5 becomes 24. The negated test also sends
// NaN to 0, and anything above 1 stops at 48.
int SeaArt::_night_step(double night) {
    // The whole step first: a key made from the rounded real would let
    // float error give two pictures one key.
    if (!(night > 0)) return 0;
    return static_cast<int>(std::lround(std::min(night, 1.0) * 48));
}

// At step 24 night is 0.5: the paint darkens by 0.225 and lamp is 0.75. The lamps reach full
// colour at step 32, well before full night.
void SeaArt::_harbor_cols(int step, SpriteColors& out) {
    const double night = std::clamp(step, 0, 48) / 48.0;
    for (const auto& [ch, v] : HARBOR_COLS) out.set(ch, Color::rgb(v).darkened(0.45 * night));
    out.set('W', Pal::lerp_col(WINDOW_DAY, WINDOW_NIGHT, 1.6 * night));
    const double lamp = std::clamp(1.5 * night, 0.0, 1.0);
    // These two must follow the loop, which has just stored darkened table colours under the same
    // letters.
    out.set('y', Pal::lerp_col(Color::rgb(0xc8b060), Color::rgb(0xffe07a), lamp));
    out.set('Y', Pal::lerp_col(Color::rgb(0xd8c890), Color::rgb(0xfff6c8), lamp));
}

// The bake is cut to this rectangle, so a part added to the layout outside it would be clipped
// from the baked picture. The right one ends at 588 + 52 = 640.
Rect SeaArt::_harbor_area(int side) { return side == 0 ? Rect{0, 156, 52, 58} : Rect{588, 156, 52, 58}; }

void SeaArt::_harbor_part(DrawingSurface& c, int side, double lx, double y, std::span<const std::string_view> rows,
                          const SpriteColors& cols) {
    // The width below comes from the first row, so an empty picture has to leave here.
    if (rows.empty()) return;
    const auto w = static_cast<double>(rows[0].size());
    // Mirrors position and pixels together: on the right a part 10 wide at lx 13 starts at 640 -
    // 13 - 10 = 617 and is drawn flipped.
    Pal::sprite(c, side == 0 ? lx : 640 - lx - w, y, rows, cols, side != 0);
}

void SeaArt::_harbor_static(DrawingSurface& c, int side, const SpriteColors& cols) {
    for (const Part& p : layout()) _harbor_part(c, side, p.lx, p.y, p.rows, cols);
}

// A full turn takes 8 units of t. The right lamp is half a turn behind, so its cosine is the
// negative of the left one and the two beams never show together.
void SeaArt::_beam(DrawingSurface& c, int side, double lamp, double t) {
    const double cs = std::cos(2 * std::numbers::pi * t / 8 + std::numbers::pi * (side == 0 ? 0 : 1));
    if (!(cs > 0.05)) return;  // pointing inland
    const double reach = 120 * cs, a0 = 0.22 * lamp * cs;
    // The beam is built from columns 2 pixels wide that grow taller and fainter outwards. With cs
    // at 1, dx 30 gives h = 2, a column 5 high, at three quarters of a0.
    for (int dx = 2; dx < reach; dx += 2) {
        const double h = std::floor(1 + 0.05 * dx);
        const double x = side == 0 ? 6 + dx : 632 - dx;
        Pal::r(c, x, 161 - h, 2, 2 * h + 1, Color{1, 0.95, 0.7, a0 * (1 - dx / reach)});
    }
}

void SeaArt::harbors(DrawingSurface& c, const GameState& g, double t, double clock) {
    t = _time(t);
    // A negative, NaN or infinite clock falls back to the game's own clock.
    if (!(clock >= 0) || !std::isfinite(clock)) clock = static_cast<double>(g.clock);
    const int step = _night_step(night_of(day_phase(g, clock)));
    // Taken back from the step, not from the exact night, so smoke, posts and glow match the shade
    // of the baked picture.
    const double night = step / 48.0;
    SpriteColors cols;
    _harbor_cols(step, cols);
    const double lamp = std::clamp(1.5 * night, 0.0, 1.0);
    const double drift = static_cast<double>(std::clamp<int64_t>(g.wind, -3, 3));

    for (int side = 0; side < 2; ++side) {
        const Rect area = _harbor_area(side);
        Bakes& b = bakes();
        // While a bake is running the parts go straight to the given surface and the map is left
        // alone.
        if (b.baking) {
            _harbor_static(c, side, cols);
        } else {
            char key[32];
            // The key holds all that changes the picture, side and step: "port_0_24" is the left
            // harbour at half night. Anything new that alters the baked parts must join it.
            std::snprintf(key, sizeof key, "port_%d_%d", side, step);
            auto it = b.map.find(std::string_view(key));
            if (it == b.map.end()) {
                Image im(static_cast<int>(area.w), static_cast<int>(area.h));
                {
                    const BakeGuard guard;
                    // The shift puts the area's corner at pixel (0, 0), so the parts keep their
                    // screen coordinates while baking.
                    Canvas bc(im, Affine::translate(-area.x, -area.y));
                    _harbor_static(bc, side, cols);
                }
                // Clearing comes before the insert, because it would otherwise drop the picture
                // about to be drawn. It also invalidates the old iterator, which emplace replaces.
                if (b.map.size() > BAKE_LIMIT) b.map.clear();
                it = b.map.emplace(key, Texture(std::move(im))).first;
            }
            c.blit(it->second, {area.x, area.y});
        }

        // Chimney smoke: four puffs rising 20 pixels, leaning with the wind.
        const double chimney = side == 0 ? 25 : 614;
        const Color smoke = Color::rgb(0xd8d4cc).darkened(0.5 * night);
        for (int k = 0; k < 4; ++k) {
            // The puffs share one cycle, a quarter apart, and the right harbour is offset by 0.13
            // so the two chimneys differ.
            const double u = _frac(0.22 * t + 0.25 * k + 0.13 * side);
            // Fades in over the first sixth of the rise, then out. Halfway, at u = 0.5, alpha is
            // 0.275, the puff is 2 pixels wide and 10 up, and a wind of 3 has pushed it 7.5
            // sideways.
            const double a = std::min(1.0, 6 * u) * (1 - u) * 0.55;
            const double sz = 1 + std::floor(2.5 * u);
            const double x = std::round(chimney + 5 * u * drift + 1.5 * u * std::sin(1.3 * t + 2 * k) - (sz - 1) / 2);
            Pal::r(c, x, std::round(169 - 20 * u), sz, sz, smoke.at_alpha(a));
        }

        const Color post = Color::rgb(0x3a2a1e).darkened(0.4 * night);
        const Color cap = Color::rgb(0x6a5038).darkened(0.4 * night);
        // The right posts mirror the left with their width of 3 counted: 640 - 14 - 3 = 623.
        for (const double x : side == 0 ? std::array<double, 2>{14, 34} : std::array<double, 2>{623, 603}) {
            Pal::r(c, x, Geo::WATER_Y, 3, 8, post);
            Pal::r(c, x, Geo::WATER_Y, 3, 1, cap);
        }

        // lamp grows by 1/32 a step, so glow and beam begin at step 2.
        if (lamp > 0.05) {
            const double x = side == 0 ? 6 : 634;
            // Three crosses with arms of 4, 7 and 10 at falling alpha; they overlap in the middle,
            // which makes the centre brightest.
            for (int ring = 0; ring < 3; ++ring) {
                const double r = 4 + 3 * ring;
                const Color glow{1, 0.85, 0.4, lamp * (0.18 - 0.05 * ring)};
                Pal::r(c, x - r, 160, 2 * r, 3, glow);
                Pal::r(c, x - 1, 161 - r, 2, 2 * r, glow);
            }
            _beam(c, side, lamp, t);
        }
    }
}

void SeaArt::night_veil(DrawingSurface& c, double night) {
    if (!(night > 0)) return;
    c.fill_rect({0, 0, Geo::W, Geo::HAND_Y}, NIGHT_VEIL.at_alpha(0.36 * night));
    harbor_lights(c, night);
}

// Painted from back to front, so the order of calls is the depth order. The veil comes last to
// tint all of it. The rain call is qualified because the parameter of that name hides the method.
void SeaArt::backdrop(DrawingSurface& c, const GameState& g, double clock, double t, double storm, double rain) {
    sky(c, g, clock, t, storm);
    sea_back(c, g, clock, t, storm);
    harbors(c, g, t, clock);
    wreck(c, g, t);
    sea_front(c, g, clock, t, storm);
    floats(c, g, t);
    smoke(c, g, {g.ship_distance(0), g.ship_distance(1)}, t);
    if (rain > 0) SeaArt::rain(c, g, t, rain);
    night_veil(c, night_of(day_phase(g, clock)));
}

// Redraws three pictures with a palette that holds just the window and lamp letters, faded in by
// night. The pictures are recognised by the address of their rows, so the layout must keep
// pointing at the same arrays.
void SeaArt::harbor_lights(DrawingSurface& c, double night) {
    if (!(night > 0.05)) return;
    night = std::min(night, 1.0);
    SpriteColors lit;
    lit.set('W', WINDOW_NIGHT.at_alpha(night));
    lit.set('y', Color::rgb(0xffe07a).at_alpha(night));
    lit.set('Y', Color::rgb(0xfff6c8).at_alpha(night));
    for (int side = 0; side < 2; ++side)
        for (const Part& p : layout())
            if (p.rows.data() == HOUSE_A.data() || p.rows.data() == HOUSE_B.data() ||
                p.rows.data() == LIGHTHOUSE.data())
                _harbor_part(c, side, p.lx, p.y, p.rows, lit);
}

size_t SeaArt::bake_count() { return bakes().map.size(); }
bool SeaArt::baked(std::string_view key) { return bakes().map.find(key) != bakes().map.end(); }
void SeaArt::clear_bakes() { bakes().map.clear(); }
