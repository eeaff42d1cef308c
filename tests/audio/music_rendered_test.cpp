// The music service in rendered mode: the switch, the drum layer and the
// render worker with its hand-over.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/audio.h"
#include "audio/music_service.h"

using namespace audio;

namespace {

Pcm loop(size_t n, int16_t v) { return std::make_shared<const std::vector<int16_t>>(n, v); }

// Title has no drums entry, which lets the tests see the drum layer go away. Every track has the
// same length as its own drums, and differs from the others.
RenderResult fake_tracks() {
    return {{"title", loop(400, 1000)},         {"battle", loop(300, 2000)},  {"battle_drums", loop(300, 3000)},
            {"tempete", loop(200, 4000)},       {"tempete_drums", loop(200, 5000)}};
}

// With no renderer there is no worker, and the tests hand over tracks through accept_render when
// they choose. The mixer is declared before the service so that it outlives it.
struct Rig {
    Mixer mixer{22050};
    std::unique_ptr<MusicService> m;
    Rig() {
        MusicSetup s;
        s.mixer = &mixer;
        s.render = nullptr;
        m = std::make_unique<MusicService>(std::move(s));
    }
    // The fine step lets times such as 0.625 s fall on an update: 50 steps of 0.0125.
    void run(double seconds, double dt = 0.0125) {
        for (double t = 0; t < seconds - 1e-9; t += dt) m->update(dt);
    }
};

// A deferred-call queue the test drains itself.
struct Queue {
    // Guards calls, which the render worker fills while the test thread reads.
    std::mutex mu;
    std::vector<std::function<void()>> calls;
    Defer defer() {
        // The returned function keeps a pointer to this queue, so the queue must outlive whoever
        // holds it; the tests declare it before the service.
        return [this](std::function<void()> fn) {
            std::lock_guard lock(mu);
            calls.push_back(std::move(fn));
        };
    }
    // Waits until a call has arrived but runs none, so a test can look at the state before the
    // hand-over. False means the time ran out.
    bool wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard lock(mu);
                if (!calls.empty()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mu);
            // Takes the calls out under the lock and runs them after releasing it. A call that
            // defers another would otherwise lock the same mutex twice; such a call now waits for
            // the next drain.
            now.swap(calls);
        }
        for (auto& f : now) f();
    }
};

}  // namespace

// A request made before the tracks exist is remembered, while current stays empty. accept_render
// then starts the track and its drums at once, with the drums at the -60 dB floor because their
// level is still 0.
TEST(MusicRendered, RequestsWaitForTheRender) {
    Rig r;
    r.m->play("battle");
    EXPECT_EQ(r.m->current(), "");
    EXPECT_FALSE(r.m->player(0).playing || r.m->player(1).playing);
    r.m->accept_render(fake_tracks());
    EXPECT_EQ(r.m->current(), "battle");
    EXPECT_EQ(r.m->player(r.m->active()).what, "battle");
    EXPECT_TRUE(r.m->drums_playing());
    ASSERT_TRUE(r.m->drum_voice_db());
    EXPECT_NEAR(*r.m->drum_voice_db(), -60.0, 1e-9);
    // The full length of the rise, which ends at -10 dB for rendered tracks.
    r.run(1.2);
    EXPECT_NEAR(r.m->player(r.m->active()).db, -10.0, 1e-6);
    r.m->play("nowhere");  // a track never rendered is silence
    r.run(1);
    EXPECT_FALSE(r.m->player(0).playing || r.m->player(1).playing);
}

// The level climbs by 0.4 a second from 0 and settles at 0.25 + 0.75 times the tension, so a
// tension of 0.2 gives 0.4 and 0.6 gives 0.7. At 0.6 s it is 0.24, just short of the lowest
// target.
TEST(MusicRendered, DrumLevelFollowsTheTension) {
    const struct {
        double intensity;
        double settled;
    } cases[] = {{0.2, 0.4}, {1.0, 1.0}, {0.0, 0.25}, {0.6, 0.7}};
    for (const auto& k : cases) {
        Rig r;
        r.m->accept_render(fake_tracks());
        r.m->set_intensity(k.intensity);
        r.m->play("battle");
        r.run(0.6);
        EXPECT_LT(r.m->drum_level(), 0.25);
        r.run(0.025);
        EXPECT_NEAR(r.m->drum_level(), 0.25, 1e-9);  // 0.25 at 0.625 s whatever the tension
        // Enough for the longest climb, 2.5 s up to level 1.
        r.run(3);
        EXPECT_NEAR(r.m->drum_level(), k.settled, 1e-9) << k.intensity;
        EXPECT_NEAR(*r.m->drum_voice_db(), 20 * std::log10(k.settled), 1e-6);
    }
}

TEST(MusicRendered, ChangingTrackFadesTheOldDrumsWhileTheNewRise) {
    Rig r;
    r.m->accept_render(fake_tracks());
    r.m->set_intensity(1.0);
    r.m->play("battle");
    r.run(3);
    ASSERT_NEAR(r.m->drum_level(), 1.0, 1e-9);
    r.m->play("tempete");
    // The old drums move to a fading voice of their own and the level starts again from 0 for the
    // new ones: 0.85 s at 0.4 a second gives the 0.34 below.
    EXPECT_EQ(r.m->drum_fading(), 1);
    EXPECT_EQ(r.m->drum_level(), 0.0);
    r.run(0.85);
    EXPECT_EQ(r.m->drum_fading(), 1);
    EXPECT_NEAR(r.m->drum_level(), 0.34, 1e-6);
    r.run(0.1);
    EXPECT_EQ(r.m->drum_fading(), 0);  // 50 dB down in 0.9 s
    // Switching fast keeps at most three fading voices.
    for (const char* t : {"battle", "tempete", "battle", "tempete", "battle"}) {
        // Five changes within a quarter second, each far shorter than a 0.9 s fade, so the fades
        // would pile up without a limit.
        r.m->play(t);
        r.run(0.05);
    }
    EXPECT_LE(r.m->drum_fading(), 3);
}

TEST(MusicRendered, MusicOffFadesTheDrumsAndStopsTheLayer) {
    Rig r;
    r.m->accept_render(fake_tracks());
    r.m->set_intensity(1.0);
    r.m->play("tempete");
    r.run(3);
    r.m->set_enabled(false);
    // Just inside the 0.9 s fade; the 0.1 s below goes past its end.
    r.run(0.85);
    EXPECT_TRUE(r.m->drums_playing());
    r.run(0.1);
    EXPECT_FALSE(r.m->drums_playing());
    EXPECT_FALSE(r.m->drum_voice_db());
    EXPECT_FALSE(r.m->player(0).playing || r.m->player(1).playing);
    // The title has no drums: they fade out as it comes in.
    r.m->set_enabled(true);
    // The service remembers tempete, so its drums are up again before the title is asked for.
    r.run(3);
    r.m->play("title");
    r.run(1);
    EXPECT_FALSE(r.m->drums_playing());
    EXPECT_EQ(r.m->player(r.m->active()).what, "title");
}

// Track and drums hold the same ramp, so when both start on the same sample their sum is one ramp
// value times the joint gain. The updates alone don't move the mixer, whose first rendered sample
// is still sample 0.
TEST(MusicRendered, TheDrumsStartWithTheirTrackOnTheSameSample) {
    std::vector<int16_t> ramp(300);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 10);
    RenderResult tracks = fake_tracks();
    tracks["battle"] = std::make_shared<const std::vector<int16_t>>(ramp);
    tracks["battle_drums"] = std::make_shared<const std::vector<int16_t>>(ramp);
    Rig r;
    r.m->accept_render(tracks);
    r.m->set_intensity(1.0);
    r.m->play("battle");
    r.run(3);
    std::vector<float> out(100);
    r.mixer.render(out.data(), 50);  // the gains settle over this block
    r.mixer.render(out.data(), 100);
    // Track at -10 dB plus drums at -10 dB and level 1, sample for sample.
    const double g = 2 * db_to_gain(-10);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], ramp[(i + 50) % 300] / 32768.0 * g, 1e-4) << i;
}

// The finished result waits in the queue: the service counts as rendered only once the main thread
// drains it. That call also joins the worker and starts the title asked for earlier.
TEST(MusicRendered, WorkerHandsOverThroughTheDeferredCall) {
    Queue q;
    MusicSetup s;
    s.defer = q.defer();
    s.render = [](const std::atomic<bool>&) { return fake_tracks(); };
    MusicService m(std::move(s));
    m.play("title");
    ASSERT_TRUE(q.wait(10));
    EXPECT_FALSE(m.rendered());
    q.drain();
    EXPECT_TRUE(m.rendered());
    EXPECT_FALSE(m.rendering());  // joined on the main thread
    EXPECT_EQ(m.current(), "title");
    m.shutdown();
    // A second shutdown must do nothing, and the destructor still follows.
    m.shutdown();
}

// With no defer function set, update has to notice the finished render, so it is called in a loop
// that allows at least five seconds.
TEST(MusicRendered, WithoutADeferredCallTheUpdateTakesTheResult) {
    MusicSetup s;
    s.render = [](const std::atomic<bool>&) { return fake_tracks(); };
    MusicService m(std::move(s));
    m.play("battle");
    for (int i = 0; i < 5000 && !m.rendered(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m.update(0.001);
    }
    EXPECT_TRUE(m.rendered());
    EXPECT_EQ(m.current(), "battle");
}

// Two ways to end early: shutdown while the renderer still runs, and destruction after its result
// was queued.
TEST(MusicRendered, ShutdownCancelsTheRenderAndDropsLateResults) {
    Queue q;
    {
        MusicSetup s;
        s.defer = q.defer();
        s.render = [](const std::atomic<bool>& cancel) {
            while (!cancel.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Returns tracks even though it was cancelled, so dropping them is left to the
            // service.
            return fake_tracks();
        };
        MusicService m(std::move(s));
        EXPECT_TRUE(m.rendering());
        m.shutdown();
        EXPECT_FALSE(m.rendering());
    }
    // Read without the lock, as the worker has been joined and nothing else adds calls.
    EXPECT_TRUE(q.calls.empty());  // cancelled: nothing handed over
    {
        MusicSetup s;
        s.defer = q.defer();
        s.render = [](const std::atomic<bool>&) { return fake_tracks(); };
        MusicService m(std::move(s));
        // Makes sure the call is queued before the service is destroyed at the end of this block.
        ASSERT_TRUE(q.wait(10));
    }
    q.drain();  // the service is gone: the call does nothing
}

TEST(MusicRendered, TheWholeScoreRendersOnTheWorker) {
    Queue q;
    MusicSetup s;
    // render is left at its default, which produces the real score, hence the longer wait below.
    s.defer = q.defer();
    MusicService m(std::move(s));
    m.play("tempete");
    ASSERT_TRUE(q.wait(60));
    q.drain();
    EXPECT_EQ(m.current(), "tempete");
    EXPECT_TRUE(m.drums_playing());
}

// The wanted values fit 0.2, plus the greater of the weaker hull's loss out of 30 and the larger
// gold out of 50, plus 0.4 when high is set, capped at 1. Hulls {30, 15} with gold {10, 0} give
// 0.2 + max(0.5, 0.2) = 0.7. One lost hull point adds 1/30, which integer division would turn into
// 0. Hulls above 30 and negative gold add nothing.
TEST(MusicTension, RealDivisions) {
    const struct {
        std::array<int64_t, 2> hull, gold;
        bool high;
        double want;
    } cases[] = {
        {{30, 30}, {0, 0}, false, 0.2},           {{29, 30}, {0, 0}, false, 0.2 + 1.0 / 30},
        {{30, 30}, {0, 25}, false, 0.7},          {{30, 15}, {10, 0}, false, 0.7},
        {{0, 30}, {0, 0}, false, 1.0},            {{30, 30}, {0, 0}, true, 0.6},
        {{30, 30}, {40, 0}, true, 1.0},           {{40, 45}, {0, 0}, false, 0.2},
        {{-5, 30}, {0, 0}, false, 1.0},           {{30, 30}, {1, 0}, false, 0.22},
        {{60, 45}, {-10, -5}, false, 0.2},  // danger never falls below none
    };
    for (const auto& k : cases)
        EXPECT_NEAR(Music::tension(k.hull, k.gold, k.high), k.want, 1e-12)
            << k.hull[0] << "/" << k.hull[1] << " " << k.gold[0] << "/" << k.gold[1];
}

// Calls before init and after shutdown must be harmless, and a second init has to work after a
// shutdown, here without opening a device.
TEST(AudioServices, StartWithTheDummyDeviceAndShutDownTwice) {
    Sfx::play("coin");  // before init: ignored
    Music::play("title");
    Audio::init({});
    EXPECT_TRUE(Audio::running());
    Sfx::set_enabled(true);
    Sfx::set_ambience("mer");
    Sfx::play("coin");
    Music::set_intensity(0.5);
    Music::play("battle");
    Audio::update(1.0 / 60);
    Audio::shutdown();
    Audio::shutdown();
    EXPECT_FALSE(Audio::running());
    Sfx::play("coin");
    AudioSetup quiet;
    quiet.open_device = false;
    Audio::init(quiet);
    Audio::shutdown();
}

TEST(AudioServices, TheRenderLandsThroughTheHostWhileOtherThreadsPlay) {
    Queue q;
    AudioSetup setup;
    setup.defer = q.defer();
    int64_t now = 0;
    std::mutex clock_mu;
    setup.clock_ms = [&] {
        // The clock can be read from both threads, and each reading moves it on by 7 ms, so time
        // passes without waiting.
        std::lock_guard lock(clock_mu);
        return now += 7;
    };
    Audio::init(std::move(setup));
    Music::play("battle");
    std::atomic<bool> stop{false};
    std::thread other([&] {
        const char* names[] = {"coin", "tick", "cannon", "splash"};
        for (int i = 0; !stop.load(); ++i) {
            Sfx::play(names[i % 4]);
            Music::set_intensity((i % 10) / 10.0);
            // Alternates between the two tracks: battle at i = 0, 40, 80 and tempete at 20, 60,
            // 100.
            if (i % 20 == 0) Music::play(i % 40 ? "tempete" : "battle");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Kept for a check after the join. Leaving the test here would destroy a thread that can still
    // be joined, which ends the program.
    const bool landed = q.wait(120);
    q.drain();  // the deferred call takes the services' lock like every call
    for (int f = 0; f < 30; ++f) {
        Audio::update(1.0 / 60);
        Sfx::play_ui("click");
    }
    // Must come before the join, since the other thread loops until it sees the flag.
    stop = true;
    other.join();
    Audio::shutdown();
    EXPECT_TRUE(landed);
    q.drain();  // nothing left to land on
}
