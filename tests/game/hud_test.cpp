// The match HUD drawn over a real duel: the banner's life, the gauges'
// ghost and geometry, the kept markers, the status squares and the texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "art/card_art.h"
#include "art/ship_art.h"
#include "fake_host.h"
#include "game/main.h"

namespace {

// Each test sets fields in both copies of the match, draws the HUD alone on black, and then looks
// at single pixels or at the rectangles the drawing left behind. step() lets time pass through the
// real frame loop; draw() alone freezes it, so a test can set m.t and look at one exact instant of
// an animation.
struct Hud : ::testing::Test {
    FakeHost host;
    Main m{host};

    void SetUp() override {
        start_passive(m);
        start_duel(m, 4242, 0);
        host.run(m, 2);
    }

    // Both the live match and the one on screen.
    void both(const std::function<void(GameState&)>& f) {
        // Some methods are asked about the live match and some about the displayed one. Changing
        // both keeps a test independent of which one is read, and keeps the two from disagreeing.
        f(*m.g);
        f(*m.shown);
    }

    // One frame of the frame loop, then the HUD alone over a black screen.
    void step(double dt = 1.0 / 60.0) {
        m.frame(dt);
        draw();
    }
    void draw() {
        m.screen.begin_frame({0, 0, 0, 1});
        // Buttons and kept rectangles are added as they are drawn. Without the clearing, a second
        // draw would count them twice.
        m.scr.clear();  // as the redraw does first
        m._draw_hud();
    }
    void run_for(double seconds) {
        // Rounds up to whole frames of a sixtieth: 0.3 s is 18 frames. The tiny subtraction stops
        // a product that lands a hair above a whole number from costing an extra frame.
        const int n = static_cast<int>(std::ceil(seconds * 60 - 1e-9));
        for (int i = 0; i < n; ++i) step();
    }
    Rgba8 px(int x, int y) const { return m.screen.image().get(x, y); }

    void banner(const std::string& text, double secs = 1.4) {
        m.stage.banner = text;
        m.stage.banner_t = secs;
        // The number is what marks a banner as new. The text alone could not, because the same
        // words may be announced twice in a row.
        ++m.stage.banner_seq;
    }

    // Developers set FULGADES_HUD_DUMP to a folder to get the frame as raw RGBA.
    void dump(const std::string& name) const {
        const char* dir = std::getenv("FULGADES_HUD_DUMP");
        // Unset is the normal case, and a folder that cannot be written is passed over as well:
        // the pictures never decide a test.
        if (!dir) return;
        const std::string path = std::string(dir) + "/" + name + ".rgba";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(m.screen.pixels(), 1, static_cast<size_t>(Screen::W) * Screen::H * 4, f);
            std::fclose(f);
        }
    }
};

// Compares each channel on its own, with a little slack for rounding in the blending. In a
// negative check a larger tol is the stricter one, since it also rules out a faint trace of the
// colour.
bool near(Rgba8 p, uint32_t rgb, int tol = 6) {
    return std::abs(p.r - static_cast<int>(rgb >> 16 & 255)) <= tol &&
           std::abs(p.g - static_cast<int>(rgb >> 8 & 255)) <= tol && std::abs(p.b - static_cast<int>(rgb & 255)) <= tol;
}
// The light colour of a gauge's ghost, clearly apart from the fills and from an empty cell.
bool pale(Rgba8 p) { return p.r > 200 && p.g > 190 && p.b > 170; }
bool dark(Rgba8 p) { return p.r < 80 && p.g < 80 && p.b < 90; }

// An armed pass shows what the second click will bring. At 50 gold there is nothing to gain, so it
// asks "Passer ?" instead of promising gold.
TEST_F(Hud, PassLabelFollowsTheArmedPassAndTheGoldItWouldGive) {
    struct Case {
        bool armed;
        int64_t gold;
        const char* want;
    };
    for (const Case& c : {Case{false, 10, "Passer"}, Case{true, 50, "Passer ?"}, Case{true, 10, "+1 or ?"}}) {
        m.hand.pass_armed = c.armed;
        both([&](GameState& s) { s.ship(0).gold = c.gold; });
        EXPECT_EQ(m._pass_label(), c.want) << c.gold;
    }
    // The armed 50-gold label is drawn inside its button, which is on.
    m.hand.pass_armed = true;
    both([](GameState& s) { s.ship(0).gold = 50; });
    draw();
    EXPECT_TRUE(near(px(216, 25), 0x6b5a8e)) << "an enabled button's frame";
    // The button is 56 wide, so 52 leaves two pixels free on each side.
    EXPECT_LE(CardArt::text_w("Passer ?"), 52);
    EXPECT_LE(CardArt::text_w("+1 or ?"), 52);
}

TEST_F(Hud, DisabledPassAndAdviceKeepTheirTooltipsRulesAndPauseDoNot) {
    draw();
    EXPECT_EQ(m.scr.buttons.size(), 4u);
    EXPECT_EQ(m.scr.tip_buttons.size(), 4u);

    // A finished match disables Passer and Conseil. They leave the clickable list but stay in the
    // tooltip list, so the player can still read what they are for. The other two appear in
    // neither.
    both([](GameState& s) { s.winner = 1; });
    draw();
    EXPECT_TRUE(m.scr.buttons.empty());
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(m.scr.tip_buttons.size(), 2u);
    EXPECT_EQ(m.scr.tip_buttons[0].id, "passer");
    EXPECT_EQ(m.scr.tip_buttons[1].id, "conseil");
    EXPECT_EQ(m.scr.tip_buttons[0].r, (Rect{215, 19, 56, 15}));
    EXPECT_TRUE(near(px(216, 25), 0x3b3050)) << "a disabled button's frame";
}

TEST_F(Hud, AnAdvisedPassPulsesAFrameAroundItsButton) {
    m.hand.advice_pass = true;
    // 6 times pi/12 is pi/2, the top of the sine. At another instant the frame would be partly
    // transparent and its colour blended.
    m.t = M_PI / 12;  // sin(6t) = 1: the frame at full strength
    draw();
    // The button begins at x 215, so 214 is just outside it and belongs to the pulsing frame
    // alone.
    EXPECT_TRUE(near(px(214, 26), 0x99e6ff, 8));
    both([](GameState& s) { s.current = 1; });  // not the player's turn: no advice shown
    draw();
    // advice_pass is still set; the turn alone hides the frame. The wide tolerance of 40 also
    // catches a frame that is merely dimmed.
    EXPECT_FALSE(near(px(214, 26), 0x99e6ff, 40));
}

TEST_F(Hud, AGlintCrossesTheFilledCells) {
    both([](GameState& s) { s.ship(0).coque = 30; });
    // A fill of -1 means not settled yet: the next draw takes the true value at once, without
    // sliding there and without a ghost.
    m.view.gauge_fill = {-1, -1, -1, -1, -1, -1};
    // The hull's glint (key 0) sits on cell 5 when (t mod 7) * 34 / 1.2 - 2 = 5.
    m.t = 7 + 7 * 1.2 / 34;
    draw();
    EXPECT_TRUE(near(px(51 + 4 * 5 + 1, 20), 0x9bdd8c, 4)) << "6fcf5a lightened by 0.28";
    // Cell 8 is filled too but out of the glint's reach, so it shows the plain green that the
    // lightened cell is measured against.
    EXPECT_TRUE(near(px(51 + 4 * 8 + 1, 20), 0x6fcf5a));
    // The crew's glint (key 1) is 0.9 s behind: not on the crew gauge yet.
    EXPECT_FALSE(near(px(51 + 4 * 0 + 1, 32), 0xffffff, 60));
}

TEST_F(Hud, TurnLineAndItsRectangle) {
    draw();
    // The rectangle is measured from the text as drawn and centred on the screen's middle: 290
    // plus half of 60 is 320.
    EXPECT_EQ(m.hud.turn_rect, (Rect{290, 5, 60, 11}));  // "Tour 1 · À toi"
}

TEST_F(Hud, BannerBoxAndTheSameTextAgainRestartsTheFadeIn) {
    banner("À toi !");
    run_for(0.5);
    const Main::BannerBox b = m._banner_box();
    // The box follows its text and is centred: 284 plus half of 72 is 320. Its usual height on the
    // screen is y 110.
    EXPECT_EQ(b.box, (Rect{284, 110, 72, 24}));
    EXPECT_DOUBLE_EQ(b.alpha, 1.0);
    EXPECT_TRUE(near(px(284, 115), 0x6b5a8e)) << "the banner's frame";
    dump("banner");

    banner("À toi !");
    // No frame has run since the second banner. Asking for the box is enough to notice the new
    // number, move the old box into banner_old and start the new one at 0.
    const Main::BannerBox again = m._banner_box();
    EXPECT_NEAR(again.alpha, 0.0, 1e-9) << "a new banner fades in from nothing";
    EXPECT_DOUBLE_EQ(m.hud.banner_old.alpha, 1.0) << "the old one fades out over it";
    run_for(0.1);
    // A tenth of a second brings it about halfway, so the half second waited above was ample for a
    // full fade.
    EXPECT_NEAR(m._banner_box().alpha, 0.5, 0.1);
}

// The banner had 1.4 s and has used 0.3, so by itself it would last about another second. The
// enemy's card takes its place on the screen, and the banner has to be gone early.
TEST_F(Hud, AnEnemyCardClearsAnUpperBannerWithin015s) {
    banner("Le vent tourne");
    run_for(0.3);
    ASSERT_GT(m._banner_box().alpha, 0.9);

    m.stage.enemy_card = "chasse";
    m.stage.enemy_card_side = 1;
    m.stage.enemy_card_t = Main::ENEMY_CARD_TIME;
    step();
    // After one frame the banner must still be alive, otherwise it would vanish with a jump.
    EXPECT_GT(m.stage.banner_t, 0) << "it fades first";
    run_for(0.15);
    // Exactly 0 shows that the banner has ended. Being invisible with time left would let it
    // return once the card has gone.
    EXPECT_EQ(m.stage.banner_t, 0);
    EXPECT_EQ(m._banner_box().alpha, 0);
}

// The order decides. A banner already up is faded out by the card, but one that arrives while the
// card is showing is placed below it, at y 198 instead of 110, and lives its normal time.
TEST_F(Hud, ABannerAssignedDuringTheCardSitsUnderIt) {
    m.stage.enemy_card = "chasse";
    m.stage.enemy_card_side = 1;
    m.stage.enemy_card_t = Main::ENEMY_CARD_TIME;
    run_for(0.4);
    banner("À toi !");
    run_for(0.4);
    const Main::BannerBox b = m._banner_box();
    EXPECT_EQ(b.box.y, 198);
    EXPECT_DOUBLE_EQ(b.alpha, 1.0);
    EXPECT_GT(m.stage.banner_t, 0);
    EXPECT_TRUE(near(px(284, 203), 0x6b5a8e)) << "the banner's frame, low";
    // The card is full width, at 320 - 39, from y 88.
    EXPECT_TRUE(near(px(281, 120), 0x1a1423, 12) || !dark(px(290, 120)));
    EXPECT_TRUE(near(px(286, 185), 0x1a1229, 12)) << "the caption plate";
    dump("card_banner");
}

TEST_F(Hud, TheCaptionSaysWhenTheNetsHeld) {
    both([](GameState& s) { s.ship(0).nets = true; });
    const CardId id = Cards::id_of("abordage");
    // Makes sure the nets really bring the value to 0, because the caption's special wording
    // depends on it.
    ASSERT_EQ(m.shown->card_value(1, id), 0) << "nets stop a boarding";
    m.stage.enemy_card = "abordage";
    m.stage.enemy_card_side = 1;
    m.stage.enemy_card_t = Main::ENEMY_CARD_TIME;
    run_for(0.3);
    // The value is the one first seen, whatever the match does meanwhile.
    both([](GameState& s) { s.ship(0).nets = false; });
    step();
    // With the nets gone, the same card would now be worth something. The HUD keeps the value from
    // the card's first appearance, so the caption does not change while it is being read.
    EXPECT_EQ(m.hud.card_v, 0);
    const double lw = CardArt::text_w("L'ennemi a joué : tes filets tiennent") + 8;
    const int left = static_cast<int>(std::floor(320 - lw / 2));
    // The letters are not read back. The plate is as wide as its text plus 8, so finding its frame
    // at this pixel, and not one pixel further left, shows that a text of the expected width was
    // drawn.
    EXPECT_TRUE(near(px(left, 188), 0x6b5a8e, 8)) << left;
    EXPECT_FALSE(near(px(left - 1, 188), 0x6b5a8e, 8));
}

// A fall from 20 to 14 leaves cells 14 to 19 pale, so the player sees how much was lost. The ghost
// first stands still and then shrinks from its upper end down to the new hull.
TEST_F(Hud, HullFallShowsAGhostThatHoldsThenDrains) {
    both([](GameState& s) { s.ship(0).coque = 20; });
    m.view.gauge_fill[0] = -1;  // settled at 20, no older ghost
    run_for(0.2);
    both([](GameState& s) { s.ship(0).coque = 14; });
    const auto cell = [&](int k) { return px(51 + 4 * k + 1, 20); };
    // By the glint's formula, t = 3 puts it at cell 83, far beyond the 30 cells, and it stays out
    // of sight for the rest of this test.
    m.t = 3.0;  // no glint near the cells looked at
    step();
    for (int k = 14; k < 20; ++k) EXPECT_TRUE(pale(cell(k))) << k;
    EXPECT_FALSE(pale(cell(13)));
    EXPECT_FALSE(pale(cell(20)));
    run_for(0.3);
    for (int k = 14; k < 20; ++k) EXPECT_TRUE(pale(cell(k))) << "still held " << k;
    // 0.15 s of drain at 18 a second: two and a bit cells gone.
    run_for(0.2);
    // Draining 2.7 cells brings the ghost from 20 down to about 17.3: cell 15 is still covered and
    // cell 19 is not.
    EXPECT_TRUE(pale(cell(15)));
    EXPECT_FALSE(pale(cell(19)));
    // The rest, a little over 3 cells, needs less than 0.2 s at that speed, so 0.4 s finishes the
    // drain.
    run_for(0.4);
    for (int k = 14; k < 20; ++k)
        EXPECT_FALSE(pale(cell(k))) << "drained " << k << " " << m.view.gauge_fill[0] << " " << m.view.gauge_ghost[0];
    dump("ghost");
}

TEST_F(Hud, HullTurnsYellowAt15AndRedAt7) {
    struct Case {
        int64_t hull;
        uint32_t rgb;
    };
    // Each colour is tried on both sides of its limit: 16 and 15 for green to yellow, 8 and 7 for
    // yellow to red.
    for (const Case& c : {Case{16, 0x6fcf5a}, Case{15, 0xe8b923}, Case{8, 0xe8b923}, Case{7, 0xe2421a}}) {
        both([&](GameState& s) { s.ship(0).coque = c.hull; });
        // Without this the second row would draw the hull still moving from the first row's value,
        // perhaps with a ghost.
        m.view.gauge_fill = {-1, -1, -1, -1, -1, -1};
        m.t = 3.0;
        draw();
        // x 52 lies in the very first cell, which is filled in all four cases.
        EXPECT_TRUE(near(px(52, 20), c.rgb)) << c.hull;
    }
}

TEST_F(Hud, GaugeWidthsAndTheValueTextPlace) {
    both([](GameState& s) {
        s.ship(0).coque = 30;
        s.ship(0).gold = 50;
    });
    m.view.gauge_fill = {-1, -1, -1, -1, -1, -1};
    m.t = 3.0;
    draw();
    // Hull, 30 cells of 3 at a pitch of 4: 119 pixels from x 51.
    EXPECT_TRUE(near(px(51, 20), 0x6fcf5a));
    // The last cell has no gap after it: 30 * 4 - 1 = 119, so the fill ends at 51 + 118 = 169.
    EXPECT_TRUE(near(px(169, 20), 0x6fcf5a));
    EXPECT_FALSE(near(px(170, 20), 0x6fcf5a));
    // Gold, 50 cells of 2 in touching tens one pixel apart: 104 pixels.
    EXPECT_TRUE(near(px(154, 44), 0xe8b923));
    EXPECT_FALSE(near(px(155, 44), 0xe8b923));
    EXPECT_FALSE(near(px(71, 44), 0xe8b923)) << "the gap after ten cells";
    EXPECT_TRUE(near(px(72, 44), 0xe8b923));
    // The value text starts 123 pixels after the first cell, at x 174.
    const auto ink_in = [&](int x0, int x1, int y0, int y1) {
        // The limits are included. Any pixel with enough red and green counts as ink, which finds
        // the pale value text without depending on which digits it shows.
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (px(x, y).r + px(x, y).g > 250) return true;
        return false;
    };
    // Both gauges end at different places, yet their values begin at the same x 174. The empty
    // strip before it shows that neither text has slipped to the left.
    EXPECT_FALSE(ink_in(170, 173, 17, 25));
    EXPECT_TRUE(ink_in(174, 178, 17, 25));
    EXPECT_FALSE(ink_in(155, 173, 41, 49));
    EXPECT_TRUE(ink_in(174, 178, 41, 49));
}

// A marker shows a family's colour and not a card, so swapping Chasse for Mortier, both of one
// family, must not look like a change. Animating it would also tell the player that the foe's
// hidden card is another one.
TEST_F(Hud, AKeptMarkerOfTheSameFamilyIsNotReanimated) {
    // The foe's kept cards are public: side 1's markers follow its kept list.
    const CardId a = Cards::id_of("chasse"), b = Cards::id_of("mortier"), e = Cards::id_of("chanson");
    ASSERT_EQ(Cards::fam(a), Cards::fam(b));
    ASSERT_NE(Cards::fam(a), Cards::fam(e));
    both([&](GameState& s) {
        s.hands[1][0] = a;
        // The kept list holds the position 0, so replacing hands[1][0] below changes the kept card
        // without touching the list.
        s.kept[1].clear();
        s.kept[1].push_back(0);
    });
    draw();
    const double t0 = m.t;
    ASSERT_EQ(m.hud.kept_shown[1].size(), 1u);
    // The time stored with the marker is when it began to grow. It serves as the test's witness:
    // unchanged means no new animation.
    EXPECT_EQ(m.hud.kept_shown[1][0].time, t0);
    run_for(0.3);
    const auto side1 = [&] {
        int n = 0;
        // The rectangles of both sides share one list, so the foe's are picked out by their side.
        for (const auto& k : m.scr.kept_rects) n += k.side == 1;
        return n;
    };
    EXPECT_EQ(side1(), 1);
    EXPECT_EQ(m.scr.kept_rects[0].r, (Rect{618, 72, 14, 19}));
    EXPECT_EQ(m.scr.kept_rects[0].card, NO_CARD) << "the foe's card ids stay hidden";

    both([&](GameState& s) { s.hands[1][0] = b; });
    step();
    EXPECT_EQ(m.hud.kept_shown[1][0].time, t0);
    EXPECT_TRUE(m.hud.kept_gone[1].empty());
    EXPECT_EQ(side1(), 1);

    both([&](GameState& s) { s.hands[1][0] = e; });
    step();
    // A new family is treated as one marker leaving and another arriving: the old one goes to
    // kept_gone with its family for the closing animation, and the new one starts now.
    EXPECT_EQ(m.hud.kept_shown[1][0].time, m.t);
    ASSERT_EQ(m.hud.kept_gone[1].size(), 1u);
    EXPECT_EQ(m.hud.kept_gone[1][0].family, Cards::fam(a));
    EXPECT_EQ(side1(), 0) << "a growing marker has no hot area yet";
    run_for(0.25);
    // A quarter of a second is enough for both movements, after which the new marker can be
    // pointed at again.
    EXPECT_TRUE(m.hud.kept_gone[1].empty());
    EXPECT_EQ(side1(), 1);
}

TEST_F(Hud, TheDangerSquareBlinksRedInAMutiny) {
    both([](GameState& s) {
        ShipRecord& sh = s.ship(0);
        sh.mutiny = true;
        // Twelve sailors are well above the danger limit of 5, so it is the mutiny alone that
        // lights the square. The other fields are cleared to keep the neighbouring squares quiet.
        sh.moral = 12;
        sh.leaks = 0;
        sh.fire = 0;
        sh.charge = 0;
        sh.nets = false;
    });
    // The player's squares start at x 11, 16 apart. Number 3 begins at 59, and one pixel more
    // lands inside its border.
    const int x = 4 + 7 + 16 * 3 + 1, y = 52;
    m.t = 9.7;
    draw();
    dump("mutiny");
    EXPECT_TRUE(near(px(x, y), 0xc02a1a)) << int(px(x, y).r) << "," << int(px(x, y).g) << "," << int(px(x, y).b);
    // The two instants fall in the bright and the dull half of the blink.
    m.t = 10.1;
    draw();
    EXPECT_TRUE(near(px(x, y), 0x7a2820));
    // Without the mutiny, with 12 sailors, the square is off.
    both([](GameState& s) { s.ship(0).mutiny = false; });
    draw();
    EXPECT_TRUE(near(px(x, y), 0x24180e));
}

TEST_F(Hud, AStatusTurningOnPulses) {
    both([](GameState& s) { s.ship(1).fire = 2; });
    step();
    ASSERT_EQ(m.view.status_pulse.size(), 12u);
    // The list holds six squares for each side, so the foe's number 5, the fire, is at 6 + 5.
    EXPECT_GT(m.view.status_pulse[6 + 5], 0.5);
    run_for(0.7);
    // The pulse must end at exactly 0 and not just become small, so the square is at rest again.
    EXPECT_EQ(m.view.status_pulse[6 + 5], 0);
}

// The texts are asked for directly, without drawing. A tooltip depends on the side (tes or ses),
// on whether the square is lit, which adds "(carré éteint)" when it is not, and on the counts,
// with singular and plural.
TEST_F(Hud, StatusTooltipsInFrench) {
    both([](GameState& s) {
        ShipRecord& me = s.ship(0);
        // 21 sailors give +2, one for each full ten. The foe's 4 give nothing, so the same square
        // is off on his side.
        me.moral = 21;
        me.fire = 2;
        me.leaks = 0;
        me.mutiny = false;
        me.abri = 0;
        me.nets = false;
        ShipRecord& foe = s.ship(1);
        foe.moral = 4;
        foe.abri = 1;
        foe.mutiny = false;
        foe.nets = true;
        foe.leaks = 3;
    });
    struct Case {
        int side, k;
        const char* want;
    };
    const Case cases[] = {
        {0, 0, "PUISSANCE +2 : +1 à tes cartes par 10 marins (+3 au plus)."},
        {1, 0, "PUISSANCE : +1 à ses cartes par 10 marins (+3 au plus). (carré éteint)"},
        {0, 1, "CHARGE DOUBLE : la prochaine carte Canons compte double. Posée par la Double charge. (carré éteint)"},
        {0, 2, "FILETS : le prochain abordage ennemi échoue. Tendus par la carte Filets. (carré éteint)"},
        {1, 2, "FILETS : ton prochain abordage échouera (il les arrachera)."},
        {0, 3, "ÉQUIPAGE EN DANGER : 5 marins ou moins ; à 0, un tour perdu au port. (carré éteint)"},
        {1, 3,
         "ÉQUIPAGE EN DANGER : 5 marins ou moins ; à 0, un tour perdu au port. Recrues à l'abri encore 1 tour : il lui "
         "reste au moins 1 marin."},
        {1, 4, "VOIES D'EAU (3) : -1 coque chacune par tour. Le Charpentier en ferme une, les Calfats toutes."},
        {0, 4, "VOIES D'EAU : -1 coque chacune par tour. Le Charpentier en ferme une, les Calfats toutes. (carré éteint)"},
        {0, 5, "INCENDIE (encore 2 tours) : -1 coque et -1 marin par tour. Les Seaux d'eau l'éteignent."},
    };
    for (const Case& c : cases) EXPECT_EQ(m._status_tip(c.side, c.k), c.want) << c.side << " " << c.k;

    // A mutiny takes over the whole text: the 2 turns of shelter are not mentioned until it is
    // cleared below, with the crew at 3.
    both([](GameState& s) {
        s.ship(0).mutiny = true;
        s.ship(0).abri = 2;
        s.ship(1).nets = false;
    });
    EXPECT_EQ(m._status_tip(0, 3),
              "PLUS UN MARIN : le prochain tour est perdu, le navire rentre au port recruter 2 marins.");
    EXPECT_EQ(m._status_tip(1, 2), "FILETS : s'il en tend, ton prochain abordage échouera. (carré éteint)");
    both([](GameState& s) { s.ship(0).mutiny = false; s.ship(0).moral = 3; });
    EXPECT_EQ(m._status_tip(0, 3),
              "ÉQUIPAGE EN DANGER : 5 marins ou moins ; à 0, un tour perdu au port. Recrues à l'abri encore 2 tours : il "
              "te reste au moins 1 marin.");
}

TEST_F(Hud, StormNoteFromSixHalfTurnsBefore) {
    // One half-turn too early. The screen was cleared to black, so a black pixel at the note's
    // place means nothing was drawn there.
    both([](GameState& s) { s.clock = s.storm_at - 7; });
    draw();
    EXPECT_TRUE(near(px(320, 86), 0x000000, 2)) << "no note yet";
    both([](GameState& s) { s.clock = s.storm_at - 6; });
    draw();
    EXPECT_TRUE(near(px(320, 85), 0x6b5a8e, 8)) << "the note's frame";
    dump("storm");
}

TEST_F(Hud, TheEndPanelHidesTheSquaresItCovers) {
    both([](GameState& s) { s.winner = 0; });
    // Accepts the three resting colours of a square, off or lit, so the check asks whether a
    // square is drawn at all and not what it says.
    const auto square = [&](int x) {
        const Rgba8 p = px(x + 1, 52);
        return near(p, 0x24180e) || near(p, 0x2f6a3a) || near(p, 0x7a2820);
    };
    draw();
    // With the match won but the panel not yet up, the foe's first square is still visible. This
    // shows that the mode hides it and not the winner.
    EXPECT_TRUE(square(439));
    m.mode = Mode::end;
    draw();
    // Side 1's squares lie under the end panel; side 0's do not.
    EXPECT_FALSE(square(439));
    EXPECT_TRUE(square(11));
}

// Everything at once, to catch parts that disturb each other. The expected pixels are spread over
// the triangle, the flag square and the status row.
TEST_F(Hud, CounterFamilyFlagAndStatusesOfABusyFight) {
    both([](GameState& s) {
        s.ship(1).last_fam = Cards::CANONS;  // Aventure beats Canons: its node gets the tag
        s.ship(0).pavillon = PAV_ROUGE;
        s.ship(0).fire = 2;
        s.ship(1).leaks = 3;
        s.ship(1).coque = 12;
        s.ship(0).gold = 23;
        s.kept[1].clear();
        s.kept[1].push_back(0);
    });
    // The pulse is still running when the last frame ends, 0.5 of its 0.6 s used, so the triangle
    // is drawn in the middle of it.
    m.stage.tri_pulse = Cards::EQUIPAGE;
    m.stage.tri_pulse_t = 0.6;
    run_for(0.5);
    m.t = 20.1;  // the counter node's frame in its gold phase
    draw();
    dump("busy");
    // The "+2" tag at the Aventure node's (-8, 9): a gold frame over 2a2008.
    EXPECT_TRUE(near(px(286, 71), 0xe8b923));
    EXPECT_TRUE(near(px(287, 72), 0x2a2008));
    // The counter node's frame blinks gold.
    EXPECT_TRUE(near(px(286, 60), 0xe8b923));
    // The red battle flag's cloth in the flag square at (107, 51).
    const ShipArt::PavStyle* red = ShipArt::pav_style("rouge");
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(near(px(112, 55), Rgba8::of(red->field).r << 16 | Rgba8::of(red->field).g << 8 | Rgba8::of(red->field).b));
    // Fire on with its count: a bad square, the digit 2 in white.
    EXPECT_TRUE(near(px(4 + 7 + 80 + 1, 52), 0x7a2820));
    // Only for the picture: nothing below is checked, so an ordinary run skips the extra frames.
    if (std::getenv("FULGADES_HUD_DUMP")) {
        m.stage.enemy_card = "abordage";
        m.stage.enemy_card_t = 1.5;
        banner("L'ennemi passe : +1 or");
        run_for(0.3);
        m.redraw();
        m._draw_hud();
        dump("busy_scene");
    }
}

}  // namespace
