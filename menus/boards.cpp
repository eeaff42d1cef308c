// The feats and options screens, and the boards over a match: the pause
// board and the hot-seat curtain.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "game/main.h"
#include "modes/feats.h"

namespace {

constexpr Color BOARD_TITLE = Color::rgb(0xffe08a);
constexpr Color PAUSE_VEIL{0, 0, 0, 0.45};
constexpr Color CURTAIN_VEIL{0.03, 0.05, 0.09, 0.82};
constexpr Color CURTAIN_FOLD{0.2, 0.08, 0.06, 0.5};
constexpr double CURTAIN_NAME_MAX = 240;

Main::BoardItem item(std::string_view label, std::string_view value, std::string_view id) { return {label, value, id}; }

bool obtained(const Settings& s, std::string_view id) {
    return std::find(s.feats.begin(), s.feats.end(), id) != s.feats.end();
}

}  // namespace

void Main::_draw_feats() {
    Canvas& c = screen.canvas();
    _dim();
    _plaque(320, 8, "Hauts faits");
    MenuArt::parchment(c, {120, 40, 400, 214});
    const int n = static_cast<int>(Feats::LIST.size());
    const double step = std::min(18.0, std::floor(196.0 / n));
    int got = 0;
    for (int k = 0; k < n; ++k) {
        const Feat& f = Feats::LIST[static_cast<size_t>(k)];
        const bool have = obtained(settings, f.id);
        got += have ? 1 : 0;
        const double y = 51 + k * step;
        const std::string_view icon = have ? "piece" : "cadenas";
        const auto [iw, ih] = MenuArt::icon_size(icon);
        // Centred on the middle of the row's small letters.
        MenuArt::icon(c, icon, 134 + std::floor((10 - iw) / 2.0), std::floor(y - 4 - ih / 2.0));
        const Color ink = have ? MenuArt::PAPER_INK : MenuArt::PAPER_INK.at_alpha(0.55);
        _txt({154, y}, f.name, have ? MenuArt::ACCENT : ink);
        _txt({244, y}, f.desc, ink);
    }
    _menu_table();
    _wbtn({24, 276, 96, 18}, "Retour", "retour");
    char foot[96];
    std::snprintf(foot, sizeof foot, "%d sur %d obtenus. Ils se gagnent contre l'ordinateur.", got, n);
    _foot(foot);
}

std::array<Main::BoardItem, 5> Main::_option_rows() const {
    const auto yes_no = [](bool on) { return on ? "oui" : "non"; };
    char speed[16];
    std::snprintf(speed, sizeof speed, "×%d", std::clamp(settings.speed, 1, 3));
    return {{
        item("Bruitages", yes_no(settings.sound_on), "opt_son"),
        item("Musique", yes_no(settings.music_on), "opt_musique"),
        item("Vitesse des animations", speed, "opt_vitesse"),
        // The window as it is now: F11 may have changed it behind the menu.
        item("Plein écran", yes_no(host.is_fullscreen()), "opt_ecran"),
        item("Conseils en début de tour", yes_no(settings.hints_on), "opt_conseils"),
    }};
}

void Main::_draw_options() {
    Canvas& c = screen.canvas();
    _dim();
    MenuArt::parchment(c, {186, 24, 268, 210});
    _txt_c(320, 50, "Options", MenuArt::ACCENT, 22);
    const auto rows = _option_rows();
    for (size_t k = 0; k < rows.size(); ++k)
        _row({204, 62 + 22.0 * static_cast<double>(k), 232, 20}, rows[k].label, rows[k].value, rows[k].id);
    _wbtn({226, 180, 188, 20}, menus.reset_armed ? "Sûr ? Clique encore" : "Effacer la progression", "effacer");
    _menu_table();
    _wbtn({24, 276, 96, 18}, "Retour", "retour");
    _foot("Les réglages sont gardés d'une partie à l'autre.");
}

std::array<Main::BoardItem, 5> Main::_pause_items() const {
    char speed[24];
    std::snprintf(speed, sizeof speed, "Vitesse ×%d", std::clamp(settings.speed, 1, 3));
    return {{
        item("Reprendre", {}, "reprendre"),
        item("Règles", {}, "aide"),
        item(settings.sound_on ? "Bruitages : oui" : "Bruitages : non", {}, "son"),
        item(speed, {}, "vitesse"),
        item("Abandonner", {}, "menu"),
    }};
}

void Main::_draw_pause() {
    Canvas& c = screen.canvas();
    c.fill_rect({0, 0, Geo::W, Geo::H}, PAUSE_VEIL);
    MenuArt::board(c, {244, 86, 152, 154});
    _txt_c(320, 108, "Pause", BOARD_TITLE, 22);
    const auto items = _pause_items();
    for (size_t k = 0; k < items.size(); ++k)
        _wbtn({262, 118 + 22.0 * static_cast<double>(k), 116, 18}, items[k].label, items[k].id);
    _tip_under(246);
}

InlineText<63> Main::_curtain_line() const {
    const auto& last = stage.last_card;
    if (!last || !g || g->clock <= 0) return std::string_view("Que l'autre détourne les yeux !");
    if (last->play) return std::string_view("L'adversaire a joué :");
    char said[64];
    std::snprintf(said, sizeof said, "L'adversaire a passé (+%lld or).", static_cast<long long>(last->value));
    return std::string_view(said);
}

void Main::_draw_curtain() {
    // Nothing of the match under the curtain can be clicked.
    scr.buttons.clear();
    scr.tip_buttons.clear();
    _focus_begin("rideau");
    Canvas& c = screen.canvas();
    c.fill_rect({0, 0, Geo::W, Geo::H}, CURTAIN_VEIL);
    for (int x = 0; x < Geo::W; x += 16) c.fill_rect({static_cast<double>(x), 0, 1, Geo::H}, CURTAIN_FOLD);

    MenuArt::parchment(c, {190, 60, 260, 170});
    _txt_c(320, 82, "À la barre :", MenuArt::PAPER_INK.at_alpha(0.8));
    const int side = g ? g->current & 1 : 0;
    const std::string_view name = g ? g->ship(side).name.view() : std::string_view{};
    const double size = CardArt::text_w(name, 22) >= CURTAIN_NAME_MAX ? 11 : 22;
    _txt_c(320, 104, name, MenuArt::ACCENT, size);
    _txt_c(320, 118, side == 0 ? "(à gauche)" : "(à droite)", MenuArt::PAPER_INK);

    const InlineText<63> said = _curtain_line();
    const auto& last = stage.last_card;
    if (last && last->play && g && g->clock > 0) {
        _txt_c(320, 136, said, MenuArt::PAPER_INK);
        const CardId id = Cards::id_of(last->id);
        const int foe = 1 - side;
        const int64_t cost = shown ? shown->cost_of(foe, id) : -1;
        CardArt::draw_card(c, {281, 142}, id, CardState::ok, t, true, last->value, &last->parts, true, cost);
    } else {
        _txt_c(320, 150, said, MenuArt::PAPER_INK);
    }

    _wbtn({214, 240, 140, 20}, "Je prends la barre", "pret");
    _wbtn({366, 240, 60, 20}, "Menu", "menu");
    _tip_under(266);
    _focus_clamp();
}
