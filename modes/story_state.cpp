/*
 * Converts the story's progress and ship look to ordered JSON and rebuilds them from JSON that may
 * hold anything. Writing leaves out false flags, unset paints and an absent result, and the reader
 * takes a missing key as that same default, so a valid state survives the round trip. Reading goes
 * from coarse to fine: a wrong overall shape rejects the whole state, while a bad single value
 * falls back to a default or is skipped. Two steps depend on earlier ones: the crew's lower bound
 * needs the ship's type, and the last check compares the chapter with the ending already read.
 */
#include "modes/story_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "rules/json_read.h"
#include "rules/ship_look.h"

using nlohmann::ordered_json;

namespace {

// Indexed by the value of StoryOutcome, so the order must follow the enum. The words themselves
// are stored in saved states, and a renamed one would no longer be recognised on loading.
constexpr std::array<std::string_view, N_STORY_OUTCOMES> OUTCOME_NAMES = {"coule", "butin", "perdu_butin",
                                                                          "perdu_coule"};
constexpr std::array<std::string_view, 3> APPROACH_NAMES = {"", "parle", "surprise"};

// The ids a stored state may name. Kept beside the reader so that loading
// does not depend on the order in which the story tables are initialised;
// the story tests check them against those tables.
constexpr std::array<std::string_view, 7> ALLY_IDS = {"melie",    "louis", "anis",   "bastien",
                                                      "tonnerre", "clou",  "rosalba"};
constexpr std::array<std::string_view, 8> STOP_IDS = {"or_margot", "festin", "naufrage", "cloche",
                                                      "grace",     "poudre", "veille",   "seuil"};
constexpr std::array<std::string_view, 4> ENDING_IDS = {"maitre", "noire", "brisee", "large"};
constexpr std::array<std::string_view, 4> LINE_KINDS = {"aiguille", "compagnie", "pirate", "final"};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& set, std::string_view s) {
    return std::find(set.begin(), set.end(), s) != set.end();
}

using json_read::safe_int;

std::size_t chars(std::string_view s) { return json_read::code_points(s); }

// A missing key yields the default clamped to the range; a present one is left to safe_int with
// the same default and bounds.
std::int64_t key_int(const ordered_json& o, const char* k, std::int64_t def, std::int64_t lo, std::int64_t hi) {
    auto it = o.find(k);
    return it == o.end() ? std::clamp(def, lo, hi) : safe_int(*it, def, lo, hi);
}

// Only a JSON true counts: a missing key, the number 1 or the text "true" all read as false.
bool key_true(const ordered_json& o, const char* k) {
    auto it = o.find(k);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

// The view points into the string held by the JSON object, so it must be copied before that object
// changes or goes away. A missing key and a value that is not a string both look like an empty
// text.
std::string_view key_text(const ordered_json& o, const char* k) {
    auto it = o.find(k);
    if (it == o.end() || !it->is_string()) return {};
    return it->get_ref<const std::string&>();
}

std::int64_t crew_min_of(std::int64_t type) { return type == 3 ? 10 : 6; }

// The settings file's look check: a dictionary with a real name, every
// number defaulting to its lower bound; else an unnamed look.
StoryShip stored_ship(const ordered_json& v) {
    // The type is read before the name is checked, so a look rejected for its name still keeps its
    // type and loses only its paints.
    StoryShip s;
    if (!v.is_object()) return s;
    auto read = [&](const LookKey& k) { return key_int(v, k.key, k.lo, k.lo, k.hi); };
    s.type = read(ShipLook::TYPE);
    std::string_view name = key_text(v, "name");
    // A name made only of blanks counts as no name. An accepted name is stored as it stands, with
    // its leading blanks.
    auto first = name.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || chars(name) > 40) return s;
    s.name = std::string(name);
    ShipLook::each_paint([&](const LookKey& k, std::optional<std::int64_t>& field) { field = read(k); }, s);
    return s;
}

// The limit is exclusive and counted in code points, not bytes. A text that reaches it is dropped
// whole rather than cut: with 400, a text of 399 is kept and one of 400 becomes empty.
std::string short_text(const ordered_json& v, std::size_t below) {
    if (!v.is_string()) return {};
    const auto& s = v.get_ref<const std::string&>();
    return chars(s) < below ? s : std::string();
}

}  // namespace

// The mask keeps the index within the four names even for a value outside the enum; 5, for
// example, gives "butin".
std::string_view outcome_name(StoryOutcome oc) { return OUTCOME_NAMES[static_cast<std::size_t>(oc) & 3]; }

std::optional<StoryOutcome> outcome_from_name(std::string_view name) {
    for (std::size_t i = 0; i < OUTCOME_NAMES.size(); ++i)
        if (OUTCOME_NAMES[i] == name) return static_cast<StoryOutcome>(i);
    return std::nullopt;
}

std::string_view approach_name(StoryApproach a) {
    auto i = static_cast<std::size_t>(a);
    return i < APPROACH_NAMES.size() ? APPROACH_NAMES[i] : std::string_view();
}

std::optional<StoryApproach> approach_from_name(std::string_view name) {
    // The empty text matches entry 0, so an empty name yields StoryApproach::none and not
    // "nothing".
    for (std::size_t i = 0; i < APPROACH_NAMES.size(); ++i)
        if (APPROACH_NAMES[i] == name) return static_cast<StoryApproach>(i);
    return std::nullopt;
}

ordered_json StoryShip::to_json() const {
    ordered_json j = ordered_json::object();
    if (!name.empty()) j["name"] = name;
    auto put = [&](const char* k, const std::optional<std::int64_t>& v) {
        if (v) j[k] = *v;
    };
    put("hull", hull);
    put("stripe", stripe);
    put("sail_tint", sail_tint);
    put("figure", figure);
    put("flag", flag);
    put("windows", windows);
    put("lanterns", lanterns);
    put("trim", trim);
    j["type"] = type;
    return j;
}

// Unlike stored_ship, this keeps the paints of an unnamed look, and a paint that is missing stays
// unset instead of taking its lower bound.
StoryShip StoryShip::from_json(const ordered_json& look) {
    StoryShip s;
    if (!look.is_object()) return s;
    s.type = key_int(look, ShipLook::TYPE.key, ShipLook::TYPE.lo, ShipLook::TYPE.lo, ShipLook::TYPE.hi);
    std::string_view name = key_text(look, "name");
    if (chars(name) <= 40) s.name = std::string(name);
    ShipLook::each_paint(
        [&](const LookKey& k, std::optional<std::int64_t>& field) {
            auto it = look.find(k.key);
            if (it != look.end() && it->is_number()) field = safe_int(*it, k.lo, k.lo, k.hi);
        },
        s);
    return s;
}

bool StoryFlags::repris(std::string_view id) const {
    if (id == "margot") return repris_margot;
    if (id == "borgne") return repris_borgne;
    if (id == "ondine") return repris_ondine;
    if (id == "veuve") return repris_veuve;
    return false;
}

bool StoryFlags::set_repris(std::string_view id) {
    // The pointer picks the one flag that belongs to the id, so an unknown id is caught before
    // anything is written. The ids here must match those in repris.
    bool* f = id == "margot"   ? &repris_margot
              : id == "borgne" ? &repris_borgne
              : id == "ondine" ? &repris_ondine
              : id == "veuve"  ? &repris_veuve
                               : nullptr;
    if (!f) return false;
    *f = true;
    return true;
}

bool StoryState::has_ally(std::string_view id) const {
    return std::find(allies.begin(), allies.end(), id) != allies.end();
}

ordered_json StoryState::to_json() const {
    ordered_json j = ordered_json::object();
    j["chapter"] = chapter;
    j["rank"] = rank;
    j["elegance"] = elegance;
    j["allies"] = allies;
    j["needles"] = needles;
    ordered_json f = ordered_json::object();
    auto flag = [&](const char* k, bool v) {
        // Only set flags are written; key_true reads a missing flag as false.
        if (v) f[k] = true;
    };
    flag("bastien_coule", flags.bastien_coule);
    flag("anis_attend", flags.anis_attend);
    flag("repris_margot", flags.repris_margot);
    flag("repris_borgne", flags.repris_borgne);
    flag("repris_ondine", flags.repris_ondine);
    flag("repris_veuve", flags.repris_veuve);
    if (flags.naufrages > 0) f["naufrages"] = flags.naufrages;
    j["flags"] = std::move(f);
    j["stop"] = stop;
    j["ship"] = ship.to_json();
    j["coque"] = coque;
    j["moral"] = moral;
    j["gold"] = gold;
    ordered_json lg = ordered_json::array();
    for (const auto& e : log)
        lg.push_back(ordered_json::array({e.chapter, e.rank, outcome_name(e.outcome), e.text, e.title, e.foe}));
    j["log"] = std::move(lg);
    j["ending"] = ending;
    // An unset outcome is stored as an empty text, which matches no outcome name and so reads back
    // as unset.
    j["last"] = last ? std::string(outcome_name(*last)) : std::string();
    j["last_text"] = last_text;
    j["playing"] = playing;
    j["tresor"] = tresor;
    j["voyage"] = voyage;
    j["said"] = said;
    j["applied"] = ordered_json{{"coque", applied.coque}, {"moral", applied.moral}};
    j["approach"] = approach_name(approach);
    j["act_seen"] = act_seen;
    if (result) j["result"] = ordered_json::array({outcome_name(result->outcome), result->coque, result->moral});
    return j;
}

std::optional<StoryState> StoryState::from_json(const ordered_json& v) {
    if (!v.is_object()) return std::nullopt;
    // These keys must be present before the const operator[] below is used on them, since it may
    // not be called for a missing key. Keys read later but not listed here, such as "tresor" or
    // "said", are optional and get defaults.
    for (const char* k : {"chapter", "rank", "elegance", "allies", "needles", "flags", "stop", "ship", "coque", "moral",
                          "gold", "log", "ending"})
        if (!v.contains(k)) return std::nullopt;
    if (!v["allies"].is_array() || !v["log"].is_array() || !v["flags"].is_object() || !v["ship"].is_object())
        return std::nullopt;

    StoryState st;
    st.chapter = key_int(v, "chapter", 0, 0, STORY_CHAPTERS);
    st.rank = key_int(v, "rank", 0, 0, 2);
    st.elegance = key_int(v, "elegance", 0, -99, 99);
    st.needles = key_int(v, "needles", 0, 0, 7);
    st.coque = key_int(v, "coque", 26, 1, 30);
    st.gold = key_int(v, "gold", 0, 0, 20);
    st.tresor = key_int(v, "tresor", 0, 0, STORY_TRESOR_MAX);
    st.voyage = key_int(v, "voyage", 1, 1, 99);
    st.act_seen = key_int(v, "act_seen", 0, 0, 5);

    // Unknown ids and repeats are skipped one by one, so the remaining allies keep their joining
    // order.
    for (const auto& a : v["allies"])
        if (a.is_string() && one_of(ALLY_IDS, a.get_ref<const std::string&>()) &&
            !st.has_ally(a.get_ref<const std::string&>()))
            st.allies.push_back(a.get<std::string>());

    const auto& f = v["flags"];
    st.flags.bastien_coule = key_true(f, "bastien_coule");
    st.flags.anis_attend = key_true(f, "anis_attend");
    st.flags.repris_margot = key_true(f, "repris_margot");
    st.flags.repris_borgne = key_true(f, "repris_borgne");
    st.flags.repris_ondine = key_true(f, "repris_ondine");
    st.flags.repris_veuve = key_true(f, "repris_veuve");
    st.flags.naufrages = key_int(f, "naufrages", 0, 0, 99);

    if (std::string_view s = key_text(v, "stop"); one_of(STOP_IDS, s)) st.stop = std::string(s);
    if (std::string_view s = key_text(v, "ending"); one_of(ENDING_IDS, s)) st.ending = std::string(s);
    st.approach = approach_from_name(key_text(v, "approach")).value_or(StoryApproach::none);
    st.last = outcome_from_name(key_text(v, "last"));
    if (auto it = v.find("last_text"); it != v.end()) st.last_text = short_text(*it, 400);
    st.playing = key_true(v, "playing");

    if (auto it = v.find("said"); it != v.end() && it->is_array()) {
        for (const auto& s : *it) {
            // Seven ally ids times four line kinds gives 28 distinct entries, so a list without
            // repeats can never need more.
            if (st.said.size() >= 28) break;
            if (!s.is_string()) continue;
            std::string_view t = s.get_ref<const std::string&>();
            // The text is split at its first colon and both halves must be known: "anis:pirate"
            // passes, while "anis:pirate:x" fails because "pirate:x" is no line kind.
            auto colon = t.find(':');
            if (colon == std::string_view::npos || !one_of(ALLY_IDS, t.substr(0, colon)) ||
                !one_of(LINE_KINDS, t.substr(colon + 1)))
                continue;
            if (std::find(st.said.begin(), st.said.end(), t) == st.said.end()) st.said.emplace_back(t);
        }
    }

    // A malformed result is left unset without rejecting the state. The size must be exactly
    // three, whereas a log entry may be longer.
    if (auto it = v.find("result"); it != v.end() && it->is_array() && it->size() == 3 && (*it)[0].is_string()) {
        if (auto oc = outcome_from_name((*it)[0].get_ref<const std::string&>()))
            st.result = StoryResult{*oc, safe_int((*it)[1], 0, 0, 30), safe_int((*it)[2], 0, 0, 30)};
    }

    if (auto it = v.find("applied"); it != v.end() && it->is_object()) {
        st.applied.coque = key_int(*it, "coque", 0, 0, 30);
        st.applied.moral = key_int(*it, "moral", 0, 0, 30);
    }

    // One entry per chapter played, as the story keeps it: a longer log is
    // no voyage of this game.
    for (const auto& e : v["log"]) {
        if (st.log.size() >= static_cast<std::size_t>(STORY_CHAPTERS)) break;
        // The first three values are enough for an entry; text, title and foe stay empty when the
        // array ends before them. Skipped entries do not count towards the limit above.
        if (!e.is_array() || e.size() < 3 || !e[2].is_string()) continue;
        auto oc = outcome_from_name(e[2].get_ref<const std::string&>());
        if (!oc) continue;
        StoryLogEntry le;
        // The top is one below STORY_CHAPTERS, because that last value marks an ended voyage and
        // not a chapter that can be played.
        le.chapter = safe_int(e[0], 0, 0, STORY_CHAPTERS - 1);
        le.rank = safe_int(e[1], 0, 0, 2);
        le.outcome = *oc;
        if (e.size() > 3) le.text = short_text(e[3], 400);
        if (e.size() > 4) le.title = short_text(e[4], 60);
        if (e.size() > 5) le.foe = short_text(e[5], 24);
        st.log.push_back(std::move(le));
    }

    st.ship = stored_ship(v["ship"]);
    // A chébec's crew never falls below its minimum, whatever the file says:
    // an explicit crew would otherwise override the ship's own in the match.
    st.moral = key_int(v, "moral", 6, 1, STORY_CREW_MAX);
    // This needs st.ship, so the ship must be read first. A stored crew of 7 stays 7 on a galion
    // but becomes 10 on a chébec (type 3).
    st.moral = std::clamp(st.moral, crew_min_of(st.ship.type), STORY_CREW_MAX);

    // Both mismatches are refused: chapter 20 without an ending, and an ending at an earlier
    // chapter. An unknown ending id was left empty above, so an ended voyage that names one is
    // refused too.
    if ((st.chapter == STORY_CHAPTERS) != !st.ending.empty()) return std::nullopt;
    return st;
}
