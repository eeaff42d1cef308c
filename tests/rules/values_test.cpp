/*
 * Checks the numbers and refusals that a side can ask about before it moves, without playing any
 * card. Each test takes the quiet match, sets a few ship fields and reads the answer back.
 * value_parts splits a card's strength into its separate terms, and card_value gives the total
 * after limiting it to what the target can lose or the player can hold. why_not returns a French
 * sentence, or an empty string when the card is allowed, and can_play has to agree with it while
 * the match is running.
 */
#include <gtest/gtest.h>

#include "probe.h"

// The frégate pays one less for a Canons card: rouges cost 3 here and 4 for the chébec on side 1.
// Free cards stay at 0, and other families keep their listed cost, which the loop checks over the
// whole deck.
TEST(Values, FregateCosts) {
    GameState g = quiet();
    g.ships[0].type = T_FREGATE;
    const std::pair<const char*, int> cases[] = {
        {"rouges", 3}, {"fulgade", 2}, {"chasse", 0}, {"mortier", 0}, {"solde", 3}, {"calfats", 3}, {"plongeur", 2}};
    for (const auto& [id, cost] : cases) EXPECT_EQ(g.cost_of(0, card(id)), cost) << id;
    EXPECT_EQ(g.cost_of(1, card("rouges")), 4);
    for (CardId c : Cards::build_deck()) {
        if (Cards::fam(c) != Cards::CANONS) {
            EXPECT_EQ(g.cost_of(0, c), Cards::cost(c)) << Cards::key(c);
        }
    }
}

TEST(Values, CounterAndStrength) {
    GameState g = quiet();
    // The counter looks at the family the enemy played last. Every card of the beating family gets
    // 2 and the others 0, whether or not the card has a value of its own.
    g.ships[1].last_fam = Cards::CANONS;  // Aventure beats Canons
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const CardId c = static_cast<CardId>(i);
        EXPECT_EQ(g.value_parts(0, c).contre, Cards::fam(c) == Cards::TRESOR ? 2 : 0) << Cards::key(c);
    }
    g.ships[1].last_fam = -1;  // the enemy passed
    for (int i = 0; i < Cards::N_CARDS; ++i) EXPECT_EQ(g.value_parts(0, static_cast<CardId>(i)).contre, 0);

    // The bonus grows in steps with the crew: 2 at 25 sailors and 3 at 30.
    g.ships[0].moral = 25;
    EXPECT_EQ(g.value_parts(0, card("chanson")).moral, 2);
    g.ships[0].moral = 30;
    EXPECT_EQ(g.value_parts(0, card("chasse")).moral, 3);
    // A card without a value gets no crew bonus either, even with a full crew, so its sum stays 0.
    EXPECT_EQ(g.value_parts(0, card("double")).moral, 0);
    EXPECT_EQ(g.value_parts(0, card("double")).sum(), 0);
}

// The charge doubles everything counted before it: 6 + 2 + 1 = 9, and 9 more makes 18. The
// galion's hull then takes 1 off the doubled total, giving 17; taken off before the doubling, it
// would give 16.
TEST(Values, DoubleChargeAndOakHull) {
    GameState g = quiet();
    ShipRecord& own = g.ships[0];
    own.charge = GameState::charge_mark;
    own.moral = 12;
    g.ships[1].last_fam = Cards::EQUIPAGE;  // Canons beats Équipage
    const ValueParts p = g.value_parts(0, card("fulgade"));
    EXPECT_EQ(p.base, 6);
    EXPECT_EQ(p.contre, 2);
    EXPECT_EQ(p.moral, 1);
    EXPECT_EQ(p.charge, 9);
    EXPECT_EQ(g.card_value(0, card("fulgade")), 18);
    g.ships[1].type = T_GALION;
    EXPECT_EQ(g.value_parts(0, card("fulgade")).trait, -1);
    EXPECT_EQ(g.card_value(0, card("fulgade")), 17);

    GameState h = quiet();
    h.ships[1].type = T_GALION;
    EXPECT_EQ(h.value_parts(0, card("chasse")).base, 5);
    EXPECT_EQ(h.card_value(0, card("chasse")), 4);
    // The hull only lowers damage, so a card that deals none has a trait of 0, not -1.
    EXPECT_EQ(h.value_parts(0, card("double")).trait, 0);
}

TEST(Values, Clamps) {
    GameState g = quiet();
    g.ships[1].gold = 2;
    // A side cannot take more than the enemy has, so 2 gold in the enemy hold limits the card to
    // 2.
    EXPECT_EQ(g.card_value(0, card("abordage")), 2);
    g.ships[1].gold = 20;
    g.ships[0].gold = 50;
    // The cost is paid first: 50 - 2 = 48 leaves room for 2, although the enemy holds 20.
    EXPECT_EQ(g.card_value(0, card("abordage")), 2);  // room after paying 2
    EXPECT_EQ(g.why_not(0, card("abordage")), "");
    g.ships[1].nets = true;
    // Nets bring the value to 0 without making the card illegal, so a value of 0 must not be read
    // as a refusal.
    EXPECT_EQ(g.card_value(0, card("abordage")), 0);
    EXPECT_EQ(g.why_not(0, card("abordage")), "");  // allowed: it fails on the nets

    GameState c = quiet();
    c.ships[0].moral = 5;
    EXPECT_EQ(c.card_value(0, card("chanson")), 5);
    c.ships[0].moral = 29;
    // Only one place is left below the limit of 30 sailors, so 5 becomes 1 and value_capped
    // reports the cut.
    EXPECT_EQ(c.card_value(0, card("chanson")), 1);
    EXPECT_TRUE(c.value_capped(0, card("chanson")));

    GameState m = quiet();
    m.ships[1].moral = 6;
    // Six sailors can bear the full 5, but with four aboard the value stops at 4.
    EXPECT_EQ(m.card_value(0, card("mitraille")), 5);
    m.ships[1].moral = 4;
    EXPECT_EQ(m.card_value(0, card("mitraille")), 4);
}

// One case: the card's key, the change made to the quiet match and the exact sentence expected,
// where an empty one means the card is allowed.
struct Refusal {
    const char* id;
    void (*setup)(GameState&);
    const char* want;
};

// A card is refused when it would change nothing or cannot be paid for, so the cases come in near
// pairs that differ in one field. With an intact hull and no fire, seaux is allowed at 10 gold and
// refused at 50. Abordage is refused at 52 because paying 2 still leaves a full hold. With 1 gold,
// solde lacks 3 - 1 = 2.
TEST(Values, WhyNot) {
    const Refusal cases[] = {
        {"charpentier", [](GameState& g) { g.ships[0].leaks = 1; }, ""},
        {"charpentier", [](GameState&) {}, "Ta coque est intacte : rien à réparer."},
        {"seaux", [](GameState&) {}, ""},
        {"seaux", [](GameState& g) { g.ships[0].gold = 50; }, "Ta coque est intacte et rien ne brûle."},
        {"seaux", [](GameState& g) { g.ships[0].gold = 50; g.ships[0].fire = 2; }, ""},
        {"pav_or", [](GameState& g) { g.ships[0].gold = 50; }, ""},
        {"pav_or", [](GameState& g) { g.ships[0].gold = 50; g.ships[0].pavillon = PAV_OR; },
         "Ta cale est pleine (50 or) : elle ne rapporterait rien."},
        {"cale", [](GameState& g) { g.ships[0].gold = 50; }, "Ta cale est pleine (50 or) : elle ne rapporterait rien."},
        {"contrebande", [](GameState& g) { g.ships[0].gold = 50; }, ""},
        {"mitraille", [](GameState& g) { g.ships[1].moral = 1; g.ships[1].abri = 1; },
         "Ses recrues sont à l'abri : son dernier marin ne tombera pas."},
        {"mitraille", [](GameState& g) { g.ships[1].moral = 0; }, "Il n'a plus un marin à bord."},
        {"tireurs", [](GameState& g) { g.ships[1].moral = 0; }, "Il n'a plus un marin à bord."},
        {"pavillon", [](GameState& g) { g.ships[1].moral = 0; g.ships[0].moral = 30; g.ships[0].pavillon = PAV_NOIR; },
         "Il ne peut plus perdre un marin, et ton équipage est au complet."},
        {"pavillon", [](GameState& g) { g.ships[1].moral = 0; g.ships[0].moral = 30; }, ""},
        {"chanson", [](GameState& g) { g.ships[0].moral = 30; }, "Ton équipage est au complet (30 marins)."},
        {"abordage", [](GameState& g) { g.ships[1].gold = 0; }, "Sa cale est vide : rien à piller."},
        {"abordage", [](GameState& g) { g.ships[0].gold = 52; }, "Ta cale est pleine (50 or) : tu ne prendrais rien."},
        {"sabotage", [](GameState& g) { g.ships[1].moral = 0; g.kept[1].clear(); }, "Rien à saboter : ni carte gardée, ni marin."},
        // What counts is the card the enemy keeps, not one's own.
        {"sabotage", [](GameState& g) { g.ships[1].moral = 0; g.kept[1] = {3}; }, ""},
        {"sabotage", [](GameState& g) { g.ships[1].moral = 0; g.kept[0] = {3}; }, "Rien à saboter : ni carte gardée, ni marin."},
        {"double", [](GameState& g) { g.ships[0].charge = 5; }, "Tes canons sont déjà chargés double."},
        {"filets", [](GameState& g) { g.ships[0].nets = true; g.ships[0].moral = 30; }, "Tes filets sont déjà tendus."},
        {"solde", [](GameState& g) { g.ships[0].gold = 1; }, "Il te manque 2 or."},
        {"calfats", [](GameState& g) { g.ships[0].gold = 0; g.ships[0].coque = 10; }, "Il te manque 3 or."},
    };
    for (const Refusal& c : cases) {
        GameState g = quiet();
        c.setup(g);
        EXPECT_EQ(g.why_not(0, card(c.id)), c.want) << c.id << " / " << c.want;
        // Both answers come from the same state, so a card that can be played must have no reason
        // against it, and the reverse.
        EXPECT_EQ(g.can_play(0, card(c.id)), std::string(c.want).empty()) << c.id;
    }
    GameState over = quiet();
    over.winner = 1;
    // chasse is free and has a target, so the finished match is the only thing that stops it.
    EXPECT_FALSE(over.can_play(0, card("chasse")));
}

TEST(Values, SmallQueries) {
    GameState g = quiet();
    g.ships[0].gold = 50;
    EXPECT_EQ(g.pass_gain(0), 0);
    g.ships[0].gold = 49;
    EXPECT_EQ(g.pass_gain(0), 1);
    g.ships[0].gold = 60;  // setup gold may pass 50
    // The gain is held at 0 and does not turn into the difference, which would be -10 here.
    EXPECT_EQ(g.pass_gain(0), 0);
    EXPECT_EQ(g.keep_max(0), 1);
    g.ships[0].type = T_GOELETTE;
    EXPECT_EQ(g.keep_max(0), 2);
    // A type outside the known ones is read as a chébec, not used as an index into a table.
    g.ships[0].type = 99;  // read through type_of
    EXPECT_EQ(g.ship_type(0), T_CHEBEC);

    ShipRecord& s = g.ships[1];
    s.moral = 12;
    s.leaks = 2;
    s.fire = 1;
    s.abri = 2;
    // Entries are read by position, so their order matters to callers. on and number are separate:
    // entry 3 carries a 2 while it is off.
    const auto st = g.statuses(1);
    EXPECT_EQ(st[0].name, "puissance");
    EXPECT_TRUE(st[0].on);
    EXPECT_EQ(st[0].number, 1);
    EXPECT_FALSE(st[3].on);
    EXPECT_EQ(st[3].number, 2);
    EXPECT_EQ(st[4].number, 2);
    EXPECT_TRUE(st[5].on);
    // While the shelter lasts, the last sailor cannot fall, so the floor is 1. Without it the
    // floor is 0 and all 4 sailors can be lost.
    EXPECT_EQ(g.crew_floor(1), 1);
    s.moral = 4;
    s.abri = 0;
    EXPECT_EQ(g.crew_floor(1), 0);
    EXPECT_EQ(g.crew_can_lose(1), 4);
    EXPECT_EQ(g.sailor_lx(0, 0), Geo::HELM_LX);
    // An index past the crew gives 0.0 as a fallback position.
    EXPECT_EQ(g.sailor_lx(0, 99), 0.0);
}
