// The events' boundary form: the screen and the tools read them as records.
#include "rules/game_state.h"

using json = nlohmann::ordered_json;

std::string_view ev_name(Ev k) {
    static constexpr std::array<std::string_view, 43> NAMES = {
        "card", "shot", "damage", "leak", "ignite", "tear", "cheer", "board", "nets_hold", "loot", "dive",
        "coins", "patch", "repaint", "sabotage", "charge", "nets", "douse", "snipe", "pump", "fish",
        "chest_up", "flag", "flag_down", "recruit", "kill", "fall", "mutiny_soon", "pass", "phase",
        "cast_off", "water", "burn", "storm", "mast_hit", "mast_fall", "jury", "drown", "cap", "hold",
        "income", "mutiny", "end"};
    static_assert(NAMES.size() == static_cast<std::size_t>(Ev::end) + 1, "one name per event kind");
    const auto i = static_cast<std::size_t>(k);
    return i < NAMES.size() ? NAMES[i] : std::string_view();
}

json EventRecord::to_json() const {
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
    default: break;
    }
    return j;
}
