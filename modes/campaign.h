// The campaign's eight captains and the daily challenge's rules: constant
// tables and pure functions. Nothing here keeps state; Main owns the progress.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class GameState;

// One extra card in a deck: kept in listed order, because the order feeds the
// match's shuffle.
struct DeckExtra {
    std::string_view id;
    int n = 0;
};

// The captain's side of a stopover's setup, with every key typed. Absent keys
// are empty optionals so that a real 0 ("gold" 0, "wind" 0) stays a value.
struct CaptainSide {
    std::string_view name;  // the ship's name (equals CampaignFoe::ship)
    int type = 0;           // 0 galion, 1 frégate, 2 goélette, 3 chébec
    int hull = 0;           // hull paint 0..4
    int flag = 0;           // pennant design 0..5
    int sail_tint = 0;      // 0..3
    std::optional<int> coque;
    std::optional<int> moral;
    std::optional<int> gold;
    std::optional<int> rum;
    bool black = false;
    std::array<DeckExtra, 2> deck{};  // every captain has exactly two extras
};

struct CampaignSea {
    std::optional<int> houle;
    std::optional<int> wind;
    std::optional<int> storm_at;
};

struct ChartPoint {
    int x = 0;
    int y = 0;
};

struct CampaignFoe {
    std::string_view name;
    std::string_view title;
    int portrait = 0;
    int level = 1;  // opponent level in the first round
    std::string_view ship;
    std::string_view where;
    ChartPoint at;
    std::string_view text;
    std::string_view rule;
    std::string_view lesson;
    std::string_view taunt;
    std::string_view says_win;
    std::string_view says_lose;
    CampaignSea sea;
    CaptainSide side;

    int coque_or_max() const;  // the captain's hull, 30 when absent
    // The captain's SideSetup as the rules take it ("name" and "type" included).
    nlohmann::ordered_json side_setup() const;
    // The whole SetupRecord: sea keys, then "sides" [{}, captain].
    nlohmann::ordered_json setup() const;
};

// One daily-challenge rule, typed. Per-side keys are applied to both sides.
struct DailyRule {
    std::string_view name;
    std::string_view text;
    // setup keys (top of the SetupRecord)
    std::optional<int> houle;
    std::optional<int> storm_at;
    // per-side keys
    std::optional<int> coque;
    std::optional<int> moral;
    std::optional<int> gold;  // added to the side's gold
    bool black = false;
    std::array<DeckExtra, 4> deck{};  // unused entries have an empty id
    int deck_n = 0;
};

struct Campaign {
    static constexpr int N_FOES = 8;
    static constexpr int STORM_COQUE = 3;
    static constexpr int STORM_OR = 4;
    static constexpr int COQUE_MAX = 30;
    static const std::array<std::string_view, 3> LEVEL_NAMES;
    static const std::array<CampaignFoe, N_FOES> FOES;
    static const std::array<DailyRule, 15> DAILY_RULES;

    static int count() { return N_FOES; }
    static const CampaignFoe& foe(int64_t i);
    static int level_in(int64_t i, int64_t manche = 1);
    static int storm_coque_gain(int64_t i);
    // The setup of stopover i (what new_game hands to GameState::new_game).
    static nlohmann::ordered_json setup_for(int64_t i, const nlohmann::ordered_json& mine = {},
                                            int64_t manche = 1);
    static GameState new_game(int64_t i, int64_t seed, const nlohmann::ordered_json& mine = {},
                              int64_t manche = 1);
    static std::vector<std::string> spoils(int64_t i);
    static std::array<std::string, 3> offers(int64_t i, int64_t seed);
    // Every card id in ascending code-point order (the catalogue the offers draw from).
    static const std::array<std::string_view, 27>& sorted_card_ids();

    // Daily challenge: pure functions of the date written as YYYYMMDD.
    static int64_t day_number(int64_t seed);
    static const DailyRule& daily_rule(int64_t seed);
    static int daily_rule_index(int64_t seed);
    static int daily_foe(int64_t seed);
    static int daily_type(int64_t seed);
    static nlohmann::ordered_json daily_setup(int64_t i, int64_t seed);
};
