// Record types of the story's constant tables. Every text is a view of a
// literal in the tables (story_chapters.cpp, story_data.cpp), so records can
// be copied freely without allocating.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "modes/campaign.h"
#include "modes/story_state.h"

struct StoryPoint {
    int x = 0;  // 0..480 on the story chart
    int y = 0;
};

// One text per outcome, indexed by StoryOutcome.
using StoryOutTexts = std::array<std::string_view, N_STORY_OUTCOMES>;

inline std::string_view out_text(const StoryOutTexts& t, StoryOutcome oc) { return t[static_cast<std::size_t>(oc)]; }

// A win's reward; 0 means the key is absent.
struct StoryReward {
    std::int64_t coque = 0;
    std::int64_t moral = 0;
    std::int64_t elegance = 0;
    std::int64_t gold = 0;  // extra gold for the next fight
};

// A detour's variant for one player rank, merged over the chapter.
struct StoryRankVariant {
    std::string_view title{};
    std::string_view where{};
    std::string_view foe{};
    std::string_view intro{};
    StoryOutTexts out{};
    StoryReward reward{};
    std::string_view needle_of{};  // empty when absent
};

using StoryByRank = std::array<StoryRankVariant, 3>;

struct StoryChapter {
    std::string_view id{};
    int act = 1;  // 1..5
    std::string_view title{};
    std::string_view where{};
    StoryPoint at{};
    std::string_view foe{};  // a PEOPLE key, "camp:<n>" or "bastien_or_corbel"
    std::string_view intro{};
    std::array<std::string_view, 3> ranks{};
    StoryOutTexts out{};
    std::string_view ally{};         // joins on a win
    std::string_view ally_always{};  // joins whatever the outcome
    bool needle = false;
    std::string_view needle_of{};  // an earlier needle chapter whose needle a win retakes
    StoryReward reward{};
    // Per-outcome elegance that replaces ELEGANCE in this chapter.
    std::array<std::optional<std::int64_t>, N_STORY_OUTCOMES> elegance{};
    std::string_view after{};  // the stop offered after the fight
    const StoryByRank* by_rank = nullptr;
    std::string_view intro_revenge{};
    StoryOutTexts out_revenge{};
    std::string_view intro_friend{};
    StoryOutTexts out_friend{};
    std::string_view intro_noble{};
    StoryOutTexts out_noble{};
    bool final = false;
};

// Later voyages: a chapter whose foe is now aboard is fought against someone else.
struct StoryReplace {
    std::string_view ally{};  // the ally who would otherwise be the foe
    std::string_view foe{};
    std::string_view title{};
    std::string_view intro{};  // one "%s": the ally's name
    StoryOutTexts out{};
};

// Later voyages: a chapter whose ally is already aboard is told anew.
struct StoryAgain {
    std::string_view chapter{};  // chapter id
    std::string_view title{};
    std::string_view intro{};
    StoryOutTexts out{};
};

// A named foe who is not a campaign captain.
struct StoryPerson {
    std::string_view key{};
    std::string_view name{};
    int portrait = 0;
    std::string_view ship{};
    int type = 0;  // 0 galion, 1 frégate, 2 goélette, 3 chébec
    int hull = 0;
    int flag = 0;
    int sail_tint = 0;
    int stripe = 0;
    std::array<DeckExtra, 3> deck{};  // unused entries have an empty id
};

struct StoryAlly {
    std::string_view id{};
    std::string_view name{};
    std::string_view description{};
    std::string_view bonus_text{};
    std::int64_t gold = 0;
    std::int64_t moral = 0;
    std::int64_t coque = 0;
    DeckExtra deck{};  // empty id when the ally adds no card
    int portrait = 0;
};

struct StoryStopEffect {
    std::int64_t coque = 0;
    std::int64_t moral = 0;
    std::int64_t gold = 0;
    std::int64_t elegance = 0;
    bool coque_full = false;
};

struct StoryStopChoice {
    std::string_view label{};
    StoryStopEffect effect{};
    std::string_view ally;  // the ally needed aboard (fourth choice only)
};

struct StoryStop {
    std::string_view id{};
    std::string_view title{};
    std::string_view text{};
    std::array<StoryStopChoice, 4> choices{};
};

struct StoryEnding {
    std::string_view id{};
    std::string_view name{};
    std::string_view text{};
};

struct StoryShopItem {
    std::string_view id{};
    std::string_view label{};
    std::int64_t price = 0;
    std::string_view effect{};
};

struct StoryRumor {
    std::int64_t threshold = 0;
    std::string_view line{};
};

// The kinds of an ally's lines, in the order of StoryAllyLines::lines.
inline constexpr std::array<std::string_view, 4> ALLY_LINE_KINDS = {"aiguille", "compagnie", "pirate", "final"};

struct StoryAllyLines {
    std::string_view ally{};
    std::array<std::string_view, 4> lines{};  // by ALLY_LINE_KINDS
};

struct StoryMemoryName {
    std::string_view foe{};
    std::string_view name{};
};
