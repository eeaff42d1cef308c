// The coaching of the message line: the warnings and their memory, the
// tutorial hints and when they stop, the goal hint's countdown, the advice.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fake_host.h"
#include "game/main.h"

namespace {

// Each test starts from one fixed duel, made so calm that no warning applies. It then changes a
// few ship fields, calls a method of Main straight, and reads the message line back through
// said(), which empties the line for the next question. The tables of warnings, reasons and
// pictures call SetUp again for each row, because the same Main is reused and the hints remember
// what they have already said.
struct Hints : ::testing::Test {
    FakeHost host;
    Main m{host};

    void SetUp() override {
        // This also runs in the middle of tests, on a Main that earlier rows have changed.
        // Whatever the texts depend on is therefore set by hand below and not left to the new
        // duel.
        start_passive(m);
        start_duel(m, 4242, 0);
        // Both counters at 0 put the tutorial at the start of its run. A test that wants the
        // warnings without the tutorial turns hints_on off afterwards.
        m.settings.played = 0;
        m.settings.hints_since = 0;
        m.settings.hints_on = true;
        m.hints = {};
        // A calm sea: nothing to warn of, the enemy has not played yet.
        for (int s = 0; s < 2; ++s) {
            // These numbers lie clear of the limits the tests cross on purpose, such as 4 of hull,
            // 3 sailors or 41 gold for the enemy.
            ShipRecord& sh = m.g->ship(s);
            sh.coque = 30;
            sh.moral = 8;
            sh.gold = 10;
            sh.leaks = sh.fire = sh.abri = 0;
            sh.pavillon = PAV_NONE;
            // The family and the card are cleared separately because the texts use them
            // separately: the family alone is enough for the counter tip, the card gives the name
            // in guillemets.
            sh.last_fam = -1;
            sh.last_card = NO_CARD;
        }
        m.g->clock = 0;
        // With 10 gold this hand has something to play, so the advice to pass stays away. The
        // trait hint's test also counts on Chasse being in it.
        deal({"chasse", "chanson", "gaffe", "cale"});
        quiet();
    }
    void deal(const std::vector<std::string>& ids) {
        m.g->hands[0].clear();
        for (const auto& id : ids) m.g->hands[0].push_back(Cards::id_of(id));
        // Kept cards are positions in the hand, not card ids. Positions left from the old hand
        // would point at the newly dealt cards.
        m.g->kept[0].clear();
    }
    // Only the text and its time are cleared. The colour stays, so col_is still describes the last
    // message after said() has emptied the line.
    void quiet() {
        m.line.message.clear();
        m.line.message_t = 0;
    }
    // The enemy's last move was this card.
    void enemy_played(const char* id) {
        // Sets what a real move leaves behind. A pass is imitated by putting last_card back to
        // NO_CARD while last_fam stays.
        const CardId c = Cards::id_of(id);
        m.g->ship(1).last_card = c;
        m.g->ship(1).last_fam = Cards::fam(c);
    }
    std::string said() {
        // Text whose time has run out counts as nothing said. Emptying the line afterwards means
        // that an empty answer next time proves silence, not a leftover message.
        std::string s = m.line.message_t > 0 ? m.line.message : "";
        quiet();
        return s;
    }
    // Compares the three colour channels and leaves alpha out.
    bool col_is(uint32_t v) const {
        const Color c = Color::rgb(v), &have = m.line.message_col;
        return c.r == have.r && c.g == have.g && c.b == have.b;
    }
};

TEST_F(Hints, SayFadesInAgainOnlyForANewTextOrAfterTheLineWentQuiet) {
    m.t = 10;
    // message_start is the moment the fade-in began. Repeating a text that is still showing must
    // not move it, or the line would flicker at each repeat: the call at 11 leaves it at 10, while
    // the one at 20, after the time ran out, starts afresh.
    m._say("Cap sur le port !", WHITE, 3);
    EXPECT_EQ(m.line.message_start, 10);
    m.t = 11;
    m._say("Cap sur le port !", WHITE, 3);
    EXPECT_EQ(m.line.message_start, 10);
    EXPECT_EQ(m.line.message_t, 3);
    m.line.message_t = 0;  // it has faded out
    m.t = 20;
    m._say("Cap sur le port !", WHITE, 3);
    EXPECT_EQ(m.line.message_start, 20);
}

// The rule under test is that played minus since is at most 2: 2 - 0 and 7 - 5 are still active, 3
// - 0 is not. Counting from since lets an experienced player have the hints again. The switch
// being off, or a network game, overrules the count.
TEST_F(Hints, ActiveForTwoGamesSinceSwitchedOnNeverOverTheNetwork) {
    struct Case {
        int64_t played, since;
        bool on;
        GameKind kind;
        bool active;
    };
    const Case cases[] = {
        {0, 0, true, GameKind::duel, true},    {2, 0, true, GameKind::duel, true}, {3, 0, true, GameKind::duel, false},
        {7, 5, true, GameKind::duel, true},    {7, 7, true, GameKind::duel, true}, {2, 0, false, GameKind::duel, false},
        {0, 0, true, GameKind::reseau, false},
    };
    for (const Case& c : cases) {
        m.settings.played = c.played;
        m.settings.hints_since = c.since;
        m.settings.hints_on = c.on;
        m.game_kind = c.kind;
        EXPECT_EQ(m._hints_active(), c.active) << c.played << " " << c.since;
    }
}

// Most important first: several rows also set up a lesser warning that must lose. The enemy's 50
// gold beats my own 50, my 50 beats a hull of 1, a hull of 4 beats a crew of 2, one sailor beats
// the enemy's 45 gold, and his 44 gold beats his hull of 3.
TEST_F(Hints, WarningsComeInTheirOrderWithTheirTextsAndColours) {
    struct Case {
        const char* name;
        void (*setup)(GameState&);
        std::string text;
        uint32_t col;
    };
    // The gold text names the goal and not the purse: 52 gold still reads as 50. The hull and
    // enemy gold texts do show the current number.
    const Case cases[] = {
        {"enemy 50", [](GameState& g) { g.ship(1).gold = 50, g.ship(0).gold = 50; },
         "Cap sur le port ! L'ennemi a 50 or : pille-le (abordage) ou coule-le ce tour, sinon il gagne.", 0xff9a8a},
        {"mine 50", [](GameState& g) { g.ship(0).gold = 52, g.ship(0).coque = 1; },
         "Tu as 50 or : garde-les jusqu'à ton tour suivant, et tu gagnes. Passe, ou joue une carte gratuite.",
         0xffe9a0},
        {"hull", [](GameState& g) { g.ship(0).coque = 4, g.ship(0).moral = 2; },
         "Ta coque ne tient plus qu'à 4 : répare (Aventure), ou tu coules !", 0xff9a8a},
        // Two leaks, a fire and the storm six half-turns on: a drain of 5.
        {"hull drained",
         [](GameState& g) { g.ship(0).coque = 9, g.ship(0).leaks = 2, g.ship(0).fire = 1, g.clock = g.storm_at + 6; },
         "Ta coque ne tient plus qu'à 9 : répare (Aventure), ou tu coules !", 0xff9a8a},
        {"one sailor", [](GameState& g) { g.ship(0).moral = 1, g.ship(1).gold = 45; },
         "Équipage en danger (1 marin) : à 0, un tour perdu au port. Recrute (Équipage) !", 0xff9a8a},
        {"enemy gold", [](GameState& g) { g.ship(1).gold = 44, g.ship(1).coque = 3; },
         "L'ennemi a 44 or : s'il finit un tour à 50, il met le cap sur le port. Pille-le, ou coule-le !", 0xff9a8a},
        {"enemy low", [](GameState& g) { g.ship(1).coque = 6; }, "L'ennemi n'a plus que 6 de coque : achève-le !",
         0xff9a8a},
    };
    for (const Case& c : cases) {
        SetUp();
        // With the tutorial off the warnings must still come, so the switch covers the teaching
        // and not the alarms.
        m.settings.hints_on = false;
        c.setup(*m.g);
        m._turn_hint();
        // The time has to be checked before said(), which sets it to 0.
        EXPECT_EQ(m.line.message_t, 6) << c.name;
        EXPECT_TRUE(col_is(c.col)) << c.name;
        EXPECT_EQ(said(), c.text) << c.name;
    }
    // Nine of hull with the same drain but no storm yet is not a warning.
    SetUp();
    // Two leaks and a fire take 3, where the storm in the row above brought the drain to 5. The
    // same 9 of hull is thus a warning with one drain and silence with the other, which shows that
    // the limit follows the drain and is not a fixed hull.
    m.settings.hints_on = false;
    m.g->ship(0).coque = 9;
    m.g->ship(0).leaks = 2;
    m.g->ship(0).fire = 1;
    m._turn_hint();
    EXPECT_EQ(said(), "");
}

// The last crew level warned about is remembered, and a new warning needs a lower one. Being
// sheltered, or having 6 sailors, wipes that memory: 3 speaks at the end of the test although 2
// had been announced before, because the 6 in between reset it.
TEST_F(Hints, CrewWarningOnlyWhenTheCrewFallsFurther) {
    m.settings.hints_on = false;
    const std::string three = "Équipage en danger (3 marins) : à 0, un tour perdu au port. Recrute (Équipage) !";
    const std::string two = "Équipage en danger (2 marins) : à 0, un tour perdu au port. Recrute (Équipage) !";
    m.g->ship(0).moral = 3;
    m._turn_hint();
    EXPECT_EQ(said(), three);
    m._turn_hint();
    // The crew is still 3, so repeating the warning each turn would only hide other messages.
    EXPECT_EQ(said(), "");
    m.g->ship(0).moral = 2;
    m._turn_hint();
    EXPECT_EQ(said(), two);
    // Sheltered, the crew is out of danger: its level is forgotten.
    m.g->ship(0).abri = 1;
    m._turn_hint();
    EXPECT_EQ(said(), "");
    m.g->ship(0).abri = 0;
    m._turn_hint();
    EXPECT_EQ(said(), two);
    m.g->ship(0).moral = 6;
    m._turn_hint();
    EXPECT_EQ(said(), "");
    m.g->ship(0).moral = 3;
    m._turn_hint();
    EXPECT_EQ(said(), three);
}

// Same idea as the crew's memory, in the other direction: the amount must rise above the one
// announced. After 42, 41 is silent and 43 speaks.
TEST_F(Hints, EnemyGoldWarnedAgainOnlyWhenItGrows) {
    m.settings.hints_on = false;
    const auto text = [](int n) {
        return "L'ennemi a " + std::to_string(n) +
               " or : s'il finit un tour à 50, il met le cap sur le port. Pille-le, ou coule-le !";
    };
    m.g->ship(1).gold = 42;
    m._turn_hint();
    EXPECT_EQ(said(), text(42));
    m.g->ship(1).gold = 41;
    m._turn_hint();
    EXPECT_EQ(said(), "");
    m.g->ship(1).gold = 43;
    m._turn_hint();
    EXPECT_EQ(said(), text(43));
    m.g->ship(1).gold = 30;
    // At 30 gold the danger is over and the memory is dropped. The proof is the next step: 41 was
    // silent after 42, but speaks now.
    m._turn_hint();
    m.g->ship(1).gold = 41;
    m._turn_hint();
    EXPECT_EQ(said(), text(41));
}

TEST_F(Hints, NoPlayableCardSaysPassWithThePassText) {
    m.settings.hints_on = false;
    // With 2 gold neither card can be paid, and that alone brings the message; the ships are still
    // in the calm state.
    deal({"calfats", "solde"});  // 3 or each
    m.g->ship(0).gold = 2;
    m._turn_hint();
    EXPECT_TRUE(col_is(0xffd27a));
    EXPECT_EQ(m.line.message_t, 5);
    // The gain is asked of the match instead of being written out, so this text keeps agreeing
    // with the rule for passing.
    EXPECT_EQ(said(), "Aucune carte jouable : passe (+" + std::to_string(m.g->pass_gain(0)) +
                          " or), et garde une carte pour plus tard (clic droit).");
}

// At 50 gold a pass adds nothing, and a "+0 or" would hide the point of passing there, which is to
// hold the winning sum. One coin lower, at 49, the usual gain is shown again.
TEST_F(Hints, PassTextKeepsTheFiftyGoldWhenPassingGainsNothing) {
    m.g->ship(0).gold = 50;
    ASSERT_EQ(m.g->pass_gain(0), 0);
    EXPECT_EQ(m._pass_txt(), "tu gardes tes 50 or");
    m.g->ship(0).gold = 49;
    EXPECT_EQ(m._pass_txt(), "+1 or");
}

// One call to _turn_hint gives at most one hint and moves on. The order seen here is 0, 1, 2, 3,
// then 6 out of turn, then 4, 5, 7, 8, and finally the counter tip for the rest of the game.
TEST_F(Hints, TutorialHintsInOrderTheTriangleWaitingForAnEnemyCard) {
    m._turn_hint();
    EXPECT_TRUE(col_is(0xe9dcb8));
    EXPECT_EQ(said(), Main::HINTS[0]);
    // Step 1 waits while the enemy has played nothing to point at.
    m._turn_hint();
    // Waiting does not use the step up: the same step speaks two lines below, once there is an
    // enemy card to name.
    EXPECT_EQ(said(), "");
    enemy_played("chasse");
    m._turn_hint();
    EXPECT_EQ(said(),
              "Le triangle, en haut : une famille bat celle que vise sa flèche. L'ennemi a joué « Tir de chasse » "
              "(Canons) : une carte Aventure vaut +2.");
    m._turn_hint();
    // Step 2 is the fixed text with the enemy's card put in front, so its length varies with the
    // card's name.
    EXPECT_EQ(said(), "L'ennemi a joué « Tir de chasse » (Canons). " + std::string(Main::HINTS[2]));
    // A pass: the enemy's last card is gone but its family still counts.
    m.g->ship(1).last_card = NO_CARD;
    m._turn_hint();
    EXPECT_EQ(said(), Main::HINTS[3]);
    // Hint 6 comes early once the crew reaches 10, then the steps go on, skipping it.
    m.g->ship(0).moral = 10;
    m._turn_hint();
    EXPECT_EQ(said(), Main::HINTS[6]);
    for (int i : {4, 5, 7, 8}) {
        m._turn_hint();
        EXPECT_EQ(said(), Main::HINTS[static_cast<size_t>(i)]) << i;
    }
    // None left: the counter tip.
    m._turn_hint();
    EXPECT_TRUE(col_is(0xffe9a0));
    // The card was cleared by the pass above, so the tip falls back on the family's name. With a
    // card it would name the card as well.
    EXPECT_EQ(said(), "L'ennemi a joué Canons : une carte Aventure vaut +2 ce tour.");
}

// Triggered hints jump the queue when their situation arises, and each is given once. The red flag
// and the oak hull are still there at the third call, yet it returns the ordinary step 3.
TEST_F(Hints, TriggeredHintsFlagAndTrait) {
    m.hints.hint_step = 3;
    // The first three are marked as given so that hint_step and the record agree, as they would
    // after three real turns.
    m.hints.hints_done = {0, 1, 2};
    m.g->ship(1).pavillon = PAV_ROUGE;
    EXPECT_EQ(m._next_hint(), Main::HINTS[8]);
    // The enemy's oak hull takes one off a cannon shot.
    m.g->ship(1).type = T_GALION;
    // Checks the setup before the hint: if the oak hull did not weaken Chasse, the next line would
    // fail for a reason that has nothing to do with hints.
    ASSERT_LT(m.g->value_parts(0, Cards::id_of("chasse")).trait, 0);
    EXPECT_EQ(m._next_hint(), Main::HINT_TRAIT);
    EXPECT_EQ(m._next_hint(), Main::HINTS[3]);
    // Before step 3 nothing is triggered.
    m.hints = {};
    m.hints.hints_done = {0};
    // The flag, the oak hull and now 12 sailors would all trigger something, but step 1 has not
    // been passed. Step 1 itself is waiting for an enemy card, so the answer is empty.
    m.hints.hint_step = 1;
    m.g->ship(0).moral = 12;
    EXPECT_EQ(m._next_hint(), "");
}

// Two players share the screen here, so the tutorial and the goal hint stay out. The counter tip
// and the warnings still come, and hints_done must stay empty because nothing was taught.
TEST_F(Hints, NoTutorialHintInHotSeatButTheCounterTip) {
    m.hotseat = true;
    enemy_played("mitraille");
    m._turn_hint();
    EXPECT_EQ(said(), "L'ennemi a joué « Mitraille » (Canons) : une carte Aventure vaut +2 ce tour.");
    EXPECT_TRUE(m.hints.hints_done.empty());
    // A warning in hot seat does not arm the goal hint.
    m.g->ship(1).coque = 4;
    m._turn_hint();
    EXPECT_EQ(m.hints.goal_hint_t, 0);
    m._arm_goal_hint();
    EXPECT_EQ(m.hints.goal_hint_t, 0);
}

TEST_F(Hints, HintsStopAfterTheThirdGameAndRestartWhenSwitchedOnAgain) {
    m.settings.played = 3;
    m._turn_hint();
    // Played minus since is now 3, one past the limit. The sea is calm and the enemy has no family
    // yet, so no warning or counter tip fills the gap.
    EXPECT_EQ(said(), "");
    m.settings.hints_since = 3;  // switched on again
    m._turn_hint();
    EXPECT_EQ(said(), Main::HINTS[0]);
}

// A warning takes the line from the goal hint, so it sets a shorter wait of 4 seconds, against the
// 7 of _arm_goal_hint. Once hint 0 is on record the goal has been explained and the countdown
// stays at 0.
TEST_F(Hints, WarningReArmsTheGoalHint) {
    m.g->ship(1).coque = 5;
    m._turn_hint();
    EXPECT_EQ(said(), "L'ennemi n'a plus que 5 de coque : achève-le !");
    EXPECT_EQ(m.hints.goal_hint_t, 4);
    m.hints.hints_done.insert(0);
    m.hints.goal_hint_t = 0;
    m._turn_hint();
    EXPECT_EQ(m.hints.goal_hint_t, 0);
}

TEST_F(Hints, GoalHintWaitsWhileACardIsReadAndForABusyMessageLine) {
    // The goal hint lapses when the player cannot act, so without this the steps below would prove
    // nothing about waiting.
    ASSERT_TRUE(m._can_act());
    m._arm_goal_hint();
    EXPECT_EQ(m.hints.goal_hint_t, 7);
    m.hand.hover_card = 1;
    m.shell.mouse_still = 1;
    // Ten seconds would be more than enough to finish the countdown of 7. It stands still because
    // the mouse has just come to rest on a card, whose description is being read.
    m._goal_hint_step(10);
    EXPECT_EQ(m.hints.goal_hint_t, 7);
    // Still for longer than the message's window: the countdown runs.
    m.shell.mouse_still = 3;
    m._goal_hint_step(6.5);
    EXPECT_DOUBLE_EQ(m.hints.goal_hint_t, 0.5);
    m.hand.hover_card = -1;
    m._say("Un autre message", WHITE, 3);
    // The remaining 0.5 runs out during this second, but the line is busy with a message that has
    // 3 seconds left. The hint is put off by the short retry time and not dropped.
    m._goal_hint_step(1);
    EXPECT_DOUBLE_EQ(m.hints.goal_hint_t, Main::GOAL_HINT_RETRY);
    EXPECT_EQ(m.line.message, "Un autre message");
    // Half a second left no longer counts as busy, so the hint may replace a message that is
    // nearly gone. The step of 0.2 is enough to run out the retry.
    m.line.message_t = 0.5;
    m._goal_hint_step(0.2);
    EXPECT_EQ(m.line.message, Main::HINTS[0]);
    EXPECT_EQ(m.line.message_t, 7);
    EXPECT_TRUE(m.hints.hints_done.count(0));
    // Shown once, the goal hint is on record, and arming it again leaves the countdown at 0.
    m._arm_goal_hint();
    EXPECT_EQ(m.hints.goal_hint_t, 0);
}

// Eight seconds is past the full wait of 7, so the hint falls due in both halves and must be
// dropped. It is not recorded as given, which leaves it free to be armed later.
TEST_F(Hints, GoalHintLapsesWithFiftyGoldOrWhenThePlayerCannotAct) {
    m.g->ship(0).gold = 50;
    m._arm_goal_hint();
    m._goal_hint_step(8);
    EXPECT_EQ(said(), "");
    m.g->ship(0).gold = 10;
    m._arm_goal_hint();
    m.g->current = 1;
    m._goal_hint_step(8);
    EXPECT_EQ(said(), "");
    EXPECT_EQ(m.hints.goal_hint_t, 0);
    EXPECT_FALSE(m.hints.hints_done.count(0));
}

// The other goal tests call the step by hand; this one shows that frame() runs it once with the
// whole time step. Without the call 7 would remain, with two calls 5.
TEST_F(Hints, GoalHintCountsDownInTheFrameStep) {
    m._arm_goal_hint();
    m.frame(1.0);
    EXPECT_NEAR(m.hints.goal_hint_t, 6.0, 1e-9);
}

// A shot that ends the match leaves no next turn to keep cards for, so the advice empties
// keep_sel. The player's own choice, card 1, is saved in advice_keep_prev first.
TEST_F(Hints, AdviceForASinkingCardClearsTheKeepAndRemembersThePlayersOwn) {
    deal({"chasse", "gaffe", "cale", "chanson"});
    m.g->ship(1).coque = 2;
    m.hand.keep_sel = {1};
    m._advice();
    ASSERT_EQ(m.hand.advice_card, 0);
    EXPECT_FALSE(m.hand.advice_pass);
    EXPECT_TRUE(col_is(0x9fe0ff));
    EXPECT_EQ(m.line.message_t, 6);
    EXPECT_EQ(m.line.message, "Conseil : « Tir de chasse » (elle le coule). Clic sur la carte, ou Entrée.");
    EXPECT_TRUE(m.hand.keep_sel.empty());
    EXPECT_EQ(m.hand.advice_keep_prev, std::vector<int>{1});
    // Asking again keeps the player's own selection, not the advice's.
    m._advice();
    EXPECT_EQ(m.hand.advice_keep_prev, std::vector<int>{1});
}

TEST_F(Hints, AdvicePicksWhatTheNormalCaptainWould) {
    for (int64_t seed : {7, 31, 555, 9001}) {
        start_duel(m, seed, 0);
        ASSERT_TRUE(m._can_act());
        m.hand = {};
        // The captain's choice draws on random numbers. The same seed before each of the two runs
        // makes them draw the same ones, so any difference comes from _advice.
        Ai::seed(static_cast<uint64_t>(seed));
        const ActionRecord want = Ai::choose(*m.g, 0, 1);
        Ai::seed(static_cast<uint64_t>(seed));
        m._advice();
        if (want.kind == ActionRecord::PASS) {
            EXPECT_TRUE(m.hand.advice_pass) << seed;
            EXPECT_TRUE(m.hand.pass_armed) << seed;
            EXPECT_EQ(m.hand.advice_card, -1) << seed;
        } else {
            EXPECT_EQ(m.hand.advice_card, want.hi) << seed;
        }
        std::vector<int> keep;
        if (want.keep)
            for (int64_t k : *want.keep)
                if (want.kind != ActionRecord::PLAY || k != want.hi) keep.push_back(static_cast<int>(k));
        // Sinking advice clears the keep whatever the captain wanted, so the lists are compared
        // only for the other moves.
        if (m.line.message.find("elle le coule") == std::string::npos) {
            EXPECT_EQ(m.hand.keep_sel, keep) << seed;
        }
    }
}

TEST_F(Hints, AdviceForAPassArmsItAndNamesTheKeptCards) {
    // Nothing affordable: the only move is a pass.
    deal({"calfats", "solde", "plongeur"});
    m.g->ship(0).gold = 0;
    m._advice();
    EXPECT_TRUE(m.hand.advice_pass);
    EXPECT_TRUE(m.hand.pass_armed);
    EXPECT_EQ(m.hand.advice_card, -1);
    const std::string head = "Conseil : passe (+" + std::to_string(m.g->pass_gain(0)) + " or)";
    // rfind from position 0 tests that the message begins with head. The kept cards are named
    // after it, so the whole text cannot be compared.
    ASSERT_EQ(m.line.message.rfind(head, 0), 0u) << m.line.message;
    EXPECT_NE(m.line.message.find(". Clique « Passer », ou Entrée."), std::string::npos);
    // How many cards to keep is the captain's decision and not fixed by this setup, so the wording
    // for a single card is checked only when there is one.
    if (m.hand.keep_sel.size() == 1) {
        EXPECT_NE(m.line.message.find(" pour le tour suivant"), std::string::npos);
    }
}

// Silence here includes the side effects: no card is marked and no pass is advised, so nothing on
// screen invites a move out of turn.
TEST_F(Hints, NoAdviceWhenThePlayerCannotAct) {
    m.g->current = 1;
    m._advice();
    EXPECT_EQ(m.line.message_t, 0);
    EXPECT_EQ(m.hand.advice_card, -1);
    EXPECT_FALSE(m.hand.advice_pass);
}

// The first reason that fits wins, and the plain effect is the last resort. Filets shows both
// ends: with 4 sailors it is about the crew in danger, and in a calm match it names what the nets
// do.
TEST_F(Hints, AdviceReasons) {
    struct Case {
        const char* card;
        void (*setup)(GameState&);
        std::string why;
    };
    // Some rows come in pairs that differ by one field. Nets leave a boarding without a reason
    // even against 50 gold. Mitraille takes 3 sailors and empties the port, but behind shelter one
    // man must remain, so only 2 are lost. Cale from 45 gold makes 51, enough to name the 50.
    const Case cases[] = {
        {"chasse", [](GameState& g) { g.ship(1).coque = 5; }, "elle le coule"},
        {"abordage", [](GameState& g) { g.ship(1).nets = true, g.ship(1).gold = 50; }, ""},
        {"abordage", [](GameState& g) { g.ship(1).gold = 50; }, "il a 50 or : pille-le"},
        {"charpentier", [](GameState& g) { g.ship(0).coque = 8; }, "ta coque est basse"},
        {"chanson", [](GameState& g) { g.ship(0).moral = 5; }, "ton équipage est en danger"},
        {"filets", [](GameState& g) { g.ship(0).moral = 4; }, "ton équipage est en danger"},
        {"cale", [](GameState& g) { g.ship(0).gold = 45; }, "elle te mène à 50 or"},
        {"tir_pav", [](GameState& g) { g.ship(1).pavillon = PAV_NOIR; }, "son pavillon tombe"},
        {"mitraille", [](GameState& g) { g.ship(1).moral = 3; }, "il perd son tour au port"},
        {"mitraille", [](GameState& g) { g.ship(1).moral = 3, g.ship(1).abri = 1; }, "-2 marins ennemis"},
        {"seaux", [](GameState& g) { g.ship(0).fire = 2; }, "ton navire brûle"},
        {"pompes", [](GameState& g) { g.ship(0).leaks = 1; }, "tu prends l'eau"},
        {"mortier", [](GameState& g) { g.ship(1).fire = 1; }, "il brûle : +3"},
        {"grace", [](GameState& g) { g.ship(1).leaks = 2; }, "ses voies d'eau : +6"},
        {"gaffe", [](GameState& g) { g.ship(1).last_fam = Cards::CANONS; }, "contre : +2"},
        {"chasse", [](GameState&) {}, "5 dégâts"},
        {"cale", [](GameState&) {}, "+6 or"},
        {"chanson", [](GameState&) {}, "+3 marins"},
        {"charpentier", [](GameState& g) { g.ship(0).coque = 20; }, "+4 coque"},
        {"abordage", [](GameState&) {}, "+3 or volés"},
        {"double", [](GameState&) {}, "ta prochaine carte Canons compte double"},
        {"filets", [](GameState&) {}, "son prochain abordage échoue"},
    };
    for (const Case& c : cases) {
        SetUp();
        // The types are set after SetUp and before the row's own changes, so the numbers in the
        // texts are the cards' plain values.
        m.g->ship(1).type = T_FREGATE;  // no trait in the numbers
        m.g->ship(0).type = T_FREGATE;
        c.setup(*m.g);
        EXPECT_EQ(m._advice_why(Cards::id_of(c.card)), c.why)
            << c.card << " v=" << m.g->card_value(0, Cards::id_of(c.card));
    }
}

// The message line has room for two lines. Adding a long enemy card name in front of each text
// covers the worst case, since a hint can be shown with such a beginning.
TEST_F(Hints, EveryHintFitsTwoLines) {
    std::vector<std::string> texts(Main::HINTS.begin(), Main::HINTS.end());
    texts.emplace_back(Main::HINT_TRAIT);
    for (const std::string& s : texts) {
        m._say(s);
        EXPECT_LE(m._message_lines().size(), 2u) << s;
        // Even behind the enemy's longest card.
        m._say("L'ennemi a joué « À l'abordage ! » (Équipage). " + s);
        EXPECT_LE(m._message_lines().size(), 2u) << s;
    }
}

// Developer pictures: HINTS_SHOT_DIR=/some/dir writes the screen with a
// warning, a hint and an advice on the message line. Every run checks that
// the line shows in its colour above the hand.
TEST_F(Hints, MessagesShowOnTheMatchScreen) {
    struct Shot {
        const char* name;
        void (*setup)(Main&);
        uint32_t col;
    };
    const Shot shots[] = {
        {"warning", [](Main& mm) { mm.g->ship(1).gold = 50, mm._turn_hint(); }, 0xff9a8a},
        {"hint", [](Main& mm) { mm._turn_hint(); }, 0xe9dcb8},
        {"advice", [](Main& mm) { mm.g->ship(1).coque = 3, mm._advice(); }, 0x9fe0ff},
    };
    for (const Shot& sh : shots) {
        SetUp();
        m.t = 100;
        sh.setup(m);
        // This must come after the setup, because _say stamps the start with the current time,
        // 100. A half-faded text would be blended and the exact colour would not be found.
        m.line.message_start = 90;  // fully faded in
        // The screen is drawn from the shown copy. Without a fresh clone it would still picture
        // the match as it was before the row's changes.
        m.shown = std::make_unique<GameState>(m.g->clone());
        m.shell.mouse = {600, 20};
        m.redraw();
        bool found = false;
        const Color want = Color::rgb(sh.col);
        // Only the band above the hand is searched, and one exact pixel is enough. Solid letter
        // strokes keep the pure colour, while their edges may be blended.
        for (int y = 200; y < Geo::HAND_Y && !found; ++y)
            for (int x = 0; x < Geo::W && !found; ++x) {
                const uint8_t* p = m.frame_pixels() + (static_cast<size_t>(y) * Geo::W + static_cast<size_t>(x)) * 4;
                found = Color::rgb((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]) == want;
            }
        EXPECT_TRUE(found) << sh.name << ": " << m.line.message;
        const char* dir = std::getenv("HINTS_SHOT_DIR");
        if (!dir) continue;
        const std::string path = std::string(dir) + "/" + sh.name + ".ppm";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) continue;
        std::fprintf(f, "P6\n%d %d\n255\n", Geo::W, Geo::H);
        // A P6 picture holds three bytes a pixel and the frame four, so the fourth is skipped each
        // time.
        for (int i = 0; i < Geo::W * Geo::H; ++i) std::fwrite(m.frame_pixels() + 4 * i, 1, 3, f);
        std::fclose(f);
    }
}

}  // namespace
