/*
 * Checks the mixer by rendering blocks into plain float buffers and comparing samples, and checks
 * the ring buffer that streams are read from. Commands go in through submit, and the next render
 * call shows their effect, so these tests need no sound device and no waiting. The last two tests
 * open a real or dummy device instead, where a callback pulls the blocks on its own thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/mixer.h"

using namespace audio;

namespace {

Pcm pcm(std::vector<int16_t> v) { return std::make_shared<const std::vector<int16_t>>(std::move(v)); }

// Takes rate before gain and loop, unlike Mixer::play_cmd, which wants gain, loop, rate. Since the
// numeric types convert silently, a swapped argument would still compile.
Mixer::Cmd play(int slot, Pcm p, double rate = 1, double gain = 1, bool loop = false) {
    return Mixer::play_cmd(slot, std::move(p), gain, loop, rate);
}

std::vector<float> render(Mixer& m, int n) {
    std::vector<float> out(static_cast<size_t>(n));
    m.render(out.data(), n);
    return out;
}

class FakeStream : public StreamSource {
public:
    explicit FakeStream(int rate) : rate_(rate), ring_(64) {}
    int rate() const override { return rate_; }
    SampleRing& ring() override { return ring_; }

private:
    int rate_;
    SampleRing ring_;
};

}  // namespace

TEST(Mixer, ResamplesWithRateAndInterpolates) {
    // A rate of 1 on a 22050 Hz device reads one source sample per frame. At 44100 Hz, or at rate
    // 0.5, the read position moves by half a sample, so frame 1 lies midway between 0 and 0.25 and
    // gives 0.125. Rate 2 reads samples 0 and 2, then runs off the end of the four samples and
    // leaves zeros.
    const struct {
        int device;
        double rate;
        std::vector<float> want;
    } cases[] = {
        {22050, 1.0, {0.0f, 0.25f, 0.5f, 0.25f}},
        {44100, 1.0, {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.375f}},
        {22050, 2.0, {0.0f, 0.5f, 0.0f, 0.0f}},
        {22050, 0.5, {0.0f, 0.125f, 0.25f, 0.375f}},
    };
    for (const auto& k : cases) {
        Mixer m(k.device);
        m.submit(play(0, pcm({0, 8192, 16384, 8192})));
        if (k.rate != 1.0) {
            // A second play on the same slot replaces the first; were both still sounding, their
            // sum would miss the wanted values.
            m.submit(play(0, pcm({0, 8192, 16384, 8192}), k.rate));
        }
        const auto out = render(m, static_cast<int>(k.want.size()));
        for (size_t i = 0; i < k.want.size(); ++i)
            EXPECT_NEAR(out[i], k.want[i], 1e-4) << "device " << k.device << " rate " << k.rate << " i " << i;
    }
}

TEST(Mixer, SumsLoopsEndsAndClamps) {
    Mixer m(22050);
    m.submit(play(0, pcm({20000, 20000}), 1, 1, true));
    m.submit(play(1, pcm({20000, 20000, 20000})));
    // Four frames outlast the three samples of slot 1 but not the loop in slot 0, so the two
    // voices overlap for three frames and the last frame holds the loop alone.
    auto out = render(m, 4);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.22 clamped
    EXPECT_FALSE(m.slot_active(1));
    EXPECT_TRUE(m.slot_active(0));
    EXPECT_NEAR(out[3], 20000 / 32768.0, 1e-4);  // the loop goes on alone
    m.submit(Mixer::stop_cmd(0));
    out = render(m, 2);
    EXPECT_EQ(out[0], 0.0f);
}

// The gain moves a quarter of the way on each of four frames and steps before the sample is
// scaled: 0.75, 0.5, 0.25, 0. With samples at 0.5, the first output is 0.375 and the last is 0.
TEST(Mixer, GainRampsOverOneBlockAndStopFreesTheBuffer) {
    Mixer m(22050);
    Pcm p = pcm(std::vector<int16_t>(100, 16384));
    m.submit(play(0, p, 1, 1.0, true));
    // One reference is held by the test and one by the mixer's slot; the temporary command is
    // already gone.
    EXPECT_EQ(p.use_count(), 2);
    Mixer::Cmd g;
    g.op = Mixer::Op::gain;
    g.slot = 0;
    g.gain = 0.0;
    m.submit(g);
    const auto out = render(m, 4);
    EXPECT_NEAR(out[0], 0.5 * 0.75, 1e-4);
    EXPECT_NEAR(out[3], 0.0, 1e-4);
    m.submit(Mixer::stop_cmd(0));
    // No render ran since the stop, so submit itself has to let go of the buffer.
    EXPECT_EQ(p.use_count(), 1);
    // Bad slots are ignored.
    m.submit(play(-1, p));
    // Tries the first index past the end, as -1 was the last one before the start. The count
    // staying at 1 proves that neither command kept a reference.
    m.submit(play(Mixer::SLOTS, p));
    EXPECT_EQ(p.use_count(), 1);
}

// A 44100 Hz stream on a 22050 Hz device uses two ring samples per frame, so six samples last
// three frames. The frames after that must be silent and counted as underruns.
TEST(Mixer, StreamsReadTheirRingAndRunDryAsSilence) {
    Mixer m(22050);
    auto s = std::make_shared<FakeStream>(44100);
    const float in[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    s->ring().push(in, 6);
    Mixer::Cmd c;
    c.op = Mixer::Op::play;
    c.slot = 3;
    c.stream = s;
    m.submit(c);
    const auto out = render(m, 5);
    EXPECT_NEAR(out[0], 0.1, 1e-5);  // twice as fast: every other sample
    EXPECT_NEAR(out[1], 0.3, 1e-5);
    EXPECT_NEAR(out[2], 0.5, 1e-5);
    EXPECT_NEAR(out[4], 0.0, 1e-5);
    EXPECT_GE(m.underruns(), 1u);
}

TEST(SampleRing, WrapsAndRefusesWhatDoesNotFit) {
    SampleRing r(4);
    const float a[5] = {1, 2, 3, 4, 5};
    // A push stores what fits and returns that count, dropping the rest for the caller to deal
    // with.
    EXPECT_EQ(r.push(a, 5), 4u);
    float b[3];
    EXPECT_EQ(r.pop(b, 3), 3u);
    EXPECT_EQ(b[2], 3.0f);
    // One sample, the 4, is still waiting, so three places are free and 1, 2, 3 go in behind it
    // across the wrap. The next pop must then give 4, 1, 2, 3.
    EXPECT_EQ(r.push(a, 5), 3u);
    float c[8];
    EXPECT_EQ(r.pop(c, 8), 4u);
    EXPECT_EQ(c[0], 4.0f);
    EXPECT_EQ(c[3], 3.0f);
    EXPECT_FALSE(r.pop_one(c[0]));
}

TEST(Mixer, OpensTheDummyDeviceAndCloses) {
    // scripts/test sets the dummy driver; with no driver at all the mixer
    // simply stays offline.
    Mixer m;
    const bool opened = m.open_device();
    EXPECT_EQ(m.has_device(), opened);
    m.submit(play(0, pcm(std::vector<int16_t>(2000, 1000)), 1, 1, true));
    m.close_device();
    // Closing a device that is already closed must do nothing.
    m.close_device();
    EXPECT_FALSE(m.has_device());
}

TEST(Mixer, TakesCommandsWhileTheDeviceRuns) {
    // The callback runs on the device's own thread while the main thread
    // starts, ramps and stops sources and feeds a stream.
    Mixer m;
    if (!m.open_device()) GTEST_SKIP() << "no audio driver, not even the dummy one";
    const Pcm blip = pcm(std::vector<int16_t>(441, 3000));  // 20 ms
    const Pcm hum = pcm(std::vector<int16_t>(2205, -2000));
    auto s = std::make_shared<FakeStream>(22050);
    std::vector<float> feed(16, 0.25f);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
        // Each slot comes round again after eight passes of about 2 ms, so a 20 ms blip is often
        // replaced while it still sounds. The rate varies from 0.97 to 1.03.
        m.submit(play(i % 8, blip, 0.97 + 0.01 * (i % 7)));
        if (i % 10 == 0) m.submit(play(8, hum, 1, 0.5, true));
        Mixer::Cmd g;
        g.op = Mixer::Op::gain;
        g.slot = 8;
        g.gain = (i % 4) * 0.25;
        // Slot 8 is often empty here: the stop at i = 0 comes right after its play, so passes 1 to
        // 9 send a gain to a slot with nothing in it.
        m.submit(g);
        if (i % 25 == 0) {
            Mixer::Cmd c;
            c.op = Mixer::Op::play;
            c.slot = 9;
            c.stream = s;
            m.submit(c);
        }
        // The returned count is ignored on purpose of load: a full ring of 64 refuses samples, and
        // an empty one makes the stream run dry.
        s->ring().push(feed.data(), feed.size());
        if (i % 17 == 0) m.submit(Mixer::stop_cmd(8));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m.submit(play(0, blip));
    // The device really plays: a 20 ms one-shot runs out by itself.
    bool ended = false;
    // Polls for at least a second in total, because the device thread ends the blip at a time the
    // test can't know.
    for (int i = 0; i < 200 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ended = !m.slot_active(0);
    }
    EXPECT_TRUE(ended);
    m.close_device();
    EXPECT_FALSE(m.has_device());
}
