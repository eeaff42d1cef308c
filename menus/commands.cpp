// What every control id does, what every option cycles through, and the tip
// each id shows.
#include "game/main.h"

void Main::_button(std::string_view) {}

bool Main::_cycle(std::string_view, int) { return false; }

std::string Main::_menu_tip_of(std::string_view) const { return {}; }
