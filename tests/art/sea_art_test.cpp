// The backdrop: day cycle, sky, sea, weather, floating things and harbours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

#include "art/canvas.h"
#include "art/pal.h"
#include "art/sea_art.h"
#include "pixels.h"
#include "recorder.h"
#include "rules/game_state.h"

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// The drift values are class-wide: each test starts them at 0 and puts
// back what it found.
struct Drift {
    // These initialisers run before the constructor body, so they save the old values before the
    // body sets them to 0. The order of the two must stay.
    double w = SeaArt::wind_s, s = SeaArt::sky_drift, e = SeaArt::sea_drift, f = SeaArt::foam_drift;
    Drift() { SeaArt::wind_s = SeaArt::sky_drift = SeaArt::sea_drift = SeaArt::foam_drift = 0; }
    ~Drift() { SeaArt::wind_s = w, SeaArt::sky_drift = s, SeaArt::sea_drift = e, SeaArt::foam_drift = f; }
    // A copy would put the saved values back a second time, at the end of its own scope.
    Drift(const Drift&) = delete;
    Drift& operator=(const Drift&) = delete;
};

// The displayed clock at which match g reaches a phase of the day.
double clock_at(const GameState& g, double phase) {
    // The inverse of day_phase. The clock advances the phase by 0.018 per unit, so the distance
    // from the match's starting phase is divided by that. A start of 0.1 and a target of 0.2 give
    // about 5.6 units. A target before the start is wrapped to the next day; without the wrap the
    // clock would be negative, which harbors takes as a request for the match's own clock.
    return SeaArt::_wrap(phase - SeaArt::day_phase(g, 0), 1) / 0.018;
}

// Alpha is left out on purpose of the comparison: the drawers fade things by alpha, and a test can
// then find them by their colour at any strength.
bool same_rgb(const Color& a, const Color& b, double tol = 1e-9) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}
// Asks for something visible: a call with alpha 0 or an empty rectangle does not count.
bool has_colour(const RecordingSurface& s, const Color& rgb) {
    for (const auto& k : s.calls)
        if (same_rgb(k.c, rgb) && k.c.a > 0 && k.r.w > 0 && k.r.h > 0) return true;
    return false;
}
// Counts calls, not pixels, so it equals a pixel count just where a thing is drawn one pixel per
// call.
int count_colour(const RecordingSurface& s, const Color& rgb) {
    int n = 0;
    for (const auto& k : s.calls) n += same_rgb(k.c, rgb) && k.c.a > 0;
    return n;
}

uint64_t digest(const Image& im) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const Rgba8 p = im.get(x, y);
            for (const uint8_t v : {p.r, p.g, p.b, p.a}) h = (h ^ v) * 1099511628211ull;
        }
    return h;
}


// --- Sprite tables ----------------------------------------------------------

TEST(Sprites, SizesAndKeysAreThoseTheDrawersExpect) {
    struct Case {
        const char* name;
        std::span<const std::string_view> rows;
        size_t w, h;
        std::string_view keys;
        // False for gulls and dolphins, whose keys are not looked up in the harbour colours.
        bool harbour = true;
    };
    const Case cases[] = {
        {"gull 0", SeaArt::GULL[0], 7, 3, "k", false},
        {"gull 1", SeaArt::GULL[1], 7, 3, "k", false},
        {"gull 2", SeaArt::GULL[2], 7, 3, "k", false},
        {"rising", SeaArt::DOLPHIN_RISE, 11, 6, "kb", false},
        {"level", SeaArt::DOLPHIN_LEVEL, 11, 4, "kb", false},
        {"diving", SeaArt::DOLPHIN_DIVE, 11, 6, "kb", false},
        {"lighthouse", SeaArt::LIGHTHOUSE, 12, 34, "krRgyYLMlmD"},
        {"house a", SeaArt::HOUSE_A, 16, 20, "krRSwvbWD"},
        {"house b", SeaArt::HOUSE_B, 14, 16, "kuUSwvWD"},
        {"quay", SeaArt::QUAY_TILE, 26, 24, "tTksSdnN"},
        {"crate", SeaArt::CRATE, 8, 7, "kcC"},
        {"barrel", SeaArt::BARREL, 7, 8, "kBEo"},
        {"bollard", SeaArt::BOLLARD, 5, 5, "ko"},
    };
    const SpriteColors& cols = SeaArt::harbor_colors();
    for (const Case& k : cases) {
        EXPECT_EQ(k.rows.size(), k.h) << k.name;
        // Both the width and the height are pinned because other tests and drawers count columns
        // from the sprite's edge, as with the chimneys below.
        for (const std::string_view row : k.rows) {
            EXPECT_EQ(row.size(), k.w) << k.name;
            for (const char ch : row)
                EXPECT_TRUE(ch == '.' || k.keys.find(ch) != std::string_view::npos) << k.name << " " << ch;
        }
        // The harbour sprites' keys are all in the harbour colours.
        if (k.harbour) {
            for (const char ch : k.keys) EXPECT_NE(cols.find(ch), nullptr) << k.name << " " << ch;
        }
    }
    // Both chimneys rise to the top row in column 12, where the smoke leaves.
    EXPECT_EQ(SeaArt::HOUSE_A[0][12], 'S');
    EXPECT_EQ(SeaArt::HOUSE_B[0][12], 'S');
}

// --- Day cycle --------------------------------------------------------------

TEST(DayCycle, EveryMatchBeginsInDaylightAndOneSeedAtOneHour) {
    // The seeds include a negative one and both 64-bit extremes, where a careless remainder or
    // negation would leave the range. The latest start, 0.3397, is 0.1403 before the night factor
    // starts to rise at 0.48, so daylight lasts at least 7.8 clock units at 0.018 per unit.
    for (const int64_t seed : {int64_t{0}, int64_t{1}, int64_t{7}, int64_t{-5}, int64_t{123456789},
                               std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        GameState g;
        g.seed = seed;
        const double p = SeaArt::day_phase(g, 0);
        EXPECT_GE(p, 0.04) << seed;
        EXPECT_LE(p, 0.3397 + 1e-12) << seed;
        EXPECT_EQ(SeaArt::night_of(p), 0) << seed;
        // A second state with the same seed shows that the starting hour comes from the seed and
        // not from anything kept between calls.
        GameState h;
        h.seed = seed;
        EXPECT_EQ(SeaArt::day_phase(h, 0), p) << seed;
    }
}

// Phases are given relative to the start, since the start depends on the seed. At clock 100 the
// phase has advanced by 1.8 and the wrap takes one whole day off. A clock that is NaN or infinite
// counts as 0.
TEST(DayCycle, PhaseOfOneSeedAlongTheMatch) {
    GameState g;
    g.seed = 1;
    const double start = SeaArt::day_phase(g, 0);
    struct Case {
        double clock, phase;
    };
    // A day is 1 / 0.018 clock units; the phase wraps back into [0, 1).
    for (const Case& k : {Case{0, start}, Case{20, start + 0.36}, Case{30, start + 0.54},
                          Case{100, start + 1.8 - 1}, Case{1e6, std::fmod(start + 18000, 1.0)},
                          Case{NaN, start}, Case{INF, start}}) {
        const double p = SeaArt::day_phase(g, k.clock);
        EXPECT_NEAR(p, k.phase, 1e-9) << k.clock;
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 1);
    }
}

// The factor rises over 0.48 to 0.6 and falls over 0.88 to 1, each 0.12 long. So 0.54 is halfway
// up, and 0.999 leaves 0.001 / 0.12 = 1 / 120. NaN and phases below 0 count as day.
TEST(DayCycle, NightFactorTable) {
    struct Case {
        double phase, night;
    };
    for (const Case& k : {Case{0, 0}, Case{0.3, 0}, Case{0.48, 0}, Case{0.54, 0.5}, Case{0.6, 1}, Case{0.7, 1},
                          Case{0.88, 1}, Case{0.94, 0.5}, Case{0.999, 1.0 / 120}, Case{NaN, 0}, Case{-1, 0}})
        EXPECT_NEAR(SeaArt::night_of(k.phase), k.night, 1e-9) << k.phase;
}

TEST(DayCycle, SkyColoursBelongToTheRowBelowEachBoundary) {
    // The colour pair expected halfway through a change: 0.47 lies midway between 0.42 and 0.52,
    // 0.895 between 0.86 and 0.93.
    const auto mid = [](const SeaArt::SkyCols& a, const SeaArt::SkyCols& b) {
        return SeaArt::SkyCols{Pal::lerp_col(a.zenith, b.zenith, 0.5), Pal::lerp_col(a.horizon, b.horizon, 0.5)};
    };
    struct Case {
        double phase;
        SeaArt::SkyCols cols;
    };
    const Case cases[] = {
        {0, SeaArt::SKY_DAY},         {0.42, SeaArt::SKY_DAY},
        {0.47, mid(SeaArt::SKY_DAY, SeaArt::SKY_DUSK)},
        {0.52, SeaArt::SKY_DUSK},     {0.57, mid(SeaArt::SKY_DUSK, SeaArt::SKY_NIGHT)},
        {0.62, SeaArt::SKY_NIGHT},    {0.86, SeaArt::SKY_NIGHT},
        {0.895, mid(SeaArt::SKY_NIGHT, SeaArt::SKY_DAWN)},
        {0.93, SeaArt::SKY_DAWN},     {0.965, mid(SeaArt::SKY_DAWN, SeaArt::SKY_DAY)},
    };
    for (const Case& k : cases) {
        const SeaArt::SkyCols got = SeaArt::_sky_cols(k.phase);
        EXPECT_TRUE(same_rgb(got.zenith, k.cols.zenith, 1e-6)) << k.phase;
        EXPECT_TRUE(same_rgb(got.horizon, k.cols.horizon, 1e-6)) << k.phase;
    }
}

// --- Drift --------------------------------------------------------------------

TEST(Drift, SettlesOnTheWindThenMovesAtItsRates) {
    struct Case {
        int wind;
        double sky, sea, foam;  // per second once settled
    };
    // The rates follow the wind in a straight line: sea 1 + 0.3 wind, foam 1 + 0.4 wind, sky 0.3 +
    // 1.7 wind. The sky rate is held within 3 either way, so a wind of 2 gives 3 and not 3.7. In a
    // calm all three still move.
    for (const Case& k : {Case{-2, -3, 0.4, 0.2}, Case{-1, -1.4, 0.7, 0.6}, Case{0, 0.3, 1, 1},
                          Case{1, 2, 1.3, 1.4}, Case{2, 3, 1.6, 1.8}}) {
        const Drift d;
        // Four seconds of steps, longer than the wind needs to reach either extreme.
        for (int i = 0; i < 240; ++i) SeaArt::advance(1.0 / 60, k.wind);
        // Compared exactly: the smoothed wind must land on its target and stay there, not creep
        // towards it.
        EXPECT_EQ(SeaArt::wind_s, k.wind);
        // The starting points are read after the wind has settled, so the distance covered while
        // it was still changing is not part of the measured second.
        const double s0 = SeaArt::sky_drift, e0 = SeaArt::sea_drift, f0 = SeaArt::foam_drift;
        for (int i = 0; i < 60; ++i) SeaArt::advance(1.0 / 60, k.wind);
        EXPECT_NEAR(SeaArt::sky_drift - s0, k.sky, 1e-9) << k.wind;
        EXPECT_NEAR(SeaArt::sea_drift - e0, k.sea, 1e-9) << k.wind;
        EXPECT_NEAR(SeaArt::foam_drift - f0, k.foam, 1e-9) << k.wind;
    }
}

TEST(Drift, AWindOfMinusTwoIsReachedAfterAboutThreeSeconds) {
    const Drift d;
    // The two loops bracket the moment: after 195 steps, or 3.25 seconds, the wind is still short
    // of -2, and after 201 steps, or 3.35 seconds, it is there.
    for (int i = 0; i < 195; ++i) SeaArt::advance(1.0 / 60, -2);
    EXPECT_GT(SeaArt::wind_s, -2);
    for (int i = 0; i < 6; ++i) SeaArt::advance(1.0 / 60, -2);
    EXPECT_EQ(SeaArt::wind_s, -2);
}

TEST(Drift, FrameRateDoesNotChangeWhereTheCloudsAre) {
    double at60 = 0;
    {
        // The guard's own scope ends before the second run, so the first run's drift is undone and
        // cannot carry over.
        const Drift d;
        for (int i = 0; i < 600; ++i) SeaArt::advance(1.0 / 60, 0);
        at60 = SeaArt::sky_drift;
    }
    const Drift d;
    // Both runs last ten seconds. The wind starts at 0 and its target is 0, so the steady drift is
    // all that is compared.
    for (int i = 0; i < 300; ++i) SeaArt::advance(1.0 / 30, 0);
    EXPECT_NEAR(SeaArt::sky_drift, at60, 1e-9);
}

TEST(Drift, StalledOrBrokenStepsMoveNothingAndBadWindIsCalm) {
    const Drift d;
    // The wind asked for is 2, so a step that was wrongly accepted would show in wind_s as well as
    // in the drift.
    for (const double dt : {0.0, -1.0, NaN, INF}) SeaArt::advance(dt, 2);
    EXPECT_EQ(SeaArt::wind_s, 0);
    EXPECT_EQ(SeaArt::sky_drift, 0);
    // Here the step is good and the wind is not. The wind is taken as 0, and one second of calm
    // moves the sky by 0.3.
    SeaArt::advance(1, NaN);
    EXPECT_EQ(SeaArt::wind_s, 0);
    EXPECT_NEAR(SeaArt::sky_drift, 0.3, 1e-12);
}

// --- Sky ----------------------------------------------------------------------

TEST(Clouds, LoopFromMinus130To770WhateverTheDrift) {
    const Drift d;
    // Negative and very large drifts are included because a plain remainder keeps the sign of its
    // input and would put clouds left of -130.
    for (const double drift : {-1e7, -12345.6, -1.0, 0.0, 1.0, 777.7, 1e7}) {
        SeaArt::sky_drift = drift;
        for (int k = 0; k < 6; ++k) {
            const double x = SeaArt::_cloud_x(42, k);
            EXPECT_GE(x, -130) << drift << " " << k;
            EXPECT_LT(x, 770) << drift << " " << k;
        }
    }
    // A cloud passing 770 comes back at -130.
    SeaArt::sky_drift = 0;
    // The cloud's place in its 900 pixel loop when nothing has drifted. This cloud moves 1.5
    // pixels per unit of drift, so the next line places it 0.01 short of the seam, and a further
    // 0.02 pixels carry it across.
    const double home = SeaArt::_cloud_x(42, 0) + 130;
    SeaArt::sky_drift = (900 - home - 0.01) / 1.5;
    EXPECT_NEAR(SeaArt::_cloud_x(42, 0), 769.99, 1e-6);
    SeaArt::sky_drift += 0.02 / 1.5;
    EXPECT_NEAR(SeaArt::_cloud_x(42, 0), -129.99, 1e-6);
}

TEST(Islands, CountsBySeed) {
    struct Case {
        int64_t seed;
        int n;
    };
    // These counts are fixed per seed, so one match keeps its islands. Seed -9 shows that a
    // negative seed stays within 1 to 3 as well.
    for (const Case& k : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{3, 3}, Case{7, 1}, Case{42, 2}, Case{-9, 1}})
        EXPECT_EQ(SeaArt::_island_count(k.seed), k.n) << k.seed;
}

TEST(Islands, OneToThreeAndEverythingOnThemStandsOnTheHorizon) {
    int kinds_seen = 0, counts_seen = 0;
    for (int64_t seed = 0; seed < 40; ++seed) {
        const int n = SeaArt::_island_count(seed);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        // Both tallies are bit sets. Counts 1, 2 and 3 set bits 1 to 3, which sum to 14; kinds 0,
        // 1 and 2 set bits 0 to 2, which sum to 7. The shift relies on hash3 not being negative.
        counts_seen |= 1 << n;
        for (int k = 0; k < n; ++k) kinds_seen |= 1 << static_cast<int>(Pal::hash3(seed, k, 25) % 3);
        GameState g;
        g.seed = seed;
        // The image ends at the horizon, so its last row is the one that islands must stand on.
        Image im(640, SeaArt::HORIZON);
        Canvas c(im);
        // Drawn without sky or sea, so whatever ink the image holds belongs to the islands.
        SeaArt::_islands(c, g, Color::rgb(0x304050));
        // Flood from the horizon row: every inked pixel is reached, so no
        // island has a gap above the sea and no tower or mark floats.
        const Pixels ink = inked(im);
        Pixels seen;
        std::vector<std::pair<int, int>> todo;
        for (const auto& p : ink)
            if (p.second == SeaArt::HORIZON - 1) todo.push_back(p), seen.insert(p);
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            // A pixel is queued only when it was not yet seen, which is what ends the loop. Only
            // direct neighbours count, so a mark that touches the land at a corner alone is taken
            // as floating.
            for (const auto& q : {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1}, std::pair{x, y - 1}})
                if (ink.count(q) && seen.insert(q).second) todo.push_back(q);
        }
        EXPECT_EQ(seen.size(), ink.size()) << "seed " << seed;
        EXPECT_FALSE(ink.empty()) << seed;
    }
    EXPECT_EQ(kinds_seen, 7);     // towers, marks and bare islands all met
    EXPECT_EQ(counts_seen, 14);  // one, two and three islands all met
}

// The threshold is checked through the night ramp: phase 0.485 gives 0.005 / 0.12 = 0.042 and no
// star, 0.49 gives 0.083 and all 70. On the way to morning, 0.995 is again 0.042.
TEST(Sky, StarsComeOutPastANightOfFivePercentAndStayAboveRow130) {
    const Color star{1, 1, 0.9, 1};
    GameState g;
    g.seed = 3;
    struct Case {
        double phase;
        int stars;
    };
    for (const Case& k : {Case{0.2, 0}, Case{0.485, 0}, Case{0.49, 70}, Case{0.72, 70}, Case{0.995, 0}}) {
        RecordingSurface s;
        SeaArt::sky(s, g, clock_at(g, k.phase), 5, 0);
        int n = 0;
        for (const auto& call : s.calls)
            if (same_rgb(call.c, star)) {
                ++n;
                EXPECT_LT(call.r.y, 130);
                EXPECT_EQ(call.r.w, 1);
            }
        EXPECT_EQ(n, k.stars) << k.phase;
    }
}

TEST(Sky, AShootingStarFallsOnlyInACalmNight) {
    const Color trail{1, 1, 0.92, 1};
    GameState g;
    g.seed = 3;
    struct Case {
        double phase, t, storm;
        int pixels;
    };
    // At 52.01 the trail has its first pixel, at 52.4 all seven, and by 52.9 it is gone. The storm
    // limit is strict: 0.29 still shows the star and 0.3 does not. By day nothing falls, even at
    // the right time.
    for (const Case& k : {Case{0.72, 52.4, 0, 7}, Case{0.72, 52.4, 0.29, 7}, Case{0.72, 52.4, 0.3, 0},
                          Case{0.72, 52.9, 0, 0}, Case{0.72, 52.01, 0, 1}, Case{0.2, 52.4, 0, 0}}) {
        RecordingSurface s;
        SeaArt::sky(s, g, clock_at(g, k.phase), k.t, k.storm);
        EXPECT_EQ(count_colour(s, trail), k.pixels) << k.t << " " << k.storm;
    }
}

TEST(Sky, GullsFlyUntilHalfNightAndTurnBackEachPass) {
    const Color gull{0.16, 0.17, 0.22, 1};
    GameState g;
    g.seed = 3;
    // Half night is phase 0.54. At 0.535 the factor is 0.46 and gulls still fly; at 0.545, below,
    // it is 0.54 and they are gone.
    for (const double phase : {0.2, 0.535}) {
        RecordingSurface s;
        SeaArt::sky(s, g, clock_at(g, phase), 5, 0);
        EXPECT_TRUE(has_colour(s, gull)) << phase;
    }
    RecordingSurface s;
    SeaArt::sky(s, g, clock_at(g, 0.545), 5, 0);
    EXPECT_FALSE(has_colour(s, gull));
    // Flock 0 alone (flock 1 is between passes): rightward on its first
    // pass (t 0 to 18.6), leftward on its fourth (t 93 to 111.6).
    const auto lead_x = [&](double t) {
        // The smallest x of the whole flock. Wing beats and the order of the birds hardly matter
        // to it, so comparing two times shows the direction of flight.
        RecordingSurface r;
        SeaArt::gulls(r, t, gull);
        double lo = 1e9;
        for (const auto& call : r.calls) lo = std::min(lo, call.r.x);
        return lo;
    };
    EXPECT_LT(lead_x(10), lead_x(12));
    EXPECT_GT(lead_x(98), lead_x(100));
    RecordingSurface between;
    SeaArt::gulls(between, 25, gull);  // both flocks between passes
    EXPECT_TRUE(between.calls.empty());
}

TEST(Sky, SunAndMoonShareTheSkyBetween050And058) {
    const Color moon = Color::rgb(0xe9ecf2);
    GameState g;
    g.seed = 3;
    struct Case {
        double phase;
        bool sun, moon;
    };
    for (const Case& k : {Case{0.2, true, false}, Case{0.55, true, true}, Case{0.7, false, true}}) {
        RecordingSurface s;
        SeaArt::sky(s, g, clock_at(g, k.phase), 5, 0);
        // The sun's tint moves from pale yellow to orange from phase 0.38 on. lerp_col clamps the
        // weight, so 0.2 gives the first colour and 0.7 the second.
        const Color sun = Pal::lerp_col(Color::rgb(0xfff6c8), Color::rgb(0xff9a3c), (k.phase - 0.38) / 0.18);
        bool sun_seen = false;
        // The sun must be found at full alpha, so a translucent call of the same tint is not
        // mistaken for it.
        for (const auto& call : s.calls) sun_seen |= call.c.a == 1 && same_rgb(call.c, sun, 1e-6);
        EXPECT_EQ(sun_seen, k.sun) << k.phase;
        EXPECT_EQ(has_colour(s, moon), k.moon) << k.phase;
    }
}

TEST(Sky, TheMoonsCutIsTheSkySeenThroughItsHalo) {
    const Drift d;
    GameState g;
    g.seed = 3;
    // Low after moonrise, where the cut shows against the bright horizon.
    for (const double phase : {0.53, 0.56, 0.7}) {
        Image im(640, 150);
        Canvas c(im);
        SeaArt::sky(c, g, clock_at(g, phase), 5, 0);
        // Repeats the moon's path: u runs from 0 to 1 between phases 0.5 and 1, x from 40 to 600,
        // and y along an arc from 140 up to 35 and back. At phase 0.56, u is 0.12, which puts the
        // moon at about (107, 101).
        const double u = (phase - 0.5) / 0.5;
        const double x = 40 + 560 * u, y = 140 - 105 * std::sin(std::numbers::pi * u);
        const int row = static_cast<int>(std::floor(y - 1));
        // Inside the cut but off the moon, and the halo just beside it.
        const Rgba8 cut = im.get(static_cast<int>(std::round(x + 5)), row);
        const Rgba8 halo = im.get(static_cast<int>(std::round(x + 7)), row);
        // Two levels per channel are allowed for the change of sky and halo over two columns. A
        // cut filled with one flat sky colour, without the halo over it, would stand out by more
        // near the horizon.
        EXPECT_NEAR(cut.r, halo.r, 2) << phase;
        EXPECT_NEAR(cut.g, halo.g, 2) << phase;
        EXPECT_NEAR(cut.b, halo.b, 2) << phase;
    }
}

// --- Sea ------------------------------------------------------------------------

TEST(SeaBack, WeatherAndNightTakeAwaySparklesDolphinsAndShadows) {
    const Drift d;
    const Color sparkle{1, 0.98, 0.85, 1}, dolphin = Color::rgb(0x3a5468), shadow{0.02, 0.08, 0.16, 1};
    GameState g;
    g.seed = 3;
    // Each thing gives way at its own point. A storm takes dolphins at 0.3, sparkles by 0.5 and
    // shadows by 1. Night takes sparkles by phase 0.555, where the factor is 0.625, and shadows by
    // full night, but leaves the dolphins.
    struct Case {
        double phase, storm;
        bool sparkles, dolphins, shadows;
    };
    // At t = 15 a pod is in the air (it surfaces every 23 seconds from t = 14).
    for (const Case& k : {Case{0.2, 0, true, true, true}, Case{0.2, 0.29, true, true, true},
                          Case{0.2, 0.3, true, false, true}, Case{0.2, 0.5, false, false, true},
                          Case{0.2, 1, false, false, false}, Case{0.555, 0, false, true, true},
                          Case{0.7, 0, false, true, false}}) {
        RecordingSurface s;
        SeaArt::sea_back(s, g, clock_at(g, k.phase), 15, k.storm);
        EXPECT_EQ(has_colour(s, sparkle), k.sparkles) << k.phase << " " << k.storm;
        // A dolphin's colour is darkened by up to half with the night, so the expected colour has
        // to follow the phase: at 0.7 it is darkened by 0.5.
        bool body = false;
        for (const auto& call : s.calls)
            body |= same_rgb(call.c, dolphin.darkened(0.5 * SeaArt::night_of(k.phase)), 1e-6) && call.c.a > 0;
        EXPECT_EQ(body, k.dolphins) << k.phase << " " << k.storm;
        EXPECT_EQ(has_colour(s, shadow), k.shadows) << k.phase << " " << k.storm;
    }
}

TEST(SeaBack, WaveDashesAre363AndStayInTheirBand) {
    const Drift d;
    // A large negative drift, the case where a wrap that keeps the sign would lose the dashes off
    // the left edge.
    SeaArt::sea_drift = -9876.5;
    GameState g;
    g.seed = 3;
    g.houle = 3;
    RecordingSurface s;
    SeaArt::sea_back(s, g, clock_at(g, 0.2), 15, 1);
    int dashes = 0;
    for (const auto& call : s.calls)
        if (same_rgb(call.c, Pal::WATER_HI) && call.r.h == 1) {
            ++dashes;
            // The band is 700 wide, 30 more than the picture on either side, so a dash wraps out
            // of sight.
            EXPECT_GE(call.r.x, -30);
            EXPECT_LT(call.r.x, 670);
        }
    EXPECT_EQ(dashes, 363);
}

TEST(SeaFront, RunsTileTheWidthAtTheHeightsTheSwellGives) {
    const Drift d;
    GameState g;
    g.seed = 3;
    // The surface swings around row 215, by 1 without swell and by 4 at swell 3. A swell outside 0
    // to 3 is clamped: 99 behaves as 3, and -4 as 0.
    struct Case {
        int64_t houle;
        double lo, hi;
    };
    for (const Case& k : {Case{0, 214, 216}, Case{3, 211, 219}, Case{99, 211, 219}, Case{-4, 214, 216}})
        for (const double t : {0.0, 1.3, 7.7, 100.25}) {
            g.houle = k.houle;
            RecordingSurface s;
            SeaArt::sea_front(s, g, clock_at(g, 0.2), t, 0);
            double next = 0;
            int runs = 0;
            for (const auto& call : s.calls) {
                // The surface line is picked out by its colour together with its alpha of 0.55;
                // the other calls of the sea are passed over.
                if (!(same_rgb(call.c, Pal::WATER_HI) && std::fabs(call.c.a - 0.55) < 1e-9)) continue;
                ++runs;
                // Each run must begin where the last one ended, and the last must end at 640.
                // Together these rule out gaps and overlaps.
                EXPECT_EQ(call.r.x, next);
                next = call.r.x + call.r.w;
                EXPECT_GE(call.r.y, k.lo) << k.houle << " " << t;
                EXPECT_LE(call.r.y, k.hi) << k.houle << " " << t;
                // The surface height the ships' lapping uses is the drawn one.
                EXPECT_EQ(SeaArt::surface_y(call.r.x + 1, t, k.houle), call.r.y);
            }
            EXPECT_EQ(next, 640);
            // The surface is stepped in columns of two pixels, so 640 pixels give at most 320
            // runs, and fewer where neighbours of one height merge.
            EXPECT_LE(runs, 320);
        }
}

TEST(SeaFront, CoversEveryPixelFromTheSurfaceDown) {
    const Drift d;
    GameState g;
    g.seed = 3;
    g.houle = 3;
    Image im(640, 360);
    Canvas c(im);
    SeaArt::sea_front(c, g, clock_at(g, 0.2), 2.5, 0);
    for (int x = 0; x < 640; ++x) {
        const int top = static_cast<int>(SeaArt::surface_y(x, 2.5, 3));
        // The row just above the surface must stay untouched, since what was drawn earlier shows
        // there.
        EXPECT_EQ(im.get(x, top - 1).a, 0) << x;
        for (int y = top; y < 360; y += 7) EXPECT_GT(im.get(x, y).a, 0) << x << " " << y;
        // The loop above samples one row in seven and need not land on the last one: from row 211
        // it ends at 358. The bottom row is therefore checked apart.
        EXPECT_GT(im.get(x, 359).a, 0) << x;
    }
}

TEST(Ships, BobTable) {
    struct Case {
        int side;
        double t;
        int64_t houle;
        int bob;
    };
    // A quarter of the swing, about 1.26 seconds. Three of them reach the lowest point, hence -2
    // in the table.
    const double quarter = std::numbers::pi / 2 / 1.25;  // sin(1.25 t) = 1
    // The swing is 2 pixels at swell 3, 1 at swell 1 and none at 0, with larger swells clamped.
    // The second ship is already at its top at time 0, so the two do not bob in step. A NaN time
    // gives the same as time 0.
    for (const Case& k : {Case{0, 0, 3, 0}, Case{1, 0, 3, 2}, Case{1, 0, 0, 0}, Case{0, quarter, 3, 2},
                          Case{0, quarter, 1, 1}, Case{0, 3 * quarter, 3, -2}, Case{0, quarter, 99, 2},
                          Case{1, NaN, 3, 2}})
        EXPECT_EQ(SeaArt::bob(k.side, k.t, k.houle), k.bob) << k.side << " " << k.t << " " << k.houle;
}

TEST(Ships, WakeStreaksGrowWithSail) {
    struct Case {
        int speed, bow, stern;
    };
    // The bow has speed + 2 streaks, so a ship at rest still shows 2; the stern goes from 1 to 2
    // by speed 4.
    for (const Case& k : {Case{0, 2, 1}, Case{1, 3, 1}, Case{4, 6, 2}, Case{5, 7, 2}})
        for (const int side : {0, 1}) {
            RecordingSurface s;
            SeaArt::wake(s, side, {Geo::ship_cx(side, 4), Geo::WATER_Y}, k.speed, 3.3);
            int bow = 0, stern = 0;
            // Streaks 4 wide belong to the stern and the rest to the bow; the width is the mark
            // that tells them apart.
            for (const auto& call : s.calls) (call.r.w == 4 ? stern : bow) += 1;
            EXPECT_EQ(bow, k.bow) << k.speed;
            EXPECT_EQ(stern, k.stern) << k.speed;
        }
}

TEST(Ships, LapFollowsTheSurface) {
    RecordingSurface s;
    SeaArt::lap(s, {201, Geo::WATER_Y}, 4.2, 2);
    // Without a call the loop below would pass without checking anything.
    ASSERT_FALSE(s.calls.empty());
    for (const auto& call : s.calls) {
        // Laps sit on even columns because the surface is stepped in pairs of pixels; starting on
        // an odd one would straddle two heights.
        EXPECT_EQ(std::fmod(call.r.x, 2), 0);
        EXPECT_EQ(call.r.y, SeaArt::surface_y(call.r.x, 4.2, 2));
        // The hull's middle is at 201, so the laps stay within about 50 pixels of it on either
        // side.
        EXPECT_GE(call.r.x, 150);
        EXPECT_LE(call.r.x, 251);
    }
}

TEST(Smoke, AgeThinsItAndLiftsItFourPixelsATurn) {
    const Drift d;
    GameState g;
    // Replaces the one smoke record and draws at a fixed time, so two recordings differ by age
    // alone and can be compared call by call.
    const auto draw = [&](int age) {
        g.smoke = {{0, age}};
        RecordingSurface s;
        SeaArt::smoke(s, g, {4, 4}, 2.2);
        return s;
    };
    const RecordingSurface young = draw(0), old = draw(2);
    ASSERT_EQ(young.calls.size(), old.calls.size());
    ASSERT_FALSE(young.calls.empty());
    for (size_t i = 0; i < young.calls.size(); ++i) {
        // Alpha falls by 0.13 a turn: 0.45 when new and 0.45 - 0.26 = 0.19 at age 2. The same two
        // turns lift the smoke by 8 pixels.
        EXPECT_NEAR(young.calls[i].c.a, 0.45, 1e-12);
        EXPECT_NEAR(old.calls[i].c.a, 0.19, 1e-12);
        EXPECT_EQ(old.calls[i].r.x, young.calls[i].r.x);
        EXPECT_EQ(old.calls[i].r.y, young.calls[i].r.y - 8);
    }
    // Stale, unborn or sideless records draw nothing.
    for (const SmokeRecord r : {SmokeRecord{0, 3}, SmokeRecord{0, -1}, SmokeRecord{2, 0}, SmokeRecord{-1, 1}}) {
        g.smoke = {r};
        RecordingSurface s;
        SeaArt::smoke(s, g, {4, 4}, 2.2);
        EXPECT_TRUE(s.calls.empty()) << r.side << " " << r.age;
    }
}

TEST(Rain, StreaksWrapBackOnScreenWhicheverWayTheWindBlows) {
    for (int wind = -2; wind <= 2; ++wind)
        for (const double t : {0.0, 0.5, 1000.0, 12345.678}) {
            for (int k = 0; k < 140; ++k) {
                // The ranges are 700 by 300 pixels, a little beyond the left, right and top edges,
                // so a streak wraps where it cannot be seen doing so.
                const Vec2 p = SeaArt::_rain_streak(k, t, wind);
                EXPECT_GE(p.x, -30) << wind << " " << t << " " << k;
                EXPECT_LT(p.x, 670) << wind << " " << t << " " << k;
                EXPECT_GE(p.y, -20);
                EXPECT_LT(p.y, 280);
            }
        }
    // With the wind at -2 the streaks lean one pixel left and drift left,
    // and they still fall across the whole screen.
    GameState g;
    g.wind = -2;
    const Vec2 a = SeaArt::_rain_streak(0, 1000, -2), b = SeaArt::_rain_streak(0, 1000.01, -2);
    // A hundredth of a second moves the streak 0.18 pixels left, which is 18 a second at a wind of
    // -2.
    EXPECT_NEAR(b.x - a.x, -0.18, 1e-6);
    Image im(640, 360);
    Canvas c(im);
    SeaArt::rain(c, g, 1000, 1);
    // Ink is tallied per half of the screen: if leftward drift were not wrapped, the streaks would
    // after 1000 seconds have left the picture.
    int left = 0, right = 0;
    for (const auto& [x, y] : inked(im)) (x < 320 ? left : right) += 1;
    EXPECT_GT(left, 200);
    EXPECT_GT(right, 200);
}

TEST(Rain, PositionsTable) {
    struct Case {
        int k;
        double t;
        int64_t wind;
        double x, y;
    };
    // The third case shows the wrap. From 610, 1000 seconds at -18 pixels a second move the streak
    // 18000 left; 25 loops of 700 take up 17500 of that, and the last 500 leave it at 110.
    for (const Case& k : {Case{0, 0, 0, 610, 28}, Case{1, 0, 0, 409, 171}, Case{0, 1000, -2, 110, 228},
                          Case{7, 2.5, 2, -2, 48}}) {
        const Vec2 p = SeaArt::_rain_streak(k.k, k.t, k.wind);
        EXPECT_NEAR(p.x, k.x, 1e-6) << k.k << " " << k.t << " " << k.wind;
        EXPECT_NEAR(p.y, k.y, 1e-6) << k.k << " " << k.t << " " << k.wind;
    }
}

TEST(Floats, ASwimmerBlinksForHelpFromItsSecondTurnInTheWater) {
    GameState g;
    struct Case {
        int age;
        double t;
        bool mark;
    };
    // Age 2 is the first to show the mark. At 4.25 the blink is on and at 4.75 it is off, so age
    // alone is not enough.
    for (const Case& k : {Case{0, 4.25, false}, Case{1, 4.25, false}, Case{2, 4.25, true}, Case{3, 4.25, true},
                          Case{3, 4.75, false}}) {
        g.overboard = {{1, 2, 300, k.age, 0}};
        RecordingSurface s;
        SeaArt::floats(s, g, k.t);
        // The swimmer bobs with a phase taken from its x of 300, so the expected row must be
        // worked out the same way before the mark, 6 rows above it, can be found.
        const double y = 217 + std::round(0.8 * std::sin(3 * k.t + 300));
        bool mark = false;
        for (const auto& call : s.calls)
            mark |= call.r == Rect{303, y - 6, 1, 3} && call.c == WHITE;
        EXPECT_EQ(mark, k.mark) << k.age << " " << k.t;
    }
}

TEST(Floats, BrokenRecordsAreLeftOutOrKeptInBounds) {
    GameState g;
    // The records mix NaN, infinite and huge positions with an unknown kind, negative and
    // overlarge ages and sailor numbers out of range.
    g.debris = {{PLANK, NaN, 0, -7}, {SPAR, INF, 0, 3}, {PLANK, 1e300, 0, 99}, {7, 100, 0, 2}};
    g.items = {{NaN, 0, 0}, {-1e300, 0, 1}};
    g.overboard = {{1, -5, NaN, 2, 0}, {2, 999, 200, 99, 1}, {3, 0, 220, -3, 0}};
    g.wreck_x = NaN;
    RecordingSurface s;
    SeaArt::floats(s, g, 3);
    SeaArt::wreck(s, g, 3);
    // The test does not settle which records are dropped and which are pulled back. It asks that
    // whatever is drawn has a finite corner near the screen, and that something is still drawn.
    for (const auto& call : s.calls) {
        EXPECT_TRUE(std::isfinite(call.r.x) && std::isfinite(call.r.y));
        EXPECT_GT(call.r.x, -2000);
        EXPECT_LT(call.r.x, 2000);
    }
    EXPECT_FALSE(s.calls.empty());
}

// --- Harbours -------------------------------------------------------------------

TEST(Harbours, WindowsAndLampLightUpWhileAllElseDarkens) {
    SpriteColors day, night;
    SeaArt::_harbor_cols(0, day);
    // 48 is the last of the night steps, full night, and 0 is full day.
    SeaArt::_harbor_cols(48, night);
    struct Case {
        char key;
        uint32_t day, night;
    };
    for (const Case& k : {Case{'y', 0xc8b060, 0xffe07a}, Case{'Y', 0xd8c890, 0xfff6c8},
                          Case{'W', 0x3a4a58, 0xffd27a}}) {
        EXPECT_TRUE(same_rgb(*day.find(k.key), Color::rgb(k.day), 1e-9)) << k.key;
        EXPECT_TRUE(same_rgb(*night.find(k.key), Color::rgb(k.night), 1e-9)) << k.key;
    }
    // These are painted surfaces without light of their own, and at full night each is darkened by
    // 0.45. The three keys above must stay out of that, or the windows would dim with the walls.
    for (const char key : {'k', 'L', 'r', 's', 'n', 'C'})
        EXPECT_TRUE(same_rgb(*night.find(key), day.find(key)->darkened(0.45), 1e-9)) << key;
}

TEST(Harbours, NoGlowNorBeamByDayAndOneBeamAtNight) {
    const Color glow{1, 0.85, 0.4, 1}, beam{1, 0.95, 0.7, 1};
    GameState g;
    g.seed = 4;
    {
        RecordingSurface s;
        SeaArt::harbors(s, g, 0, clock_at(g, 0.2));
        EXPECT_FALSE(has_colour(s, glow));
        EXPECT_FALSE(has_colour(s, beam));
    }
    RecordingSurface s;
    SeaArt::harbors(s, g, 0, clock_at(g, 0.7));
    EXPECT_TRUE(has_colour(s, glow));
    std::vector<Rect> rays;
    for (const auto& call : s.calls)
        if (same_rgb(call.c, beam)) rays.push_back(call.r);
    // Stops the test if the beam is missing, since front() on an empty vector is undefined.
    ASSERT_EQ(rays.size(), 59u);  // the left beam, 120 pixels long; the right one points inland
    EXPECT_EQ(rays.front(), (Rect{8, 160, 2, 3}));
    for (const Rect& r : rays) EXPECT_LT(r.x, 320);
    // Half a turn later the right one sweeps the sea instead.
    RecordingSurface later;
    // Half a turn takes 4 seconds, so the lamp turns once in 8. The mirrored beam has the same 59
    // pieces.
    SeaArt::harbors(later, g, 4, clock_at(g, 0.7));
    int right = 0;
    for (const auto& call : later.calls) right += same_rgb(call.c, beam) && call.r.x > 320;
    EXPECT_EQ(right, 59);
}

TEST(Harbours, TheRightHarbourMirrorsTheLeft) {
    SpriteColors cols;
    // A step between day and night, so that the mirror is checked with mixed colours.
    SeaArt::_harbor_cols(20, cols);
    Image left(640, 360), right(640, 360);
    Canvas cl(left), cr(right);
    SeaArt::_harbor_static(cl, 0, cols);
    SeaArt::_harbor_static(cr, 1, cols);
    EXPECT_FALSE(inked(left).empty());
    // Column 0 answers to column 639. The assertion ends the test at the first difference instead
    // of reporting up to 230400 of them.
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(right.get(x, y), left.get(639 - x, y)) << x << " " << y;
    for (const auto& [x, y] : inked(left)) {
        // Nothing of the harbour may lie outside the area given for its side. The right area
        // starts at 640 - 52 = 588 and so mirrors the left one.
        const Rect a = SeaArt::_harbor_area(0);
        EXPECT_TRUE(x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h) << x << " " << y;
    }
    EXPECT_EQ(SeaArt::_harbor_area(1), (Rect{588, 156, 52, 58}));
}

TEST(Harbours, TheLightsPassShinesOnlyWhereWindowsAndLampShow) {
    // Every pixel lit over the veil must be window glass or lamp in the
    // harbour as drawn: never a crate or barrel standing in front.
    SpriteColors day;
    SeaArt::_harbor_cols(0, day);
    Image base(640, 360), lit(640, 360);
    Canvas cb(base), cl(lit);
    // The harbours are drawn in day colours because there glass and lamp can be told from the rest
    // by their colour.
    for (int side = 0; side < 2; ++side) SeaArt::_harbor_static(cb, side, day);
    // The lights go onto an empty image at full night, so its ink is exactly what the pass lights
    // up.
    SeaArt::harbor_lights(cl, 1);
    const Pixels shine = inked(lit);
    EXPECT_GT(shine.size(), 40u);
    for (const auto& [x, y] : shine) {
        const Rgba8 p = base.get(x, y);
        EXPECT_TRUE(p == Rgba8::of(*day.find('W')) || p == Rgba8::of(*day.find('y')) ||
                    p == Rgba8::of(*day.find('Y')))
            << x << " " << y;
    }
    RecordingSurface none;
    // At a night of 0.05 nothing is lit yet, so a day scene costs no calls.
    SeaArt::harbor_lights(none, 0.05);
    EXPECT_TRUE(none.calls.empty());
}

TEST(Harbours, TheNightStepIsWholeBeforeItIsAKey) {
    for (int k = 0; k <= 48; ++k) {
        // The step is rounded to the nearest, not cut off: k / 48 may fall a hair below its true
        // value, and cutting would then give k - 1 and a different picture for the same hour. Up
        // to 0.49 above k still gives k.
        EXPECT_EQ(SeaArt::_night_step(k / 48.0), k);
        EXPECT_EQ(SeaArt::_night_step(std::nextafter(k / 48.0, 0.0)), k);
        EXPECT_EQ(SeaArt::_night_step(std::nextafter(k / 48.0, 1.0)), k);
        EXPECT_EQ(SeaArt::_night_step((k + 0.49) / 48), std::min(k, 48));
    }
    // Broken and outlying nights are forced into 0 to 48: NaN and -1 give 0, and 7 gives 48.
    EXPECT_EQ(SeaArt::_night_step(NaN), 0);
    EXPECT_EQ(SeaArt::_night_step(-1), 0);
    EXPECT_EQ(SeaArt::_night_step(7), 48);
}

TEST(Harbours, OneBakedPicturePerSideAndNightStep) {
    GameState g;
    g.seed = 4;
    // The baked pictures are shared by the whole class, so those left by earlier tests must go
    // before they are counted.
    SeaArt::clear_bakes();
    RecordingSurface s;
    // Phase 0.54 is half night, step 24, and each side gets its own picture under a key made of
    // side and step.
    SeaArt::harbors(s, g, 1, clock_at(g, 0.54));  // night 0.5
    EXPECT_TRUE(SeaArt::baked("port_0_24"));
    EXPECT_TRUE(SeaArt::baked("port_1_24"));
    EXPECT_EQ(SeaArt::bake_count(), 2u);
    // Night 0.51 is 24.48 steps and rounds to 24, so both pictures are used again.
    SeaArt::harbors(s, g, 1, clock_at(g, 0.5412));  // night 0.51, the same step
    EXPECT_EQ(SeaArt::bake_count(), 2u);
    SeaArt::harbors(s, g, 1, clock_at(g, 0.2));
    EXPECT_TRUE(SeaArt::baked("port_0_0"));
    // Day adds two pictures for step 0, and the two for dusk are kept.
    EXPECT_EQ(SeaArt::bake_count(), 4u);
    SeaArt::clear_bakes();
}

TEST(Harbours, ANegativeClockMeansTheMatchsOwn) {
    GameState g = GameState::new_game(4);
    g.clock = 30;
    const auto draw = [&](double clock) {
        // The background is opaque and not black, so translucent glow and beam blend into
        // something the digest can see.
        Image im(640, 360, Rgba8{10, 20, 30, 255});
        Canvas c(im);
        SeaArt::harbors(c, g, 2.5, clock);
        return digest(im);
    };
    EXPECT_EQ(draw(-1), draw(30));
    EXPECT_EQ(draw(NaN), draw(30));
    // Shows that the clock does change the picture; without this the two checks above would hold
    // even if it were ignored.
    EXPECT_NE(draw(-1), draw(0));
}

// --- The whole backdrop -----------------------------------------------------------

GameState scene(int64_t seed) {
    // Swell, wind, wreck, debris, an item, a sailor overboard and smoke are all set, so the
    // backdrop's pictures take in each of these at once.
    GameState g = GameState::new_game(seed);
    g.houle = 2;
    g.wind = -1;
    g.wreck_x = 310;
    g.debris = {{PLANK, 150, 0, 1}, {SPAR, 420, 0, 5}};
    g.items = {{360, 0, 1}};
    g.overboard = {{1, 31, 470, 2, 1}};
    g.smoke = {{0, 1}};
    return g;
}

TEST(Backdrop, OneSeedAndClockGiveOnePicture) {
    struct Case {
        int64_t seed;
        double clock, t, storm;
        uint64_t digest;
    };
    const Case cases[] = {
        {1, 0, 3, 0, 10550721193679170851ull},      // morning
        {7, 20, 14.2, 0, 16317267368753475381ull},  // dusk
        {42, 30, 52.4, 0, 15800306405761027662ull}, // night, a star falling
        {7, 45, 8, 1, 10134379801338549297ull},     // storm with rain
    };
    for (const Case& k : cases) {
        uint64_t first = 0;
        for (int pass = 0; pass < 2; ++pass) {
            // The guard is made anew in each pass, so both start from the same drift. The values
            // set next are not 0, which brings the drift into the pinned pictures.
            const Drift d;
            SeaArt::sky_drift = 123.25, SeaArt::sea_drift = 45.5, SeaArt::foam_drift = 67.75;
            SeaArt::wind_s = -1;
            if (pass == 1) SeaArt::clear_bakes();  // baked or drawn afresh, the same picture
            Image im(640, 360, Rgba8{0, 0, 0, 255});
            Canvas c(im);
            SeaArt::backdrop(c, scene(k.seed), k.clock, k.t, k.storm, k.storm);
            const uint64_t h = digest(im);
            if (pass == 0) first = h;
            EXPECT_EQ(h, first) << k.seed;
        }
        // The two passes prove that a picture repeats; this value ties it to a fixed result, so a
        // change in any part of the backdrop shows here.
        EXPECT_EQ(first, k.digest) << "seed " << k.seed << " clock " << k.clock;
    }
}

TEST(Backdrop, BrokenTimesAndStormsDrawAWholePicture) {
    const Drift d;
    // The last two are finite, but products with them can overflow or swallow every smaller term,
    // so a test for NaN and infinity alone does not cover them.
    for (const double bad : {NaN, INF, -INF, -1e308, 1e300}) {
        Image im(640, 360, Rgba8{0, 0, 0, 255});
        Canvas c(im);
        SeaArt::backdrop(c, scene(9), bad, bad, bad, bad);
        // The image starts opaque black. One sample high in the sky and one in the sea would stay
        // black if either part gave up on a bad value.
        EXPECT_NE(im.get(320, 20), (Rgba8{0, 0, 0, 255}));
        EXPECT_NE(im.get(320, 300), (Rgba8{0, 0, 0, 255}));
    }
}
}  // namespace
