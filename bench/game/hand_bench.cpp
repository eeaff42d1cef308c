// The hand strip's cost per frame: eight card faces with their frames, the
// hovered card's tooltip at 50 gold (where building it plays the card on a
// copy of the match) and the message line.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/host.h"
#include "game/main.h"
#include "rules/game_state_json.h"

namespace {

class BenchHost final : public Host {
public:
    BenchHost() {
        folder_ = std::filesystem::temp_directory_path() / "fulgades-bench-hand";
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
    std::pair<double, double> mouse_position() const override { return {200, 300}; }
    void call_deferred(std::function<void()> fn) override { queue.defer(std::move(fn)); }
    void after_real_seconds(double s, std::function<void()> fn) override { queue.after(s, std::move(fn)); }
    std::filesystem::path data_folder() const override { return folder_; }
    void set_clipboard(const std::string&) override {}
    std::string clipboard() const override { return {}; }
    int64_t local_date() const override { return 20250301; }
    void quit() override {}

    HostQueue queue;

private:
    std::filesystem::path folder_;
};

void BM_HandStrip(benchmark::State& state) {
    BenchHost host;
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
