// The crew of a ship as figures at their posts, as the match screen sets
// them out once they have walked there: shared by the ship sheets and the
// `shot ship` mode.
#pragma once

#include <array>
#include <span>

#include "art/ship_art.h"
#include "rules/game_state.h"

using CrewFigures = std::array<SailorEntry, 32>;

inline std::span<const SailorEntry> crew_figures(const GameState& g, int side, CrewFigures& out) {
    const ShipRecord& sh = g.ship(side);
    size_t n = 0;
    for (size_t i = 0; i < sh.crew.size() && n < out.size(); ++i) {
        const SailorRecord& s = sh.crew[i];
        int deck = 1;
        if (s.post == GUN && s.index >= 0 && static_cast<size_t>(s.index) < sh.ports.size())
            deck = sh.ports[static_cast<size_t>(s.index)].deck;
        out[n++] = {ShipArt::post_pos(g, side, static_cast<int>(i)), s.look, ShipArt::post_pose(s.post, deck), false};
    }
    return {out.data(), n};
}
