#pragma once
// Every field of a match and of a ship record, by name, in one place. A field
// added to GameState or ShipRecord breaks the bindings below until it is given
// its place here; the copies follow the groups on their own, and the JSON view
// and the signature count the fields they have been checked against, so none
// of them can silently leave the new one behind.
#include <cstddef>
#include <tuple>
#include <utility>

#include "rules/game_state.h"

namespace StateFields {

// Three groups: the rules (every copy takes them), the scene that only a full
// copy carries, and a step's own records with the callers' flags (no copy
// takes them, `lite` aside).
template <class G>
auto groups(G& g) {
    auto& [seed, rng, next_id, ships, current, clock, half_clock, storm_at, pos, grappled, wind, houle, houle_base,
           rain, fog, wreck_x, items, overboard, debris, smoke, decks, hands, discards, kept, winner, end_reason,
           turns_played, log, hist, events, stats, record, mid, lite, preview] = g;
    return std::tuple(std::tie(seed, rng, next_id, ships, current, clock, half_clock, storm_at, pos, grappled, wind,
                               houle, houle_base, rain, fog, wreck_x, decks, hands, discards, kept, winner,
                               end_reason, turns_played, stats),
                      std::tie(items, overboard, debris, smoke, log, hist),
                      std::tie(events, record, mid, lite, preview));
}

template <class S>
auto ship(S& s) {
    auto& [name, location, hull, stripe, sail_tint, figure, flag, windows, lanterns, trim, type, coque, moral, gold,
           leaks, fire, mutiny, abri, hold, last_fam, last_card, fams, charge, nets, ports, guns, masts, jury, sails,
           holes, water, fires, scorch, sb, chests, black, pavillon, rum, coins, boat, fuse, crew] = s;
    return std::tie(name, location, hull, stripe, sail_tint, figure, flag, windows, lanterns, trim, type, coque, moral,
                    gold, leaks, fire, mutiny, abri, hold, last_fam, last_card, fams, charge, nets, ports, guns, masts,
                    jury, sails, holes, water, fires, scorch, sb, chests, black, pavillon, rum, coins, boat, fuse,
                    crew);
}

using Groups = decltype(groups(std::declval<GameState&>()));
inline constexpr std::size_t GAME = std::tuple_size_v<std::tuple_element_t<0, Groups>> +
                                    std::tuple_size_v<std::tuple_element_t<1, Groups>> +
                                    std::tuple_size_v<std::tuple_element_t<2, Groups>>;
inline constexpr std::size_t SHIP = std::tuple_size_v<decltype(ship(std::declval<ShipRecord&>()))>;

}  // namespace StateFields
