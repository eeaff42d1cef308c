/*
 * Plays turns on a small fixed match and checks the state, the event list and the history that
 * come out. A move goes in through play, pass_turn or Ai::apply, and g.events then holds what that
 * one step produced. Unless the match ends first, a move also closes the mover's turn and runs the
 * start of the other side's, so the plunder win, the income and the refill show up in the result
 * of the opponent's move. Many tests therefore set a field, let one side move and read the other
 * side's ship.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "probe.h"

namespace {
bool has(const std::vector<std::string>& v, const char* k) { return std::find(v.begin(), v.end(), k) != v.end(); }
}  // namespace

// The hold is full at 50 gold, so the pass is accepted with a gain of 0. It still uses up the
// turn, and "cap" is still announced.
TEST(Turns, PassAtFiftyGainsNothing) {
    GameState g = quiet();
    g.ships[0].gold = 50;
    ASSERT_TRUE(g.pass_turn(0));
    ASSERT_FALSE(g.events.empty());
    EXPECT_EQ(g.events[0].k, Ev::pass);
    EXPECT_EQ(g.events[0].n, 0);
    EXPECT_TRUE(has(kinds(g), "cap"));
    EXPECT_EQ(g.current, 1);
}

// Reaching 50 does not win at once. 49 + 1 = 50 only raises "cap"; the enemy gets a full turn, and
// the win is declared when the plunderer's next turn starts with the gold still there.
TEST(Turns, PlunderWinsAtTheNextStart) {
    GameState g = quiet();
    g.ships[0].gold = 49;
    ASSERT_TRUE(g.pass_turn(0));  // ends the turn at 50: "cap"
    EXPECT_TRUE(has(kinds(g), "cap"));
    ASSERT_TRUE(g.pass_turn(1));
    EXPECT_EQ(g.winner, 0);
    EXPECT_EQ(g.end_reason, "butin");
    EXPECT_EQ(g.events.back().k, Ev::end);
    EXPECT_FALSE(g.pass_turn(0));  // nothing plays after the end
}

TEST(Turns, BoardingBelowFiftyStopsThePlunder) {
    GameState g = quiet();
    g.ships[0].gold = 49;
    ASSERT_TRUE(g.pass_turn(0));
    // The card goes in after side 0's pass, because that pass also runs the start of side 1's
    // turn, which can change the hand.
    g.hands[1][0] = card("abordage");
    g.ships[1].gold = 10;
    // Pins the arithmetic used below: 50 - 3 = 47, which is under the mark when side 0's turn
    // starts, and the income then makes it 49.
    ASSERT_EQ(g.card_value(1, card("abordage")), 3);
    ASSERT_TRUE(Ai::apply(g, 1, ActionRecord::play(0)));
    EXPECT_EQ(g.winner, -1);
    EXPECT_EQ(g.current, 0);
    EXPECT_EQ(g.ships[0].gold, 49);  // 47, then the income
    EXPECT_EQ(g.stats[1].stolen, 3);
}

// A mutiny costs side 1 its turn, so side 0 would start again without the enemy having had a
// chance to answer. The hold makes the plunderer wait one turn more instead of winning.
TEST(Turns, MutinyMakesThePlundererWait) {
    GameState g = quiet();
    g.ships[0].gold = 49;
    g.ships[1].mutiny = true;
    g.ships[1].moral = 0;
    ASSERT_TRUE(g.pass_turn(0));
    const auto k = kinds(g);
    EXPECT_TRUE(has(k, "mutiny"));
    EXPECT_TRUE(has(k, "hold"));
    // One call runs through two turn starts, side 1's lost turn and then side 0's, so there are
    // two "phase" events.
    EXPECT_EQ(std::count(k.begin(), k.end(), "phase"), 2);
    EXPECT_EQ(g.winner, -1);
    EXPECT_EQ(g.current, 0);
    EXPECT_EQ(g.ships[1].moral, GameState::MUTINY_RESET);
    EXPECT_EQ(g.ships[1].abri, GameState::SHELTER_TURNS);
    // The hold is used up by the wait, so it delays the win by a single turn.
    EXPECT_FALSE(g.ships[0].hold);
    ASSERT_TRUE(g.pass_turn(0));
    EXPECT_EQ(g.current, 1);  // side 1's next turn is a real one
    EXPECT_FALSE(has(kinds(g), "mutiny"));
    EXPECT_EQ(g.winner, -1);
}

// Kept entries are indices into the hand, so taking a card out must renumber them. Playing index 2
// with {2, 5} kept drops the 2, as that card is gone, and turns 5 into 4.
TEST(Turns, KeptIndicesFollowThePlay) {
    GameState g = quiet();
    g.ships[0].type = T_GOELETTE;
    g.hands[0][2] = card("chasse");
    const CardId five = g.hands[0][5];
    g.set_keep(0, {2, 5});
    ASSERT_EQ(g.kept[0], (KeptList{2, 5}));
    g.preview = true;  // no redeal: see the kept list itself
    ASSERT_TRUE(g.play(0, 2));
    EXPECT_EQ(g.kept[0], (KeptList{4}));

    // The same move with the redeal on: the kept card is moved to the front, so its index becomes
    // 0, and the hand is filled up to 8 again.
    GameState h = quiet();
    h.ships[0].type = T_GOELETTE;
    h.hands[0][2] = card("chasse");
    // Read before the move, since the play removes a card and the redeal fills the other places
    // anew.
    const CardId kept = h.hands[0][5];
    ASSERT_TRUE(Ai::apply(h, 0, ActionRecord{ActionRecord::PLAY, 2, std::vector<std::int64_t>{2, 5}}));
    EXPECT_EQ(h.hands[0][0], kept);
    EXPECT_EQ(h.kept[0], (KeptList{0}));
    EXPECT_EQ(h.hands[0].size(), 8u);
    (void)five;
}

// Out of range and repeated indices are dropped, the ship's limit is applied (1 for a galion, 2
// for a goélette) and the result is in ascending order. {7, 7, 9, -1} leaves {7}, and {5, 1, 3} on
// a goélette leaves {1, 3}. With eight cards in hand, 8 is the first index outside it.
TEST(Turns, SetKeep) {
    struct Case {
        int type;
        std::vector<std::int64_t> ask;
        KeptList want;
    };
    const Case cases[] = {
        {T_GALION, {7, 7, 9, -1}, {7}},
        {T_GALION, {5, 1}, {1}},
        {T_GOELETTE, {5, 1, 3}, {1, 3}},
        {T_GOELETTE, {6, 2}, {2, 6}},
        {T_GALION, {}, {}},
        {T_GALION, {INT64_MIN, INT64_MAX, 8}, {}},
    };
    for (const Case& c : cases) {
        GameState g = quiet();
        g.ships[0].type = c.type;
        g.set_keep(0, c.ask);
        EXPECT_EQ(g.kept[0], c.want);
    }
    GameState g = quiet();
    // A request from the side that is not to play is ignored, not stored for later.
    g.set_keep(1, {3});  // not side 1's turn
    EXPECT_TRUE(g.kept[1].empty());
}

TEST(Turns, HistoryAddsOnlyChanges) {
    GameState g = quiet();
    const std::size_t n = g.hist.size();
    RulesProbe::hist(g, 0);
    RulesProbe::hist(g, 1);
    EXPECT_EQ(g.hist.size(), n + 1);  // the gold set by the fixture changed; the second adds nothing
    // One point of hull is enough for a new entry.
    g.ships[0].coque -= 1;
    RulesProbe::hist(g, 0);
    EXPECT_EQ(g.hist.size(), n + 2);
}

// A real end of turn that moves no hull, gold or counter count: Double charge
// played at 50 gold while the enemy, also at 50, must wait a turn.
TEST(Turns, QuietEndOfTurnAddsNoHistory) {
    GameState g = quiet();
    g.ships[0].gold = 50;
    g.ships[1].gold = 50;
    // Without the hold, side 1 would win at the start of its turn, as it already has 50 gold.
    g.ships[1].hold = true;
    g.hands[0][0] = card("double");
    // Records the gold set just above, so that n is a baseline and the end of turn has nothing
    // left to add.
    RulesProbe::hist(g, 0);
    const std::size_t n = g.hist.size();
    ASSERT_TRUE(g.play(0, 0));
    EXPECT_EQ(g.hist.size(), n);
    // The turn did end, so the unchanged history is not the result of a refused or unfinished
    // move.
    EXPECT_EQ(g.turns_played[0], 1);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"card", "charge", "phase", "cap", "hold"}));
    EXPECT_EQ(g.winner, -1);
    // The next change is recorded: side 1 passes with nothing to gain, but the
    // match ends at side 0's start ("butin") with its own entry.
    ASSERT_TRUE(g.pass_turn(1));
    EXPECT_EQ(g.winner, 0);
    EXPECT_EQ(g.hist.size(), n);  // hulls, golds and counters never moved
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"pass", "phase", "chest_up", "cap", "end"}));  // a chest at clock 2
}

// When both hulls are at 0, the tie goes to the side to play. The check is called alone, without a
// change of turn, so current is still that side.
TEST(Turns, BothSunkTheSideToPlayWins) {
    GameState g = quiet();
    g.ships[0].coque = 0;
    g.ships[1].coque = 0;
    RulesProbe::check(g);
    EXPECT_EQ(g.winner, g.current);
    EXPECT_EQ(g.end_reason, "coule");
}

// Five damage against a hull of 3 ends the match inside the play. No "phase" follows, so the
// enemy's turn never starts and "end" is the last event.
TEST(Turns, SinkingDuringThePlayEndsAtOnce) {
    GameState g = quiet();
    g.ships[1].coque = 3;
    g.hands[0][0] = card("chasse");
    ASSERT_TRUE(g.play(0, 0));
    EXPECT_EQ(g.winner, 0);
    const auto k = kinds(g);
    EXPECT_FALSE(has(k, "phase"));
    EXPECT_EQ(k.back(), "end");
    EXPECT_EQ(g.stats[0].dmg, 5);  // counted in full past 0
}

TEST(Turns, PlayRecordsItsIntermediateCopy) {
    GameState g = quiet();
    g.record = true;
    g.hands[0][0] = card("chasse");
    ASSERT_TRUE(g.play(0, 0));
    // Stops the test here if there is no copy, as the lines below dereference it.
    ASSERT_TRUE(g.mid);
    // The copy is taken after the card's effect and before the change of turn: the hull is already
    // down by 5 to 25, while current and clock still show the old turn.
    EXPECT_EQ(g.mid->ship(1).coque, 25);
    EXPECT_EQ(g.mid->current, 0);
    EXPECT_EQ(g.mid->clock, 0);
    EXPECT_EQ(g.clock, 1);
}

// Every refusal leaves the match exactly as it was.
TEST(Turns, RefusalsChangeNothing) {
    // The setups and moves are lambdas without captures, which convert to plain function pointers.
    struct Case {
        const char* what;
        void (*setup)(GameState&);
        bool (*move)(GameState&);
    };
    const Case cases[] = {
        {"wrong side plays", [](GameState&) {}, [](GameState& g) { return g.play(1, 0); }},
        {"wrong side passes", [](GameState&) {}, [](GameState& g) { return g.pass_turn(1); }},
        {"index past the hand", [](GameState&) {}, [](GameState& g) { return g.play(0, 8); }},
        {"negative index", [](GameState&) {}, [](GameState& g) { return g.play(0, -1); }},
        {"huge index", [](GameState&) {}, [](GameState& g) { return g.play(0, INT64_MAX); }},
        {"card refused", [](GameState& g) { g.hands[0][0] = card("solde"); g.ships[0].gold = 0; },
         [](GameState& g) { return g.play(0, 0); }},
        {"match over", [](GameState& g) { g.winner = 1; }, [](GameState& g) { return g.pass_turn(0); }},
        {"match over play", [](GameState& g) { g.winner = 1; g.hands[0][0] = card("chasse"); },
         [](GameState& g) { return g.play(0, 0); }},
    };
    for (const Case& c : cases) {
        GameState g = quiet();
        c.setup(g);
        // Where the match accepts it, this gives side 0 a kept card, so a refusal that cleared the
        // list would show.
        g.set_keep(0, {3});
        const std::string before = snapshot(g);
        const std::int64_t rng = g.rng;
        EXPECT_FALSE(c.move(g)) << c.what;
        EXPECT_EQ(snapshot(g), before) << c.what;
        // Compared on its own, so that a random number drawn before the refusal is caught
        // directly.
        EXPECT_EQ(g.rng, rng) << c.what;
    }
}

TEST(Turns, StepOrderAndEventRecords) {
    GameState g = quiet();
    g.hands[0][0] = card("pav_rouge");
    g.ships[1].pavillon = PAV_OR;
    ASSERT_TRUE(Ai::apply(g, 0, ActionRecord::play(0)));
    const auto k = kinds(g);
    // Guards the iterator begin() + 6 below: six fixed events plus the closing income make at
    // least seven.
    ASSERT_GE(k.size(), 7u);
    // Only the first six events and the last one are pinned, leaving room for others after
    // "phase". The new flag goes up before the enemy's comes down.
    EXPECT_EQ((std::vector<std::string>(k.begin(), k.begin() + 6)),
              (std::vector<std::string>{"card", "shot", "damage", "flag", "flag_down", "phase"}));
    EXPECT_EQ(k.back(), "income");
    // The dump is compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(g.events[0].to_json().dump(), R"({"k":"card","s":0,"id":"pav_rouge","v":3,"counter":false})");
    EXPECT_EQ(g.events[3].to_json().dump(), R"({"k":"flag","s":0,"flag":"rouge","old":""})");
    EXPECT_EQ(g.events[4].to_json().dump(), R"({"k":"flag_down","s":1,"old":"or"})");
    EXPECT_EQ(g.events[5].to_json().dump(), R"({"k":"phase"})");
    EXPECT_EQ(g.stats[0].flags, 1);
    EXPECT_EQ(g.ship(0).last_card_id(), "pav_rouge");
    EXPECT_EQ(g.ship(0).fams, (std::array<std::int64_t, 3>{1, 0, 0}));
    EXPECT_EQ(g.log.back().line, "tire en chasse : 3 dégâts");
}

// The family limit of a draw, and the discard pile becoming the deck.
TEST(Turns, DrawSkipsFullFamilies) {
    struct Case {
        std::vector<const char*> deck, discard;  // the top of the deck is its last card
        const char* drawn;
        std::size_t deck_left;
    };
    // The five Canons in hand fill that family. In the first case the search goes down from
    // mortier past chasse to chanson and leaves two cards; in the second it finds no other family
    // and takes mortier from the top. In the third the empty deck is first rebuilt from the
    // discard pile.
    const Case cases[] = {
        {{"chanson", "chasse", "mortier"}, {}, "chanson", 2},  // two Canons passed over
        {{"chasse", "mortier"}, {}, "mortier", 1},             // nothing else to give: the top card
        {{}, {"rhum"}, "rhum", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        GameState g = quiet();
        // Five Canons and two Équipage: one card short of a hand.
        g.hands[1].clear();
        for (const char* id : {"chasse", "chasse", "rames", "rames", "fulgade", "rhum", "solde"})
            g.hands[1].push_back(card(id));
        g.decks[1].clear();
        for (const char* id : c.deck) g.decks[1].push_back(card(id));
        g.discards[1].clear();
        for (const char* id : c.discard) g.discards[1].push_back(card(id));
        ASSERT_TRUE(g.pass_turn(0));  // side 1's turn starts with a refill
        // Must hold before back() is read; the drawn card is the last one because a refill
        // appends.
        ASSERT_EQ(g.hands[1].size(), 8u);
        EXPECT_EQ(Cards::key(g.hands[1].back()), c.drawn);
        EXPECT_EQ(g.decks[1].size(), c.deck_left);
        EXPECT_TRUE(g.discards[1].empty());
    }
}
