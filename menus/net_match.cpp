// A match over the network: the host decides every game, both machines play
// the same actions and check each other's signature after every one.
#include "game/main.h"

void Main::_start_net_game() {}
void Main::_net_start(const nlohmann::ordered_json&) {}
std::string Main::_net_sig() const { return {}; }
bool Main::_net_broken() const { return false; }
bool Main::_net_ends_here() const { return false; }
