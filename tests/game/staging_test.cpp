// The staging of a move on the timeline, at a fixed frame step: when the
// states after the card and after the phase are shown, when the move ends,
// the balls and their jolts, the value lags and gauges, refused moves, a
// match ended by the card, and a timeline that never reaches a new match.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_host.h"
#include "game/main.h"
#include "main_fixture.h"

namespace {

constexpr double DT = 0.01;

// When, after the move began, each state was shown and the move ended.
struct Staged {
    std::vector<double> shown_at;
    double after = -1;
};

struct Staging : MainWithSounds {
    void SetUp() override {
        MainWithSounds::SetUp();
        m.fx.seed(7);
    }

    void duel(int64_t seed = 4242, int first = 0) { start_duel(m, seed, first); }

    // Stages the move and runs frames of DT until it has ended.
    Staged stage(int side, const ActionRecord& a) {
        Staged r;
        m._execute(side, a);
        const GameState* last = m.shown.get();
        double at = 0;
        for (int i = 0; i < 1000 && m.stage.busy; ++i) {
            host.run(m, 1, DT);
            at += DT;
            if (m.shown.get() != last) {
                r.shown_at.push_back(at);
                last = m.shown.get();
            }
        }
        if (!m.stage.busy) r.after = at;
        return r;
    }

    // A playable card of side 0 whose move, on a copy, passes the test.
    template <class Test>
    int64_t find_play(Test ok) {
        const auto& hand = m.g->hands[0];
        for (size_t i = 0; i < hand.size(); ++i) {
            if (!m.g->can_play(0, hand[i])) continue;
            GameState c = m.g->clone();
            c.record = true;
            if (Ai::apply(c, 0, ActionRecord::play(static_cast<int64_t>(i))) && ok(c, hand[i])) return static_cast<int64_t>(i);
        }
        return -1;
    }
};

int shots_before_phase(const GameState& st) {
    int n = 0;
    for (const auto& e : st.events) {
        if (e.k == Ev::phase) break;
        n += e.k == Ev::shot ? 1 : 0;
    }
    return n;
}

bool has_event(const GameState& st, Ev k) {
    return std::any_of(st.events.begin(), st.events.end(), [k](const EventRecord& e) { return e.k == k; });
}

// The cards with gestures of their own, which may stretch the card's time.
bool quiet_card(CardId id) {
    static const std::vector<std::string_view> acts = {"abordage", "pavillon", "pav_rouge", "pav_or", "rhum",
                                                       "chanson", "solde", "double", "filets", "seaux",
                                                       "sabotage", "gaffe", "plongeur", "tireurs", "pompes",
                                                       "cale", "contrebande"};
    return std::find(acts.begin(), acts.end(), Cards::key(id)) == acts.end();
}

}  // namespace

TEST_F(Staging, StartUpHandsTheEffectsTheSoundService) {
    FakeHost other;
    Main fresh{other};
    fresh.start();
    EXPECT_EQ(fresh.fx.sound, &Main::_sound_bridge());
}

// A pass has no flying card and no balls: the card's state at 0.42 s, the
// phase's 0.65 s later, the end 0.3 s after that when nothing sails.
TEST_F(Staging, APassShowsItsStatesAt042And107AndEndsAt137) {
    duel();
    GameState post = m.g->clone();
    post.record = true;
    ASSERT_TRUE(Ai::apply(post, 0, ActionRecord::pass()));
    const double move = Main::_movement_duration(*post.mid, post);
    const Staged s = stage(0, ActionRecord::pass());
    ASSERT_EQ(s.shown_at.size(), 2u);
    EXPECT_NEAR(s.shown_at[0], 0.42, DT + 1e-9);
    EXPECT_NEAR(s.shown_at[1], 1.07, DT + 1e-9);
    EXPECT_NEAR(s.after, 1.07 + std::max(0.3, move + 0.1), DT + 1e-9);
    if (move == 0) {
        EXPECT_NEAR(s.after, 1.37, DT + 1e-9);
    }
    EXPECT_EQ(m.shown->signature(), m.g->signature());
    EXPECT_TRUE(std::none_of(m.fx.list.begin(), m.fx.list.end(), [](const FxEffect& e) { return e.k == FxKind::cast; }));
    ASSERT_TRUE(m.stage.last_card);
    EXPECT_EQ(m.stage.last_card->id, "");
    EXPECT_FALSE(m.stage.last_card->play);
    EXPECT_EQ(m.stage.last_card->value, post.events.front().n) << "the gold the pass gained";
    EXPECT_EQ(post.events.front().k, Ev::pass);
    EXPECT_EQ(sounds.played.front(), "coin");
}

// The worked example: two balls of about 250 px leave at 0.35 and 0.41 s;
// the card's state is shown when the last lands (+0.02), the phase's 0.65 s
// later, the end 0.3 s after; with a mutiny sending a ship to port, 2.8 s.
TEST_F(Staging, TwoBallsHoldTheCardsStateUntilTheyLand) {
    struct Case {
        bool mutiny;
        double after_phase;
        int64_t pos;  // both ships' distance from the middle
    };
    for (const Case c : {Case{false, 0.3, 4}, Case{false, 0.3, 3}, Case{true, 2.8, 3}}) {
        int64_t hi = -1;
        for (int64_t seed = 1; seed < 400 && hi < 0; ++seed) {
            duel(seed);
            m.g->pos = m.shown->pos = {c.pos, c.pos};
            m.view.disp_ship_dist = {static_cast<double>(c.pos), static_cast<double>(c.pos)};
            m.g->ship(1).mutiny = m.shown->ship(1).mutiny = c.mutiny;
            hi = find_play([](const GameState& st, CardId id) {
                return quiet_card(id) && shots_before_phase(st) == 2 && !has_event(st, Ev::patch) &&
                       !has_event(st, Ev::repaint) && st.mid && st.pos == st.mid->pos;
            });
        }
        ASSERT_GE(hi, 0) << "a card firing two balls";
        GameState post = m.g->clone();
        post.record = true;
        ASSERT_TRUE(Ai::apply(post, 0, ActionRecord::play(hi)));
        const double move = Main::_movement_duration(*post.mid, post);
        m._execute(0, ActionRecord::play(hi));
        std::vector<const FxEffect*> balls;
        for (const auto& e : m.fx.list)
            if (e.k == FxKind::ball) balls.push_back(&e);
        ASSERT_EQ(balls.size(), 2u);
        EXPECT_DOUBLE_EQ(balls[0]->delay, 0.35);
        EXPECT_DOUBLE_EQ(balls[1]->delay, 0.41);
        double land = 0;
        for (const auto* b : balls) land = std::max(land, b->delay + b->dur);
        const double dist = std::hypot(balls[1]->to.x - balls[1]->from.x, balls[1]->to.y - balls[1]->from.y);
        // The firing ship recoils at each launch.
        EXPECT_EQ(std::count_if(m.view.jolts.begin(), m.view.jolts.end(),
                                [](const Main::View::Jolt& j) { return j.side == 0 && j.strength == 1; }),
                  2);
        // Staged from here on.
        Staged s;
        const GameState* last = m.shown.get();
        double at = 0;
        for (int i = 0; i < 1000 && m.stage.busy; ++i) {
            host.run(m, 1, DT);
            at += DT;
            if (m.shown.get() != last) {
                s.shown_at.push_back(at);
                last = m.shown.get();
            }
        }
        s.after = at;
        const double impact = std::max(0.42, land + 0.02);
        ASSERT_EQ(s.shown_at.size(), 2u) << c.mutiny;
        EXPECT_NEAR(s.shown_at[0], impact, DT + 1e-9);
        EXPECT_NEAR(s.shown_at[1], impact + 0.65, DT + 1e-9);
        EXPECT_NEAR(s.after, impact + 0.65 + std::max(c.after_phase, move + 0.1), DT + 1e-9);
        // Over about 250 px this is the example's 0.99 / 1.64 / 1.94 (4.44).
        if (c.pos == 3) {
            EXPECT_NEAR(dist, 250, 25);
            EXPECT_NEAR(s.shown_at[0], 0.99, 0.05);
            EXPECT_NEAR(s.shown_at[1], 1.64, 0.05);
            EXPECT_NEAR(s.after, c.mutiny ? 4.44 : 1.94, 0.05);
        }
        if (c.mutiny) {
            EXPECT_GE(m.view.port_trip[1], 0) << "the mutineer's ship sails to port";
        }
        std::printf("two balls over %.0f px: shown at %.2f and %.2f s, ended at %.2f s\n", dist, s.shown_at[0],
                    s.shown_at[1], s.after);
    }
}

TEST_F(Staging, ARefusedMoveSaysSoAndChangesNothing) {
    duel();
    const std::string sig = m.shown->signature();
    // Side 1 is not to move.
    m._execute(1, ActionRecord::pass());
    EXPECT_EQ(m.line.message, "Impossible de jouer cette carte maintenant.");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xff9a8a));
    EXPECT_DOUBLE_EQ(m.line.message_t, 3.0);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"error"});
    EXPECT_FALSE(m.stage.busy);
    EXPECT_TRUE(m.stage.timeline.empty());
    EXPECT_EQ(m.shown->signature(), sig);
    // A play whose index is not in the hand is ignored without a word.
    m.line = {};
    sounds.played.clear();
    m._execute(0, ActionRecord::play(99));
    EXPECT_EQ(m.line.message, "");
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(m.stage.busy);
}

// A card that sinks the foe: no phase, the card's state is the final one,
// no new hand rises, and the end banner holds 3 s before the end step.
TEST_F(Staging, AMatchEndedByTheCardHasNoPhase) {
    int64_t hi = -1;
    for (int64_t seed = 1; seed < 200 && hi < 0; ++seed) {
        duel(seed);
        m.g->ship(1).coque = m.shown->ship(1).coque = 1;
        hi = find_play([](const GameState& st, CardId) { return st.winner == 0; });
    }
    ASSERT_GE(hi, 0);
    m._execute(0, ActionRecord::play(hi));
    Staged s;
    const GameState* last = m.shown.get();
    for (int i = 0; i < 1000 && m.stage.banner != "Coulé"; ++i) {
        host.run(m, 1, DT);
        if (m.shown.get() != last) {
            s.shown_at.push_back(i * DT);
            last = m.shown.get();
        }
    }
    EXPECT_TRUE(m.hand.hand_gone);
    EXPECT_EQ(m.hand.old_skip, hi);
    EXPECT_TRUE(m.hand.keep_slide.empty());
    ASSERT_EQ(s.shown_at.size(), 2u);
    EXPECT_EQ(m.shown->signature(), m.g->signature());
    // After the staging the match is over: busy until the end step.
    EXPECT_TRUE(m.stage.busy);
    EXPECT_EQ(m.stage.banner, "Coulé");
    EXPECT_NEAR(m.stage.banner_t, 3.0 - DT, 1e-9) << "it falls from the frame it is set";
    ASSERT_EQ(m.stage.timeline.size(), 1u);
    EXPECT_NEAR(m.stage.timeline[0].left, 3.0, 1e-9);
    EXPECT_TRUE(sounds.has("card"));
    EXPECT_FALSE(sounds.has("turn"));
}

// The player's own card flies from its place in the hand; the foe's card is
// shown in the centre with its own sound, and the turn comes back with "À toi !".
TEST_F(Staging, TheCardFliesFromTheHandAndTheTurnComesBack) {
    duel(4242, 1);
    m.g->current = m.shown->current = 1;
    int64_t hi = -1;
    for (size_t i = 0; i < m.g->hands[1].size() && hi < 0; ++i)
        if (m.g->can_play(1, m.g->hands[1][i])) hi = static_cast<int64_t>(i);
    ASSERT_GE(hi, 0);
    const CardId id = m.g->hands[1][static_cast<size_t>(hi)];
    const Staged s = stage(1, ActionRecord::play(hi));
    EXPECT_EQ(sounds.played.front(), "enemy");
    EXPECT_EQ(m.stage.enemy_card, Cards::key(id));
    EXPECT_EQ(m.stage.enemy_card_side, 1);
    EXPECT_TRUE(std::none_of(m.fx.list.begin(), m.fx.list.end(), [](const FxEffect& e) { return e.k == FxKind::cast; }));
    ASSERT_GE(s.after, 0);
    if (m.g->current == 0) {
        EXPECT_TRUE(sounds.has("turn"));
        if (m.stage.banner_t > 0) {
            EXPECT_EQ(m.stage.banner, "À toi !");
        }
    }

    // Now the player's own card: a cast at the card's top-left corner in the hand.
    sounds.played.clear();
    int64_t mine = -1;
    for (size_t i = 0; i < m.g->hands[0].size() && mine < 0; ++i)
        if (m.g->can_play(0, m.g->hands[0][i])) mine = static_cast<int64_t>(i);
    ASSERT_GE(mine, 0);
    const auto n = static_cast<double>(m.g->hands[0].size());
    m.fx.clear();
    m.hand.card_lift.assign(m.g->hands[0].size(), 0.0);
    m._execute(0, ActionRecord::play(mine));
    const auto cast = std::find_if(m.fx.list.begin(), m.fx.list.end(), [](const FxEffect& e) { return e.k == FxKind::cast; });
    ASSERT_NE(cast, m.fx.list.end());
    EXPECT_DOUBLE_EQ(cast->pos.x, std::floor((640 - (n * 78 + (n - 1) * 2)) / 2 + static_cast<double>(mine) * 80));
    EXPECT_DOUBLE_EQ(cast->pos.y, 267);
    EXPECT_DOUBLE_EQ(cast->dur, 0.45);
    EXPECT_EQ(sounds.played.front(), "card");
    EXPECT_EQ(m.hand.old_skip, mine);
    EXPECT_DOUBLE_EQ(m.hand.redeal_t, m.t);
}

// Eight looted coins land 0.73 s after the step: until then the gold gauge
// and badge keep the old gold, and its change text waits for them.
TEST_F(Staging, LootedCoinsHoldTheGoldGaugeUntilTheLastCoin) {
    duel();
    host.run(m, 1, DT);
    const int64_t gold = m.shown->ship(0).gold;
    GameState nw = m.shown->clone();
    nw.ship(0).gold = gold + 8;
    nw.ship(1).gold = std::max<int64_t>(0, nw.ship(1).gold - 8);
    m._show_state(nw, {EventRecord{.k = Ev::loot, .s = 0, .n = 8}});
    EXPECT_NEAR(m._lag_left(0, 2), 0.73, 1e-9);
    const auto text = std::find_if(m.fx.list.begin(), m.fx.list.end(),
                                   [](const FxEffect& e) { return e.k == FxKind::text && e.s == "+8 or"; });
    ASSERT_NE(text, m.fx.list.end());
    EXPECT_NEAR(text->delay, 0.73, 1e-9);
    const auto coins = std::count_if(m.fx.list.begin(), m.fx.list.end(), [](const FxEffect& e) { return e.k == FxKind::coin; });
    EXPECT_EQ(coins, 8);
    double at = 0;
    while (at < 0.72) {
        host.run(m, 1, DT);
        at += DT;
        EXPECT_EQ(m._lagged(0, 2, m.shown->ship(0).gold), gold) << at;
        EXPECT_DOUBLE_EQ(m.view.gauge_fill[2], static_cast<double>(gold)) << at;
    }
    for (int i = 0; i < 3; ++i) host.run(m, 1, DT);
    EXPECT_EQ(m._lagged(0, 2, m.shown->ship(0).gold), gold + 8);
    EXPECT_GT(m.view.gauge_fill[2], static_cast<double>(gold)) << "the gain fills smoothly";
    EXPECT_LT(m.view.gauge_fill[2], static_cast<double>(gold + 8));
}

// A hull loss drops the gauge at once; a ghost of the old value waits
// 0.35 s, then shrinks at 18 a second.
TEST_F(Staging, AHullLossLeavesAGhostThatWaitsThenShrinks) {
    duel();
    host.run(m, 1, DT);
    const double hull = static_cast<double>(m.shown->ship(1).coque);
    GameState nw = m.shown->clone();
    nw.ship(1).coque -= 9;
    m._show_state(nw, {});
    host.run(m, 1, DT);
    EXPECT_DOUBLE_EQ(m.view.gauge_fill[3], hull - 9);
    EXPECT_DOUBLE_EQ(m.view.gauge_ghost[3], hull);
    struct Probe {
        double at, ghost;
    };
    double at = DT;
    for (const Probe p : {Probe{0.30, hull}, Probe{0.36, hull - 18 * 0.01}, Probe{0.45, hull - 18 * 0.10},
                          Probe{0.90, hull - 9}}) {
        while (at < p.at - 1e-9) {
            host.run(m, 1, DT);
            at += DT;
        }
        EXPECT_NEAR(m.view.gauge_ghost[3], p.ghost, 18 * DT + 1e-6) << p.at;
    }
}

// A step that installs a new match stops the pass: nothing of the old
// match's staging runs in it, however long the frame.
TEST_F(Staging, NoStaleStepReachesANewMatch) {
    duel();
    m._execute(0, ActionRecord::pass());
    ASSERT_EQ(m.stage.timeline.size(), 3u);
    const GameState fresh = GameState::new_game(777, 1, SetupRecord{});
    const std::string sig = fresh.signature();
    m.stage.timeline.insert(m.stage.timeline.begin(), {0.1, [this, &fresh] { m._reset_view(fresh.clone()); }});
    sounds.played.clear();
    m._run_timeline(5.0);
    EXPECT_EQ(m.shown->signature(), sig);
    EXPECT_EQ(m.g->signature(), sig);
    EXPECT_TRUE(m.stage.timeline.empty());
    EXPECT_FALSE(m.stage.busy);
    EXPECT_EQ(m.stage.banner, "");
    EXPECT_TRUE(sounds.played.empty()) << "no old step's effects or sounds";
}

// Entries count down on their own; steps added by a step wait for the next frame.
TEST_F(Staging, TheTimelineRunsDueStepsInOrderAndNewOnesNextFrame) {
    duel();
    std::vector<int> ran;
    m._add_step(0.2, [&] { ran.push_back(2); });
    m._add_step(0.1, [&] {
        ran.push_back(1);
        m._add_step(0.0, [&] { ran.push_back(3); });
    });
    m._run_timeline(0.1);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    m._run_timeline(0.1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(m.stage.timeline.empty());
}

TEST_F(Staging, TheShakeHoldsStillWhileTheSceneIsFrozen) {
    duel();
    m.fx.shake = 3;
    m.paused = true;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(m._shake_offset(), (Vec2{0, 0}));
    m.paused = false;
    bool moved = false;
    for (int i = 0; i < 50; ++i) {
        const Vec2 o = m._shake_offset();
        EXPECT_LE(std::abs(o.x), 2);
        EXPECT_LE(std::abs(o.y), 2);
        moved = moved || o.x != 0 || o.y != 0;
    }
    EXPECT_TRUE(moved);
    m.fx.shake = 0.5;
    EXPECT_EQ(m._shake_offset(), (Vec2{0, 0}));
}

// Jolts push a ship up to 2 px astern; a bomb also dips it 1 px.
TEST_F(Staging, JoltsPushTheShipAsternAndABombDipsIt) {
    duel();
    const Vec2 rest = m._origin(1);
    m.view.jolts.push_back({1, m.scene_t - 0.25, 2, true});
    const Vec2 hit = m._origin(1);
    EXPECT_DOUBLE_EQ(hit.x, rest.x + 2) << "side 1 faces left: astern is +x";
    EXPECT_DOUBLE_EQ(hit.y, rest.y + 1);
    m.view.jolts.clear();
    m.view.jolts.push_back({0, m.scene_t - 0.25, 1, false});
    EXPECT_DOUBLE_EQ(m._origin(0).x, std::round(Geo::ship_cx(0, m.view.disp_ship_dist[0])) - 1);
}

// The crew-dependent statuses follow the lagged crew.
TEST_F(Staging, StatusesFollowTheLaggedCrew) {
    duel();
    m.shown->ship(0).moral = 3;
    m.shown->ship(0).mutiny = false;
    m.view.val_lag[1] = {12, m.scene_t + 1};
    auto st = m._shown_statuses(0);
    EXPECT_TRUE(st[0].on);
    EXPECT_EQ(st[0].number, 1);
    EXPECT_FALSE(st[3].on);
    m.view.val_lag.clear();
    st = m._shown_statuses(0);
    EXPECT_FALSE(st[0].on);
    EXPECT_TRUE(st[3].on);
}

// A card's own gestures on the ships, and when they end: the card's state
// waits for them.
TEST_F(Staging, CardGesturesSetWhenTheCardsStateIsShown) {
    duel();
    struct Case {
        const char* card;
        FxKind kind;
        long count;
        double end;
        int fires;  // burning deck cells of side 0 before
    };
    const std::vector<Case> cases = {
        {"rhum", FxKind::barrel, 1, 1.1, 0},     {"chanson", FxKind::note, 6, 1.25, 0},
        {"solde", FxKind::coin, 8, 1.2, 0},      {"filets", FxKind::net, 1, 0.9, 0},
        {"sabotage", FxKind::chop, 1, 0.8, 0},   {"pompes", FxKind::jet, 3, 1.3, 0},
        {"abordage", FxKind::grapple, 3, 0.6, 0}, {"cale", FxKind::coin, 6, 0.95, 0},
        {"seaux", FxKind::bucket, 1, 1.0, 0},    {"seaux", FxKind::bucket, 2, 1.2, 2},
        {"plongeur", FxKind::dive, 1, 1.3, 0},   {"tireurs", FxKind::musket, 3, 1.05, 0},
        {"chasse", FxKind::ring, 0, 0, 0},
    };
    for (const Case& c : cases) {
        m.fx.clear();
        GameState before = m.shown->clone();
        before.grappled = false;
        for (int i = 0; i < c.fires; ++i) before.ship(0).fires[static_cast<size_t>(2 + i)] = 2;
        const double end = m._card_acts(0, Cards::id_of(c.card), before, before, {});
        EXPECT_NEAR(end, c.end, 1e-9) << c.card;
        EXPECT_EQ(std::count_if(m.fx.list.begin(), m.fx.list.end(), [&](const FxEffect& e) { return e.k == c.kind; }),
                  c.count)
            << c.card;
        for (const auto& e : m.fx.list) EXPECT_GE(e.delay, Main::ACT_START - 0.1 - 1e-9) << c.card;
    }
    // Already grappled: no grapnels, nothing to wait for.
    m.fx.clear();
    GameState held = m.shown->clone();
    held.grappled = true;
    EXPECT_DOUBLE_EQ(m._card_acts(0, Cards::id_of("abordage"), held, held, {}), 0);
    EXPECT_TRUE(m.fx.list.empty());
    // A mast raised again, and hammers on the patched holes.
    GameState broken = m.shown->clone();
    broken.ship(1).masts[2] = 0;
    EXPECT_NEAR(m._card_acts(0, Cards::id_of("chasse"), broken, *m.shown, {}), 1.05, 1e-9);
    m.fx.clear();
    const std::vector<EventRecord> repaints = {{.k = Ev::repaint, .s = 0, .h = {2, 0, 1, 0}},
                                               {.k = Ev::repaint, .s = 0, .h = {3, 1, 1, 0}}};
    EXPECT_NEAR(m._card_acts(0, Cards::id_of("chasse"), *m.shown, *m.shown, repaints), 0.98, 1e-9);
    ASSERT_EQ(m.fx.list.size(), 2u);
    EXPECT_EQ(m.fx.list[0].sfx.view(), "hammer");
    EXPECT_TRUE(m.fx.list[1].sfx.empty()) << "one hammer sound for all";
}

// The flags: the card's own flag is hoisted, a striking card lowers the foe's.
TEST_F(Staging, FlagCardsHoistAndStrike) {
    duel();
    GameState before = m.shown->clone();
    before.ship(0).pavillon = PAV_NOIR;
    before.ship(1).pavillon = PAV_OR;
    const double end = m._card_acts(0, Cards::id_of("pav_rouge"), before, before, {});
    EXPECT_NEAR(end, 0.3 + 0.6 * 1.1, 1e-9) << "lowering the old flag first";
    ASSERT_TRUE(m.view.pav_anim[0]);
    EXPECT_EQ(m.view.pav_anim[0]->old_flag, PAV_NOIR);
    EXPECT_EQ(m.view.pav_anim[0]->new_flag, PAV_ROUGE);
    ASSERT_TRUE(m.view.pav_anim[1]);
    EXPECT_EQ(m.view.pav_anim[1]->new_flag, PAV_NONE);
    EXPECT_NEAR(m.view.pav_anim[1]->start, m.scene_t + 0.65, 1e-9);
}

// A counter is written over the ship and cheered when the card lands.
TEST_F(Staging, ACounterIsWrittenAndCheered) {
    struct Case {
        bool demo;
        const char* text;
    };
    for (const Case c : {Case{false, "Ton contre ! +2"}, Case{true, "Contre ! +2"}}) {
        int64_t hi = -1;
        for (int64_t seed = 1; seed < 100 && hi < 0; ++seed) {
            duel(seed);
            m.demo = c.demo;
            for (int last = 0; last < 3 && hi < 0; ++last) {
                m.g->ship(1).last_fam = m.shown->ship(1).last_fam = last;
                hi = find_play([&](const GameState&, CardId id) { return m.g->bonus_of(0, id) > 0; });
            }
        }
        ASSERT_GE(hi, 0);
        sounds.played.clear();
        m._execute(0, ActionRecord::play(hi));
        const auto text = std::find_if(m.fx.list.begin(), m.fx.list.end(),
                                       [&](const FxEffect& e) { return e.k == FxKind::text && e.s == c.text; });
        ASSERT_NE(text, m.fx.list.end()) << c.text;
        EXPECT_EQ(text->col, Color::rgb(0xe8b923));
        EXPECT_DOUBLE_EQ(text->delay, 0.2);
        EXPECT_EQ(sounds.played, (std::vector<std::string>{"card", "coin"}));
        // The crew cheers when the card's state is shown.
        ASSERT_FALSE(m.stage.timeline.empty());
        EXPECT_NEAR(m.view.cheer_t[0], m.scene_t + m.stage.timeline[0].left, 1e-9);
    }
}
