#include <gtest/gtest.h>

#include <numeric>

#include "audio/sfx.h"

using namespace audio;

namespace {

struct Clock {
    int64_t ms = 100000;
    SfxService::Clock fn() {
        return [this] { return ms; };
    }
};

struct QuietGuard {
    ~QuietGuard() { SfxService::set_scene_quiet(false); }
};

}  // namespace

TEST(SfxSynth, BufferLengths) {
    Clock c;
    SfxService sfx(nullptr, c.fn());
    const struct {
        const char* name;
        size_t len;
    } cases[] = {{"click", 661}, {"card", 1984}, {"hammer", 4410}, {"lose", 16535}, {"thunder", 23814},
                 {"cannon", 5292}, {"tick", 330}};
    for (const auto& k : cases) {
        ASSERT_TRUE(sfx.sound(k.name)) << k.name;
        EXPECT_EQ(sfx.sound(k.name)->size(), k.len) << k.name;
    }
    size_t total = 0;
    for (const SfxDef& d : SFX_SOUNDS) total += sfx.sound(d.name)->size();
    EXPECT_EQ(total, 147600u);
    ASSERT_TRUE(sfx.loop("mer"));
    EXPECT_EQ(sfx.loop("mer")->size(), 88200u);
    EXPECT_FALSE(sfx.sound("nope"));
    EXPECT_FALSE(sfx.loop("vent"));
}

TEST(SfxSynth, ExactSamples) {
    Clock c;
    SfxService sfx(nullptr, c.fn());
    const struct {
        const char* name;
        size_t i;
        int16_t v;
    } cases[] = {
        {"click", 0, 0},
        {"click", 11, 4769},  // the peak: attack just over, phase still below one half
        // The phase moves on before the sample is read: 101 steps of 880 Hz
        // are just past four whole turns (+1); read first, 100 steps fall
        // just short of them and the square would be at -1.
        {"click", 100, 3729},
        {"card", 0, 0},
        {"hammer", 982, 3100},  // a 0 Hz note: the square held at +1
    };
    for (const auto& k : cases) EXPECT_EQ((*sfx.sound(k.name))[k.i], k.v) << k.name << "[" << k.i << "]";
    // Within the two 0 Hz notes of "hammer" the square holds its level:
    // samples keep one sign and the envelope alone shapes them.
    const auto& h = *sfx.sound("hammer");
    const size_t s = 882;  // one note
    for (size_t note : {1u, 3u}) {
        int sign = 0;
        for (size_t i = note * s + 1; i < (note + 1) * s; ++i) {
            const int v = h[i] > 0 ? 1 : (h[i] < 0 ? -1 : 0);
            if (v == 0) continue;
            if (sign == 0) sign = v;
            EXPECT_EQ(v, sign) << i;
        }
        EXPECT_NE(sign, 0) << note;
    }
    const auto& mer = *sfx.loop("mer");
    EXPECT_EQ(mer.front(), 0);
    EXPECT_LE(std::abs(mer.back()), 40);  // the fade's last factor is 40/88200
}

TEST(SfxSynth, SameSeedSameSounds) {
    Clock c;
    SfxService a(nullptr, c.fn()), b(nullptr, c.fn());
    for (const SfxDef& d : SFX_SOUNDS) EXPECT_EQ(*a.sound(d.name), *b.sound(d.name)) << d.name;
    EXPECT_EQ(*a.loop("mer"), *b.loop("mer"));
}

TEST(SfxPlay, RepeatRule) {
    const struct {
        int64_t gap_ms;
        bool second_heard;
    } cases[] = {{30, false}, {39, false}, {40, true}, {41, true}, {1000, true}};
    for (const auto& k : cases) {
        Clock c;
        SfxService sfx(nullptr, c.fn());
        sfx.play("coin");
        ASSERT_EQ(sfx.last_voice(), 0);
        c.ms += k.gap_ms;
        sfx.play("coin");
        EXPECT_EQ(sfx.last_voice() >= 0, k.second_heard) << "gap " << k.gap_ms;
    }
}

TEST(SfxPlay, QuietSceneLetsInterfaceSoundsThrough) {
    QuietGuard guard;
    const struct {
        bool quiet;
        const char* name;
        bool ui_call;
        bool heard;
    } cases[] = {
        {true, "cannon", false, false}, {true, "tick", false, true},   {true, "cannon", true, true},
        {true, "soupir", false, true},  {false, "cannon", false, true}, {false, "tick", true, true},
    };
    for (const auto& k : cases) {
        Clock c;
        SfxService sfx(nullptr, c.fn());
        SfxService::set_scene_quiet(k.quiet);
        if (k.ui_call)
            sfx.play_ui(k.name);
        else
            sfx.play(k.name);
        EXPECT_EQ(sfx.last_voice() >= 0, k.heard) << k.name << " quiet " << k.quiet << " ui " << k.ui_call;
    }
}

TEST(SfxPlay, EightVoicesThenDropped) {
    Clock c;
    SfxService sfx(nullptr, c.fn());
    const char* names[] = {"cannon", "hit", "splash", "grape", "musket", "sail", "rope", "pump"};
    for (int i = 0; i < 8; ++i) {
        sfx.play(names[i]);
        EXPECT_EQ(sfx.last_voice(), i);
        EXPECT_GE(sfx.last_rate(), 0.97);
        EXPECT_LE(sfx.last_rate(), 1.03);
    }
    EXPECT_EQ(sfx.busy_voices(), 8);
    sfx.play("crack");
    EXPECT_EQ(sfx.last_voice(), -1);  // ninth: dropped
    c.ms += 110;  // "grape" (0.1 s) is over by now, and its voice free
    sfx.play("crack");
    EXPECT_GE(sfx.last_voice(), 0);
    // The dropped request still counted as a start for the repeat rule.
    Clock c2;
    SfxService full(nullptr, c2.fn());
    for (const char* n : names) full.play(n);
    full.play("crack");
    c2.ms += 20;
    full.play("crack");
    EXPECT_EQ(full.last_voice(), -1);
}

TEST(SfxPlay, SameRequestsSameRates) {
    // The pitch draws follow the sounds that start, so one run of requests
    // always sounds the same; a dropped or refused request draws nothing.
    const auto rates = [](bool extra_refused) {
        Clock c;
        SfxService sfx(nullptr, c.fn());
        std::vector<double> out;
        for (const char* n : {"cannon", "hit", "splash", "grape", "musket", "sail", "rope", "pump", "crack"}) {
            sfx.play(n);
            if (sfx.last_voice() >= 0) out.push_back(sfx.last_rate());
            if (extra_refused) sfx.play(n);  // within 40 ms: refused
        }
        c.ms += 200;
        sfx.play("coin");
        out.push_back(sfx.last_rate());
        return out;
    };
    const auto a = rates(false);
    EXPECT_EQ(a.size(), 9u);  // the ninth effect found no voice
    EXPECT_EQ(a, rates(true));
}

TEST(SfxPlay, OffUnknownAndAmbience) {
    Clock c;
    Mixer mixer(22050);
    SfxService sfx(&mixer, c.fn());
    sfx.set_enabled(false);
    sfx.play("coin");
    EXPECT_EQ(sfx.last_voice(), -1);
    sfx.set_ambience("mer");
    EXPECT_EQ(sfx.ambience(), "");
    sfx.set_enabled(true);
    sfx.play("nope");
    EXPECT_EQ(sfx.last_voice(), -1);
    sfx.set_ambience("mer");
    EXPECT_EQ(sfx.ambience(), "mer");
    EXPECT_TRUE(mixer.slot_active(SfxService::VOICES));
    sfx.set_ambience("vent");
    EXPECT_EQ(sfx.ambience(), "");
    EXPECT_FALSE(mixer.slot_active(SfxService::VOICES));
    sfx.set_ambience("mer");
    sfx.set_ambience("");
    EXPECT_FALSE(mixer.slot_active(SfxService::VOICES));
}

TEST(SfxPlay, SoundReachesTheMixerAtNineDecibelsDown) {
    Clock c;
    Mixer mixer(22050);
    SfxService sfx(&mixer, c.fn());
    sfx.play("cannon");
    std::vector<float> out(6000);
    mixer.render(out.data(), static_cast<int>(out.size()));
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    const float buf_peak = 0.836f;  // the buffer's own peak
    EXPECT_NEAR(peak, buf_peak * db_to_gain(-9), 0.03);
    EXPECT_FALSE(mixer.slot_active(0));  // a one-shot ends
}
