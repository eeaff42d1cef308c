#include "menu_shots.h"

void shot_menu_campagne(Main& m) { m._go_menu(Mode::campagne); }
