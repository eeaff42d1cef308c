// The rules pages' cost per frame with their bakes warm: a card page draws
// fourteen card faces and the hovered card's tip; the first text page its
// four wrapped rules and the triangle. "allocs" counts heap allocations per
// frame.
#include <benchmark/benchmark.h>

#include "../../tests/game/fake_host.h"
#include "../heap_count.h"
#include "game/main.h"

namespace {

void rules_page(benchmark::State& st, int page, bool whole_frame) {
    FakeHost host;
    Main m{host};
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    m.start();
    m._button("regles");
    m.menus.rules_page = page;
    // The mouse rests on the second card of the top row.
    host.mx = 26 + 85 + 30;
    host.my = 36 + 40;
    host.run(m, 30);
    m.shell.mouse_active = true;
    const auto draw = [&] {
        m.t += 1.0 / 60.0;
        if (whole_frame) {
            m.redraw();
        } else {
            m._draw_menus();
        }
    };
    for (int i = 0; i < 10; ++i) draw();  // warm the bakes and the wrapped texts
    const long before = heap_allocations();
    for (auto _ : st) {
        draw();
        benchmark::DoNotOptimize(m.screen.pixels());
    }
    st.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap_allocations() - before), benchmark::Counter::kAvgIterations);
    m.exit();
}

// The page itself, over whatever the frame drew before it.
void BM_RulesCardPage(benchmark::State& st) { rules_page(st, 2, false); }
void BM_RulesTextPage(benchmark::State& st) { rules_page(st, 0, false); }
// The whole frame of a card page, the demonstration behind it included.
void BM_RulesCardPageFrame(benchmark::State& st) { rules_page(st, 2, true); }

BENCHMARK(BM_RulesCardPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RulesTextPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RulesCardPageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
