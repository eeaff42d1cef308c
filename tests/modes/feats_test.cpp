/*
 * Pins which feats a finished match earns and the order in which Feats::earned returns them. Two
 * helpers build the match and its context, and a table pairs them with the expected ids. The
 * contexts hold only a pointer to a StoryState, so the states are declared first and live as long
 * as the table that uses them.
 */
#include <gtest/gtest.h>

#include <set>

#include "modes/feats.h"
#include "modes/story_state.h"

namespace {

using V = std::vector<std::string>;

FeatMatch match(std::string reason, int64_t coque, int64_t clock, int64_t counters = 0, int64_t stolen = 0,
                int64_t flags = 0) {
    return FeatMatch{std::move(reason), coque, clock, counters, stolen, flags};
}

FeatContext ctx(bool win, std::string kind, int64_t level = 1) {
    FeatContext c;
    c.win = win;
    c.kind = std::move(kind);
    c.level = level;
    return c;
}

}  // namespace

TEST(Feats, ListAndNames) {
    const V ids = Feats::ids();
    ASSERT_EQ(ids.size(), 16u);
    EXPECT_EQ(ids.front(), "victoire");
    EXPECT_EQ(ids.back(), "maitre");
    // The set drops duplicates, so a size of 16 again proves that no id is listed twice.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 16u);
    EXPECT_EQ(Feats::name_of("eclair"), "Éclair");
    // An unknown id comes back unchanged as its own name.
    EXPECT_EQ(Feats::name_of("x"), "x");
    EXPECT_TRUE(Feats::known("serie"));
    EXPECT_FALSE(Feats::known("Serie"));
}

TEST(Feats, EarnedInAnnouncementOrder) {
    StoryState seven;
    seven.needles = 7;
    StoryState best = seven;
    best.chapter = 20;
    best.ending = "maitre";

    struct Case {
        const char* what;
        FeatMatch m;
        FeatContext c;
        V want;
    };
    // Variants are copied from one another and differ in one field, so a changed result comes from
    // that field: streak 2 to 3 adds serie, camp_round 2 adds tempetes.
    FeatContext defi2 = ctx(true, "defi", 2);
    defi2.streak = 2;
    FeatContext defi3 = defi2;
    defi3.streak = 3;
    FeatContext last = ctx(true, "campagne", 2);
    last.camp_index = 7;
    FeatContext last2 = last;
    last2.camp_round = 2;
    FeatContext story_lost = ctx(false, "histoire", 1);
    story_lost.story = &seven;
    FeatContext story_won = ctx(true, "histoire", 2);
    story_won.story = &best;
    FeatContext story_none = ctx(false, "histoire");

    // The first two rows sit on both sides of the limits: coque 25 earns intact and 24 does not,
    // clock 15 earns eclair and 16 does not, counters 10 earn triangle and 9 do not, stolen 15
    // earns ecumeur and 14 does not. Flags are bits: 3 and 5 hold two colours and earn pavois, 2
    // holds one and does not.
    const Case cases[] = {
        {"everything a hard duel can give", match("coule", 25, 15, 10, 15, 3), ctx(true, "duel", 2),
         {"victoire", "coule", "intact", "eclair", "triangle", "pavois", "difficile", "ecumeur"}},
        {"a plain win at level 1", match("butin", 24, 16, 9, 14, 2), ctx(true, "duel", 1), {"victoire", "butin"}},
        {"8th turn, clock 14", match("butin", 5, 14), ctx(true, "duel"), {"victoire", "butin", "eclair"}},
        {"9th turn, clock 16", match("butin", 5, 16), ctx(true, "duel"), {"victoire", "butin"}},
        {"red and gold flags", match("coule", 1, 40, 0, 0, 5), ctx(true, ""), {"victoire", "coule", "pavois"}},
        {"only black flags", match("coule", 1, 40, 0, 0, 2), ctx(true, ""), {"victoire", "coule"}},
        {"a loss that plundered", match("coule", 0, 40, 12, 15, 7), ctx(false, "duel", 2), {"ecumeur"}},
        {"a loss earns nothing else", match("butin", 30, 2, 20, 14, 7), ctx(false, "defi", 2), {}},
        {"daily win, streak 2", match("coule", 10, 30), defi2, {"victoire", "coule", "defi"}},
        {"daily win, streak 3", match("coule", 10, 30), defi3, {"victoire", "coule", "defi", "serie"}},
        {"last stopover", match("coule", 10, 30), last, {"victoire", "coule", "haute_mer", "campagne"}},
        {"last stopover, storm round", match("coule", 10, 30), last2,
         {"victoire", "coule", "haute_mer", "campagne", "tempetes"}},
        {"early stopover at level 1", match("coule", 10, 30), ctx(true, "campagne", 1), {"victoire", "coule"}},
        {"story loss with seven needles", match("coule", 0, 30, 0, 15), story_lost, {"ecumeur", "aiguilles"}},
        {"story final won", match("butin", 10, 30), story_won, {"victoire", "butin", "aiguilles", "maitre"}},
        {"story without a state", match("coule", 0, 30), story_none, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Feats::earned(c.m, c.c), c.want) << c.what;
}
