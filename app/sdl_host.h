// The desktop host: one resizable SDL2 window showing the 640x360 logical
// screen, scaled with black borders, and the loop that drives Main.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>

#include "game/host.h"

class Main;

class SdlHost final : public Host {
public:
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the window; false (with a reason on stderr) when that fails.
    bool open();
    // Runs the frame loop until a quit is asked; returns the exit status.
    int run(Main& main);

    // Async-signal-safe: a termination signal becomes a quit request.
    static void request_quit_from_signal();

    std::pair<int, int> window_size() const override;
    ScaleMode scale_mode() const override { return mode_; }
    void set_scale_mode(ScaleMode mode) override;
    bool is_fullscreen() const override;
    void set_fullscreen(bool on) override;
    bool has_display() const override { return window_ != nullptr; }
    double time_scale() const override { return time_scale_; }
    void set_time_scale(double scale) override;
    int64_t clock_ms() const override;
    uint64_t random_seed() override;
    std::pair<double, double> mouse_position() const override;
    void call_deferred(std::function<void()> fn) override { queue_.defer(std::move(fn)); }
    void after_real_seconds(double seconds, std::function<void()> fn) override {
        queue_.after(seconds, std::move(fn));
    }
    std::filesystem::path data_folder() const override { return data_folder_; }
    void set_clipboard(const std::string& text) override;
    std::string clipboard() const override;
    int64_t local_date() const override;
    void quit() override { quit_ = true; }

private:
    void handle(Main& main, const SDL_Event& ev);
    void present(const Main& main);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    ScaleMode mode_ = ScaleMode::whole;
    double time_scale_ = 1.0;
    bool vsync_ = false;
    bool quit_ = false;
    std::filesystem::path data_folder_;
    HostQueue queue_;
    static std::atomic<bool> signal_quit_;
};

// Whether SDL's video driver shows a window (not "offscreen" nor "dummy").
bool real_video_driver(const char* name);
// The window's whole scale for a desktop's usable area: at least 1.
int window_scale(int usable_w, int usable_h);

// The key a layout key code and a physical scancode stand for.
Key key_from_sdl(SDL_Keycode sym);
Key key_from_scancode(SDL_Scancode code);
