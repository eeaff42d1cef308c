// The story mode ("Histoire"): twenty chapters in five acts, allies, stops,
// a shop, rumours and four endings. Story keeps no state and draws no random
// number; every function reads or changes only the StoryState it is given.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modes/story_data.h"
#include "modes/story_state.h"

class GameState;

// How a foe's ship looks; "name" is the ship's name.
struct StoryFoeLook {
    std::string_view name;
    int type = 0;
    int hull = 0;
    int flag = 0;
    int sail_tint = 0;
    std::optional<int> stripe;
    nlohmann::ordered_json to_json() const;
};

// The foe of a chapter as resolved in a state. Absent sea keys stay empty:
// a wind of 0 is a real wind.
struct StoryFoe {
    std::string_view key;
    std::string_view name;
    int portrait = 0;
    std::string_view ship;
    StoryFoeLook look;
    std::array<DeckExtra, 3> deck{};  // unused entries have an empty id
    std::int64_t rum = 0;
    bool black = false;
    std::optional<std::int64_t> houle;
    std::optional<std::int64_t> wind;
    std::optional<std::int64_t> storm_at;
};

// What the allies aboard add to each fight; deck counts in joining order.
struct StoryBonus {
    std::int64_t gold = 0;
    std::int64_t moral = 0;
    std::int64_t coque = 0;
    std::array<DeckExtra, 8> deck{};
    int deck_n = 0;
    std::int64_t cards() const;  // extra cards in all
};

// One choice of a pending stop as the stop page offers it.
struct StoryStopOffer {
    int index = 0;  // the choice's index in the stop's table, what choose_stop takes
    std::string_view label;
    StoryStopEffect effect;
    std::string_view ally;  // empty when the choice needs nobody
};

class Story {
public:
    // Ranks, acts and the effects of each outcome (indexed by StoryOutcome).
    static constexpr std::array<std::string_view, 3> RANKS = {"Mousse", "Corsaire", "Légende"};
    static constexpr std::array<std::string_view, 5> ACTS = {
        "L'île aux Merles", "La mer des Brumes", "L'île du Bon-Secours", "La rade royale", "L'Œil de la Tempête"};
    static constexpr std::array<std::int64_t, 4> RANK_STEP = {+1, +1, 0, -1};
    static constexpr std::array<std::int64_t, 4> ELEGANCE = {+1, +2, 0, -1};
    // The sunk player's treasure is halved instead (TRESOR_GAIN[perdu_coule] unused).
    static constexpr std::array<std::int64_t, 4> TRESOR_GAIN = {+4, +10, -5, 0};

    static constexpr std::int64_t WRECK_COQUE = 20;
    static constexpr std::int64_t WRECK_MORAL = 6;
    static constexpr std::int64_t PORT_REPAIR = 5;
    static constexpr std::int64_t DOCTOR_REPAIR = 6;
    static constexpr std::int64_t ROSALBA_ELEGANCE = 14;
    static constexpr std::int64_t ANIS_ELEGANCE = 5;
    static constexpr std::int64_t NOBLE_ELEGANCE = 22;
    static constexpr std::array<std::array<std::int64_t, 2>, 3> FOE_COQUE = {{{17, 6}, {22, 7}, {24, 6}}};
    static constexpr std::array<std::int64_t, 3> FOE_MORAL = {6, 6, 10};
    static constexpr std::array<std::int64_t, 3> FOE_GOLD = {0, 0, 0};
    static constexpr std::int64_t NEEDLES_TREASURE = 5;
    static constexpr std::int64_t VOYAGE_COQUE = 2;
    static constexpr std::int64_t PARLEY_GOLD = 5;
    static constexpr std::int64_t SURPRISE_COQUE = 3;
    // Elegance of the approach, indexed by StoryApproach: none, "parle", "surprise".
    static constexpr std::array<std::int64_t, 3> APPROACH_ELEGANCE = {0, +1, -1};
    static constexpr std::int64_t COQUE_MAX = 30;
    static constexpr std::int64_t MORAL_MAX = 30;
    static constexpr std::int64_t CREW_MAX = STORY_CREW_MAX;
    static constexpr std::int64_t TRESOR_MAX = STORY_TRESOR_MAX;
    static constexpr std::int64_t COQUE_AFTER_FIGHT = 12;  // floor of the hull after a fight
    static constexpr std::int64_t SURPRISE_FLOOR = 8;      // a surprise leaves the foe this much hull
    static constexpr std::int64_t FINAL_HOULE = 3;
    static constexpr std::int64_t N_NEEDLES = 7;

    static constexpr std::string_view RUMOR_UP = "Dans les ports, désormais";
    static constexpr std::string_view RUMOR_DOWN = "Dans les ports, ta réputation pâlit";

    // The tables.
    static const std::array<StoryChapter, 20> CHAPTERS;
    static const std::array<std::string_view, 3> KNOWN_WATERS;  // "ranks" of a chapter told anew
    static const std::array<StoryReplace, 3> REPLACE;
    static const std::array<StoryAgain, 5> AGAIN_TEXTS;
    static const std::string_view FINAL_AGAIN_INTRO;
    static const std::array<StoryPerson, 7> PEOPLE;
    static const std::array<StoryAlly, 7> ALLIES;
    static const std::array<StoryStop, 8> STOPS;
    static const std::array<StoryEnding, 4> ENDINGS;
    static const std::array<StoryShopItem, 2> SHOP;
    static const std::array<StoryRumor, 7> RUMORS;
    static const std::array<StoryAllyLines, 7> ALLY_LINES;
    static const std::array<StoryMemoryName, 7> MEMORY_NAMES;
    static const StoryOutTexts MEMORY;  // each starts with "%s", the foe's short name
    static const std::array<std::string_view, 10> WRECK_NAMES;
    static const std::array<std::string_view, 3> START_PAGE;  // the start page's three paragraphs

    // Look-ups; nullptr for an unknown id.
    static const StoryPerson* person(std::string_view key);
    static const StoryAlly* ally(std::string_view id);
    static const StoryStop* stop(std::string_view id);
    static const StoryEnding* ending(std::string_view id);
    static const StoryShopItem* shop_item(std::string_view id);
    static const StoryChapter* chapter_by_id(std::string_view id);
    static int ally_portrait(std::string_view id);  // 9 for an unknown ally
    // The campaign captain's index of a "camp:<n>" key (0..7), or nothing.
    static std::optional<int> camp_index(std::string_view foe_key);

    // State and voyages.
    static constexpr std::int64_t count() { return STORY_CHAPTERS; }
    static const StoryChapter& chapter(std::int64_t i);
    static StoryState new_state(const StoryShip& look);
    static std::int64_t crew_min(const StoryState& st);
    static StoryChapter view(const StoryState& st, std::int64_t i, std::int64_t rank = -1);
    static std::string_view variant(const StoryState& st, std::int64_t i);
    static std::string_view foe_key(const StoryState& st, std::int64_t i);
    static StoryFoe foe(const StoryState& st, std::int64_t i);
    static int level(const StoryState& st, std::int64_t i);
    static std::int64_t foe_coque(const StoryState& st, std::int64_t i);
    static StoryBonus ally_bonus(const StoryState& st);
    // The SetupRecord of the chapter "chapter" (no change to st).
    static nlohmann::ordered_json setup(const StoryState& st);
    // setup(), and marks the state as playing with what the allies lend
    // ("applied"). Nothing, and no change, on a finished voyage or while a
    // stop waits to be chosen.
    static std::optional<nlohmann::ordered_json> begin(StoryState& st);
    // The chapter's match: begin() handed to GameState::new_game, the player
    // on side 0 moving first. Nothing when begin() refuses.
    static std::optional<GameState> new_game(StoryState& st, std::int64_t seed);
    // The ship with the look that the match drew for the player (side 0),
    // keeping the story's type: copied in when the first fight starts.
    static StoryShip drawn_look(const GameState& g, const StoryShip& ship);
    static StoryState next_voyage(const StoryState& st);
    // The outcome of a finished match; nothing while it has no winner.
    static std::optional<StoryOutcome> outcome_of(const GameState& g);
    static std::optional<StoryOutcome> outcome_of(std::int64_t winner, std::string_view end_reason);
    static std::string_view outcome_text(const StoryState& st, std::int64_t i, StoryOutcome oc);
    static std::string_view intro_text(const StoryState& st, std::int64_t i);

    // Outcomes. Hull and crew left of -1 keep the state's values. Both
    // refuse (no news, no change) on a finished voyage.
    static std::vector<std::string> apply(StoryState& st, StoryOutcome oc, std::int64_t coque_left = -1,
                                          std::int64_t moral_left = -1);
    static std::vector<std::string> flee(StoryState& st, std::int64_t coque_left = -1, std::int64_t moral_left = -1);
    static bool can_buy(const StoryState& st, std::string_view k);
    static bool buy(StoryState& st, std::string_view k);
    static std::vector<StoryStopOffer> stop_choices(const StoryState& st);
    static void choose_stop(StoryState& st, std::int64_t k);
    static std::string_view ending_of(const StoryState& st, StoryOutcome oc);
    static std::string_view ending_coda(const StoryState& st);
    static bool finished(const StoryState& st) { return st.finished(); }

    // Texts of the chapter page.
    static std::string stakes(const StoryState& st, std::int64_t i);
    static std::string memory(const StoryState& st, std::int64_t i);
    static std::string ally_line(const StoryState& st, std::int64_t i);
    static std::string ally_line_key(const StoryState& st, std::int64_t i);
    static bool missed_needle(const StoryState& st, const StoryChapter& c);
    static std::string doublons(std::int64_t n);
    static int rumor_level(const StoryState& st);
    static std::string_view rumor(const StoryState& st);
    static void rumor_news(const StoryState& st, int lv0, std::vector<std::string>& news);
    static bool bad_news(std::string_view n);
};
