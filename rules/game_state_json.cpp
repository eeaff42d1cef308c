// The boundary views of a match: setup records read from JSON, and the state,
// its events, its statistics and action records written as JSON. Only the
// tools, the settings file, the story and the network come through here; the
// rules themselves never build a dictionary.
#include "rules/game_state_json.h"

#include "rules/json_read.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "rules/ship_look.h"
#include "rules/state_fields.h"

using json = nlohmann::ordered_json;

namespace {

// A whole number from a setup record: integers only (not booleans, not reals).
std::optional<std::int64_t> whole(const json& j, const char* key) {
    // A missing key and a value that is no exact integer both give nullopt, so callers need one
    // test. find also returns end() when j is not an object.
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    return json_read::exact_int(*it);
}

// A number outside the key's range is moved to the nearer bound, not dropped; only an absent or
// non-integer value leaves the field unset. The clamp runs in 64 bits before the cast, since
// narrowing first could turn 4294967296 into 0.
std::optional<int> look(const json& j, const LookKey& k) {
    const auto v = whole(j, k.key);
    if (!v) return std::nullopt;
    return static_cast<int>(std::clamp<std::int64_t>(*v, k.lo, k.hi));
}

// Setup numbers that the rules add or compare are kept in a range where no
// sum can overflow; every value a real builder gives lies far inside it.
constexpr std::int64_t SETUP_LIMIT = 1000000000;

}  // namespace

// ---- Setup records ------------------------------------------------------------

SideSetup SideSetup::from_json(const json& j) {
    // Reading is lenient: an entry of the wrong type is skipped and its field keeps its default,
    // so one bad key never rejects the rest of the record.
    SideSetup s;
    if (!j.is_object()) return s;
    if (auto it = j.find("name"); it != j.end() && it->is_string()) s.name = it->get<std::string>();
    // The lambda assigns each look field even when its key is absent, which leaves it nullopt. The
    // same key table drives the JSON writers below, so names read here match the names written
    // there.
    ShipLook::each([&](const LookKey& k, std::optional<int>& field) { field = look(j, k); }, s);
    if (auto g = whole(j, "gold")) s.gold = std::clamp(*g, -SETUP_LIMIT, SETUP_LIMIT);
    // The lower bound of 1 keeps a setup from starting a side at zero or below: a moral of -5
    // becomes 1 and one of 99 becomes 30.
    if (auto m = whole(j, "moral")) s.moral = std::clamp<std::int64_t>(*m, 1, GameState::MORAL_MAX);
    if (auto c = whole(j, "coque")) s.coque = std::clamp<std::int64_t>(*c, 1, GameState::COQUE_MAX);
    if (auto it = j.find("black"); it != j.end() && it->is_boolean()) s.black = it->get<bool>();
    if (auto it = j.find("pavillon"); it != j.end() && it->is_string())
        s.pavillon = GameState::flag_of(it->get<std::string>());
    if (auto r = whole(j, "rum")) s.rum = std::clamp(*r, -SETUP_LIMIT, SETUP_LIMIT);
    if (auto it = j.find("deck"); it != j.end() && it->is_object()) {
        // The room is shared by all cards of the side and used up in the record's order, which the
        // ordered JSON type preserves. With 10 left, entries of 7 and 6 give 7 and 3, and the loop
        // then stops.
        int room = GameState::DECK_EXTRAS_MAX;
        for (auto e = it->begin(); e != it->end() && room > 0; ++e) {
            const CardId c = Cards::id_of(e.key());
            if (c == NO_CARD || !e->is_number_integer()) continue;  // unknown ids are ignored
            std::int64_t n = 0;
            // Unsigned numbers are compared as unsigned, because one above the signed 64-bit
            // maximum would turn negative if read as signed and then count as 0 instead of filling
            // the room. The loop condition keeps room positive, so its conversion to unsigned is
            // harmless.
            if (e->is_number_unsigned()) n = static_cast<std::int64_t>(std::min<std::uint64_t>(e->get<std::uint64_t>(), room));
            else n = std::clamp<std::int64_t>(e->get<std::int64_t>(), 0, room);
            // Zero and negative counts both arrive here as 0 and add no pair to the list.
            if (n == 0) continue;
            s.deck.emplace_back(c, static_cast<int>(n));
            room -= static_cast<int>(n);
        }
    }
    return s;
}

Setup Setup::from_json(const json& j) {
    Setup s;
    if (!j.is_object()) return s;
    if (auto h = whole(j, "houle")) s.houle = std::clamp<std::int64_t>(*h, 0, 3);
    if (auto w = whole(j, "wind")) s.wind = std::clamp<std::int64_t>(*w, -2, 2);
    if (auto a = whole(j, "storm_at")) s.storm_at = std::clamp(*a, -SETUP_LIMIT, SETUP_LIMIT);
    if (auto it = j.find("sides"); it != j.end() && it->is_array()) {
        // Position in the array decides the side, and entries after the second are ignored. A
        // non-object entry leaves its side unset, while an empty object gives a side that is
        // present but has only default fields.
        for (std::size_t i = 0; i < 2 && i < it->size(); ++i)
            if ((*it)[i].is_object()) s.sides[i] = SideSetup::from_json((*it)[i]);
    }
    return s;
}

GameState GameState::new_game(std::int64_t seed, int first, const SetupRecord& setup) {
    return new_game(seed, first, Setup::from_json(setup));
}

// ---- Views ------------------------------------------------------------------------

json StatsRecord::to_json() const {
    return json{{"dmg", dmg}, {"stolen", stolen}, {"cards", cards}, {"counters", counters}, {"flags", flags}};
}

namespace {
// Order is kept, so the last text of a deck's array is its top card.
json cards_json(const CardList& l) {
    json a = json::array();
    for (CardId c : l) a.push_back(std::string(Cards::key(c)));
    return a;
}
}  // namespace

json GameState::look_json(int side) const {
    const ShipRecord& s = ship(side);
    json j;
    j["name"] = s.name.str();
    ShipLook::each([&](const LookKey& k, int v) { j[k.key] = v; }, s);
    return j;
}

json GameState::ship_json(int side) const {
    static_assert(StateFields::SHIP == 42, "a new field of ShipRecord: write it below, then count it here");
    const ShipRecord& s = ship(side);
    // Keys appear in the order they are first assigned, because the JSON type is ordered; moving a
    // line here changes the text that is written.
    json j;
    j["name"] = s.name.str();
    j["location"] = s.location;
    ShipLook::each([&](const LookKey& k, int v) { j[k.key] = v; }, s);
    j["coque"] = s.coque;
    j["moral"] = s.moral;
    j["gold"] = s.gold;
    j["leaks"] = s.leaks;
    j["fire"] = s.fire;
    j["mutiny"] = s.mutiny;
    j["abri"] = s.abri;
    j["hold"] = s.hold;
    j["last_fam"] = s.last_fam;
    j["last_card"] = std::string(s.last_card_id());
    j["fams"] = s.fams;
    j["charge"] = s.charge;
    j["nets"] = s.nets;
    json ports = json::array();
    for (const Port& p : s.ports) ports.push_back(json::array({p.deck, p.cell}));
    j["ports"] = ports;
    json guns = json::array();
    for (int gs : s.guns) guns.push_back(gs);
    j["guns"] = guns;
    j["masts"] = s.masts;
    j["jury"] = s.jury;
    j["sails"] = s.sails;
    json holes = json::array();
    for (const HoleRecord& h : s.holes) holes.push_back(json::array({h.cell, h.row, h.patched, h.dx}));
    j["holes"] = holes;
    j["water"] = s.water;
    j["fires"] = s.fires;
    j["scorch"] = s.scorch;
    j["sb"] = s.sb;
    j["chests"] = s.chests;
    j["black"] = s.black;
    j["pavillon"] = std::string(s.pavillon_key());
    j["rum"] = s.rum;
    j["coins"] = s.coins;
    j["boat"] = json::array({s.boat.state, s.boat.x, s.boat.tx, s.boat.chests, s.boat.last});
    j["fuse"] = s.fuse;
    json crew = json::array();
    for (const SailorRecord& c : s.crew) crew.push_back(json::array({c.id, c.look, c.post, c.index}));
    j["crew"] = crew;
    return j;
}

json GameState::to_json() const {
    // Every field but the log, the history, the last step's events, `mid` and
    // the callers' flags.
    static_assert(StateFields::GAME == 35, "a new field of GameState: write it below if a tool needs it, then count it here");
    // Both decks, both hands and the generator's state are included, so this is the view of the
    // whole match and not of what one player can see.
    json j;
    j["seed"] = seed;
    j["rng"] = rng;
    j["next_id"] = next_id;
    j["current"] = current;
    j["clock"] = clock;
    j["half_clock"] = half_clock;
    j["storm_at"] = storm_at;
    j["pos"] = pos;
    j["grappled"] = grappled;
    j["wind"] = wind;
    j["houle"] = houle;
    j["houle_base"] = houle_base;
    j["rain"] = rain;
    j["fog"] = fog;
    j["wreck_x"] = wreck_x;
    json items_j = json::array();
    for (const ChestRecord& c : items) items_j.push_back(json::array({"chest", c.x, c.age, c.id}));
    j["items"] = items_j;
    json ob = json::array();
    for (const SwimmerRecord& s : overboard) ob.push_back(json::array({s.id, s.look, s.x, s.age, s.side}));
    j["overboard"] = ob;
    json deb = json::array();
    for (const DebrisRecord& d : debris)
        deb.push_back(json::array({d.kind == SPAR ? "spar" : "plank", d.x, d.age, d.shape}));
    j["debris"] = deb;
    json sm = json::array();
    for (const SmokeRecord& s : smoke) sm.push_back(json::array({s.side, s.age}));
    j["smoke"] = sm;
    j["ships"] = json::array({ship_json(0), ship_json(1)});
    j["decks"] = json::array({cards_json(decks[0]), cards_json(decks[1])});
    j["hands"] = json::array({cards_json(hands[0]), cards_json(hands[1])});
    j["discards"] = json::array({cards_json(discards[0]), cards_json(discards[1])});
    json kj = json::array();
    // These are written as plain numbers, unlike the card lists above, which are written as card
    // keys.
    for (int s = 0; s < 2; ++s) {
        json k = json::array();
        for (int i : kept[s]) k.push_back(i);
        kj.push_back(k);
    }
    j["kept"] = kj;
    j["winner"] = winner;
    j["end_reason"] = std::string(end_reason);
    j["turns_played"] = turns_played;
    j["stats"] = json::array({stats[0].to_json(), stats[1].to_json()});
    return j;
}

// ---- Events -----------------------------------------------------------------------

json EventRecord::to_json() const {
    // The first switch finishes the kinds that concern no side, so they return before "s" is
    // written; the second adds the fields of the others. A drown event gives k, id and x, while a
    // damage event gives k, s and n.
    json j;
    j["k"] = std::string(ev_name(k));
    switch (k) {
    case Ev::phase: case Ev::cast_off: return j;
    case Ev::chest_up: j["x"] = x; return j;
    case Ev::drown: j["id"] = id; j["x"] = x; return j;
    default: break;
    }
    j["s"] = s;
    switch (k) {
    case Ev::card:
        j["id"] = std::string(Cards::key(card));
        j["v"] = v;
        j["counter"] = counter;
        break;
    case Ev::shot:
        j["p"] = p;
        j["ts"] = ts;
        j["lx"] = lx;
        j["ly"] = ly;
        j["hit"] = hit;
        j["ammo"] = std::string(ammo);
        break;
    // These kinds share the field n under the same key; recruit and sabotage use n too but write
    // it as "amount" and "kept".
    case Ev::damage: case Ev::loot: case Ev::pass: case Ev::water: case Ev::storm: case Ev::income:
        j["n"] = n;
        break;
    case Ev::ignite: j["cell"] = cell; break;
    case Ev::tear: case Ev::patch: j["i"] = i; break;
    case Ev::dive: case Ev::fish: j["x"] = x; break;
    case Ev::repaint: j["h"] = json::array({h.cell, h.row, h.patched, h.dx}); break;
    case Ev::sabotage: j["kept"] = n; break;
    case Ev::snipe: j["ids"] = ids; break;
    case Ev::recruit:
        j["amount"] = n;
        j["ids"] = ids;
        break;
    case Ev::flag:
        // The mask keeps the index inside the four entries of FLAGS; PAV_NONE gives an empty text.
        j["flag"] = std::string(GameState::FLAGS[flag & 3].key);
        j["old"] = std::string(GameState::FLAGS[old & 3].key);
        break;
    case Ev::flag_down: j["old"] = std::string(GameState::FLAGS[old & 3].key); break;
    case Ev::kill:
        j["id"] = id;
        j["why"] = std::string(why);
        break;
    case Ev::fall: j["id"] = id; break;
    case Ev::mast_hit: case Ev::mast_fall: case Ev::jury: j["m"] = m; break;
    case Ev::end: j["why"] = std::string(why); break;
    // Kinds that carry nothing beyond their side, such as leak or cheer, end here. A new kind with
    // data needs its own case, or its fields are silently left out.
    default: break;
    }
    return j;
}

// ---- Action records ------------------------------------------------------------

json ActionRecord::to_json() const {
    json j;
    j["kind"] = kind == PLAY ? "play" : "pass";
    if (kind == PLAY) j["hi"] = hi;
    // An empty list is still written, as an empty array; the key is left out only when keep is
    // unset. The reader below keeps the same distinction.
    if (keep) j["keep"] = *keep;
    return j;
}

namespace {
std::optional<std::int64_t> int_of(const json& v) { return json_read::exact_int(v); }
}  // namespace

// Unlike the setup reader, this one is strict: any malformed part rejects the whole action.
// Numbers are tested for type only, not for range.
std::optional<ActionRecord> ActionRecord::from_json(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto k = j.find("kind");
    if (k == j.end() || !k->is_string()) return std::nullopt;
    ActionRecord a;
    // get_ref throws when the value is not a string, so the is_string test above must come first.
    // The reference points into j and copies nothing.
    const std::string& kind = k->get_ref<const std::string&>();
    if (kind == "play") {
        a.kind = PLAY;
        auto h = j.find("hi");
        if (h == j.end()) return std::nullopt;
        const auto hi = int_of(*h);
        if (!hi) return std::nullopt;
        a.hi = *hi;
    } else if (kind == "pass") {
        // A "hi" key in a pass record is ignored, and the field keeps its default.
        a.kind = PASS;
    } else {
        return std::nullopt;
    }
    if (auto kp = j.find("keep"); kp != j.end()) {
        // The size is tested before any entry is read, which bounds the copy: 8 entries pass and 9
        // reject the record. Repeated numbers are kept as they come.
        if (!kp->is_array() || kp->size() > static_cast<std::size_t>(GameState::HAND_SIZE)) return std::nullopt;
        std::vector<std::int64_t> keep;
        for (const json& v : *kp) {
            const auto i = int_of(v);
            if (!i) return std::nullopt;
            keep.push_back(*i);
        }
        a.keep = std::move(keep);
    }
    return a;
}
