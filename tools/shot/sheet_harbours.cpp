// The two harbours at twice their size, by day, at dusk and by night (the
// night rows under the veil with their lights, each beam out in turn).
#include <string>

#include "art/card_art.h"
#include "art/sea_art.h"
#include "rules/game_state.h"
#include "sheets.h"

namespace {
double clock_at(const GameState& g, double phase) {
    return SeaArt::_wrap(phase - SeaArt::day_phase(g, 0), 1) / 0.018;
}
}  // namespace

void sheet_harbours(Canvas& c) {
    struct Row {
        const char* label;
        double phase, t;
    };
    static constexpr Row rows[] = {
        {"jour", 0.2, 2},
        {"crépuscule", 0.53, 0.5},
        {"nuit, phare gauche", 0.7, 0},
        {"nuit, phare droit", 0.7, 4},
    };
    GameState g = GameState::new_game(4);
    g.wind = 1;
    double y = 4;
    for (const Row& r : rows) {
        const double clock = clock_at(g, r.phase);
        Image im(640, 360, Rgba8{0, 0, 0, 255});
        Canvas ic(im);
        SeaArt::backdrop(ic, g, clock, r.t, 0, 0);
        const Texture tex(std::move(im));
        c.blit_region(tex, {8, y, 240, 180}, {0, 146, 120, 90});
        c.blit_region(tex, {392, y, 240, 180}, {520, 146, 120, 90});
        c.blit_region(tex, {256, y + 60, 128, 90}, {256, 146, 128, 90});
        CardArt::text(c, {258, y + 12}, r.label, CardArt::TXT);
        const std::string night = "nuit " + std::to_string(SeaArt::_night_step(
                                                SeaArt::night_of(SeaArt::day_phase(g, clock)))) + "/48";
        CardArt::text(c, {258, y + 26}, night, CardArt::DIM);
        y += 196;
    }
}
