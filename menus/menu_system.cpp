// The menus' immediate-mode widgets: each control registers its click target
// and its place in the keyboard focus while it is drawn, so only what the
// last frame showed can be clicked or focused.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "art/pixel_font.h"
#include "game/main.h"

// Runs the menu frame and turns keys, clicks and typed text into commands. In _draw_menus the
// mouse is first tested against last frame's focus rectangles, then the focus lists are emptied,
// the screen's own draw method refills them through the widgets, and the focus index is brought
// back into range. The input handlers work on the lists that the last draw left behind, and hand a
// control's id to _button, or an id and a direction to _cycle. The place in those lists is a
// control's whole identity for the focus, so drawing order is also the order the arrow keys
// follow. Tips come last in a frame, because the hovered id is found while the controls are drawn.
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

namespace {

constexpr Color INK = MenuArt::PAPER_INK;
constexpr Color ENTRY_LIT = Color{1, 0.86, 0.5, 1};
constexpr Color ENTRY_TXT = Color::rgb(0xf0e2c0);
constexpr Color ENTRY_TXT_ON = Color::rgb(0xfff1c0);
constexpr Color ROW_LIT = Color{0.6, 0.4, 0.15, 0.16};
constexpr Color TIP_TXT = MenuArt::TIP_INK;
constexpr Color PLAQUE_TXT = Color::rgb(0xffe08a);
constexpr Color TABLE_EDGE = Color::rgb(0x2a1a10);
constexpr Color VEIL = Color{0.02, 0.03, 0.06, 0.38};
constexpr double TABLE_Y = 262;
constexpr size_t WRAP_LIMIT = 64;  // texts kept wrapped; more empties the cache

// A negative d shrinks: grown(r, -1) turns a 200 by 20 button into the 198 by 18 area inside its
// frame.
Rect grown(const Rect& r, double d) { return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }
// The baseline that centres a line of the font on a row.
double mid_line(const Rect& r) { return r.y + std::floor(r.h / 2) + 4; }

bool is_up(Key k) { return k == Key::up || k == Key::w || k == Key::z; }
bool is_down(Key k) { return k == Key::down || k == Key::s; }
// Both a and q count as left, as w and z both count as up, so WASD and ZQSD hands work alike.
// _menu_key treats each side key other than right and d as a step back.
bool is_side(Key k) { return k == Key::left || k == Key::right || k == Key::a || k == Key::q || k == Key::d; }
bool is_confirm(Key k) { return k == Key::enter || k == Key::kp_enter || k == Key::space; }
// Backspace is also a back key, which is why _menu_key must deal with the address field before it
// tests this.
bool is_back(Key k) { return k == Key::escape || k == Key::backspace; }

// Keys that type a character of the address: on the address field they
// type (the character arrives as text) and do nothing else.
bool types_address(Key k) {
    // The range tests need the letters, the digits and the keypad digits to be consecutive in Key.
    if (k >= Key::a && k <= Key::z) return true;
    if (k >= Key::d0 && k <= Key::d9) return true;
    if (k >= Key::kp0 && k <= Key::kp9) return true;
    return k == Key::period || k == Key::kp_period || k == Key::minus || k == Key::colon;
}

// Drops the last whole UTF-8 character: continuation bytes go with their
// lead; stray ones, with no lead before them, go one at a time.
void pop_char(std::string& s) {
    if (s.empty()) return;
    const auto cont = [&](size_t i) { return (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
    size_t n = s.size() - 1, back = 0;
    // A UTF-8 character has at most three continuation bytes, so the walk back stops there. For
    // "aé" (61 C3 A9) n goes from 2 to 1, lands on the lead C3, and the resize leaves "a".
    while (n > 0 && cont(n) && back < 3) {
        --n;
        ++back;
    }
    // The walk ended on a byte that leads nothing, so just the last byte goes. For 61 80, n
    // reaches 0 on the plain letter and is set back to 1, which keeps the "a".
    if (back > 0 && static_cast<unsigned char>(s[n]) < 0xC0) n = s.size() - 1;
    s.resize(n);
}

}  // namespace

void Main::_draw_menus() {
    // The layout key: a screen whose controls change with the link or the
    // campaign ship must not take the focus from last frame's rectangles.
    std::string& key = menusys.key;
    // The string lives in menusys and is cleared rather than rebuilt, so its storage can serve
    // again each frame.
    key.clear();
    key += key_of(mode);
    key += '|';
    char page[24];
    // The rules page is part of the key because turning a page changes what lies under the mouse.
    std::snprintf(page, sizeof page, "%d|", menus.rules_page);
    key += page;
    key += _net_key();
    // A peer that connects changes the lobby under the same open link.
    key += net.connected ? "|c" : "|-";
    key += _camp_ship_free() ? "|1" : "|0";
    // Must come before the draw call: it needs last frame's rectangles, and then clears them for
    // the widgets to fill.
    _focus_begin(key);
    menus.hover_id = std::string_view{};
    // A mode with no draw method leaves the focus lists empty, so the keyboard has nothing to act
    // on.
    if (const auto draw = seams(mode).draw) (this->*draw)();
    // The number of controls is known only now. If the old index was past the end, no control was
    // drawn focused in this frame, and the highlight shows from the next one.
    _focus_clamp();
}

void Main::_go_menu(Mode name) {
    if (!demo) {
        // Leaving a match: its boards go with it, and a demonstration sails behind.
        paused = false;
        menus.rules_from_pause = false;
        // The match is left for a menu mode before the demonstration is built; the screen asked
        // for is set just after.
        mode = Mode::title;
        _new_demo();
    }
    mode = name;
    menus.menu_focus = 0;
    menus.reset_armed = false;
    // Picks the furthest stop reached: the first when nothing is won, and the last one when
    // camp_done equals CAMP_STOPS, which would be past the end as an index.
    if (name == Mode::campagne) menus.camp_pick = std::min(settings.camp_done, CAMP_STOPS - 1);
    _demo_preview();
}

// Each screen names its own parent here, as no history of visited screens is kept. A mode without
// a case goes back to the title.
void Main::_menu_back() {
    switch (mode) {
        case Mode::title: return;
        // The same setup screen serves one or two players, so the flag decides which menu it
        // returns to.
        case Mode::duel: _go_menu(menus.duel_for_two ? Mode::multi : Mode::solo); return;
        // Leaving the lobby drops the link and its status text, so the next visit starts from the
        // open state with the default line.
        case Mode::reseau:
            net.close();
            net.status.clear();
            _go_menu(Mode::multi);
            return;
        case Mode::campagne:
        case Mode::histoire: _go_menu(Mode::solo); return;
        case Mode::rules:
            // With a demonstration behind, no match is waiting, so the rules were opened from the
            // menus.
            if (demo) {
                _go_menu(Mode::title);
                return;
            }
            // The rules over a match: back to it, and to the pause board
            // on its "Règles" button when that is where they were opened.
            mode = Mode::play;
            if (menus.rules_from_pause) {
                paused = true;
                menus.menu_focus = 1;
            }
            menus.rules_from_pause = false;
            return;
        // Nothing happens here for these two modes; the end panel's back key is handled in
        // _end_key.
        case Mode::play:
        case Mode::end: return;
        default: _go_menu(Mode::title); return;
    }
}

void Main::_focus_begin(std::string_view key) {
    Menus& mn = menus;
    // An index means the same control only while the layout is the same. With a new key the old
    // rectangles are ignored, and the mouse takes the focus one frame later.
    if (key == mn.focus_key && shell.mouse_active) {
        for (size_t i = 0; i < mn.focus_rects.size(); ++i) {
            if (!contains(mn.focus_rects[i], shell.mouse[0], shell.mouse[1])) continue;
            _hover_focus(static_cast<int>(i));
            // The first rectangle hit wins, in drawing order. When none is hit the focus stays
            // where it was, so moving the mouse off a control does not lose it.
            break;
        }
    }
    if (mn.focus_key != key) mn.focus_key.assign(key.data(), key.size());
    if (mn.focus_ids.capacity() < 32) mn.focus_ids.reserve(32);
    if (mn.focus_rects.capacity() < 32) mn.focus_rects.reserve(32);
    mn.focus_ids.clear();
    mn.focus_rects.clear();
    mn.hover_id = std::string_view{};
}

void Main::_hover_focus(int index) {
    // Called on every frame the mouse rests on a control; without this test the tick would sound
    // each time.
    if (menus.menu_focus == index) return;
    menus.menu_focus = index;
    _sfx("tick");
}

void Main::_focus_clamp() {
    const int n = static_cast<int>(menus.focus_ids.size());
    // An empty list leaves the index alone, so a frame without controls does not reset the focus.
    if (n > 0) menus.menu_focus = std::clamp(menus.menu_focus, 0, n - 1);
}

// Gives the control the next free index and tells the widget whether to draw itself focused. Call
// it once per control, since every call moves the controls after it by one place.
bool Main::_focus_push(const Rect& r, std::string_view id) {
    const int index = static_cast<int>(menus.focus_ids.size());
    menus.focus_ids.emplace_back(id);
    menus.focus_rects.push_back(r);
    return index == menus.menu_focus;
}

// Returns a view of the list's own entry, so it must not be used after the list is cleared. An
// empty result means that no control has the focus.
std::string_view Main::_focused_id() const {
    const int f = menus.menu_focus;
    if (f < 0 || f >= static_cast<int>(menus.focus_ids.size())) return {};
    return menus.focus_ids[static_cast<size_t>(f)].view();
}

void Main::_menu_hand(double x, const Rect& r) {
    const int h = MenuArt::icon_size("main").second;
    // The rounded sine gives -1, 0 or 1, so the hand moves by whole pixels.
    const double bob = std::round(std::sin(6 * t));
    MenuArt::icon(screen.canvas(), "main", std::floor(x), std::floor(r.y + (r.h - h) / 2) + bob);
}

// Finds the wrapped lines by exact text and width, and wraps on a miss. The reference points into
// the cache, and a later miss may clear it: use the lines before asking for another text.
const std::vector<std::string>& Main::_menu_wrap(std::string_view text, double width) {
    auto& wraps = menusys.wraps;
    for (const auto& w : wraps)
        if (w.width == width && w.text == text) return w.lines;
    // The test comes before the insertion, so the cache can reach 65 entries and the next miss
    // empties it. Reserving WRAP_LIMIT + 1 means that push_back never has to move the entries.
    if (wraps.size() > WRAP_LIMIT) wraps.clear();
    if (wraps.capacity() < WRAP_LIMIT + 1) wraps.reserve(WRAP_LIMIT + 1);
    wraps.push_back({std::string(text), width, CardArt::wrap_text(text, width, PixelFont::font())});
    return wraps.back().lines;
}

void Main::_entry(const Rect& r, std::string_view icon, std::string_view label, std::string_view id) {
    Canvas& c = screen.canvas();
    scr.buttons.push_back({r, id});
    const bool on = _focus_push(r, id);
    if (shell.mouse_active && contains(r, shell.mouse[0], shell.mouse[1])) menus.hover_id = id;
    if (on) {
        c.fill_rect(r, ENTRY_LIT.at_alpha(0.16));
        c.fill_rect({r.x, r.y + r.h - 1, r.w, 1}, ENTRY_LIT.at_alpha(0.35));
        _menu_hand(r.x - 18, r);
    }
    const auto [iw, ih] = MenuArt::icon_size(icon);
    // Rounds to 1 while the sine is at or above zero and to 0 otherwise, so the focused icon hops
    // by one pixel.
    const double lift = on ? std::round(0.5 + 0.5 * std::sin(3 * t)) : 0;
    // Centres the icon in a 16-pixel box that starts 4 pixels in: an icon 12 wide is drawn at r.x
    // + 6. The label's fixed offset of 26 thus lines up whatever the icon's size.
    MenuArt::icon(c, icon, std::floor(r.x + 4 + (16 - iw) / 2.0), std::floor(r.y + (r.h - ih) / 2.0) - lift);
    _txt({r.x + 26, mid_line(r)}, label, on ? ENTRY_TXT_ON : ENTRY_TXT);
}

void Main::_wbtn(const Rect& r, std::string_view label, std::string_view id, bool on) {
    Canvas& c = screen.canvas();
    bool focused = false;
    // A button that is off enters neither list: clicks find nothing there, the arrow keys skip it,
    // and the controls drawn after it move up one index.
    if (on) {
        scr.buttons.push_back({r, id});
        focused = _focus_push(r, id);
    }
    // A button that is off still tells why under the mouse.
    if (shell.mouse_active && contains(r, shell.mouse[0], shell.mouse[1])) menus.hover_id = id;
    // Painted from the outside in: an outline one pixel beyond r, the frame on r, then the fill
    // one pixel inside, which would hide the frame if it were larger.
    c.fill_rect(grown(r, 1), CardArt::OUTLINE);
    Pal::frame(c, r, focused ? CardArt::GOLD : on ? Color::rgb(0x6b5a8e) : Color::rgb(0x3b3050));
    c.fill_rect(grown(r, -1), focused ? Color::rgb(0x3d2a63) : on ? Color::rgb(0x2a1d45) : Color::rgb(0x1e1530));
    c.fill_rect({r.x + 1, r.y + 1, r.w - 2, 1}, WHITE.at_alpha(on ? 0.12 : 0.05));
    const Color ink = focused ? CardArt::GOLD : on ? CardArt::TXT : CardArt::DIM.at_alpha(0.6);
    _txt_c(r.x + r.w / 2, mid_line(r), label, ink);
    if (focused) _menu_hand(r.x - 13, r);
}

void Main::_row(const Rect& r, std::string_view label, std::string_view value, std::string_view id) {
    Canvas& c = screen.canvas();
    scr.buttons.push_back({r, id});
    const bool on = _focus_push(r, id);
    if (shell.mouse_active && contains(r, shell.mouse[0], shell.mouse[1])) menus.hover_id = id;
    if (on) {
        c.fill_rect(r, ROW_LIT);
        _menu_hand(r.x - 13, r);
    }
    const double y = mid_line(r), right = r.x + r.w;
    _txt({r.x + 6, y}, label, INK);
    // The value is aligned on the right, leaving 14 pixels for the arrow. With r.x 100, r.w 200
    // and a value 40 wide, it starts at 246, and the arrows stand at 237 and 291.
    const double vx = right - 14 - CardArt::text_w(value);
    _txt({vx, y}, value, on ? MenuArt::ACCENT : MenuArt::SOFT);
    _txt({vx - 9, y}, "‹", INK.at_alpha(0.7));
    _txt({right - 9, y}, "›", INK.at_alpha(0.7));
}

void Main::_choice(const Rect& r, std::string_view icon, std::string_view title, std::string_view text,
                   std::string_view status, std::string_view id) {
    Canvas& c = screen.canvas();
    // The focused card rises; it registers where it is drawn.
    const bool on = static_cast<int>(menus.focus_ids.size()) == menus.menu_focus;
    // The list's size before the push is the index _focus_push is about to give, so the focus is
    // known in time to choose the raised rectangle. Nothing may be pushed between that test and
    // the call.
    const Rect d{r.x, on ? r.y - 3 : r.y, r.w, r.h};
    scr.buttons.push_back({d, id});
    _focus_push(d, id);
    if (shell.mouse_active && contains(d, shell.mouse[0], shell.mouse[1])) menus.hover_id = id;
    MenuArt::parchment(c, d);
    if (on) Pal::frame(c, grown(d, 2), MenuArt::BOX_GOLD.at_alpha(0.6 + 0.3 * std::sin(4 * t)));
    const auto [iw, ih] = MenuArt::icon_size(icon);
    // 48 is the 16-pixel icon box at scale 3, centred across the card.
    const double sx = d.x + std::floor((d.w - 48) / 2), sy = d.y + 12;
    // Centred in its 16-px box, the box tripled.
    MenuArt::icon(c, icon, sx + 3 * std::floor((16 - iw) / 2.0), sy + 3 * std::floor((16 - ih) / 2.0), 3);
    _txt_c(d.x + d.w / 2, d.y + 82, title, MenuArt::ACCENT, 22);
    double y = d.y + 98;
    // Keeps 9 pixels free on each side of the card.
    for (const auto& line : _menu_wrap(text, d.w - 18)) {
        _txt_c(d.x + d.w / 2, y, line, INK.at_alpha(0.9));
        y += 10;
    }
    _txt_c(d.x + d.w / 2, d.y + d.h - 10, status, MenuArt::ACCENT);
}

void Main::_plaque(double cx, double y, std::string_view text) {
    const double w = CardArt::text_w(text, 22) + 40;
    // The left edge is floored so that the board starts on a whole pixel; the text has 20 pixels
    // on either side.
    const Rect r{std::floor(cx - w / 2), y, w, 24};
    MenuArt::board(screen.canvas(), r, y + 2);
    _txt_c(cx, y + 19, text, PLAQUE_TXT, 22);
}

// Covers the screen from TABLE_Y down, so what lies on the table must be drawn afterwards, as the
// lobby does with its return button and foot line.
void Main::_menu_table() {
    Canvas& c = screen.canvas();
    MenuArt::wood_board(c, {0, TABLE_Y, Screen::W, Screen::H - TABLE_Y});
    c.fill_rect({0, TABLE_Y, Screen::W, 2}, TABLE_EDGE);
}

// The veil stops where the table begins, so the table keeps its full colours.
void Main::_dim() { screen.canvas().fill_rect({0, 0, Screen::W, TABLE_Y}, VEIL); }

// Accepts ASCII alone, so casting an accepted character to char loses nothing and the address's
// byte length is also its character count.
bool Main::_address_char(char32_t ch) {
    return (ch >= U'0' && ch <= U'9') || (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z') || ch == U'.' ||
           ch == U'-' || ch == U':';
}

bool Main::_address_takes(char32_t ch) const {
    const std::string& ip = settings.net_ip;
    if (!_address_char(ch) || ip.size() >= ADDRESS_MAX_LEN) return false;
    const char one[2] = {static_cast<char>(ch), 0};
    // Widths add up glyph by glyph: no text is built to measure.
    const double w = CardArt::text_w(ip) + CardArt::text_w(one) + CardArt::text_w("_");
    // The width of "_" is counted too, because the lobby draws that cursor after the text and it
    // must still fit.
    return w <= static_cast<double>(Settings::ADDRESS_MAX_W);
}

void Main::_menu_key(const KeyEvent& k) {
    const std::string_view focused = _focused_id();
    // A held key repeats only where that is harmless and expected: erasing
    // the typed address, and walking the focus up and down. A held Enter,
    // Escape or side step (which saves the settings) acts once.
    if (k.repeat) {
        const bool erasing = mode == Mode::reseau && focused == ADDRESS_ID && k.key == Key::backspace;
        const bool walking = is_up(k.key) || is_down(k.key);
        if (!erasing && !walking) return;
    }
    // Input may change what a tip says without changing the control under it; the new number makes
    // _tip_now build its text again.
    ++menusys.input_seq;
    // The focus and the tips now follow the keyboard. Otherwise a mouse resting on a control would
    // take the focus back on the next frame.
    shell.mouse_active = false;

    // 1. Typing the address.
    if (mode == Mode::reseau && focused == ADDRESS_ID) {
        if (k.key == Key::backspace) {
            if (!settings.net_ip.empty()) {
                pop_char(settings.net_ip);
                _save_record();
            }
            // Returns even when the address is already empty, or one backspace too many would
            // count as a back key and leave the lobby.
            return;
        }
        if (k.key == Key::enter || k.key == Key::kp_enter) {
            _sfx("click");
            _button("rejoindre");
            return;
        }
        // Without this, typing a letter such as s, z or q would also move the focus. Escape and
        // the arrows are not in the set and still work from the field.
        if (types_address(k.key)) return;  // its character comes as text
    }

    // 2.
    if (is_back(k.key)) {
        // The title has no parent, so the key is dropped before the click sounds.
        if (mode == Mode::title) return;
        _sfx("click");
        _menu_back();
        return;
    }

    const int n = static_cast<int>(menus.focus_ids.size());
    const auto step_focus = [&](int d) {
        if (n == 0) return;
        // The % of a negative number is negative in C++, hence the added n: with 5 controls, a
        // step of -1 from 0 gives (-1 + 5) % 5 = 4, the last one.
        menus.menu_focus = ((menus.menu_focus + d) % n + n) % n;
        // Moving away disarms the reset, so it cannot stay armed behind another control.
        menus.reset_armed = false;
        _sfx("tick");
    };
    // 3.
    if (is_up(k.key)) return step_focus(-1);
    if (is_down(k.key)) return step_focus(1);

    // 4.
    if (is_side(k.key)) {
        const int d = k.key == Key::right || k.key == Key::d ? 1 : -1;
        // Tested before the campaign branch, which would otherwise take the side key to change the
        // stop instead of the ship.
        if (focused == "navire_camp") {
            _cycle(focused, d);
        } else if (mode == Mode::campagne) {
            menus.reset_armed = false;
            const int top = std::min(settings.camp_done, CAMP_STOPS - 1);
            // The pick stops at both ends instead of wrapping: with two stops done the choices are
            // 0, 1 and 2. The tick sounds only when the pick really moves.
            const int pick = std::clamp(menus.camp_pick + d, 0, std::max(0, top));
            if (pick != menus.camp_pick) {
                menus.camp_pick = pick;
                _sfx("tick");
            }
        } else if (mode == Mode::solo || mode == Mode::multi || mode == Mode::end || mode == Mode::rules ||
                   (mode == Mode::histoire && focused != "navire_hist")) {
            // On these screens the side keys walk the focus like up and down; in the story mode
            // the ship row is the exception and changes its value below.
            step_focus(d);
        } else if (!focused.empty()) {
            _cycle(focused, d);
        }
        return;
    }

    // 5.
    if (is_confirm(k.key) && !focused.empty()) {
        // The id may leave this screen: keep it past the lists' next clear.
        const InlineText<31> id = focused;
        _sfx("click");
        _button(id.view());
    }
}

// Gives the first button hit, in list order, the same rule as _focus_begin uses for overlapping
// rectangles, or -1 for none.
int Main::_button_at(double x, double y) const {
    for (size_t i = 0; i < scr.buttons.size(); ++i)
        if (contains(scr.buttons[i].r, x, y)) return static_cast<int>(i);
    return -1;
}

void Main::_menu_click(const MouseButtonEvent& m) {
    // The position is stored for every button pressed, but only button 1 goes on to act.
    shell.mouse = {m.x, m.y};
    if (m.button != 1) return;
    ++menusys.input_seq;
    const int i = _button_at(m.x, m.y);
    if (i < 0) return;
    // The command may empty the list: keep its id.
    const InlineText<31> id = scr.buttons[static_cast<size_t>(i)].id;
    _sfx("click");
    _button(id.view());
}

void Main::_menu_text(std::string_view utf8) {
    if (mode != Mode::reseau || _focused_id() != ADDRESS_ID) return;
    ++menusys.input_seq;
    bool changed = false;
    // The loop has no step of its own: utf8_next moves i past each character it reads.
    for (size_t i = 0; i < utf8.size();) {
        const char32_t ch = utf8_next(utf8, i);
        // Each character is tested against the address as it stands, with those just added. A
        // refused one is skipped and the rest still count, so "1é2" adds "12" if there is room.
        if (!_address_takes(ch)) continue;
        settings.net_ip += static_cast<char>(ch);
        changed = true;
    }
    // One save covers the whole text event, and none is made when nothing was accepted.
    if (changed) _save_record();
}

// With the keyboard in use the focused control names the tip; with the mouse, or when nothing has
// the focus, it is the hovered one.
std::string_view Main::_tip_id() const {
    if (!shell.mouse_active) {
        const std::string_view f = _focused_id();
        if (!f.empty()) return f;
    }
    return menus.hover_id.view();
}

std::string Main::_menu_tip() const {
    const std::string_view id = _tip_id();
    if (id.empty()) return {};
    return _menu_tip_of(id);
}

// Keeps one tip and rebuilds it when a compared value differs. If _menu_tip_of comes to depend on
// something else, that must join the comparison and the copies below, or change input_seq, or an
// old text will stay on show.
const std::string& Main::_tip_now() {
    const std::string_view id = _tip_id();
    auto& c = menusys.tip;
    const bool same = c.valid && c.id == id && c.mode == mode && c.kind == game_kind && c.armed == menus.reset_armed &&
                      c.paused == paused && c.curtain == curtain && c.demo == demo && c.match_gen == match_gen &&
                      c.input_seq == menusys.input_seq;
    if (!same) {
        c.valid = true;
        c.id = id;
        c.mode = mode;
        c.kind = game_kind;
        c.armed = menus.reset_armed;
        c.paused = paused;
        c.curtain = curtain;
        c.demo = demo;
        c.match_gen = match_gen;
        c.input_seq = menusys.input_seq;
        if (id.empty()) c.text.clear();
        else c.text = _menu_tip_of(id);
    }
    return c.text;
}

// A tip takes the place of the default text, and col applies to that default alone. Call it after
// the controls are drawn, since hover_id is filled by them.
void Main::_foot(std::string_view def, double cx, double y, const Color& col) {
    const std::string& tip = _tip_now();
    if (!tip.empty()) _txt_c(cx, y, tip, TIP_TXT);
    else if (!def.empty()) _txt_c(cx, y, def, col);
}

void Main::_tip_under(double y) {
    const std::string& tip = _tip_now();
    if (tip.empty()) return;
    // The box fits its text, with 6 pixels on each side, around x = 320: a tip 100 wide gives a
    // box 112 wide starting at 264.
    const double w = CardArt::text_w(tip) + 12;
    const Rect r{std::floor(320 - w / 2), y, w, 14};
    _panel(r, 0.94);
    _txt({r.x + 6, r.y + 10}, tip, TIP_TXT);
}

void Main::_end_foot() {
    // The figures and graphs name what the mouse is over in the panel's own record.
    if (menus.hover_id.empty() && !endp.hover_id.empty()) menus.hover_id = endp.hover_id;
    // What a button of the panel just said ("Copié : …") shows over the tips
    // while it lasts: the mouse still rests on that button.
    if (endp.t0 && line.message_t > 0 && !line.message.empty() && line.message_start >= *endp.t0)
        _txt_c(320, 310, line.message, line.message_col);
    else
        _foot("", 320, 310);
    _focus_clamp();
}

void Main::_end_click(const MouseButtonEvent& e) { _menu_click(e); }

void Main::_end_key(const KeyEvent& k) {
    // Drops all repeats, including the up and down keys that _menu_key would let through.
    if (k.repeat) return;
    // Needed here because the back keys return before _menu_key is reached. Other keys count
    // twice, which does no harm, as the number is only compared for equality.
    ++menusys.input_seq;
    if (is_back(k.key)) {
        // A reward still to choose holds the panel.
        if (_reward_pending()) return;
        _sfx("click");
        // Both are needed: a story match whose story state is gone goes back to the menu instead
        // of on to the next part.
        const bool story = game_kind == GameKind::histoire && settings.story_st.has_value();
        _button(story ? "hist_suite" : "menu");
        return;
    }
    _menu_key(k);
}
