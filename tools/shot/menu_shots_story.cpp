#include "menu_shots.h"

void shot_menu_histoire(Main& m) { m._go_menu(Mode::histoire); }
