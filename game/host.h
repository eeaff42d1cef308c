// What Main asks of the platform: the window, time, input state, deferred
// calls and timers, files and the clipboard. The SDL2 host in app/ is the
// real one; tests drive Main through a host with no display.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "rules/geo.h"  // Geo::W x Geo::H: the logical screen, whatever the window's size

// How the logical screen is stretched to the window: by a whole factor with
// borders, or by the largest real factor that keeps the aspect.
enum class ScaleMode { whole, fractional };

// Keys by name. A key event carries two of them: what the layout prints on
// the key, and the key's physical place named as on a US layout, so that the
// row of digits works by place on AZERTY, where it types "&é\"'(" unshifted.
enum class Key : int {
    none = 0,
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    d0, d1, d2, d3, d4, d5, d6, d7, d8, d9,
    kp0, kp1, kp2, kp3, kp4, kp5, kp6, kp7, kp8, kp9, kp_enter, kp_period,
    enter, escape, space, tab, backspace, del, left, right, up, down, home, end,
    page_up, page_down, minus, period, comma, semicolon, colon,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    other,
};

struct KeyEvent {
    Key key = Key::none;   // by the layout
    Key phys = Key::none;  // by physical place
    bool repeat = false;   // auto-repeat of a held key
    bool shift = false, ctrl = false, alt = false;
};

struct MouseButtonEvent {
    double x = 0, y = 0;  // logical coordinates
    int button = 1;       // 1 left, 2 middle, 3 right
};

// Deferred calls and real-second timers, shared by both hosts so that they
// behave alike. A deferred call may be posted from any thread (the music
// renderer hands its result over this way); everything runs on the main
// thread when the host drains the queue.
class HostQueue {
public:
    void defer(std::function<void()> fn);
    void after(double real_seconds, std::function<void()> fn);
    // Runs the deferred calls posted so far, then advances the timers by
    // `real_dt` and fires those that are due, in the order they fall due.
    // Calls posted while running wait for the next drain.
    void drain(double real_dt);
    // Forgets everything pending (at exit).
    void clear();
    size_t pending() const;

private:
    struct Timer {
        double left;
        uint64_t order;
        std::function<void()> fn;
    };
    mutable std::mutex mu_;
    std::vector<std::function<void()>> deferred_;
    std::vector<Timer> timers_;
    uint64_t next_order_ = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Window. The size is the drawable area in pixels.
    virtual std::pair<int, int> window_size() const = 0;
    virtual ScaleMode scale_mode() const = 0;
    virtual void set_scale_mode(ScaleMode mode) = 0;
    virtual bool is_fullscreen() const = 0;
    virtual void set_fullscreen(bool on) = 0;
    virtual bool has_display() const = 0;

    // The game speed: every dt the host hands to Main is real time times this.
    virtual double time_scale() const = 0;
    virtual void set_time_scale(double scale) = 0;

    // Monotonic milliseconds, and a seed for the non-deterministic source.
    virtual int64_t clock_ms() const = 0;
    virtual uint64_t random_seed() = 0;

    // The mouse in logical coordinates (outside the screen in the borders).
    virtual std::pair<double, double> mouse_position() const = 0;

    // Runs at the host's next idle moment, on the main thread; any thread may
    // post one.
    virtual void call_deferred(std::function<void()> fn) = 0;
    // Runs after `seconds` of real time, whatever the game speed or pause.
    virtual void after_real_seconds(double seconds, std::function<void()> fn) = 0;

    // The user's data folder for the game (created if missing; empty when
    // the platform has none).
    virtual std::filesystem::path data_folder() const = 0;

    virtual void set_clipboard(const std::string& text) = 0;
    virtual std::string clipboard() const = 0;

    // Today's local date written as YYYYMMDD (the daily challenge's seed).
    virtual int64_t local_date() const = 0;

    // Asks the host to end the program after the current frame.
    virtual void quit() = 0;
};
