// The menu widgets alone, without the scene: a one-player screen's worth
// (veil, plaque, four choice cards, the table, a button and the footer with
// a tip on show) and a settings screen's (five option rows, two buttons).
// "allocs" counts heap allocations per frame once warm: it must be 0.
#include <benchmark/benchmark.h>

#include "../heap_count.h"
#include "game/main.h"
#include "../../tests/game/fake_host.h"

namespace {

void choices(Main& m) {
    m._dim();
    m._plaque(320, 8, "Un joueur");
    static constexpr std::array<std::string_view, 4> IDS = {"histoire", "campagne", "duel", "defi"};
    for (int i = 0; i < 4; ++i)
        m._choice({16 + 154.0 * i, 46, 142, 176}, "carte", "Campagne",
                  "Huit capitaines à vaincre d'escale en escale, avec le navire de ton choix.", "Escale 4 sur 8",
                  IDS[static_cast<size_t>(i)]);
    m._menu_table();
    m._wbtn({24, 276, 96, 18}, "Retour", "retour");
    m._foot("L'histoire et la campagne gardent ta progression ; le duel et le défi se rejouent à volonté.");
}

void rows(Main& m) {
    m._dim();
    static constexpr std::array<std::string_view, 5> IDS = {"opt_niveau", "opt_navire0", "opt_navire1", "opt_premier",
                                                            "opt_mer"};
    for (int i = 0; i < 5; ++i) m._row({194, 44 + 22.0 * i, 252, 20}, "Adversaire", "Difficile", IDS[static_cast<size_t>(i)]);
    m._wbtn({226, 220, 188, 20}, "Hisser les couleurs !", "lancer");
    m._menu_table();
    m._wbtn({24, 276, 96, 18}, "Retour", "retour");
    m._foot("Clic ou ← → : change un réglage ; puis « Hisser les couleurs ! ».");
}

void BM_MenuWidgets(benchmark::State& st) {
    FakeHost host;
    Main m{host};
    m.start();
    // The mouse rests on the second card or row: its tip shows in the footer.
    m.shell.mouse = {st.range(0) == 0 ? 240.0 : 300.0, st.range(0) == 0 ? 120.0 : 76.0};
    m.shell.mouse_active = true;
    const auto one = [&] {
        m.t += 1.0 / 60;
        m.screen.begin_frame({0.1, 0.2, 0.3, 1});
        m.scr.clear();
        m._focus_begin(st.range(0) == 0 ? "solo" : "duel");
        if (st.range(0) == 0) choices(m);
        else rows(m);
        m._focus_clamp();
    };
    for (int i = 0; i < 120; ++i) one();
    const long before = heap_allocations();
    for (auto _ : st) {
        one();
        benchmark::ClobberMemory();
    }
    st.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap_allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuWidgets)->ArgName("screen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
