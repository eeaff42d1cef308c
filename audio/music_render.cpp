/*
 * Synthesizes the looping music from written scores: the lead is parsed from text, and bass and
 * arpeggios are derived from chord names. Notes are added by tone into float buffers that wrap, so
 * sound running past the end falls on the loop's start. For each track start_track clears the
 * buffers and lays the lead, a render method adds the accompaniment, and to_wav scales the result
 * to 16 bits. The noise waves share one generator seeded in render_all, so the order of the tone
 * calls is part of the result.
 */
#include "audio/music_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace audio {

// Eighth notes, eight to a bar. The title is a slow capstan song in D minor;
// "battle" gallops in E minor; "tempete" climbs and falls in A minor.
const std::array<TrackScore, 3> TRACKS = {{
    {"title", 92, false,
     {"Dm", "C", "Bb", "A", "Dm", "C", "Gm", "A", "F", "C", "Dm", "A", "Bb", "C", "Dm", "Dm"},
     "D5 - - E5 F5 - A5 - | G5 - - F5 E5 - C5 - | D5 - - C5 Bb4 - F5 - | E5 - - D5 C#5 - A4 - |"
     "D5 - - E5 F5 - A5 - | C6 - - Bb5 G5 - E5 - | D6 - - C6 Bb5 - G5 - | A5 - G5 F5 E5 - - . |"
     "F5 - - G5 A5 - C6 - | G5 - - A5 G5 - E5 - | F5 - E5 D5 A5 - F5 - | E5 - - F5 E5 - C#5 - |"
     "D5 - F5 - Bb5 - A5 G5 | G5 - - F5 E5 - C5 - | F5 - E5 F5 A5 - G5 E5 | D5 - - - - A4 C#5 -"},
    {"battle", 138, false,
     {"Em", "D", "C", "B", "Em", "D", "C", "B", "Am", "Em", "Am", "B", "C", "D", "B", "B"},
     "E5 - E5 G5 B5 - G5 E5 | F#5 - F#5 A5 D6 - A5 F#5 | G5 - G5 E5 C5 - E5 G5 | F#5 - D#5 - B4 - . . |"
     "E5 - E5 G5 B5 - E6 - | D6 - C6 B5 A5 - F#5 - | G5 - C6 - E6 - C6 G5 | F#5 - A5 G5 F#5 - D#5 - |"
     "C6 - B5 A5 E5 - A5 - | B5 - G5 E5 G5 - B5 - | C6 - B5 C6 E6 - C6 - | D#6 - B5 - F#5 - B5 - |"
     "E6 - D6 C6 G5 - C6 - | D6 - C6 D6 A5 - F#5 - | B5 - A5 G5 F#5 - D#5 F#5 | B5 - - A5 F#5 G5 F#5 D#5"},
    {"tempete", 150, true,
     {"Am", "Am", "F", "F", "Dm", "Dm", "E", "E", "Am", "G", "F", "E", "Dm", "F", "E", "E"},
     "A4 - - C5 E5 - A5 - | C6 - B5 A5 E5 - C5 - | F5 - - A5 C6 - A5 F5 | A5 - G5 F5 C5 - F5 - |"
     "D5 - - F5 A5 - D6 - | D6 - C6 A5 F5 - A5 - | G#5 - - B5 E6 - - - | E6 - D6 B5 G#5 - E5 - |"
     "A5 - A5 B5 C6 - E6 - | D6 - B5 G5 D6 - B5 - | C6 - A5 F5 A5 - C6 - | B5 - G#5 E5 G#5 - B5 - |"
     "D6 - C6 - A5 - F5 - | A5 - C6 - F5 - A5 - | G#5 - B5 - E6 - D6 - | B5 - - C6 B5 - G#5 E5"},
}};

namespace {

// Capitals only. On -1 parse_pitch rejects the token, while parse_chord falls back to C.
int semitone(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Gives a MIDI number, or -1 if unreadable: "A4" is 9 + 12 * 5 = 69 and "C#5" is 0 + 1 + 12 * 6 =
// 73. The octave takes one or two digits. The lowest valid result is 11, for "Cb0", so -1 is never
// a pitch.
int parse_pitch(std::string_view t) {
    if (t.empty()) return -1;
    int semi = semitone(t[0]);
    if (semi < 0) return -1;
    size_t i = 1;
    if (i < t.size() && (t[i] == '#' || t[i] == 'b')) {
        semi += t[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= t.size() || t.size() - i > 2) return -1;
    int octave = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return -1;
        octave = octave * 10 + (t[i] - '0');
    }
    return semi + 12 * (octave + 1);
}

// Each token takes one step: "E5 - E5" gives a note at step 0 of length 2 and one at step 2 of
// length 1, both at pitch 76.
std::vector<Note> parse_melody(std::string_view lead, const Warn& warn) {
    std::vector<Note> notes;
    int step = 0;
    while (true) {
        const size_t bar_end = lead.find('|');
        // The last bar needs no closing '|'. One placed there would open an empty bar and draw a
        // warning.
        const std::string_view bar = lead.substr(0, bar_end);
        int count = 0;
        size_t i = 0;
        while (i < bar.size()) {
            while (i < bar.size() && is_blank(bar[i])) ++i;
            size_t j = i;
            while (j < bar.size() && !is_blank(bar[j])) ++j;
            if (j == i) break;
            const std::string_view tok = bar.substr(i, j - i);
            i = j;
            ++count;
            if (tok == "-") {
                // A dash lengthens the last note only if that note reaches this very step, so a
                // dash after a rest stays silent. Steps run on across bars, so a note can be held
                // over a bar line.
                if (!notes.empty() && notes.back().start + notes.back().len == step) ++notes.back().len;
            } else if (const int midi = parse_pitch(tok); midi >= 0) {
                notes.push_back({step, 1, midi});
            }  // "." and anything unreadable rest
            ++step;
        }
        // A bar of the wrong length is neither padded nor cut: the notes after it shift by the
        // difference, and this warning is the only sign.
        if (count != STEPS_PER_BAR && warn) {
            const std::string text(trim(bar));
            char buf[64];
            std::snprintf(buf, sizeof buf, "Mesure de %d cases : ", count);
            warn(buf + text);
        }
        if (bar_end == std::string_view::npos) break;
        lead.remove_prefix(bar_end + 1);
    }
    return notes;
}

// "Bb" gives root 10 and a major third of 4 semitones, "Em" root 4 and a minor third of 3. Only a
// final 'm' makes the chord minor.
Chord parse_chord(std::string_view name) {
    Chord c;
    if (name.empty()) return c;
    int root = std::max(semitone(name[0]), 0);
    if (name.size() > 1 && name[1] == 'b') --root;
    if (name.size() > 1 && name[1] == '#') ++root;
    // Brings accidentals back into the octave: "Cb" goes from -1 to 11, "B#" from 12 to 0.
    c.root = ((root % 12) + 12) % 12;
    c.third = name.back() == 'm' ? 3 : 4;
    return c;
}

double midi_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Steps count from 0: the first and fifth eighths in every bar, the sixth in every second bar, and
// two more when heavy.
bool kick_on(int bar, int k, bool heavy) {
    return k == 0 || k == 4 || (k == 5 && bar % 2 == 1) || (heavy && (k == 3 || k == 7));
}

int step_samples(int tempo) {
    if (tempo <= 0) return 2;
    // An eighth note lasts 30 / tempo seconds. The count is rounded down to an even number so that
    // half a step is a whole number of samples: 138 gives 4793.5, kept as 4792.
    return 2 * static_cast<int>(std::floor(22050.0 * 30.0 / tempo / 2.0));
}

std::vector<int16_t> to_wav(const std::vector<float>& buf, double peak) {
    // The floor avoids a division by zero, so a silent buffer stays silent.
    float top = 0.001f;
    for (float v : buf) top = std::max(top, std::abs(v));
    // The loudest sample lands on the peak: at 1.7 with a peak of 0.85 the scale is 0.5.
    const double scale = peak / top;
    std::vector<int16_t> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(buf[i] * scale, -1.0, 1.0) * 32767.0);
    return out;
}

MusicRenderer::MusicRenderer(const std::atomic<bool>* cancel, Warn warn)
    : cancel_(cancel), warn_(std::move(warn)) {}

// Adds to what the buffer holds, so notes can overlap. The start may lie anywhere, even below
// zero, and is wrapped into the buffer.
void MusicRenderer::tone(std::vector<float>& buf, int64_t start, int64_t length, double freq, Wave wave,
                         double vol, double decay, double sustain, double duty, double vibrato) {
    const int64_t n = static_cast<int64_t>(buf.size());
    if (n == 0 || length <= 0) return;
    // The attack is about 4 ms and the release at most 12 ms, or half of a short note; without
    // them notes would click at their edges.
    constexpr int64_t ATTACK = 88;
    const int64_t release = std::min<int64_t>(264, length / 2);
    // The mean of a pulse, taken off below to center it: with a duty of 0.125 it is -0.75, and the
    // levels become 1.75 and -0.25.
    const double dc = 2.0 * duty - 1.0;
    // A constant factor per sample saves an exponential each time: the decaying part falls to 1/e
    // after `decay` seconds. With no decay it is gone from the second sample on.
    const double fall = decay > 0 ? std::exp(-1.0 / (22050.0 * decay)) : 0.0;
    double phase = 0, noise = 0, prev = 0, ex = 1.0;
    int64_t at = ((start % n) + n) % n;
    for (int64_t i = 0; i < length; ++i, ex *= fall) {
        const double tau = static_cast<double>(i) / 22050.0;
        double f = freq;
        if (wave == Wave::KICK) {
            // The pitch drops quickly toward 45 Hz: from 160 it is near 51 after a tenth of a
            // second.
            f = 45.0 + (freq - 45.0) * std::exp(-30.0 * tau);
        } else if (vibrato > 0 && tau > 0.12) {
            f = freq * (1.0 + vibrato * std::sin(2.0 * std::numbers::pi * 5.5 * tau));
        }
        // The phase is summed rather than computed from time, so a moving pitch makes no jumps in
        // the wave.
        phase += f / 22050.0;
        const double p = phase - std::floor(phase);
        double v;
        switch (wave) {
            case Wave::PULSE: v = (p < duty ? 1.0 : -1.0) - dc; break;
            case Wave::TRI:
            case Wave::KICK: v = std::abs(4.0 * p - 2.0) - 1.0; break;
            case Wave::HAT: {
                const double r = rng.uniform(-1.0, 1.0);
                // The difference of successive random values weakens the low frequencies and
                // leaves a bright hiss.
                v = r - prev;
                prev = r;
                break;
            }
            default: {
                const double r = rng.uniform(-1.0, 1.0);
                // Averaging with the previous value dulls the noise; the sine then gives the hit
                // its pitch.
                noise += (r - noise) * 0.5;
                v = 1.3 * noise + 0.35 * std::sin(2.0 * std::numbers::pi * phase);
            }
        }
        // Falls from 1 toward the sustain level, which the release then takes down near zero.
        double env = sustain + (1.0 - sustain) * ex;
        if (i < ATTACK) env *= static_cast<double>(i) / ATTACK;
        if (i > length - release) env *= static_cast<double>(length - i) / static_cast<double>(release);
        buf[static_cast<size_t>(at)] += static_cast<float>(v * vol * env);
        if (++at == n) at = 0;
    }
}

// This is also where the lead itself enters the mix. The echo is read from the dry lead, so it
// repeats once, and at the loop's start it comes from the loop's end.
void MusicRenderer::add_echo(int64_t delay, double amount) {
    const int64_t n = static_cast<int64_t>(mix.size());
    if (n == 0) return;
    delay = ((delay % n) + n) % n;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t j = i - delay < 0 ? i - delay + n : i - delay;
        mix[static_cast<size_t>(i)] += static_cast<float>(lead[static_cast<size_t>(i)] + lead[static_cast<size_t>(j)] * amount);
    }
}

int64_t MusicRenderer::start_track(const TrackScore& t, const LeadVoice& v) {
    const int64_t step = step_samples(t.tempo);
    const size_t n = static_cast<size_t>(step * STEPS_PER_BAR * BARS);
    // Clears what the previous track left. All three buffers get the same length, so the drums can
    // loop in step with the mix.
    mix.assign(n, 0.0f);
    lead.assign(n, 0.0f);
    drums.assign(n, 0.0f);
    for (const Note& note : parse_melody(t.lead, warn_))
        tone(lead, note.start * step, note.len * step, midi_hz(note.midi), v.wave, v.vol, v.decay, v.sustain,
             v.duty, v.vibrato);
    // The echo follows three eighths behind the melody.
    add_echo(3 * step, v.echo);
    return step;
}

bool MusicRenderer::render_title(const TrackScore& t) {
    const int64_t step = start_track(t, {Wave::TRI, 0.34, 0.5, 0.55, 0.5, 0.006, 0.35});
    static constexpr int ORDER[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord c = parse_chord(t.chords[static_cast<size_t>(bar)]);
        const int64_t s0 = static_cast<int64_t>(bar) * STEPS_PER_BAR * step;
        const int64_t half_bar = 4 * step;
        // Root for half the bar, then the fifth above: for "Dm", pitches 38 and 45.
        tone(mix, s0, half_bar, midi_hz(36 + c.root), Wave::TRI, 0.3, 0.8, 0.6);
        tone(mix, s0 + half_bar, half_bar, midi_hz(43 + c.root), Wave::TRI, 0.26, 0.8, 0.6);
        // For "Dm" these are 50, 57, 62 and 65, which ORDER plays as 50 57 62 65 62 57 62 57.
        const int arp[4] = {48 + c.root, 55 + c.root, 60 + c.root, 60 + c.root + c.third};
        for (int k = 0; k < STEPS_PER_BAR; ++k)
            tone(mix, s0 + k * step, step, midi_hz(arp[ORDER[k]]), Wave::PULSE, 0.07, 0.18, 0.25, 0.125);
        // Asked once per bar, so a cancel waits for one bar at most. The buffers are then left
        // half done, and render_all discards them.
        if (cancelled()) return false;
    }
    return true;
}

bool MusicRenderer::render_battle(const TrackScore& t) {
    const int64_t step = start_track(t, {Wave::PULSE, 0.15, 0.3, 0.45, 0.25, 0.005, 0.25});
    const int64_t half = step / 2;
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord c = parse_chord(t.chords[static_cast<size_t>(bar)]);
        // Roots above 6 drop an octave, which keeps the chords within -5 to 6 of C: A goes from 9
        // to -3, so its bass is 33 instead of 45.
        const int r = c.root > 6 ? c.root - 12 : c.root;
        const int a = 60 + r;
        const int arp[4] = {a, a + c.third, a + 7, a + 12};
        // The bass sits on the chord's root, two octaves below the arpeggio.
        const int b = 36 + r;
        const int64_t s0 = static_cast<int64_t>(bar) * STEPS_PER_BAR * step;
        // A long burst of noise opens each half of the tune. The frequency of 0 has no effect on
        // this wave.
        if (bar == 0 || bar == 8) tone(drums, s0, STEPS_PER_BAR * step, 0, Wave::HAT, 0.12, 0.5, 0);
        const bool fill = bar == 7 || bar == 15;
        for (int k = 0; k < STEPS_PER_BAR; ++k) {
            const int64_t s = s0 + k * step;
            tone(mix, s, step, midi_hz(k % 2 ? b + 12 : b), Wave::TRI, 0.34, 0.12, 0.35);
            if (t.heavy && (k == 0 || k == 4))
                tone(mix, s, 2 * step, midi_hz(b + 7), Wave::PULSE, 0.06, 0.2, 0.3, 0.5);
            // Two arpeggio notes per eighth, so the four-note figure repeats every two steps.
            tone(mix, s, half, midi_hz(arp[(2 * k) % 4]), Wave::PULSE, 0.05, 0.08, 0.2, 0.125);
            tone(mix, s + half, half, midi_hz(arp[(2 * k + 1) % 4]), Wave::PULSE, 0.05, 0.08, 0.2, 0.125);
            // This hat goes into the mix and the offbeat one below into the drums, so a light
            // pulse remains when the drums are not heard.
            tone(mix, s, half, 0, Wave::HAT, k % 2 ? 0.08 : 0.05, 0.025, 0);
            if (kick_on(bar, k, t.heavy)) tone(drums, s, step, 160, Wave::KICK, 0.55, 0.12, 0);
            // In the last bar of each half, two snare hits per step, the second louder, fill steps
            // 4 to 7 in place of the single hit on step 6. The hit on step 2 stays.
            if (fill && k >= 4) {
                tone(drums, s, half, 190, Wave::SNARE, 0.22, 0.08, 0);
                tone(drums, s + half, half, 190, Wave::SNARE, 0.26, 0.08, 0);
            } else if (k == 2 || k == 6) {
                tone(drums, s, step, 190, Wave::SNARE, 0.3, 0.12, 0);
            }
            tone(drums, s + half, half, 0, Wave::HAT, 0.04, 0.02, 0);
        }
        if (cancelled()) return false;
    }
    return true;
}

// A cancel gives an empty result, never some of the tracks. Reseeding makes each run draw the same
// noise.
RenderResult MusicRenderer::render_all() {
    rng.seed(1234);
    RenderResult out;
    auto loop = [](const std::vector<float>& b, double peak) {
        return std::make_shared<const std::vector<int16_t>>(to_wav(b, peak));
    };
    if (!render_title(TRACKS[0]) || cancelled()) return {};
    out["title"] = loop(mix, 0.85);
    for (size_t i = 1; i < TRACKS.size(); ++i) {
        if (!render_battle(TRACKS[i]) || cancelled()) return {};
        const std::string name(TRACKS[i].name);
        // Mix and drums are each scaled by their own loudest sample, so their balance depends on
        // these two peaks and not only on the volumes given to tone.
        out[name] = loop(mix, 0.8);
        out[name + "_drums"] = loop(drums, 0.7);
    }
    return out;
}

}  // namespace audio
