// The title, one-player, multiplayer, duel and lobby screens over one fixed
// progress: a campaign under way, a story begun, a few games and feats, a
// daily best, so that every line the screens format has something to say.
#include "menu_shots.h"

#include "modes/feats.h"

namespace {

void fixed_progress(Main& m) {
    Settings& s = m.settings;
    s.camp_round = 1;
    s.camp_done = 3;
    s.played = 12;
    s.won = 7;
    s.level = 1;
    s.duel_rec[1] = {5, 3};
    s.duel_ships = {1, 4};
    s.duel_first = 0;
    s.duel_sea = 2;
    const std::vector<std::string> feats = Feats::ids();
    s.feats.assign(feats.begin(), feats.begin() + 3);
    s.story_st = StoryState{};
    s.story_st->chapter = 4;
    s.defi_best[m.host.local_date()] = 14;
    s.net_ip = "192.168.1.12";
}

}  // namespace

void shot_menu_title(Main& m) {
    fixed_progress(m);
    m._go_menu(Mode::title);
}

void shot_menu_solo(Main& m) {
    fixed_progress(m);
    m._go_menu(Mode::solo);
}

void shot_menu_multi(Main& m) {
    fixed_progress(m);
    m.netplay.net_note = "L'adversaire a quitté la partie.";
    m._go_menu(Mode::multi);
}

void shot_menu_duel(Main& m) {
    fixed_progress(m);
    m.menus.duel_for_two = false;
    m._go_menu(Mode::duel);
}

void shot_menu_reseau(Main& m) {
    fixed_progress(m);
    m._go_menu(Mode::reseau);
    // The address field focused, as when the player types the host's address.
    m.menus.menu_focus = 1;
}
