// The "widgets" sheet: every menu widget over the demonstration, focused,
// at rest and switched off, drawn by the menus' own code on two screens.
#include "art/menu_art.h"
#include "screen_stage.h"
#include "sheets.h"

namespace {

// Draws `draw` as the only control list of its frame, focused or not.
template <class F>
void as(Main& m, bool focused, F&& draw) {
    m._focus_begin(focused ? "vitrine_on" : "vitrine_off");
    m.menus.menu_focus = focused ? 0 : 99;
    draw();
}

void put(Canvas& c, const Main& m, int row) {
    c.blit(Texture(screen_image(m)), {0, static_cast<double>(row * Geo::H)});
}

}  // namespace

void sheet_widgets(Canvas& c) {
    auto s = std::make_unique<ScreenStage>();
    Main& m = s->m;
    m.start();
    m.mouse_left();
    m.fx.seed(1);
    screen_frames(*s, 4.0);
    // The hand at rest, the choice frame at its brightest.
    m.t = 3.14159265 / 8;

    // Entries on a board, buttons, option rows on a parchment, plaque, footer.
    m._draw_scene();
    m.scr.clear();
    m._dim();
    m._plaque(320, 8, "Boutons et réglages");
    Canvas& sc = m.screen.canvas();
    MenuArt::board(sc, {40, 56, 144, 67});
    as(m, true, [&] { m._entry({46, 61, 132, 18}, "chapeau", "Un joueur", "solo"); });
    as(m, false, [&] {
        m._entry({46, 80, 132, 18}, "sabres", "Multijoueur", "multi");
        m._entry({46, 99, 132, 18}, "parchemin", "Règles", "regles");
    });
    as(m, true, [&] { m._wbtn({226, 60, 100, 18}, "Rejouer", "rejouer"); });
    as(m, false, [&] {
        m._wbtn({226, 86, 100, 18}, "Menu", "menu");
        m._wbtn({226, 112, 100, 18}, "Copier", "copier", false);
        m._wbtn({206, 150, 188, 20}, "Hisser les couleurs !", "lancer");
    });
    MenuArt::parchment(sc, {360, 52, 268, 120});
    as(m, true, [&] { m._row({374, 62, 240, 20}, "Adversaire", "Normal", "opt_niveau"); });
    as(m, false, [&] {
        m._row({374, 84, 240, 20}, "Ton navire", "Frégate", "opt_navire0");
        m._row({374, 106, 240, 20}, "Mer", "Au hasard", "opt_mer");
    });
    m._menu_table();
    as(m, false, [&] { m._wbtn({24, 276, 96, 18}, "Retour", "retour"); });
    m._foot("Clic ou ← → : change un réglage ; puis « Hisser les couleurs ! ».");
    put(c, m, 0);

    // Choice cards: focused (raised, gold frame) and at rest.
    m._draw_scene();
    m.scr.clear();
    m._dim();
    m._plaque(320, 8, "Un joueur");
    as(m, false, [&] {
        m._choice({16, 46, 142, 176}, "longue_vue", "Histoire",
                  "La Zazirizo Ruzuz : un long voyage en vingt chapitres. Chaque combat, gagné ou perdu, change la "
                  "suite.",
                  "À commencer", "histoire");
    });
    as(m, true, [&] {
        m._choice({170, 46, 142, 176}, "carte", "Campagne",
                  "Huit capitaines à vaincre d'escale en escale, avec le navire de ton choix.", "Escale 1 sur 8",
                  "campagne");
    });
    as(m, false, [&] {
        m._choice({324, 46, 142, 176}, "canon", "Duel libre",
                  "Un duel à ta mesure : choisis l'adversaire, les navires, la mer et qui ouvre le feu.",
                  "Adversaire : Normal", "duel");
        m._choice({478, 46, 142, 176}, "sablier", "Défi du jour",
                  "Contre Dame Ondine, en Difficile, avec une goélette. Règle du jour : mer forte.",
                  "Pas encore gagné", "defi");
    });
    m._menu_table();
    as(m, false, [&] { m._wbtn({24, 276, 96, 18}, "Retour", "retour"); });
    m._foot("L'histoire et la campagne gardent ta progression ; le duel et le défi se rejouent à volonté.");
    put(c, m, 1);
}
