// `shot menu SCREEN OUT.png`: each screen set up over the demonstration (or
// over a match, for the boards) with fixed progress, by the file that knows it.
#pragma once

#include "game/main.h"

// Title, solo, multi, duel and lobby (menu_shots_title.cpp).
void shot_menu_title(Main& m);
void shot_menu_solo(Main& m);
void shot_menu_multi(Main& m);
void shot_menu_duel(Main& m);
void shot_menu_reseau(Main& m);
// The campaign chart (menu_shots_campaign.cpp).
void shot_menu_campagne(Main& m);
// The story pages (menu_shots_story.cpp).
void shot_menu_histoire(Main& m);
// Options, feats, rules, the pause board and the curtain (menu_shots_boards.cpp).
void shot_menu_options(Main& m);
void shot_menu_hauts(Main& m);
void shot_menu_rules(Main& m);
void shot_menu_pause(Main& m);
void shot_menu_curtain(Main& m);
