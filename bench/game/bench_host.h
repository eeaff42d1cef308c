// The benches' host: no display, a mouse that stays where the bench puts it,
// a clock that only moves when told, and a data folder of the bench's own in
// the temporary directory so that benches never read each other's saves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "game/host.h"

class BenchHost final : public Host {
public:
    explicit BenchHost(const char* folder_name, uint64_t seed = 99) : seed_(seed) {
        folder_ = std::filesystem::temp_directory_path() / folder_name;
        std::filesystem::create_directories(folder_);
    }
    std::pair<int, int> window_size() const override { return {1280, 720}; }
    ScaleMode scale_mode() const override { return mode_; }
    void set_scale_mode(ScaleMode m) override { mode_ = m; }
    bool is_fullscreen() const override { return false; }
    void set_fullscreen(bool) override {}
    bool has_display() const override { return false; }
    double time_scale() const override { return 1.0; }
    void set_time_scale(double) override {}
    int64_t clock_ms() const override { return now_ms; }
    uint64_t random_seed() override { return seed_; }
    std::pair<double, double> mouse_position() const override { return {mx, my}; }
    void call_deferred(std::function<void()> fn) override { queue.defer(std::move(fn)); }
    void after_real_seconds(double s, std::function<void()> fn) override { queue.after(s, std::move(fn)); }
    std::filesystem::path data_folder() const override { return folder_; }
    void set_clipboard(const std::string&) override {}
    std::string clipboard() const override { return {}; }
    int64_t local_date() const override { return 20250301; }
    void quit() override {}

    HostQueue queue;
    int64_t now_ms = 0;
    double mx = 200, my = 300;

private:
    std::filesystem::path folder_;
    uint64_t seed_;
    ScaleMode mode_ = ScaleMode::whole;
};
