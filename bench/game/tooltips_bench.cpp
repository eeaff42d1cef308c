// A busy match screen redrawn with the mouse resting on each of its
// tooltips in turn: the ship panels' rows, the triangle, the buttons, the
// badges, the flags and the enemy's card.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <utility>

#include "../heap_count.h"
#include "game/host.h"
#include "game/main.h"
#include "rules/game_state_json.h"

namespace {

class BenchHost final : public Host {
public:
    BenchHost() {
        folder_ = std::filesystem::temp_directory_path() / "fulgades-bench-tips";
        std::filesystem::create_directories(folder_);
    }
    std::pair<int, int> window_size() const override { return {1280, 720}; }
    ScaleMode scale_mode() const override { return ScaleMode::whole; }
    void set_scale_mode(ScaleMode) override {}
    bool is_fullscreen() const override { return false; }
    void set_fullscreen(bool) override {}
    bool has_display() const override { return false; }
    double time_scale() const override { return 1.0; }
    void set_time_scale(double) override {}
    int64_t clock_ms() const override { return 0; }
    uint64_t random_seed() override { return 99; }
    std::pair<double, double> mouse_position() const override { return {mx, my}; }
    void call_deferred(std::function<void()> fn) override { queue.defer(std::move(fn)); }
    void after_real_seconds(double s, std::function<void()> fn) override { queue.after(s, std::move(fn)); }
    std::filesystem::path data_folder() const override { return folder_; }
    void set_clipboard(const std::string&) override {}
    std::string clipboard() const override { return {}; }
    int64_t local_date() const override { return 20250301; }
    void quit() override {}

    HostQueue queue;
    double mx = 0, my = 0;

private:
    std::filesystem::path folder_;
};

void BM_TooltipFrames(benchmark::State& state) {
    BenchHost host;
    Main m{host};
    m.start();
    m.demo = false;
    m.game_kind = GameKind::duel;
    m.mode = Mode::play;
    m.me = 0;
    GameState g = GameState::new_game(31337, 0, SetupRecord{});
    g.ship(0).pavillon = PAV_ROUGE;
    g.ship(0).fams = {2, 1, 3};
    g.ship(1).last_fam = 0;
    m._reset_view(std::move(g));
    m.stage.enemy_card = "mortier";
    static constexpr std::array<std::pair<double, double>, 16> SPOTS = {{
        {50, 10},
        {50, 18},
        {50, 30},
        {50, 42},
        {30, 56},
        {112, 56},
        {480, 30},
        {320, 10},
        {320, 32},
        {333, 47},
        {240, 26},
        {396, 42},
        {320, 120},
        {170, 196},
        {470, 196},
        {100, 150},
    }};
    size_t k = 0;
    const auto frame = [&] {
        // Range 1: the same frame with the mouse resting where nothing explains itself.
        // Range 2: resting on the pass button's tooltip.
        const auto spot = state.range(0) == 1   ? std::pair{210.0, 75.0}
                          : state.range(0) == 2 ? std::pair{240.0, 26.0}
                                                : SPOTS[k % SPOTS.size()];
        host.mx = spot.first;
        host.my = spot.second;
        ++k;
        m.stage.enemy_card_t = 2.0;
        m.frame(1.0 / 60.0);
        m.redraw();
    };
    for (int i = 0; i < 64; ++i) frame();  // warm the caches
    const long heap0 = heap_allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
        benchmark::DoNotOptimize(m.screen.pixels());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap_allocations() - heap0) / static_cast<double>(frames > 0 ? frames : 1);
    m.exit();
}
BENCHMARK(BM_TooltipFrames)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
