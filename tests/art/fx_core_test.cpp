// The effect list: shots, ends, sounds, particles, floating texts, the
// banner mask and the drawing passes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "art/fx.h"
#include "art/pal.h"
#include "pixels.h"

namespace {

struct SoundLog final : FxSound {
    std::vector<std::string> played;
    void play(std::string_view name) override { played.emplace_back(name); }
};

struct Rig {
    SoundLog log;
    Fx fx;
    Rig() {
        fx.seed(1234);
        fx.sound = &log;
    }
    // Runs frames of dt until `secs` have passed.
    void run(double secs, double dt = 1.0 / 60) {
        for (double t = 0; t < secs - 1e-9; t += dt) fx.update(dt);
    }
    // Brings an effect of duration dur just past its end, in two frames, so
    // what its end starts has hardly moved yet.
    void land(double dur) {
        fx.update(dur - 1e-6);
        fx.update(2e-6);
    }
    int count(FxKind k) const {
        int n = 0;
        for (const FxEffect& e : fx.list) n += e.k == k;
        return n;
    }
    const FxEffect* find(FxKind k) const {
        for (const FxEffect& e : fx.list)
            if (e.k == k) return &e;
        return nullptr;
    }
    int heard(std::string_view s) const {
        int n = 0;
        for (const auto& p : log.played) n += p == s;
        return n;
    }
};

uint64_t digest(const Image& im) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const Rgba8 p = im.get(x, y);
            for (uint8_t b : {p.r, p.g, p.b, p.a}) h = (h ^ b) * 1099511628211ull;
        }
    return h;
}

}  // namespace

TEST(Fx, FlightTimesAndArcs) {
    struct Case {
        const char* ammo;
        double dur, arc;
    };
    for (const Case& k : {Case{"ball", 0.28 + 250 / 900.0, 40}, Case{"chain", 0.28 + 250 / 900.0, 40},
                          Case{"bomb", 0.55 + 250 / 900.0, 95}}) {
        Fx fx;
        EXPECT_NEAR(fx.ball({100, 200}, {350, 200}, k.ammo, true), k.dur, 1e-12) << k.ammo;
        ASSERT_EQ(fx.list.size(), 3u);
        EXPECT_EQ(fx.list[0].k, FxKind::ball);
        EXPECT_NEAR(fx.list[0].arc, k.arc, 1e-12);
        EXPECT_EQ(fx.list[1].k, FxKind::flash);
        EXPECT_DOUBLE_EQ(fx.list[1].dur, 0.14);
        EXPECT_EQ(fx.list[1].sfx.view(), "cannon");
        EXPECT_EQ(fx.list[2].k, FxKind::puff);
        EXPECT_DOUBLE_EQ(fx.list[2].dur, 1.4);
        EXPECT_DOUBLE_EQ(fx.list[2].r, 4);
    }
    EXPECT_NEAR(Fx{}.ball({0, 0}, {0, 0}, "grape", false), 0.28, 1e-12);
}

TEST(Fx, DelayedShotShakesAtOnceAndWaitsSilently) {
    Rig r;
    r.fx.ball({100, 200}, {350, 200}, "ball", true, 0.5);
    EXPECT_DOUBLE_EQ(r.fx.shake, 1);
    for (const FxEffect& e : r.fx.list) EXPECT_DOUBLE_EQ(e.age, -0.5);
    Image im(640, 360);
    Canvas c(im);
    r.run(0.45);
    r.fx.draw(c, 0);
    EXPECT_TRUE(inked(im).empty());
    EXPECT_TRUE(r.log.played.empty());
    r.run(0.1);
    EXPECT_EQ(r.log.played, std::vector<std::string>{"cannon"});
    r.fx.draw(c, 0);
    EXPECT_FALSE(inked(im).empty());
}

// Every sound is heard exactly once, whether its effect waited or not.
TEST(Fx, SoundsPlayOnceWhateverTheDelay) {
    // Every kind, with and without a wait, even over a frame longer than
    // the wait and the effect together.
    for (FxKind k = FxKind::ball; k <= FxKind::ring; k = static_cast<FxKind>(static_cast<int>(k) + 1)) {
        for (double delay : {0.0, 0.25, 1.0}) {
            for (double dt : {1.0 / 60, 0.5, 3.0}) {
                Rig r;
                FxEffect e;
                // The name given from a text that is gone by the time it plays.
                std::string name = "rope";
                e.sfx.assign(name), e.delay = delay, e.dur = 0.3;
                e.from = e.pos = e.base = {300, 200}, e.to = {340, 200}, e.len = 30;
                name = "XXXX";
                r.fx.add(k, e);
                for (double t = 0; t < delay + 1.2; t += dt) r.fx.update(dt);
                EXPECT_EQ(r.heard("rope"), 1) << fx_kind_name(k) << " delay " << delay << " dt " << dt;
            }
        }
    }
    // A shot: its report when it leaves, its hit when it lands, each once.
    Rig r;
    r.fx.ball({100, 200}, {350, 200}, "ball", true);
    r.run(2);
    EXPECT_EQ(r.log.played, (std::vector<std::string>{"cannon", "hit"}));
    Rig m;
    m.fx.ball({100, 200}, {350, 200}, "grape", false, 0.3);
    m.run(2);
    EXPECT_EQ(m.log.played, (std::vector<std::string>{"cannon", "splash"}));
}

TEST(Fx, AddFillsTheRecord) {
    Fx fx;
    FxEffect d;
    d.delay = 0.4, d.dur = 0;
    const FxEffect& e = fx.add(FxKind::note, d);
    EXPECT_EQ(e.k, FxKind::note);
    EXPECT_DOUBLE_EQ(e.age, -0.4);
    EXPECT_DOUBLE_EQ(e.dur, 0.6);
    EXPECT_DOUBLE_EQ(fx.add(FxKind::ring, {}).age, 0);
    EXPECT_EQ(fx_kind("mastfall"), FxKind::mastfall);
    EXPECT_FALSE(fx_kind("nope"));
    EXPECT_EQ(fx_kind_name(FxKind::ring), "ring");
}

TEST(Fx, WhatEachShotEndsIn) {
    {  // a miss: a large splash on the water line below the end point
        Rig r;
        const double dur = r.fx.ball({100, 200}, {300, 170}, "ball", false);
        r.land(dur);
        const FxEffect* s = r.find(FxKind::splash);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->pos, (Vec2{300, 215}));
        EXPECT_DOUBLE_EQ(s->size, 0.8);
        EXPECT_DOUBLE_EQ(s->age, 0);
        EXPECT_EQ(r.fx.parts.size(), 4u);
        for (const FxParticle& p : r.fx.parts) {
            EXPECT_EQ(p.col, Pal::WATER_HI);
            EXPECT_NEAR(p.pos.x, 300, 1e-3);
            EXPECT_NEAR(p.pos.y, 214, 1e-3);
        }
        EXPECT_EQ(r.heard("splash"), 1);
        EXPECT_FALSE(r.find(FxKind::boom));
    }
    {  // grape: five sparks, no explosion
        Rig r;
        const double dur = r.fx.ball({100, 200}, {300, 170}, "grape", true);
        r.land(dur);
        EXPECT_FALSE(r.find(FxKind::boom));
        ASSERT_EQ(r.fx.parts.size(), 5u);
        for (const FxParticle& p : r.fx.parts) EXPECT_EQ(p.col, Pal::FIRE[1]);
        EXPECT_EQ(r.heard("grape"), 1);
    }
    struct Case {
        const char* ammo;
        double size;
    };
    for (const Case& k : {Case{"bomb", 1.1}, Case{"hot", 0.6}, Case{"chain", 0.8}, Case{"ball", 0.8}}) {
        Rig r;
        const double dur = r.fx.ball({100, 200}, {300, 170}, k.ammo, true);
        r.land(dur);
        const FxEffect* b = r.find(FxKind::boom);
        ASSERT_TRUE(b) << k.ammo;
        EXPECT_DOUBLE_EQ(b->size, k.size);
        EXPECT_DOUBLE_EQ(b->dur, std::max(0.5, 0.55 * k.size));
        EXPECT_EQ(b->pos, (Vec2{300, 170}));
        EXPECT_EQ(r.heard("hit"), 1);
        EXPECT_GE(r.fx.shake, 2);
        EXPECT_EQ(r.fx.parts.size(), static_cast<size_t>(std::floor(6 * k.size)));
    }
}

TEST(Fx, ClearDuringAShotStopsItsEnd) {
    Rig r;
    r.fx.ball({100, 200}, {300, 200}, "ball", true);
    r.fx.boom({50, 50});
    r.run(0.1);
    r.fx.clear();
    EXPECT_TRUE(r.fx.list.empty());
    EXPECT_TRUE(r.fx.parts.empty());
    EXPECT_EQ(r.fx.shake, 0);
    r.run(2);
    EXPECT_TRUE(r.fx.list.empty());
    EXPECT_EQ(r.heard("hit"), 0);
}

TEST(Fx, ShakeDecays) {
    Fx fx;
    fx.shake = 2;
    fx.update(0.25);
    EXPECT_DOUBLE_EQ(fx.shake, 0.5);
    fx.update(1);
    EXPECT_DOUBLE_EQ(fx.shake, 0);
}

TEST(Fx, ParticlesFallAndDieInTheSea) {
    Fx fx;
    fx.parts.push_back({{100, 219}, {0, 5}, WHITE, 5, 0});    // below and falling: gone
    fx.parts.push_back({{110, 219}, {0, -80}, WHITE, 5, 0});  // below but rising: kept
    fx.parts.push_back({{120, 100}, {0, 0}, WHITE, 0.01, 0});  // life runs out
    fx.parts.push_back({{130, 100}, {10, 0}, WHITE, 5, 0.5});  // waits
    fx.update(0.1);
    ASSERT_EQ(fx.parts.size(), 2u);
    EXPECT_EQ(fx.parts[0].pos.x, 110);
    EXPECT_NEAR(fx.parts[0].vel.y, -80 + 16, 1e-12);
    EXPECT_NEAR(fx.parts[0].pos.y, 219 - 6.4, 1e-9);
    EXPECT_EQ(fx.parts[1].pos, (Vec2{130, 100}));
    EXPECT_NEAR(fx.parts[1].delay, 0.4, 1e-12);
    // A waiting particle does not show.
    Image im(200, 200);
    Canvas c(im);
    fx.parts.erase(fx.parts.begin());
    fx.draw(c, 0);
    EXPECT_TRUE(inked(im).empty());
}

TEST(Fx, SeededParticlesRepeatExactly) {
    auto run = [](uint64_t seed) {
        Fx fx;
        fx.seed(seed);
        fx.ball({100, 150}, {300, 170}, "bomb", true);
        fx.ball({500, 150}, {320, 190}, "ball", false, 0.2);
        std::vector<uint64_t> shots;
        for (int f = 0; f < 60; ++f) {
            fx.update(1.0 / 30);
            Image im(640, 360);
            Canvas c(im);
            fx.draw(c, f / 30.0);
            shots.push_back(digest(im));
        }
        return shots;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

// Five texts asked at once at one place: four stack 12 pixels apart, the
// fifth waits until the lowest place is free again.
TEST(FxText, StacksAndWaits) {
    Fx fx;
    for (int k = 0; k < 5; ++k) fx.text({320, 150}, "-3 coque", WHITE);
    ASSERT_EQ(fx.list.size(), 5u);
    const double ys[] = {150, 138, 126, 114, 150};
    const double delays[] = {0, 0, 0, 0, 1.3};
    for (int k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(fx.list[k].pos.y, ys[k]) << k;
        EXPECT_NEAR(fx.list[k].delay, delays[k], 1e-9) << k;
        EXPECT_DOUBLE_EQ(fx.list[k].dur, 1.5);
    }
    // Far enough sideways, no stacking.
    fx.text({400, 150}, "+2 or", WHITE);
    EXPECT_DOUBLE_EQ(fx.list.back().pos.y, 150);
    EXPECT_DOUBLE_EQ(fx.list.back().delay, 0);
}

TEST(FxText, AboveTheTopItWaitsInstead) {
    Fx fx;
    fx.text({320, 90}, "a", WHITE);
    fx.text({320, 90}, "b", WHITE);
    EXPECT_DOUBLE_EQ(fx.list[1].pos.y, 90);
    EXPECT_GT(fx.list[1].delay, 0.5);
    // A full column with nowhere to go: added anyway, at the last try.
    Fx full;
    for (int k = 0; k < 40; ++k) full.text({320, 90}, "x", WHITE);
    EXPECT_EQ(full.list.size(), 40u);
    EXPECT_NEAR(full.list.back().delay, 7.9, 1e-9);
}

TEST(FxText, FollowsItsShip) {
    double anchor = 200;
    Fx fx;
    fx.anchor_fn = [&](int side) { return side == 1 ? anchor : 0.0; };
    fx.text({300, 150}, "-2 moral", WHITE, 0, 1);
    EXPECT_EQ(fx.list[0].side, 1);
    EXPECT_DOUBLE_EQ(fx.list[0].ax, 200);
    fx.update(0.5);
    auto left = [&] {
        Image im(640, 360);
        Canvas c(im);
        fx.draw(c, 0);
        int x = 640;
        for (auto [px, py] : inked(im)) x = std::min(x, px);
        return x;
    };
    const int x0 = left();
    anchor = 220;
    EXPECT_EQ(left(), x0 + 20);
}

TEST(FxText, HiddenUnderTheBannerForGood) {
    Fx fx;
    fx.text({320, 150}, "-3 coque", WHITE);
    fx.update(0.5);
    Image im(640, 360);
    Canvas c(im);
    fx.draw(c, 0);
    EXPECT_FALSE(inked(im).empty());
    // The plate spans y 136..148; a banner over it by 4 pixels or more.
    fx.mask = {250, 120, 140, 25};
    fx.mask_a = 1;
    Image im2(640, 360);
    Canvas c2(im2);
    fx.draw(c2, 0);
    EXPECT_TRUE(inked(im2).empty());
    EXPECT_DOUBLE_EQ(fx.list[0].mk, 1);
    fx.mask_a = 0;
    Image im3(640, 360);
    Canvas c3(im3);
    fx.draw(c3, 0);
    EXPECT_TRUE(inked(im3).empty());
    // Grazed by two pixels at half strength: dimmed, not hidden.
    Fx g;
    g.text({320, 150}, "-3 coque", WHITE);
    g.update(0.5);
    g.mask = {250, 120, 140, 18};
    g.mask_a = 1;
    Image im4(640, 360);
    Canvas c4(im4);
    g.draw(c4, 0);
    EXPECT_DOUBLE_EQ(g.list[0].mk, 0.5);
    EXPECT_FALSE(inked(im4).empty());
}

TEST(Fx, BallsFlyInTheTopPassOnlyInAMatch) {
    for (bool late : {false, true}) {
        Fx fx;
        fx.late_balls = late;
        FxEffect b;
        b.from = {100, 100}, b.to = {200, 100}, b.dur = 1, b.arc = 0;
        fx.add(FxKind::ball, b);
        fx.update(0.5);
        Image normal(640, 360), top(640, 360);
        Canvas cn(normal), ct(top);
        fx.draw(cn, 0);
        fx.draw_over(ct, 0);
        EXPECT_EQ(inked(normal).empty(), late);
        EXPECT_EQ(inked(top).empty(), !late);
        if (late) {
            EXPECT_EQ(inked(top), (Pixels{{149, 99}, {150, 99}, {149, 100}, {150, 100}}));
        }
    }
}

// Wild input: nothing stays in the air for long, nothing piles up, no NaN
// reaches the picture.
TEST(Fx, WildInputStaysSane) {
    Fx fx;
    fx.seed(1);
    EXPECT_LE(fx.ball({0, 0}, {1e12, 0}, "bomb", true), 0.55 + 1000 / 900.0 + 1e-9);
    fx.ball({NAN, 0}, {INFINITY, 0}, "ball", true, NAN);
    fx.boom({NAN, NAN}, INFINITY, -3);
    fx.splash({1e300, 0}, NAN);
    fx.text({NAN, NAN}, std::string(500, 'x'), WHITE, INFINITY, 7);
    for (const FxEffect& e : fx.list) {
        EXPECT_TRUE(std::isfinite(e.age) && std::isfinite(e.dur));
        EXPECT_LE(e.dur, 2.0);
    }
    for (int k = 0; k < 3000; ++k) fx.boom({100, 100}, 8);
    EXPECT_LE(fx.list.size(), Fx::MAX_EFFECTS);
    EXPECT_LE(fx.parts.size(), Fx::MAX_PARTS);
    Image im(640, 360);
    Canvas c(im);
    fx.update(NAN);
    fx.update(0.3);
    fx.draw(c, NAN);
    for (int k = 0; k < 4; ++k) fx.update(2);  // the balls' ends, then those
    EXPECT_TRUE(fx.list.empty());
    // Particles thrown sideways off the screen go at once.
    fx.parts.push_back({{650, 100}, {400, -50}, WHITE, 5, 0});
    fx.update(0.05);
    EXPECT_TRUE(fx.parts.empty());
}

// A busy volley half a second in, from a seeded source: pinned after
// looking at it, so any change to the effects' pictures or paths shows.
TEST(Fx, VolleyFrameDigest) {
    Fx fx;
    fx.seed(2024);
    fx.ball({120, 190}, {330, 196}, "ball", true);
    fx.ball({130, 186}, {300, 180}, "grape", true, 0.05);
    fx.ball({110, 192}, {360, 205}, "bomb", false, 0.1);
    fx.ball({140, 190}, {280, 190}, "hot", true, 0.15);
    fx.text({300, 170}, "-4 coque", WHITE, 0.4);
    for (int f = 0; f < 17; ++f) fx.update(1.0 / 30);
    Image im(640, 360);
    Canvas c(im);
    fx.draw(c, 17 / 30.0);
    EXPECT_EQ(digest(im), 3707665109197148217ull);
}
