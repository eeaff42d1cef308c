// Both ships of a match as the match screen draws them each frame: thirty
// sailors aboard each, every mast standing with its sails, the battle flags,
// the ensigns, a fire and the reflections, once the hull textures are warm
// (tests/art/ship_alloc_test.cpp checks that such frames stay off the heap).
// Then the parts alone: the rig, the hull and what is fixed to it, the crew.
#include <benchmark/benchmark.h>

#include <array>

#include "art/screen.h"
#include "art/ship_art.h"
#include "rules/game_state.h"

namespace {

struct Match {
    GameState g = GameState::new_game(7);
    std::array<std::array<SailorEntry, 30>, 2> crews{};

    explicit Match(int type0 = 0, int type1 = 3) {
        g.ship(0).type = type0, g.ship(1).type = type1;
        for (int side = 0; side < 2; ++side) {
            ShipRecord& sh = g.ship(side);
            sh.pavillon = side == 0 ? PAV_NOIR : PAV_ROUGE;
            sh.sails = {S_SET, S_SET, S_FURLED, S_SET, S_TORN, S_SET, S_PATCHED, S_SET, S_SET};
            sh.fires[4] = 1, sh.scorch[2] = 2, sh.rum = 3, sh.chests = 3, sh.coins = 6;
            sh.holes = {{2, 0, 0, 1}, {4, 1, 1, -2}, {5, 0, 0, 0}};
            for (size_t i = 0; i < 30; ++i) {
                // As the match screen sets them out: gunners, riggers, topmen and the deck.
                const double x = -50.0 + 3.4 * static_cast<double>(i);
                const Vec2 p = i < 6 ? Vec2{x, -20} : i < 9 ? Vec2{Geo::MAST_LX[i - 6] - 6, -50} : Vec2{x, -20};
                crews[static_cast<size_t>(side)][i] = {p, static_cast<int64_t>(37 * i + 5 * side),
                                                       i % 4 == 0 ? "walk" : i < 9 && i >= 6 ? "climb" : "stand",
                                                       false};
            }
        }
    }

    void draw(Canvas& c, double t, bool reflect = true) const {
        for (int side = 0; side < 2; ++side) {
            const double ox = side == 0 ? 232.0 : 408.0, dir = side == 0 ? 1.0 : -1.0;
            ShipDrawOptions opt;
            opt.t = t, opt.wind_local = 1.5 * dir, opt.night = 0.1;
            opt.sailors = crews[static_cast<size_t>(side)];
            c.set_transform({ox, 214}, 0, {dir, 1});
            ShipArt::draw_ship(c, g, side, opt);
            if (reflect) {
                c.set_transform({ox, 0}, 0, {dir, 1});
                ShipArt::reflection(c, g.ship(side), t, 1, 1, 215);
            }
        }
        c.set_transform({0, 0});
    }
};

// The whole of both ships, galion against chébec, then frégate against goélette.
void BM_BothShips(benchmark::State& st) {
    Screen s;
    const Match m(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
    double t = 0;
    m.draw(s.canvas(), t);  // paints the hull textures
    for (auto _ : st) {
        m.draw(s.canvas(), t);
        t += 1.0 / 60;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BothShips)->Args({0, 3})->Args({1, 2})->Unit(benchmark::kMicrosecond);

// Both ships with no crew aboard: hull, rig and flags alone.
void BM_BothShipsEmpty(benchmark::State& st) {
    Screen s;
    Match m;
    for (auto& crew : m.crews) crew = {};
    for (int side = 0; side < 2; ++side) m.g.ship(side).crew.clear();
    std::array<ShipDrawOptions, 2> opts{};
    double t = 0;
    for (auto _ : st) {
        for (int side = 0; side < 2; ++side) {
            opts[static_cast<size_t>(side)].t = t;
            s.canvas().set_transform({side == 0 ? 232.0 : 408.0, 214}, 0, {side == 0 ? 1.0 : -1.0, 1});
            ShipArt::draw_ship(s.canvas(), m.g, side, opts[static_cast<size_t>(side)]);
        }
        t += 1.0 / 60;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BothShipsEmpty)->Unit(benchmark::kMicrosecond);

// Sixty outlined sailors alone, the bulk of a full-crew frame.
void BM_SixtySailors(benchmark::State& st) {
    Screen s;
    const Match m;
    double t = 0;
    for (auto _ : st) {
        for (const auto& crew : m.crews)
            for (const SailorEntry& e : crew)
                ShipArt::draw_sailor(s.canvas(), {e.pos.x + 232, e.pos.y + 214}, e.look, e.pose, t, false, true);
        t += 1.0 / 60;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SixtySailors)->Unit(benchmark::kMicrosecond);

}  // namespace
