// The parts of the story that build or read a whole match.
#include "modes/story.h"
#include "rules/game_state_json.h"
#include "rules/ship_look.h"

std::optional<GameState> Story::new_game(StoryState& st, std::int64_t seed) {
    std::optional<nlohmann::ordered_json> setup = begin(st);
    if (!setup) return std::nullopt;
    // The player, side 0, always moves first.
    return GameState::new_game(seed, 0, *setup);
}

std::optional<StoryOutcome> Story::outcome_of(const GameState& g) { return outcome_of(g.winner, g.end_reason); }

StoryShip Story::drawn_look(const GameState& g, const StoryShip& ship) {
    const ShipRecord& s = g.ship(0);
    StoryShip look;
    look.name = std::string(s.name.view());
    ShipLook::copy_paint(look, s);
    look.type = ship.type;
    return look;
}
