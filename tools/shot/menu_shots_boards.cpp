#include "menu_shots.h"

void shot_menu_options(Main& m) { m._go_menu(Mode::options); }
void shot_menu_hauts(Main& m) { m._go_menu(Mode::hauts); }
void shot_menu_rules(Main& m) { m._go_menu(Mode::rules); }
void shot_menu_pause(Main& m) { m._go_menu(Mode::title); }
void shot_menu_curtain(Main& m) { m._go_menu(Mode::title); }
