#include <benchmark/benchmark.h>

#include "audio/mixer.h"
#include "audio/music_render.h"
#include "audio/sfx.h"

using namespace audio;

// Every effect and the sea loop, as made at start.
static void BM_SfxStartup(benchmark::State& state) {
    for (auto _ : state) {
        SfxService sfx(nullptr, [] { return int64_t{0}; });
        benchmark::DoNotOptimize(sfx.sound("thunder"));
    }
}
BENCHMARK(BM_SfxStartup)->Unit(benchmark::kMillisecond);

// The whole score; "x_realtime" is seconds of music made per second.
static void BM_RenderAll(benchmark::State& state) {
    double music_seconds = 0;
    for (auto _ : state) {
        const RenderResult r = MusicRenderer().render_all();
        music_seconds += static_cast<double>(r.at("title")->size() + r.at("battle")->size() + r.at("tempete")->size()) /
                         PCM_RATE;
        benchmark::DoNotOptimize(r);
    }
    state.counters["x_realtime"] = benchmark::Counter(music_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// One second of output at 48 kHz in 512-frame blocks with 15 sources, as
// many as the game can have: 8 effects, the sea, two music players and four
// drum voices. The time per iteration is the share of one core.
static void BM_Mixer15Sources(benchmark::State& state) {
    Mixer m(48000);
    std::vector<int16_t> noise(22050);
    uint32_t x = 1;
    for (auto& v : noise) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<int16_t>(x >> 18);
    }
    const Pcm pcm = std::make_shared<const std::vector<int16_t>>(noise);
    for (int s = 0; s < 15; ++s) m.submit(Mixer::play_cmd(s, pcm, 0.1, true, 0.97 + 0.004 * s));
    std::vector<float> out(512);
    for (auto _ : state) {
        for (int b = 0; b < 48000 / 512 + 1; ++b) {
            m.render(out.data(), 512);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_Mixer15Sources)->Unit(benchmark::kMicrosecond);
