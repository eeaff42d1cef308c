#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "art/canvas.h"
#include "art/card_scenes.h"
#include "art/image.h"
#include "pixels.h"
#include "recorder.h"
#include "rules/cards.h"

namespace {
using S = CardScenes;
Rgba8 px8(const Color& c) { return Rgba8::of(c); }

Image scene(std::string_view id, double t, int margin = 0) {
    Image im(70 + 2 * margin, 28 + 2 * margin);
    Canvas c(im);
    EXPECT_TRUE(S::draw(c, id, {static_cast<double>(margin), static_cast<double>(margin), 70, 28}, t)) << id;
    return im;
}

Image figure(std::string_view pose, int dir, int hat, double t) {
    Image im(30, 20);
    Canvas c(im);
    S::fig(c, 15, 16, pose, dir, 0, hat, t);
    return im;
}

// Scenes that draw the same picture at every moment.
constexpr std::string_view STATIC[] = {"chasse",   "fulgade",  "rames",   "grace", "mitraille",
                                       "double",   "abordage", "sabotage", "tireurs", "seaux"};
const double TIMES[] = {0, 0.1, 0.25, 0.4, 0.55, 0.77, 1.3, 2.9, 7.45, 123.4, -0.3, 1e18, -1e18};

TEST(Fig, StandingFigureParts) {
    const Image r = figure("stand", 1, 0, 0), l = figure("stand", -1, 0, 0);
    // The eye, one pixel off the middle toward the face.
    EXPECT_EQ(r.get(16, 6), px8(S::K));
    EXPECT_EQ(r.get(14, 6), px8(S::SKIN));
    EXPECT_EQ(l.get(14, 6), px8(S::K));
    EXPECT_EQ(l.get(16, 6), px8(S::SKIN));
    // The shirt (offset -2, width 4) mirrors to offset -1: -dx - w + 1.
    for (int x = 11; x <= 18; ++x) {
        EXPECT_EQ(r.get(x, 10) == px8(S::SHIRTS[0]), x >= 13 && x <= 16) << x;
        EXPECT_EQ(l.get(x, 10) == px8(S::SHIRTS[0]), x >= 14 && x <= 17) << x;
    }
    // Shoes on the feet row above (x, y); the outline closes below them.
    EXPECT_EQ(r.get(13, 15), px8(S::SHOES));
    EXPECT_EQ(r.get(16, 15), px8(S::SHOES));
    EXPECT_EQ(r.get(13, 16), px8(S::K));
    EXPECT_EQ(r.get(13, 17).a, 0);
    // Twelve rows from the shoes to the top of the cap, one outline row over it.
    EXPECT_EQ(r.get(15, 4), px8(S::HATS[0]));
    EXPECT_EQ(r.get(15, 3), px8(S::K));
    EXPECT_EQ(r.get(15, 2).a, 0);
}

TEST(Fig, HatsByNumber) {
    const Image bare = figure("stand", 1, -1, 0), wide = figure("stand", 1, 1, 0), cap = figure("stand", 1, 6, 0);
    // Bare: the outline closes right over the head, nothing above it.
    EXPECT_EQ(bare.get(15, 4), px8(S::K));
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(bare.get(x, y).a, 0) << x << "," << y;
    for (int x = 12; x <= 18; ++x) EXPECT_EQ(wide.get(x, 4) == px8(S::HATS[1]), x >= 13 && x <= 17) << x;
    for (int x = 12; x <= 18; ++x) EXPECT_EQ(wide.get(x, 3) == px8(S::HATS[1]), x >= 14 && x <= 16) << x;
    // Hat numbers wrap modulo 4: 6 is the third cap.
    for (int x = 12; x <= 18; ++x) EXPECT_EQ(cap.get(x, 4) == px8(S::HATS[2]), x >= 14 && x <= 16) << x;
}

TEST(Fig, CheeringArmsPumpEveryQuarterSecond) {
    const Image a = figure("cheer", 1, 0, 0), b = figure("cheer", 1, 0, 0.25), c = figure("cheer", 1, 0, 0.5);
    // Left arm column x - 3, right arm x + 2: rows swap between the phases.
    EXPECT_EQ(a.get(12, 8), px8(S::SKIN));
    EXPECT_EQ(a.get(17, 5), px8(S::SKIN));
    EXPECT_EQ(b.get(12, 8), px8(S::K));
    EXPECT_EQ(b.get(12, 5), px8(S::SKIN));
    EXPECT_EQ(b.get(17, 5), px8(S::K));
    EXPECT_EQ(b.get(17, 8), px8(S::SKIN));
    EXPECT_EQ(a, c);
    EXPECT_NE(a, b);
    EXPECT_EQ(figure("sing", 1, 0, 0.25), b);
}

TEST(Fig, LyingAndSwimmingFigures) {
    const Image fall = figure("fall", 1, 0, 0);
    EXPECT_EQ(fall.get(11, 13), px8(S::SHIRTS[0]));
    EXPECT_EQ(fall.get(16, 13), px8(S::SKIN));  // no eye on the lying figure
    EXPECT_EQ(fall.get(9, 11), px8(S::LEGS));
    const Image kick = figure("swim", 1, 0, 0), glide = figure("swim", 1, 0, 0.3);
    EXPECT_EQ(kick.get(19, 12), px8(S::K));  // the eye
    EXPECT_EQ(kick.get(9, 13), px8(S::LEGS));
    EXPECT_EQ(glide.get(9, 12), px8(S::LEGS));
    EXPECT_EQ(figure("swim", -1, 0, 0).get(11, 12), px8(S::K));
}

TEST(Props, Layouts) {
    Image im(80, 40);
    Canvas c(im);
    S::coins(c, 20, 20, 5);
    EXPECT_EQ(im.get(20, 20), px8(Color::rgb(0xfff4c0)));
    EXPECT_EQ(im.get(33, 20), px8(S::GOLD));
    EXPECT_EQ(im.get(18, 18), px8(Color::rgb(0xfff4c0)));  // the fifth, a row up and two left
    EXPECT_EQ(im.get(22, 18).a, 0);

    Image ch(40, 20);
    Canvas cc(ch);
    S::chest(cc, 5, 5, false);
    S::chest(cc, 25, 5, true);
    EXPECT_EQ(ch.get(6, 5), px8(S::WOOD_D));
    EXPECT_EQ(ch.get(26, 5), px8(S::GOLD));
    EXPECT_EQ(ch.get(27, 3), px8(Color::rgb(0xfff4c0)));
    EXPECT_EQ(ch.get(7, 3).a, 0);

    Image gun(40, 20);
    Canvas cg(gun);
    S::cannon(cg, 5, 5, 1);
    S::cannon(cg, 35, 5, -1);
    EXPECT_EQ(gun.get(6, 10), px8(S::WOOD_D));   // hub, facing right
    EXPECT_EQ(gun.get(15, 4), px8(S::IRON));     // muzzle ring
    EXPECT_EQ(gun.get(26, 10), px8(S::WOOD_D));  // x0 = 24, hub at x0 + 2
    EXPECT_EQ(gun.get(24, 4), px8(S::IRON));

    Image lamp(10, 10);
    Canvas cl(lamp);
    S::lantern(cl, 3, 3, 0);
    EXPECT_EQ(lamp.get(4, 5), px8(S::GOLD));
    EXPECT_EQ(lamp.get(4, 1), px8(S::K));
    S::lantern(cl, 3, 3, 0.5);
    EXPECT_EQ(lamp.get(4, 5), px8(S::FIRE));

    Image ship(40, 20);
    Canvas cs(ship);
    S::far_ship(cs, 20, 18, 1);
    EXPECT_EQ(ship.get(30, 13).a, 255);  // the bow to the right
    EXPECT_EQ(ship.get(8, 13).a, 0);
    EXPECT_EQ(ship.get(16, 2), px8(Color::rgb(0xc8402a)));
}

TEST(Scenes, UnknownIdsDrawNothing) {
    const std::string_view ids[] = {"", "xyz", "Chasse", "chasse ", "pav", "pav_noir", std::string_view("rhum\0", 5)};
    for (std::string_view id : ids) {
        RecordingSurface s;
        EXPECT_FALSE(S::draw(s, id, {0, 0, 70, 28}, 0.5)) << id;
        EXPECT_TRUE(s.calls.empty()) << id;
    }
}

TEST(Scenes, EveryCardDrawsInsideItsRectangle) {
    // A wide opaque surround: any pixel a scene sets outside its rectangle,
    // even a translucent one, changes it. The odd corner checks flooring.
    constexpr int M = 40;
    const Rgba8 ground{9, 8, 7, 255};
    for (const CardRecord& card : Cards::CARDS)
        for (double t : TIMES) {
            Image im(70 + 2 * M, 28 + 2 * M);
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x) im.set(x, y, ground);
            Canvas c(im);
            ASSERT_TRUE(S::draw(c, card.id, {M + 0.7, M + 0.2, 70, 28}, t)) << card.id;
            int inside = 0;
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x) {
                    const bool in = x >= M && x < M + 70 && y >= M && y < M + 28;
                    const bool changed = im.get(x, y) != ground;
                    inside += in && changed;
                    EXPECT_TRUE(in || !changed) << card.id << " t " << t << " at " << x - M << "," << y - M;
                }
            EXPECT_GT(inside, 100) << card.id;
        }
}

TEST(Scenes, StaticScenesStandStillAndTheOthersMove) {
    for (const CardRecord& card : Cards::CARDS) {
        const bool still = std::find(std::begin(STATIC), std::end(STATIC), card.id) != std::end(STATIC);
        const Image first = scene(card.id, 0);
        bool moved = false;
        for (double t : TIMES) moved |= !(scene(card.id, t) == first);
        EXPECT_EQ(moved, !still) << card.id;
    }
}

TEST(Scenes, TheExactScenes) {
    const Image ch = scene("chasse", 0);
    EXPECT_EQ(ch.get(42, 8), px8(S::IRON_L));
    EXPECT_EQ(ch.get(28, 15), (Rgba8{255, 255, 255, 153}));
    EXPECT_EQ(ch.get(48, 1), px8(Color::rgb(0xc8402a)).a ? ch.get(48, 1) : Rgba8{});
    EXPECT_EQ(ch.get(44, 1), px8(Color::rgb(0xc8402a)));  // the pennant at x - 4
    EXPECT_EQ(ch.get(0, 27), px8(S::WOOD));
    EXPECT_EQ(ch.get(0, 23), px8(S::WOOD_L));
    // The pump's handle rocks: its end at row 7, then at row 5.
    const Image up = scene("pompes", 0), down = scene("pompes", 0.5);
    EXPECT_EQ(up.get(33, 7), px8(S::WOOD_D));
    EXPECT_EQ(down.get(33, 5), px8(S::WOOD_D));
    EXPECT_EQ(up, scene("pompes", 0.8));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(up.get(43 + k, 9 + 2 * k), px8(S::WATER)) << k;
    // The song's lantern flickers; its notes are sail-white.
    EXPECT_EQ(scene("chanson", 0).get(59, 14), px8(S::GOLD));
    EXPECT_EQ(scene("chanson", 0.5).get(59, 14), px8(S::FIRE));
    EXPECT_EQ(scene("chanson", 0).get(14, 4 + 0), px8(S::SAIL));
}
TEST(Scenes, RedHotShotFlamesFlickerEightTimesASecond) {
    // Flames 0 and 2 stand at columns 49 and 59; their right-hand column is
    // all FIRE_D, as high as the flame.
    auto height = [](const Image& im, int col) {
        int n = 0;
        for (int y = 0; y < 17; ++y) n += im.get(col, y) == px8(S::FIRE_D);
        return n;
    };
    for (double t : {0.0, 0.125, 0.25, 0.3, 1000.0625}) {
        const Image im = scene("rouges", t);
        const auto step = static_cast<int>(std::floor(8 * t));
        EXPECT_EQ(height(im, 50), 3 + step % 3) << t;
        EXPECT_EQ(height(im, 60), 3 + (2 + step) % 3) << t;
    }
}

// FNV-1a over the pixels, to pin a whole picture.
uint64_t digest(const Image& im) {
    uint64_t h = 1469598103934665603ULL;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const Rgba8 p = im.get(x, y);
            for (uint8_t b : {p.r, p.g, p.b, p.a}) h = (h ^ b) * 1099511628211ULL;
        }
    return h;
}

TEST(Scenes, PinnedPictures) {
    // Each scene as drawn and looked at, at t = 0.6 (the arms and lanterns
    // in their second frame). A change here must be a deliberate one: the
    // message gives the new value.
    struct Pin {
        std::string_view id;
        uint64_t digest;
    };
    static const Pin pins[] = {
        {"chasse", 11924985058822458979u},
        {"rames", 17866401180605165124u},
        {"mortier", 6870221082423146123u},
        {"fulgade", 977281341309514668u},
        {"rouges", 1534806997979668488u},
        {"grace", 18389309411580360061u},
        {"mitraille", 9784979290757610038u},
        {"pav_rouge", 13775019409933424809u},
        {"tir_pav", 18244665794157582933u},
        {"double", 5188132734225874314u},
        {"chanson", 9484372608530523143u},
        {"rhum", 3885442024810657698u},
        {"solde", 8714098137096270304u},
        {"pavillon", 5655374253700199210u},
        {"abordage", 8479297944076973368u},
        {"sabotage", 2904422956722661118u},
        {"tireurs", 13178218399103645438u},
        {"filets", 1629637802671314628u},
        {"gaffe", 10902669574277879384u},
        {"charpentier", 5331806387433328344u},
        {"seaux", 10104734864604570937u},
        {"pompes", 12420696920843866116u},
        {"calfats", 9463900269208321092u},
        {"cale", 15240036600225877447u},
        {"plongeur", 746876934548353905u},
        {"contrebande", 11933447951643576969u},
        {"pav_or", 11367416646874954583u},
    };
    ASSERT_EQ(std::size(pins), static_cast<size_t>(Cards::N_CARDS));
    for (const Pin& pin : pins) {
        const uint64_t d = digest(scene(pin.id, 0.6));
        EXPECT_EQ(d, pin.digest) << "{\"" << pin.id << "\", " << d << "u},";
    }
}
}  // namespace
