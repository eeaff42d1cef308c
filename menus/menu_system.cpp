// The menus' immediate-mode widgets: each control registers its click target
// and its place in the keyboard focus while it is drawn, so only what the
// last frame showed can be clicked or focused.
#include "audio/audio.h"
#include "game/main.h"

const std::array<std::string_view, 3> Main::LEVELS = {"Facile", "Normal", "Difficile"};
const std::array<std::string_view, 3> Main::FIRSTS = {"Toi", "L'adversaire", "Au hasard"};
const std::array<std::string_view, 3> Main::FIRSTS_TWO = {"Gauche", "Droite", "Au hasard"};
const std::array<std::string_view, 4> Main::SEAS = {"Calme", "Formée", "Forte", "Au hasard"};
const std::array<std::string_view, 5> Main::SHIP_CHOICES = {"Galion", "Frégate", "Goélette", "Chébec", "Au hasard"};
const std::array<std::string_view, 4> Main::SHORT_TRAITS = {
    "-1 dégât par carte Canons ennemie", "ses Canons coûtent 1 or de moins", "garde deux cartes, +6 or au départ",
    "part avec 10 marins"};
const std::array<std::string_view, 14> Main::TITLE_TIPS = {
    "Coule l'ennemi (coque à 0), ou garde 50 or jusqu'à ton tour suivant.",
    "Clic droit sur une carte : tu la gardes pour le tour suivant.",
    "Quatre navires, quatre traits : galion, frégate, goélette, chébec.",
    "Aventure bat Canons, Canons bat Équipage, Équipage bat Aventure. Le contre vaut +2.",
    "Tes marins : +1 à tes cartes par 10 marins. À 5 ou moins, ils sont en danger.",
    "Aucune famille ne gagne seule : tout dépend de ce que joue l'ennemi.",
    "La bataille du fond se joue toute seule : regarde-la, ou lance la tienne.",
    "Chaque jour, un nouveau défi : gagne-le en un minimum de tours.",
    "Des hauts faits t'attendent : la page Hauts faits dit comment les prendre.",
    "Hisse un pavillon : +1 aux cartes de sa famille, tant qu'il flotte.",
    "En Histoire, ta façon de gagner compte autant que tes victoires.",
    "En haut à gauche d'une carte, sa famille : un boulet, un marin ou une pièce.",
    "La campagne finie, la campagne des tempêtes t'attend : tous les capitaines en Difficile.",
    "Battu en campagne ? L'écran de fin te dit comment battre ce capitaine.",
};

void Main::_draw_menus() {
    if (const auto draw = seams(mode).draw) (this->*draw)();
}

void Main::_go_menu(Mode name) {
    if (!demo) _new_demo();
    mode = name;
    menus.menu_focus = 0;
    menus.reset_armed = false;
}

void Main::_menu_back() {}
void Main::_focus_begin(std::string_view) {}
void Main::_hover_focus(int) {}
void Main::_focus_clamp() {}
void Main::_entry(const Rect&, std::string_view, std::string_view, std::string_view) {}
void Main::_wbtn(const Rect&, std::string_view, std::string_view, bool) {}
void Main::_row(const Rect&, std::string_view, std::string_view, std::string_view) {}
void Main::_choice(const Rect&, std::string_view, std::string_view, std::string_view, std::string_view,
                   std::string_view) {}
void Main::_plaque(double, double, std::string_view) {}
void Main::_menu_table() {}
void Main::_dim() {}
void Main::_menu_key(const KeyEvent&) {}
void Main::_menu_click(const MouseButtonEvent&) {}
void Main::_menu_text(std::string_view) {}
std::string Main::_menu_tip() const { return {}; }
void Main::_foot(std::string_view, double, double, const Color&) {}
void Main::_tip_under(double) {}

void Main::_end_click(const MouseButtonEvent& e) {
    if (e.button != 1) return;
    for (const auto& b : scr.buttons) {
        const bool hit = e.x >= b.r.x && e.x < b.r.x + b.r.w && e.y >= b.r.y && e.y < b.r.y + b.r.h;
        if (!hit) continue;
        if (b.id == "rejouer" || b.id == "menu") {
            Sfx::play("click");
            _start_game();
        }
        return;
    }
}

void Main::_end_key(const KeyEvent& k) {
    if (k.repeat) return;
    if (k.key == Key::enter || k.key == Key::kp_enter || k.key == Key::space || k.key == Key::escape) _start_game();
}
