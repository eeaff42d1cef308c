// The sky through the day, for a few seeds: dawn, day, dusk, sun and moon
// together, night with a falling star, and the storm by day and by night.
#include "art/card_art.h"
#include "art/sea_art.h"
#include "rules/game_state.h"
#include "sheets.h"

namespace {
// The displayed clock at which match g reaches the phase.
double clock_at(const GameState& g, double phase) {
    return SeaArt::_wrap(phase - SeaArt::day_phase(g, 0), 1) / 0.018;
}
}  // namespace

void sheet_sky(Canvas& c) {
    struct Row {
        const char* label;
        int64_t seed;
        double phase, t, storm;
    };
    static constexpr Row rows[] = {
        {"aube (graine 1)", 1, 0.94, 8, 0},
        {"jour (graine 7)", 7, 0.2, 8, 0},
        {"midi (graine 42)", 42, 0.29, 40, 0},
        {"crépuscule (graine 42)", 42, 0.49, 8, 0},
        {"soleil et lune (graine 3)", 3, 0.55, 8, 0},
        {"nuit, étoile filante (graine 1)", 1, 0.72, 26.4, 0},
        {"tempête (graine 7)", 7, 0.3, 8, 1},
        {"tempête de nuit (graine 3)", 3, 0.75, 26.4, 0.7},
    };
    double y = 0;
    for (const Row& r : rows) {
        const GameState g = GameState::new_game(r.seed);
        Image im(640, SeaArt::HORIZON, Rgba8{0, 0, 0, 255});
        Canvas ic(im);
        SeaArt::sky(ic, g, clock_at(g, r.phase), r.t, r.storm);
        c.blit(Texture(std::move(im)), {0, y});
        CardArt::text(c, {4, y + 10}, r.label, CardArt::TXT, 11, Color::rgb(0x10141c));
        y += SeaArt::HORIZON + 4;
    }
}
