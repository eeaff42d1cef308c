#include "modes/defi.h"

#include <limits>
#include <set>

#include "modes/campaign.h"

int64_t Defi::streak(const std::map<int64_t, int>& bests, int64_t today) {
    std::set<int64_t> won;
    for (const auto& [date, turns] : bests) {
        if (turns > 0) won.insert(Campaign::day_number(date));
    }
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t day = Campaign::day_number(today);
    if (!won.count(day)) {
        if (day == lowest) return 0;
        --day;
    }
    int64_t n = 0;
    // Bounded by the number of stored days; never steps below the lowest day.
    while (won.count(day)) {
        ++n;
        if (day == lowest) break;
        --day;
    }
    return n;
}
