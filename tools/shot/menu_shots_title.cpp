#include "menu_shots.h"

void shot_menu_title(Main& m) { m._go_menu(Mode::title); }
void shot_menu_solo(Main& m) { m._go_menu(Mode::solo); }
void shot_menu_multi(Main& m) { m._go_menu(Mode::multi); }
void shot_menu_duel(Main& m) { m._go_menu(Mode::duel); }
void shot_menu_reseau(Main& m) { m._go_menu(Mode::reseau); }
