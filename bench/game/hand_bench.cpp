// The hand strip's cost per frame: eight card faces with their frames, the
// hovered card's tooltip at 50 gold (where building it plays the card on a
// copy of the match) and the message line.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_host.h"
#include "game/main.h"
#include "rules/game_state_json.h"

namespace {

void BM_HandStrip(benchmark::State& state) {
    BenchHost host{"fulgades-bench-hand"};
    Main m{host};
    m.start();
    m.demo = false;
    m.game_kind = GameKind::duel;
    m.mode = Mode::play;
    m.me = 0;
    GameState g = GameState::new_game(31337, 0, SetupRecord{});
    g.ship(0).gold = 50;
    m._reset_view(std::move(g));
    m.hand.card_lift.assign(m.g->hands[0].size(), 0.0);
    m.hand.hover_card = 3;
    m._say("Le vent tourne : la houle se creuse.");
    const auto draw = [&] {
        m.t += 1.0 / 60.0;
        m.line.message_t = 3;
        m._draw_hand();
        m._draw_card_tip();
        m._draw_message();
    };
    for (int i = 0; i < 10; ++i) draw();  // warm the caches
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(m.screen.pixels());
    }
    state.counters["tip_builds"] = static_cast<double>(m.hand.tip_builds);
    m.exit();
}
BENCHMARK(BM_HandStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
