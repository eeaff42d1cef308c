/*
 * Computes the sound effects and one sea loop up front, then plays them through a fixed set of
 * mixer slots. The constructor does the synthesis; `play` holds back sounds in a quiet scene and
 * passes the rest to `play_ui`, which finds a free voice by the clock alone, without asking the
 * mixer. One generator serves both the noise and the pitch changes, so the order of its draws
 * decides how things sound.
 */
#include "audio/sfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

std::atomic<bool> SfxService::scene_quiet_{false};

namespace {
constexpr SfxWave SQ = SfxWave::square, TR = SfxWave::triangle, NO = SfxWave::noise;
}

// A row gives the name, wave, pitches in hertz, note count, seconds per note and volume. Noise
// rows need no pitches, but they draw from one generator in table order, so moving one changes the
// samples of others.
const std::array<SfxDef, 27> SFX_SOUNDS = {{
    {"card", SQ, {660, 990}, 2, 0.045, 0.22},
    {"click", SQ, {880}, 1, 0.03, 0.15},
    {"tick", TR, {1200}, 1, 0.015, 0.1},
    {"error", SQ, {196, 147}, 2, 0.07, 0.2},
    {"coin", SQ, {988, 1319}, 2, 0.035, 0.12},
    {"cannon", NO, {}, 4, 0.06, 0.9},
    {"hit", NO, {}, 2, 0.09, 0.6},
    {"splash", NO, {}, 4, 0.05, 0.35},
    {"grape", NO, {}, 4, 0.025, 0.3},
    {"musket", NO, {}, 2, 0.03, 0.45},
    {"sail", NO, {}, 3, 0.05, 0.18},
    {"rope", TR, {220, 330, 440}, 3, 0.04, 0.3},
    {"hammer", SQ, {1200, 0, 1100, 0, 1250}, 5, 0.04, 0.12},
    {"pump", TR, {180, 240, 180, 240}, 4, 0.06, 0.3},
    {"cheer", SQ, {523, 659, 784, 1047}, 4, 0.06, 0.14},
    {"fire", NO, {}, 5, 0.06, 0.35},
    {"crack", NO, {}, 5, 0.08, 0.7},
    {"bell", TR, {1568, 1568, 1175}, 3, 0.09, 0.25},
    {"turn", SQ, {392, 523, 659}, 3, 0.06, 0.16},
    {"enemy", SQ, {330, 311, 262}, 3, 0.07, 0.14},
    {"chest", SQ, {784, 988, 1175, 1568}, 4, 0.05, 0.14},
    {"win", SQ, {523, 659, 784, 1047, 784, 1047}, 6, 0.11, 0.2},
    {"lose", TR, {392, 349, 311, 262, 196}, 5, 0.15, 0.45},
    {"thunder", NO, {}, 9, 0.12, 0.7},
    {"murmure", TR, {523, 659, 784}, 3, 0.07, 0.18},
    {"soupir", TR, {440, 392, 330}, 3, 0.08, 0.16},
    {"sabre", SQ, {2200, 1700, 2400, 1500}, 4, 0.03, 0.12},
}};

// "card" has notes of floor(22050 * 0.045) = 992 samples, so its two notes make 1984. A note too
// short for one sample gives an empty sound.
std::vector<int16_t> synth_sound(const SfxDef& def, Rng& rng) {
    const int64_t s = static_cast<int64_t>(std::floor(22050.0 * def.note_len));
    const int64_t notes = std::max(def.n_notes, 1);
    const int64_t total = s * notes;
    std::vector<int16_t> out(static_cast<size_t>(std::max<int64_t>(total, 0)));
    if (s <= 0) return out;
    // The note envelope is the same for every note: work it out once.
    std::vector<double> env(static_cast<size_t>(s));
    for (int64_t j = 0; j < s; ++j) {
        const double local = static_cast<double>(j) / static_cast<double>(s);
        // Rises from 0 over the first sixtieth of the note and falls back towards 0, so that notes
        // start and end without a click.
        env[static_cast<size_t>(j)] = std::pow(1.0 - local, 1.4) * std::min(1.0, 60.0 * local);
    }
    double phase = 0, n = 0;
    for (int64_t i = 0; i < total; ++i) {
        const int64_t k = std::min(i / s, notes - 1);
        const double f = def.notes[static_cast<size_t>(k)];
        // The phase runs on from note to note, so a change of pitch does not restart the wave.
        phase += f / 22050.0;
        const double frac = phase - std::floor(phase);
        double value;
        switch (def.wave) {
            case SfxWave::square: value = frac < 0.5 ? 1.0 : -1.0; break;
            case SfxWave::triangle: value = std::abs(4.0 * frac - 2.0) - 1.0; break;
            default: {
                const double r = rng.uniform(-1.0, 1.0);
                // Each sample moves 35 percent of the way to a new random value, which softens the
                // noise; the factor after it makes up for lost level.
                n += (r - n) * 0.35;
                value = 1.6 * n;
            }
        }
        const double fade = 1.0 - 0.3 * static_cast<double>(i) / static_cast<double>(total);
        const double v = std::clamp(value * def.volume * env[static_cast<size_t>(i - k * s)] * fade, -1.0, 1.0);
        out[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767.0);
    }
    return out;
}

std::vector<int16_t> synth_sea(Rng& rng) {
    constexpr int64_t total = 4 * 22050;
    std::vector<int16_t> out(total);
    double n = 0;
    for (int64_t i = 0; i < total; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(total);
        const double r = rng.uniform(-1.0, 1.0);
        n += (r - n) * 0.08;
        // Swings between 0.4 and 1.0 through two whole cycles, so it ends where it began and the
        // loop has no step in loudness.
        const double amp = 1.0 - 0.6 + 0.6 * (0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 2.0 * u));
        // Ramps over the first and last fortieth, 0.1 seconds each, so the loop's seam meets near
        // zero.
        const double edge = std::min(1.0, std::min(u, 1.0 - u) * 40.0);
        const double v = std::clamp(0.5 * n * amp * edge, -1.0, 1.0);
        out[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767.0);
    }
    return out;
}

namespace {
int index_of(std::string_view name) {
    for (size_t i = 0; i < SFX_SOUNDS.size(); ++i)
        if (SFX_SOUNDS[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

SfxService::SfxService(Mixer* mixer, Clock clock, int first_slot)
    : mixer_(mixer), clock_(std::move(clock)), first_slot_(first_slot), rng_(4321) {
    for (size_t i = 0; i < SFX_SOUNDS.size(); ++i)
        sounds_[i] = std::make_shared<const std::vector<int16_t>>(synth_sound(SFX_SOUNDS[i], rng_));
    sea_ = std::make_shared<const std::vector<int16_t>>(synth_sea(rng_));
    // Lies a second before a clock's zero; a plain 0 would make `play_ui` take an early first play
    // for a repeat.
    last_.fill(-1000);
}

Pcm SfxService::sound(std::string_view name) const {
    const int i = index_of(name);
    return i < 0 ? nullptr : sounds_[static_cast<size_t>(i)];
}

Pcm SfxService::loop(std::string_view name) const { return name == "mer" ? sea_ : nullptr; }

int SfxService::busy_voices() const {
    const int64_t now = clock_();
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return now < v.end_ms; }));
}

void SfxService::play(std::string_view name) {
    if (scene_quiet() && std::find(UI_SOUNDS.begin(), UI_SOUNDS.end(), name) == UI_SOUNDS.end()) {
        last_voice_ = -1;
        return;
    }
    play_ui(name);
}

void SfxService::play_ui(std::string_view name) {
    last_voice_ = -1;
    const int i = index_of(name);
    if (!enabled_ || i < 0) return;
    const int64_t now = clock_();
    int64_t& last = last_[static_cast<size_t>(i)];
    if (now - last < REPEAT_MS) return;
    // Noted before a voice is found, so a sound dropped because all voices are busy still holds
    // back its repeats.
    last = now;
    for (int v = 0; v < VOICES; ++v) {
        Voice& voice = voices_[static_cast<size_t>(v)];
        if (now < voice.end_ms) continue;
        const double rate = rng_.uniform(0.97, 1.03);
        const Pcm& pcm = sounds_[static_cast<size_t>(i)];
        const double ms = static_cast<double>(pcm->size()) / (RATE * rate) * 1000.0;
        // Rounded up, so that a voice is not reused before its sound is over; a higher rate ends
        // sooner.
        voice.end_ms = now + static_cast<int64_t>(std::ceil(ms));
        last_voice_ = v;
        last_rate_ = rate;
        if (mixer_) mixer_->submit(Mixer::play_cmd(first_slot_ + v, pcm, db_to_gain(VOICE_DB), false, rate));
        return;
    }
}

void SfxService::set_ambience(std::string_view loop_name) {
    const Pcm pcm = loop(loop_name);
    if (!enabled_ || !pcm) {
        if (!ambience_.empty() && mixer_) mixer_->submit(Mixer::stop_cmd(first_slot_ + VOICES));
        ambience_.clear();
        return;
    }
    // Asking again for the loop that is running lets it go on without a restart.
    if (ambience_ == loop_name) return;
    ambience_ = loop_name;
    if (mixer_) mixer_->submit(Mixer::play_cmd(first_slot_ + VOICES, pcm, db_to_gain(AMBIENCE_DB), true));
}

}  // namespace audio
