// The settings and progress file "fulgades.cfg": every stored value, typed,
// with the checks that keep a damaged or edited file from breaking the game.
//
// Syntax: INI sections ("[bilan]") of "key=value" lines whose values are JSON
// (whole numbers without a point, reals with one, true/false, strings, lists,
// dictionaries), ending with the line END_LINE that every save writes. Any
// syntax error makes the whole file unreadable; a value past the readers'
// limits (nesting, keys, a number beyond a real) takes its default alone;
// unknown sections and keys are ignored; the last duplicate key wins.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "modes/story_state.h"

// How wide a text is in the bitmap font, in logical pixels.
using TextMeasure = std::function<int64_t(std::string_view)>;

// A stored ship look ("campagne" / "navire", and the story ship).
struct StoredLook {
    std::string name;
    int hull = 0, stripe = 0, sail_tint = 0, figure = 0, flag = 0;
    int windows = 3, lanterns = 1, trim = 0, type = 0;
    nlohmann::ordered_json to_json() const;
    bool operator==(const StoredLook&) const = default;
};

struct DuelRecord {
    int64_t played = 0;
    int64_t won = 0;
    bool operator==(const DuelRecord&) const = default;
};

// Where load() found its values.
enum class SettingsSource { defaults, main_file, tmp_file };

// Failures to simulate in save(), for tests: each marked step fails as a disk
// would (a write stops half-way, a flush or rename reports an error).
struct SaveFaults {
    bool write_tmp = false;
    bool flush_tmp = false;
    bool rename = false;
    bool write_direct = false;
    bool flush_direct = false;
    bool flush_dir = false;
};

struct Settings {
    static constexpr std::string_view FILE_NAME = "fulgades.cfg";
    static constexpr std::string_view DEFAULT_IP = "127.0.0.1";
    static constexpr int64_t ADDRESS_MAX_W = 188;  // "adresse" + "_" in pixels
    // The last line of every saved file: a ".tmp" without it was cut short.
    static constexpr std::string_view END_LINE = "; fin";

    // [bilan]
    int64_t played = 0;                      // parties (record["played"])
    int64_t won = 0;                         // victoires (record["won"])
    std::array<DuelRecord, 3> duel_rec{};    // duels, by level
    // [campagne] (manche is written first, before the options)
    int camp_round = 1;                      // manche
    // [reglages]
    int level = 1;                           // niveau
    bool sound_on = true;                    // son
    bool music_on = true;                    // musique
    bool hints_on = true;                    // conseils
    int64_t hints_since = 0;                 // conseils_depuis
    int speed = 1;                           // vitesse (written as a real)
    bool fullscreen = false;                 // plein_ecran
    int duel_first = 0;                      // premier
    int duel_sea = 3;                        // mer
    std::array<int, 2> duel_ships{4, 4};     // navires
    // [campagne]
    int camp_done = 0;                       // escales
    std::optional<StoredLook> camp_ship;     // navire (empty when absent)
    int camp_type = 0;                       // type
    int camp_coque = 30;                     // coque
    int camp_moral = 6;                      // moral
    std::vector<std::pair<std::string, int>> camp_deck;  // paquet, in stored order
    std::vector<std::string> camp_offer;     // offre: empty or exactly 3 card ids
    std::string camp_picked;                 // choix: "", one of the offer, or "reparer"
    // [histoire]
    std::optional<StoryState> story_st;      // etat (empty when absent or dropped)
    int story_type = 0;                      // type
    // [defi]
    std::map<int64_t, int> defi_best;        // records: date YYYYMMDD -> fewest turns
    // [hauts_faits]
    std::vector<std::string> feats;          // obtenus, known ids only
    // [reseau]
    std::string net_ip{DEFAULT_IP};          // adresse

    struct LoadReport {
        SettingsSource source = SettingsSource::defaults;
        bool main_unreadable = false;  // the main file exists but did not read
        bool set_aside = false;        // it was copied to ".illisible"
    };

    // Reads the settings of a data folder. Never throws; anything unusable
    // falls back to its default. `measure` gives a text's width for the
    // address check; without one, the game's bitmap font measures it.
    // A ".tmp" that wins is promoted over the main file at once (an unreadable
    // main file is first kept aside), so that a later failed save cannot fall
    // back to the older main file.
    static Settings load(const std::filesystem::path& folder, const TextMeasure& measure = {},
                         LoadReport* report = nullptr);
    // Writes the whole file through ".tmp". False when the values could not be
    // stored; the folder then still reads whole, old or new: either the
    // previous file is untouched and no ".tmp" is left, or the rename and the
    // direct write both failed, the main file may be cut short, and the
    // complete ".tmp" stays beside it for the next load to take. The values
    // stay in memory either way.
    bool save(const std::filesystem::path& folder, const SaveFaults& faults = {}) const;

    // The file's text, and the values read from a text (nullopt: unreadable).
    std::string to_text() const;
    static std::optional<Settings> from_text(std::string_view text, const TextMeasure& measure = {});

    bool operator==(const Settings&) const = default;
};

// The readers, exposed for the tests and for the story's stored state.
namespace settings_read {
constexpr size_t MAX_FILE_BYTES = 4u << 20;  // a larger file is unreadable
constexpr int MAX_DEPTH = 16;                // nesting of one value
constexpr size_t MAX_KEYS = 256;             // keys of one object (the daily records excepted)

// One value of the file, checked, as a tree. Long objects whose order does
// not matter (the daily records) are read into a sorted tree, which parses
// them in n log n. A value past the limits keeps both trees discarded, so
// that it reads as absent and takes its default.
struct CfgValue {
    nlohmann::json sorted;        // only for those long objects
    nlohmann::ordered_json tree;  // discarded for them
};
// INI text -> section -> key -> value; nullopt on any syntax error.
using CfgSections = std::map<std::string, std::map<std::string, CfgValue>>;
std::optional<CfgSections> parse_cfg(std::string_view text);

int64_t safe_int(const nlohmann::ordered_json& v, int64_t def, int64_t lo, int64_t hi);
bool cfg_bool(const nlohmann::ordered_json* v, bool def);
std::optional<StoredLook> safe_look(const nlohmann::ordered_json& v);
// The stored story state, checked key by key (StoryState::from_json).
std::optional<StoryState> safe_story(const nlohmann::ordered_json& v);
}  // namespace settings_read
