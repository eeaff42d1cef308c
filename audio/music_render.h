// The game's own music: three looping tracks written as a small score and
// rendered sample by sample into 16-bit loops, with a separate drum loop for
// the two battle tracks.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "audio/mixer.h"
#include "audio/rng.h"

namespace audio {

using Warn = std::function<void(const std::string&)>;

enum class Wave : uint8_t { PULSE, TRI, HAT, SNARE, KICK };

struct Note {
    int start;  // step
    int len;    // steps
    int midi;
    bool operator==(const Note&) const = default;
};

struct TrackScore {
    std::string_view name;
    int tempo;  // beats per minute
    bool heavy;
    std::array<std::string_view, 16> chords;
    std::string_view lead;  // 16 bars of 8 steps
};

inline constexpr int STEPS_PER_BAR = 8;
inline constexpr int BARS = 16;

extern const std::array<TrackScore, 3> TRACKS;

// "C#5" and the like to a MIDI number; -1 for anything else.
int parse_pitch(std::string_view token);
// Bars split by "|", steps by blanks; "-" holds the note before, "." rests.
// A bar that is not 8 steps long is reported through `warn` and kept as it is.
std::vector<Note> parse_melody(std::string_view lead, const Warn& warn = {});

struct Chord {
    int root = 0;   // 0..11
    int third = 4;  // 3 minor, 4 major
};
Chord parse_chord(std::string_view name);

double midi_hz(double midi);
// Whether a battle track kicks on step `k` of `bar`.
bool kick_on(int bar, int k, bool heavy);
// Samples in one eighth note, rounded down to an even count.
int step_samples(int tempo);

// Loudest magnitude scaled to `peak`, clamped, to 16-bit.
std::vector<int16_t> to_wav(const std::vector<float>& buf, double peak);

// Track loops by name ("title", "battle", "tempete") and drum loops
// ("battle_drums", "tempete_drums").
using RenderResult = std::map<std::string, Pcm>;

class MusicRenderer {
public:
    explicit MusicRenderer(const std::atomic<bool>* cancel = nullptr, Warn warn = {});
    // All three tracks from the fixed seed; empty when cancelled.
    RenderResult render_all();

    // One tone added into `buf`, wrapping past its end to its start.
    void tone(std::vector<float>& buf, int64_t start, int64_t length, double freq, Wave wave,
              double vol, double decay, double sustain, double duty = 0.5, double vibrato = 0.0);

    // Renders one track into the buffers; false when cancelled part-way.
    bool render_title(const TrackScore& t);
    bool render_battle(const TrackScore& t);

    std::vector<float> mix, lead, drums;
    Rng rng{1234};

private:
    // How the melody of a track is played, and its echo.
    struct LeadVoice {
        Wave wave;
        double vol, decay, sustain, duty, vibrato;
        double echo;  // amount, three steps behind
    };
    // Clears the buffers to the track's length and lays its melody and echo
    // into them; returns the step in samples.
    int64_t start_track(const TrackScore& t, const LeadVoice& v);
    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }
    void add_echo(int64_t delay, double amount);
    const std::atomic<bool>* cancel_;
    Warn warn_;
};

}  // namespace audio
