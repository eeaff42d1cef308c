// The whole frame of a busy match: the frame step and the redraw of two
// crewed ships locked in a fight at dusk, burning, in the rain, with shots,
// bursts and floating texts in the air. "allocs" counts the heap allocations
// per frame once everything is baked: it must be 0.
#include <benchmark/benchmark.h>

#include "../heap_count.h"
#include "art/sea_art.h"
#include "art/ship_art.h"
#include "game/main.h"
#include "rules/ai.h"
#include "../../tests/game/fake_host.h"

namespace {

// A match some twenty moves in, both sides played by level-0 captains.
void busy_match(Main& m) {
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    m.start();
    m.mouse_left();
    m.fx.seed(1);
    m.demo = false;
    m.game_kind = GameKind::deux;
    m.hotseat = true;
    m.mode = Mode::play;
    m._reset_view(GameState::new_game(7, 0, SetupRecord{}));
    AiRandom r(1);
    AiContext ctx;
    ctx.rand = &r;
    ctx.budget_ms = 1'000'000;
    for (int i = 0; i < 20 && m.g->winner < 0; ++i) m._execute(m.g->current, Ai::choose(*m.g, m.g->current, 0, ctx));
    GameState& s = *m.shown;
    s.grappled = true;
    s.ships[0].fires[2] = 2;
    s.ships[1].fires[5] = 1;
    s.ships[0].pavillon = PAV_NOIR;
    s.ships[1].pavillon = PAV_ROUGE;
    m.rain_k = 0.6;
    for (int side = 0; side < 2; ++side) {
        const ShipRecord& sh = s.ship(side);
        for (size_t ci = 0; ci < sh.crew.size(); ++ci) {
            const Vec2 p = ShipArt::post_pos(s, side, static_cast<int>(ci));
            m.view.sdisp[sh.crew[ci].id] = {side, p.x, p.y};
        }
    }
    m.fx.list.reserve(Fx::MAX_EFFECTS);
    m.fx.parts.reserve(Fx::MAX_PARTS);
}

// A volley in the air: balls both ways, bursts, splashes and a text.
void volley(Main& m) {
    const Vec2 a = m._to_screen(0, {20, -14}), b = m._to_screen(1, {20, -14});
    for (int k = 0; k < 3; ++k) {
        m.fx.ball(a, {b.x + 8.0 * k, b.y}, "ball", true, 0.1 * k);
        m.fx.ball(b, {a.x - 8.0 * k, a.y + 2}, "chain", k != 1, 0.15 * k);
    }
    m.fx.boom({b.x, b.y - 10}, 1.2, 0.3);
    m.fx.splash({(a.x + b.x) / 2, Geo::WATER_Y + 2.0}, 1, 0.2);
    m.fx.text({b.x, b.y - 60}, "-4 coque", Color::rgb(0xff6a50), 0.3, 1);
}

// Argument: 0 the clock the moves reached, 1 full day, 2 full night.
void BM_MatchFrame(benchmark::State& st) {
    FakeHost host;
    Main m{host};
    busy_match(m);
    // The mouse rests on the first card: it rises and its tooltip shows.
    m.mouse_entered();
    host.mx = 40;
    host.my = 300;
    if (st.range(0) > 0) {
        const bool night = st.range(0) == 2;
        for (int64_t k = m.shown->clock; k < m.shown->clock + 200; ++k) {
            const double n = SeaArt::night_of(SeaArt::day_phase(*m.shown, static_cast<double>(k)));
            if (night ? n >= 0.95 : n <= 0) {
                m.g->clock = m.shown->clock = k;
                m.view.disp_clock = static_cast<double>(k);
                break;
            }
        }
    }
    // Until the frame step ages the effects itself, the bench does.
    m.fx.text({320, 100}, "essai", WHITE);
    const double age0 = m.fx.list.back().age;
    m.frame(1.0 / 60);
    const bool aged = m.fx.list.back().age != age0;
    m.fx.clear();
    double since = 0;
    const auto one = [&] {
        if (!aged) m.fx.update(1.0 / 60);
        if (since <= 0) {
            volley(m);
            since = 1.2;
        }
        m.frame(1.0 / 60);
        // The hand of the side to play shows its faces, as after the helm
        // is taken in hot seat.
        m.curtain = false;
        m.me = m.g->current;
        m.redraw();
        since -= 1.0 / 60;
    };
    // Warm up: hulls, harbours, the text's glyphs and every list's room.
    for (int i = 0; i < 600; ++i) one();
    const long before = heap_allocations();
    for (auto _ : st) {
        one();
        benchmark::ClobberMemory();
    }
    st.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap_allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MatchFrame)->ArgName("sky")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
