// The title, one-player, multiplayer and duel-settings screens. Each is drawn
// from scratch every frame over the demonstration; what a frame formats goes
// into inline buffers, and the few longer texts are made once and kept.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pixel_font.h"
#include "game/main.h"
#include "game/text_fmt.h"
#include "modes/campaign.h"
#include "modes/feats.h"

namespace {

struct TitleEntry {
    std::string_view icon, label, id;
};
constexpr std::array<TitleEntry, 6> TITLE_ENTRIES = {{
    {"chapeau", "Un joueur", "solo"},
    {"sabres", "Multijoueur", "multi"},
    {"parchemin", "Règles", "regles"},
    {"coffre", "Hauts faits", "hauts"},
    {"barre", "Options", "options"},
    {"ancre", "Quitter", "quitter"},
}};

// The title board: one entry every 19 px, 10 px of frame.
constexpr int ENTRY_STEP = 19;
// With six entries this gives 19 * 6 + 10 = 124 px. The cast keeps the sum in int, since size() is
// unsigned.
constexpr int BOARD_H = ENTRY_STEP * static_cast<int>(TITLE_ENTRIES.size()) + 10;
// The logo and the board are centred together in the space above the table.
constexpr int TABLE_Y = 262;
constexpr int TITLE_TOP = (TABLE_Y - (Main::TITLE_BOARD_Y + BOARD_H)) / 2;
// The subtitle's y (85) is written out in _draw_title and does not follow TITLE_TOP. The assert
// stops the build when a new entry or another board offset moves the logo, so that the fixed
// positions get checked too.
static_assert(TITLE_TOP == 41);

// The logo's light sweeps across it for the first 1.2 s of every 7 s.
constexpr double SHINE_EVERY = 7, SHINE_LEN = 1.2;
// Each title tip shows for 6 s.
constexpr double TIP_SECONDS = 6;

constexpr Color SUBTITLE_COL = Color::rgb(0xf4ecd4);
constexpr Color PROGRESS_COL = Color::rgb(0xffe9b0);
constexpr Color TIP1_COL = MenuArt::TIP_INK;
constexpr Color TIP2_COL = Color::rgb(0xcdbb92);
constexpr Color NOTE_COL = Color::rgb(0xff9a8a);

constexpr std::string_view HELP_LINE = "Souris, ou flèches et Entrée · Échap : retour · F11 : plein écran";
// The hover box covers y 339 to 350, around text drawn at y 348. VERSION_RIGHT is where the text
// ends: its start is worked out from its width.
constexpr double VERSION_RIGHT = 634, VERSION_Y = 348, VERSION_TOP = 339, VERSION_H = 11;

#ifdef FULGADES_VERSION
// A constexpr view needs a compile-time constant, so the macro has to expand to a quoted string,
// not to a bare number.
constexpr std::string_view BUILD_VERSION = FULGADES_VERSION;
#else
constexpr std::string_view BUILD_VERSION = "";
#endif

constexpr Rect RETOUR_RECT{24, 276, 96, 18};

// A one-player card's text runs from 98 px below its top, 10 px a line; six
// lines keep clear of the status 10 px above its bottom.
constexpr double SOLO_CARD_W = 142, SOLO_CARD_H = 176;
// The lines start at 98, 108 and so on to 148 px below the top of the card; the status sits at 176
// - 10 = 166. A seventh line at 158 would crowd it.
constexpr size_t SOLO_TEXT_LINES = 6;

}  // namespace

// Builds the campaign part first, then appends the duel totals and the feats only when there is
// something to count, so a new player sees a single short phrase.
Main::MenuLine Main::_title_progress() const {
    const bool storm = settings.camp_round >= 2;
    const char* cname = storm ? "Tempêtes" : "Campagne";
    const int64_t done = settings.camp_done;
    MenuLine line;
    // Testing both ends first leaves 1 to CAMP_STOPS - 1 for the counted form, so a saved value
    // out of range still reads as "none" or "finished".
    if (done <= 0)
        line = fmt_inline<191>("%s : aucune escale prise", cname);
    else if (done >= CAMP_STOPS)
        line = storm ? MenuLine("Tempêtes domptées : la mer est à toi") : MenuLine("Campagne finie : la mer est à toi");
    else
        line = fmt_inline<191>("%s : %" PRId64 " escale%s sur %d", cname, done, plural(done), CAMP_STOPS);
    std::array<char, 192> buf{};
    int n = std::snprintf(buf.data(), buf.size(), "%.*s", static_cast<int>(line.size()), line.view().data());
    // Bytes left in buf, terminator included. snprintf returns the length it wanted, not the
    // length it wrote, so n can pass the end of the buffer; the answer is then 0 and no later
    // append computes a pointer outside buf.
    auto room = [&] {
        return n < 0 || n >= static_cast<int>(buf.size()) ? size_t{0} : buf.size() - static_cast<size_t>(n);
    };
    // If n is 180, 12 bytes remain: a 40-byte tail is cut to 11 characters and a terminator, n
    // becomes 220, and the feats part below is skipped.
    if (settings.played > 0 && room() > 0)
        n += std::snprintf(buf.data() + n, room(), " · parties : %" PRId64 " · victoires : %" PRId64, settings.played,
                           settings.won);
    if (!settings.feats.empty() && room() > 0)
        n += std::snprintf(buf.data() + n, room(), " · hauts faits : %zu/%zu", settings.feats.size(),
                           Feats::LIST.size());
    // Reads up to the terminator rather than n bytes, because n may be larger than what was really
    // written.
    return MenuLine(std::string_view(buf.data()));
}

// Picks the text under the progress line. A hovered or focused entry takes the first line alone;
// otherwise two neighbouring tips show, and each moves up a line when the next one comes in.
Main::TitleTips Main::_title_tips() {
    // The hovered or focused entry's tip, kept by the menus until it changes.
    const std::string& tip = _tip_now();
    if (!tip.empty()) return {tip, {}};
    const auto n = static_cast<int64_t>(TITLE_TIPS.size());
    // At t = 13 s, floor(13 / 6) = 2, so the pair starts at tip 2, wrapped to the list's length.
    // For a negative t the remainder is negative too, and the next line brings it back into range:
    // -1 becomes the last tip.
    int64_t k = static_cast<int64_t>(std::floor(t / TIP_SECONDS)) % n;
    if (k < 0) k += n;
    return {TITLE_TIPS[static_cast<size_t>(k)], TITLE_TIPS[static_cast<size_t>((k + 1) % n)]};
}

// The order of the calls matters: the entries and the version box settle what is hovered before
// _title_tips reads it, and the table is painted before the icons and lines that lie on it.
void Main::_draw_title() {
    Canvas& c = screen.canvas();
    const double top = TITLE_TOP;
    // The logo, its shine at the start of every 7 s.
    const double phase = std::fmod(t, SHINE_EVERY);
    // Runs from 0 to 1 during the sweep and is -1 outside it. At t = 7.6 the phase is 0.6, so the
    // shine is halfway, at 0.5.
    const double shine = phase >= 0 && phase < SHINE_LEN ? phase / SHINE_LEN : -1;
    MenuArt::logo(c, 320, top, 2, "FULGADES", shine);
    _txt_c(320, 85, "Duel de navires en pleine mer", SUBTITLE_COL);
    // The board of entries under the logo.
    const double board_y = top + TITLE_BOARD_Y;
    MenuArt::board(c, {248, board_y, 144, BOARD_H});
    for (size_t k = 0; k < TITLE_ENTRIES.size(); ++k) {
        const TitleEntry& e = TITLE_ENTRIES[k];
        // Entries are 18 px high on a 19 px step, which leaves a 1 px gap. The last one ends 5 +
        // 95 + 18 = 118 px down the 124 px board.
        _entry({254, board_y + 5 + ENTRY_STEP * static_cast<double>(k), 132, 18}, e.icon, e.label, e.id);
    }
    // The version's hover first, so that the tip line below already reads it.
    const double version_w = BUILD_VERSION.empty() ? 0 : CardArt::text_w("v") + CardArt::text_w(BUILD_VERSION);
    // Measured as "v" plus the number, just as the two are drawn at the end, so the hover box fits
    // the visible text.
    const Rect version_box{VERSION_RIGHT - version_w, VERSION_TOP, version_w, VERSION_H};
    if (!BUILD_VERSION.empty() && shell.mouse_active && !shell.mouse_outside &&
        contains(version_box, shell.mouse[0], shell.mouse[1]))
        menus.hover_id = "version";
    _menu_table();
    MenuArt::icon(c, "barre", 20, 288, 3);
    MenuArt::icon(c, "ancre", 574, 288, 3);
    const MenuLine progress = _title_progress();
    _txt_c(320, 282, progress.view(), PROGRESS_COL);
    const TitleTips tips = _title_tips();
    _txt_c(320, 306, tips.tip1, TIP1_COL);
    if (!tips.tip2.empty()) _txt_c(320, 320, tips.tip2, TIP2_COL);
    _txt_c(320, 348, HELP_LINE, WHITE.at_alpha(0.65));
    if (!BUILD_VERSION.empty()) {
        const double x = VERSION_RIGHT - version_w;
        _txt({x, VERSION_Y}, "v", WHITE.at_alpha(0.45));
        _txt({x + CardArt::text_w("v"), VERSION_Y}, BUILD_VERSION, WHITE.at_alpha(0.45));
    }
}

// Fills in one card from the saved progress. It runs for each card on each frame, so the status
// stays in an inline buffer and only the daily text, which costs string building and wrapping, is
// kept.
Main::SoloCard Main::_solo_card(int i) {
    SoloCard card;
    switch (i) {
    case 0: {
        card = {
            "longue_vue",
            "Histoire",
            "La Zazirizo Ruzuz : un long voyage en vingt chapitres. Chaque combat, gagné ou perdu, change la suite.",
            {},
            "histoire"};
        // Three states: no story yet, a finished one, or one under way. The chapter is stored from
        // 0 and shown from 1, and the clamp keeps a bad saved value within the chapters that
        // exist.
        const auto& st = settings.story_st;
        if (!st)
            card.status = "À commencer";
        else if (st->finished())
            card.status = "Voyage fini !";
        else
            card.status = fmt_inline<63>("Chapitre %" PRId64 " sur %" PRId64,
                                         std::clamp<int64_t>(st->chapter, 0, STORY_CHAPTERS - 1) + 1, STORY_CHAPTERS);
        break;
    }
    case 1: {
        card = {"carte",
                "Campagne",
                "Huit capitaines à vaincre d'escale en escale, avec le navire de ton choix.",
                {},
                "campagne"};
        // The status names the next stop, not the number taken: with 3 done it reads "Escale 4",
        // while the title line still counts 3.
        const int done = std::clamp(settings.camp_done, 0, CAMP_STOPS);
        const bool storm = settings.camp_round >= 2;
        if (done >= CAMP_STOPS)
            card.status = storm ? "Tempêtes domptées !" : "Campagne finie !";
        else
            card.status =
                fmt_inline<63>(storm ? "Tempêtes : escale %d sur %d" : "Escale %d sur %d", done + 1, CAMP_STOPS);
        break;
    }
    case 2: {
        card = {"canon",
                "Duel libre",
                "Un duel à ta mesure : choisis l'adversaire, les navires, la mer et qui ouvre le feu.",
                {},
                "duel"};
        // The clamp guards the table index against a saved level out of range. The "%.*s" below
        // passes the length because a string_view need not end with a terminator.
        const std::string_view level = LEVELS[static_cast<size_t>(std::clamp(settings.level, 0, 2))];
        card.status = fmt_inline<63>("Adversaire : %.*s", static_cast<int>(level.size()), level.data());
        break;
    }
    default: {
        // Reached for the last card, and for any index without a case of its own.
        const int64_t day = _defi_seed();
        // The test for an empty text covers the first call, when the stored day could already
        // equal today's without a text having been made.
        if (day != titles.defi_day || titles.defi_text.empty()) {
            // Made once a day: the foe, the ship and the rule only change with the date.
            const int type = std::clamp(Campaign::daily_type(day), 0, ShipArt::N_TYPES - 1);
            titles.defi_day = day;
            const std::string head = "Contre " + _lower_article(Campaign::foe(_defi_foe()).name) +
                                     ", en Difficile, avec " + (TYPE_FEM[static_cast<size_t>(type)] ? "une " : "un ") +
                                     std::string(ShipArt::TYPE_NAMES[static_cast<size_t>(type)]) + ". Règle du jour : ";
            const DailyRule& rule = Campaign::daily_rule(day);
            titles.defi_text = head + _lower_all(rule.text);
            // The longest rule after the longest foe names would run into the
            // status line: the rule's name says it then.
            if (CardArt::wrap_text(titles.defi_text, SOLO_CARD_W - 18, PixelFont::font()).size() > SOLO_TEXT_LINES)
                titles.defi_text = head + _lower_all(rule.name) + ".";
        }
        card = {"sablier", "Défi du jour", titles.defi_text, {}, "defi"};
        // Records are kept by day, so yesterday's does not show today. A missing entry and a
        // stored 0 both count as not yet won.
        const auto best = settings.defi_best.find(day);
        if (best != settings.defi_best.end() && best->second > 0)
            card.status = fmt_inline<63>("Record du jour : %d tour%s", best->second, plural(best->second));
        else
            card.status = "Pas encore gagné";
        break;
    }
    }
    return card;
}

void Main::_draw_solo() {
    _dim();
    _plaque(320, 8, "Un joueur");
    // Left edges 154 px apart: a 142 px card and a 12 px gap. A wider card needs new values here.
    constexpr std::array<double, SOLO_CARDS> XS = {16, 170, 324, 478};
    for (int i = 0; i < SOLO_CARDS; ++i) {
        const SoloCard card = _solo_card(i);
        _choice({XS[static_cast<size_t>(i)], 46, SOLO_CARD_W, SOLO_CARD_H}, card.icon, card.title, card.text,
                card.status.view(), card.id);
    }
    _menu_table();
    _wbtn(RETOUR_RECT, "Retour", "retour");
    _foot("L'histoire et la campagne gardent ta progression ; le duel et le défi se rejouent à volonté.");
}

void Main::_draw_multi() {
    _dim();
    _plaque(320, 8, "Multijoueur");
    _choice({160, 46, 150, 176}, "pavillons", "Même écran",
            "Deux capitaines, une souris. Un rideau cache ta main pendant que l'autre joue.", "Deux joueurs", "deux");
    // Kept in a named variable because port.view() points into it, and it must live until _choice
    // has returned.
    const InlineText<63> port = fmt_inline<63>("Port %d", Net::PORT);
    _choice({330, 46, 150, 176}, "longue_vue", "Réseau local",
            "Deux ordinateurs sur le même réseau : l'un héberge, l'autre le rejoint.", port.view(), "reseau");
    _menu_table();
    _wbtn(RETOUR_RECT, "Retour", "retour");
    _foot("Même écran : passe la souris quand le rideau tombe. Réseau : chacun sur son ordinateur.");
    if (!netplay.net_note.empty()) _txt_c(340, 310, netplay.net_note, NOTE_COL);
}

// Lists what helps to choose: the record at this level, the trait of each ship picked, then the
// second player's gold. With two ships there are at most four lines, within the six that fit.
FixedVec<Main::MenuLine, 6> Main::_duel_notes() const {
    FixedVec<MenuLine, 6> notes;
    const bool two = menus.duel_for_two;
    const int level = std::clamp(settings.level, 0, 2);
    const DuelRecord& rec = settings.duel_rec[static_cast<size_t>(level)];
    if (!two && rec.played > 0) {
        const std::string_view name = LEVELS[static_cast<size_t>(level)];
        notes.push_back(fmt_inline<191>("Contre %.*s : %" PRId64 " victoire%s en %" PRId64 " duel%s.",
                                        static_cast<int>(name.size()), name.data(), rec.won, plural(rec.won),
                                        rec.played, plural(rec.played)));
    }
    int listed = 0, first_type = -1;
    bool random = false;
    for (const int raw : settings.duel_ships) {
        const int choice = std::clamp(raw, 0, 4);
        // Choice 4 is the random ship: it has no trait to show, so it is only remembered for the
        // line after the loop.
        if (choice == 4) {
            random = true;
            continue;
        }
        // The same ship on both sides is described once: choices {2, 2} give one line, {0, 1} give
        // two, and {2, 4} give one line plus the random one. Comparing with the first ship alone
        // is enough for two sides.
        if (choice == first_type) continue;
        if (first_type < 0) first_type = choice;
        ++listed;
        const std::string_view name = SHIP_CHOICES[static_cast<size_t>(choice)];
        const std::string_view trait = SHORT_TRAITS[static_cast<size_t>(choice)];
        notes.push_back(fmt_inline<191>("%.*s : %.*s.", static_cast<int>(name.size()), name.data(),
                                        static_cast<int>(trait.size()), trait.data()));
    }
    if (listed < 2 && random) notes.push_back(MenuLine("Au hasard : un des quatre navires, chacun son trait."));
    notes.push_back(fmt_inline<191>("Le second à jouer reçoit %d or de plus.", 4));
    return notes;
}

// Lays out the settings from top to bottom. Without a level row when two people play, everything
// below moves up, so the notes are placed from the last row drawn and not at a fixed y.
void Main::_draw_duel() {
    Canvas& c = screen.canvas();
    _dim();
    MenuArt::parchment(c, {176, 8, 288, 244});
    const bool two = menus.duel_for_two;
    _txt_c(320, 34, two ? "Deux joueurs" : "Duel libre", MenuArt::PAPER_INK, 22);
    auto ship = [&](int side) {
        return SHIP_CHOICES[static_cast<size_t>(std::clamp(settings.duel_ships[static_cast<size_t>(side)], 0, 4))];
    };
    double y = 44;
    double last_top = y;
    // Draws a row and moves y on by 22 px. last_top keeps the top of the row just drawn, since y
    // already points to the next one.
    auto row = [&](std::string_view label, std::string_view value, std::string_view id) {
        _row({194, y, 252, 20}, label, value, id);
        last_top = y;
        y += 22;
    };
    if (!two) row("Adversaire", LEVELS[static_cast<size_t>(std::clamp(settings.level, 0, 2))], "opt_niveau");
    row(two ? "Navire à gauche" : "Ton navire", ship(0), "opt_navire0");
    row(two ? "Navire à droite" : "Son navire", ship(1), "opt_navire1");
    const int first = std::clamp(settings.duel_first, 0, 2);
    row("Premier à jouer", two ? FIRSTS_TWO[static_cast<size_t>(first)] : FIRSTS[static_cast<size_t>(first)],
        "opt_premier");
    row("Mer", SEAS[static_cast<size_t>(std::clamp(settings.duel_sea, 0, 3))], "opt_mer");
    // Against the computer the fifth row is at 132, so the notes start at 168, and four of them
    // end with one at 198, above the button at 220. For two players the last row is at 110 and the
    // notes start at 146.
    double ny = last_top + 36;
    for (const MenuLine& note : _duel_notes()) {
        _txt({200, ny}, note.view(), MenuArt::PAPER_INK.at_alpha(0.75));
        ny += 10;
    }
    _wbtn({226, 220, 188, 20}, "Hisser les couleurs !", "lancer");
    _menu_table();
    _wbtn(RETOUR_RECT, "Retour", "retour");
    _foot("Clic ou ← → : change un réglage ; puis « Hisser les couleurs ! ».");
}
