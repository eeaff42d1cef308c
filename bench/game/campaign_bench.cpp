// The campaign chart redrawn frame after frame with its bakes warm: the
// chart, the stops and their marks, the captain's sheet and the ship strip,
// as a player sees it in the middle of a campaign.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <utility>

#include "../heap_count.h"
#include "game/host.h"
#include "game/main.h"

namespace {

class BenchHost final : public Host {
public:
    BenchHost() {
        folder_ = std::filesystem::temp_directory_path() / "fulgades-bench-campaign";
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
    uint64_t random_seed() override { return 77; }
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

// Range 0: three stops taken, the mouse resting on the fourth.
// Range 1: the storm campaign with all eight taken, the mouse on the chart's sea.
void BM_CampaignChart(benchmark::State& state) {
    BenchHost host;
    Main m{host};
    m.start();
    Settings& s = m.settings;
    if (state.range(0) == 0) {
        s.camp_done = 3;
        s.camp_round = 1;
        s.camp_deck = {{"gaffe", 1}, {"rhum", 1}};
        const Vec2 p = m._stop_pos(3, Main::CAMP_CHART);
        host.mx = p.x;
        host.my = p.y;
    } else {
        s.camp_done = 8;
        s.camp_round = 2;
        host.mx = 300;
        host.my = 200;
    }
    m._go_menu(Mode::campagne);
    // Only the chart's own drawing is timed: the demonstration behind it is
    // drawn once, and the chart is drawn over it again and again.
    const auto frame = [&] {
        m.scr.clear();
        m._draw_menus();
    };
    m.frame(1.0 / 60.0);
    m.redraw();
    m.shell.mouse = {host.mx, host.my};
    m.shell.mouse_active = true;
    for (int i = 0; i < 64; ++i) frame();  // warm the bakes and the wrapped texts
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
BENCHMARK(BM_CampaignChart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole frame as the game draws it: the demonstration's scene, then the chart.
void BM_CampaignFrame(benchmark::State& state) {
    BenchHost host;
    Main m{host};
    m.start();
    m.settings.camp_done = 3;
    m._go_menu(Mode::campagne);
    for (int i = 0; i < 64; ++i) {
        m.frame(1.0 / 60.0);
        m.redraw();
    }
    const long heap0 = heap_allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        m.frame(1.0 / 60.0);
        m.redraw();
        ++frames;
        benchmark::DoNotOptimize(m.screen.pixels());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap_allocations() - heap0) / static_cast<double>(frames > 0 ? frames : 1);
    m.exit();
}
BENCHMARK(BM_CampaignFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
