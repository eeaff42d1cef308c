// Sound effects: every sound made by synthesis at start, played on a pool of
// eight voices, and one quiet sea ambience on a loop.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/mixer.h"
#include "audio/rng.h"

namespace audio {

enum class SfxWave : uint8_t { square, triangle, noise };

struct SfxDef {
    std::string_view name;
    SfxWave wave;
    std::array<double, 9> notes;  // Hz; a noise sound only counts them
    int n_notes;
    double note_len;  // seconds
    double volume;
};

// The sounds, in the order they are made (the noise draws follow it).
extern const std::array<SfxDef, 27> SFX_SOUNDS;

// One sound made by the recipe, drawing its noise from `rng`.
std::vector<int16_t> synth_sound(const SfxDef& def, Rng& rng);
// The four-second sea loop.
std::vector<int16_t> synth_sea(Rng& rng);

class SfxService {
public:
    using Clock = std::function<int64_t()>;  // real-time milliseconds

    static constexpr int RATE = 22050;
    static constexpr int VOICES = 8;
    static constexpr double VOICE_DB = -9.0;
    static constexpr double AMBIENCE_DB = -24.0;
    static constexpr int64_t REPEAT_MS = 40;
    static constexpr std::array<std::string_view, 5> UI_SOUNDS = {"click", "tick", "error", "murmure",
                                                                 "soupir"};
    // Mixer slots used: voices first, then the ambience.
    static constexpr int SLOTS_USED = VOICES + 1;

    // `mixer` may be null (the sounds are still made and the rules still run).
    SfxService(Mixer* mixer, Clock clock, int first_slot = 0);

    void play(std::string_view name);
    void play_ui(std::string_view name);
    void set_ambience(std::string_view loop);

    void set_enabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // One flag for the whole program: the menus are up over the demonstration.
    static void set_scene_quiet(bool on) { scene_quiet_.store(on, std::memory_order_relaxed); }
    static bool scene_quiet() { return scene_quiet_.load(std::memory_order_relaxed); }

    // For tools and tests.
    Pcm sound(std::string_view name) const;
    Pcm loop(std::string_view name) const;
    std::string_view ambience() const { return ambience_; }
    int busy_voices() const;
    // The voice a sound went to and its rate, of the last sound started; -1
    // when the last request was dropped or refused.
    int last_voice() const { return last_voice_; }
    double last_rate() const { return last_rate_; }

private:
    struct Voice {
        int64_t end_ms = INT64_MIN;  // the sound has run out by then
    };

    Mixer* mixer_;
    Clock clock_;
    int first_slot_;
    Rng rng_;
    std::array<Pcm, SFX_SOUNDS.size()> sounds_;
    std::array<int64_t, SFX_SOUNDS.size()> last_;
    std::array<Voice, VOICES> voices_{};
    Pcm sea_;
    std::string ambience_;
    bool enabled_ = true;
    int last_voice_ = -1;
    double last_rate_ = 0;
    static std::atomic<bool> scene_quiet_;
};

}  // namespace audio
