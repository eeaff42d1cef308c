// The gestures: the falling mast's path and splash, sailors diving and
// dying, the recorder that fades a figure as one layer, the small props'
// paths, and effects far off the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "art/fx.h"
#include "art/ship_art.h"
#include "pixels.h"
#include "recorder.h"

namespace {

struct SoundLog final : FxSound {
    std::vector<std::string> played;
    void play(std::string_view name) override { played.emplace_back(name); }
};

// A surface that counts every call, whatever it is.
struct CallCounter final : DrawingSurface {
    int n = 0;
    void fill_rect(const Rect&, const Color&) override { ++n; }
    void draw_text(const Font&, Vec2, std::string_view, TextAlign, double, double, const Color&) override { ++n; }
    void blit(const Texture&, Vec2, const Color&) override { ++n; }
    void blit_region(const Texture&, const Rect&, const Rect&, const Color&) override { ++n; }
    void fill_polygon(std::span<const Vec2>, const Color&) override { ++n; }
};

struct Transforms final : DrawingSurface {
    std::vector<Vec2> scales;
    void fill_rect(const Rect&, const Color&) override {}
    void set_transform(Vec2, double, Vec2 scale) override { scales.push_back(scale); }
};

FxEffect mast(Vec2 base, double len, double dirx) {
    FxEffect e;
    e.base = base, e.len = len, e.dirx = dirx, e.dur = 0.9;
    return e;
}

// The effect drawn alone at age `age` into a fresh image.
Image shot(FxKind k, FxEffect e, double age, Fx* with = nullptr) {
    Fx local;
    Fx& fx = with ? *with : local;
    fx.clear();
    FxEffect& f = fx.add(k, e);
    f.age = age;
    Image im(640, 360);
    Canvas c(im);
    fx.draw(c, 0);
    fx.draw_over(c, 0);
    return im;
}

}  // namespace

TEST(MastPose, QuayOrWaterAndWhereItSplashes) {
    struct Case {
        Vec2 base;
        double len, dirx;
        bool quay;
        double ground, splash_x;
    };
    const double l40 = 150 - 70 * std::sin(std::acos(-24.0 / 70));  // 84.24
    const Case cases[] = {
        {{110, 190}, 70, -1, true, 189, 64},    // the flat tip would reach x 40
        {{150, 190}, 70, -1, false, 214, l40},  // x 80: on the water, at its tip
        {{530, 190}, 70, 1, true, 189, 576},    // toward the right quay
        {{60, 200}, 30, -1, true, 189, 64},     // lands beyond the edge, splash kept in the water
        {{600, 150}, 200, 1, true, 189, 576},
    };
    for (const Case& k : cases) {
        Fx fx;
        FxEffect e = mast(k.base, k.len, k.dirx);
        const Fx::MastPose m = fx._mast_pose(e, 1);
        SCOPED_TRACE(k.base.x);
        EXPECT_EQ(e.quay, k.quay ? 1 : 0);
        EXPECT_NEAR(m.splash.x, k.splash_x, 0.01);
        EXPECT_DOUBLE_EQ(m.splash.y, 214);
        EXPECT_DOUBLE_EQ(m.alpha, 0);
        // Lying down by MAST_FALL; on the ground unless the clamp holds it up.
        const Fx::MastPose lying = fx._mast_pose(e, Fx::MAST_FALL);
        const double reach = (k.ground - k.base.y) / k.len;
        if (std::fabs(reach) <= 0.95) {
            EXPECT_NEAR(lying.tip.y, k.ground, 1e-9);
        }
        EXPECT_DOUBLE_EQ(lying.alpha, 1);
        EXPECT_EQ(fx._mast_pose(e, 0).tip, (Vec2{k.base.x, k.base.y - k.len}));
    }
}

TEST(MastPose, NoLengthNoNaN) {
    for (double len : {0.0, -5.0, double(NAN), double(INFINITY)}) {
        Fx fx;
        FxEffect e = mast({300, 190}, len, 1);
        for (double u : {0.0, 0.5, 0.75, 1.0}) {
            const Fx::MastPose m = fx._mast_pose(e, u);
            EXPECT_TRUE(std::isfinite(m.tip.x) && std::isfinite(m.tip.y) && std::isfinite(m.splash.x)) << len;
            EXPECT_TRUE(std::isfinite(m.alpha));
        }
        Image im = shot(FxKind::mastfall, e, 0.4);
        (void)im;
    }
}

TEST(MastPose, FollowsItsSinkingShipAndDecidesTheQuayOnce) {
    Vec2 origin = {200, 214};
    Fx fx;
    fx.origin_fn = [&](int) { return origin; };
    FxEffect e = mast({110, 190}, 70, -1);
    e.side = 0, e.o0 = origin;
    const Fx::MastPose a = fx._mast_pose(e, 0.5);
    EXPECT_EQ(e.quay, 1);
    origin = {230, 226};  // drifted right and sunk 12 pixels
    const Fx::MastPose b = fx._mast_pose(e, 0.5);
    EXPECT_EQ(b.base, (Vec2{140, 202}));
    EXPECT_EQ(e.quay, 1);  // even though the tip would now fall short of the quay
    EXPECT_GT(b.base.y, a.base.y);
}

TEST(MastPose, SplashesOnceAtThreeQuarters) {
    SoundLog log;
    Fx fx;
    fx.sound = &log;
    fx.seed(4);
    fx.add(FxKind::mastfall, mast({150, 190}, 70, -1));
    int splashes = 0;
    for (int f = 0; f < 60; ++f) {
        fx.update(1.0 / 60);
        for (const FxEffect& e : fx.list)
            if (e.k == FxKind::splash && e.age == 0) {
                ++splashes;
                EXPECT_NEAR(f / 60.0 + 1.0 / 60, 0.75 * 0.9, 1.0 / 60 + 1e-9);
                EXPECT_DOUBLE_EQ(e.size, 1.5);
                EXPECT_NEAR(e.pos.x, 84.24, 0.01);
            }
    }
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(log.played, std::vector<std::string>{"splash"});
}

TEST(Gestures, DiverVanishesAtTheWaterLine) {
    FxEffect e;
    e.from = {300, 180}, e.to = {340, 230}, e.dur = 1, e.look = 3;
    // Under the water line at the end of the leap: nothing drawn.
    EXPECT_TRUE(inked(shot(FxKind::dive, e, 0.95)).empty());
    EXPECT_FALSE(inked(shot(FxKind::dive, e, 0.2)).empty());
}

TEST(Gestures, DyingFlashPeaksEarlyThenTheSailorLiesTwoLower) {
    FxEffect e;
    e.pos = {320, 200}, e.look = 9, e.dur = 1;
    const auto light = [&](double u) {
        const Image im = shot(FxKind::dying, e, u);
        double sum = 0;
        for (auto [x, y] : inked(im)) {
            const Rgba8 p = im.get(x, y);
            sum += p.r + p.g + p.b;
        }
        return sum;
    };
    const double at0 = light(0), at05 = light(0.05), at1 = light(0.1), at3 = light(0.3), at49 = light(0.49);
    EXPECT_GT(at1, at05);
    EXPECT_GT(at05, at0);
    EXPECT_GT(at1, at3);
    EXPECT_NEAR(at49, at0, at0 * 0.01);  // the flash has all but gone
    // From half-way, the dead pose 2 pixels lower.
    Image want(640, 360);
    Canvas c(want);
    ShipArt::draw_sailor(c, {320, 202}, 9, SailorPose::dead, 0, false, true);
    EXPECT_EQ(inked(shot(FxKind::dying, e, 0.5)), inked(want));
}

TEST(Veil, AFigureFadesAsOneFlatLayer) {
    Veil v;
    v.fill_rect({10, 10, 4, 4}, Color{1, 0, 0, 1});
    v.fill_rect({12, 12, 4, 4}, Color{0, 0, 1, 0.5});  // overlaps the first
    v.fill_rect({20, 10, 2, 1}, Color{0, 1, 0, 0.5});
    v.fill_rect({20, 10, 2, 1}, Color{0, 1, 0, 0.5});  // the same again: denser
    ASSERT_EQ(v.px().size(), 16u + 12u + 2u);
    EXPECT_EQ(v.px().front().x, 10);  // in the order first recorded
    const Color* mid = v.at(12, 12);
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->r, 0.5, 1e-9);
    EXPECT_NEAR(mid->b, 0.5, 1e-9);
    EXPECT_NEAR(mid->a, 1, 1e-9);
    EXPECT_NEAR(v.at(20, 10)->a, 0.75, 1e-9);
    EXPECT_FALSE(v.at(30, 30));
    // Painted at half opacity, the overlapped and the plain parts of the
    // opaque figure show the same alpha.
    Image im(40, 40);
    Canvas c(im);
    v.paint(c, 0.5);
    EXPECT_EQ(im.get(10, 10).a, im.get(13, 13).a);
    EXPECT_NEAR(im.get(10, 10).a, 128, 1);
    EXPECT_NEAR(im.get(15, 15).a, 64, 1);  // only the half-clear part
    // Reused: clearing forgets every pixel.
    v.clear();
    EXPECT_TRUE(v.px().empty());
    EXPECT_FALSE(v.at(10, 10));
    // A wild rectangle is cut off, not looped over for ever.
    v.fill_rect({-1e9, -1e9, 2e9, 2e9}, WHITE);
    EXPECT_EQ(v.px().size(), Veil::MAX_PX);
}

TEST(Gestures, PathsAndFades) {
    {  // a white ring starts fully opaque: its own alpha is replaced
        FxEffect e;
        e.pos = {100, 100}, e.col = WHITE.at_alpha(0.8), e.dur = 0.5;
        const Image im = shot(FxKind::ring, e, 0);
        ASSERT_FALSE(inked(im).empty());
        for (auto [x, y] : inked(im)) EXPECT_EQ(im.get(x, y).a, 255);
    }
    {  // a coin without an arc rises 16 pixels at half-way
        FxEffect e;
        e.from = {100, 200}, e.to = {200, 200}, e.dur = 0.4;
        int top = 360;
        for (auto [x, y] : inked(shot(FxKind::coin, e, 0.2))) top = std::min(top, y);
        EXPECT_EQ(top, 200 - 16 - 2);
        e.arc = 30;
        top = 360;
        for (auto [x, y] : inked(shot(FxKind::coin, e, 0.2))) top = std::min(top, y);
        EXPECT_EQ(top, 200 - 30 - 2);
    }
    {  // the bucket's drops leave one after another and never rest at either end
        FxEffect e;
        e.from = {100, 200}, e.to = {160, 200}, e.dur = 1;
        const auto drops = [&](double u) {
            RecordingSurface rec;
            Fx fx;
            FxEffect& f = fx.add(FxKind::bucket, e);
            f.age = u;
            fx.draw(rec, 0);
            int n = 0;
            for (const auto& call : rec.calls) n += call.r.w == 2 && call.r.h == 2;
            return n;
        };
        EXPECT_EQ(drops(0), 0);
        EXPECT_EQ(drops(0.05), 1);
        EXPECT_EQ(drops(0.2), 3);
        EXPECT_EQ(drops(0.4), 4);
        EXPECT_EQ(drops(1.0), 0);
    }
    {  // a played card never turns narrower than 2 % of its width
        for (double u : {0.0, 0.3, 0.549, 0.5499999}) {
            Transforms tr;
            Fx fx;
            FxEffect e;
            e.pos = {200, 200}, e.dur = 1;
            FxEffect& f = fx.add(FxKind::cast, e);
            f.age = u;
            fx.draw_over(tr, 0);
            ASSERT_EQ(tr.scales.size(), 2u);
            EXPECT_GE(tr.scales[0].x, 0.02);
            EXPECT_EQ(tr.scales[1], (Vec2{1, 1}));  // back to the identity
        }
    }
}

// An effect far off the screen costs nothing to draw and still ends by time.
TEST(Gestures, FarOffScreenDrawsNothing) {
    Fx fx;
    for (FxKind k = FxKind::ball; k <= FxKind::ring; k = static_cast<FxKind>(static_cast<int>(k) + 1)) {
        FxEffect e;
        e.pos = e.from = e.to = e.base = e.top = {1e7, -1e7};
        e.rect = {1e7, 1e7, 30, 30};
        e.len = 40, e.s.assign("loin"), e.dur = 1;
        fx.add(k, e);
    }
    fx.update(0.5);
    CallCounter cc;
    fx.draw(cc, 0);
    fx.draw_over(cc, 0);
    EXPECT_EQ(cc.n, 0);
    fx.update(0.6);
    EXPECT_TRUE(fx.list.empty() || std::all_of(fx.list.begin(), fx.list.end(), [](const FxEffect& e) {
        return e.age < e.dur;  // only what the ends started, themselves timed
    }));
    for (int k = 0; k < 10; ++k) fx.update(1);
    EXPECT_TRUE(fx.list.empty());
    EXPECT_TRUE(fx.parts.empty());
}

// Every kind drawn half-way through, on a busy frame, with wild and empty
// records: nothing crashes and nothing is drawn off its bounds.
TEST(Gestures, EveryKindDrawsFromAnEmptyRecord) {
    for (FxKind k = FxKind::ball; k <= FxKind::ring; k = static_cast<FxKind>(static_cast<int>(k) + 1)) {
        for (double age : {0.0, 0.3, 0.59}) {
            FxEffect e;
            (void)shot(k, e, age);
            e.pos = e.from = e.base = {320, 200};
            e.to = e.top = {NAN, 1e300};
            e.len = NAN, e.r = INFINITY, e.size = -4, e.arc = 1e300, e.look = -7;
            e.rect = {0, 0, NAN, 1e12};
            (void)shot(k, e, age);
        }
    }
}
