/*
 * Pins the card table and the French texts built from it. The first tests check the deck's
 * make-up, the lookup between keys and ids, the cycle of families and the extra amounts of a few
 * cards. The middle ones run Cards::text_of with chosen values and compare short faces exactly and
 * long tooltips by fragment. The last holds a literal copy of the table and compares it field by
 * field, so a deliberate change to a card must be made there too. The tests share no state and
 * play no game.
 */
#include <gtest/gtest.h>

#include "probe.h"

TEST(Cards, TableAndDeck) {
    // The deck comes back unshuffled, in table order with copies side by side, which is why its
    // first and last cards can be named below.
    const std::vector<CardId> deck = Cards::build_deck();
    // An assertion that stops the test, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_EQ(deck.size(), 54u);
    std::array<int, 3> per{};
    // The family number is used directly as an index, so it has to stay within 0 to 2.
    for (CardId c : deck) ++per[Cards::fam(c)];
    EXPECT_EQ(per, (std::array<int, 3>{18, 18, 18}));
    EXPECT_EQ(Cards::key(deck.front()), "chasse");
    EXPECT_EQ(Cards::key(deck.back()), "pav_or");
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const CardId c = static_cast<CardId>(i);
        EXPECT_EQ(Cards::id_of(Cards::key(c)), c);
    }
    // An unknown key gives the NO_CARD sentinel instead of failing, and the lookups below accept
    // that sentinel as an argument too.
    EXPECT_EQ(Cards::id_of("kraken"), NO_CARD);
    EXPECT_EQ(Cards::id_of(""), NO_CARD);
    EXPECT_EQ(Cards::key(NO_CARD), "");
    EXPECT_EQ(Cards::text_of(NO_CARD, 3), "");
}

// The relation is a cycle of three: Canons gives Trésor, Trésor gives Équipage, Équipage gives
// Canons. Applying it three times therefore returns the starting family, and applying it once
// never does.
TEST(Cards, CounterTriangle) {
    EXPECT_EQ(Cards::counter_of(Cards::CANONS), Cards::TRESOR);
    EXPECT_EQ(Cards::counter_of(Cards::EQUIPAGE), Cards::CANONS);
    EXPECT_EQ(Cards::counter_of(Cards::TRESOR), Cards::EQUIPAGE);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(Cards::counter_of(Cards::counter_of(Cards::counter_of(f))), f);
}

TEST(Cards, PrintedExtras) {
    // The m of rames and of pavillon does not come from the table's sailors column, which holds 0
    // for both; contrebande has its 1 there. Code that needs the second amount of a card should go
    // through extras rather than read that column.
    EXPECT_EQ(Cards::extras(card("rames")).m, 2);
    EXPECT_EQ(Cards::extras(card("pavillon")).m, 1);
    EXPECT_EQ(Cards::extras(card("contrebande")).m, 1);
    EXPECT_EQ(Cards::extras(card("gaffe")).o, 3);
    EXPECT_EQ(Cards::extras(card("chasse")).o, 0);
}

// One call of text_of with the exact text it must return, a '\n' separating the lines of the face.
struct TextCase {
    const char* id;
    // The final amount to print, with any bonus already counted in: mortier prints 5, and a
    // burning enemy adds 3, so the row passes 8 along with c = 3.
    std::int64_t v;
    // full selects the long tooltip over the short face; foe selects the wording seen from the
    // other side.
    bool full, foe;
    // Optional details of the amount. A member left unset differs from one set to zero: pompes
    // with nothing set still prints its table gold of 2, while contrebande with m = 0 prints "+0
    // marin".
    TextEx ex;
    const char* want;
};

TEST(Cards, TextOf) {
    // Rows come in contrasting pairs. Mortier at 8 with c = 3 explains the bonus as "dont +3",
    // setting cap removes that line, and at 5 with no bonus the conditional hint stays. Grace does
    // the same for leaks, turning plural when c goes from 3 to 6. With nl set, fulgade loses its
    // line about the new leak. Amounts of 0 and 1 take the singular.
    const TextCase cases[] = {
        {"abordage", 0, false, false, {}, "Rien à piller"},
        {"abordage", 3, false, false, {}, "+3 or\n-3 or ennemi"},
        {"mortier", 8, false, false, {.c = 3}, "-8 coque ennemie\n(dont +3 : feu)"},
        {"mortier", 8, false, false, {.c = 3, .cap = true}, "-8 coque ennemie"},
        {"mortier", 5, false, false, {}, "-5 coque ennemie\n(+3 si l'ennemi brûle)"},
        {"grace", 6, false, false, {.c = 3}, "-6 coque ennemie\n(dont +3 : voie d'eau)"},
        {"grace", 9, false, false, {.c = 6}, "-9 coque ennemie\n(dont +6 : voies d'eau)"},
        {"rames", 1, false, false, {.m = 1}, "-1 coque ennemie\n-1 marin ennemi"},
        {"fulgade", 6, false, false, {.nl = true}, "-6 coque ennemie"},
        {"pompes", 10, false, true, {}, "+10 coque ennemie\n+2 or ennemi"},
        {"pompes", 4, false, true, {}, "+4 coque ennemie\n(+3 par voie d'eau ennemie)\n+2 or ennemi"},
        {"mitraille", 1, false, false, {}, "-1 marin ennemi"},
        {"chanson", 5, false, false, {.c = 2}, "+5 marins\n(dont +2 : danger)"},
        {"contrebande", 5, false, false, {.m = 0}, "+5 or\n+0 marin"},
        {"double", 0, false, false, {}, "Ta prochaine carte Canons compte double."},
    };
    for (const TextCase& c : cases) {
        // Several rows share a card, so the value joins the id in the failure trace.
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.v));
        EXPECT_EQ(Cards::text_of(card(c.id), c.v, c.full, c.foe, c.ex), c.want);
    }
    // Only the start is compared, leaving the rest of the face free. A repair of 0 is marked as a
    // full hull on the owner's side.
    EXPECT_TRUE(Cards::text_of(card("gaffe"), 0, false, false, {.o = 3}).starts_with("+0 coque (pleine)\n+3 or"));
    // The other side's face never reads "(pleine)".
    EXPECT_TRUE(Cards::text_of(card("gaffe"), 0, false, true, {.o = 3}).starts_with("+0 coque ennemie"));
    // The long form keeps the zero amount, where the short face of the same card at 0 reads "Rien
    // à piller".
    EXPECT_NE(Cards::text_of(card("abordage"), 0, true).find("+0 or"), std::string::npos);
}

// Sweeps the whole table from both sides, so a newly added card is covered without editing this
// test.
TEST(Cards, EveryTooltipIsFilled) {
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const CardId c = static_cast<CardId>(i);
        for (bool foe : {false, true}) {
            const std::string t = Cards::text_of(c, 4, true, foe);
            SCOPED_TRACE(t);
            // A brace left in the result means a placeholder such as {v} was not replaced.
            EXPECT_EQ(t.find('{'), std::string::npos);
            // Lengths are in bytes, not letters: an accented letter takes two in UTF-8, so a
            // French text reaches the upper bound sooner than its letter count suggests.
            EXPECT_GE(t.size(), 40u);
            EXPECT_LE(t.size(), 240u);
            // Short faces must be filled as well, but have no length bounds.
            EXPECT_EQ(Cards::text_of(c, 4, false, foe).find('{'), std::string::npos);
        }
    }
}

TEST(Cards, TooltipSingulars) {
    // One sailor or one point reads in the singular, with the longer endings
    // matched before the plain " marins"; two stay plural.
    const struct {
        const char* id;
        bool foe;
        std::int64_t v;
        // A fragment to find, not the whole text. Its punctuation matters: the comma after "+1
        // marin," is what rejects "+1 marins,".
        const char* has;
    } cases[] = {
        {"mitraille", false, 1, ": 1 de ses marins tombe."},
        {"mitraille", true, 1, ": 1 de tes marins tombe."},
        {"mitraille", true, 2, ": 2 de tes marins tombent."},
        {"sabotage", false, 1, " 1 de ses marins déserte,"},
        {"pavillon", true, 1, " 1 de tes marins déserte, il gagne +1 marin,"},
        {"pavillon", false, 1, "déserter 1 marin ennemi, tu gagnes +1 marin,"},
        {"pavillon", false, 2, "déserter 2 marins ennemis,"},
        {"tireurs", true, 1, " 1 de tes marins tombe ("},
        {"chanson", true, 1, " +1 marin ennemi ("},
        {"chanson", false, 0, " +0 marin ("},
    };
    for (const auto& c : cases) {
        // The same number serves as main value and as m, so pavillon at 1 checks both of its
        // amounts in one text.
        const std::string t = Cards::text_of(card(c.id), c.v, true, c.foe, {.m = c.v});
        EXPECT_NE(t.find(c.has), std::string::npos) << c.id << " " << c.v << ": " << t;
    }
}

// Compares raw templates, before any substitution: {v} stands for the main value, {o} for gold and
// {m} for sailors.
TEST(Cards, EveryRecord) {
    // id, name, family, cost, value, copies, effect, gold, sailors, flag, strike,
    // then the faces of the owner and of the other side, a line to a '\n'.
    const struct {
        const char *id, *name;
        int fam, cost, val, n;
        const char* eff;
        // The trailing underscore is needed because "or" is an operator keyword in C++.
        int or_, marins;
        const char* flag;
        // Independent of flag: tir_pav strikes without hoisting anything, pav_rouge does both, and
        // pavillon and pav_or hoist without striking.
        bool strike;
        const char *text, *foe_text;
    } rows[] = {
        {"chasse", "Tir de chasse", Cards::CANONS, 0, 5, 2, "dmg", 0, 0, "", false,
         "-{v} coque ennemie", "-{v} coque"},
        {"rames", "Boulets ramés", Cards::CANONS, 2, 3, 2, "dmg_moral", 0, 0, "", false,
         "-{v} coque ennemie\n-{m} marins ennemis", "-{v} coque\n-{m} marins"},
        {"mortier", "Mortier", Cards::CANONS, 1, 5, 2, "dmg_burn", 0, 0, "", false,
         "-{v} coque ennemie\n(+3 si l'ennemi brûle)", "-{v} coque\n(+3 si ton navire brûle)"},
        {"fulgade", "Fulgade", Cards::CANONS, 3, 6, 3, "dmg_leak", 0, 0, "", false,
         "-{v} coque ennemie\n+1 voie d'eau ennemie", "-{v} coque\n+1 voie d'eau"},
        {"rouges", "Boulets rouges", Cards::CANONS, 4, 5, 2, "dmg_fire", 0, 0, "", false,
         "-{v} coque ennemie\nIncendie à son bord (3 tours).", "-{v} coque\nIncendie à ton bord (3 tours)."},
        {"grace", "Coup de grâce", Cards::CANONS, 0, 3, 2, "dmg_finish", 0, 0, "", false,
         "-{v} coque ennemie\n(+3 par voie d'eau ennemie)", "-{v} coque\n(+3 par voie d'eau)"},
        {"mitraille", "Mitraille", Cards::CANONS, 2, 5, 2, "emoral", 0, 0, "", false,
         "-{v} marins ennemis", "-{v} marins"},
        {"pav_rouge", "Pavillon rouge", Cards::CANONS, 0, 3, 1, "dmg", 0, 0, "rouge", true,
         "-{v} coque ennemie\nHisse le rouge.", "-{v} coque\nIl hisse le rouge."},
        {"tir_pav", "Tir au pavillon", Cards::CANONS, 0, 4, 1, "dmg", 0, 0, "", true,
         "-{v} coque ennemie\nSon pavillon tombe.", "-{v} coque\nTon pavillon tombe."},
        {"double", "Double charge", Cards::CANONS, 0, 4, 1, "charge", 0, 0, "", false,
         "Ta prochaine carte Canons compte double.", "Sa prochaine carte Canons compte double."},
        {"chanson", "Chanson", Cards::EQUIPAGE, 0, 3, 4, "moral", 0, 0, "", false,
         "+{v} marins\n(+2 si tu es en danger)", "+{v} marins ennemis\n(+2 s'il est en danger)"},
        {"rhum", "Rhum", Cards::EQUIPAGE, 1, 5, 2, "moral", 0, 0, "", false,
         "+{v} marins", "+{v} marins ennemis"},
        {"solde", "La solde", Cards::EQUIPAGE, 3, 8, 1, "moral", 0, 0, "", false,
         "+{v} marins", "+{v} marins ennemis"},
        {"pavillon", "Pavillon noir", Cards::EQUIPAGE, 1, 3, 1, "emoral_self", 0, 0, "noir", false,
         "-{v} marins ennemis\n+{m} marins\nHisse le noir.", "-{v} marins\n+{m} marins ennemis\nIl hisse le pavillon noir."},
        {"abordage", "À l'abordage !", Cards::EQUIPAGE, 2, 3, 3, "steal", 0, 0, "", false,
         "+{v} or\n-{v} or ennemi", "-{v} or\n+{v} or ennemi"},
        {"sabotage", "Sabotage", Cards::EQUIPAGE, 0, 2, 3, "sabotage", 0, 0, "", false,
         "-{v} marins ennemis\nIl perd sa carte gardée.", "-{v} marins\nTu perds ta carte gardée."},
        {"tireurs", "Tireurs", Cards::EQUIPAGE, 0, 2, 2, "emoral_low", 0, 0, "", false,
         "-{v} marins ennemis\n(+3 s'il a 10 marins ou plus)", "-{v} marins\n(+3 si tu as 10 marins ou plus)"},
        {"filets", "Filets", Cards::EQUIPAGE, 1, 2, 2, "nets", 0, 0, "", false,
         "+{v} marins\nLe prochain abordage ennemi échoue.", "+{v} marins ennemis\nTon abordage échouera."},
        {"gaffe", "Gaffe", Cards::TRESOR, 0, 1, 2, "hull", 3, 0, "", false,
         "+{v} coque\n+{o} or", "+{v} coque ennemie\n+{o} or ennemi"},
        {"charpentier", "Charpentier", Cards::TRESOR, 1, 4, 3, "repair", 1, 0, "", false,
         "+{v} coque\n+{o} or\n-1 voie d'eau", "+{v} à sa coque\n+{o} or ennemi\n-1 voie d'eau ennemie"},
        {"seaux", "Seaux d'eau", Cards::TRESOR, 0, 2, 2, "douse", 2, 0, "", false,
         "+{v} coque\n+{o} or\nÉteint ton incendie.", "+{v} coque ennemie\n+{o} or ennemi\nIl éteint son incendie."},
        {"pompes", "Pompes", Cards::TRESOR, 0, 1, 2, "pump", 2, 0, "", false,
         "+{v} coque\n(+3 par voie d'eau)\n+{o} or", "+{v} coque ennemie\n(+3 par voie d'eau ennemie)\n+{o} or ennemi"},
        {"calfats", "Calfats", Cards::TRESOR, 3, 7, 2, "repair_all", 0, 0, "", false,
         "+{v} coque\nToutes tes voies d'eau sont fermées.", "+{v} coque ennemie\nSes voies d'eau sont fermées."},
        {"cale", "Fond de cale", Cards::TRESOR, 1, 6, 2, "gold", 0, 0, "", false,
         "+{v} or", "+{v} or ennemi"},
        {"plongeur", "Plongeur", Cards::TRESOR, 2, 7, 2, "gold", 0, 0, "", false,
         "+{v} or", "+{v} or ennemi"},
        {"contrebande", "Contrebande", Cards::TRESOR, 1, 5, 2, "gold", 0, 1, "", false,
         "+{v} or\n+{m} marins", "+{v} or ennemi\n+{m} marins ennemis"},
        {"pav_or", "Pavillon d'or", Cards::TRESOR, 0, 3, 1, "gold", 0, 0, "or", false,
         "+{v} or\nHisse le pavillon d'or.", "+{v} or ennemi\nIl hisse le pavillon d'or."},
    };
    // Must stop the test on a mismatch: the loop runs to N_CARDS and would read past the end of
    // rows if the table had grown.
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(Cards::N_CARDS));
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const auto& w = rows[i];
        // Position in the table is also the numeric CardId, as the casts from an index in the
        // tests above rely on, so moving a row renumbers cards.
        const CardRecord& r = Cards::CARDS[static_cast<std::size_t>(i)];
        SCOPED_TRACE(w.id);
        EXPECT_EQ(r.id, w.id);  // the table's order is the deck's
        EXPECT_EQ(r.name, w.name);
        EXPECT_EQ(r.fam, w.fam);
        EXPECT_EQ(r.cost, w.cost);
        EXPECT_EQ(r.val, w.val);
        EXPECT_EQ(r.n, w.n);
        EXPECT_EQ(r.eff_key, w.eff);
        EXPECT_EQ(r.or_, w.or_);
        EXPECT_EQ(r.marins, w.marins);
        EXPECT_EQ(r.flag, w.flag);
        EXPECT_EQ(r.strike, w.strike);
        EXPECT_EQ(r.text, w.text);
        EXPECT_EQ(r.foe_text, w.foe_text);
    }
}
