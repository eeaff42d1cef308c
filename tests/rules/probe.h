#pragma once
// Test access to the match's inner steps, and small helpers shared by the rules tests.
#include <string>
#include <vector>

#include "rules/ai.h"
#include "rules/game_state.h"

struct RulesProbe {
    static void effect(GameState& g, int side, CardId id, std::int64_t v) { g._effect(side, id, v); }
    static void ship_phase(GameState& g, int side) { g._ship_phase(side); }
    static void env_step(GameState& g) { g._env_step(); }
    static void sync_decor(GameState& g, int side) { g._sync_decor(side); }
    static void sync_crew(GameState& g, int side) { g._sync_crew(side); }
    static void hist(GameState& g, int side) { g._hist(side); }
    static void repair(GameState& g, int side, std::int64_t n) { g._repair(side, n); }
    static void check(GameState& g) { g._check(); }
};

inline CardId card(const char* id) { return Cards::id_of(id); }

inline std::vector<std::string> kinds(const GameState& g) {
    std::vector<std::string> out;
    for (const EventRecord& e : g.events) out.emplace_back(ev_name(e.k));
    return out;
}

inline int count_kind(const GameState& g, Ev k) {
    int n = 0;
    for (const EventRecord& e : g.events) n += e.k == k ? 1 : 0;
    return n;
}

// Everything a refused move must leave as it was.
inline std::string snapshot(const GameState& g) {
    std::string s = g.to_json().dump();
    s += g.signature();
    for (const EventRecord& e : g.events) s += e.to_json().dump();
    s += std::to_string(g.hist.size()) + "/" + std::to_string(g.log.size());
    return s;
}

// A match whose ships have no trait that bends the numbers (chébecs), six
// sailors, no gold advantage, and side 0 to play with an empty event list.
inline GameState quiet(std::int64_t seed = 1) {
    GameState g = GameState::new_game(seed, 0);
    for (int s = 0; s < 2; ++s) {
        ShipRecord& sh = g.ships[s];
        sh.type = T_CHEBEC;
        sh.gold = 10;
        sh.last_fam = -1;
    }
    g.events.clear();
    return g;
}
