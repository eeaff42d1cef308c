// The match screen's composition: the shake, the storm, the badges and
// flags, the sinking, and pixel probes of what the redraw puts where.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "art/card_art.h"
#include "art/pal.h"
#include "art/sea_art.h"
#include "art/ship_art.h"
#include "fake_host.h"
#include "game/main.h"

namespace {

struct MatchScreen : ::testing::Test {
    FakeHost host;
    Main m{host};

    void SetUp() override {
        start_passive(m);
        m.mouse_left();
    }
    void duel() { start_duel(m, 4242, 0); }

    Rgba8 px(int x, int y) const { return m.screen.image().get(x, y); }
    // The registered badge of a side and kind, if it was drawn.
    const Main::MatchScreen::Badge* badge(int side, int kind) const {
        // Kinds as the tests below read them: 0 is the hull, 1 the crew, 2 the gold. A null result
        // means that the last redraw registered no such badge, which the sinking test takes as a
        // result of its own.
        for (const auto& b : m.scr.badge_rects)
            if (b.side == side && b.kind == kind) return &b;
        return nullptr;
    }
    // Both copies of the match.
    template <class F>
    void both(F&& f) {
        // The change is applied twice, so f must give the same result on each copy: assign fixed
        // values, as the callers do, and do not draw on outside state that the first call alters.
        f(*m.g);
        f(*m.shown);
    }
};

Rgba8 rgb(uint32_t v) { return Rgba8::of(Color::rgb(v)); }

TEST_F(MatchScreen, ShakeStaysWithinItsStepAndHoldsStillWhileFrozen) {
    duel();
    // round(0.5 * 0.6) = round(0.3) = 0, so a weak shake moves nothing at all.
    m.fx.shake = 0.5;
    for (int i = 0; i < 20; ++i) {
        m.redraw();
        EXPECT_EQ(m.scr.shake, (Vec2{0, 0}));
    }
    m.fx.shake = 3;  // round(3 * 0.6) = 2
    std::set<double> seen;
    for (int i = 0; i < 60; ++i) {
        m.redraw();
        for (double v : {m.scr.shake.x, m.scr.shake.y}) {
            EXPECT_TRUE(v == -2 || v == 0 || v == 2) << v;
            seen.insert(v);
        }
    }
    // The loop above admits only -2, 0 and 2, so three distinct values mean that each of them
    // turned up among the 120 samples.
    EXPECT_EQ(seen.size(), 3u);
    // Under the pause board the scene does not tremble.
    m.paused = true;
    // The test leaves fx.shake at 3, so the stillness has to come from the pause and not from a
    // shake that has died down.
    for (int i = 0; i < 20; ++i) {
        m.redraw();
        EXPECT_EQ(m.scr.shake, (Vec2{0, 0}));
    }
}

TEST_F(MatchScreen, StormComesInOverSixHalfTurns) {
    duel();
    m.shown->storm_at = 40;
    // The storm grows linearly over the 6 units before storm_at: at 37 it is (37 - 34) / 6 = 0.5,
    // and it stays between 0 and 1 outside that span. The reflection loses 0.6 of the storm's
    // strength: 1 - 0.6 * 0.5 = 0.7, and 0.4 in full storm.
    const struct {
        double clock, storm, reflection;
    } cases[] = {{20, 0, 1}, {34, 0, 1}, {37, 0.5, 0.7}, {40, 1, 0.4}, {55, 1, 0.4}};
    for (const auto& c : cases) {
        m.view.disp_clock = c.clock;
        EXPECT_DOUBLE_EQ(m._storm_factor(), c.storm) << c.clock;
        EXPECT_NEAR(m._reflection_alpha(0), c.reflection, 1e-12) << c.clock;
    }
}

TEST_F(MatchScreen, LightningNeedsAStormAboveSixTenths) {
    duel();
    m.shown->storm_at = 40;
    // The top of a flash, in cycle 3: the bolt runs from (191, 20) down to
    // (192, 95), its last point below the HUD's panels.
    m.t = Main::THUNDER_PERIOD * 3 + 0.16;
    // The two middle clocks straddle the threshold: 37.3 gives a storm of 3.3 / 6 = 0.55, too weak
    // for a bolt, and 37.9 gives 3.9 / 6 = 0.65.
    const struct {
        double clock;
        bool bolt;
    } cases[] = {{30, false}, {37.3, false}, {37.9, true}, {45, true}};
    for (const auto& c : cases) {
        m.view.disp_clock = c.clock;
        m.redraw();
        EXPECT_EQ(px(192, 95).r > 200, c.bolt) << c.clock;
    }
}

TEST_F(MatchScreen, LightningBoltIsOneForACycle) {
    duel();
    m.screen.begin_frame(Color{0, 0, 0, 1});
    // At 0.4 the flash is over and the frame stays black, so the call at 0.1 can draw on the same
    // frame without clearing it first.
    m._lightning(0.4, 0);
    EXPECT_EQ(px(80, 20), (Rgba8{0, 0, 0, 255}));
    m._lightning(0.1, 0);
    // The bolt of cycle 0 runs (80, 20), (75, 29), (74, 41), (77, 51).
    for (const auto& [x, y] : {std::pair{80, 20}, {75, 29}, {74, 41}, {77, 51}}) {
        const Rgba8 p = px(x, y);
        EXPECT_GT(p.r, 150) << x << "," << y;
        EXPECT_GT(p.b, 120) << x << "," << y;
    }
    // The flash alone, past the bolt's part of the cycle.
    m.screen.begin_frame(Color{0, 0, 0, 1});
    m._lightning(0.25, 0);
    EXPECT_LT(px(80, 20).r, 30);
    EXPECT_GT(px(300, 100).b, 0);
}

TEST_F(MatchScreen, TheDemonstrationShowsNoBadges) {
    ASSERT_TRUE(m.demo);
    m.redraw();
    EXPECT_TRUE(m.scr.badge_rects.empty());
    duel();
    m.redraw();
    // Three kinds for each of the two sides.
    EXPECT_EQ(m.scr.badge_rects.size(), 6u);
}

TEST_F(MatchScreen, RegistriesHoldOnlyWhatThisFrameDrew) {
    duel();
    // Stale entries are planted before the redraw; a registry that was only appended to would
    // still hold them afterwards.
    m.scr.buttons.push_back({{0, 0, 10, 10}, std::string_view("vieux")});
    m.scr.kept_rects.push_back({{0, 0, 4, 4}, 0, 0});
    m.redraw();
    for (const auto& b : m.scr.buttons) EXPECT_NE(b.id, std::string_view("vieux"));
    EXPECT_TRUE(m.scr.kept_rects.empty());
}

TEST_F(MatchScreen, BadgesSitBesideEachShipAndMirror) {
    duel();
    m.redraw();
    for (int side = 0; side < 2; ++side) {
        const auto* hull = badge(side, 0);
        ASSERT_NE(hull, nullptr);
        const Vec2 c = m._to_screen(side, {24, -8});
        // The width follows the number's text: 9 and 4 before it, 4 after it. The expected value
        // is read from m.shown.
        const double w = 9 + 4 + CardArt::text_w(std::to_string(m.shown->ship(side).coque)) + 4;
        EXPECT_EQ(hull->r.x, std::round(c.x - w / 2));
        EXPECT_EQ(hull->r.y, std::round(c.y - 6));
        EXPECT_EQ(hull->r.w, w);
        EXPECT_EQ(hull->r.h, 13);
        // Gold toward the stern, hull toward the bow, crew above.
        const auto* gold = badge(side, 2);
        const auto* crew = badge(side, 1);
        ASSERT_NE(gold, nullptr);
        ASSERT_NE(crew, nullptr);
        // The ships face each other, so the sign of a horizontal distance flips with the side.
        // Multiplying by Geo::dir lets one comparison serve both.
        EXPECT_EQ(Geo::dir(side) * (hull->r.x - gold->r.x) > 0, true) << side;
        EXPECT_LT(crew->r.y, hull->r.y);
    }
    // A full hull of 30 is green: the frame is 8fe07a darkened by a quarter.
    const auto* hull = badge(0, 0);
    const Rgba8 frame = px(static_cast<int>(hull->r.x) + 3, static_cast<int>(hull->r.y));
    EXPECT_EQ(frame, Rgba8::of(Color::rgb(0x8fe07a).darkened(0.25)));
}

TEST_F(MatchScreen, AFallingValueBlinksRedAndTheFirstNever) {
    duel();
    m.redraw();
    // The first redraw has no earlier value to compare with, so it must not take the starting
    // values for a change.
    for (double f : m.view.badge_flash) EXPECT_EQ(f, 0);
    both([](GameState& g) { g.ships[0].coque = 12; });
    m.redraw();
    EXPECT_DOUBLE_EQ(m.view.badge_flash[0], Main::BADGE_BLINK);
    EXPECT_FALSE(m.view.badge_up[0]);
}

TEST_F(MatchScreen, TwelveToNineBlinksRedForSevenTenths) {
    duel();
    both([](GameState& g) { g.ships[0].coque = 12; });
    m.redraw();
    // The fall to 12 has just started a blink of its own. Clearing it makes sure that the 0.7 read
    // below was set by the step from 12 to 9.
    m.view.badge_flash = {};
    both([](GameState& g) { g.ships[0].coque = 9; });
    m.redraw();
    EXPECT_DOUBLE_EQ(m.view.badge_flash[0], 0.7);
    EXPECT_FALSE(m.view.badge_up[0]);
    const auto* b = badge(0, 0);
    ASSERT_NE(b, nullptr);
    const auto frame_px = [&] { return px(static_cast<int>(b->r.x) + 3, static_cast<int>(b->r.y)); };
    // 0.7 mod 0.2 = 0.1: the red half of the blink.
    EXPECT_EQ(frame_px(), rgb(0xff4a3a));
    m.view.badge_flash[0] = 0.55;  // 0.15: the plain frame, f0c040 for 9 darkened
    m.redraw();
    EXPECT_EQ(frame_px(), Rgba8::of(Color::rgb(0xf0c040).darkened(0.25)));
    // A rise blinks green.
    both([](GameState& g) { g.ships[0].coque = 14; });
    m.view.badge_flash[0] = 0;
    m.redraw();
    EXPECT_TRUE(m.view.badge_up[0]);
    EXPECT_EQ(frame_px(), rgb(0x7dff6a));
}

TEST_F(MatchScreen, ASinkingShipLosesItsReflectionThenItsBadges) {
    duel();
    both([](GameState& g) {
        g.winner = 0;
        g.end_reason = "coule";
    });
    // The reflection fades over the first 10 of sinking: 1 - 5 / 10 = 0.5. The badges hold until
    // 20, then fade over the next 20: 1 - (25 - 20) / 20 = 0.75. At an alpha of 0.5 a badge is
    // already no longer registered, although _badge_alpha is not yet 0.
    const struct {
        double sink, reflection, badges;
        bool registered;
    } cases[] = {{0, 1, 1, true}, {5, 0.5, 1, true}, {10, 0, 1, true},
                 {25, 0, 0.75, true}, {30, 0, 0.5, false}, {40, 0, 0, false}};
    for (const auto& c : cases) {
        m.view.sink[1] = c.sink;
        EXPECT_DOUBLE_EQ(m._reflection_alpha(1), c.reflection) << c.sink;
        EXPECT_DOUBLE_EQ(m._badge_alpha(1), c.badges) << c.sink;
        EXPECT_DOUBLE_EQ(m._reflection_alpha(0), 1) << c.sink;
        m.redraw();
        EXPECT_EQ(badge(1, 0) != nullptr, c.registered) << c.sink;
        EXPECT_NE(badge(0, 0), nullptr);
    }
    // Beaten by plunder: the reflection and badges stay.
    both([](GameState& g) { g.end_reason = "butin"; });
    // A depth that halved the badges and removed the reflection above; only end_reason differs
    // now.
    m.view.sink[1] = 30;
    EXPECT_DOUBLE_EQ(m._reflection_alpha(1), 1);
    EXPECT_DOUBLE_EQ(m._badge_alpha(1), 1);
}

TEST_F(MatchScreen, PlunderHoistsTheWhiteFlagFromTheFirstFrameOn) {
    duel();
    m.scene_t = 5;
    m.redraw();
    // -1 stands for no flag hoisted. Otherwise the entry holds the scene time of the first frame
    // that saw the defeat, and later frames must leave it alone or the hoist would start over.
    EXPECT_EQ(m.view.end_flag_t0[1], -1);
    both([](GameState& g) {
        g.winner = 0;
        g.end_reason = "butin";
    });
    m.redraw();
    EXPECT_EQ(m.view.end_flag_t0[1], 5);
    EXPECT_EQ(m.view.end_flag_t0[0], -1);
    m.scene_t = 6;
    m.redraw();
    EXPECT_EQ(m.view.end_flag_t0[1], 5);
    // A new match hoists it again.
    both([](GameState& g) { g.winner = -1; g.end_reason = ""; });
    m.redraw();
    EXPECT_EQ(m.view.end_flag_t0[1], -1);
}

TEST_F(MatchScreen, FlagsGoDownInThreeTenthsAndUpInEightTenths) {
    duel();
    using FC = Main::View::FlagChange;
    // u is the time since the change began. An old flag comes down first: 1 - 0.15 / 0.3 = 0.5.
    // The new one then rises: (1.05 - 0.3) / 0.8 = 0.9375. From PAV_NONE there is nothing to
    // lower, so the rise starts at once: 0.4 / 0.8 = 0.5. A negative u is a change still to come:
    // the old flag stays up, and with no old flag there is no override.
    const struct {
        int old_flag, new_flag;
        double u;
        std::optional<int> pav;
        double h;
    } cases[] = {
        {PAV_NONE, PAV_ROUGE, -0.1, std::nullopt, 1},
        {PAV_NONE, PAV_ROUGE, 0.0, PAV_ROUGE, 0},
        {PAV_NONE, PAV_ROUGE, 0.4, PAV_ROUGE, 0.5},
        {PAV_NOIR, PAV_ROUGE, -0.1, PAV_NOIR, 1},
        {PAV_NOIR, PAV_ROUGE, 0.15, PAV_NOIR, 0.5},
        {PAV_NOIR, PAV_ROUGE, 0.7, PAV_ROUGE, 0.5},
        {PAV_NOIR, PAV_ROUGE, 1.05, PAV_ROUGE, 0.9375},
        {PAV_NOIR, PAV_NONE, 0.5, PAV_NONE, 0.25},
    };
    for (const auto& c : cases) {
        m.scene_t = 10;
        m.view.pav_anim[0] = FC{c.old_flag, c.new_flag, 10 - c.u};
        const Main::PavOpt o = m._pav_opt(0);
        EXPECT_EQ(o.pav, c.pav) << c.old_flag << "->" << c.new_flag << " at " << c.u;
        if (c.pav) {
            EXPECT_NEAR(o.pav_h, c.h, 1e-9) << c.u;
        }
    }
    // Past the hoist the shown state has not caught up: the new flag at full
    // height; once it has, the animation ends.
    m.shown->ships[0].pavillon = PAV_NOIR;
    // 1.2 is past the whole change, 0.3 down plus 0.8 up = 1.1.
    m.view.pav_anim[0] = FC{PAV_NOIR, PAV_ROUGE, 10 - 1.2};
    EXPECT_EQ(m._pav_opt(0).pav, PAV_ROUGE);
    EXPECT_EQ(m._pav_opt(0).pav_h, 1);
    m.shown->ships[0].pavillon = PAV_ROUGE;
    // _pav_opt is more than a query: the call that finds the shown state caught up also clears
    // pav_anim, as the next check shows.
    EXPECT_EQ(m._pav_opt(0).pav, std::nullopt);
    EXPECT_FALSE(m.view.pav_anim[0].has_value());
}

TEST_F(MatchScreen, OnlyAFullyHoistedFlagCanBePointedAt) {
    duel();
    both([](GameState& g) { g.ships[0].pavillon = PAV_NOIR; });
    m.scene_t = 10;
    m.view.pav_anim[0] = Main::View::FlagChange{PAV_NONE, PAV_NOIR, 9.6};  // half up
    m.redraw();
    for (const auto& f : m.scr.flag_rects) EXPECT_NE(f.side, 0);
    m.scene_t = 10.5;
    m.redraw();
    ASSERT_EQ(m.scr.flag_rects.size(), 1u);
    const auto& f = m.scr.flag_rects[0];
    EXPECT_EQ(f.side, 0);
    EXPECT_EQ(f.flag, PAV_NOIR);
    const Rect want = m._local_rect(0, ShipArt::pavillon_rect(m.shown->ship(0)));
    EXPECT_EQ(f.r.x, want.x);
    EXPECT_EQ(f.r.y, want.y);
    EXPECT_EQ(f.r.w, want.w);
}

TEST_F(MatchScreen, SailorsCheerClimbOutOfTheHatchAndStayInPort) {
    duel();
    // Every sailor of ship 1 (the last one drawn) at its post.
    const ShipRecord& sh = m.shown->ship(1);
    size_t deck = sh.crew.size(), other = sh.crew.size();
    for (size_t ci = 0; ci < sh.crew.size(); ++ci) {
        const Vec2 p = ShipArt::post_pos(*m.shown, 1, static_cast<int>(ci));
        m.view.sdisp[sh.crew[ci].id] = {1, p.x, p.y};
        // crew.size() serves as "not found yet", so each index keeps the first match, and the
        // asserts below catch a crew that lacks one of the two.
        if (sh.crew[ci].post == DECK && deck == sh.crew.size()) deck = ci;
        if (sh.crew[ci].post != DECK && other == sh.crew.size()) other = ci;
    }
    ASSERT_LT(deck, sh.crew.size());
    ASSERT_LT(other, sh.crew.size());
    const int type = ShipArt::type_of(sh);
    const auto entry = [&](size_t ci) -> const SailorEntry* {
        const int64_t look = sh.crew[ci].look;
        for (const auto& e : m.scr.sailors)
            if (e.look == look) return &e;
        return nullptr;
    };
    m.scene_t = 20;
    m.redraw();
    // The count is that of ship 1's crew alone, so entry() can search by look without meeting
    // sailors of the other ship.
    ASSERT_EQ(m.scr.sailors.size(), sh.crew.size());
    // Idle on deck: ambling within 4 pixels, feet 2 below the deck top.
    const Vec2 post = ShipArt::post_pos(*m.shown, 1, static_cast<int>(deck));
    const SailorEntry* e = entry(deck);
    ASSERT_NE(e, nullptr);
    EXPECT_LE(std::abs(e->pos.x - post.x), 4);
    EXPECT_EQ(e->pos.y, ShipArt::deck_top(e->pos.x, type) + 2);
    EXPECT_NE(e->pose, "cheer");

    // A cheer: the whole crew on deck hops one pixel up and down.
    m.view.cheer_t[1] = 19.5;
    std::set<double> heights;
    for (double st = 20; st < 20.6; st += 0.05) {
        m.scene_t = st;
        m.redraw();
        e = entry(deck);
        EXPECT_EQ(e->pose, "cheer");
        heights.insert(e->pos.y - ShipArt::deck_top(e->pos.x, type));
    }
    EXPECT_EQ(heights, (std::set<double>{1, 2}));
    // Puts the cheer far in the past, so that it does not disturb the poses and heights checked
    // next.
    m.view.cheer_t[1] = -10;

    // Out of the hatch: 10 pixels down at the start, 6 after a tenth of a
    // second, and done after a quarter.
    const int64_t id = sh.crew[other].id;
    m.scene_t = 30;
    m.view.hatch_rise[id] = 29.9;
    m.redraw();
    const Vec2 at = ShipArt::post_pos(*m.shown, 1, static_cast<int>(other));
    // The climb is linear over 0.25: 10 * (1 - 0.1 / 0.25) = 6.
    EXPECT_EQ(entry(other)->pos.y, at.y + 6);
    m.scene_t = 30.2;
    m.redraw();
    EXPECT_FALSE(m.view.hatch_rise.contains(id));
    EXPECT_EQ(entry(other)->pos.y, at.y);

    // Gone to port: hidden until its time.
    m.view.port_hold[id] = 31;
    m.redraw();
    EXPECT_EQ(entry(other), nullptr);
    // The hold ends at its time exactly: at 31 the sailor is already back.
    m.scene_t = 31;
    m.redraw();
    EXPECT_NE(entry(other), nullptr);
}

TEST_F(MatchScreen, PanelFrameAndHighlight) {
    duel();
    m.screen.begin_frame(Color{0, 0, 0, 1});
    m._panel({212, 4, 216, 80});
    const auto near = [](Rgba8 p, uint32_t rgb, double a) {
        const Color c = Color::rgb(rgb);
        return std::abs(p.r - c.r * a * 255) <= 1 && std::abs(p.g - c.g * a * 255) <= 1 &&
               std::abs(p.b - c.b * a * 255) <= 1;
    };
    EXPECT_TRUE(near(px(212, 4), 0x1a1423, 0.96));
    // The frame lies over the outline's fill.
    const auto framed = [](Rgba8 p) {
        const Color b = Color::rgb(0x6b5a8e), o = Color::rgb(0x1a1423);
        // Two layers at 0.96 over black: the frame's colour counts for 0.96, and the outline shows
        // through with 0.96 of the remaining 0.04.
        const auto ch = [](double bc, double oc) { return 255 * (bc * 0.96 + oc * 0.96 * 0.04); };
        return std::abs(p.r - ch(b.r, o.r)) <= 1 && std::abs(p.g - ch(b.g, o.g)) <= 1 &&
               std::abs(p.b - ch(b.b, o.b)) <= 1;
    };
    EXPECT_TRUE(framed(px(213, 5)));
    EXPECT_TRUE(near(px(427, 83), 0x1a1423, 0.96));
    EXPECT_TRUE(framed(px(426, 82)));
    // Inside: the dark fill, then the faint white line along its top.
    EXPECT_GT(px(214, 6).r, px(214, 7).r);
    EXPECT_EQ(px(211, 4), (Rgba8{0, 0, 0, 255}));
}

TEST_F(MatchScreen, PanelInsideIsTheFillOverTheOutline) {
    duel();
    const Color bg{0.4, 0.6, 0.8, 1};
    for (double a : {1.0, 0.96, 0.5, 0.2}) {
        m.screen.begin_frame(bg);
        m._panel({100, 100, 60, 40}, a);
        const Color o = Color::rgb(0x1a1423), f = Color::rgb(0x1a1229);
        const auto over = [](double src, double sa, double dst) { return src * sa + dst * (1 - sa); };
        // The outline's colour is laid over the whole rectangle at alpha a, then the fill at 0.92
        // * a on top, so inside the panel both layers and the background contribute.
        const auto want = [&](double oc, double fc, double bc) {
            return 255 * over(fc, 0.92 * a, over(oc, a, bc));
        };
        const Rgba8 p = px(130, 120);
        EXPECT_NEAR(p.r, want(o.r, f.r, bg.r), 1.01) << a;
        EXPECT_NEAR(p.g, want(o.g, f.g, bg.g), 1.01) << a;
        EXPECT_NEAR(p.b, want(o.b, f.b, bg.b), 1.01) << a;
        // The outer ring is the outline alone.
        EXPECT_NEAR(px(100, 120).b, 255 * over(o.b, a, bg.b), 1.01) << a;
    }
}

TEST_F(MatchScreen, TheDemonstrationVeilDarkensSkyAndSeaOnly) {
    ASSERT_TRUE(m.demo);
    // At full fade the veil hides the scene entirely, so exact colours can be expected whatever
    // the demonstration is showing.
    m.shell.demo_fade = 1;
    m.redraw();
    EXPECT_EQ(px(10, 10), (Rgba8{9, 18, 28, 255}));
    // Down to the title's table, whose dark edge starts a pixel above the strip.
    EXPECT_EQ(px(600, Geo::HAND_Y - 2), (Rgba8{9, 18, 28, 255}));
    EXPECT_NE(px(600, Geo::HAND_Y + 20), (Rgba8{9, 18, 28, 255}));
}

TEST_F(MatchScreen, NightVeilsTheSceneAndLightsTheStern) {
    duel();
    const double day = m.view.disp_clock;
    double night_clock = day;
    // Looks for the first clock that is nearly full night. If none lies within 200, night_clock
    // keeps the value of day and the assert below stops the test.
    for (double k = day; k < day + 200; k += 0.5)
        if (SeaArt::night_of(SeaArt::day_phase(*m.shown, k)) >= 0.95) {
            night_clock = k;
            break;
        }
    ASSERT_NE(night_clock, day);
    m.view.disp_clock = night_clock;
    m.redraw();
    const Vec2 lantern = m._to_screen(0, {-57, -40});
    const Rgba8 lit = px(static_cast<int>(lantern.x) + 5, static_cast<int>(lantern.y));
    // Clock and pixel stay the same and only the lanterns change, so the extra red can come from
    // nothing but their light.
    m.shown->ships[0].lanterns = 0;
    m.redraw();
    const Rgba8 dark = px(static_cast<int>(lantern.x) + 5, static_cast<int>(lantern.y));
    EXPECT_GT(lit.r, dark.r);
}

TEST_F(MatchScreen, GrappledShipsAreTiedByThreeRopes) {
    duel();
    m.redraw();
    // A copy, since the next redraw paints over the screen's image. It later shows that the rope's
    // colour was not at that pixel beforehand.
    const Image loose = m.screen.image();
    m.shown->grappled = true;
    m.redraw();
    // The middle rope sags 7 pixels at its middle.
    const Vec2 a = m._to_screen(0, {8, -24}), b = m._to_screen(1, {8, -24});
    const int x = static_cast<int>(std::floor((a.x + b.x) / 2));
    const int y = static_cast<int>(std::floor((a.y + b.y) / 2 + 7));
    EXPECT_EQ(px(x, y), Rgba8::of(Pal::ROPE));
    EXPECT_NE(loose.get(x, y), Rgba8::of(Pal::ROPE));
}

TEST_F(MatchScreen, PausedMatchLetsNoMatchButtonReact) {
    duel();
    m.paused = true;
    m.redraw();
    // Only the pause board's own buttons are there to click.
    std::vector<std::string> ids;
    for (const auto& b : m.scr.buttons) ids.emplace_back(b.id.view());
    EXPECT_EQ(ids, (std::vector<std::string>{"reprendre", "aide", "son", "vitesse", "menu"}));
    EXPECT_TRUE(m.scr.tip_buttons.empty());
}

TEST_F(MatchScreen, SameClocksSamePicture) {
    duel();
    m.redraw();
    const Image a = m.screen.image();
    m.redraw();
    // Two redraws with nothing changed in between must match in every pixel, so drawing must
    // neither advance a clock nor let a random draw show.
    EXPECT_TRUE(a == m.screen.image());
}

}  // namespace

namespace {

// At the end of a match the badges give the end panel a margin of 6 pixels.
TEST_F(MatchScreen, BadgesStayClearOfTheEndPanel) {
    duel();
    const auto near_panel = [&] {
        const Rect e = m._end_rect();
        int n = 0;
        // Counts the badges that overlap the panel once it is widened by 6 on each side; a badge
        // exactly 6 away does not count.
        for (const auto& b : m.scr.badge_rects)
            n += b.r.x < e.x + e.w + 6 && e.x - 6 < b.r.x + b.r.w && b.r.y < e.y + e.h + 6 && e.y - 6 < b.r.y + b.r.h;
        return n;
    };
    m.mode = Mode::play;
    m.redraw();
    // Without this the zero expected at the end would prove nothing, as the badges might never
    // have come near the panel.
    ASSERT_GT(near_panel(), 0) << "the ships' badges reach under the panel in a match";
    m.mode = Mode::end;
    m.redraw();
    EXPECT_EQ(near_panel(), 0);
}

}  // namespace
