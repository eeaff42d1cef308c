// The hand strip: the layout of the cards, the redeal motion, the frames and
// the keep veil, the card tooltip and its cache, and the message line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/card_art.h"
#include "fake_host.h"
#include "game/main.h"

namespace {

uint32_t px(const Main& m, int x, int y) {
    const uint8_t* p = m.frame_pixels() + (static_cast<size_t>(y) * Geo::W + static_cast<size_t>(x)) * 4;
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

constexpr uint32_t STRIP = 0x2a1a10;
constexpr uint32_t SHADOW = 0x1b110a;  // a card's shadow on the strip

struct Hand : ::testing::Test {
    FakeHost host;
    Main m{host};

    void SetUp() override {
        start_passive(m);
        start_duel(m, 4242, 0);
        m.t = 100;  // well after any redeal
    }

    // The live hand of side 0 made of these cards, the screen showing it.
    void deal(const std::vector<std::string>& ids) {
        m.g->hands[0].clear();
        for (const auto& id : ids) m.g->hands[0].push_back(Cards::id_of(id));
        m.g->kept[0].clear();
        sync();
    }
    void sync() { m.shown = std::make_unique<GameState>(m.g->clone()); }
    void clear() { m.screen.canvas().fill_rect({0, 0, Geo::W, Geo::H}, Color::rgb(0x000000)); }
    // The hand over the scene, for the pictures.
    void draw_over_scene() {
        m.redraw();
        m._draw_hand();
        m._draw_card_tip();
        m._draw_message();
    }
    void draw() {
        clear();
        m._draw_hand();
        m._draw_card_tip();
        m._draw_message();
    }
    bool has_line(const CardTip& tip, const std::string& text) {
        return std::any_of(tip.lines.begin(), tip.lines.end(), [&](const auto& l) { return l.text == text; });
    }
    // The tooltip text with its wrapped lines joined back with spaces.
    std::string joined(const CardTip& tip) {
        std::string s;
        for (const auto& l : tip.lines) (s += l.text) += ' ';
        return s;
    }
    void shoot(const char* name) {
        // Developer pictures: HAND_SHOT_DIR=/some/dir writes PPM frames to look at.
        const char* dir = std::getenv("HAND_SHOT_DIR");
        if (!dir) return;
        const std::string path = std::string(dir) + "/" + name + ".ppm";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6\n%d %d\n255\n", Geo::W, Geo::H);
        for (int i = 0; i < Geo::W * Geo::H; ++i) std::fwrite(m.frame_pixels() + 4 * i, 1, 3, f);
        std::fclose(f);
    }
};

const std::vector<std::string> EIGHT = {"chasse", "mortier", "rames", "chanson", "gaffe", "sabotage", "cale", "filets"};

TEST(HandLayout, CardsAreCentredWithTheirGap) {
    struct Case {
        int i, n;
        double x;
    };
    for (const Case c : {Case{0, 8, 1}, Case{7, 8, 561}, Case{0, 7, 41}, Case{6, 7, 521}, Case{0, 1, 281},
                         Case{0, 5, 121}, Case{2, 3, 361}})
        EXPECT_EQ(Main::_hand_x(c.i, c.n), c.x) << c.i << " of " << c.n;
}

TEST_F(Hand, TheStripAndTheCardsSitWhereTheLayoutSays) {
    m.paused = true;  // no playable frames over the strip's lines
    for (const int n : {8, 7, 5, 3, 1}) {
        deal(std::vector<std::string>(EIGHT.begin(), EIGHT.begin() + n));
        m.hand.card_lift.assign(static_cast<size_t>(n), 0.0);
        draw();
        EXPECT_EQ(px(m, 0, 262), 0x6b4226u);
        EXPECT_EQ(px(m, 0, 263), 0x6b4226u);
        for (int i = 0; i < n; ++i) {
            const int x = static_cast<int>(Main::_hand_x(i, n));
            EXPECT_EQ(m._card_pos(i).y, 267);
            // Every card covers its own box and leaves the gap before it bare.
            EXPECT_NE(px(m, x, 300), STRIP) << n << " cards, card " << i;
            EXPECT_NE(px(m, x + 77, 300), STRIP) << n << " cards, card " << i;
            EXPECT_NE(px(m, x + 39, 267), STRIP) << n << " cards, card " << i;
            // (the card before casts its shadow into the gap)
            const uint32_t gap = px(m, x - 1, 300);
            EXPECT_TRUE(gap == STRIP || gap == SHADOW) << n << " cards, card " << i << ": " << std::hex << gap;
            EXPECT_EQ(px(m, x + 39, 266), 0x1c110au) << n << " cards, card " << i;
        }
        if (n < 8) {
            EXPECT_EQ(px(m, 0, 300), STRIP);
            EXPECT_EQ(px(m, 0, 266), 0x1c110au);
        }
    }
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    draw();
    shoot("hand_rest");
}

TEST_F(Hand, AnOwnMoveKeepingTwoSlidesThemAndRaisesTheRest) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    m.hand.old_hand.clear();
    for (const char* id : {"rouges", "grace", "chasse", "rhum", "solde", "abordage", "mortier", "plongeur"})
        m.hand.old_hand.push_back(Cards::id_of(id));
    m.hand.old_skip = 5;
    m.hand.keep_slide = {2, 0, 6, 1};
    const double t0 = 100;
    m.hand.redeal_t = t0;
    struct Case {
        double at;
        int card;
        double x, y;
    };
    const double from0 = Main::_hand_x(2, 8), from1 = Main::_hand_x(6, 8);
    for (const Case c : {
             Case{0.0, 0, from0, 267}, Case{0.15, 0, from0, 267}, Case{0.15, 1, from1, 267},
             Case{0.7, 0, 1, 267}, Case{0.7, 1, 81, 267},
             Case{0.72, 1, 81, 267},  // a kept card does not dip with the rising ones
             Case{0.4, 2, 161, 367}, Case{0.55, 3, 241, 364}, Case{0.68, 7, 561, 367},
             Case{0.98, 7, 561, 267}, Case{0.98, 2, 161, 267}}) {
        m.t = t0 + c.at;
        const Vec2 p = m._card_pos(c.card);
        EXPECT_EQ(p.x, c.x) << "card " << c.card << " at " << c.at;
        EXPECT_EQ(p.y, c.y) << "card " << c.card << " at " << c.at;
    }
    m.t = t0 + 0.425;  // halfway through the slide
    EXPECT_EQ(m._card_pos(0).x, std::round((from0 + 1) / 2));
    // Old cards sink over 0.3 s.
    m.t = t0 + 0.15;
    EXPECT_EQ(m._old_card_pos(0).y, 317);
    m.t = t0 + 0.3;
    EXPECT_EQ(m._old_card_pos(4).y, 367);
    EXPECT_EQ(m._old_card_pos(4).x, 321);
    EXPECT_TRUE(m._slides_from(2));
    EXPECT_FALSE(m._slides_from(0));

    // Early in the sinking: the played card is not among the old ones drawn.
    m.t = t0 + 0.1;
    draw();
    shoot("hand_redeal");
    EXPECT_EQ(px(m, 440, 339), STRIP);  // where the played card would be
    EXPECT_NE(px(m, 360, 339), STRIP);  // old card 4 sinks there
    EXPECT_NE(px(m, 200, 300), STRIP);  // kept card 0 waits at its old place
}

TEST_F(Hand, AMoveThatEndsTheMatchRaisesNothing) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    m.hand.old_hand.assign(m.g->hands[0].begin(), m.g->hands[0].end());
    m.hand.old_skip = 0;
    m.hand.hand_gone = true;
    m.hand.redeal_t = 100;
    for (const double at : {0.2, 1.0, 5.0}) {
        m.t = 100 + at;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(m._card_pos(i).y, 367) << i << " at " << at;
    }
    m.t = 101;
    draw();
    for (int x = 0; x < Geo::W; x += 7) EXPECT_EQ(px(m, x, 300), STRIP) << x;
}

TEST_F(Hand, TheLiftArrayNeverReachesPastAHandDealtSinceTheFrameStep) {
    deal(EIGHT);
    m.hand.hover_card = 6;
    // The hover follows the mouse: on card 6 of eight, and of seven.
    host.mx = 550;
    host.my = 300;
    host.run(m, 20);
    ASSERT_EQ(m.hand.card_lift.size(), 8u);
    // A move from the link refills the hand between the frame step and the redraw.
    m.g->hands[0].erase_at(7);
    host.run(m, 1);
    ASSERT_EQ(m.hand.card_lift.size(), 7u);
    m.hand.card_lift.shrink_to_fit();
    m.g->hands[0].push_back(Cards::id_of("filets"));
    m.g->hands[0].push_back(Cards::id_of("gaffe"));
    sync();
    EXPECT_EQ(m._card_pos(6).y, 262);  // the hovered card is lifted
    EXPECT_EQ(m._card_pos(7).y, 267);
    EXPECT_EQ(m._card_pos(8).y, 267);
    m.hand.hover_card = 8;
    draw();
}

TEST_F(Hand, PlayableCardsAreFramedOnlyWhileThePlayerCanAct) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    ASSERT_TRUE(m._can_act());
    ASSERT_TRUE(m.shown->can_play(0, m.g->hands[0][0]));
    draw();
    EXPECT_NE(px(m, 0, 300), STRIP);  // the outer frame, one pixel left of card 0
    m.paused = true;
    EXPECT_FALSE(m._can_act());
    draw();
    EXPECT_EQ(px(m, 0, 300), STRIP);
    m.paused = false;
    m.stage.busy = true;
    EXPECT_FALSE(m._can_act());
    m.stage.busy = false;
    m.g->current = 1;
    EXPECT_FALSE(m._can_act());
}

TEST_F(Hand, ACounterCardGetsTheInnerGoldFrameAndTheAdvisedCardABlueOne) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    m.t = 100.5;  // the frames' pulse is well up
    draw();
    const uint32_t plain_in = px(m, 2, 300), plain_out = px(m, 0, 300), plain_song = px(m, 242, 300);
    m.g->ship(1).last_fam = Cards::EQUIPAGE;  // Canons beat Équipage: the first card counters
    sync();
    ASSERT_GT(m.shown->value_parts(0, m.g->hands[0][0]).contre, 0);
    ASSERT_EQ(m.shown->value_parts(0, m.g->hands[0][3]).contre, 0);
    draw();
    EXPECT_NE(px(m, 2, 300), plain_in);
    EXPECT_NE(px(m, 0, 300), plain_out);
    EXPECT_EQ(px(m, 242, 300), plain_song);  // the song does not counter: no inner frame
    const uint32_t gold = px(m, 0, 300);
    m.hand.advice_card = 0;
    draw();
    const uint32_t advised = px(m, 0, 300);
    EXPECT_GT(advised & 0xff, (gold & 0xff) + 20);  // pale blue over the gold frame
    EXPECT_LT(advised >> 16, gold >> 16);
}

TEST_F(Hand, TheKeepVeilLabelsTheHoveredCard) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    m.hand.hover_card = 2;
    draw();
    const Vec2 p = m._card_pos(2);
    const int x = static_cast<int>(p.x) + 10, y = static_cast<int>(p.y) + 20;
    const uint32_t bare = px(m, x, y);
    m.hand.keep_mode = true;
    draw();
    shoot("hand_keep");
    const uint32_t veiled = px(m, x, y);
    const auto chan = [](uint32_t c, int s) { return static_cast<double>((c >> s) & 0xff); };
    const double want[3] = {0.6 * 255, 0.45 * 255, 0.1 * 255};
    for (int k = 0; k < 3; ++k) {
        const int s = 16 - 8 * k;
        EXPECT_NEAR(chan(veiled, s), chan(bare, s) * 0.65 + want[k] * 0.35, 2.0) << k;
    }
    // "garder", then "rendre" once kept: the label's pixels differ.
    std::vector<uint32_t> garder, rendre;
    for (int xx = static_cast<int>(p.x); xx < p.x + 78; ++xx) garder.push_back(px(m, xx, static_cast<int>(p.y) + 50));
    m.hand.keep_sel = {2};
    draw();
    for (int xx = static_cast<int>(p.x); xx < p.x + 78; ++xx) rendre.push_back(px(m, xx, static_cast<int>(p.y) + 50));
    EXPECT_NE(garder, rendre);
    EXPECT_EQ(m._kept_marks().size(), 1u);
}

TEST_F(Hand, TheKeptMarksFollowTheLiveMatchOutsideTheOwnTurn) {
    deal(EIGHT);
    m.hand.keep_sel = {1};
    m.g->kept[0].push_back(4);
    ASSERT_EQ(m._kept_marks().size(), 1u);
    EXPECT_EQ(m._kept_marks()[0], 1);
    m.g->current = 1;
    ASSERT_EQ(m._kept_marks().size(), 1u);
    EXPECT_EQ(m._kept_marks()[0], 4);
}

TEST_F(Hand, AHotSeatHandBeforeTheHelmShowsBacksAndNoTooltip) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    m.game_kind = GameKind::deux;
    m.hotseat = true;
    m.g->current = 1;
    m.hand.hover_card = 3;
    draw();
    Screen back;
    back.canvas().fill_rect({0, 0, Geo::W, Geo::H}, Color::rgb(0));
    CardArt::draw_back(back.canvas(), {241, 267});
    for (int y = 267; y < 267 + 92; y += 5)
        for (int x = 241; x < 241 + 78; x += 5) {
            const uint8_t* a = back.pixels() + (static_cast<size_t>(y) * Geo::W + x) * 4;
            ASSERT_EQ(px(m, x, y), (uint32_t{a[0]} << 16) | (uint32_t{a[1]} << 8) | a[2]) << x << "," << y;
        }
    EXPECT_EQ(m.hand.tip_builds, 0);
    for (int y = 0; y < 262; y += 3) ASSERT_EQ(px(m, 321, y), 0u) << y;  // no tooltip above
}

TEST_F(Hand, TheTooltipSitsAboveItsCardWithItsTitle) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    struct Case {
        int card;
        int x;
    };
    for (const Case c : {Case{0, 4}, Case{3, 176}, Case{7, 428}}) {
        m.hand.hover_card = c.card;
        clear();
        m._draw_card_tip();
        EXPECT_EQ(px(m, c.x - 1, 200), 0u) << c.card;
        EXPECT_NE(px(m, c.x, 200), 0u) << c.card;
        EXPECT_NE(px(m, c.x + 207, 200), 0u) << c.card;
        EXPECT_EQ(px(m, c.x + 208, 200), 0u) << c.card;
        // The panel ends 4 pixels above the card.
        EXPECT_NE(px(m, c.x + 100, 262), 0u) << c.card;
        EXPECT_EQ(px(m, c.x + 100, 263), 0u) << c.card;
    }
    m.hand.hover_card = 1;
    const CardTip& tip = m._card_tip(1);
    EXPECT_EQ(tip.title, "Mortier · Canons · 1 or");
    EXPECT_TRUE(has_line(tip, "Clic droit : la garder pour le tour suivant."));
    EXPECT_NE(joined(tip).find("Jouée, elle donne +2 à la prochaine carte Aventure ennemie."), std::string::npos)
        << joined(tip);
    draw_over_scene();
    shoot("hand_tip");
}

TEST_F(Hand, TheBakedTooltipLooksAsIfWrittenOnThePanel) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    m.hand.hover_card = 3;
    clear();
    m._draw_card_tip();
    std::vector<uint32_t> baked;
    for (int y = 0; y < 262; ++y)
        for (int x = 176; x < 176 + 208; ++x) baked.push_back(px(m, x, y));
    const CardTip& tip = m.hand.tip;
    const double h = 22 + 10.0 * static_cast<double>(tip.lines.size());
    const double y0 = 267 - h - 4;
    clear();
    m._panel({176, y0, 208, h}, 0.92);
    m._txt({182, y0 + 12}, tip.title, tip.title_col);
    for (size_t k = 0; k < tip.lines.size(); ++k)
        m._txt({182, y0 + 24 + 10.0 * static_cast<double>(k)}, tip.lines[k].text, tip.lines[k].col);
    size_t i = 0;
    for (int y = 0; y < 262; ++y)
        for (int x = 176; x < 176 + 208; ++x, ++i)
            for (const int sh : {16, 8, 0})
                ASSERT_NEAR(static_cast<int>((baked[i] >> sh) & 0xff), static_cast<int>((px(m, x, y) >> sh) & 0xff), 1)
                    << x << "," << y;
}

TEST_F(Hand, ATooltipTallerThanTheRoomAboveItsCardStaysOnTheScreen) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    m.hand.card_lift[3] = 200;  // the card stands high: its tooltip would start above the screen
    m.hand.hover_card = 3;
    clear();
    m._draw_card_tip();
    EXPECT_NE(px(m, 280, 4), 0u);
    EXPECT_EQ(px(m, 280, 3), 0u);
}

TEST_F(Hand, TheRightClickHintStopsAfterFiveMatchesAndAKeptCardSaysSo) {
    deal(EIGHT);
    m.settings.played = 9;
    m.settings.hints_since = 4;
    EXPECT_TRUE(has_line(m._card_tip(0), "Clic droit : la garder pour le tour suivant."));
    m.settings.played = 10;
    EXPECT_FALSE(has_line(m._card_tip(0), "Clic droit : la garder pour le tour suivant."));
    m.hand.keep_sel = {0};
    EXPECT_NE(joined(m._card_tip(0)).find(
                  "Gardée : elle reste dans ta main au tour suivant. Clic droit : ne plus la garder."),
              std::string::npos);
}

TEST_F(Hand, ACappedValueGivesItsReasonAndNoBonusLines) {
    deal({"charpentier", "chasse"});
    m.g->ship(1).last_fam = Cards::CANONS;  // Aventure beats Canons: a counter bonus
    m.g->ship(0).coque = 12;
    sync();
    ASSERT_FALSE(m.shown->value_capped(0, m.g->hands[0][0]));
    const std::string open = joined(m._card_tip(0));
    EXPECT_NE(open.find("+2 contre : Aventure bat Canons (sa dernière carte)."), std::string::npos) << open;
    m.g->ship(0).coque = 29;
    sync();
    ASSERT_TRUE(m.shown->value_capped(0, m.g->hands[0][0]));
    const std::string capped = joined(m._card_tip(0));
    EXPECT_NE(capped.find("Une jauge ne dépasse pas 30 : la carte ne donne que ça."), std::string::npos) << capped;
    EXPECT_EQ(capped.find("+2 contre"), std::string::npos) << capped;
}

TEST_F(Hand, AtFiftyGoldTheTooltipPlaysTheMatchOncePerShownState) {
    deal(EIGHT);
    m.g->ship(0).gold = 50;
    sync();
    m.hand.hover_card = 1;  // the mortar costs 1
    for (int i = 0; i < 30; ++i) {
        m._draw_card_tip();
        m.t += 1.0 / 60;
    }
    EXPECT_EQ(m.hand.tip_builds, 1);
    const std::string s = joined(m.hand.tip);
    EXPECT_NE(s.find("Tu retombes à 49 or : plus de cap sur le port."), std::string::npos) << s;
    // A new state on show builds it again, once.
    m.g->ship(0).gold = 51;
    sync();
    for (int i = 0; i < 30; ++i) m._draw_card_tip();
    EXPECT_EQ(m.hand.tip_builds, 2);
    EXPECT_EQ(joined(m.hand.tip).find("Tu retombes"), std::string::npos);
}

TEST_F(Hand, TheMessageLineGrowsUpFromTheStripAndFades) {
    deal(EIGHT);
    m.hand.card_lift.assign(8, 0.0);
    m._say("Impossible de jouer cette carte maintenant.", Color::rgb(0xff9a8a));
    EXPECT_EQ(m.line.message_t, 3.0);
    m.t += 1;
    draw_over_scene();
    shoot("hand_message");
    draw();
    const double w = std::ceil(CardArt::text_w("Impossible de jouer cette carte maintenant.")) + 14;
    const int x0 = static_cast<int>(std::floor(320 - w / 2));
    EXPECT_EQ(px(m, 320, 246), 0x6b5a8eu);  // top of the frame
    EXPECT_EQ(px(m, x0, 250), 0x6b5a8eu);
    EXPECT_EQ(px(m, 320, 245), 0u);
    EXPECT_EQ(px(m, x0 - 1, 250), 0u);
    EXPECT_EQ(px(m, 320, 259), 0x6b5a8eu);  // the box is h - 2 tall
    // The same text again does not fade in anew; another one does.
    const double start = m.line.message_start;
    m._say("Impossible de jouer cette carte maintenant.", Color::rgb(0xff9a8a), 4);
    EXPECT_EQ(m.line.message_start, start);
    m._say("Une autre.");
    EXPECT_EQ(m.line.message_start, m.t);
    // A long text wraps at 612 pixels and grows upward.
    std::string long_text;
    while (CardArt::text_w(long_text) < 700) long_text += "Le vent tourne et la houle se creuse. ";
    m._say(long_text);
    m.t += 1;
    ASSERT_EQ(m._message_lines().size(), 2u);
    draw();
    EXPECT_EQ(px(m, 320, 236), 0x6b5a8eu);
    EXPECT_EQ(px(m, 320, 235), 0u);
}

TEST_F(Hand, AMessageFadesInOverASixthOfASecond) {
    m._say("Bienvenue à bord");
    m.t += 1.0 / 12;
    clear();
    m._draw_message();
    const uint32_t c = px(m, 320, 246);
    // Half the frame over the box at 0.85 of a half.
    EXPECT_NEAR(static_cast<double>(c >> 16), 0x6b * 0.5 + 0x1a * 0.425 * 0.5, 1.5);
}

TEST_F(Hand, AMessageUnderAHoveredCardWaitsUntilTheMouseRests) {
    deal(EIGHT);
    m.hand.hover_card = 2;
    host.mx = 200;
    host.my = 300;
    host.run(m, 2);
    m._say("À toi de jouer.");
    // The mouse moves a little every frame: the message stays hidden and keeps its time.
    for (int i = 0; i < 120; ++i) {
        host.mx = 200 + (i % 2);
        host.run(m, 1);
    }
    EXPECT_TRUE(m._message_hidden());
    EXPECT_EQ(m.line.message_t, 3.0);
    clear();
    m._draw_message();
    EXPECT_EQ(px(m, 320, 246), 0u);
    // Still for 2.5 s: the message comes back over the card tooltip, and runs down.
    host.run(m, 160);
    EXPECT_FALSE(m._message_hidden());
    EXPECT_TRUE(m._message_wins());
    EXPECT_LT(m.line.message_t, 3.0);
    const int64_t builds = m.hand.tip_builds;
    draw();
    EXPECT_EQ(m.hand.tip_builds, builds);  // no tooltip while the message wins
    EXPECT_EQ(px(m, 320, 246), 0x6b5a8eu);
    // Off the cards the message runs down at once.
    m.hand.hover_card = -1;
    m._say("Cap sur le port !");
    host.mx = 10;
    host.my = 200;
    host.run(m, 30);
    EXPECT_NEAR(m.line.message_t, 2.5, 1e-6);
}

}  // namespace
