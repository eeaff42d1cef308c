// The end-of-match panel over a finished duel: its texts, what it leaves out
// when the parchment is full, the history it reads and its pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "art/card_art.h"
#include "fake_host.h"
#include "game/main.h"
#include "modes/campaign.h"
#include "modes/feats.h"
#include "rules/cards.h"

namespace {

HistEntry entry(int side, int64_t h0, int64_t h1, int64_t g0, int64_t g1, int64_t half, int64_t c0 = 0,
                int64_t c1 = 0, int64_t port = 0) {
    return {side, h0, h1, g0, g1, c0, c1, port, half};
}

struct EndPanel : ::testing::Test {
    FakeHost host;
    Main m{host};

    void SetUp() override {
        start_passive(m);
        start_duel(m, 4242, 0);
        host.run(m, 2);
    }

    // Ends the live match as the rules would, with this history.
    void finish(int winner, std::string_view reason, std::vector<HistEntry> hist) {
        m.g->winner = winner;
        m.g->end_reason = reason;
        m.g->hist = std::move(hist);
        m.endp = {};
        m.shown = std::make_unique<GameState>(m.g->clone());
        m.mode = Mode::end;
    }
    void draw(double since = 5) {
        m.endp.t0 = m.t - since;
        m.screen.begin_frame({0, 0, 0, 1});
        m.scr.clear();
        m._draw_end();
    }
    Rgba8 px(int x, int y) const { return m.screen.image().get(x, y); }
    bool has_button(std::string_view id, Rect r) const {
        for (const auto& b : m.scr.buttons)
            if (b.id.view() == id && b.r.x == r.x && b.r.y == r.y && b.r.w == r.w && b.r.h == r.h) return true;
        return false;
    }
};

TEST_F(EndPanel, TurnOfAnEntryIsHalfTheClockPlusOneOrOneWhenShort) {
    const HistEntry e = entry(0, 30, 30, 0, 0, 7);
    EXPECT_EQ(Main::_hist_turn(e), 4);
    const std::array<int64_t, 5> shorter{0, 30, 30, 0, 0};
    EXPECT_EQ(Main::_hist_turn(shorter), 1);
}

TEST_F(EndPanel, OneEntryGivesNoTurningPointAndNoGraphs) {
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    EXPECT_EQ(m._turning_point(), "");
    draw();
    // The graph boxes' fill would be 140e0a under the veil.
    const Rgba8 p = px(100, 340);
    EXPECT_LT(p.r + p.g + p.b, 5);
}

TEST_F(EndPanel, SinkingNamesTheWorstTurnTheLaterOnATie) {
    struct Case {
        bool hot;
        int me, winner;
        const char* want;
    };
    const std::vector<HistEntry> h = {entry(-1, 30, 30, 0, 0, 0), entry(0, 30, 22, 0, 0, 0),
                                      entry(1, 30, 22, 0, 0, 1), entry(0, 30, 14, 0, 0, 4),
                                      entry(1, 30, 10, 0, 0, 5), entry(0, 30, 0, 0, 0, 6)};
    const Case cases[] = {
        {false, 0, 0, "Le pire tour pour sa coque : -10, au tour 4."},
        {false, 1, 0, "Le pire tour pour ta coque : -10, au tour 4."},
    };
    for (const auto& c : cases) {
        m.hotseat = c.hot;
        m.me = c.me;
        finish(c.winner, "coule", h);
        EXPECT_EQ(m._turning_point(), c.want);
    }
    // Hot seat names the ship, its article turned into "du"/"des"/"de".
    m.hotseat = true;
    m.me = 0;
    finish(0, "coule", h);
    const std::pair<const char*, const char*> names[] = {
        {"Le Requin", "Le pire tour pour la coque du Requin : -10, au tour 4."},
        {"Les Trois Sœurs", "Le pire tour pour la coque des Trois Sœurs : -10, au tour 4."},
        {"La Mouette", "Le pire tour pour la coque de la Mouette : -10, au tour 4."},
        {"Fortune", "Le pire tour pour la coque de Fortune : -10, au tour 4."},
    };
    for (const auto& [name, want] : names) {
        m.g->ship(1).name = name;
        EXPECT_EQ(m._turning_point(), want);
    }
}

TEST_F(EndPanel, PlunderNamesTheLastTurnHeadedForPort) {
    const std::vector<HistEntry> h = {entry(-1, 30, 30, 0, 0, 0), entry(0, 30, 30, 50, 0, 2, 0, 0, 1),
                                      entry(1, 30, 28, 50, 0, 3), entry(0, 30, 28, 50, 4, 6, 0, 0, 1),
                                      entry(0, 30, 28, 50, 4, 7)};
    m.me = 0;
    finish(0, "butin", h);
    EXPECT_EQ(m._turning_point(), "Tour 4 : ton cap sur le port, qu'il n'arrête pas.");
    m.me = 1;
    EXPECT_EQ(m._turning_point(), "Tour 4 : son cap sur le port, que tu n'arrêtes pas.");
    m.hotseat = true;
    m.g->ship(0).name = "La Mouette";
    EXPECT_EQ(m._turning_point(), "Tour 4 : la Mouette met le cap sur le port, sans être arrêté.");
}

// A pass at 50 gold that moves nothing (the crew holds the ship in a
// mutiny) changes none of the rules' values: the history keeps the turn
// anyway, or the plunder's turning point names an older turn.
TEST_F(EndPanel, HistoryKeepsATurnHeadedForPortThatMovedNothing) {
    m.g->hist = {entry(-1, 30, 30, 0, 0, 0), entry(0, 30, 30, 50, 0, 2, 0, 0, 1), entry(1, 30, 30, 50, 0, 3)};
    m.g->turns_played = {1, 1};
    m._end_note();
    ASSERT_EQ(m.endp.hist.size(), 3u);
    // Side 0 passes again at 50: the rules take no entry.
    m.g->ship(0).gold = 50;
    m.g->turns_played = {2, 1};
    m.g->half_clock = 4;
    m._end_note();
    ASSERT_EQ(m.endp.hist.size(), 4u);
    EXPECT_EQ(m.endp.hist[3][0], 0);
    EXPECT_EQ(m.endp.hist[3][7], 1);
    EXPECT_EQ(m.endp.hist[3][8], 4);
    // The foe's turn brings the rules' own entry, then the plunder.
    m.g->hist.push_back(entry(1, 30, 29, 50, 0, 5));
    m.g->hist.push_back(entry(0, 30, 29, 50, 0, 6));
    m.g->turns_played = {2, 2};
    m.g->winner = 0;
    m.g->end_reason = "butin";
    m._end_note();
    ASSERT_EQ(m.endp.hist.size(), 6u);
    m.me = 0;
    EXPECT_EQ(m._turning_point(), "Tour 3 : ton cap sur le port, qu'il n'arrête pas.");
}

TEST_F(EndPanel, LessonsForABeatenPlayerOnly) {
    struct Case {
        const char* reason;
        int64_t my_counters, foe_counters;
        int winner;
        bool hot;
        const char* want;
    };
    const Case cases[] = {
        {"butin", 0, 0, 1, false, "Astuce : pille-le (abordage) avant ses 50 or."},
        {"coule", 1, 3, 1, false, "Astuce : joue ce qui bat sa dernière carte (+2)."},
        {"coule", 2, 3, 1, false, "Astuce : répare ta coque (Aventure) plus tôt."},
        {"coule", 0, 5, 0, false, ""},
        {"coule", 0, 5, 1, true, ""},
    };
    for (const auto& c : cases) {
        m.hotseat = c.hot;
        finish(c.winner, c.reason, {entry(-1, 30, 30, 0, 0, 0)});
        m.g->stats[0].counters = c.my_counters;
        m.g->stats[1].counters = c.foe_counters;
        EXPECT_EQ(m._lesson(), c.want) << c.reason << c.my_counters << c.foe_counters;
    }
}

TEST_F(EndPanel, FeatsLineNamesOneOrSeveralOrCountsThemWhenTooWide) {
    EXPECT_EQ(m._feats_line(), "");
    const auto ids = Feats::ids();
    m.endp.feats = {ids[0]};
    EXPECT_EQ(m._feats_line(), "Haut fait : " + Feats::name_of(ids[0]) + " !");
    m.endp.feats = {ids[0], ids[1]};
    EXPECT_EQ(m._feats_line(), "Hauts faits : " + Feats::name_of(ids[0]) + ", " + Feats::name_of(ids[1]) + " !");
    EXPECT_EQ(m._feats_line(20), "2 nouveaux hauts faits ! Vois-les au menu.");
}

TEST_F(EndPanel, RectangleGrowsForACampaignRewardOnly) {
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    EXPECT_EQ(m._end_rect().h, 206);
    m.game_kind = GameKind::campagne;
    m.settings.camp_offer = {"a", "b", "c"};
    const Rect r = m._end_rect();
    EXPECT_EQ(r.x, 110);
    EXPECT_EQ(r.y, 40);
    EXPECT_EQ(r.w, 420);
    EXPECT_EQ(r.h, 252);
    EXPECT_TRUE(m._reward_pending());
    m.settings.camp_picked = "reparer";
    EXPECT_FALSE(m._reward_pending());
}

TEST_F(EndPanel, ButtonsOfADuelAndOfTheDailyChallenge) {
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    draw();
    EXPECT_TRUE(has_button("rejouer", {210, 228, 100, 18}));
    EXPECT_TRUE(has_button("menu", {330, 228, 100, 18}));
    m.game_kind = GameKind::defi;
    draw();
    EXPECT_TRUE(has_button("rejouer", {160, 228, 96, 18}));
    EXPECT_TRUE(has_button("copier", {272, 228, 96, 18}));
    EXPECT_TRUE(has_button("menu", {384, 228, 96, 18}));
}

// "Copier le résultat" says it copied, in the footer where the button's own
// tip showed: a copy without a word looks like a button that does nothing.
TEST_F(EndPanel, TheCopiedLineShowsOverTheButtonsTip) {
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    m.game_kind = GameKind::defi;
    const auto copied_ink = [&] {
        int n = 0;
        for (int y = 300; y < 314; ++y)
            for (int x = 0; x < Geo::W; ++x) n += px(x, y) == Rgba8{0x9f, 0xe0, 0x8a, 255};
        return n;
    };
    draw();
    EXPECT_EQ(copied_ink(), 0);
    m._button("copier");
    draw();
    EXPECT_GT(copied_ink(), 40);
}

// The table's heads: the local player's column reads "Toi" in the blue of
// its graph line whichever side it sails.
TEST_F(EndPanel, HeadsFollowTheLocalSide) {
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    auto blue_at = [&](int x0) {
        for (int y = 112; y < 124; ++y)
            for (int x = x0; x < x0 + 30; ++x) {
                const Rgba8 p = px(x, y);
                if (p.b > p.r + 40) return true;
            }
        return false;
    };
    for (int side : {0, 1}) {
        m.me = side;
        draw();
        const int left_col = 130 + 26 + 136, right_col = left_col + 50;
        EXPECT_EQ(blue_at(left_col), side == 0) << side;
        EXPECT_EQ(blue_at(right_col), side == 1) << side;
    }
    // In hot seat "Gauche" is blue and "Droite" red, as the graphs draw them.
    m.hotseat = true;
    m.me = 1;
    draw();
    EXPECT_TRUE(blue_at(130 + 26 + 136));
    EXPECT_FALSE(blue_at(130 + 26 + 186));
}

TEST_F(EndPanel, FiguresCountUpRowAfterRow) {
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    // 0.6 s after the end the first row is half way: eased 0.75 of 20 is 15.
    m.g->stats[0].dmg = 20;
    // Digits are drawn in ink; compare the drawn figure against a fresh
    // drawing of the text "15" on an empty panel of the same frame.
    draw(0.6);
    const Image a = m.screen.image();
    m.g->stats[0].dmg = 15;
    draw(100);
    const Image b = m.screen.image();
    bool same = true;
    for (int y = 124; y < 136; ++y)
        for (int x = 290; x < 320; ++x)
            if (!(a.get(x, y) == b.get(x, y))) same = false;
    EXPECT_TRUE(same);
}

TEST_F(EndPanel, GraphsRevealAndPlotTheHistory) {
    finish(0, "coule",
           {entry(-1, 30, 30, 0, 0, 0), entry(0, 30, 15, 10, 0, 1), entry(1, 30, 0, 10, 0, 2)});
    draw(5);
    // Box fill 140e0a over the veil, framed, at (20, 318).
    const Rgba8 fill = px(30, 350);
    EXPECT_EQ(fill.r, 0x14);
    // Side 0's hull stays at 30: its blue line rides the top at y 322.
    const Rgba8 top = px(120, 322);
    EXPECT_GT(top.b, top.r);
    // Side 1's hull reaches 0 at x 302 on the base line's height.
    const Rgba8 low = px(302, 346);
    EXPECT_GT(low.r, low.b);
    // Before 0.4 s nothing is plotted.
    draw(0.2);
    const Rgba8 none = px(120, 322);
    EXPECT_FALSE(none.b > none.r + 30);
}

TEST_F(EndPanel, HoverSetsTheFooterIds) {
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0), entry(0, 30, 15, 10, 0, 1)});
    m.shell.mouse = {160, 131};
    draw();
    EXPECT_EQ(m.endp.hover_id, "fin_dmg");
    m.shell.mouse = {160, 175};
    draw();
    EXPECT_EQ(m.endp.hover_id, "fin_tours");
    m.shell.mouse = {400, 330};
    draw();
    EXPECT_EQ(m.endp.hover_id, "fin_or");
}

TEST_F(EndPanel, ParchmentFillsThePanelsRectangleOnly) {
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    draw();
    struct Probe {
        int x, y;
        bool in;
    };
    const Probe probes[] = {{135, 250, true}, {127, 250, false}, {505, 60, true}, {513, 60, false}, {300, 255, true}, {300, 261, false}};
    const Rgba8 ref = px(135, 250);
    for (const auto& p : probes) {
        const Rgba8 q = px(p.x, p.y);
        EXPECT_EQ(q == ref, p.in) << p.x << "," << p.y;
    }
}

// Each line below the table needs room: with a feat announced the duel
// record no longer fits over the bottom lines of the small panel (the feat
// stands in green where the record stood in ink).
TEST_F(EndPanel, DuelRecordLineIsLeftOutWhenTheColumnIsFull) {
    m.settings.duel_rec[1] = {3, 2};
    m.ai_level = 1;
    auto inked = [&] {
        int n = 0;
        for (int y = 183; y < 193; ++y)
            for (int x = 156; x < 400; ++x) {
                const Rgba8 p = px(x, y);
                if (p.r > 180 && p.g > 180) ++n;
            }
        return n;
    };
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    draw();
    EXPECT_GT(inked(), 20);
    m.endp.feats = {Feats::ids()[0]};
    draw();
    EXPECT_EQ(inked(), 0);
}

TEST_F(EndPanel, CampaignRewardOffersCardsAndARepairOnlyWhenHurt) {
    m.game_kind = GameKind::campagne;
    m.settings.camp_offer = {std::string(Cards::CARDS[0].id), std::string(Cards::CARDS[1].id),
                             std::string(Cards::CARDS[2].id)};
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    for (const int64_t hull : {30, 20}) {
        m.settings.camp_coque = static_cast<int>(hull);
        draw();
        for (int k = 0; k < 3; ++k) {
            const std::string id = "prendre_" + std::to_string(k);
            EXPECT_TRUE(has_button(id, {252.0 + 78 * k, 222, 70, 14})) << k;
            EXPECT_TRUE(has_button(id, {250.0 + 78 * k, 126, 78, 92})) << k;
        }
        EXPECT_EQ(has_button("reparer", {124, 262, 110, 18}), hull < 30) << hull;
        EXPECT_FALSE(has_button("menu", {384, 262, 96, 18}));
    }
    m.settings.camp_picked = m.settings.camp_offer[1];
    draw();
    EXPECT_FALSE(has_button("prendre_0", {252, 222, 70, 14}));
    EXPECT_TRUE(has_button("suivant", {280, 262, 110, 18}));
    EXPECT_TRUE(has_button("carte", {400, 262, 110, 18}));
}

// After the last stop there is no next one: "Revanche" takes its place.
TEST_F(EndPanel, LastCampaignStopOffersARematch) {
    m.game_kind = GameKind::campagne;
    finish(0, "coule", {entry(-1, 30, 30, 0, 0, 0)});
    m.settings.camp_done = Campaign::count() - 1;
    draw();
    EXPECT_TRUE(has_button("suivant", {160, 228, 96, 18}));
    m.settings.camp_done = Campaign::count();
    m.settings.camp_round = 2;
    draw();
    EXPECT_TRUE(has_button("rejouer", {160, 228, 96, 18}));
    EXPECT_TRUE(has_button("carte", {272, 228, 96, 18}));
    EXPECT_TRUE(has_button("menu", {384, 228, 96, 18}));
}

// Developers set FULGADES_END_SHOT to a folder to see the panel.
TEST_F(EndPanel, Picture) {
    const char* dir = std::getenv("FULGADES_END_SHOT");
    if (!dir) GTEST_SKIP();
    m.g->stats[0] = {12, 8, 20, 3};
    m.g->stats[1] = {22, 4, 19, 5};
    m.g->clock = 19;
    m.me = 0;
    m.settings.duel_rec[1] = {4, 2};
    finish(1, "coule",
           {entry(-1, 30, 30, 0, 0, 0), entry(0, 30, 26, 6, 0, 1, 0, 0), entry(1, 24, 26, 6, 8, 2, 0, 1),
            entry(0, 24, 20, 14, 8, 3, 1, 1), entry(1, 12, 20, 14, 18, 4, 1, 2), entry(0, 12, 16, 22, 18, 5),
            entry(1, 0, 16, 22, 24, 6, 1, 3)});
    for (const bool loss : {true, false}) {
        if (!loss) {
            m.me = 1;
            m.shell.mouse = {170, 131};
        }
        m.endp.t0 = m.t - 5;
        m.redraw();
        const std::string path = std::string(dir) + (loss ? "/end_loss.rgba" : "/end_win.rgba");
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(m.screen.pixels(), 1, static_cast<size_t>(Screen::W) * Screen::H * 4, f);
            std::fclose(f);
        }
    }
    m.game_kind = GameKind::campagne;
    m.me = 1;
    m.settings.camp_coque = 18;
    m.settings.camp_offer = {std::string(Cards::CARDS[3].id), std::string(Cards::CARDS[11].id),
                             std::string(Cards::CARDS[20].id)};
    m.shell.mouse = {340, 300};
    m.redraw();
    if (FILE* f = std::fopen((std::string(dir) + "/end_reward.rgba").c_str(), "wb")) {
        std::fwrite(m.screen.pixels(), 1, static_cast<size_t>(Screen::W) * Screen::H * 4, f);
        std::fclose(f);
    }
}

}  // namespace
