// The match HUD: the ship panels, the centre panel with the family
// triangle and its buttons, the enemy's card, the sky note and the banner.
#include "game/main.h"

void Main::_draw_hud() {}
