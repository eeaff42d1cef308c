// The music service in file mode, on Ogg files the tests make themselves.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "audio/music_service.h"
#include "ogg_fixture.h"

using namespace audio;
namespace fs = std::filesystem;

namespace {

// ok stays false when the Ogg files could not be written; the tests then skip through NEED_FILES.
struct Files {
    bool ok = false;
    fs::path dir;
};

// "n7.ogg": built by appending, which an optimised GCC 12 does not mistake
// for an overlapping copy as it does with "n" + std::to_string(i).
std::string numbered(int i) {
    std::string s = "n";
    s += std::to_string(i);
    s += ".ogg";
    return s;
}

const Files& files() {
    // The static runs the lambda once per process, so the tests share one set of files and must
    // not change them.
    static Files f = [] {
        Files r;
        r.dir = fixture::temp_dir() / "music";
        fs::create_directories(r.dir);
        r.ok = fixture::write_ogg(r.dir / "f1.ogg", 1.0) && fixture::write_ogg(r.dir / "f35.ogg", 35.0) &&
               fixture::write_ogg(r.dir / "f100.ogg", 100.0) && fixture::write_ogg(r.dir / "tiny.ogg", 0.005);
        // Leaves before the copies below, whose source files may not exist.
        if (!r.ok) return r;
        // Equal content under different names: the tests tell files apart by name, and each of
        // these lasts 35 s.
        for (const char* n : {"b1.ogg", "b2.ogg", "a1.ogg", "a2.ogg", "t1.ogg", "t2.ogg"})
            fs::copy_file(r.dir / "f35.ogg", r.dir / n);
        for (int i = 0; i < 30; ++i) fs::copy_file(r.dir / "f1.ogg", r.dir / numbered(i));
        // Hostile files.
        std::ofstream(r.dir / "empty.ogg", std::ios::binary);
        std::ofstream(r.dir / "garbage.ogg", std::ios::binary) << std::string(5000, 'x');
        std::ifstream src(r.dir / "f35.ogg", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(src)), {});
        // Half of the bytes keep the headers and some sound, so this file still opens; the 200
        // bytes of the next one are too few for that.
        std::ofstream(r.dir / "half.ogg", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::ofstream(r.dir / "head.ogg", std::ios::binary) << bytes.substr(0, 200);
        std::string flipped = bytes;
        // Damages every seventh byte but leaves the first 4000 alone, so the damage falls in the
        // later part of the file.
        for (size_t i = 4000; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
        std::ofstream(r.dir / "flipped.ogg", std::ios::binary) << flipped;
        return r;
    }();
    return f;
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, which must be the test
// itself.
#define NEED_FILES() \
    if (!files().ok) GTEST_SKIP() << "no Vorbis encoder to make the test files"

// A service in file mode with a mixer that has no device, so time passes only through update. The
// service is declared last and thus destroyed first, while the mixer and the warning list it
// points to still exist. The warn callback holds this, so a Rig must not be copied or moved.
struct Rig {
    std::vector<std::string> warnings;
    Mixer mixer{22050};
    std::unique_ptr<MusicService> m;
    explicit Rig(MusicPools pools, uint64_t seed = 7) {
        MusicSetup s;
        s.mixer = &mixer;
        s.pools = std::move(pools);
        s.dir = files().dir;
        s.seed = seed;
        // No renderer, so no worker thread starts and the music comes from the files alone.
        s.render = nullptr;
        s.warn = [this](const std::string& w) { warnings.push_back(w); };
        m = std::make_unique<MusicService>(std::move(s));
    }
    void run(double seconds, double dt = 0.05) {
        // The small margin stops rounding in the summed t from adding one update too many; run(10)
        // makes 200 steps of 0.05.
        for (double t = 0; t < seconds - 1e-9; t += dt) m->update(dt);
    }
    // Runs until another file starts; returns the file time it had reached.
    double until_next(double limit, double dt = 0.05) {
        double last = m->file_t();
        for (double t = 0; t < limit; t += dt) {
            m->update(dt);
            // A file time that goes down means a new file began. The value returned is the one
            // seen before that update, so it can lie up to one dt below the true moment of change;
            // callers allow 0.051 for steps of 0.05.
            if (m->file_t() < last) return last;
            last = m->file_t();
        }
        // No change within the limit.
        return -1;
    }
    const MusicService::PlayerView active() const { return m->player(m->active()); }
};

}  // namespace

TEST(MusicFiles, OpensStreamsAndRefusesBadFiles) {
    NEED_FILES();
    const struct {
        const char* name;
        bool loads;
    } cases[] = {{"f1.ogg", true},     {"missing.ogg", false}, {"empty.ogg", false}, {"garbage.ogg", false},
                 {"head.ogg", false},  {"half.ogg", true}};
    for (const auto& k : cases) {
        auto s = OggStream::open(files().dir / k.name);
        EXPECT_EQ(s != nullptr, k.loads) << k.name;
        if (s) {
            EXPECT_GT(s->length(), 0) << k.name;
            EXPECT_EQ(s->rate(), 8000);
            EXPECT_GT(s->ring().size(), 0u);  // only a first slice decoded
            EXPECT_LT(s->ring().size(), s->ring().capacity());
        }
    }
    auto s = OggStream::open(files().dir / "f35.ogg");
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->length(), 35.0, 0.01);
    // Each pump decodes at most a quarter second, until two seconds wait.
    const size_t first = s->ring().size();
    s->pump();
    EXPECT_GT(s->ring().size(), first);
    // A quarter second at 8000 Hz is 2000 samples.
    EXPECT_LE(s->ring().size(), first + 8000 / 4);
    // With the pump above this makes nine, up to 18000 samples, which is more than the 16000 of
    // two seconds. The ring must stop at its capacity.
    for (int i = 0; i < 8; ++i) s->pump();
    EXPECT_EQ(s->ring().size(), s->ring().capacity());
    // A damaged file plays what it can and never hangs.
    if (auto d = OggStream::open(files().dir / "flipped.ogg")) {
        d->set_loop(true);
        // Larger than the ring, so each pop empties it and the next pump has room to decode.
        std::vector<float> sink(20000);
        // Up to 50 s of decoding at a quarter second a pump, enough to pass the end of a 35 s file
        // and loop back. Nothing is compared: reaching the end of the loop is the result, and a
        // refused file is fine too.
        for (int i = 0; i < 200; ++i) {
            d->pump();
            d->ring().pop(sink.data(), sink.size());
        }
    }
}

TEST(MusicFiles, LoopsThroughTheMixer) {
    NEED_FILES();
    Rig r(MusicPools{{"title", {"f1.ogg"}}});
    r.m->play("title");
    // A tenth of a second at 22050 Hz, matching the update step below.
    std::vector<float> out(2205);
    double energy_late = 0;
    // Three seconds of a one-second file, a frame at a time.
    for (int f = 0; f < 30; ++f) {
        // The update comes first because it fills the ring that render then empties; the underrun
        // count at the end depends on this order.
        r.m->update(0.1);
        r.mixer.render(out.data(), static_cast<int>(out.size()));
        // Only the last half second counts, when the one-second file must be on its third pass.
        if (f >= 25)
            for (float v : out) energy_late += v * v;
    }
    EXPECT_GT(energy_late, 1.0);
    EXPECT_EQ(r.mixer.underruns(), 0u);
}

TEST(MusicFiles, DueTimes) {
    NEED_FILES();
    // A file repeats whole until it has played about 80 s, and the next one starts 0.9 s before
    // the last pass ends, which is the length of the fade out. So 35 s plays three times (105 -
    // 0.9 = 104.1), 100 s plays once (99.1) and 1 s plays eighty times (79.1).
    const struct {
        const char* file;
        double due;
    } cases[] = {{"f35.ogg", 104.1}, {"f100.ogg", 99.1}, {"f1.ogg", 79.1}};
    for (const auto& k : cases) {
        Rig r(MusicPools{{"title", {k.file}}});
        r.m->play("title");
        EXPECT_EQ(r.m->file_name(), k.file);
        EXPECT_NEAR(r.until_next(200, 0.05), k.due, 0.051) << k.file;
        EXPECT_EQ(r.m->file_name(), k.file);  // a pool of one draws it every time
        EXPECT_TRUE(r.warnings.empty());
    }
}

// Ninety draws from thirty files are three full bags. Each run of thirty must hold thirty
// different names, and the last draw of one bag must differ from the first of the next, which is
// why several seeds are tried.
TEST(MusicFiles, BagsPlayEveryFileOnceAndNeverTwiceInARow) {
    NEED_FILES();
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back(numbered(i));
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        Rig r(MusicPools{{"title", names}}, seed);
        std::vector<std::string> drawn;
        for (int i = 0; i < 90; ++i) {
            r.m->play("title");
            drawn.push_back(r.m->file_name());
            // Without the empty request between them, the next play of the same track would do
            // nothing and draw no file.
            r.m->play("");
        }
        for (int round = 0; round < 3; ++round) {
            const std::set<std::string> once(drawn.begin() + round * 30, drawn.begin() + round * 30 + 30);
            EXPECT_EQ(once.size(), 30u) << "seed " << seed << " round " << round;
        }
        for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << "seed " << seed << " draw " << i;
    }
}

TEST(MusicFiles, MoodFollowsTheTensionWithHysteresisAndMinimumTime) {
    NEED_FILES();
    Rig r(MusicPools{{"battle", {"b1.ogg", "b2.ogg"}}, {"assaut", {"a1.ogg", "a2.ogg"}}});
    r.m->set_intensity(0.5);
    r.m->play("battle");
    EXPECT_EQ(r.m->file_pool(), "battle");
    r.run(10);
    // Above the upper threshold at 10 s, yet the change has to wait until the file has played 20
    // s.
    r.m->set_intensity(0.7);
    EXPECT_NEAR(r.until_next(30), 20.0, 0.051);
    EXPECT_EQ(r.m->file_pool(), "assaut");
    r.m->set_intensity(0.5);  // between the thresholds: the pool holds
    r.run(40);
    EXPECT_EQ(r.m->file_pool(), "assaut");
    EXPECT_NEAR(r.m->file_t(), 40.0, 0.06);
    r.m->set_intensity(0.45);
    // The file is well past its 20 s, so one update is enough to switch. The new file then stands
    // at 0, not yet moved on by the step that started it.
    r.m->update(0.05);
    EXPECT_EQ(r.m->file_pool(), "battle");
    EXPECT_NEAR(r.m->file_t(), 0.0, 1e-9);
    // Another track never changes mood.
    Rig t(MusicPools{{"tempete", {"t1.ogg", "t2.ogg"}}, {"assaut", {"a1.ogg"}}});
    t.m->set_intensity(1.0);
    t.m->play("tempete");
    // Longer than the 20 s minimum, at full tension and with an assaut pool at hand, so only the
    // track's name keeps the mood from changing.
    t.run(30);
    EXPECT_EQ(t.m->file_pool(), "tempete");
}

TEST(MusicFiles, MoodThresholdsAndTheTwentySeconds) {
    NEED_FILES();
    // The tension at the start picks the first pool; at 5 s of that file it
    // moves to `then`. Files last 35 s (due at 104.1 s), so any change before
    // that is a change of mood.
    const struct {
        double start, then;
        const char* first;
        double switch_at;  // file time of the change; -1: none in 60 s
        const char* next;
    } cases[] = {
        {0.5, 0.65, "battle", 20.0, "assaut"},  {0.5, 0.64, "battle", -1, "battle"},
        {0.7, 0.45, "assaut", 20.0, "battle"},  {0.7, 0.46, "assaut", -1, "assaut"},
        {0.65, 0.0, "assaut", 20.0, "battle"},  {0.45, 1.0, "battle", 20.0, "assaut"},
    };
    for (const auto& k : cases) {
        Rig r(MusicPools{{"battle", {"b1.ogg", "b2.ogg"}}, {"assaut", {"a1.ogg", "a2.ogg"}}});
        r.m->set_intensity(k.start);
        r.m->play("battle");
        EXPECT_EQ(r.m->file_pool(), k.first) << k.start;
        r.run(5);
        r.m->set_intensity(k.then);
        // These 55 s follow the 5 s already run, and the result is file time, so it counts from
        // the start of the file.
        const double at = r.until_next(55);
        if (k.switch_at < 0)
            EXPECT_LT(at, 0) << k.start << " -> " << k.then;
        else
            EXPECT_NEAR(at, k.switch_at, 0.051) << k.start << " -> " << k.then;
        EXPECT_EQ(r.m->file_pool(), k.next) << k.start << " -> " << k.then;
    }
}

// A file rises from -60 to -9 dB in 1.2 s and falls back in 0.9 s, both in a straight line in
// decibels. Halfway up is -60 + 25.5 = -34.5.
TEST(MusicFiles, CrossFadeLevels) {
    NEED_FILES();
    Rig r(MusicPools{{"title", {"t1.ogg"}}, {"tempete", {"t2.ogg"}}});
    r.m->play("title");
    const int first = r.m->active();
    r.run(0.6, 0.1);
    EXPECT_NEAR(r.m->player(first).db, -34.5, 1e-6);
    r.run(0.6, 0.1);
    EXPECT_NEAR(r.m->player(first).db, -9.0, 1e-6);
    r.m->play("tempete");
    EXPECT_NE(r.m->active(), first);
    // Half of the 0.9 s fall but only 0.375 of the 1.2 s rise, so the two players follow different
    // lines at the same moment.
    r.run(0.45, 0.05);
    EXPECT_NEAR(r.m->player(first).db, -9.0 - 51.0 * 0.5, 1e-6);
    EXPECT_NEAR(r.active().db, -60.0 + 51.0 * 0.375, 1e-6);
    r.run(0.5, 0.05);
    EXPECT_FALSE(r.m->player(first).playing);  // stopped at the end of its fade
    EXPECT_EQ(r.active().what, "t2.ogg");
}

TEST(MusicFiles, RequestsOffAndOn) {
    NEED_FILES();
    Rig r(MusicPools{{"title", {"t1.ogg", "t2.ogg"}}, {"battle", {"b1.ogg"}}});
    r.m->play("title");
    const std::string first = r.m->file_name();
    r.run(5);
    r.m->play("title");  // the same request twice does nothing
    EXPECT_EQ(r.m->file_name(), first);
    EXPECT_NEAR(r.m->file_t(), 5.0, 1e-6);
    r.m->set_enabled(false);
    EXPECT_EQ(r.m->current(), "");
    // Longer than the 0.9 s fade, after which both players must have stopped.
    r.run(1);
    EXPECT_FALSE(r.m->player(0).playing);
    EXPECT_FALSE(r.m->player(1).playing);
    r.m->set_enabled(true);  // resumes with a new file of the pool
    EXPECT_EQ(r.m->current(), "title");
    EXPECT_NE(r.m->file_name(), first);
    // The bag of two is used up by now. A new bag may not begin with the file just heard, so the
    // draw has to give the first one again.
    r.m->play("");
    r.m->play("title");
    EXPECT_EQ(r.m->file_name(), first);
}

// A file that can't be used gives one warning and silence. Updates and repeated requests must not
// try it again; an empty request in between, or turning the music off and on, counts as a new
// request and warns once more. The 0.005 s file is refused as well, being only 40 samples at 8000
// Hz.
TEST(MusicFiles, UnloadableFilesLeaveTheMusicSilentUntilTheRequestChanges) {
    NEED_FILES();
    for (const char* bad : {"missing.ogg", "garbage.ogg", "empty.ogg", "tiny.ogg", "../f1.ogg"}) {
        Rig r(MusicPools{{"battle", {"b1.ogg"}}, {"title", {bad}}});
        r.m->play("battle");
        r.run(2);
        const int before = r.m->active();
        r.m->play("title");
        // Compares the whole list, so an extra warning would fail as well as a missing one.
        EXPECT_EQ(r.warnings, std::vector<std::string>{std::string("musique introuvable : ") + bad}) << bad;
        EXPECT_EQ(r.m->file_pool(), "");
        r.run(0.95);
        EXPECT_FALSE(r.m->player(before).playing) << bad;  // the old music faded out
        r.run(200, 0.5);
        r.m->play("title");
        EXPECT_EQ(r.warnings.size(), 1u) << bad;  // no retry
        r.m->play("");
        r.m->play("title");
        EXPECT_EQ(r.warnings.size(), 2u) << bad;
        r.m->set_enabled(false);
        r.m->set_enabled(true);
        EXPECT_EQ(r.warnings.size(), 3u) << bad;
    }
}
