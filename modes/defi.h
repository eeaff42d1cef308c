// The daily challenge's streak: consecutive won days, from the stored bests.
#pragma once

#include <cstdint>
#include <map>

struct Defi {
    // Won days in a row ending today (or yesterday, while today is not won
    // yet). `bests` maps a date YYYYMMDD to its fewest turns; a day counts
    // when its best is above 0. For the feats, count it after today's best
    // has been stored, so that today's win is part of the streak.
    static int64_t streak(const std::map<int64_t, int>& bests, int64_t today);
};
