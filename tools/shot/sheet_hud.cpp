// The "hud" sheet: four match screens drawn by the real redraw, two by two:
// a fight in full swing, a storm at night, a ship going down, a plunder won.
#include <algorithm>
#include <cmath>

#include "art/sea_art.h"
#include "screen_stage.h"
#include "sheets.h"

namespace {

// The first displayed clock from `from` on at which the match is in full night.
double night_clock(const GameState& g, double from) {
    for (double k = from; k < from + 200; k += 0.5)
        if (SeaArt::night_of(SeaArt::day_phase(g, k)) >= 0.95) return k;
    return from;
}

// Both copies of the match, the live one and the one on screen.
template <class F>
void both(Main& m, F&& f) {
    f(*m.g);
    f(*m.shown);
}

void put(Canvas& c, const Main& m, int col, int row) {
    c.blit(Texture(screen_image(m)), {static_cast<double>(col * Geo::W), static_cast<double>(row * Geo::H)});
}

}  // namespace

void sheet_hud(Canvas& c) {
    {
        auto s = screen_stage(7);
        screen_play(*s, 14, 0.6);
        put(c, s->m, 0, 0);
    }
    {
        auto s = screen_stage(11);
        screen_play(*s, 8);
        Main& m = s->m;
        const double k = night_clock(*m.shown, static_cast<double>(m.shown->clock));
        both(m, [&](GameState& g) {
            g.clock = static_cast<int64_t>(k);
            g.storm_at = g.clock - 2;
        });
        m.view.disp_clock = static_cast<double>(m.shown->clock);
        m.rain_k = 1;
        // A bolt in the sky, early in a thunder cycle.
        m.t = Main::THUNDER_PERIOD * 9 + 0.07;
        m.redraw();
        put(c, m, 1, 0);
    }
    {
        auto s = screen_stage(5);
        screen_play(*s, 10);
        Main& m = s->m;
        both(m, [](GameState& g) {
            g.winner = 0;
            g.end_reason = "coule";
            g.ships[1].coque = 0;
        });
        m.view.sink[1] = 24;
        m.redraw();
        put(c, m, 0, 1);
    }
    {
        auto s = screen_stage(3);
        screen_play(*s, 12);
        Main& m = s->m;
        both(m, [](GameState& g) {
            g.winner = 0;
            g.end_reason = "butin";
            g.ships[0].gold = 50;
            g.ships[1].coque = std::max<int64_t>(g.ships[1].coque, 11);
            g.ships[1].water = std::min(g.ships[1].water, 2);  // beaten, not foundering
        });
        screen_frames(*s, 1.5);
        m.redraw();
        put(c, m, 1, 1);
    }
}
