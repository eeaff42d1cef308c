// The player's hands on the match: when they may act, and the keys, clicks
// and right clicks that become moves, the keep selection and the two-step pass.
#include <algorithm>
#include <string>

#include "art/card_art.h"
#include "game/main.h"

namespace {

constexpr Color SAY_WAIT = Color::rgb(0xe9dcb8);
constexpr Color SAY_REFUSED = Color::rgb(0xff9a8a);
constexpr Color SAY_ASK = Color::rgb(0xffd27a);
constexpr Color SAY_KEPT = Color::rgb(0xffe9a0);
// A click on the hand strip while waiting says so, but no longer than this,
// and never over a message that has more to say.
constexpr double WAIT_SECS = 1.2;

// The card index a digit key stands for (0 for "1"), or -1. The keypad and
// the top row both count, the top row by the key's place as well as by what
// it prints, so the unshifted "&é\"'(" row of a French keyboard selects too.
int digit_index(Key k) {
    if (k >= Key::d1 && k <= Key::d9) return static_cast<int>(k) - static_cast<int>(Key::d1);
    if (k >= Key::kp1 && k <= Key::kp9) return static_cast<int>(k) - static_cast<int>(Key::kp1);
    return -1;
}

bool is_confirm(Key k) { return k == Key::enter || k == Key::kp_enter || k == Key::space; }

std::string quoted(CardId id) { return "« " + std::string(Cards::rec(id).name) + " »"; }

}  // namespace

bool Main::_can_act() const {
    return mode == Mode::play && g && shown && !stage.busy && !curtain && stage.timeline.empty() &&
           g->current == me && g->winner < 0 && !paused && !ai.ai_thread;
}

void Main::_play_key(const KeyEvent& k) {
    if (k.repeat) return;
    _key(k);
}

void Main::_play_mouse(const MouseButtonEvent& m) {
    shell.mouse = {m.x, m.y};
    if (m.button == 1) _click({m.x, m.y});
    else if (m.button == 3) _right_click({m.x, m.y});
}

void Main::_play_update(double) { _update_hover(); }

void Main::_key(const KeyEvent& k) {
    // Full screen is the shell's, for every screen, before any seam.
    if (mode != Mode::play) return;
    if (curtain) {
        _curtain_key(k);
        return;
    }
    if (k.key == Key::escape) {
        if (paused) {
            paused = false;
        } else if (hand.keep_mode || hand.pass_armed || hand.advice_card >= 0 || hand.advice_pass) {
            _cancel();
        } else if (g && g->winner < 0) {
            paused = true;
            menus.menu_focus = 0;
            shell.mouse_active = false;
        }
        return;
    }
    if (paused) {
        // The board's own keys are the menus'; nothing of the match answers.
        const bool board_key = k.key == Key::up || k.key == Key::down || k.key == Key::w || k.key == Key::s ||
                               k.key == Key::z || is_confirm(k.key);
        if (board_key) _menu_key(k);
        return;
    }
    int i = digit_index(k.key);
    if (i < 0) i = digit_index(k.phys);
    if (i >= 0) {
        if (!g || i >= static_cast<int>(g->hands[me & 1].size())) return;
        if (hand.keep_mode) _toggle_keep(i);
        else _select(i);
        return;
    }
    switch (k.key) {
        case Key::g:
            if (!_can_act()) return;
            hand.keep_mode = !hand.keep_mode;
            if (hand.keep_mode) _say("Garder : tape le chiffre de la carte (Échap : annuler).", SAY_ASK, 4);
            else line.message_t = 0;
            return;
        case Key::p:
            _pass_click();
            return;
        case Key::h:
            _advice();
            return;
        default:
            break;
    }
    if (is_confirm(k.key)) {
        if (hand.advice_pass) _pass();
        else if (hand.advice_card >= 0) _select(hand.advice_card);
    }
}

void Main::_click(Vec2 p) {
    for (const auto& b : scr.buttons) {
        if (!contains(b.r, p)) continue;
        _sfx("click");
        _match_button(b.id.view());
        return;
    }
    if (mode != Mode::play || paused || curtain) return;
    // What is under the mouse now, not at the last frame step: the hand may
    // have moved since, or the pointer with it.
    hand.hover_card = _card_under(p);
    if (!_can_act()) {
        const bool longer = line.message_t > WAIT_SECS && !line.message.empty();
        if (p.y >= Geo::HAND_Y && g && g->winner < 0 && !longer) _say("Attends ton tour…", SAY_WAIT, WAIT_SECS);
        return;
    }
    if (hand.hover_card >= 0) {
        if (hand.keep_mode) _toggle_keep(hand.hover_card);
        else _select(hand.hover_card);
        return;
    }
    _cancel();
}

void Main::_right_click(Vec2 p) {
    if (mode != Mode::play || paused) return;
    hand.hover_card = curtain ? -1 : _card_under(p);
    if (_can_act() && hand.hover_card >= 0) {
        _toggle_keep(hand.hover_card);
    } else if (hand.keep_mode || hand.pass_armed) {
        _cancel();
    }
}

void Main::_curtain_key(const KeyEvent& k) {
    // The keyboard leads from the first key under the curtain; whether it
    // already did decides what Enter means.
    const bool keyboard_led = !shell.mouse_active;
    shell.mouse_active = false;
    const auto& ids = menus.focus_ids;
    const auto menu_at = std::find_if(ids.begin(), ids.end(), [](const auto& id) { return id == "menu"; });
    if (k.key == Key::escape) {
        menus.menu_focus = menu_at == ids.end() ? 0 : static_cast<int>(menu_at - ids.begin());
        _sfx("tick");
    } else if (is_confirm(k.key)) {
        const bool on_menu = menu_at != ids.end() && menus.menu_focus == static_cast<int>(menu_at - ids.begin());
        _button(keyboard_led && on_menu ? "menu" : "pret");
    } else if (k.key == Key::left || k.key == Key::right || k.key == Key::up || k.key == Key::down ||
               k.key == Key::a || k.key == Key::d || k.key == Key::q || k.key == Key::w || k.key == Key::s ||
               k.key == Key::z) {
        if (ids.size() >= 2) {
            menus.menu_focus = (std::max(0, menus.menu_focus) + 1) % static_cast<int>(ids.size());
            _sfx("tick");
        }
    }
}

void Main::_match_button(std::string_view id) {
    if (id == "passer") {
        _pass_click();
    } else if (id == "pause") {
        if (g && g->winner < 0) {
            paused = !paused;
            menus.menu_focus = 0;
            if (paused) shell.mouse_active = false;
        }
    } else if (id == "conseil") {
        _advice();
    } else if (id == "aide") {
        // The rules over the match, which waits for them; back reopens the
        // pause board when they were opened from it.
        if (mode == Mode::play && g && g->winner >= 0) return;
        menus.rules_from_pause = paused;
        paused = false;
        mode = Mode::rules;
        menus.rules_page = 0;
        menus.menu_focus = 0;
    } else {
        // The boards' buttons (pause board, curtain) are the menus' commands.
        _button(id);
    }
}

int Main::_card_under(Vec2 p) const {
    if (mode != Mode::play || paused || hand.hand_gone || !g || p.y >= Geo::H) return -1;
    const int n = static_cast<int>(g->hands[me & 1].size());
    // From the right end: a card is drawn over its left neighbour.
    for (int i = n - 1; i >= 0; --i) {
        const Vec2 c = _card_pos(i);
        if (contains({c.x, c.y, CardArt::W, CardArt::H + HOVER_REACH}, p)) return i;
    }
    return -1;
}

void Main::_update_hover() { hand.hover_card = _card_under({shell.mouse[0], shell.mouse[1]}); }

std::string Main::_why_not(CardId id) const { return g ? g->why_not(me, id) : std::string(); }

void Main::_select(int i) {
    if (!_can_act()) return;
    const auto& cards = g->hands[me & 1];
    if (i < 0 || i >= static_cast<int>(cards.size())) return;
    if (const std::string why = _why_not(cards[static_cast<size_t>(i)]); !why.empty()) {
        _say(why + " Clic droit : la garder pour plus tard.", SAY_REFUSED, 4);
        _sfx("error");
        return;
    }
    _play(i);
}

void Main::_play(int i) {
    if (!_can_act()) return;
    line.message_t = 0;
    ActionRecord a = ActionRecord::play(i);
    a.keep = std::vector<int64_t>(hand.keep_sel.begin(), hand.keep_sel.end());
    _execute(me, a);
}

void Main::_pass() {
    if (!_can_act()) return;
    line.message_t = 0;
    ActionRecord a = ActionRecord::pass();
    a.keep = std::vector<int64_t>(hand.keep_sel.begin(), hand.keep_sel.end());
    _execute(me, a);
}

void Main::_pass_click() {
    if (!_can_act()) return;
    hand.keep_mode = false;
    if (hand.pass_armed) {
        _pass();
        return;
    }
    hand.pass_armed = true;
    _say("Passer : " + _pass_txt() +
             ", et l'ennemi ne voit aucune famille (pas de contre). Clique encore pour passer.",
         SAY_ASK, 5);
}

void Main::_cancel() {
    if (hand.advice_card >= 0 || hand.advice_pass) hand.keep_sel = hand.advice_keep_prev;
    if (hand.keep_mode || hand.pass_armed || hand.advice_card >= 0 || hand.advice_pass) line.message_t = 0;
    hand.keep_mode = hand.pass_armed = hand.advice_pass = false;
    hand.advice_card = -1;
}

void Main::_toggle_keep(int i) {
    hand.keep_mode = false;
    if (!_can_act() || i < 0 || i >= static_cast<int>(g->hands[me & 1].size())) return;
    hand.pass_armed = false;
    _toggle_keep_sel(i);
    hand.advice_card = -1;
    hand.advice_pass = false;
    hand.advice_keep_prev = hand.keep_sel;
}

void Main::_toggle_keep_sel(int i) {
    if (!g) return;
    const auto& cards = g->hands[me & 1];
    if (i < 0 || i >= static_cast<int>(cards.size())) return;
    const std::string name = quoted(cards[static_cast<size_t>(i)]);
    auto& sel = hand.keep_sel;
    if (const auto at = std::find(sel.begin(), sel.end(), i); at != sel.end()) {
        sel.erase(at);
        _sfx("tick");
        _say(name + " n'est plus gardée : elle retournera au paquet.", SAY_WAIT, 3);
        return;
    }
    sel.push_back(i);
    const size_t limit = static_cast<size_t>(std::max(1, g->keep_max(me)));
    int dropped = -1;
    while (sel.size() > limit) {
        dropped = sel.front();
        sel.erase(sel.begin());
    }
    _sfx("rope");
    if (dropped >= 0 && dropped < static_cast<int>(cards.size())) {
        _say(name + " gardée, à la place de " + quoted(cards[static_cast<size_t>(dropped)]) + ".", SAY_KEPT, 4);
    } else {
        _say(name + " gardée : elle reste dans ta main au tour suivant. L'ennemi n'en voit que la couleur.",
             SAY_KEPT, 5);
    }
}
