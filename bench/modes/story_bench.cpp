// What the story page asks of Story in one frame, and a whole voyage settled.
#include <benchmark/benchmark.h>

#include "modes/story.h"

namespace {

// Builds a voyage with some past: ten outcomes in rotation, so butin comes four times (i = 0, 3,
// 6, 9) and the two others three times each.
StoryState mid_voyage() {
    StoryShip look;
    look.type = 3;
    StoryState st = Story::new_state(look);
    const StoryOutcome ocs[] = {StoryOutcome::butin, StoryOutcome::coule, StoryOutcome::perdu_butin};
    for (int i = 0; i < 10; ++i) {
        // The stop is emptied before each outcome is applied, and once more after the loop so the
        // state returned has none left over.
        st.stop.clear();
        Story::apply(st, ocs[i % 3]);
    }
    st.stop.clear();
    st.voyage = 2;
    return st;
}

// The state is const and the chapter is read once, so each pass asks the same questions. The inner
// loop adds one view per chapter of the whole route.
void BM_StoryChapterPage(benchmark::State& state) {
    const StoryState st = mid_voyage();
    const std::int64_t i = st.chapter;
    for (auto _ : state) {
        StoryChapter c = Story::view(st, i);
        benchmark::DoNotOptimize(c);
        StoryFoe f = Story::foe(st, i);
        benchmark::DoNotOptimize(f);
        benchmark::DoNotOptimize(Story::intro_text(st, i));
        benchmark::DoNotOptimize(Story::level(st, i));
        benchmark::DoNotOptimize(Story::foe_coque(st, i));
        std::string s = Story::stakes(st, i);
        std::string m = Story::memory(st, i);
        std::string a = Story::ally_line(st, i);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(a);
        StoryBonus b = Story::ally_bonus(st);
        benchmark::DoNotOptimize(b);
        for (std::int64_t k = 0; k < Story::count(); ++k) {
            StoryChapter route = Story::view(st, k);
            benchmark::DoNotOptimize(route);
        }
    }
}
BENCHMARK(BM_StoryChapterPage);

void BM_StoryWholeVoyage(benchmark::State& state) {
    StoryShip look;
    look.type = 1;
    const StoryState start = Story::new_state(look);
    for (auto _ : state) {
        // Each pass settles its own copy of the start, as apply changes the state; the cost of
        // that copy is part of the figure.
        StoryState st = start;
        while (!st.finished()) {
            st.stop.clear();
            benchmark::DoNotOptimize(Story::begin(st));
            // Chapters divisible by 3 end in perdu_coule, the others in butin, so both a loss and
            // a win are settled. The loop relies on apply to bring the state to finished().
            auto news = Story::apply(st, st.chapter % 3 ? StoryOutcome::butin : StoryOutcome::perdu_coule, 14, 9);
            benchmark::DoNotOptimize(news);
        }
    }
}
BENCHMARK(BM_StoryWholeVoyage);

void BM_StoryStoredRoundTrip(benchmark::State& state) {
    StoryState st = mid_voyage();
    for (auto _ : state) {
        // The whole trip is timed: state to json, json to text, text parsed again and the state
        // rebuilt from it.
        auto back = StoryState::from_json(nlohmann::ordered_json::parse(st.to_json().dump()));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_StoryStoredRoundTrip);

}  // namespace
