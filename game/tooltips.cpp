// The match's panel tooltips: which element the mouse rests on, what it
// says about it, and where its panel goes.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pixel_font.h"
#include "game/main.h"
#include "game/text_fmt.h"
#include "modes/campaign.h"
#include "modes/story.h"

// Finds what the mouse rests on during a match, builds one French sentence or two about it, and
// draws them in a small panel. _panel_tip asks _choose_tip, which tries the kept-card markers
// first, then the scene or the top band according to the mouse's height. The text builders return
// an empty string for "nothing here", so the order in which they are called is their priority.
// Wrapped lines pass from _choose_tip to _panel_tip through tips.wrapped, not through the returned
// choice. The builders are const; what is remembered between calls lives in tips.
const std::array<Main::ButtonTip, 4> Main::BUTTON_TIPS = {{
    {"passer",
     "Passer : +1 or (sauf à 50), sans montrer de famille, donc pas de contre pour l'ennemi. Deux clics, ou P deux "
     "fois."},
    {"conseil", "Conseil : la meilleure carte brille ; Entrée pour la jouer. (H)"},
    {"aide", "Les règles et toutes les cartes. La partie s'arrête pendant ce temps."},
    {"pause", "Pause : son, vitesse des animations, abandon. (Échap)"},
}};

// Indexed by family number like Cards::FAMILIES, so both must keep the same order.
const std::array<std::string_view, 3> Main::POSTURES = {
    "Une menace pour ta coque.", "Une menace pour tes marins ou ton or.", "De quoi réparer, ou de l'or."};

namespace {

constexpr Color TIP_INK = MenuArt::TIP_INK;

// The margin is added on each side: with d = 1, a rectangle 10 wide becomes 12 wide and starts 1
// further left.
Rect grown_by(const Rect& r, double d) { return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

std::string str(std::string_view s) { return std::string(s); }

// Capitals of a French text: ASCII letters and the accented letters of
// Latin-1 (two bytes in UTF-8, the capital 0x20 below the small one).
std::string upper(std::string_view s) {
    // Converted in place: each capital handled here takes as many bytes as its small letter, so
    // the length never changes.
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        auto& ch = out[i];
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        } else if (static_cast<unsigned char>(ch) == 0xC3 && i + 1 < out.size()) {
            // Example: é is C3 A9 and becomes C3 89, É. B7 is the division sign, not a letter, and
            // BF (ÿ) has its capital outside Latin-1, so both stay as they are. The size test
            // above keeps a text cut after its C3 from being read past its end.
            const auto nx = static_cast<unsigned char>(out[i + 1]);
            if (nx >= 0xA0 && nx <= 0xBE && nx != 0xB7) out[i + 1] = static_cast<char>(nx - 0x20);
            ++i;
        }
    }
    return out;
}

// Accented capitals are left as they stand; only A to Z change.
std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

// A ship's name inside a sentence: its leading article in lower case.
std::string article_lowered(std::string_view name) {
    // Each article is compared with its space or apostrophe, so a name that merely begins with
    // "Le", such as "Leste", keeps its capital. Only the first byte changes, and a name without an
    // article comes back untouched.
    std::string out(name);
    for (std::string_view a : {"Le ", "La ", "Les ", "L'"}) {
        if (out.size() >= a.size() && std::string_view(out).substr(0, a.size()) == a) {
            out[0] = static_cast<char>(out[0] - 'A' + 'a');
            break;
        }
    }
    return out;
}

// An invalid id gives an empty view, which callers can test or print as nothing.
std::string_view card_name(CardId id) { return Cards::valid(id) ? Cards::rec(id).name : std::string_view{}; }

}  // namespace

// Works only while a match is being played and has no winner yet. The first marker under the mouse
// decides. One whose card is known gives its name; one holding NO_CARD gives only the family, so
// the enemy's card is not revealed.
std::string Main::_kept_tip() const {
    if (mode != Mode::play || !g || g->winner >= 0) return {};
    const double mx = shell.mouse[0], my = shell.mouse[1];
    for (const auto& k : scr.kept_rects) {
        if (!contains(grown_by(k.r, 1), mx, my)) continue;
        if (k.card != NO_CARD) {
            const std::string_view name = card_name(k.card);
            // A string_view need not end with a zero byte, so its length goes in as the precision
            // of %.*s, which must be an int.
            return fmt(
                "Ta carte gardée : « %.*s ». Elle reste dans ta main au tour suivant ; l'ennemi n'en voit que la "
                "couleur.",
                static_cast<int>(name.size()), name.data());
        }
        // The clamp keeps the index inside the three-entry tables whatever the marker holds.
        const int f = std::clamp(k.family, 0, 2);
        const std::string_view fam = Cards::FAMILIES[f], post = POSTURES[f];
        return fmt("Carte gardée par l'ennemi : une carte %.*s. Il pourra la jouer à son prochain tour. %.*s",
                   static_cast<int>(fam.size()), fam.data(), static_cast<int>(post.size()), post.data());
    }
    return {};
}

// Reads the state being displayed, shown, and not g. The enemy's card comes before flags and
// badges, so it wins where they overlap; a card with an invalid id falls through to them.
std::string Main::_scene_tip() const {
    if (!shown) return {};
    const double mx = shell.mouse[0], my = shell.mouse[1];
    // 1. The enemy's card.
    if (!stage.enemy_card.empty() && stage.enemy_card_t > 0 && contains({281, 88, 78, 92}, mx, my)) {
        const CardId id = Cards::id_of(stage.enemy_card);
        if (Cards::valid(id)) {
            const ValueParts& p = hud.card_parts;
            std::string body = Cards::text_of(id, hud.card_v, true, true, TextEx{p.o, p.m, p.c, p.nl, false});
            // The card text has its own line breaks; they become spaces so that the panel's
            // wrapping alone decides where lines end.
            std::replace(body.begin(), body.end(), '\n', ' ');
            const std::string_view name = card_name(id), fam = Cards::FAMILIES[std::clamp(Cards::fam(id), 0, 2)];
            return fmt("%.*s (%.*s), jouée par l'ennemi. %s", static_cast<int>(name.size()), name.data(),
                       static_cast<int>(fam.size()), fam.data(), body.c_str());
        }
    }
    // 2. A hoisted flag.
    for (const auto& f : scr.flag_rects)
        if (contains(f.r, mx, my)) return _flag_tip(f.side);
    // 3. A value badge.
    for (const auto& b : scr.badge_rects) {
        if (!contains(grown_by(b.r, 1), mx, my)) continue;
        const int side = b.side & 1;
        // In a demo neither side belongs to the player, so both ships get the enemy's wording.
        const bool mine = side == me && !demo;
        const ShipRecord& ship = shown->ship(side);
        const char* whose = mine ? "Ta" : "Sa";
        switch (b.kind) {
        case 0:
            return fmt("%s coque : %lld/%d. À 0, le navire coule.", whose, static_cast<long long>(ship.coque),
                       GameState::COQUE_MAX);
        case 1:
            return fmt("%s équipage : %lld marins. +1 aux cartes par 10 marins ; à 0, un tour perdu au port.",
                       mine ? "Ton" : "Son", static_cast<long long>(ship.moral));
        // Any kind other than 0 and 1 is treated as the gold badge.
        default:
            return fmt("%s cale : %lld or (50 au plus). Qui garde 50 or jusqu'à son tour suivant gagne.", whose,
                       static_cast<long long>(ship.gold));
        }
    }
    return {};
}

std::string Main::_flag_tip(int side) const {
    if (!shown) return {};
    side &= 1;
    const int pav = shown->ship(side).pavillon;
    // Also guards the FLAGS lookup below: a value outside PAV_ROUGE to PAV_OR is answered here as
    // "no flag".
    if (pav < PAV_ROUGE || pav > PAV_OR)
        return "PAVILLON : aucun hissé. Une carte en hisse un : +1 à une famille, tant qu'il flotte.";
    const FlagInfo& fl = GameState::FLAGS[static_cast<size_t>(pav)];
    const std::string name = upper(fl.name);
    const std::string_view fam = Cards::FAMILIES[std::clamp(fl.fam, 0, 2)];
    const bool mine = side == me && !demo;
    return fmt("%s : +%d à %s cartes %.*s, tant qu'il flotte. Un autre pavillon le remplace.", name.c_str(),
               GameState::FLAG_BONUS, mine ? "tes" : "ses", static_cast<int>(fam.size()), fam.data());
}

// p is where the label's text starts; the rectangle adds 2 on each side, begins 10 above p.y and
// ends 3 below it. The TRESOR label sits left of its node, so its width is subtracted: with a node
// at x = 100 and a text 30 wide, the text runs from 59 to 89 and the rectangle from 57 to 91.
Rect Main::_tri_label_rect(int f) const {
    f = std::clamp(f, 0, 2);
    const Vec2 n = TRI_NODES[static_cast<size_t>(f)];
    const double w = CardArt::text_w(Cards::FAMILIES[static_cast<size_t>(f)]);
    Vec2 p{n.x + 11, n.y - 1};
    if (f == Cards::EQUIPAGE) p = {n.x + 11, n.y + 4};
    if (f == Cards::TRESOR) p = {n.x - 11 - w, n.y + 4};
    return {p.x - 2, p.y - 10, w + 4, 13};
}

std::string Main::_turn_tip() const {
    if (!shown) return {};
    // Two clock steps make one turn, counted from 1: clocks 0 and 1 are turn 1, clocks 2 and 3 are
    // turn 2.
    const long long turn = static_cast<long long>(shown->clock / 2 + 1);
    if (shown->winner >= 0) return fmt("Tour %lld : la partie est finie.", turn);
    // With two players at one screen "you" would be ambiguous, so the players are named by their
    // side. This returns before the wording based on me.
    if (hotseat)
        return fmt("Tour %lld : au joueur %s de jouer.", turn, shown->current == 0 ? "de gauche" : "de droite");
    std::string out = shown->current == me ? fmt("Tour %lld : à toi. Joue une carte, ou passe.", turn)
                                           : fmt("Tour %lld : l'ennemi joue.", turn);
    // The pointer is tested before finished() is called on it. Chapters are stored from 0 and
    // shown from 1, and the stakes bring their leading space only when there are some.
    if (game_kind == GameKind::histoire && settings.story_st && !settings.story_st->finished()) {
        const StoryState& st = *settings.story_st;
        const StoryChapter ch = Story::view(st, st.chapter);
        const std::string stakes = Story::stakes(st, st.chapter);
        out += fmt(" Chapitre %lld, %.*s.%s%s", static_cast<long long>(st.chapter + 1),
                   static_cast<int>(ch.title.size()), ch.title.data(), stakes.empty() ? "" : " ", stakes.c_str());
    }
    return out;
}

// Nodes are tested before arrows because each arrow's segment runs from node centre to node
// centre; the other way round, an arrow would take the mouse over a node.
std::string Main::_tri_tip() const {
    if (!shown) return {};
    const double mx = shell.mouse[0], my = shell.mouse[1];
    // 1.
    if (contains(hud.turn_rect, mx, my)) return _turn_tip();
    // 2. The nodes, their labels and the places of their "+2" tags.
    const ShipRecord& foe = shown->ship(1 - (me & 1));
    // -1 stands for "no last family" and switches off both remarks about the enemy's last card
    // further down.
    const int foe_last = demo ? -1 : foe.last_fam;
    for (int f = 0; f < 3; ++f) {
        const Vec2 n = TRI_NODES[static_cast<size_t>(f)];
        const Vec2 tp{n.x + TRI_TAGS[static_cast<size_t>(f)].x, n.y + TRI_TAGS[static_cast<size_t>(f)].y};
        const Rect tag = grown_by({tp.x, tp.y, CardArt::text_w("+2") + 4, 10}, 2);
        if (!contains({n.x - 12, n.y - 12, 24, 24}, mx, my) && !contains(_tri_label_rect(f), mx, my) &&
            !contains(tag, mx, my))
            continue;
        const std::string_view beaten = Cards::FAMILIES[static_cast<size_t>(Cards::BEATS[static_cast<size_t>(f)])];
        const std::string_view hint = Cards::FAMILY_HINTS[static_cast<size_t>(f)];
        std::string out =
            fmt("%s : %.*s Bat %.*s.", upper(Cards::FAMILIES[static_cast<size_t>(f)]).c_str(),
                static_cast<int>(hint.size()), hint.data(), static_cast<int>(beaten.size()), beaten.data());
        // The remarks are added on two nodes: the family the enemy last played names that card,
        // and the family that counters it advertises the bonus.
        if (foe_last >= 0 && foe_last < 3) {
            if (f == foe_last) {
                const std::string_view last = card_name(foe.last_card);
                out += last.empty()
                           ? std::string(" L'ennemi vient d'en jouer.")
                           : fmt(" L'ennemi vient de jouer « %.*s ».", static_cast<int>(last.size()), last.data());
            }
            if (f == Cards::counter_of(foe_last)) {
                const std::string_view name = Cards::FAMILIES[static_cast<size_t>(f)];
                out += fmt(" Joue %.*s ce tour : +%d à ta carte.", static_cast<int>(name.size()), name.data(),
                           Cards::BONUS);
            }
        }
        return out;
    }
    // 3. The arrows, each from a family to the one it beats.
    for (int f = 0; f < 3; ++f) {
        const int b = Cards::BEATS[static_cast<size_t>(f)];
        const Vec2 p = TRI_NODES[static_cast<size_t>(f)], q = TRI_NODES[static_cast<size_t>(b)];
        const double dx = q.x - p.x, dy = q.y - p.y;
        // Projects the mouse on the segment p to q and clamps to its ends, then measures the
        // distance to that point. With p = (0,0), q = (10,0) and the mouse at (14,3), u is cut
        // from 1.4 to 1 and the distance is 5, a hit under the 5.5 limit. The two nodes must not
        // coincide, or the division is by zero.
        const double u = std::clamp(((mx - p.x) * dx + (my - p.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        if (std::hypot(mx - (p.x + u * dx), my - (p.y + u * dy)) > 5.5) continue;
        const std::string_view a = Cards::FAMILIES[static_cast<size_t>(f)], c = Cards::FAMILIES[static_cast<size_t>(b)];
        const int an = static_cast<int>(a.size()), cn = static_cast<int>(c.size());
        return fmt("%.*s bat %.*s : une carte %.*s jouée juste après une carte %.*s ennemie a +%d.", an, a.data(), cn,
                   c.data(), an, a.data(), cn, c.data(), Cards::BONUS);
    }
    return {};
}

std::string Main::_fams_tip(int side) const {
    if (!shown) return {};
    side &= 1;
    const ShipRecord& ship = shown->ship(side);
    // Empty until a card has been played, which lets _band_tip show the ship's trait instead.
    if (ship.fams[0] == 0 && ship.fams[1] == 0 && ship.fams[2] == 0) return {};
    const std::string list = fmt("Canons %lld, Équipage %lld, Aventure %lld", static_cast<long long>(ship.fams[0]),
                                 static_cast<long long>(ship.fams[1]), static_cast<long long>(ship.fams[2]));
    if (side == me && !demo && !hotseat)
        return fmt("Tes familles jouées : %s. L'ennemi s'en souvient pour te contrer.", list.c_str());
    // The name falls in mid-sentence, hence the small article: "Le Faucon" gives "par le Faucon".
    const std::string name = article_lowered(ship.name.view());
    return fmt("Familles jouées par %s : %s. De quoi deviner la suivante.", name.c_str(), list.c_str());
}

std::string Main::_trait_tip(int side) const {
    if (!shown) return {};
    side &= 1;
    const int type = std::clamp(shown->ship_type(side), 0, ShipTypes::N_TYPES - 1);
    const bool mine = side == me && !demo;
    const bool fem = TYPE_FEM[static_cast<size_t>(type)];
    // The French possessive agrees with the ship type's gender, not with its owner's.
    const char* who = mine ? (fem ? "Ta" : "Ton") : (fem ? "Sa" : "Son");
    const std::string tname = lower_ascii(ShipTypes::TYPE_NAMES[static_cast<size_t>(type)]);
    const auto& tr = GameState::TRAITS[static_cast<size_t>(type)];
    std::string out = fmt("%s %s. %.*s : %.*s", who, tname.c_str(), static_cast<int>(tr[0].size()), tr[0].data(),
                          static_cast<int>(tr[1].size()), tr[1].data());
    // In this mode the rule drawn from the match's seed may set its own number of sailors; the
    // added sentence tells the player that this number overrides the type 3 trait.
    if (type == 3 && game_kind == GameKind::defi) {
        const DailyRule& rule = Campaign::daily_rule(shown->seed);
        if (rule.moral) out += fmt(" Aujourd'hui, la règle du jour l'emporte : %d marins.", *rule.moral);
    }
    return out;
}

// The triangle and the buttons come first; what remains is split into two ship panels with the
// same layout, so lx and ly are measured from each panel's corner and one set of rows serves both.
std::string Main::_band_tip() const {
    if (!shown) return {};
    const double mx = shell.mouse[0], my = shell.mouse[1];
    std::string s = _tri_tip();
    if (!s.empty()) return s;
    for (const auto& b : scr.tip_buttons) {
        if (!contains(b.r, mx, my)) continue;
        for (const auto& bt : BUTTON_TIPS)
            if (bt.id == b.id.view()) return str(bt.text);
    }
    int side = -1;
    if (mx >= 4 && mx < 208) side = 0;
    if (mx >= 432 && mx < 636) side = 1;
    if (side < 0) return {};
    const double lx = mx - (side == 0 ? 4 : 432), ly = my - 4;
    if (ly >= 0 && ly < 12) {
        if (lx < 120) s = _fams_tip(side);
        // Reached on the right part of the name row, and on the left part when no family has been
        // played.
        if (s.empty()) s = _trait_tip(side);
        return s;
    }
    if (ly >= 12 && ly < 24) return "COQUE : à 0, le navire coule. Les Canons la frappent ; l'Aventure la répare.";
    if (ly >= 24 && ly < 36)
        return fmt("ÉQUIPAGE : +1 à %s cartes par 10 marins. À 5 ou moins, en danger ; à 0, un tour perdu au port.",
                   side == me ? "tes" : "ses");
    if (ly >= 36 && ly < 46) {
        if (side == me)
            return fmt("OR : paie les cartes, +%d par tour. Garde 50 or jusqu'à ton tour suivant pour gagner.",
                       GameState::INCOME);
        return fmt("OR : paie ses cartes, +%d par tour. S'il garde 50 or jusqu'à son tour suivant, il gagne.",
                   GameState::INCOME);
    }
    // Tested on my, not ly: 50 is ly 46, exactly where the gold row ends.
    if (my >= 50 && my < 66) {
        // Six slots of 16 starting at 5.5: lx = 40 gives 34.5 / 16 = 2.16, slot 2. The clamp gives
        // the small margin before the first slot to slot 0.
        if (lx < 101) return _status_tip(side, std::clamp(static_cast<int>(std::floor((lx - 5.5) / 16)), 0, 5));
        if (lx < 117) return _flag_tip(side);
        return _trait_tip(side);
    }
    return {};
}

Main::TipChoice Main::_choose_tip() {
    TipChoice out;
    if (!shown) return out;
    const double mx = shell.mouse[0], my = shell.mouse[1];
    // Besides returning the panel's height, this fills tips.wrapped, which _panel_tip draws. That
    // is why it is called even where the result is dropped: without it the previous text's lines
    // would be drawn. Wrapping is redone only when the text changes. Three lines give 6 + 30 = 36.
    const auto height = [&](const std::string& text) {
        if (tips.wrapped_for != text || tips.wrapped.empty()) {
            tips.wrapped_for = text;
            tips.wrapped = CardArt::wrap_text(text, TIP_PANEL_WRAP, PixelFont::font());
        }
        return 6 + 10 * static_cast<double>(tips.wrapped.size());
    };
    const double max_x = Geo::W - TIP_PANEL_W - 4;
    // 1. A kept-card marker.
    out.text = _kept_tip();
    if (!out.text.empty()) {
        height(out.text);
        out.at = {std::clamp(mx - 105, 4.0, max_x), 95};
        return out;
    }
    // 2. The scene between the HUD and the hand.
    if (my > 84 && my < Geo::HAND_Y) {
        out.text = _scene_tip();
        // An empty scene ends the search here; the mouse is below the band, so _band_tip has
        // nothing to add.
        if (out.text.empty()) return out;
        const double h = height(out.text);
        const bool on_card = !stage.enemy_card.empty() && stage.enemy_card_t > 0 && contains({281, 88, 78, 92}, mx, my);
        if (on_card) {
            // The card's rectangle ends at x = 359, so the panel stands just to its right and
            // leaves it readable. The hit test above repeats the one in _scene_tip and must change
            // with it.
            out.at = {365, 92};
            return out;
        }
        const double x = std::clamp(mx - 105, 4.0, max_x);
        const double bottom = Geo::HAND_Y - h - 2;
        double y = my - h - 8;
        // The panel goes 8 above the mouse, or 14 below it when that would climb past 86 into the
        // band; either way it stops 2 short of the hand. With h = 36, a mouse at 150 gives y =
        // 106, while one at 100 gives 56, too high, so 114 if the hand leaves room.
        y = y < 86 ? std::min(my + 14, bottom) : std::min(y, bottom);
        out.at = {x, y};
        return out;
    }
    // 3. Below the scene or above the HUD, nothing.
    if (my < 4 || my > 84) return out;
    // 4. The top band.
    out.text = _band_tip();
    if (out.text.empty()) return out;
    height(out.text);
    double x = std::clamp(mx - 100, 4.0, max_x);
    const bool card_on = !stage.enemy_card.empty() && stage.enemy_card_t > 0;
    // The enemy's card with a margin of 4 spans x 277 to 363. A panel that would cross it moves
    // whole to one side, chosen by the mouse's half of the screen. The left place, 67, clears the
    // card as long as TIP_PANEL_W is at most 210.
    if (card_on && x < 363 && x + TIP_PANEL_W > 277) x = mx < 320 ? 67 : 363;
    out.at = {x, 95};
    return out;
}

// Keeps a record of the panel just drawn: its rectangle, and its lines joined again with single
// spaces.
void Main::_tip_seen(const Rect& r, std::span<const std::string> lines) {
    tips.tip_rect = r;
    tips.tip_text.clear();
    for (const auto& l : lines) {
        if (!tips.tip_text.empty()) tips.tip_text += ' ';
        tips.tip_text += l;
    }
}

void Main::_panel_tip() {
    // Cleared before anything else, so that a call which draws no panel leaves no record of an
    // earlier one.
    tips.tip_rect = {0, 0, 0, 0};
    tips.tip_text.clear();
    TipChoice ch = _choose_tip();
    if (ch.text.empty() || tips.wrapped.empty()) return;
    // Same height formula as in _choose_tip, which placed the panel by it; the two must stay equal
    // or the panel may overrun the limits set there.
    const Rect r{ch.at.x, ch.at.y, TIP_PANEL_W, 6 + 10 * static_cast<double>(tips.wrapped.size())};
    _panel(r, TIP_PANEL_ALPHA);
    for (size_t k = 0; k < tips.wrapped.size(); ++k)
        _txt({r.x + 5, r.y + 11 + 10 * static_cast<double>(k)}, tips.wrapped[k], TIP_INK);
    _tip_seen(r, tips.wrapped);
}
