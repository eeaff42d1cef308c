// The title, one-player, multiplayer and duel-settings screens.
#include "game/main.h"

void Main::_draw_title() {}
void Main::_draw_solo() {}
void Main::_draw_multi() {}
void Main::_draw_duel() {}
