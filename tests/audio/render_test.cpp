/*
 * Checks the music code from its smallest pieces up to whole tracks. Score text becomes pitches,
 * notes and chords, and a tempo becomes a step length in samples; one tone, the kick pattern and
 * the scaling to 16 bits are then compared with values worked out by hand. The last tests render
 * the real scores and look at pitch, the heavy flag, lengths, peaks and cancellation. Steps are
 * the shared unit, eight to a bar and 128 to a rendered loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "audio/music_render.h"

using namespace audio;

// An accepted token is a capital letter, an optional # or b, and an octave, giving 12 * (octave +
// 1) + semitone: A4 is 12 * 5 + 9 = 69. Tokens that break this form give -1.
TEST(Score, Pitches) {
    const struct {
        const char* tok;
        int midi;
    } cases[] = {{"A4", 69}, {"C#5", 73}, {"Bb4", 70}, {"D5", 74}, {"C2", 36}, {"E6", 88},
                 {"H4", -1}, {"A", -1},   {"A#", -1},  {"a4", -1}, {"A4x", -1}, {"", -1}};
    for (const auto& k : cases) EXPECT_EQ(parse_pitch(k.tok), k.midi) << k.tok;
    EXPECT_NEAR(midi_hz(69), 440.0, 1e-9);
}

// A note is {start, length, pitch}, in steps from the start of the melody. A dash lengthens the
// sounding note, a dot silences it, and a bar line takes no step, so the A4 of the second case
// holds across it for 3 steps. The unreadable zz still uses up step 0. A bar without eight cells
// is reported but its notes are kept.
TEST(Score, Melodies) {
    std::vector<std::string> warnings;
    const Warn warn = [&](const std::string& w) { warnings.push_back(w); };
    const struct {
        const char* text;
        std::vector<Note> notes;
        std::vector<std::string> warns;
    } cases[] = {
        {"D5 - - E5 F5 - A5 -", {{0, 3, 74}, {3, 1, 76}, {4, 2, 77}, {6, 2, 81}}, {}},
        {". - A4 - | - . . . . . . .", {{2, 3, 69}}, {"Mesure de 4 cases : . - A4 -"}},
        {"A4 . - - C5   D5 - -", {{0, 1, 69}, {4, 1, 72}, {5, 3, 74}}, {}},
        {"A4 - - - - - -", {{0, 7, 69}}, {"Mesure de 7 cases : A4 - - - - - -"}},
        {"zz A4 . . . . . . . ", {{1, 1, 69}}, {"Mesure de 9 cases : zz A4 . . . . . . ."}},
    };
    for (const auto& k : cases) {
        warnings.clear();
        EXPECT_EQ(parse_melody(k.text, warn), k.notes) << k.text;
        EXPECT_EQ(warnings, k.warns) << k.text;
    }
}

TEST(Score, ChordsAndSteps) {
    const struct {
        const char* name;
        int root, third;
    } cases[] = {{"Dm", 2, 3}, {"Bb", 10, 4}, {"C", 0, 4}, {"Gm", 7, 3}, {"F#m", 6, 3}, {"Cb", 11, 4}, {"B", 11, 4}};
    for (const auto& k : cases) {
        const Chord c = parse_chord(k.name);
        EXPECT_EQ(c.root, k.root) << k.name;
        EXPECT_EQ(c.third, k.third) << k.name;
    }
    // With half a beat to a step at 22050 Hz, tempo 92 gives 661500 / 92 = 7190.2 samples. Tempo
    // 138 gives 4793.5, yet 4792 is expected, the even number below.
    EXPECT_EQ(step_samples(92), 7190);
    EXPECT_EQ(step_samples(138), 4792);
    EXPECT_EQ(step_samples(150), 4410);
}

TEST(Score, TheThreeMelodiesKeepTheirKeyAndRange) {
    // Natural minor with its raised seventh.
    const struct {
        const char* track;
        int tonic;
    } keys[] = {{"title", 2}, {"battle", 4}, {"tempete", 9}};
    for (const auto& k : keys) {
        const TrackScore* t = nullptr;
        for (const auto& s : TRACKS)
            if (s.name == k.track) t = &s;
        ASSERT_TRUE(t);
        int bad = 0;
        const auto notes = parse_melody(t->lead, [&](const std::string&) { ++bad; });
        EXPECT_EQ(bad, 0) << k.track;
        std::set<int> scale;
        for (int d : {0, 2, 3, 5, 7, 8, 10, 11}) scale.insert((k.tonic + d) % 12);
        int sounding = 0, end = 0;
        for (const Note& n : notes) {
            EXPECT_GE(n.midi, 65) << k.track;
            EXPECT_LE(n.midi, 88) << k.track;
            EXPECT_TRUE(scale.count(n.midi % 12)) << k.track << " note " << n.midi << " at " << n.start;
            sounding += n.len;
            end = std::max(end, n.start + n.len);
        }
        EXPECT_LE(end, 128) << k.track;
        EXPECT_GT(sounding, 120) << k.track;
    }
}

TEST(Render, KickPattern) {
    std::vector<int> battle, tempete_even, tempete_odd;
    for (int k = 0; k < 8; ++k) {
        if (kick_on(0, k, false)) battle.push_back(k);
        if (kick_on(2, k, true)) tempete_even.push_back(k);
        if (kick_on(3, k, true)) tempete_odd.push_back(k);
    }
    EXPECT_EQ(battle, (std::vector<int>{0, 4}));
    EXPECT_EQ(tempete_even, (std::vector<int>{0, 3, 4, 7}));
    EXPECT_EQ(tempete_odd, (std::vector<int>{0, 3, 4, 5, 7}));
}

// The tone starts at 900 in a buffer of 1000, so its sample 100 lands on index 0 and its last,
// 299, on index 199. Tone samples 120 and 200 share the phase fraction 0.025, where the triangle
// is 0.9: about 0.45 at index 20, and about 0.3 at index 100 once the release has begun.
TEST(Render, ToneEnvelopeAndWrap) {
    MusicRenderer r;
    std::vector<float> buf(1000, 0.0f);
    // A triangle of 551.25 Hz: 40 samples a period; sustain 1 keeps the level.
    r.tone(buf, 900, 300, 551.25, Wave::TRI, 0.5, 1.0, 1.0);
    EXPECT_EQ(buf[900], 0.0f);                 // attack starts from nothing
    EXPECT_NEAR(buf[0], 0.0f, 0.5f);           // it goes on at the loop's start
    EXPECT_NE(buf[50], 0.0f);
    EXPECT_EQ(buf[200], 0.0f);                 // and ends where its length does
    // Release: the last sample is scaled by 1/150 (length/2 < 264).
    EXPECT_LE(std::abs(buf[199]), 0.5f / 150.0f + 1e-6f);
    // Buffer sample 20 is tone sample 120: past the attack, before the
    // release; phase 121/40 has the fraction 0.025.
    EXPECT_NEAR(buf[20], 0.5 * (std::abs(4 * 0.025 - 2) - 1), 1e-5);
    // Buffer sample 100 is tone sample 200, scaled by the release: (300 - 200) / 150.
    EXPECT_NEAR(buf[100], 0.5 * 0.9 * (100.0 / 150.0), 1e-5);
}

TEST(Render, ToPcmPeaks) {
    const std::vector<float> b = {0.0f, 0.5f, -0.25f};
    // The loudest sample is brought to the given share of 32767 and the fraction is dropped
    // towards zero: 0.85 * 32767 = 27851.95 becomes 27851, and -13925.97 becomes -13925.
    EXPECT_EQ(to_wav(b, 0.85), (std::vector<int16_t>{0, 27851, -13925}));
    const std::vector<float> quiet = {0.0001f};
    EXPECT_EQ(to_wav(quiet, 0.8)[0], 2621);  // the floor of 0.001 keeps silence quiet
}

namespace {
// Energy of `f` over a window by the Goertzel recurrence.
double energy(const std::vector<float>& b, size_t from, size_t n, double f) {
    // The result is a squared magnitude that grows with the window, so it is only meaningful
    // against another frequency over the same samples.
    const double w = 2.0 * std::cos(2.0 * std::numbers::pi * f / 22050.0);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + n && i < b.size(); ++i) {
        const double s = b[i] + w * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - w * s1 * s2;
}
}  // namespace

TEST(Render, EachTrackPlaysItsScore) {
    for (const TrackScore& t : TRACKS) {
        MusicRenderer r;
        ASSERT_TRUE(t.name == "title" ? r.render_title(t) : r.render_battle(t));
        const size_t step = static_cast<size_t>(step_samples(t.tempo));
        EXPECT_EQ(r.mix.size(), 128 * step);
        EXPECT_EQ(r.drums.size(), 128 * step);
        // Every note of the melody rings at its own pitch, not a semitone off.
        for (const Note& n : parse_melody(t.lead)) {
            // The window ends 2448 samples after the note starts, inside even a one-step note of
            // the fastest track (4410 samples). Its 2048 samples tell apart frequencies about 11
            // Hz from each other, while a semitone at the lowest allowed note is about 20 Hz.
            const size_t from = static_cast<size_t>(n.start) * step + 400;
            const double e = energy(r.lead, from, 2048, midi_hz(n.midi));
            EXPECT_GT(e, 4 * energy(r.lead, from, 2048, midi_hz(n.midi + 1))) << t.name << " step " << n.start;
            EXPECT_GT(e, 4 * energy(r.lead, from, 2048, midi_hz(n.midi - 1))) << t.name << " step " << n.start;
        }
    }
}

TEST(Render, HeavyAddsTheFifthAndTheExtraKicksOnly) {
    TrackScore light = TRACKS[2];
    light.heavy = false;
    MusicRenderer heavy_r, light_r;
    ASSERT_TRUE(heavy_r.render_battle(TRACKS[2]));
    ASSERT_TRUE(light_r.render_battle(light));
    const size_t step = 4410;
    auto diff = [&](const std::vector<float>& a, const std::vector<float>& b, size_t bar, int k) {
        double d = 0;
        for (size_t i = (bar * 8 + static_cast<size_t>(k)) * step, e = i + step; i < e; ++i)
            d = std::max(d, static_cast<double>(std::abs(a[i] - b[i])));
        return d;
    };
    // Bar 15 covers the end of the loop. In the odd bars 5 and 15 the kick on step 5 must be the
    // same in both versions, since it does not depend on the heavy flag.
    for (size_t bar : {0u, 5u, 15u}) {
        for (int k = 0; k < 8; ++k) {
            const bool fifth = k == 0 || k == 1 || k == 4 || k == 5;  // two steps from 0 and 4
            EXPECT_EQ(diff(heavy_r.mix, light_r.mix, bar, k) > 1e-3, fifth) << "bar " << bar << " step " << k;
            const bool kick = k == 3 || k == 7;
            EXPECT_EQ(diff(heavy_r.drums, light_r.drums, bar, k) > 1e-3, kick) << "bar " << bar << " step " << k;
        }
    }
}

TEST(Render, AllTracksLengthsPeaksAndDeterminism) {
    std::atomic<bool> cancel{false};
    const RenderResult a = MusicRenderer(&cancel).render_all();
    // Peaks are exact because each buffer is scaled on its own: 27851, 26213 and 22936 are 0.85,
    // 0.8 and 0.7 of 32767, cut to whole numbers. Lengths are 128 steps, such as 128 * 4792 =
    // 613376.
    const struct {
        const char* name;
        size_t len;
        int peak;
    } cases[] = {{"title", 920320, 27851},       {"battle", 613376, 26213},      {"tempete", 564480, 26213},
                 {"battle_drums", 613376, 22936}, {"tempete_drums", 564480, 22936}};
    ASSERT_EQ(a.size(), 5u);
    for (const auto& k : cases) {
        ASSERT_TRUE(a.count(k.name)) << k.name;
        const auto& v = *a.at(k.name);
        EXPECT_EQ(v.size(), k.len) << k.name;
        int peak = 0;
        for (int16_t s : v) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_EQ(peak, k.peak) << k.name;
    }
    MusicRenderer again;
    ASSERT_TRUE(again.render_title(TRACKS[0]));
    MusicRenderer first;
    first.render_title(TRACKS[0]);
    EXPECT_EQ(first.mix, again.mix);
}

// With the flag raised beforehand, render_all must give an empty map, not a partial one.
TEST(Render, CancelDropsTheResult) {
    std::atomic<bool> cancel{true};
    MusicRenderer r(&cancel);
    EXPECT_FALSE(r.render_title(TRACKS[0]));
    EXPECT_FALSE(r.render_battle(TRACKS[1]));
    EXPECT_TRUE(r.render_all().empty());
}
