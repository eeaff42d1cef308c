#include "menu_shots.h"

// Three stops taken with a named frigate, a little worn, two cards won: the
// chart as a player sees it in the middle of a campaign.
void shot_menu_campagne(Main& m) {
    Settings& s = m.settings;
    s.camp_round = 1;
    s.camp_done = 3;
    s.camp_type = 1;
    StoredLook look;
    look.name = "L'Hirondelle";
    look.type = 1;
    s.camp_ship = look;
    s.camp_coque = 22;
    s.camp_moral = 9;
    s.camp_deck = {{"gaffe", 1}, {"rhum", 1}};
    s.camp_offer.clear();
    s.camp_picked.clear();
    m._go_menu(Mode::campagne);
    m.menus.camp_pick = 3;
}
