// A host with no display for driving Main in tests: a temporary data folder,
// a clock that only the test advances, a fixed seed, and a window whose size
// and mode the test reads and sets.
#pragma once

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/host.h"
#include "game/main.h"
#include "rules/game_state_json.h"

class FakeHost final : public Host {
public:
    FakeHost() {
        static std::atomic<int> serial{0};
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() /
                  ("fulgades-test-" + std::to_string(rd()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(folder_);
    }
    ~FakeHost() override {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Runs `frames` frames of `real_dt` real seconds each, as the SDL host
    // does: deferred calls and timers first, then the frame step and redraw.
    void run(Main& m, int frames, double real_dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            now_ms_ += real_dt * 1000.0;
            queue.drain(real_dt);
            m.frame(real_dt * scale_);
            if (draws) m.redraw();
        }
    }
    // Tests of timing and threads that read no pixel may skip the redraw,
    // which costs the most under the thread sanitizer.
    bool draws = true;

    std::pair<int, int> window_size() const override { return {w_, h_}; }
    ScaleMode scale_mode() const override { return mode_; }
    void set_scale_mode(ScaleMode mode) override {
        mode_ = mode;
        ++mode_changes;
    }
    bool is_fullscreen() const override { return full; }
    void set_fullscreen(bool on) override {
        if (display) full = on;
    }
    bool has_display() const override { return display; }
    double time_scale() const override { return scale_; }
    void set_time_scale(double s) override { scale_ = s; }
    int64_t clock_ms() const override { return static_cast<int64_t>(now_ms_); }
    uint64_t random_seed() override { return 12345; }
    std::pair<double, double> mouse_position() const override { return {mx, my}; }
    void call_deferred(std::function<void()> fn) override { queue.defer(std::move(fn)); }
    void after_real_seconds(double s, std::function<void()> fn) override { queue.after(s, std::move(fn)); }
    std::filesystem::path data_folder() const override { return no_folder ? std::filesystem::path() : folder_; }
    void set_clipboard(const std::string& text) override { clip_ = text; }
    std::string clipboard() const override { return clip_; }
    void quit() override { quit_asked = true; }
    int64_t local_date() const override { return today; }

    void resize(int w, int h) {
        w_ = w;
        h_ = h;
    }

    HostQueue queue;
    // The local date the test pretends it is.
    int64_t today = 20250301;
    // A window the test pretends to have (set after Main::start, so that no
    // sound device is opened).
    bool display = false;
    bool full = false;
    double mx = 0, my = 0;
    int mode_changes = 0;
    bool quit_asked = false;
    bool no_folder = false;  // the platform gives no data folder

private:
    std::filesystem::path folder_;
    int w_ = 1280, h_ = 720;
    ScaleMode mode_ = ScaleMode::whole;
    double scale_ = 1.0;
    double now_ms_ = 0;
    std::string clip_;
};

// Starts Main with a computer that always passes, so that a test's match
// moves only as the test moves it.
inline void start_passive(Main& m) {
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    m.start();
}

// A real duel against the computer on the match screen, the player on the
// left, as the game start installs it.
inline void start_duel(Main& m, int64_t seed, int first, int level = 1) {
    m.demo = false;
    m.game_kind = GameKind::duel;
    m.mode = Mode::play;
    m.me = 0;
    m.ai_level = level;
    m._reset_view(GameState::new_game(seed, first, SetupRecord{}));
}

// The sounds the effects and the staging ask for, in order (set as `fx.sound`).
struct PlayedSounds final : FxSound {
    std::vector<std::string> played;
    void play(std::string_view name) override { played.emplace_back(name); }
    bool has(std::string_view name) const { return std::find(played.begin(), played.end(), name) != played.end(); }
};

// The moves the rules have accepted in the live match.
inline int64_t moves_played(const Main& m) { return m.g ? m.g->turns_played[0] + m.g->turns_played[1] : 0; }
