#pragma once
// Test access to the match's inner steps, and small helpers shared by the rules tests.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/ai.h"
#include "rules/game_state.h"
#include "rules/game_state_json.h"

struct RulesProbe {
    static void effect(GameState& g, int side, CardId id, std::int64_t v) { g._effect(side, id, v); }
    static void ship_phase(GameState& g, int side) { g._ship_phase(side); }
    static void env_step(GameState& g) { g._env_step(); }
    static void sync_decor(GameState& g, int side) { g._sync_decor(side); }
    static void sync_crew(GameState& g, int side, std::string_view cause = {},
                          const std::vector<std::int64_t>& first = {}) {
        g._sync_crew(side, cause, first);
    }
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

// A second generator that replays the match's steps in the rules' order.
struct Replay {
    GameState r;
    explicit Replay(const GameState& g) { r.rng = g.rng; }
    std::int64_t ri(std::int64_t a, std::int64_t b) { return r.ri(a, b); }
    // A hole's own steps: its offset, then a plank half the time (x offset, shape).
    struct Hole {
        int dx;
        bool plank;
        std::int64_t off = 0, shape = 0;
    };
    Hole hole() {
        Hole h{static_cast<int>(ri(-5, 5)), r.rand() < 0.5};
        if (h.plank) {
            h.off = ri(-8, 8);
            h.shape = ri(0, 7);
        }
        return h;
    }
    // A missing shot's point: x, then y.
    Geo::Point miss() {
        const double x = static_cast<double>(ri(-70, 80));
        return {x, static_cast<double>(ri(2, 8))};
    }
    // A redeal without kept cards: the hand, then the discard pile, go onto the
    // deck, which is shuffled; the hand is then refilled from the top.
    void redeal(std::vector<CardId>& deck, std::vector<CardId>& hand, std::vector<CardId> discard) {
        for (CardId c : hand) deck.push_back(c);
        for (CardId c : discard) deck.push_back(c);
        hand.clear();
        r.shuffle(deck);
        refill(deck, hand);
    }
    // Family-limited draws from the top of the deck until the hand is full.
    static void refill(std::vector<CardId>& deck, std::vector<CardId>& hand) {
        while (hand.size() < static_cast<std::size_t>(GameState::HAND_SIZE) && !deck.empty()) {
            std::array<int, 3> per{};
            for (CardId c : hand) ++per[Cards::fam(c)];
            std::size_t pick = deck.size() - 1;
            for (std::size_t k = deck.size(); k-- > 0;)
                if (per[Cards::fam(deck[k])] < GameState::FAMILY_MAX) {
                    pick = k;
                    break;
                }
            hand.push_back(deck[pick]);
            deck.erase(deck.begin() + static_cast<long>(pick));
        }
    }
};

inline std::vector<CardId> cards_of(const CardList& l) { return std::vector<CardId>(l.begin(), l.end()); }

// The n-th event of a kind in the last step.
inline const EventRecord& nth(const GameState& g, Ev k, int n = 0) {
    for (const EventRecord& e : g.events)
        if (e.k == k && n-- == 0) return e;
    static const EventRecord none{};
    ADD_FAILURE() << "missing event " << ev_name(k);
    return none;
}
