// The end-of-match panel: the headline, how the match ended, the figures
// counting up, the day's record, the duel record, the turning point and a
// lesson, the buttons that lead on, and the two graphs of the match.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "art/pixel_font.h"
#include "art/portraits.h"
#include "game/main.h"
#include "modes/campaign.h"
#include "modes/feats.h"
#include "rules/cards.h"

namespace {

constexpr Color INK = MenuArt::PAPER_INK;
constexpr Color ACCENT = MenuArt::ACCENT;
constexpr Color GOOD = MenuArt::GOOD;
constexpr Color BAD = MenuArt::BAD;
constexpr Color LEFT_HEAD = Color::rgb(0x2e5fa8);
constexpr Color LESSON = Color::rgb(0x9fe0ff);
constexpr Color MINE = Color::rgb(0x6fa8ff);
constexpr Color THEIRS = Color::rgb(0xff7a6a);
constexpr Color BOX_FILL = Color::rgb(0x140e0a);
constexpr Color BOX_LINE = Color::rgb(0x6a4a2a);
constexpr Color BOX_TEXT = MenuArt::TIP_INK;

// Indexed by ai_level, from 0 to 2. The names are literals and so end in a null, which lets the
// duel line pass data() to a %s.
constexpr std::array<std::string_view, 3> LEVELS = {"Facile", "Normal", "Difficile"};

// The key is added to "fin_" to name the row under the mouse; the label is what the panel shows.
struct Row {
    std::string_view label, key;
};
// The order must match the row numbers in stat_of, which picks the figure by index and not by key.
constexpr std::array<Row, 4> ROWS = {{
    {"Dégâts infligés", "dmg"},
    {"Or pillé", "stolen"},
    {"Contres joués (+2)", "counters"},
    {"Cartes jouées", "cards"},
}};

int64_t stat_of(const StatsRecord& s, int row) {
    switch (row) {
        case 0: return s.dmg;
        case 1: return s.stolen;
        case 2: return s.counters;
        default: return s.cards;
    }
}

// The ship's name with its leading article in lower case ("La Mouette" reads
// "la Mouette" inside a sentence).
std::string lower_article(std::string_view name) {
    std::string s(name);
    // Each article carries its space or apostrophe, so "Les " is not taken for "Le " and a name
    // such as "Lame" stays as it is. Only the first letter is changed.
    for (std::string_view art : {"Le ", "La ", "Les ", "L'"}) {
        if (s.starts_with(art)) {
            s[0] = static_cast<char>(s[0] - 'A' + 'a');
            break;
        }
    }
    return s;
}

// "de", "du" or "des" before a ship's name: "le " becomes "du ", "les "
// becomes "des ", anything else takes "de " in front.
std::string of_ship(std::string_view name) {
    // Lowering the article first leaves two prefixes to test: "Le Cygne" gives "du Cygne", while
    // "La Mouette" gives "de la Mouette".
    const std::string s = lower_article(name);
    if (s.starts_with("le ")) return "du " + s.substr(3);
    if (s.starts_with("les ")) return "des " + s.substr(4);
    return "de " + s;
}

// A formatted line on the stack: the panel is drawn in every frame without
// touching the heap.
struct Line {
    // Zeroed at the start, so the text ends in a null even before anything is written, and
    // s.data() can serve as a C string.
    std::array<char, 256> s{};
    size_t n = 0;
    std::string_view view() const { return {s.data(), n}; }
    // The view points into this Line's own buffer. A temporary Line lasts through the call it is
    // passed to, but a view kept longer needs a named Line.
    operator std::string_view() const { return view(); }  // NOLINT: passed straight to the text routines
    operator std::string() const { return std::string(view()); }  // NOLINT
};

// The arguments go through C varargs, so text must come as a char pointer, with %.*s where it may
// lack a final null.
Line fmt(const char* f, auto... a) {
    Line l;
    const int n = std::snprintf(l.s.data(), l.s.size(), f, a...);
    // snprintf returns the length it wanted, not what it wrote: a 300-byte text is cut to 255
    // here. A negative result, an error, gives an empty line.
    l.n = n < 0 ? 0 : std::min(static_cast<size_t>(n), l.s.size() - 1);
    return l;
}

}  // namespace

// Field 8 counts half-turns, two to a turn: 0 and 1 are turn 1, and 7 is turn 4. An entry too
// short to hold that field counts as turn 1.
int64_t Main::_hist_turn(std::span<const int64_t> e) {
    if (e.size() < 9) return 1;
    return e[8] / 2 + 1;
}

// Prefers the panel's own copy, which can hold entries the rules lack, but only if it belongs to
// the match now loaded. The static empty list gives the reference something to point at when there
// is no match.
const std::vector<HistEntry>& Main::_end_hist() const {
    if (endp.gen == match_gen && !endp.hist.empty()) return endp.hist;
    static const std::vector<HistEntry> none;
    return g ? g->hist : none;
}

// Brings the panel's history up to date with the rules' one. It can be called again at any time:
// entries already taken are not taken twice.
void Main::_end_note() {
    if (!g) return;
    // Another match, or a rules history shorter than what was already read, makes the copy
    // worthless, so it starts again from nothing.
    if (endp.gen != match_gen || endp.rules_n > g->hist.size()) {
        endp = {};
        endp.gen = match_gen;
    }
    // Kept to tell below whether the rules added an entry in this call.
    const size_t before = endp.rules_n;
    for (size_t i = endp.rules_n; i < g->hist.size(); ++i) endp.hist.push_back(g->hist[i]);
    // Counts the rules' entries read, not the size of endp.hist, which grows further when an entry
    // is added below.
    endp.rules_n = g->hist.size();
    // A turn ended heading for port with nothing else moving (a pass at 50
    // gold held by a mutiny) leaves the rules' history as it was; the panel
    // still needs it, or the plunder's turning point and the port marks go.
    for (int s = 0; s < 2; ++s) {
        const bool ended = g->turns_played[s] > endp.turns[s];
        // Stored before the tests that may skip the rest, so an ended turn is looked at once,
        // whatever is decided about it.
        endp.turns[s] = g->turns_played[s];
        if (!ended || endp.rules_n != before || g->winner >= 0) continue;
        if (g->ship(s).gold < GameState::GOLD_WIN || endp.hist.empty()) continue;
        // The entry repeats the last hull and gold figures and changes the side that moved, the
        // mark for port and the half-turn.
        HistEntry e = endp.hist.back();
        e[0] = s;
        e[7] = 1;
        e[8] = g->half_clock;
        // Compares fields 1 to 7, leaving out the side and the clock. As the rest was copied, this
        // adds the entry only when the last one was not already marked for port.
        if (!std::equal(e.begin() + 1, e.begin() + 8, endp.hist.back().begin() + 1)) endp.hist.push_back(e);
    }
}

// The taller panel makes room for a reward or a story chapter. The test is on the offer and not on
// the pick, so the panel keeps its size once a card is chosen.
Rect Main::_end_rect() const {
    const bool reward = game_kind == GameKind::campagne && g && g->winner == me && !settings.camp_offer.empty();
    const bool story = game_kind == GameKind::histoire && settings.story_st.has_value();
    if (reward || story) return {110, 40, 420, 252};
    return {130, 52, 380, 206};
}

bool Main::_reward_pending() const {
    return game_kind == GameKind::campagne && !settings.camp_offer.empty() && settings.camp_picked.empty();
}

int64_t Main::_camp_crew_min() const {
    return settings.camp_type == T_CHEBEC ? GameState::CHEBEC_CREW : GameState::MORAL_START;
}

std::string Main::_feats_line(double max_w) const {
    if (endp.feats.empty()) return "";
    std::string names;
    for (const auto& id : endp.feats) {
        if (!names.empty()) names += ", ";
        names += Feats::name_of(id);
    }
    std::string s(fmt(endp.feats.size() == 1 ? "Haut fait : %s !" : "Hauts faits : %s !", names.c_str()).view());
    // When the names are wider than max_w, the line falls back to their number, so its length no
    // longer depends on them.
    if (CardArt::text_w(s) > max_w) s = fmt("%d nouveaux hauts faits ! Vois-les au menu.", static_cast<int>(endp.feats.size()));
    return s;
}

std::string Main::_lesson() const {
    // A lesson is for a local player beaten by the computer: no match, no winner yet, two players
    // at one screen, a network match or a victory all give an empty text.
    if (!g || g->winner < 0 || hotseat || _net_game() || g->winner == me) return "";
    // The captain who beat you knows best how to beat it.
    if (game_kind == GameKind::campagne) {
        // The foe's own lesson comes first; if it is empty, the general advice below is used.
        const std::string_view own = Campaign::foe(match_end.camp_index).lesson;
        if (!own.empty()) return "Astuce : " + std::string(own);
    }
    if (g->end_reason == "butin") return "Astuce : pille-le (abordage) avant ses 50 or.";
    // The mask keeps the side at 0 or 1, so both lookups in stats stay in range.
    const int foe = 1 - (me & 1);
    // The foe needs a lead of two counters: 3 against 1 gives this advice, 2 against 1 falls
    // through to the hull.
    if (g->stats[foe].counters >= g->stats[me & 1].counters + 2) return "Astuce : joue ce qui bat sa dernière carte (+2).";
    return "Astuce : répare ta coque (Aventure) plus tôt.";
}

// Finds the moment that decided the match from the history: the loser's worst hull loss, or the
// winner's last heading for port. Other endings, or fewer than two entries, give an empty text.
std::string Main::_turning_point() const {
    if (!g || g->winner < 0) return "";
    const auto& h = _end_hist();
    if (h.size() < 2) return "";
    const int win = g->winner & 1, loser = 1 - win;
    if (g->end_reason == "coule") {
        size_t best = 0;
        int64_t loss = 0;
        // Starts at 1 because a loss is the difference with the entry before. Fields 1 and 2 are
        // the hulls of sides 0 and 1.
        for (size_t i = 1; i < h.size(); ++i) {
            const int64_t l = h[i - 1][1 + loser] - h[i][1 + loser];
            // With >= the latest of equal losses wins: hulls of 30, 24, 26, 20 give losses of 6,
            // none and 6, and the last entry is kept. A repaired hull gives a negative figure and
            // is passed over.
            if (l > 0 && l >= loss) {
                loss = l;
                best = i;
            }
        }
        if (loss <= 0) return "";
        const auto turn = static_cast<long long>(_hist_turn(h[best]));
        const auto lo = static_cast<long long>(loss);
        if (hotseat)
            return fmt("Le pire tour pour la coque %s : -%lld, au tour %lld.", of_ship(g->ship(loser).name).c_str(), lo,
                       turn);
        if (win == me) return fmt("Le pire tour pour sa coque : -%lld, au tour %lld.", lo, turn);
        return fmt("Le pire tour pour ta coque : -%lld, au tour %lld.", lo, turn);
    }
    if (g->end_reason == "butin") {
        // Searched from the end, so the last heading counts and not an earlier one that came to
        // nothing. Stopping at 1 also keeps the unsigned index from wrapping below zero.
        for (size_t i = h.size() - 1; i >= 1; --i) {
            if (h[i][7] != 1 || h[i][0] != win) continue;
            const auto turn = static_cast<long long>(_hist_turn(h[i]));
            if (hotseat)
                return fmt("Tour %lld : %s met le cap sur le port, sans être arrêté.", turn,
                           lower_article(g->ship(win).name).c_str());
            if (win == me) return fmt("Tour %lld : ton cap sur le port, qu'il n'arrête pas.", turn);
            return fmt("Tour %lld : son cap sur le port, que tu n'arrêtes pas.", turn);
        }
    }
    return "";
}

// Draws the hull and gold graphs below the panel, both revealed from left to right at the same
// pace. It also names the graph under the mouse, so hover_id must be cleared before this call.
void Main::_draw_game_story() {
    const auto& h = _end_hist();
    const size_t n = h.size();
    // Two entries are the least that make a line, and the test also keeps the divisions by n - 1
    // away from zero.
    if (n < 2 || !g) return;
    Canvas& c = screen.canvas();
    // The reveal waits 0.4 s and then takes 1.4 s. If the start time is not set, the elapsed time
    // reads as 0 and nothing but the first point counts.
    const double rv = std::clamp((t - endp.t0.value_or(t) - 0.4) / 1.4, 0.0, 1.0);
    // With ten entries, 1.1 s after the start rv is 0.5 and span 4.5: four whole segments are
    // drawn, then half of the fifth.
    const double span = rv * static_cast<double>(n - 1);
    const size_t whole = static_cast<size_t>(std::floor(span));
    const double part = span - static_cast<double>(whole);
    const int mine = hotseat ? 0 : me & 1;
    for (int k = 0; k < 2; ++k) {
        const Rect box{20.0 + 312 * k, 318, 288, 36};
        c.fill_rect(box, BOX_FILL);
        Pal::frame(c, box, BOX_LINE);
        _txt({box.x + 6, box.y + 14}, k == 0 ? "Coque" : "Or", BOX_TEXT);
        const std::string_view a = hotseat ? "←" : "toi", b = hotseat ? "→" : "lui";
        _txt({box.x + 6, box.y + 26}, a, MINE);
        _txt({box.x + 6 + CardArt::text_w(a) + 5, box.y + 26}, b, THEIRS);
        // The scale's top is 30 for the hull and 50 for gold; pt clamps values to it, so a line
        // cannot leave its box.
        const double x0 = box.x + 40, y0 = box.y + 4, top = k == 0 ? 30 : 50;
        for (int x = 0; x < 242; x += 3) c.fill_rect({x0 + x, y0, 1, 1}, WHITE.at_alpha(0.18));
        const double base = y0 + 24;
        c.fill_rect({x0, base, 242, 1}, WHITE.at_alpha(0.3));
        // Turns an entry into a pixel: the index is spread over 242 pixels and the value over 24.
        // Gold of 25 out of 50 stands 12 pixels above the base line. Fields 1 and 2 are hulls, 3
        // and 4 gold.
        auto pt = [&](size_t i, int side) {
            const double v = std::clamp<double>(static_cast<double>(h[i][(k == 0 ? 1 : 3) + side]), 0, top);
            return Vec2{std::round(x0 + 242.0 * static_cast<double>(i) / static_cast<double>(n - 1)),
                        std::round(y0 + 24 - 24 * v / top)};
        };
        // The player's own side comes second, so its line lies on top where the two cross.
        for (int side : {1 - mine, mine}) {
            const Color col = side == mine ? MINE : THEIRS;
            const size_t shown_n = std::min(n, 1 + whole);
            for (size_t i = 0; i < shown_n; ++i) {
                const Vec2 p = pt(i, side);
                if (i + 1 < shown_n) Pal::line(c, p, pt(i + 1, side), col);
                else if (i + 1 < n && part > 0) {
                    // The segment being revealed ends part of the way to the next point, which
                    // makes the line grow smoothly instead of jumping from entry to entry.
                    const Vec2 q = pt(i + 1, side);
                    Pal::line(c, p, {p.x + (q.x - p.x) * part, p.y + (q.y - p.y) * part}, col);
                }
                // The first entry has none before it to compare with, so it carries no marks.
                if (i == 0) continue;
                if (k == 0 && h[i][5 + side] > h[i - 1][5 + side]) c.fill_rect({p.x, base + 2, 1, 2}, col);
                // Heading for port is marked under the gold graph, in the colour of the side that
                // did it with a gold centre. Field 0 tells which side moved.
                if (k == 1 && h[i][7] == 1 && h[i][0] == side) {
                    c.fill_rect({p.x - 1, base + 1, 4, 4}, col);
                    c.fill_rect({p.x, base + 2, 2, 2}, Pal::GOLD);
                }
            }
        }
        if (shell.mouse_active && contains(box, shell.mouse[0], shell.mouse[1]))
            endp.hover_id = k == 0 ? "fin_coque" : "fin_or";
    }
}

// Draws the panel from top to bottom, with y as the height of the last line written: each optional
// line moves it down only if it is shown. The reward and the story take over the figures' place
// and return early.
void Main::_draw_end() {
    if (!g || g->winner < 0) return;
    Canvas& c = screen.canvas();
    // The start time is set on the first frame shown, before the graphs and the counting figures
    // measure from it.
    if (!endp.t0) {
        endp.t0 = t;
        menus.menu_focus = 0;  // a new screen starts on its first button
    }
    // Worked out again in each frame: whatever lies under the mouse sets it during the drawing,
    // and nothing does if the mouse is elsewhere.
    endp.hover_id.clear();
    // The buttons take the keyboard; the layout changes with the reward
    // offered and the one picked.
    char focus_key[48];
    // The key changes when the offer's size or the card picked does, as those change which buttons
    // exist.
    std::snprintf(focus_key, sizeof focus_key, "fin|%zu|%s", settings.camp_offer.size(), settings.camp_picked.c_str());
    _focus_begin(focus_key);
    const Rect r = _end_rect();
    const double cx = r.x + r.w / 2, right = r.x + r.w, by = r.y + r.h - 30;
    const int win_side = g->winner & 1, lose_side = 1 - win_side;
    // With two players at one screen there is always a victory to announce, so the headline never
    // speaks of defeat there.
    const bool won = hotseat || win_side == me;

    // 1.
    c.fill_rect({0, 0, Screen::W, Screen::H}, Color{0, 0, 0, 0.35});
    _draw_game_story();
    MenuArt::parchment(c, r);

    // 2. The headline; a victory's letters bob one after the other.
    const Line head_line = hotseat ? fmt("VICTOIRE DE %s", win_side == 0 ? "GAUCHE" : "DROITE")
                                   : fmt("%s", won ? "VICTOIRE !" : "DÉFAITE");
    // This view points into head_line, which is why that Line has a name and lives to the end of
    // the method.
    const std::string_view head = head_line.view();
    const Color hc = won ? GOOD : BAD;
    if (!won) {
        _txt_c(cx, r.y + 26, head, hc, 22);
    } else {
        // The letters are drawn one by one, so the centring is done by hand from the width of the
        // whole headline.
        const double left = cx - CardArt::text_w(head, 22) / 2;
        size_t i = 0, letter = 0;
        while (i < head.size()) {
            size_t len = 1;
            // The first byte of a UTF-8 character tells its length, so an accented letter is drawn
            // whole and counts as one letter in the wave.
            const auto b = static_cast<unsigned char>(head[i]);
            if (b >= 0xf0) len = 4;
            else if (b >= 0xe0) len = 3;
            else if (b >= 0xc0) len = 2;
            // The lower half of the sine is cut off, so a letter rests and then rises by up to 2
            // pixels. Each letter lags the one before by 0.55 radian.
            const double lift = std::round(std::max(0.0, std::sin(4 * t - 0.55 * static_cast<double>(letter))) * 2);
            _txt({left + CardArt::text_w(head.substr(0, i), 22), r.y + 26 - lift}, head.substr(i, len), hc, 22);
            i += len;
            ++letter;
        }
    }

    // 3.
    _txt_c(cx, r.y + 40, GameState::end_title(g->end_reason), ACCENT);
    const char* end_text = g->end_reason == "coule"   ? "%s sombre par le fond."
                           : g->end_reason == "butin" ? "%s emporte le butin : 50 or."
                                                      : "%s est vaincu.";
    // A win by plunder is told of the winner, the other endings of the loser.
    const std::string_view nm = g->ship(g->end_reason == "butin" ? win_side : lose_side).name.view();
    // The name is a view that need not end in a null, so it is copied into a Line first; end_text
    // can then take it through a plain %s.
    const Line who = fmt("%.*s", static_cast<int>(nm.size()), nm.data());
    _txt_c(cx, r.y + 52, fmt(end_text, who.s.data()), INK);

    // 4. The campaign keeps the left of the column for its foe.
    const double tx = game_kind == GameKind::campagne ? r.x + 140 : r.x + 26;
    double y = r.y + 70;
    if (game_kind == GameKind::campagne) {
        // The foe's face and last words: it gloats when it won, concedes when it lost.
        const int stop = static_cast<int>(std::clamp<int64_t>(match_end.camp_index, 0, Campaign::count() - 1));
        const CampaignFoe& foe = Campaign::foe(stop);
        const int beaten = win_side == me ? 1 : 0;
        // Wrapping the text is done again only when the stop or the result changes; the other
        // frames draw the lines already kept.
        if (camp.words_stop != stop || camp.words_win != beaten) {
            camp.words_stop = stop;
            camp.words_win = beaten;
            const std::string_view said = beaten ? foe.says_lose : foe.says_win;
            camp.words = CardArt::wrap_text("« " + std::string(said) + " »", 120, PixelFont::font());
        }
        Portraits::portrait(c, foe.portrait, r.x + 22, r.y + 70, 2);
        for (size_t k = 0; k < camp.words.size(); ++k)
            _txt({r.x + 12, r.y + 136 + 10.0 * static_cast<double>(k)}, camp.words[k], INK.at_alpha(0.8));
    }
    // 5.
    if (game_kind == GameKind::campagne && win_side == me && !settings.camp_offer.empty()) {
        _draw_reward(tx, y - 4, r);
        const std::string feats = _feats_line(right - tx - 8);
        // While no card is picked, the choosing buttons and the line on the card's origin take up
        // the room above, so the feats stand lower.
        if (!feats.empty()) _txt({tx, y + (settings.camp_picked.empty() ? 152.0 : 138.0)}, feats, GOOD);
        _end_foot();
        return;
    }
    // The story tells its own chapter in the panel.
    if (game_kind == GameKind::histoire && settings.story_st) {
        _draw_story_end(r, tx, y);
        return;
    }
    // 6.-7. The figures: the heads follow the local player's side, in the
    // same colours as its graph line.
    const int mine = me & 1;
    for (int col = 0; col < 2; ++col) {
        std::string_view name;
        Color cc;
        if (hotseat) {
            name = col == 0 ? "Gauche" : "Droite";
            cc = col == 0 ? LEFT_HEAD : BAD;
        } else {
            name = col == mine ? "Toi" : "Ennemi";
            cc = col == mine ? LEFT_HEAD : BAD;
        }
        _txt({tx + 136 + 50 * col, y}, name, cc);
    }
    const double since = t - *endp.t0;
    // Four rows come from ROWS and the fifth is the number of turns, which does not count up.
    for (int i = 0; i < 5; ++i) {
        y += 11;
        const Rect band{tx - 2, y - 9, 216, 11};
        const bool hot = shell.mouse_active && contains(band, shell.mouse[0], shell.mouse[1]);
        if (hot) c.fill_rect(band, WHITE.at_alpha(0.07));
        if (i < 4) {
            // Each row starts 0.15 s after the one above and runs for 0.6 s, slowing at the end.
            // For row 2 at 0.9 s, u0 is 0.5 and u 0.75, so a figure of 20 shows 15.
            const double u0 = std::clamp((since - 0.3 - 0.15 * i) / 0.6, 0.0, 1.0);
            const double u = 1 - (1 - u0) * (1 - u0);
            _txt({tx, y}, ROWS[i].label, INK);
            for (int s = 0; s < 2; ++s) {
                const auto v = static_cast<long long>(std::round(static_cast<double>(stat_of(g->stats[s], i)) * u));
                _txt({tx + 142 + 54 * s, y}, fmt("%lld", v), INK);
            }
            if (hot) {
                endp.hover_id = "fin_";
                endp.hover_id += ROWS[i].key;
            }
        } else {
            _txt({tx, y}, "Tours", INK);
            // The clock counts half-turns, so this is the same sum as in _hist_turn and agrees
            // with the turn named in the turning point.
            _txt({tx + 142, y}, fmt("%lld", static_cast<long long>(g->clock / 2 + 1)), INK);
            if (hot) endp.hover_id = "fin_tours";
        }
    }

    // 8. The last stop won: the settled campaign counts every stop done.
    if (game_kind == GameKind::campagne && win_side == me && settings.camp_done >= Campaign::count()) {
        y += 14;
        _txt({tx, y},
             settings.camp_round >= 2 ? "Les tempêtes domptées : la mer est à toi !"
                                      : "La mer est à toi ! Les tempêtes t'attendent.",
             ACCENT);
    }
    // 9. The day's record.
    if (game_kind == GameKind::defi) {
        y += 14;
        // Records are kept by the match's seed. A seed without one reads as 0, which selects the
        // text for a day not yet won.
        const auto it = settings.defi_best.find(g->seed);
        const int best = it == settings.defi_best.end() ? 0 : it->second;
        const Line s = endp.record ? fmt("Nouveau record du jour : %d tours !", best)
                       : best > 0  ? fmt("Record du jour : %d tours. Rejoue pour le battre.", best)
                                   : fmt("Pas encore gagné aujourd'hui : rejoue pour le prendre !");
        _txt({tx, y}, s, ACCENT);
        if (endp.streak >= 2) {
            y += 14;
            _txt({tx, y}, fmt("Série : %lld jours de suite gagnés.", static_cast<long long>(endp.streak)), GOOD);
        }
    }
    // 10.
    const std::array<int64_t, 7> key{static_cast<int64_t>(match_gen), g->winner, me, hotseat, static_cast<int64_t>(endp.feats.size()),
                                     static_cast<int64_t>(_end_hist().size()), static_cast<int64_t>(game_kind)};
    // The three texts are built again only when something in the key changes. The history's size
    // is part of it because _end_note can add entries; a new input to these texts has to join the
    // key as well.
    if (key != endp.key) {
        // What the ended match says does not change while the panel shows.
        endp.key = key;
        endp.feats_line = _feats_line(right - tx - 8);
        endp.turning = _turning_point();
        endp.lesson = _lesson();
    }
    const std::string& feats = endp.feats_line;
    if (!feats.empty()) {
        y += 14;
        _txt({tx, y}, feats, GOOD);
    }
    // 11.
    if (game_kind == GameKind::duel && !hotseat && ai_level >= 0 && ai_level < 3) {
        const DuelRecord& d = settings.duel_rec[static_cast<size_t>(ai_level)];
        // Shown only if a further line of 14 pixels would still fit below it, above the room kept
        // over the buttons.
        if (d.played >= 1 && y + 28 <= by - 14) {
            y += 14;
            _txt({tx, y},
                 fmt("Contre %s : %lld victoire%s en %lld duel%s.", LEVELS[static_cast<size_t>(ai_level)].data(),
                     static_cast<long long>(d.won), d.won > 1 ? "s" : "", static_cast<long long>(d.played),
                     d.played > 1 ? "s" : ""),
                 INK.at_alpha(0.85));
        }
    }
    // 12. From the bottom up; what would run into the lines above or out of
    // the parchment is left out.
    double ly = by - 10;
    const std::string& tp = endp.turning;
    // The turning point takes the lowest line and lifts ly by 13 for the lesson. If it is left
    // out, ly stays and the lesson takes that place.
    if (!tp.empty() && y + 14 <= by - 14 && CardArt::text_w(tp) <= right - tx - 8) {
        _txt({tx, ly}, tp, INK.at_alpha(0.85));
        ly -= 13;
    }
    const std::string& ls = endp.lesson;
    if (!ls.empty() && y + 14 <= ly && CardArt::text_w(ls) <= right - tx - 8) _txt({tx, ly}, ls, LESSON);

    // 13.
    if (game_kind == GameKind::campagne) {
        // Going on needs a victory and a stop still to do; otherwise the same button offers the
        // match again, with another id to act on.
        const bool next = won && settings.camp_done < Campaign::count();
        _wbtn({cx - 160, by, 96, 18}, next ? "Escale suivante" : "Revanche", next ? "suivant" : "rejouer");
        _wbtn({cx - 48, by, 96, 18}, "Carte marine", "carte");
        _wbtn({cx + 64, by, 96, 18}, "Menu", "menu");
    } else if (game_kind == GameKind::defi) {
        _wbtn({cx - 160, by, 96, 18}, "Rejouer", "rejouer");
        _wbtn({cx - 48, by, 96, 18}, "Copier le résultat", "copier");
        _wbtn({cx + 64, by, 96, 18}, "Menu", "menu");
    } else {
        _wbtn({cx - 110, by, 100, 18}, "Rejouer", "rejouer");
        _wbtn({cx + 10, by, 100, 18}, "Menu", "menu");
    }
    _end_foot();
}

// Draws the offer in one of two states: cards to choose from while nothing is picked, then the
// choice confirmed with the buttons that lead on.
void Main::_draw_reward(double x, double y, const Rect& r) {
    Canvas& c = screen.canvas();
    const int64_t hull = settings.camp_coque;
    const bool hurt = hull < 30;
    const std::string& picked = settings.camp_picked;
    // 1.
    _txt({x, y + 4}, "Ta récompense : une carte de plus dans ton paquet,", INK);
    _txt({x, y + 14},
         fmt(hurt ? "ou ta coque réparée. Au port : coque à %lld/%d." : "pour toute la campagne. Au port : coque à %lld/%d.",
             static_cast<long long>(hull), 30),
         INK);
    // 2. The three cards; the chosen one framed in gold.
    const size_t n = std::min<size_t>(3, settings.camp_offer.size());
    for (size_t k = 0; k < n; ++k) {
        const CardId id = Cards::id_of(settings.camp_offer[k]);
        const Vec2 p{x + 78.0 * static_cast<double>(k), y + 20};
        const bool chosen = picked == settings.camp_offer[k];
        if (chosen) Pal::frame(c, {p.x - 2, p.y - 2, CardArt::W + 4.0, CardArt::H + 4.0}, Pal::GOLD);
        // Before the choice all cards look available; after it the ones not taken are shown in the
        // poor state.
        CardArt::draw_card(c, p, id, picked.empty() || chosen ? CardState::ok : CardState::poor, t);
        if (picked.empty()) {
            // The whole card is a button with the same id as the "Prendre" below it, so a click on
            // either makes the same choice.
            const Line bid = fmt("prendre_%d", static_cast<int>(k));
            MatchScreen::Button b;
            b.r = {p.x, p.y, static_cast<double>(CardArt::W), static_cast<double>(CardArt::H)};
            b.id = bid;
            scr.buttons.push_back(b);
        }
    }
    const double by = r.y + r.h - 30, right = r.x + r.w;
    if (picked.empty()) {
        // 4.
        for (size_t k = 0; k < n; ++k)
            _wbtn({x + 78.0 * static_cast<double>(k) + 2, y + 116, 70, 14}, "Prendre", fmt("prendre_%d", static_cast<int>(k)));
        // Repairing takes the place of a card and is offered only when the hull is below 30.
        if (hurt) _wbtn({r.x + 14, by, 110, 18}, "Réparer : 30/30", "reparer");
        _reward_origin(x, y);
        // Drawn last, so the tip lies over the cards, the buttons and the line on the origin.
        _reward_tip(x, y);
        return;
    }
    // 5.
    const std::string_view card = Cards::rec(Cards::id_of(picked)).name;
    const Line said = picked == "reparer" ? fmt("Coque réparée : 30/30.")
                                          : fmt("« %.*s » rejoint ton paquet.", static_cast<int>(card.size()), card.data());
    _txt({x, y + 126}, said, GOOD);
    _wbtn({right - 250, by, 110, 18}, "Escale suivante", "suivant");
    _wbtn({right - 130, by, 110, 18}, "Carte marine", "carte");
    _reward_tip(x, y);
}

// Says where the first card on offer comes from when it is among the beaten foe's spoils.
void Main::_reward_origin(double x, double y) {
    if (settings.camp_offer.empty()) return;
    const int stop = static_cast<int>(std::clamp<int64_t>(match_end.camp_index, 0, Campaign::count() - 1));
    // The spoils are searched once for each stop and first card. An empty line is kept as well, so
    // a card from elsewhere is not looked up again in each frame.
    if (camp.from_stop != stop || camp.from_card != settings.camp_offer[0]) {
        camp.from_stop = stop;
        camp.from_card = settings.camp_offer[0];
        const std::vector<std::string> spoils = Campaign::spoils(stop);
        const bool theirs = std::find(spoils.begin(), spoils.end(), camp.from_card) != spoils.end();
        camp.from_line = theirs ? "La première vient du navire " + _of_name(Campaign::foe(stop).name) + "." : "";
    }
    if (!camp.from_line.empty()) _txt({x, y + 142}, camp.from_line, INK.at_alpha(0.8));
}

// Shows what the card under the mouse does, both before and after the choice. The row is laid out
// as in _draw_reward, so the two positions must change together.
void Main::_reward_tip(double x, double y) {
    if (!shell.mouse_active) return;
    const size_t n = std::min<size_t>(3, settings.camp_offer.size());
    for (size_t k = 0; k < n; ++k) {
        const Vec2 p{x + 78.0 * static_cast<double>(k), y + 20};
        if (!contains({p.x, p.y, CardArt::W, CardArt::H}, shell.mouse[0], shell.mouse[1])) continue;
        const CardId id = Cards::id_of(settings.camp_offer[k]);
        // An unknown card has no record to read, so there is no tip for it.
        if (!Cards::valid(id)) return;
        const CardRecord& rec = Cards::rec(id);
        // Title and wrapped lines are kept for the last card shown and built again only when the
        // mouse comes to another.
        if (camp.tip_card != id) {
            camp.tip_card = id;
            // The family is clamped to 0 to 2 before it serves as an index, here and for the
            // title's colour.
            const std::string_view fam = Cards::FAMILIES[static_cast<size_t>(std::clamp(rec.fam, 0, 2))];
            camp.tip_title =
                std::string(rec.name) + " · " + std::string(fam) + " · " + std::to_string(rec.cost) + " or";
            camp.tip_lines.clear();
            const std::string body = Cards::text_of(id, rec.val, true);
            // Each line of the text is wrapped by itself, which keeps its own breaks. For "ab\ncd"
            // the pieces start at 0 and 3, then from becomes 6, past the size of 5, and the loop
            // ends.
            for (size_t from = 0; from <= body.size();) {
                size_t to = body.find('\n', from);
                if (to == std::string::npos) to = body.size();
                for (std::string& l :
                     CardArt::wrap_text(std::string_view(body).substr(from, to - from), 196, PixelFont::font()))
                    camp.tip_lines.push_back(std::move(l));
                from = to + 1;
            }
            // The title and the lines together are what _tip_seen receives with the box, in the
            // order they are drawn.
            camp.tip_seen.assign(1, camp.tip_title);
            camp.tip_seen.insert(camp.tip_seen.end(), camp.tip_lines.begin(), camp.tip_lines.end());
        }
        // The height follows the text: three lines give 22 + 30 = 52 pixels.
        const double h = 22 + 10.0 * static_cast<double>(camp.tip_lines.size());
        // Centred on the card's 78-pixel step, then held between 4 and 428, so the right edge is
        // at 636 at most. The box sits above the card, but never higher than 4.
        const Rect box{std::clamp(p.x + 39 - 104, 4.0, 428.0), std::max(4.0, p.y - h - 4), 208, h};
        _panel(box, 0.94);
        const Color head = CardArt::FRAME[static_cast<size_t>(std::clamp(rec.fam, 0, 2))].lightened(0.45);
        _txt({box.x + 6, box.y + 12}, camp.tip_title, head);
        for (size_t j = 0; j < camp.tip_lines.size(); ++j)
            _txt({box.x + 6, box.y + 24 + 10.0 * static_cast<double>(j)}, camp.tip_lines[j], BOX_TEXT);
        _tip_seen(box, camp.tip_seen);
        return;
    }
}
