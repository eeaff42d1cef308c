// A menu frame: the title with its rotating tips over the demonstration that
// plays itself behind. BM_TitleFrame is the whole frame (step and redraw),
// BM_TitleLayer the menu layer alone, drawn over the scene. The argument says
// where the player is: 0 the mouse away from the board (the title tips turn),
// 1 the mouse resting on an entry (its tip), 2 the keyboard leading (the
// focused entry's tip). "allocs" counts heap allocations per frame once warm:
// it must be 0.
#include <benchmark/benchmark.h>

#include "../../tests/game/fake_host.h"
#include "../heap_count.h"
#include "game/main.h"

namespace {

void title_over_demo(Main& m, FakeHost& host, int64_t where) {
    // The demonstration's captains pass: the scene stays a duel at sea
    // without the worker's threads in the figures.
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    m.start();
    m.fx.seed(1);
    m.settings.camp_done = 3;
    m.settings.played = 12;
    m.settings.won = 7;
    m.settings.feats = {"victoire"};
    m._go_menu(Mode::title);
    if (where == 1) {
        m.mouse_entered();
        host.mx = 300;
        host.my = 102 + 19 + 9;  // "Multijoueur"
    } else {
        m.mouse_left();
    }
    if (where == 2) {
        m.shell.mouse_active = false;
        m.menus.menu_focus = 3;  // "Hauts faits": a tip made from the progress
    }
}

void BM_TitleFrame(benchmark::State& st) {
    FakeHost host;
    Main m{host};
    title_over_demo(m, host, st.range(0));
    long draw_allocs = 0, frames_allocating = 0;
    const auto one = [&] {
        const long at = heap_allocations();
        host.queue.drain(1.0 / 60);
        m.frame(1.0 / 60);
        if (st.range(0) == 2) m.shell.mouse_active = false;
        const long before = heap_allocations();
        m.redraw();
        draw_allocs += heap_allocations() - before;
        frames_allocating += heap_allocations() != at;
    };
    // Warm up past one whole turn of the tips (14 × 6 s) so that every text
    // and bake has been seen once.
    for (int i = 0; i < 60 * 90; ++i) one();
    draw_allocs = frames_allocating = 0;
    const long before = heap_allocations();
    for (auto _ : st) {
        one();
        benchmark::ClobberMemory();
    }
    // "allocs" counts the whole frame, the demonstration's moves included
    // (each staged move takes a few), "frames_allocating" the share of frames
    // that allocate at all; "draw_allocs" the redraw alone.
    st.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap_allocations() - before), benchmark::Counter::kAvgIterations);
    st.counters["frames_allocating"] =
        benchmark::Counter(static_cast<double>(frames_allocating), benchmark::Counter::kAvgIterations);
    st.counters["draw_allocs"] =
        benchmark::Counter(static_cast<double>(draw_allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TitleFrame)->ArgName("where")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TitleLayer(benchmark::State& st) {
    FakeHost host;
    Main m{host};
    title_over_demo(m, host, st.range(0));
    const auto scene = [&] {
        host.queue.drain(1.0 / 60);
        m.frame(1.0 / 60);
        if (st.range(0) == 2) m.shell.mouse_active = false;
        m._draw_scene();
    };
    for (int i = 0; i < 60 * 90; ++i) {
        scene();
        m._draw_menus();
    }
    long allocs = 0;
    for (auto _ : st) {
        st.PauseTiming();
        scene();
        const long before = heap_allocations();
        st.ResumeTiming();
        m._draw_menus();
        allocs += heap_allocations() - before;
        benchmark::ClobberMemory();
    }
    st.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TitleLayer)->ArgName("where")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Each of the five screens' layers, the mouse away: title, solo, multi, duel, reseau.
void BM_ScreenLayer(benchmark::State& st) {
    static constexpr std::array<Mode, 5> MODES = {Mode::title, Mode::solo, Mode::multi, Mode::duel, Mode::reseau};
    FakeHost host;
    Main m{host};
    title_over_demo(m, host, 0);
    m._go_menu(MODES[static_cast<size_t>(st.range(0))]);
    const auto scene = [&] {
        host.queue.drain(1.0 / 60);
        m.frame(1.0 / 60);
        m._draw_scene();
    };
    for (int i = 0; i < 60 * 10; ++i) {
        scene();
        m._draw_menus();
    }
    long allocs = 0;
    for (auto _ : st) {
        st.PauseTiming();
        scene();
        const long before = heap_allocations();
        st.ResumeTiming();
        m._draw_menus();
        allocs += heap_allocations() - before;
        benchmark::ClobberMemory();
    }
    st.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScreenLayer)->ArgName("screen")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
