// The story screen's frame over the demonstration: the route chart with six
// chapters sailed, the chapter page with its foe, the bar with a crew, and
// the mouse resting on the chart. "allocs" counts the heap allocations per
// frame once the page is prepared: it must be 0.
#include <benchmark/benchmark.h>

#include "../../tests/game/fake_host.h"
#include "../heap_count.h"
#include "game/main.h"
#include "modes/story.h"

namespace {

StoryState voyage_under_way() {
    StoryShip ship;
    ship.type = 1;
    StoryState st = Story::new_state(ship);
    for (StoryOutcome oc : {StoryOutcome::coule, StoryOutcome::butin, StoryOutcome::perdu_butin, StoryOutcome::coule,
                            StoryOutcome::butin, StoryOutcome::coule}) {
        if (!st.stop.empty()) Story::choose_stop(st, 0);
        if (!Story::begin(st)) break;
        Story::apply(st, oc);
    }
    if (!st.stop.empty()) Story::choose_stop(st, 0);
    st.ship.name = "La Mouette";
    st.tresor = 23;
    return st;
}

// Argument: 0 the chapter page, 1 the voyage's end with its crew and compass.
void BM_StoryFrame(benchmark::State& state) {
    FakeHost host;
    Main m{host};
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    m.start();
    m.fx.seed(1);
    StoryState st = voyage_under_way();
    if (state.range(0) == 1) {
        st.chapter = 20;
        st.ending = "noire";
        for (const auto& a : Story::ALLIES) st.allies.push_back(std::string(a.id));
    }
    m.settings.story_st = st;
    m._go_menu(Mode::histoire);
    m.mouse_entered();
    host.mx = 150;
    host.my = 180;
    // The demonstration behind plays a while, then holds still: only the
    // screen's own step and the redraw are measured.
    host.run(m, 120);
    const auto one = [&] {
        m._story_update(1.0 / 60);
        m.redraw();
        benchmark::ClobberMemory();
    };
    for (int i = 0; i < 60; ++i) one();
    const long before = heap_allocations();
    for (auto _ : state) one();
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap_allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StoryFrame)->ArgName("page")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
