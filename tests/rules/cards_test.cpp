#include <gtest/gtest.h>

#include "probe.h"

TEST(Cards, TableAndDeck) {
    const std::vector<CardId> deck = Cards::build_deck();
    ASSERT_EQ(deck.size(), 54u);
    std::array<int, 3> per{};
    for (CardId c : deck) ++per[Cards::fam(c)];
    EXPECT_EQ(per, (std::array<int, 3>{18, 18, 18}));
    EXPECT_EQ(Cards::key(deck.front()), "chasse");
    EXPECT_EQ(Cards::key(deck.back()), "pav_or");
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const CardId c = static_cast<CardId>(i);
        EXPECT_EQ(Cards::id_of(Cards::key(c)), c);
    }
    EXPECT_EQ(Cards::id_of("kraken"), NO_CARD);
    EXPECT_EQ(Cards::id_of(""), NO_CARD);
    EXPECT_EQ(Cards::key(NO_CARD), "");
    EXPECT_EQ(Cards::text_of(NO_CARD, 3), "");
}

TEST(Cards, CounterTriangle) {
    EXPECT_EQ(Cards::counter_of(Cards::CANONS), Cards::TRESOR);
    EXPECT_EQ(Cards::counter_of(Cards::EQUIPAGE), Cards::CANONS);
    EXPECT_EQ(Cards::counter_of(Cards::TRESOR), Cards::EQUIPAGE);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(Cards::counter_of(Cards::counter_of(Cards::counter_of(f))), f);
}

TEST(Cards, PrintedExtras) {
    EXPECT_EQ(Cards::extras(card("rames")).m, 2);
    EXPECT_EQ(Cards::extras(card("pavillon")).m, 1);
    EXPECT_EQ(Cards::extras(card("contrebande")).m, 1);
    EXPECT_EQ(Cards::extras(card("gaffe")).o, 3);
    EXPECT_EQ(Cards::extras(card("chasse")).o, 0);
}

struct TextCase {
    const char* id;
    std::int64_t v;
    bool full, foe;
    TextEx ex;
    const char* want;
};

TEST(Cards, TextOf) {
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
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.v));
        EXPECT_EQ(Cards::text_of(card(c.id), c.v, c.full, c.foe, c.ex), c.want);
    }
    EXPECT_TRUE(Cards::text_of(card("gaffe"), 0, false, false, {.o = 3}).starts_with("+0 coque (pleine)\n+3 or"));
    // The other side's face never reads "(pleine)".
    EXPECT_TRUE(Cards::text_of(card("gaffe"), 0, false, true, {.o = 3}).starts_with("+0 coque ennemie"));
    EXPECT_NE(Cards::text_of(card("abordage"), 0, true).find("+0 or"), std::string::npos);
}

TEST(Cards, EveryTooltipIsFilled) {
    for (int i = 0; i < Cards::N_CARDS; ++i) {
        const CardId c = static_cast<CardId>(i);
        for (bool foe : {false, true}) {
            const std::string t = Cards::text_of(c, 4, true, foe);
            SCOPED_TRACE(t);
            EXPECT_EQ(t.find('{'), std::string::npos);
            EXPECT_GE(t.size(), 40u);
            EXPECT_LE(t.size(), 240u);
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
        const std::string t = Cards::text_of(card(c.id), c.v, true, c.foe, {.m = c.v});
        EXPECT_NE(t.find(c.has), std::string::npos) << c.id << " " << c.v << ": " << t;
    }
}
