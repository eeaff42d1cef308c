// The network lobby: host a game, or type the host's address and join it.
#include "game/main.h"

void Main::_draw_network() {}

std::string Main::_net_key() const { return {}; }
