#pragma once
// The JSON views of a match: building one from a setup record, and writing the
// state, its events, its statistics and action records as dictionaries. The
// rules' own headers only name the JSON type, so the hot core compiles
// without the JSON library; whoever reads or writes these views includes this.
#include <nlohmann/json.hpp>

#include "rules/ai.h"
#include "rules/game_state.h"
