// The link's three notices. The network match protocol gives them their
// meaning (handshake, game starts, actions, pauses, rematches) and lands with
// the network game; until then they are received and not acted upon.
#include "game/main.h"

void Main::_on_net_message(const nlohmann::ordered_json&) {}

void Main::_on_net_joined() {}

void Main::_on_net_left(const std::string&) {}
