// The story mode's progress: one typed record that Main owns, shows and
// saves, and that the static functions of Story read and change.
//
// The settings file stores it as a JSON object (to_json); from_json reads
// such an object back from untrusted text, checking every key's type and
// range, and returns nothing when the state is unusable.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The four results of a chapter's fight, always seen from the player (side 0).
// A fled fight counts as perdu_butin.
enum class StoryOutcome : std::uint8_t { coule = 0, butin = 1, perdu_butin = 2, perdu_coule = 3 };
inline constexpr int N_STORY_OUTCOMES = 4;

// "coule", "butin", "perdu_butin", "perdu_coule".
std::string_view outcome_name(StoryOutcome oc);
// The outcome named by a stored text; nothing for any other text.
std::optional<StoryOutcome> outcome_from_name(std::string_view name);
inline bool is_win(StoryOutcome oc) { return oc == StoryOutcome::coule || oc == StoryOutcome::butin; }

// How the player meets the next foe: "", "parle" or "surprise".
enum class StoryApproach : std::uint8_t { none = 0, parle = 1, surprise = 2 };
std::string_view approach_name(StoryApproach a);
std::optional<StoryApproach> approach_from_name(std::string_view name);

// The player's ship look. Only "type" is known before the first fight; the
// other keys stay unset (the match draws them) until Main copies the drawn
// look in, or a wreck repaints the ship.
struct StoryShip {
    std::string name;                       // empty: not named yet
    std::optional<std::int64_t> hull;       // 0..4, hull paint
    std::optional<std::int64_t> stripe;     // 0..5
    std::optional<std::int64_t> sail_tint;  // 0..3
    std::optional<std::int64_t> figure;     // 0..5
    std::optional<std::int64_t> flag;       // 0..5
    std::optional<std::int64_t> windows;    // 3..5
    std::optional<std::int64_t> lanterns;   // 1..3
    std::optional<std::int64_t> trim;       // 0..2
    std::int64_t type = 0;                  // 0 galion, 1 frégate, 2 goélette, 3 chébec

    // The ShipLook dictionary: only the keys that are set, "type" always.
    nlohmann::ordered_json to_json() const;
    // Lenient reading of a ShipLook dictionary (e.g. the look a match drew):
    // keys of the wrong type are left unset, numbers are clamped to range.
    static StoryShip from_json(const nlohmann::ordered_json& look);
    bool operator==(const StoryShip&) const = default;
};

// Flags of one voyage; "naufrages" is the number of ships lost so far.
struct StoryFlags {
    bool bastien_coule = false;  // Bastien was sunk in chapter 0
    bool anis_attend = false;    // Anis stayed behind after a lost chapter 8
    bool repris_margot = false;  // that needle was retaken in a detour
    bool repris_borgne = false;
    bool repris_ondine = false;
    bool repris_veuve = false;
    std::int64_t naufrages = 0;  // 0..99

    // "repris_" + needle chapter id; false (and no change) for other ids.
    bool repris(std::string_view chapter_id) const;
    bool set_repris(std::string_view chapter_id);
    bool operator==(const StoryFlags&) const = default;
};

// One chapter played in the current voyage.
struct StoryLogEntry {
    std::int64_t chapter = 0;  // 0..19
    std::int64_t rank = 0;     // the player's rank before the fight, 0..2
    StoryOutcome outcome = StoryOutcome::perdu_butin;
    std::string text;   // the outcome text as shown (with the flight prefix)
    std::string title;  // the chapter's title as shown
    std::string foe;    // the foe key as resolved when the fight began
    bool operator==(const StoryLogEntry&) const = default;
};

// The hull and crew that the allies' bonus added in the current match.
struct StoryApplied {
    std::int64_t coque = 0;
    std::int64_t moral = 0;
    bool operator==(const StoryApplied&) const = default;
};

// What Main keeps the moment a story match ends, before applying it.
struct StoryResult {
    StoryOutcome outcome = StoryOutcome::perdu_butin;
    std::int64_t coque = 0;  // 0..30, hull left without the allies' bonus
    std::int64_t moral = 0;  // 0..30, crew left without the allies' bonus
    bool operator==(const StoryResult&) const = default;
};

inline constexpr std::int64_t STORY_CHAPTERS = 20;
inline constexpr std::int64_t STORY_CREW_MAX = 20;
inline constexpr std::int64_t STORY_TRESOR_MAX = 999;

struct StoryState {
    std::int64_t chapter = 0;         // 0..20; 20 once the voyage has ended
    std::int64_t rank = 0;            // 0..2, index in RANKS
    std::int64_t elegance = 0;        // reputation; may go negative (stored −99..99)
    std::vector<std::string> allies;  // ally ids, each once, in joining order
    std::int64_t needles = 0;         // 0..7
    StoryFlags flags;
    std::string stop;  // empty, or the stop waiting to be chosen
    StoryShip ship;
    std::int64_t coque = 26;  // 1..30 (12..30 after every fight)
    std::int64_t moral = 6;   // crew_min..20
    std::int64_t gold = 0;    // extra gold for the next fight only, 0..20
    std::vector<StoryLogEntry> log;
    std::string ending;                // empty, or an ending id; set exactly when chapter is 20
    std::optional<StoryOutcome> last;  // outcome of the last chapter played
    std::string last_text;             // outcome text of the last chapter played
    bool playing = false;              // from a match's setup until its outcome is applied
    std::int64_t tresor = 0;           // 0..999 doublons
    std::int64_t voyage = 1;           // 1..99
    std::vector<std::string> said;     // "ally:kind" of the allies' lines said this voyage
    StoryApplied applied;
    StoryApproach approach = StoryApproach::none;
    // Main's own keys, stored with the story.
    std::int64_t act_seen = 0;  // 0..5: the last act whose title card was shown
    std::optional<StoryResult> result;

    bool finished() const { return !ending.empty(); }
    bool has_ally(std::string_view id) const;

    // The stored dictionary, keys in the order the settings file writes them.
    nlohmann::ordered_json to_json() const;
    // The stored dictionary read back with every type and range checked:
    // nothing when a required key is missing or of the wrong type, or when
    // "ending" is not set exactly when "chapter" is 20.
    static std::optional<StoryState> from_json(const nlohmann::ordered_json& v);

    bool operator==(const StoryState&) const = default;
};
