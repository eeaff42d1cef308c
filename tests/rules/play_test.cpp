// Random legal play over many seeds, and replays.
#include <gtest/gtest.h>

#include <random>

#include "probe.h"

using json = nlohmann::ordered_json;

namespace {

// An action together with the side that took it, so that a match can be played again without
// asking the random generator.
struct Move {
    int side;
    ActionRecord a;
};

// Picks one legal action for the side to move. Half the time it replaces the keep list with up to
// three numbers from -1 to 9, which may repeat or lie outside the hand, and the callers still
// expect the action to be accepted.
ActionRecord random_action(const GameState& g, std::mt19937_64& r) {
    const auto acts = Ai::actions(g, g.current);
    // Needs at least one action, since size() - 1 would wrap around on an empty list. The callers
    // stop asking once there is a winner.
    ActionRecord a = acts[std::uniform_int_distribution<std::size_t>(0, acts.size() - 1)(r)];
    if (r() % 2) {
        std::vector<std::int64_t> keep;
        const int n = static_cast<int>(r() % 4);
        // The cast comes before the subtraction, so a remainder of 0 becomes -1 and not a huge
        // unsigned number.
        for (int i = 0; i < n; ++i) keep.push_back(static_cast<std::int64_t>(r() % 11) - 1);
        a.keep = keep;
    }
    return a;
}

// The scene fields of a full state follow its rules values after every step.
void check_scene(const GameState& g, int side) {
    const ShipRecord& s = g.ship(side);
    ASSERT_EQ(s.water, std::clamp<std::int64_t>(GameState::water_level(s.coque), 0, 13));
    ASSERT_EQ(s.chests, std::min<std::int64_t>(5, s.gold / 10));
    ASSERT_EQ(s.coins, s.gold >= 50 ? 9 : s.gold % 10);
    // Each row gives a mast, the hull value at or below which it suffers, and the state it then
    // drops to; above that value the goal is 2.
    for (const auto& [m, at, low] : GameState::MAST_STEPS) {
        const int goal = s.coque <= at ? low : 2;
        // A jury mast stays at 1 even when the hull would allow 2, but it may not outlast a hull
        // low enough to fell it.
        if (s.jury[m]) {
            ASSERT_EQ(s.masts[m], 1) << m;
            ASSERT_GT(goal, 0) << m;
        } else {
            ASSERT_EQ(s.masts[m], goal) << m;
        }
        for (int l = 0; l < 3; ++l) {
            const int sail = s.sails[3 * m + l];
            if (s.masts[m] == 0) {
                // A fallen mast has lost all three sails. A standing one has them all, except that
                // a jury mast is only sure of its first.
                ASSERT_EQ(sail, S_GONE);
            } else if (!s.jury[m] || l == 0) {
                ASSERT_NE(sail, S_GONE) << m << "/" << l;
            }
        }
    }
    for (int gun : s.guns) {
        if (s.charge > 0) {
            ASSERT_TRUE(gun == C_DOUBLE || gun == C_NONE);
        } else {
            ASSERT_NE(gun, C_DOUBLE);
        }
    }
    for (int c = 0; c < 8; ++c) {
        if (s.fire == 0) {
            ASSERT_EQ(s.fires[c], 0) << c;
        }
        ASSERT_LE(s.fires[c], 2);
    }
    std::array<int, 12> gunners{};
    for (const SailorRecord& c : s.crew) {
        switch (c.post) {
        case GUN:
            ASSERT_LT(static_cast<std::size_t>(c.index), s.ports.size());
            // Counting before comparing catches a second gunner at the same port.
            ASSERT_EQ(++gunners[static_cast<std::size_t>(c.index)], 1);
            break;
        case RIG: case TOP: ASSERT_GT(s.masts[static_cast<std::size_t>(c.index)], 0); break;
        case DECK: ASSERT_TRUE(c.index >= 1 && c.index <= 6); break;
        default: break;
        }
        // Nobody may be aboard and in the water at once, so ids are compared across the two lists.
        for (const SwimmerRecord& w : g.overboard) ASSERT_NE(w.id, c.id);
    }
}

// Run after every move. The cards argument holds each side's total at the start: cards move
// between deck, hand and discards, but none may appear or vanish.
void check_invariants(const GameState& g, const std::array<std::size_t, 2>& cards) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const ShipRecord& s = g.ship(side);
        ASSERT_EQ(g.decks[side].size() + g.hands[side].size() + g.discards[side].size(), cards[side]);
        ASSERT_LE(g.hands[side].size(), 8u);
        std::array<int, 3> per{};
        for (CardId c : g.hands[side]) ++per[Cards::fam(c)];
        for (int f = 0; f < 3; ++f) {
            if (per[f] <= GameState::FAMILY_MAX) continue;
            // Over the limit only when the deck had nothing else to give.
            for (CardId c : g.decks[side]) {
                ASSERT_GE(per[Cards::fam(c)], GameState::FAMILY_MAX);
            }
        }
        ASSERT_GE(s.coque, 0);
        ASSERT_LE(s.coque, 30);
        ASSERT_GE(s.moral, 0);
        ASSERT_LE(s.moral, 30);
        ASSERT_GE(s.gold, 0);
        ASSERT_LE(s.gold, 50);
        ASSERT_GE(s.leaks, 0);
        ASSERT_LE(s.leaks, 3);
        ASSERT_GE(s.fire, 0);
        ASSERT_LE(s.fire, 3);
        ASSERT_GE(s.abri, 0);
        ASSERT_LE(s.abri, 2);
        ASSERT_GE(s.water, 0);
        ASSERT_LE(s.water, 12);
        ASSERT_LE(s.chests, 5);
        ASSERT_LE(s.coins, 9);
        ASSERT_LE(s.holes.size(), 16u);
        ASSERT_TRUE(s.charge == 0 || s.charge == 5);
        ASSERT_GE(s.last_fam, -1);
        ASSERT_LE(s.last_fam, 2);
        for (int m : s.masts) {
            ASSERT_TRUE(m >= 0 && m <= 2);
        }
        // Together these two bounds make the crew equal to morale, so morale 6 means six sailors.
        // Only at morale 0 is there leeway, as one may remain.
        ASSERT_GE(static_cast<std::int64_t>(s.crew.size()), s.moral);
        ASSERT_LE(static_cast<std::int64_t>(s.crew.size()), std::max<std::int64_t>(s.moral, 1));
        ASSERT_LE(g.kept[side].size(), static_cast<std::size_t>(g.keep_max(side)));
        // Kept entries are positions in the hand, so they must be valid for the hand as it is now.
        for (int k : g.kept[side]) {
            ASSERT_LT(static_cast<std::size_t>(k), g.hands[side].size());
        }
        for (const HoleRecord& h : s.holes) ASSERT_TRUE(h.cell >= 1 && h.cell <= 6);
        for (CardId c : g.hands[side]) {
            // can_play and why_not must agree: a card is playable exactly when no reason is given
            // against it, and never after the match is won.
            ASSERT_EQ(g.can_play(side, c), g.winner < 0 && g.why_not(side, c).empty()) << Cards::key(c);
        }
        check_scene(g, side);
    }
    ASSERT_LE(g.debris.size(), 24u);
    ASSERT_LE(g.log.size(), 40u);
    ASSERT_TRUE(g.wind >= -2 && g.wind <= 2);
    ASSERT_TRUE(g.houle >= 0 && g.houle <= 3);
    ASSERT_TRUE(g.rain >= 0 && g.rain <= 2);
}

// Spreads the seeds over four kinds of match: the default one, and three with altered decks, weak
// or rich ships, or an early storm at 12.
json setup_for(std::int64_t seed) {
    switch (seed % 4) {
    case 1: return json::parse(R"({"sides":[{"deck":{"abordage":3,"filets":2}},{"moral":2,"gold":20}]})");
    case 2: return json::parse(R"({"houle":3,"storm_at":12,"sides":[{"black":true,"rum":3},{"type":2}]})");
    case 3: return json::parse(R"({"sides":[{"coque":5,"moral":30},{"deck":{"fulgade":6,"rouges":4}}]})");
    default: return json::object();
    }
}

}  // namespace

TEST(Play, RandomLegalPlayKeepsTheRules) {
    for (std::int64_t seed = 0; seed < 160; ++seed) {
        SCOPED_TRACE(seed);
        const json setup = setup_for(seed);
        GameState g = GameState::new_game(seed * 7919 + 3, static_cast<int>(seed % 2), setup);
        const std::array<std::size_t, 2> cards = {
            g.decks[0].size() + g.hands[0].size() + g.discards[0].size(),
            g.decks[1].size() + g.hands[1].size() + g.discards[1].size()};
        // The choices come from their own generator, so picking a move never draws from the
        // match's own.
        std::mt19937_64 r(static_cast<std::uint64_t>(seed));
        int ends = 0;
        // End events are counted from the creation of the match onwards, since the total over the
        // whole match must be exactly one.
        for (const EventRecord& e : g.events) ends += e.k == Ev::end ? 1 : 0;
        check_invariants(g, cards);
        while (g.winner < 0) {
            // Bounds the loop, so a match that never ends fails instead of hanging the test.
            ASSERT_LT(g.clock, 400);
            const int side = g.current;
            ASSERT_TRUE(Ai::apply(g, side, random_action(g, r)));
            for (const EventRecord& e : g.events) ends += e.k == Ev::end ? 1 : 0;
            check_invariants(g, cards);
            // The card's own events come before the first "phase".
            if (!g.events.empty()) {
                ASSERT_TRUE(g.events[0].k == Ev::card || g.events[0].k == Ev::pass);
            }
        }
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(g.end_reason == "coule" || g.end_reason == "butin");
        EXPECT_EQ(g.hist.back()[0] == g.winner || g.hist.size() > 1, true);
        // After the end even a pass must be refused.
        EXPECT_FALSE(Ai::apply(g, g.current, ActionRecord::pass()));
    }
}

TEST(Play, ReplayGivesTheSameMatch) {
    for (std::int64_t seed : {2, 19, 20260101}) {
        SCOPED_TRACE(seed);
        const json setup = setup_for(seed);
        GameState g = GameState::new_game(seed, 1, setup);
        g.record = true;
        std::mt19937_64 r(static_cast<std::uint64_t>(seed));
        std::vector<Move> moves;
        std::vector<std::string> trail;
        while (g.winner < 0) {
            // Side and action are stored before apply, which may hand the turn to the other side.
            const Move m{g.current, random_action(g, r)};
            ASSERT_TRUE(Ai::apply(g, m.side, m.a));
            moves.push_back(m);
            // The text for a step joins the signature, every event and, when there is one, the
            // signature of mid, so a difference in any of them shows at the step where it first
            // occurs.
            std::string step = g.signature();
            for (const EventRecord& e : g.events) step += e.to_json().dump();
            if (g.mid) step += g.mid->signature();
            trail.push_back(step);
        }
        // The second match starts from the same seed and setup and is fed the stored moves, so any
        // difference must come from the rules themselves.
        GameState h = GameState::new_game(seed, 1, setup);
        h.record = true;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            ASSERT_TRUE(Ai::apply(h, moves[i].side, moves[i].a));
            std::string step = h.signature();
            for (const EventRecord& e : h.events) step += e.to_json().dump();
            if (h.mid) step += h.mid->signature();
            ASSERT_EQ(step, trail[i]) << i;
        }
        EXPECT_EQ(h.hist, g.hist);
        EXPECT_EQ(h.to_json().dump(), g.to_json().dump());
    }
}

TEST(Play, ComputerCaptainsFinish) {
    for (std::int64_t seed = 0; seed < 6; ++seed) {
        GameState g = GameState::new_game(seed, static_cast<int>(seed % 2));
        AiRandom r(static_cast<std::uint64_t>(seed));
        AiContext ctx;
        // The context holds a plain pointer, so r is declared before it and lives as long.
        ctx.rand = &r;
        // Side 0 alternates between levels 0 and 1 with the seed, while side 1 stays at 1.
        const std::array<int, 2> levels = {static_cast<int>(seed % 2), 1};
        while (g.winner < 0) {
            ASSERT_LT(g.clock, 400);
            ASSERT_TRUE(Ai::apply(g, g.current, Ai::choose(g, g.current, levels[g.current], ctx)));
        }
    }
}

TEST(Play, LightCopiesFollowTheRules) {
    // A light copy plays on with the same rules values it starts from.
    GameState g = GameState::new_game(8);
    std::mt19937_64 r(8);
    for (int i = 0; i < 10 && g.winner < 0; ++i) {
        ASSERT_TRUE(Ai::apply(g, g.current, random_action(g, r)));
    }
    // Copying after up to ten moves starts the light match from a state already in play, not from
    // a fresh deal.
    GameState l = g.sim_clone();
    const std::array<std::size_t, 2> cards = {
        l.decks[0].size() + l.hands[0].size() + l.discards[0].size(),
        l.decks[1].size() + l.hands[1].size() + l.discards[1].size()};
    while (l.winner < 0) {
        ASSERT_LT(l.clock, 400);
        ASSERT_TRUE(Ai::apply(l, l.current, random_action(l, r)));
        // The full invariants do not fit here: a light copy has no crew even when morale is above
        // zero, so the card totals are checked on their own.
        ASSERT_EQ(l.decks[0].size() + l.hands[0].size() + l.discards[0].size(), cards[0]);
        ASSERT_TRUE(l.log.empty());
        ASSERT_TRUE(l.hist.empty());
        ASSERT_TRUE(l.ship(0).crew.empty());
    }
}
