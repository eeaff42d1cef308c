// The rules pages: the rules in text, then every card of the deck. They show
// as a menu over the demonstration, or over a match that waits for them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "art/pixel_font.h"
#include "game/main.h"

namespace {

constexpr std::string_view STORM_MARK = "{tempête}";
constexpr Color MATCH_VEIL{0.04, 0.03, 0.08, 0.92};
constexpr Color TIP_INK = MenuArt::TIP_INK;
constexpr Color ARROW = Color::rgb(0xcdbb92);
constexpr Color TRI_GOLD = Color::rgb(0xe8b923);
constexpr Color LAST_VEIL{0.1, 0.07, 0.12, 0.55};
// Rule lines start at x 36, so a full one ends at 608, inside the panel's right edge at 626.
constexpr double TEXT_WRAP = 572;
constexpr double TIP_WRAP = 200, TIP_W = 210;
constexpr Rect PANEL{14, 4, 612, 254};

// Seven cards to a row; i / 7 is meant as a whole division. Card 9 falls in column 2 of row 1, at
// x 196 and y 142.
Vec2 card_pos(int i) { return {26.0 + (i % 7) * 85.0, 36.0 + (i / 7) * 106.0}; }

}  // namespace

// The storm turn is the one number filled in when the text is shown. The others are plain words
// here, so a change to the game's rules has to be carried into these texts by hand. Page counts
// follow the size of the table, and boards.rule_lines needs a slot for each entry.
const std::array<Main::RuleEntry, 8> Main::RULES = {{
    {"Le but",
     "Deux façons de GAGNER. COULER l'ennemi : sa COQUE tombe à 0. Ou le BUTIN : garde 50 OR jusqu'à ton tour "
     "suivant. « Cap sur le port ! » l'annonce, et l'autre navire n'a plus qu'un tour pour te piller ou te couler. "
     "Trois jauges par navire : la COQUE et l'ÉQUIPAGE vont de 0 à 30, l'OR de 0 à 50. Chacun part avec 4 or, le "
     "second à jouer avec 8."},
    {"Ton tour",
     "Ton tour commence par +2 OR. GARDE une carte (clic droit) : l'ennemi n'en voit que la couleur. Puis UNE "
     "action : une carte, ou PASSER (+1 or, et l'ennemi ne voit aucune famille). Le reste de ta main retourne au "
     "paquet, et tu reprends 8 cartes (5 au plus d'une famille). En fin de tour, VOIES D'EAU et FEU coûtent de la "
     "coque ; dès le tour {tempête}, la TEMPÊTE use les deux coques."},
    {"Le triangle",
     "AVENTURE (réparer la coque, remplir la cale) bat CANONS (frapper la coque), CANONS bat ÉQUIPAGE (les "
     "marins), ÉQUIPAGE bat AVENTURE. Jouer la famille qui bat la dernière carte de l'ennemi, c'est un CONTRE : +2. "
     "En haut, le triangle montre en blanc la famille de l'ennemi, en or celle qui la bat. Mais chaque carte jouée "
     "offre +2 à l'ennemi sur la famille qui la bat."},
    {"L'équipage",
     "Tu pars avec 6 MARINS, 30 au plus. Ils font la PUISSANCE : +1 à chaque carte à 10 marins, +2 à 20, +3 à 30. "
     "À 5 marins ou moins, l'équipage est EN DANGER. À 0, le navire file au PORT recruter 2 marins et perd un tour. "
     "Une seule carte ne vide jamais d'un coup un équipage de plus de 5 marins, et les RECRUES restent à l'abri "
     "deux tours."},
    {"Les effets",
     "Sept cases sous les jauges. PUISSANCE : +1 par 10 marins. CHARGE DOUBLE : ta prochaine carte Canons compte "
     "double. FILETS : le prochain abordage ennemi échoue. DANGER : 5 marins ou moins. VOIES D'EAU : -1 coque "
     "chacune par tour. FEU : -1 coque et un marin par tour. Et le PAVILLON hissé : +1 aux cartes de sa famille "
     "(rouge Canons, noir Équipage, or Aventure), jusqu'à ce qu'on le remplace ou qu'on l'abatte."},
    {"Les cartes",
     "Le nombre d'une carte est sa VALEUR. En haut à gauche, sa FAMILLE (un boulet, un marin, une pièce), en haut à "
     "droite son PRIX en or. Les pastilles : OR +2 pour le contre, BLEUE pour la puissance, ROUGE pour la charge, "
     "BRUNE -1 contre le galion ennemi, ROSE PÂLE +1 pour le pavillon. Un signet d'or marque la carte GARDÉE. Une "
     "carte GRISÉE ne peut pas être jouée : survole-la, elle dit pourquoi."},
    {"Les navires",
     "Chaque navire a son TRAIT, écrit sous son type sur son panneau. Le GALION : chaque carte Canons ennemie lui "
     "fait 1 dégât de moins (1 au moins). La FRÉGATE : ses cartes Canons coûtent 1 or de moins. La GOÉLETTE : elle "
     "garde deux cartes au lieu d'une, et part avec 6 or de plus. Le CHÉBEC : il part avec 10 marins."},
    {"Commandes",
     "CLIC sur une carte : tu la joues. CLIC DROIT : tu la gardes, ou tu la rends. Pour PASSER, deux clics. Au "
     "clavier : 1 à 8 jouent, G puis un chiffre garde, P deux fois passe, H donne un CONSEIL (Entrée le suit), Échap "
     "met en PAUSE, F11 bascule le plein écran. Et partout, SURVOLE ce que tu ne comprends pas : tout s'explique."},
}};

// Rounds up, so a last page that is only partly filled still counts: 8 entries at 3 a page would
// make 3 pages.
int Main::_rules_text_pages() const { return (static_cast<int>(RULES.size()) + RULES_PER_PAGE - 1) / RULES_PER_PAGE; }

int Main::_rules_pages() const { return _rules_text_pages() + RULES_CARD_PAGES; }

// Two ticks of the clock make one turn, counted from 1: clocks 12 and 13 both give turn 7. A real
// match may have its own storm_at; the demonstration, or no game at all, shows the standard clock.
int64_t Main::_rules_storm_turn() const {
    const int64_t clock = !demo && g ? g->storm_at : GameState::STORM_CLOCK;
    return clock / 2 + 1;
}

// Works on a copy, as the table is constant. An entry without the mark comes back unchanged, and
// only the first mark of an entry is replaced.
std::string Main::_rule_text(size_t i, int64_t storm_turn) {
    std::string s(RULES[i % RULES.size()].text);
    if (const size_t at = s.find(STORM_MARK); at != std::string::npos)
        s.replace(at, STORM_MARK.size(), std::to_string(storm_turn));
    return s;
}

// Draws the page in two settings. Over the menus the whole scene is dimmed; over a match the veil
// stops at the top of the hand, and the buttons and the foot line move to suit. Text pages come
// first and card pages after them, so the page number alone decides which kind is drawn.
void Main::_draw_rules() {
    Canvas& c = screen.canvas();
    const bool over_menus = _in_menu();
    if (over_menus)
        _dim();
    else
        c.fill_rect({0, 0, Geo::W, Geo::HAND_Y}, MATCH_VEIL);

    const int pages = _rules_pages();
    // The clamped page is written back, so a number out of range does not outlive this draw.
    menus.rules_page = std::clamp(menus.rules_page, 0, pages - 1);
    const int page = menus.rules_page;

    MenuArt::parchment(c, PANEL);
    _txt_c(320, 24, "Règles de Fulgades", MenuArt::ACCENT, 22);
    char num[32];
    std::snprintf(num, sizeof num, "page %d/%d", page + 1, pages);
    _txt({566, 24}, num, MenuArt::PAPER_INK.at_alpha(0.6));

    const int text_pages = _rules_text_pages();
    if (page >= text_pages) {
        _rules_cards(page - text_pages);
    } else {
        const int64_t storm = _rules_storm_turn();
        // Wrapping the texts is done once and kept, as this runs on each draw. The storm turn is
        // the only thing that can alter them, so it serves as the key, and all entries are wrapped
        // again together when it changes.
        if (boards.rules_storm != storm) {
            for (size_t i = 0; i < RULES.size(); ++i)
                boards.rule_lines[i] = CardArt::wrap_text(_rule_text(i, storm), TEXT_WRAP, PixelFont::font());
            boards.rules_storm = storm;
        }
        // One baseline after the other: a title, its lines 10 px apart, and
        // 14 px down to the next title.
        double y = 30 + 8;
        const size_t first = static_cast<size_t>(page) * RULES_PER_PAGE;
        for (size_t i = first; i < std::min(RULES.size(), first + RULES_PER_PAGE); ++i) {
            // The first title sits at y 38. With four lines under it, the last at 78, the next
            // title goes to 92.
            if (i > first) y += 14;
            _txt({30, y}, RULES[i].title, MenuArt::ACCENT);
            for (const std::string& line : boards.rule_lines[i]) {
                y += 10;
                _txt({36, y}, line, MenuArt::PAPER_INK);
            }
        }
        // The triangle keeps to y 210 when the text is short and moves down, 10 px below the last
        // line, when it is long.
        if (page == 0) _rules_triangle(std::max(y + 10, 210.0));
    }

    const std::string_view page_label = page + 1 >= pages ? "Première page" : "Page suivante";
    _menu_table();
    if (over_menus) {
        _wbtn({24, 276, 96, 18}, "Retour", "retour");
        _wbtn({132, 276, 120, 18}, page_label, "page");
        _foot(page >= text_pages ? "Survole une carte : ce qu'elle fait, en entier."
                                 : "En partie, survole ce que tu ne comprends pas : tout s'explique.",
              420);
    } else {
        _wbtn({200, 276, 96, 18}, "Retour", "retour");
        _wbtn({306, 276, 130, 18}, page_label, "page");
        _foot("La partie attend ton retour. (Échap)", 320, 314);
        // Over a match the rules are their own focus group, opened by the
        // match screen.
        _focus_clamp();
    }
}

// Draws the three families in a row, each beating the next, then the first one again, faded, to
// show that the circle closes.
void Main::_rules_triangle(double top) {
    Canvas& c = screen.canvas();
    const double line = top + 8;
    constexpr std::array<double, 4> XS = {170, 270, 370, 470};
    int fam = Cards::CANONS;
    for (size_t k = 0; k < XS.size(); ++k) {
        const Color col = CardArt::FRAME[static_cast<size_t>(fam)];
        const double a = k == 3 ? 0.55 : 1.0;
        const Rect box{XS[k] - 8, line - 8, 16, 16};
        c.fill_rect(box, col.darkened(0.55).at_alpha(a));
        Pal::frame(c, box, col.lightened(0.2).at_alpha(a));
        const std::string_view icon = TRI_ICONS[static_cast<size_t>(fam)];
        const auto [iw, ih] = MenuArt::icon_size(icon);
        // Rounded down to whole pixels, as an icon of odd width would otherwise start on a half:
        // 11 px around 170 gives 164, not 164.5.
        MenuArt::icon(c, icon, std::floor(XS[k] - iw / 2.0), std::floor(line - ih / 2.0));
        // The icon is drawn at full strength, so the last box is faded by a veil laid over it. The
        // veil is 1 px smaller on each side to leave the frame alone, which has its own alpha.
        if (k == 3) c.fill_rect({box.x + 1, box.y + 1, box.w - 2, box.h - 2}, LAST_VEIL);
        _txt_c(XS[k], line + 18, Cards::FAMILIES[static_cast<size_t>(fam)], col.lightened(0.45).at_alpha(a));
        if (k + 1 < XS.size()) {
            // Leaves 4 px at either end: the first box ends at 178, the arrow runs from 182 to 258
            // and the next box starts at 262.
            const double x0 = XS[k] + 12, x1 = XS[k] + 88;
            Pal::line(c, {x0, line}, {x1, line}, ARROW);
            Pal::line(c, {x1, line}, {x1 - 4, line - 3}, ARROW);
            Pal::line(c, {x1, line}, {x1 - 4, line + 3}, ARROW);
            _txt_c((x0 + x1) / 2, line - 4, "bat", ARROW);
        }
        // Moves on to the family this one beats, so that the row reads from left to right with
        // "bat" between the boxes.
        fam = Cards::BEATS[static_cast<size_t>(fam)];
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "Bats sa dernière carte : +%d.", Cards::BONUS);
    _txt({490, line + 4}, buf, TRI_GOLD);
}

void Main::_rules_cards(int page) {
    Canvas& c = screen.canvas();
    const int from = page * RULES_CARDS_PER_PAGE;
    // The last page may hold fewer cards, and a page past the deck holds none: 20 cards at 14 a
    // page would leave 6 for page 1.
    const int n = std::clamp(Cards::N_CARDS - from, 0, RULES_CARDS_PER_PAGE);
    // Position on the page, not a card id. The tip is drawn after the loop, so that cards drawn
    // later do not cover it.
    int hovered = -1;
    char label[48];
    for (int i = 0; i < n; ++i) {
        const auto id = static_cast<CardId>(from + i);
        const Vec2 p = card_pos(i);
        CardArt::draw_card(c, p, id, CardState::ok, t, true);
        std::snprintf(label, sizeof label, i == 0 ? "×%d dans le paquet" : "×%d", Cards::rec(id).n);
        _txt_c(p.x + CardArt::W / 2.0, p.y + CardArt::H + 9, label, MenuArt::SOFT);
        if (shell.mouse_active && contains({p.x, p.y, CardArt::W, CardArt::H}, shell.mouse[0], shell.mouse[1]))
            hovered = i;
    }
    if (hovered < 0) return;

    const auto id = static_cast<CardId>(from + hovered);
    // The tip is composed and wrapped only when the pointer reaches another card; while it rests
    // on the same one the kept lines are drawn again.
    if (boards.tip_card != id) {
        const CardRecord& r = Cards::rec(id);
        std::string body = Cards::text_of(id, r.val, true);
        // Line breaks become spaces so that the text is wrapped afresh to the width of the tip.
        std::replace(body.begin(), body.end(), '\n', ' ');
        char head[96];
        // The names are string views, which need not end in a zero, hence the explicit lengths.
        // snprintf() cuts a heading that would overrun the buffer.
        std::snprintf(head, sizeof head, "%.*s (%.*s, %d or). ", static_cast<int>(r.name.size()), r.name.data(),
                      static_cast<int>(Cards::FAMILIES[static_cast<size_t>(r.fam)].size()),
                      Cards::FAMILIES[static_cast<size_t>(r.fam)].data(), r.cost);
        boards.tip_lines = CardArt::wrap_text(head + body, TIP_WRAP, PixelFont::font());
        boards.tip_card = id;
    }
    const Vec2 p = card_pos(hovered);
    const double h = 10.0 * static_cast<double>(boards.tip_lines.size()) + 8;
    double x = p.x + CardArt::W + 4;
    // 214 is the tip's width plus a 4 px margin. A tip that would pass the right edge goes to the
    // left of its card instead.
    if (x > Geo::W - 214) x = p.x - 4 - TIP_W;
    // Keeps the tip above the hand. The inner max matters for a very tall tip: std::clamp needs an
    // upper bound that is not below the lower one.
    const double y = std::clamp(p.y, 4.0, std::max(4.0, Geo::HAND_Y - h - 2));
    _panel({x, y, TIP_W, h}, 0.96);
    double ly = y + 12;
    for (const std::string& line : boards.tip_lines) {
        _txt({x + 6, ly}, line, TIP_INK);
        ly += 10;
    }
}
