// The sea in its weathers: calm and swell, rain with the wind both ways,
// the storm, dusk and night, with the wreck, what floats, gun smoke, and
// the wake and lapping of two ships left out of the picture.
#include "art/card_art.h"
#include "art/pal.h"
#include "art/sea_art.h"
#include "rules/game_state.h"
#include "sheets.h"

namespace {
// Finds the clock at which the day reaches the wanted phase, taking 0.018 of a day per clock unit.
// From a start at 0.9, phase 0.2 is 0.3 ahead once wrapped, so the clock is about 16.7; without
// the wrap it would be negative.
double clock_at(const GameState& g, double phase) {
    return SeaArt::_wrap(phase - SeaArt::day_phase(g, 0), 1) / 0.018;
}

// The same wreck, debris, items and swimmers at the same places in every row, so that rows differ
// by their weather, hour and seed alone.
GameState scene(int64_t seed, int64_t houle, int64_t wind) {
    GameState g = GameState::new_game(seed);
    g.houle = houle;
    g.wind = wind;
    g.wreck_x = 300;
    g.debris.push_back({PLANK, 150, 0, 0});
    g.debris.push_back({PLANK, 470, 0, 2});
    g.debris.push_back({SPAR, 250, 0, 5});
    g.items.push_back({360, 0, 1});
    g.items.push_back({212, 0, 2});
    g.overboard.push_back({1, 31, 400, 0, 0});
    g.overboard.push_back({2, 145, 430, 3, 1});
    return g;
}
}  // namespace

void sheet_sea(Canvas& c) {
    struct Row {
        const char* label;
        int64_t seed, houle, wind;
        // The rows below fill these fields by position, and these four share a type: swapping two
        // of them would still compile.
        double phase, t, storm, rain;
        bool smoke, wakes;
    };
    static constexpr Row rows[] = {
        {"calme, houle 0, dauphins", 5, 0, 0, 0.2, 14.6, 0, 0, false, false},
        {"houle 3, fumée des bordées", 5, 3, 1, 0.3, 9, 0, 0, true, false},
        {"pluie, vent -2", 8, 2, -2, 0.25, 11, 0, 1, false, false},
        {"pluie, vent +2", 8, 2, 2, 0.25, 11, 0.2, 1, false, false},
        {"tempête", 8, 3, 2, 0.3, 12, 1, 1, true, false},
        {"crépuscule", 11, 1, 0, 0.5, 7, 0, 0, false, false},
        {"nuit, sous la lune", 11, 2, 0, 0.74, 7, 0, 0, false, false},
        {"sillages (0 et 5 voiles) et clapot", 5, 1, 0, 0.15, 3, 0, 0, false, true},
    };
    double y = 0;
    for (const Row& r : rows) {
        GameState g = scene(r.seed, r.houle, r.wind);
        if (r.smoke) {
            g.smoke.push_back({0, 0});
            g.smoke.push_back({1, 2});
        }
        // The starting phase is read from this row's own match, so the clock is worked out anew
        // for each row.
        const double clock = clock_at(g, r.phase);
        Image im(640, 360, Rgba8{0, 0, 0, 255});
        Canvas ic(im);
        SeaArt::backdrop(ic, g, clock, r.t, r.storm, r.rain);
        // Drawn after the backdrop, so that the foam lies over the sea. Side 0 gets no sails and
        // side 1 five, both at ship position 4.
        if (r.wakes) {
            for (int side = 0; side < 2; ++side) {
                const Vec2 origin{Geo::ship_cx(side, 4), Geo::WATER_Y};
                SeaArt::lap(ic, origin, r.t, g.houle);
                SeaArt::wake(ic, side, origin, side == 0 ? 0 : 5, r.t);
            }
        }
        // The full 640 by 360 picture is drawn, but only its band from y = 140 to 262 is kept. A
        // step of 133 leaves 11 pixels between bands, and the eighth ends at 7 × 133 + 122 = 1053.
        c.blit_region(Texture(std::move(im)), {0, y, 640, 122}, {0, 140, 640, 122});
        CardArt::text(c, {4, y + 10}, r.label, CardArt::TXT, 11, Color::rgb(0x10141c));
        y += 133;
    }
}
