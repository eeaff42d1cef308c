/*
 * Checks the run of won days that Defi::streak counts from a map of day keys, written as yyyymmdd,
 * to each day's best. The first test feeds it literal maps, with calendar borders and extreme keys
 * among them; the second passes its result through a FeatContext to Feats::earned. The count runs
 * back day by day from today, or from yesterday when today has no win yet.
 */
#include <gtest/gtest.h>

#include <limits>

#include "modes/defi.h"
#include "modes/feats.h"

TEST(Defi, Streak) {
    using B = std::map<int64_t, int>;
    struct Case { const char* what; B bests; int64_t today; int64_t want; };
    // Stepping back has to follow the calendar: 20270101 leads to 20261231, where subtracting 1
    // from the key would give 20270100 and end the run at 1. With the lowest int64_t as today,
    // such a subtraction would overflow.
    const Case cases[] = {
        {"nothing", {}, 20261225, 0},
        {"the last three days, not yet today", {{20261222, 9}, {20261223, 4}, {20261224, 12}}, 20261225, 3},
        {"today and the two before", {{20261223, 4}, {20261224, 12}, {20261225, 7}}, 20261225, 3},
        {"a gap yesterday, a win today", {{20261223, 4}, {20261225, 7}}, 20261225, 1},
        {"no win today or yesterday", {{20261222, 9}, {20261223, 4}}, 20261225, 0},
        {"a best of 0 is no win", {{20261224, 0}, {20261225, 5}}, 20261225, 1},
        {"across the new year", {{20261230, 3}, {20261231, 3}, {20270101, 3}}, 20270101, 3},
        {"across a leap day", {{20240228, 3}, {20240229, 3}, {20240301, 3}}, 20240301, 3},
        {"hostile keys beside real ones",
         {{std::numeric_limits<int64_t>::min(), 3}, {std::numeric_limits<int64_t>::max(), 3}, {-5, 1}, {20261225, 2}},
         20261225, 1},
        {"the lowest key as today", {{std::numeric_limits<int64_t>::min(), 3}}, std::numeric_limits<int64_t>::min(), 1},
        {"the lowest key, not won", {}, std::numeric_limits<int64_t>::min(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Defi::streak(c.bests, c.today), c.want) << c.what;
}

// The feats read the streak after today's best is stored: a third day in a
// row then earns "serie" on the day itself, not a day late.
TEST(Defi, StreakCountedAfterTodaysBestEarnsSerie) {
    std::map<int64_t, int> bests = {{20261223, 4}, {20261224, 12}};
    bests[20261225] = 9;  // the settle step stores today's best first
    FeatContext ctx;
    ctx.win = true;
    ctx.kind = "defi";
    ctx.level = 2;
    ctx.streak = Defi::streak(bests, 20261225);
    const auto got = Feats::earned(FeatMatch{"coule", 10, 30, 0, 0, 0}, ctx);
    EXPECT_EQ(got, (std::vector<std::string>{"victoire", "coule", "defi", "serie"}));
}
