// The coaching of the message line: the warnings at the start of a turn, the
// tutorial hints of the first games, the goal hint, and the computer's advice.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/main.h"
#include "game/text_fmt.h"

namespace {

// Clamps to a million either way, so that a 64-bit count fits the %d of fmt whatever its size.
int to_int(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1000000, 1000000)); }

std::string quoted(CardId id) { return "« " + std::string(Cards::rec(id).name) + " »"; }

std::string family_name(int f) { return f >= 0 && f < 3 ? std::string(Cards::FAMILIES[static_cast<size_t>(f)]) : ""; }

}  // namespace

// The order is part of the code: 0 (the goal), 1 (the triangle), 6 (the crew bonus) and 8 (the
// flags) are picked by number, and hint_step walks the table from the top. Inserting or moving an
// entry changes what those numbers show.
const std::array<std::string_view, Main::HINT_COUNT> Main::HINTS = {
    "Chaque tour, joue une carte (clic) ou passe pour amasser de l'or. Deux façons de gagner : couler "
    "l'ennemi, ou finir un tour avec 50 or et rentrer au port.",
    "Le triangle, en haut : Canons bat Équipage, Équipage bat Aventure, Aventure bat Canons. La famille "
    "qui bat la dernière carte ennemie vaut +2.",
    "Clic droit sur une carte : tu la gardes pour le tour suivant au lieu de la rendre au paquet.",
    "Ton navire touche 2 or à chaque tour : même sans jouer, ta bourse se remplit.",
    "Les carrés sous les jauges disent l'état du navire : puissance, charge, filets, danger, voies d'eau "
    "et feu. Survole-les pour le détail.",
    "Les petites cartes face cachée près des jauges sont les cartes gardées : de celles de l'ennemi, tu "
    "ne vois que la famille.",
    "À 10 marins, tes cartes gagnent +1, à 20 marins +2. À 5 marins ou moins, ton équipage est en "
    "danger : à 0, un tour perdu au port.",
    "Les pastilles d'une carte détaillent sa valeur : contre, équipage, charge, pavillon. Survole la carte "
    "pour les lire.",
    "Un pavillon de combat hissé donne +1 aux cartes de sa famille, tant qu'un boulet ne l'abat pas.",
};

const std::string_view Main::HINT_TRAIT =
    "-1 sur tes coups de canon : le galion ennemi a une coque de chêne, chaque carte Canons lui fait 1 "
    "dégât de moins.";

// Games are counted from hints_since, so setting that mark to the current count starts the
// coaching period again. The bound is included: with hints_since at 5, hints last while played is
// at most 5 + HINT_GAMES.
bool Main::_hints_active() const {
    return settings.hints_on && !_net_game() && settings.played - settings.hints_since <= HINT_GAMES;
}

bool Main::_has_play() const {
    if (!g) return false;
    const auto& h = g->hands[static_cast<size_t>(me & 1)];
    return std::any_of(h.begin(), h.end(), [&](CardId id) { return g->can_play(me, id); });
}

// Lets a repeated warning through when it gets worse. The level last announced is stored under the
// key; on = false erases it, so a danger that went away and returns is announced again. The crew
// passes its negated count: 4 sailors store -4, another turn at 4 stays silent, and 3 gives -3,
// which is higher and speaks.
bool Main::_worse(const std::string& key, bool on, int64_t level) {
    if (!on) {
        hints.warn_seen.erase(key);
        return false;
    }
    const auto at = hints.warn_seen.find(key);
    if (at != hints.warn_seen.end() && level <= at->second) return false;
    hints.warn_seen[key] = level;
    return true;
}

std::string Main::_pass_txt() const {
    const int64_t gain = g ? g->pass_gain(me) : 0;
    if (gain > 0) return fmt("+%d or", to_int(gain));
    return fmt("tu gardes tes %d or", GameState::GOLD_WIN);
}

// Picks one tutorial hint and marks it in hints_done, so a call uses up what it returns; an empty
// result means that none is due now. Hints tied to the situation go before the next one in table
// order, but not until the step has passed the first three.
std::string Main::_next_hint() {
    if (!g) return "";
    const ShipRecord& mine = g->ship(me);
    const ShipRecord& foe = g->ship(1 - me);
    auto shown_once = [&](int i) { return hints.hints_done.count(i) > 0; };
    if (hints.hint_step >= 3) {
        const bool flags = mine.pavillon != PAV_NONE || foe.pavillon != PAV_NONE;
        const auto& h = g->hands[static_cast<size_t>(me & 1)];
        const bool trait = std::any_of(h.begin(), h.end(),
                                       [&](CardId id) { return Cards::valid(id) && g->value_parts(me, id).trait < 0; });
        const std::array<std::pair<int, bool>, 3> due = {
            {{6, mine.moral >= 10}, {8, flags}, {HINT_TRAIT_INDEX, trait}}};
        for (const auto& [i, on] : due) {
            if (!on || shown_once(i)) continue;
            hints.hints_done.insert(i);
            return std::string(i == HINT_TRAIT_INDEX ? HINT_TRAIT : HINTS[static_cast<size_t>(i)]);
        }
    }
    while (hints.hint_step < HINT_COUNT) {
        // While the triangle has to wait, the step stays at 1, so the hints after it wait too.
        const int s = hints.hint_step;
        // The triangle waits for an enemy card to point at.
        if (s == 1 && !shown_once(1) && (g->counter_family(me) < 0 || foe.last_card == NO_CARD)) return "";
        ++hints.hint_step;
        if (shown_once(s)) continue;
        hints.hints_done.insert(s);
        return std::string(HINTS[static_cast<size_t>(s)]);
    }
    return "";
}

// Says at most one thing at the start of a turn: a warning, else the lack of a playable card, else
// a tutorial hint, else the reminder of the countering family. A warning returns before _next_hint
// is called, so the hint it displaces is not used up.
void Main::_turn_hint() {
    if (!g || demo) return;
    const ShipRecord& mine = g->ship(me);
    const ShipRecord& foe = g->ship(1 - me);
    const std::string side = std::to_string(me);
    const bool crew_on = mine.moral <= GameState::FAIBLE && mine.abri <= 0;
    const bool egold_on = foe.gold >= 40;
    // These resets stand before the chain because a more urgent warning skips the crew and gold
    // branches, and the old level would then outlive its danger. The key carries the side, so two
    // players sharing the screen keep separate records.
    if (!crew_on) _worse("crew" + side, false, 0);
    if (!egold_on) _worse("egold" + side, false, 0);

    // Estimates the hull lost per turn: one per leak, one for fire, and in a storm one more plus
    // one for every 6 clock steps since it began. With 2 leaks, a fire and a storm 12 steps old
    // that is 2 + 1 + 1 + 2 = 6, so the hull warning below starts at 10.
    int64_t drain = mine.leaks + (mine.fire > 0 ? 1 : 0);
    if (g->clock >= g->storm_at) drain += 1 + (g->clock - g->storm_at) / 6;

    std::string warn;
    bool good_news = false;
    if (foe.gold >= GameState::GOLD_WIN) {
        warn = "Cap sur le port ! L'ennemi a 50 or : pille-le (abordage) ou coule-le ce tour, sinon il gagne.";
    } else if (mine.gold >= GameState::GOLD_WIN) {
        warn = "Tu as 50 or : garde-les jusqu'à ton tour suivant, et tu gagnes. Passe, ou joue une carte gratuite.";
        good_news = true;
    } else if (mine.coque <= drain + 4) {
        warn = fmt("Ta coque ne tient plus qu'à %d : répare (Aventure), ou tu coules !", to_int(mine.coque));
    } else if (crew_on && _worse("crew" + side, true, -mine.moral)) {
        warn = fmt("Équipage en danger (%d marin%s) : à 0, un tour perdu au port. Recrute (Équipage) !",
                   to_int(mine.moral), plural(mine.moral));
    } else if (egold_on && _worse("egold" + side, true, foe.gold)) {
        warn = fmt("L'ennemi a %d or : s'il finit un tour à %d, il met le cap sur le port. Pille-le, ou coule-le !",
                   to_int(foe.gold), GameState::GOLD_WIN);
    } else if (foe.coque <= 6) {
        warn = fmt("L'ennemi n'a plus que %d de coque : achève-le !", to_int(foe.coque));
    }
    if (!warn.empty()) {
        _say(warn, Color::rgb(good_news ? GOOD_NEWS_COL : WARN_COL), 6);
        if (!hotseat && _hints_active() && !hints.hints_done.count(0)) hints.goal_hint_t = GOAL_HINT_AFTER_WARNING;
        return;
    }
    if (!_has_play()) {
        _say(fmt("Aucune carte jouable : passe (%s), et garde une carte pour plus tard (clic droit).",
                 _pass_txt().c_str()),
             Color::rgb(NO_PLAY_COL), 5);
        return;
    }
    const int cf = g->counter_family(me);
    std::string played;
    if (Cards::valid(foe.last_card))
        played = fmt("%s (%s)", quoted(foe.last_card).c_str(), family_name(Cards::fam(foe.last_card)).c_str());
    if (!hotseat && _hints_active()) {
        std::string hint = _next_hint();
        if (hint == HINTS[1] && cf >= 0 && !played.empty())
            hint =
                fmt("Le triangle, en haut : une famille bat celle que vise sa flèche. L'ennemi a joué %s : une "
                    "carte %s vaut +%d.",
                    played.c_str(), family_name(cf).c_str(), Cards::BONUS);
        else if (!hint.empty() && !played.empty())
            hint = fmt("L'ennemi a joué %s. ", played.c_str()) + hint;
        if (!hint.empty()) {
            _say(hint, Color::rgb(HINT_COL), 7);
            return;
        }
    }
    if (cf >= 0) {
        const std::string what = played.empty() ? family_name(foe.last_fam) : played;
        _say(fmt("L'ennemi a joué %s : une carte %s vaut +%d ce tour.", what.c_str(), family_name(cf).c_str(),
                 Cards::BONUS),
             Color::rgb(COUNTER_COL), 5);
    }
}

void Main::_arm_goal_hint() {
    if (_hints_active() && !hints.hints_done.count(0) && !hotseat) hints.goal_hint_t = GOAL_HINT_FIRST;
}

// Counts down and tries to say the goal hint at zero. The timer is cleared before the checks, so a
// failed check drops the hint until something arms it again; a message still on screen is the
// exception and sets a retry. The hint is marked as shown just before it is said, so a dropped
// attempt leaves it available.
void Main::_goal_hint_step(double dt) {
    if (hints.goal_hint_t <= 0) return;
    // A player reading a card's tooltip is not interrupted.
    if (hand.hover_card >= 0 && shell.mouse_still <= MESSAGE_WIN) return;
    hints.goal_hint_t -= dt;
    if (hints.goal_hint_t > 0) return;
    hints.goal_hint_t = 0;
    if (demo || mode != Mode::play || !g || g->winner >= 0 || hotseat || !_hints_active() || hints.hints_done.count(0))
        return;
    if (!_can_act()) return;
    if (line.message_t > 1 && !line.message.empty()) {
        hints.goal_hint_t = GOAL_HINT_RETRY;
        return;
    }
    if (_has_play() && g->ship(me).gold < GameState::GOLD_WIN) {
        hints.hints_done.insert(0);
        _say(HINTS[0], Color::rgb(HINT_COL), 7);
    }
}

// The first matching reason wins, so the order runs from what decides the match, through urgent
// needs and special effects, to the plain value of the card. An empty string means that the advice
// is given without a reason.
std::string Main::_advice_why(CardId id) const {
    if (!g || !Cards::valid(id)) return "";
    const CardRecord& rec = Cards::rec(id);
    const ShipRecord& mine = g->ship(me);
    const ShipRecord& foe = g->ship(1 - me);
    const Eff e = rec.eff;
    const int64_t v = g->card_value(me, id);
    const bool hull_hit = GameState::hull_hit(e), crew_hit = GameState::crew_hit(e), heal = GameState::heal(e);
    if (hull_hit && v >= foe.coque) return "elle le coule";
    if (e == Eff::steal && foe.nets) return "";
    if (e == Eff::steal && v > 0 && foe.gold >= GameState::GOLD_WIN) return "il a 50 or : pille-le";
    if (heal && mine.coque <= 8) return "ta coque est basse";
    if ((e == Eff::moral || e == Eff::nets) && mine.moral <= GameState::FAIBLE) return "ton équipage est en danger";
    // Counts the price paid as well: with 45 gold, a cost of 2 and a value of 8, 45 - 2 + 8 = 51
    // reaches a goal of 50.
    if (e == Eff::gold && mine.gold < GameState::GOLD_WIN && mine.gold - g->cost_of(me, id) + v >= GameState::GOLD_WIN)
        return "elle te mène à 50 or";
    if (rec.strike && foe.pavillon != PAV_NONE) return "son pavillon tombe";
    if (crew_hit && v > 0 && v >= foe.moral && foe.abri <= 0 && !(foe.gold >= GameState::GOLD_WIN && !foe.hold))
        return "il perd son tour au port";
    if (e == Eff::douse && mine.fire > 0) return "ton navire brûle";
    if (e == Eff::pump && mine.leaks > 0) return "tu prends l'eau";
    if (e == Eff::dmg_burn && foe.fire > 0) return "il brûle : +3";
    if (e == Eff::dmg_finish && foe.leaks > 0) return fmt("ses voies d'eau : +%d", to_int(3 * foe.leaks));
    if (g->bonus_of(me, id) > 0) return fmt("contre : +%d", Cards::BONUS);
    if (hull_hit && v > 0) return fmt("%d dégât%s", to_int(v), plural(v));
    if (crew_hit && v > 0) return fmt("-%d marin%s ennemi%s", to_int(v), plural(v), plural(v));
    if (e == Eff::gold && v > 0) return fmt("+%d or", to_int(v));
    if (e == Eff::moral && v > 0) return fmt("+%d marin%s", to_int(v), plural(v));
    if (heal && v > 0) return fmt("+%d coque", to_int(v));
    if (e == Eff::steal && v > 0) return fmt("+%d or volé%s", to_int(v), plural(v));
    if (e == Eff::charge) return "ta prochaine carte Canons compte double";
    if (e == Eff::nets) return "son prochain abordage échoue";
    return "";
}

// Asks the AI for a move on a clone of the state, then turns it into interface state: the cards to
// keep are selected, and either the pass or one card is marked as advised. Nothing is played here.
void Main::_advice() {
    if (!_can_act()) return;
    const GameState copy = g->clone();
    const ActionRecord a = Ai::choose(copy, me, 1);
    const auto& h = g->hands[static_cast<size_t>(me & 1)];
    const int n = static_cast<int>(h.size());
    // Saves the player's own selection on the first request. On a second one keep_sel already
    // holds the advised cards, and saving it would lose the player's choice.
    if (hand.advice_card < 0 && !hand.advice_pass) hand.advice_keep_prev = hand.keep_sel;
    hand.keep_sel.clear();
    // The AI's indices are checked against the hand, and the card about to be played is left out,
    // since it cannot be kept as well.
    if (a.keep)
        for (const int64_t k : *a.keep)
            if (k >= 0 && k < n && (a.kind != ActionRecord::PLAY || k != a.hi))
                hand.keep_sel.push_back(static_cast<int>(k));
    auto keep_text = [&] {
        if (hand.keep_sel.empty()) return std::string();
        std::string names;
        for (size_t i = 0; i < hand.keep_sel.size(); ++i) {
            if (i > 0) names += " et ";
            names += quoted(h[static_cast<size_t>(hand.keep_sel[i])]);
        }
        return hand.keep_sel.size() == 1 ? fmt(", et garde %s pour le tour suivant", names.c_str())
                                         : fmt(", et garde %s", names.c_str());
    };
    // A play with an index outside the hand is treated as a pass, which keeps h[a.hi] below within
    // bounds.
    if (a.kind == ActionRecord::PASS || a.hi < 0 || a.hi >= n) {
        hand.advice_pass = true;
        hand.pass_armed = true;
        hand.advice_card = -1;
        _say(fmt("Conseil : passe (%s)%s. Clique « Passer », ou Entrée.", _pass_txt().c_str(), keep_text().c_str()),
             Color::rgb(ADVICE_COL), 6);
        return;
    }
    hand.advice_pass = false;
    hand.advice_card = static_cast<int>(a.hi);
    const CardId id = h[static_cast<size_t>(a.hi)];
    const std::string why = _advice_why(id);
    // A sinking shot leaves no next turn to keep cards for. The test compares the wording itself,
    // so this text and the one in _advice_why must change together.
    if (why == "elle le coule") hand.keep_sel.clear();
    const std::string reason = why.empty() ? "" : " (" + why + ")";
    _say(
        fmt("Conseil : %s%s%s. Clic sur la carte, ou Entrée.", quoted(id).c_str(), reason.c_str(), keep_text().c_str()),
        Color::rgb(ADVICE_COL), 6);
}
