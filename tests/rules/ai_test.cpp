/*
 * Tests a computer player for a two-sided ship card game: listing moves, applying them, choosing
 * one at levels 0 to 2, scoring positions and deciding which cards to keep. Most tests build a
 * position with quiet() or a numbered new_game, change a few fields, call Ai and compare the
 * outcome with a snapshot, a hand-computed value or a ranking rebuilt in the test. Randomness,
 * clock and cancellation reach Ai::choose through an AiContext, so a test can fix a seed, drive a
 * fake clock or raise a stop flag. Work that needs a changed position is done on a clone, leaving
 * the original to compare with.
 */
#include <gtest/gtest.h>

#include <thread>

#include "probe.h"

using json = nlohmann::ordered_json;

namespace {
// The context only points at r, so the generator must outlive it, and every choice made with it
// advances r. The default budget is so large that time should not cut a search short and make the
// result depend on the machine's speed.
AiContext seeded(AiRandom& r, std::int64_t budget = 1000000) {
    AiContext ctx;
    ctx.rand = &r;
    ctx.budget_ms = budget;
    return ctx;
}
}  // namespace

// The side starts with {2} kept while two of the bad records carry the keep list {0}. A refusal
// that came after storing the new list would therefore show up in kept[0] as well as in the
// snapshot.
TEST(Ai, ApplyRefusalsChangeNothing) {
    const ActionRecord cases[] = {
        ActionRecord::play(8),
        ActionRecord::play(-1),
        ActionRecord::play(INT64_MIN),
        ActionRecord{ActionRecord::PLAY, 8, std::vector<std::int64_t>{0}},
        ActionRecord{static_cast<ActionRecord::Kind>(7), 0, std::vector<std::int64_t>{0}},  // neither kind
    };
    for (const ActionRecord& a : cases) {
        GameState g = quiet();
        g.set_keep(0, {2});
        const std::string before = snapshot(g);
        EXPECT_FALSE(Ai::apply(g, 0, a));
        EXPECT_EQ(snapshot(g), before);
        EXPECT_EQ(g.kept[0], (KeptList{2}));
    }
    GameState g = quiet();
    const std::string before = snapshot(g);
    EXPECT_FALSE(Ai::apply(g, 1, ActionRecord::pass()));
    EXPECT_FALSE(Ai::apply(g, 1, ActionRecord{ActionRecord::PASS, -1, std::vector<std::int64_t>{0}}));
    EXPECT_FALSE(Ai::apply(g, 2, ActionRecord::pass()));
    EXPECT_FALSE(Ai::apply(g, -1, ActionRecord::play(0)));
    // The position changes here, so a fresh snapshot is needed. The card exists and its index is
    // valid, but with 0 gold its price of 3 cannot be paid.
    g.hands[0][0] = card("solde");
    g.ships[0].gold = 0;
    const std::string poor = snapshot(g);
    EXPECT_FALSE(Ai::apply(g, 0, ActionRecord::play(0)));
    EXPECT_EQ(snapshot(g), poor);
    (void)before;
}

TEST(Ai, ActionsListEachIdOnce) {
    GameState g = quiet();
    g.hands[0] = CardList{card("chasse"), card("cale"), card("chasse"), card("solde")};
    g.ships[0].gold = 2;  // "La solde" costs 3
    // The second "chasse" at index 2 repeats the one at index 0 and is left out, and "La solde" is
    // too dear at 2 gold. That leaves indices 0 and 1, with the pass last.
    const auto acts = Ai::actions(g, 0);
    ASSERT_EQ(acts.size(), 3u);
    EXPECT_EQ(acts[0], ActionRecord::play(0));
    EXPECT_EQ(acts[1], ActionRecord::play(1));
    EXPECT_EQ(acts[2], ActionRecord::pass());
    // With the third argument false the pass is not listed: 3 - 1 = 2.
    EXPECT_EQ(Ai::actions(g, 0, false).size(), 2u);
}

TEST(Ai, NoLevelTakesALosingMove) {
    // Hull 1 with a leak: every move but the carpenter sinks the ship in its own
    // phase. Four moves (three cards and the pass) put the last loser at the
    // fourth place, counted from 1, which level 0 must read inside the list.
    const CardList hands[] = {
        CardList{card("chasse"), card("mitraille"), card("charpentier")},
        CardList{card("chasse"), card("mitraille"), card("charpentier"), card("cale")},
    };
    for (const CardList& hand : hands) {
        GameState g = quiet();
        g.ships[0].coque = 1;
        g.ships[0].leaks = 1;
        g.hands[0] = hand;
        // Confirms that every card is playable and distinct, giving 4 moves for the first hand and
        // 5 for the second. If one dropped out, the losing moves would sit at other places than
        // the ones this test aims at.
        ASSERT_EQ(Ai::actions(g, 0).size(), hand.size() + 1);
        // Level 0 picks partly at random, so it gets 40 seeds to reach each of its places; the
        // other levels get 4.
        for (int level = 0; level <= 2; ++level)
            for (std::uint64_t seed = 0; seed < (level == 0 ? 40u : 4u); ++seed) {
                AiRandom r(seed);
                const ActionRecord a = Ai::choose(g, 0, level, seeded(r));
                EXPECT_EQ(a.kind, ActionRecord::PLAY) << level;
                // The carpenter is at index 2 in both hands, so one expected value serves both.
                EXPECT_EQ(a.hi, 2) << level;
            }
    }
}

// The test applies the chosen move and looks at the winner instead of expecting index 5, so any
// other move that also wins at once would be accepted.
TEST(Ai, WinningMoveAtEveryLevel) {
    GameState g = quiet();
    g.ships[1].coque = 4;
    g.hands[0][5] = card("chasse");
    for (int level = 0; level <= 2; ++level)
        for (std::uint64_t seed = 0; seed < 5; ++seed) {
            AiRandom r(seed);
            const ActionRecord a = Ai::choose(g, 0, level, seeded(r));
            GameState c = g.clone();
            ASSERT_TRUE(Ai::apply(c, 0, a));
            EXPECT_EQ(c.winner, 0) << level;
        }
}

// The stop flag is already up when the choice begins, so no search can run. The level must still
// return a usable move: the one with the highest strong evaluation after a single ply, which the
// loop below works out independently.
TEST(Ai, CancelledTopLevelTakesTheBestOnePly) {
    const GameState g = GameState::new_game(31);
    std::atomic<bool> stop{true};
    AiRandom r(5);
    AiContext ctx = seeded(r);
    ctx.cancel = &stop;
    const ActionRecord a = Ai::choose(g, g.current, 2, ctx);

    ActionRecord best;
    // Lies below even the -1000 of a lost game, so the first action always replaces the empty
    // record.
    double best_v = -1e300;
    for (const ActionRecord& c : Ai::actions(g, g.current)) {
        GameState s = g.sim_clone();
        Ai::apply(s, g.current, c);
        const double v = Ai::evaluate(s, g.current, true);
        // A strict comparison keeps the first of equal moves, so the expected answer relies on the
        // order in which Ai::actions lists them.
        if (v > best_v) {
            best_v = v;
            best = c;
        }
    }
    EXPECT_EQ(a.kind, best.kind);
    EXPECT_EQ(a.hi, best.hi);
    EXPECT_EQ(a.keep, Ai::keep_for(g, g.current, best, true));
}

TEST(Ai, ChooseLeavesTheMatchAlone) {
    GameState g = GameState::new_game(77);
    // Six real moves take the match away from its opening position before the snapshot is taken.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Ai::apply(g, g.current, Ai::choose(g, g.current, 1)));
    }
    const std::string before = snapshot(g);
    for (int level = 0; level <= 2; ++level) {
        AiRandom r(9);
        Ai::choose(g, g.current, level, seeded(r, 50));
        EXPECT_EQ(snapshot(g), before) << level;
    }
}

TEST(Ai, DeterministicWhereItShouldBe) {
    const GameState g = GameState::new_game(123);
    // Level 1 is called without a context, so its answer must come from the position alone.
    const ActionRecord one = Ai::choose(g, g.current, 1);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Ai::choose(g, g.current, 1), one);
    }
    // Two generators with the same seed are needed: a shared one would be advanced by the first
    // choice and hand other draws to the second.
    AiRandom a(42), b(42);
    EXPECT_EQ(Ai::choose(g, g.current, 2, seeded(a)), Ai::choose(g, g.current, 2, seeded(b)));
}

TEST(Ai, BudgetStopsAfterTheFirstRound) {
    const GameState g = GameState::new_game(55);
    std::int64_t t = 0;
    int reads = 0;
    AiRandom r(1);
    AiContext ctx = seeded(r, 380);
    // The first reading gives 1000 and the second 2000. The 1000 ms between them exceed the budget
    // of 380, so the search stops at that second reading. The lambda holds t and reads by
    // reference, so both must live as long as ctx.
    ctx.now_ms = [&] {
        ++reads;
        t += 1000;  // every reading is a second later
        return t;
    };
    Ai::choose(g, g.current, 2, ctx);
    // The start, then one reading before each rollout after the first round.
    EXPECT_EQ(reads, 2);
}

TEST(Ai, KeepRespectsTheShip) {
    int goelettes_keeping_two = 0;
    for (std::int64_t seed = 0; seed < 30; ++seed) {
        GameState g = GameState::new_game(seed);
        const int side = g.current;
        g.ships[side].moral = 30;  // the crew cards can never be played
        const ActionRecord a = Ai::choose(g, side, 1);
        // The list is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(a.keep);
        EXPECT_LE(a.keep->size(), static_cast<std::size_t>(g.keep_max(side)));
        if (g.ship_type(side) == T_GOELETTE && a.keep->size() == 2) ++goelettes_keeping_two;
        // Kept entries are indices into the hand as it stood before the move, so the card being
        // played must not be among them.
        for (std::int64_t i : *a.keep) {
            EXPECT_NE(Cards::eff(g.hands[side][static_cast<std::size_t>(i)]), Eff::moral);
            if (a.kind == ActionRecord::PLAY) {
                EXPECT_NE(i, a.hi);
            }
        }
    }
    // Guards against an empty success: over the 30 seeds, at least one goélette must really have
    // used its second place.
    EXPECT_GT(goelettes_keeping_two, 0);
}

TEST(Ai, ActionRecordsFromOutside) {
    // Covers roots that are not objects, a kind that is missing, unknown or not a string, and a
    // play whose index is missing or not an integer. 2.0 is refused although its value is whole,
    // and 18446744073709551615 because it does not fit in a signed 64-bit integer. Keep lists fail
    // when they are not arrays, when they hold nine entries, or when an entry is not an integer.
    const char* refused[] = {
        R"([])", R"("play")", R"(null)", R"({})", R"({"kind":"jump"})", R"({"kind":3})", R"({"kind":"play"})",
        R"({"kind":"play","hi":"3"})", R"({"kind":"play","hi":2.0})", R"({"kind":"play","hi":true})",
        R"({"kind":"play","hi":18446744073709551615})", R"({"kind":"pass","keep":3})",
        R"({"kind":"pass","keep":[1,2,3,4,5,6,7,8,9]})", R"({"kind":"pass","keep":["1"]})",
        R"({"kind":"pass","keep":[1.5]})", R"({"kind":"pass","keep":[[1]]})",
    };
    for (const char* t : refused) {
        EXPECT_FALSE(ActionRecord::from_json(json::parse(t))) << t;
    }

    // Parsing checks form, not meaning: -7 and 99 pass through unchanged. The unknown key "x" is
    // accepted but does not come back when the record is written out.
    const auto p = ActionRecord::from_json(json::parse(R"({"kind":"play","hi":3,"keep":[1,-7,99],"x":1})"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, ActionRecord::PLAY);
    EXPECT_EQ(p->hi, 3);
    EXPECT_EQ(*p->keep, (std::vector<std::int64_t>{1, -7, 99}));
    EXPECT_EQ(p->to_json().dump(), R"({"kind":"play","hi":3,"keep":[1,-7,99]})");
    // A pass needs no index, so even a string under "hi" does no harm. An absent keep list stays
    // absent, which is different from an empty one, and the record survives a round trip.
    const auto q = ActionRecord::from_json(json::parse(R"({"kind":"pass","hi":"ignored"})"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->kind, ActionRecord::PASS);
    EXPECT_FALSE(q->keep);
    EXPECT_EQ(ActionRecord::from_json(q->to_json()), q);

    // Out-of-range indices from a peer are the rules' to refuse or drop.
    GameState g = quiet();
    // This is the largest signed 64-bit value, so it parses. Ai::apply must compare it with the
    // hand before using it as an index.
    const auto far = ActionRecord::from_json(json::parse(R"({"kind":"play","hi":9223372036854775807})"));
    ASSERT_TRUE(far);
    EXPECT_FALSE(Ai::apply(g, 0, *far));
}

TEST(Ai, Evaluation) {
    GameState g = quiet();
    g.winner = 0;
    // A finished game scores exactly 1000 or -1000, with no ship value or tempo added.
    EXPECT_EQ(Ai::evaluate(g, 0, true), 1000.0);
    EXPECT_EQ(Ai::evaluate(g, 1, false), -1000.0);
    GameState e = quiet();
    // Equal ships: only the tempo of the side to play counts.
    e.ships[1] = e.ships[0];
    e.kept[0].clear();
    e.kept[1].clear();
    // Side 0 is to play and gets the tempo; side 1 gets nothing, so its score is exactly zero.
    EXPECT_DOUBLE_EQ(Ai::evaluate(e, 0, false), Ai::TEMPO);
    EXPECT_DOUBLE_EQ(Ai::evaluate(e, 1, true), 0.0);
    // Exposure: the side that just moved fears the counter.
    e.current = 1;
    e.ships[0].last_fam = Cards::CANONS;
    e.ships[1].fams = {0, 0, 3};
    // Exposure is one amount seen from both sides: 4 for side 0 and the same with the sign turned
    // for side 1.
    EXPECT_DOUBLE_EQ(Ai::exposure(e, 0), 4.0);
    EXPECT_DOUBLE_EQ(Ai::exposure(e, 1), -4.0);
}

TEST(Ai, OutsideSidesAreHarmless) {
    const GameState g = GameState::new_game(3);
    // A side that does not exist gets a pass, an empty keep list or a refusal, and none of these
    // calls may index the hands with it.
    const ActionRecord a = Ai::choose(g, 5, 1);
    EXPECT_EQ(a.kind, ActionRecord::PASS);
    EXPECT_TRUE(Ai::keep_for(g, -1, a, false).empty());
    GameState c = g.clone();
    EXPECT_FALSE(Ai::apply(c, 5, ActionRecord::pass()));
    // A first side other than 0 or 1 is clamped.
    EXPECT_EQ(GameState::new_game(3, 7).current, 1);
    EXPECT_EQ(GameState::new_game(3, -2).current, 0);
}

TEST(Ai, CancelFromAnotherThreadStopsTheChoice) {
    const GameState g = GameState::new_game(61);
    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};
    AiRandom r(3);
    AiContext ctx;
    ctx.rand = &r;
    ctx.cancel = &stop;
    ctx.budget_ms = 1000000;
    // The clock doubles as a signal: its first reading tells the main thread that the choice is
    // under way, so the stop arrives during it and not before. As it always returns 0, the budget
    // can never run out.
    ctx.now_ms = [&] {
        started = true;
        return std::int64_t{0};
    };
    ActionRecord got;
    std::thread worker([&] { got = Ai::choose(g, g.current, 2, ctx); });
    while (!started) std::this_thread::yield();
    stop = true;
    // The worker writes got without a lock, so it may be read only after the join.
    worker.join();
    EXPECT_TRUE(got.keep.has_value());
    GameState c = g.clone();
    EXPECT_TRUE(Ai::apply(c, c.current, got));
}

TEST(Ai, ShipValueTerms) {
    // Each row changes one thing on a ship of hull 30, 6 sailors and 10 gold, and
    // gives the change of its strong and plain values.
    struct Case {
        const char* what;
        void (*change)(GameState&);
        double strong, plain;
    };
    // Gold 20 against 10 gives the strong value 0.9 * 10 + 0.2 * (400 - 100) / 30 = 11 and the
    // plain one 1.15 * 10 = 11.5. At 44 and 50 gold a further 6 and 16 are added to both. Hull 13
    // loses 17 points and 3 more. Five sailors cost an extra 0.8, which shelter removes, and in
    // the strong value shelter also brings 1.5.
    const Case cases[] = {
        {"a leak", [](GameState& g) { g.ships[0].leaks = 1; }, -3.0, -3.0},
        {"a fire", [](GameState& g) { g.ships[0].fire = 2; }, -3.0, -3.0},
        {"hull 13", [](GameState& g) { g.ships[0].coque = 13; }, -17.0 - 3.0, -17.0 - 3.0},
        {"gold 20", [](GameState& g) { g.ships[0].gold = 20; }, 9.0 + 0.2 * 300 / 30, 11.5},
        {"gold 44", [](GameState& g) { g.ships[0].gold = 44; }, 0.9 * 34 + 0.2 * (44 * 44 - 100) / 30.0 + 6, 1.15 * 34 + 6},
        {"gold 50", [](GameState& g) { g.ships[0].gold = 50; }, 0.9 * 40 + 0.2 * 2400 / 30.0 + 16, 1.15 * 40 + 16},
        {"7 sailors", [](GameState& g) { g.ships[0].moral = 7; }, 0.65, 0.6},
        {"5 sailors", [](GameState& g) { g.ships[0].moral = 5; }, -0.65 - 0.8, -0.6 - 0.8},
        {"5 sheltered", [](GameState& g) { g.ships[0].moral = 5; g.ships[0].abri = 1; }, -0.65 + 1.5, -0.6},
        {"10 sailors", [](GameState& g) { g.ships[0].moral = 10; }, 4 * 0.65 + 3.0, 4 * 0.6 + 5.0},
        {"mutiny", [](GameState& g) { g.ships[0].mutiny = true; }, -10.0, -10.0},
        {"charge", [](GameState& g) { g.ships[0].charge = 5; }, 4.0, 7.0},
        {"nets", [](GameState& g) { g.ships[0].nets = true; }, 3.0, 2.0},
        {"a kept card", [](GameState& g) { g.kept[0].push_back(0); }, 0.5, 0.0},
        {"a flag", [](GameState& g) { g.ships[0].pavillon = PAV_OR; }, 2.5, 2.5},
    };
    GameState base = quiet();
    base.kept[0].clear();
    const double strong0 = Ai::ship_value(base, 0, true);
    const double plain0 = Ai::ship_value(base, 0, false);
    for (const Case& c : cases) {
        // Each row starts from a new clone, so changes do not add up from one row to the next.
        GameState g = base.clone();
        c.change(g);
        EXPECT_NEAR(Ai::ship_value(g, 0, true) - strong0, c.strong, 1e-9) << c.what;
        EXPECT_NEAR(Ai::ship_value(g, 0, false) - plain0, c.plain, 1e-9) << c.what;
    }
}

TEST(Ai, DealingTheHiddenCardsKeepsWhatTheSideCanKnow) {
    // The other side's kept cards, as hand indices; a goélette keeps two.
    const std::vector<std::vector<int>> kepts = {{}, {0}, {3}, {2, 6}, {0, 7}};
    // Takes its argument by value, so sorting never disturbs the caller's cards. Sorted lists
    // compare equal when they hold the same cards, whatever their order.
    std::vector<CardId> (*sorted)(std::vector<CardId>) = [](std::vector<CardId> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (const std::vector<int>& keep : kepts) {
        GameState g = GameState::new_game(8, 0);
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(Ai::apply(g, g.current, ActionRecord::pass()));
        // The keep lists below go up to index 7, which needs a full hand of eight.
        ASSERT_EQ(g.hands[1].size(), 8u);
        g.kept[1].clear();
        for (int i : keep) g.kept[1].push_back(i);
        const GameState before = g.clone();
        // One shuffle may happen to give back the same order, so movement is only required once
        // over the twelve seeds.
        bool own_moved = false, other_moved = false;
        for (std::uint64_t seed = 0; seed < 12; ++seed) {
            SCOPED_TRACE(::testing::Message() << keep.size() << " kept, seed " << seed);
            GameState c = g.sim_clone();
            AiRandom r(seed);
            Ai::deal_hidden(c, 0, r);
            // The own hand stays; the own deck is the same cards in another order.
            EXPECT_EQ(c.hands[0], before.hands[0]);
            EXPECT_EQ(c.kept[0], before.kept[0]);
            EXPECT_EQ(sorted(cards_of(c.decks[0])), sorted(cards_of(before.decks[0])));
            own_moved = own_moved || !(c.decks[0] == before.decks[0]);
            // The other side: as many cards in hand, the same cards in all, the
            // kept families first and kept, nothing taken from the discards.
            EXPECT_EQ(c.hands[1].size(), before.hands[1].size());
            // Hand and deck are pooled because cards may pass between them; only their sum has to
            // stay the same.
            std::vector<CardId> all = cards_of(c.hands[1]), was = cards_of(before.hands[1]);
            for (CardId x : c.decks[1]) all.push_back(x);
            for (CardId x : before.decks[1]) was.push_back(x);
            EXPECT_EQ(sorted(all), sorted(was));
            ASSERT_EQ(c.kept[1].size(), keep.size());
            for (std::size_t j = 0; j < keep.size(); ++j) {
                EXPECT_EQ(c.kept[1][j], static_cast<int>(j));
                // For the keep list {2, 6} the new list is {0, 1}: new card 0 has the family of
                // old card 2, and new card 1 that of old card 6. Only the family must match, not
                // the card itself.
                EXPECT_EQ(Cards::fam(c.hands[1][j]), Cards::fam(before.hands[1][static_cast<std::size_t>(keep[j])]));
            }
            EXPECT_EQ(c.discards, before.discards);
            EXPECT_EQ(c.rng, before.rng);  // the match's generator is not drawn from
            other_moved = other_moved || !(c.hands[1] == before.hands[1]);
        }
        EXPECT_TRUE(own_moved);
        EXPECT_TRUE(other_moved);
    }
}

TEST(Ai, KeepWeighsACardAsIfItsPriceWerePaid) {
    // No gold now: the diver (cost 2) is still worth keeping, since the next hand
    // may pay for it; a song with a full crew never plays and is never kept.
    GameState g = quiet();
    g.ships[0].gold = 0;
    g.ships[0].moral = 30;
    g.hands[0] = CardList{card("chanson"), card("plongeur"), card("chanson")};
    g.kept[0].clear();
    ASSERT_FALSE(g.can_play(0, card("plongeur")));
    for (bool strong : {false, true}) {
        EXPECT_EQ(Ai::keep_for(g, 0, ActionRecord::pass(), strong), (std::vector<std::int64_t>{1})) << strong;
    }
}

TEST(Ai, LevelZeroSpreadsOverTheFourBest) {
    // Half the time the best, else one of the first four alike: 5/8 for the best,
    // 1/8 for each of the next three, never a lower one.
    const GameState g = quiet();
    std::vector<std::pair<ActionRecord, double>> ranked;
    // Rebuilds the ranking level 0 is expected to use: the plain evaluation after one move. The
    // stable sort leaves equal moves in the order they were listed.
    for (const ActionRecord& a : Ai::actions(g, 0)) {
        GameState c = g.sim_clone();
        ASSERT_TRUE(Ai::apply(c, 0, a));
        ranked.emplace_back(a, Ai::evaluate(c, 0, false));
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    ASSERT_GE(ranked.size(), 6u);
    // A win on top or a loss among the first four would bend the plain odds, since every level
    // takes a winning move and avoids a losing one.
    ASSERT_LT(ranked.front().second, 1000.0);
    ASSERT_GT(ranked[3].second, -1000.0);
    // Only the gaps after the first and the fourth place matter. Places two to four share the same
    // odds, so ties among them would change nothing.
    ASSERT_GT(ranked[0].second, ranked[1].second);  // the places are told apart
    ASSERT_GT(ranked[3].second, ranked[4].second);
    constexpr int runs = 800;
    std::vector<int> at(ranked.size(), 0);
    for (std::uint64_t seed = 0; seed < runs; ++seed) {
        AiRandom r(seed);
        const ActionRecord a = Ai::choose(g, 0, 0, seeded(r));
        // The keep list is left out of the comparison, because the listed actions carry none while
        // the chosen one may.
        std::size_t k = 0;
        while (k < ranked.size() && !(ranked[k].first.kind == a.kind && ranked[k].first.hi == a.hi)) ++k;
        ASSERT_LT(k, ranked.size());
        ++at[k];
    }
    // The best move gets 1/2 + 1/2 * 1/4 = 0.625. Over 800 runs the standard deviation is about
    // 0.017 here and 0.012 for the places at 0.125, so both margins are more than three deviations
    // wide. The seeds are fixed, so the counts repeat from run to run.
    EXPECT_NEAR(at[0] / double(runs), 0.625, 0.06);
    for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(at[k] / double(runs), 0.125, 0.045) << k;
    for (std::size_t k = 4; k < at.size(); ++k) EXPECT_EQ(at[k], 0) << k;
}
