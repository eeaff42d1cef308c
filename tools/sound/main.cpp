// Developer tool: hear what the game makes.
//   sound list                    every name it knows
//   sound NAME OUT.wav            an effect, "mer", a track ("title"), a drum
//                                 loop ("battle_drums") or a track with its
//                                 drums at full level ("battle+drums")
//   sound notes TRACK             the parsed melody against the chords
//   sound mix SCRIPT OUT.wav      a scene through the mixer; the script has
//                                 lines "SECONDS sfx NAME", "SECONDS ui NAME",
//                                 "SECONDS music TRACK", "SECONDS intensity X",
//                                 "SECONDS ambience NAME", "SECONDS quiet 0|1",
//                                 "SECONDS end"; "#" starts a comment.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/music_render.h"
#include "audio/music_service.h"
#include "audio/sfx.h"

using namespace audio;

namespace {

// Writes mono 16-bit PCM. The header goes out byte by byte, low byte first, so the file is the
// same whatever the byte order of the host. Returns false if the file can't be opened or the
// stream has failed by the end.
bool write_wav(const std::string& path, const std::vector<int16_t>& s, int rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { f.put(static_cast<char>(v & 0xff)); f.put(static_cast<char>(v >> 8)); };
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVEfmt ", 8);
    u32(16); u16(1); u16(1); u32(static_cast<uint32_t>(rate)); u32(static_cast<uint32_t>(rate) * 2); u16(2); u16(16);
    f.write("data", 4); u32(bytes);
    for (int16_t v : s) u16(static_cast<uint16_t>(v));
    return static_cast<bool>(f);
}

std::vector<int16_t> to16(const std::vector<float>& v) {
    std::vector<int16_t> out(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(v[i], -1.0f, 1.0f) * 32767.0f);
    return out;
}

const char* NAMES[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// 60 gives index 0 and octave 60 / 12 - 1, so "C4". A negative number would index before the
// table.
std::string name_of(int midi) { return std::string(NAMES[midi % 12]) + std::to_string(midi / 12 - 1); }

// Prints each bar's chord with the notes that start in it. Returns 0 when the range and the parse
// are good, 1 when not, 2 for an unknown track; strong steps off the chord are counted but don't
// change the result.
int notes(const std::string& track) {
    for (const TrackScore& t : TRACKS) {
        if (t.name != track) continue;
        int warnings = 0;
        const auto melody = parse_melody(t.lead, [&](const std::string& w) { ++warnings; std::cout << w << "\n"; });
        int lo = 999, hi = 0, off = 0, steps = 0;
        for (const Note& n : melody) {
            lo = std::min(lo, n.midi);
            hi = std::max(hi, n.midi);
            steps += n.len;
        }
        for (int bar = 0; bar < BARS; ++bar) {
            const Chord c = parse_chord(t.chords[static_cast<size_t>(bar)]);
            std::cout << "bar " << (bar + 1) << " " << t.chords[static_cast<size_t>(bar)] << ":";
            for (const Note& n : melody) {
                // A note held over a bar line is listed once, under the bar where it starts.
                if (n.start / STEPS_PER_BAR != bar) continue;
                // Semitones above the root, folded into 0..11. C++ keeps the sign in a remainder,
                // so a note 5 below the root gives -5, then 7: the fifth.
                const int pc = ((n.midi - c.root) % 12 + 12) % 12;
                const bool tone = pc == 0 || pc == c.third || pc == 7;
                const bool strong = n.start % 4 == 0;
                if (strong && !tone) ++off;
                std::cout << " " << name_of(n.midi) << "x" << n.len << (strong && !tone ? "!" : "");
            }
            std::cout << "\n";
        }
        std::cout << melody.size() << " notes, " << steps << " of 128 steps sounding, range " << name_of(lo)
                  << " (" << lo << ") to " << name_of(hi) << " (" << hi << "), " << off
                  << " strong steps off the chord, " << warnings << " bad bars\n";
        return (lo < 65 || hi > 88 || warnings) ? 1 : 0;
    }
    std::cerr << "no track " << track << "\n";
    return 2;
}

// Plays the script on a simulated clock, in steps of 1/60 s, so the result doesn't depend on how
// fast the machine runs.
int mix(const std::string& script, const std::string& out) {
    std::ifstream in(script);
    if (!in) {
        std::cerr << "cannot read " << script << "\n";
        return 2;
    }
    struct Line { double t; std::string op, arg; };
    std::vector<Line> lines;
    std::string text;
    double end = 0;
    while (std::getline(in, text)) {
        if (auto h = text.find('#'); h != std::string::npos) text.resize(h);
        std::istringstream ls(text);
        Line l;
        // Blank and comment-only lines fail to parse here and are skipped.
        if (!(ls >> l.t >> l.op)) continue;
        ls >> l.arg;
        // The latest time in the script ends the scene, whatever its operation, so "end" needs no
        // branch below. The loop stops before that time, and a line placed exactly on it is not
        // applied.
        end = std::max(end, l.t);
        lines.push_back(l);
    }
    // Stable, so lines with the same time run in the order they were written.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.t < b.t; });
    constexpr int RATE = 44100;
    Mixer mixer(RATE);
    int64_t now_ms = 0;
    // Captured by reference: the service sees the simulated time that the loop advances.
    SfxService sfx(&mixer, [&] { return now_ms; });
    MusicSetup ms;
    ms.mixer = &mixer;
    // Music slots start after those the effects use, as both share one mixer.
    ms.first_slot = SfxService::SLOTS_USED;
    ms.render = nullptr;
    MusicService music(std::move(ms));
    // All tracks are rendered and handed over before the first frame, so a "music" line needn't
    // wait for one.
    music.accept_render(MusicRenderer().render_all());
    std::vector<float> wave;
    size_t next = 0;
    const double dt = 1.0 / 60.0;
    std::vector<float> block;
    for (double t = 0; t < end; t += dt) {
        // Applies lines that are due before rendering the frame, so a line takes effect at the
        // first frame start at or after its time. An unknown operation is passed over silently.
        for (; next < lines.size() && lines[next].t <= t; ++next) {
            const Line& l = lines[next];
            if (l.op == "sfx") sfx.play(l.arg);
            else if (l.op == "ui") sfx.play_ui(l.arg);
            else if (l.op == "music") music.play(l.arg == "-" ? "" : l.arg);
            else if (l.op == "intensity") music.set_intensity(std::atof(l.arg.c_str()));
            else if (l.op == "ambience") sfx.set_ambience(l.arg == "-" ? "" : l.arg);
            else if (l.op == "quiet") SfxService::set_scene_quiet(l.arg == "1");
        }
        music.update(dt);
        // Counts from the absolute end of the frame minus what is already written, so rounding
        // errors don't add up. At 44100 Hz this is 735 samples a frame.
        const int frames = static_cast<int>(std::llround((t + dt) * RATE)) - static_cast<int>(wave.size());
        block.resize(static_cast<size_t>(std::max(frames, 0)));
        mixer.render(block.data(), frames);
        wave.insert(wave.end(), block.begin(), block.end());
        now_ms = static_cast<int64_t>(std::llround((t + dt) * 1000));
    }
    return write_wav(out, to16(wave), RATE) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "list") {
        for (const SfxDef& d : SFX_SOUNDS) std::cout << d.name << "\n";
        std::cout << "mer\n";
        for (const TrackScore& t : TRACKS) {
            std::cout << t.name << "\n";
            if (t.name != "title") std::cout << t.name << "_drums\n" << t.name << "+drums\n";
        }
        return 0;
    }
    // Tested before the plain two-argument form, which would otherwise take "notes" for a sound
    // name.
    if (args.size() == 2 && args[0] == "notes") return notes(args[1]);
    if (args.size() == 3 && args[0] == "mix") return mix(args[1], args[2]);
    if (args.size() != 2) {
        std::cerr << "usage: sound list | sound NAME OUT.wav | sound notes TRACK | sound mix SCRIPT OUT.wav\n";
        return 2;
    }
    const std::string& name = args[0];
    // Only the sound data is wanted here, so there is no mixer and the clock stands at 0.
    SfxService sfx(nullptr, [] { return int64_t{0}; });
    if (Pcm p = sfx.sound(name)) return write_wav(args[1], *p, PCM_RATE) ? 0 : 1;
    if (Pcm p = sfx.loop(name)) return write_wav(args[1], *p, PCM_RATE) ? 0 : 1;
    // Reached only when the name is neither an effect nor a loop, as this renders the whole set of
    // tracks.
    const RenderResult r = MusicRenderer(nullptr, [](const std::string& w) { std::cerr << w << "\n"; }).render_all();
    if (auto it = r.find(name); it != r.end()) return write_wav(args[1], *it->second, PCM_RATE) ? 0 : 1;
    // "battle+drums" is no rendered name: it is split to "battle" and mixed with "battle_drums".
    if (auto plus = name.find("+drums"); plus != std::string::npos) {
        const std::string track = name.substr(0, plus);
        auto a = r.find(track), b = r.find(track + "_drums");
        if (a != r.end() && b != r.end()) {
            const double g = db_to_gain(MusicService::VOLUME_DB);
            // The mix is as long as the track, and the drums are read at the same index, so they
            // must be at least that long. Samples add as int and can't overflow; to16 clips any
            // excess.
            std::vector<float> m(a->second->size());
            for (size_t i = 0; i < m.size(); ++i)
                m[i] = static_cast<float>(((*a->second)[i] + (*b->second)[i]) / 32768.0 * g);
            return write_wav(args[1], to16(m), PCM_RATE) ? 0 : 1;
        }
    }
    std::cerr << "no sound named " << name << "\n";
    return 2;
}
