// Compiles the rules' core headers alone: the opponent and the match must not
// bring the JSON library with them (its views live in game_state_json.h).
#include "rules/ai.h"
#include "rules/cards.h"
#include "rules/game_state.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "a core rules header includes nlohmann/json.hpp: include it in game_state_json.h instead"
#endif
