// The sixteen feats ("hauts faits") and the rule that awards them at the end
// of a match against the computer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GameState;
struct StoryState;

struct Feat {
    std::string_view id;
    std::string_view name;
    std::string_view desc;
};

// What Main knows about the finished match (the FeatContext dictionary, typed).
struct FeatContext {
    bool win = false;
    int me = 0;
    std::string kind;      // "duel", "campagne", "histoire", "defi" or ""
    int64_t level = 1;
    int64_t camp_index = 0;
    int64_t camp_round = 1;
    const StoryState* story = nullptr;  // the story state after the outcome, in a story match
    int64_t streak = 0;    // daily challenge: won days in a row ending today, counted after today's best is stored
};

// The few values of the finished match that the rule reads.
struct FeatMatch {
    std::string end_reason;  // "coule" or "butin"
    int64_t coque = 0;       // the local side's hull at the end
    int64_t clock = 0;       // half-turns played
    int64_t counters = 0;    // the local side's statistics
    int64_t stolen = 0;
    int64_t flags = 0;       // bits 1 red, 2 black, 4 gold
};

struct Feats {
    static const std::array<Feat, 16> LIST;

    static std::vector<std::string> ids();
    static bool known(std::string_view id);
    static std::string name_of(std::string_view id);
    // The ids the match deserves, in announcement order, owned or not.
    static std::vector<std::string> earned(const FeatMatch& m, const FeatContext& ctx);
    static std::vector<std::string> earned(const GameState& g, const FeatContext& ctx);
    static FeatMatch match_of(const GameState& g, int me);
};
