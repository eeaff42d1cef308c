// The two shared sound services, `Sfx` and `Music`, reached by name from the
// whole program, and `Audio`, which starts and stops them with the mixer.
//
// The shell calls, on the main thread:
//   at start   Audio::init(setup); then Sfx::set_enabled, Music::set_enabled,
//              Sfx::set_ambience("mer" or "") from the settings;
//   each frame Sfx::set_scene_quiet(menus over the demonstration);
//              Music::play(track) and, in a match, Music::set_intensity(...);
//              then Audio::update(dt) with the frame's game time;
//   at exit    Audio::shutdown().
// Before init and after shutdown every call is silently ignored. Calls from
// other threads are safe: each takes a short lock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "audio/mixer.h"
#include "audio/music_service.h"
#include "audio/sfx.h"

struct AudioSetup {
    // The host's deferred call (any thread may post one); may be empty.
    std::function<void(std::function<void()>)> defer;
    // Real-time monotonic milliseconds; a steady clock when empty.
    std::function<int64_t()> clock_ms;
    uint64_t music_seed = 0;  // the file draws; 0 takes one from std::random_device
    bool open_device = true;  // false: no output at all (tests, tools)
};

class Audio {
public:
    // Opens the device if there is one (no device: everything runs, silent),
    // makes the sounds and starts rendering the music. A second init is
    // ignored until shutdown.
    static void init(AudioSetup setup = {});
    // The music's frame step (fades, files, drums); game seconds.
    static void update(double dt);
    // Stops the rendering and the music, closes the device, frees the
    // buffers. Safe to call twice.
    static void shutdown();
    static bool running();
    static bool has_device();
};

class Sfx {
public:
    static constexpr int RATE = audio::SfxService::RATE;
    static constexpr std::array<std::string_view, 5> UI_SOUNDS = audio::SfxService::UI_SOUNDS;

    static void play(std::string_view name);
    static void play_ui(std::string_view name);
    static void set_ambience(std::string_view loop);
    static void set_enabled(bool on);
    static bool enabled();
    static void set_scene_quiet(bool on) { audio::SfxService::set_scene_quiet(on); }
    static bool scene_quiet() { return audio::SfxService::scene_quiet(); }
};

class Music {
public:
    static constexpr int RATE = 22050;
    static constexpr int STEPS_PER_BAR = audio::STEPS_PER_BAR;
    static constexpr double VOLUME_DB = audio::MusicService::VOLUME_DB;
    static constexpr double FILE_DB = audio::MusicService::FILE_DB;
    static constexpr double SILENT_DB = audio::MusicService::SILENT_DB;
    static constexpr double FADE_OUT = audio::MusicService::FADE_OUT;
    static constexpr double MIN_PLAY = audio::MusicService::MIN_PLAY;
    static constexpr double TENSE_UP = audio::MusicService::TENSE_UP;
    static constexpr double TENSE_DOWN = audio::MusicService::TENSE_DOWN;
    static constexpr double MOOD_MIN = audio::MusicService::MOOD_MIN;
    static constexpr double DRUM_RISE = audio::MusicService::DRUM_RISE;
    static constexpr int DRUM_VOICES = audio::MusicService::DRUM_VOICES;

    // "title", "battle", "tempete", or "" for silence.
    static void play(const std::string& track);
    static void set_enabled(bool on);
    static bool enabled();
    static void set_intensity(double x);

    // The tension of a match from both ships' hulls and golds: 0.2 plus the
    // greatest of 0, 1 - hull / COQUE_MAX and gold / GOLD_WIN over both (the
    // rules' 30 and 50), that greatest at least 0.4 when `high_stakes` (the
    // story's last act, the stormy round), clamped to 0..1. Real divisions:
    // the tension moves with every point.
    static double tension(const std::array<int64_t, 2>& hull, const std::array<int64_t, 2>& gold,
                          bool high_stakes);
};
