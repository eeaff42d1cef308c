// The menus' immediate-mode widgets: what a frame registers, the keyboard
// table on both layouts, the focus that follows the mouse only while the
// layout holds, the back steps, the address field and the widgets' pixels.
// The layouts here are drawn by the test itself, so that the screens'
// own controls stay out of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "fake_host.h"
#include "game/main.h"
#include "main_fixture.h"

namespace {

KeyEvent key(Key k) { return KeyEvent{k, k, false, false, false, false}; }

struct Control {
    std::string id;
    Rect r;
};

// Three buttons in a column, as a screen lays its controls out.
std::vector<Control> column(int n = 3) {
    std::vector<Control> out;
    for (int i = 0; i < n; ++i) out.push_back({"essai_" + std::to_string(i), {260, 60.0 + 30 * i, 120, 20}});
    return out;
}

struct MenuSystem : MainWithSounds {
    void SetUp() override {
        MainWithSounds::SetUp();
        m.demo = true;
        m.mode = Mode::title;
    }
    // One frame of a layout under a layout key, as the redraw runs a screen.
    void frame(const std::vector<Control>& cs, std::string_view layout = "essai") {
        m.screen.begin_frame({0, 0, 0, 1});
        m.scr.clear();
        m._focus_begin(layout);
        for (const auto& c : cs) m._wbtn(c.r, c.id, c.id);
        m._focus_clamp();
    }
    void mouse_to(double x, double y) {
        m.shell.mouse = {x, y};
        m.shell.mouse_active = true;
    }
    int ticks() const { return static_cast<int>(std::count(sounds.played.begin(), sounds.played.end(), "tick")); }
    Rgba8 px(int x, int y) const { return m.screen.image().get(x, y); }
};

// The keyboard table: each key on each kind of screen, from the focus on the
// first (or given) of three controls.
TEST_F(MenuSystem, KeyTable) {
    struct Case {
        const char* what;
        Mode mode;
        Key k;
        int from;
        int focus;           // after the key
        const char* sound;   // the one sound played, "" for none
    };
    const std::vector<Case> cases = {
        {"Up wraps from the first to the last", Mode::options, Key::up, 0, 2, "tick"},
        {"W is up", Mode::options, Key::w, 1, 0, "tick"},
        {"Z is up (AZERTY)", Mode::options, Key::z, 1, 0, "tick"},
        {"Down wraps from the last to the first", Mode::options, Key::down, 2, 0, "tick"},
        {"S is down", Mode::options, Key::s, 0, 1, "tick"},
        {"Left moves the focus on the solo screen", Mode::solo, Key::left, 0, 2, "tick"},
        {"Q is left (AZERTY)", Mode::solo, Key::q, 1, 0, "tick"},
        {"A is left", Mode::multi, Key::a, 1, 0, "tick"},
        {"Right wraps on the multiplayer screen", Mode::multi, Key::right, 2, 0, "tick"},
        {"D is right on the rules", Mode::rules, Key::d, 0, 1, "tick"},
        {"Right on the story pages", Mode::histoire, Key::right, 0, 1, "tick"},
        {"Left on the duel settings steps the option, not the focus", Mode::duel, Key::left, 1, 1, ""},
        {"Right on the options steps the option", Mode::options, Key::right, 0, 0, ""},
        {"Enter activates", Mode::options, Key::enter, 1, 1, "click"},
        {"keypad Enter activates", Mode::options, Key::kp_enter, 1, 1, "click"},
        {"Space activates", Mode::solo, Key::space, 2, 2, "click"},
        {"a key of no use does nothing", Mode::options, Key::x, 1, 1, ""},
        {"Escape on the title does nothing", Mode::title, Key::escape, 1, 1, ""},
        {"Backspace on the title does nothing", Mode::title, Key::backspace, 1, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.mode = c.mode;
        m.menus.menu_focus = c.from;
        frame(column());
        sounds.played.clear();
        m.shell.mouse_active = true;
        m.key_down(key(c.k));
        EXPECT_EQ(m.mode, c.mode);
        EXPECT_EQ(m.menus.menu_focus, c.focus);
        EXPECT_FALSE(m.shell.mouse_active) << "every key hands the focus to the keyboard";
        const std::vector<std::string> want = *c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{};
        EXPECT_EQ(sounds.played, want);
    }
}

// Escape and Backspace take each screen's back step, with a click.
TEST_F(MenuSystem, BackStepOfEachScreen) {
    struct Case {
        Mode from;
        bool for_two;
        Key k;
        Mode to;
    };
    const std::vector<Case> cases = {
        {Mode::solo, false, Key::escape, Mode::title},      {Mode::multi, false, Key::backspace, Mode::title},
        {Mode::options, false, Key::escape, Mode::title},   {Mode::hauts, false, Key::escape, Mode::title},
        {Mode::rules, false, Key::escape, Mode::title},     {Mode::duel, false, Key::escape, Mode::solo},
        {Mode::duel, true, Key::backspace, Mode::multi},    {Mode::campagne, false, Key::escape, Mode::solo},
        {Mode::histoire, false, Key::backspace, Mode::solo}, {Mode::reseau, false, Key::escape, Mode::multi},
        {Mode::title, false, Key::escape, Mode::title},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(key_of(c.from)) + (c.for_two ? " for two" : ""));
        m.mode = c.from;
        m.menus.duel_for_two = c.for_two;
        m.menus.menu_focus = 2;
        m.menus.reset_armed = true;
        m.net.status = "Connexion impossible.";
        frame(column());
        sounds.played.clear();
        m.key_down(key(c.k));
        EXPECT_EQ(m.mode, c.to);
        EXPECT_TRUE(m.demo);
        if (c.from == Mode::title) {
            EXPECT_TRUE(sounds.played.empty());
            continue;
        }
        EXPECT_EQ(sounds.played, std::vector<std::string>{"click"});
        EXPECT_EQ(m.menus.menu_focus, 0) << "a new screen starts on its first control";
        EXPECT_FALSE(m.menus.reset_armed);
        if (c.from == Mode::reseau) {
            EXPECT_EQ(m.net.status, "") << "leaving the lobby clears its status";
        }
    }
}

// The rules over a match go back to the match, and to the pause board on its
// "Règles" button when they were opened from it.
TEST_F(MenuSystem, BackFromTheMatchRules) {
    start_duel(m, 4242, 0);
    for (const bool from_pause : {false, true}) {
        SCOPED_TRACE(from_pause ? "from the pause board" : "from the match buttons");
        m.mode = Mode::rules;
        m.paused = false;
        m.menus.rules_from_pause = from_pause;
        m.menus.menu_focus = 3;
        frame(column());
        m.key_down(key(Key::escape));
        EXPECT_EQ(m.mode, Mode::play);
        EXPECT_FALSE(m.demo);
        EXPECT_EQ(m.paused, from_pause);
        if (from_pause) {
            EXPECT_EQ(m.menus.menu_focus, 1);
        }
        EXPECT_FALSE(m.menus.rules_from_pause);
    }
}

// Leaving a match for a menu restarts the demonstration and drops the boards.
TEST_F(MenuSystem, GoingToAMenuFromAMatch) {
    start_duel(m, 4242, 0);
    m.paused = true;
    m.menus.menu_focus = 3;
    m.menus.reset_armed = true;
    m.settings.camp_done = 8;
    m._go_menu(Mode::campagne);
    EXPECT_TRUE(m.demo);
    EXPECT_FALSE(m.paused) << "a frozen demonstration would never play";
    EXPECT_EQ(m.mode, Mode::campagne);
    EXPECT_EQ(m.menus.menu_focus, 0);
    EXPECT_FALSE(m.menus.reset_armed);
    EXPECT_EQ(m.menus.camp_pick, 7) << "the chart opens on the next stop, at most the eighth";
    m.settings.camp_done = 3;
    m._go_menu(Mode::campagne);
    EXPECT_EQ(m.menus.camp_pick, 3);
}

// On the chart Left and Right walk the stops, never past the first one not
// yet taken nor past the eighth.
TEST_F(MenuSystem, ChartStopsClampToTheNextOneToTake) {
    for (const int done : {3, 8, 0}) {
        SCOPED_TRACE(done);
        m.settings.camp_done = done;
        m._go_menu(Mode::campagne);
        m.menus.camp_pick = 0;
        frame(column());
        for (int i = 0; i < 10; ++i) m.key_down(key(Key::right));
        EXPECT_EQ(m.menus.camp_pick, std::min(done, 7));
        EXPECT_EQ(m.menus.menu_focus, 0) << "the stops move, not the focus";
        sounds.played.clear();
        for (int i = 0; i < 10; ++i) m.key_down(key(i % 2 ? Key::a : Key::q));
        EXPECT_EQ(m.menus.camp_pick, 0);
        EXPECT_EQ(ticks(), std::min(done, 7)) << "a tick only when the stop changed";
    }
    // With the focus on the campaign ship the keys choose the ship instead.
    m.settings.camp_done = 3;
    m._go_menu(Mode::campagne);
    m.menus.camp_pick = 1;
    frame({{"navire_camp", {20, 270, 120, 18}}, {"retour", {20, 300, 96, 18}}});
    m.key_down(key(Key::right));
    EXPECT_EQ(m.menus.camp_pick, 1);
}

// On the story pages the ship choice takes Left and Right; elsewhere they move the focus.
TEST_F(MenuSystem, StoryShipTakesLeftAndRight) {
    m.mode = Mode::histoire;
    frame({{"hist_go", {20, 200, 120, 18}}, {"navire_hist", {20, 230, 120, 18}}, {"retour", {20, 300, 96, 18}}});
    m.key_down(key(Key::right));
    EXPECT_EQ(m.menus.menu_focus, 1);
    frame({{"hist_go", {20, 200, 120, 18}}, {"navire_hist", {20, 230, 120, 18}}, {"retour", {20, 300, 96, 18}}});
    m.key_down(key(Key::right));
    EXPECT_EQ(m.menus.menu_focus, 1) << "Right chooses the ship";
}

// An armed destructive button is disarmed by every focus move and screen change.
TEST_F(MenuSystem, FocusMovesAndScreenChangesDisarm) {
    struct Case {
        Mode mode;
        Key k;
    };
    for (const auto& c : std::vector<Case>{{Mode::options, Key::up},
                                           {Mode::options, Key::down},
                                           {Mode::solo, Key::left},
                                           {Mode::multi, Key::d},
                                           {Mode::campagne, Key::right}}) {
        SCOPED_TRACE(std::string(key_of(c.mode)));
        m.mode = c.mode;
        frame(column());
        m.menus.reset_armed = true;
        m.key_down(key(c.k));
        EXPECT_FALSE(m.menus.reset_armed);
    }
    m.mode = Mode::options;
    m.menus.reset_armed = true;
    m._go_menu(Mode::title);
    EXPECT_FALSE(m.menus.reset_armed);
}

// The menus' layout key names the screen, the rules page and the link, so a
// peer that connects never moves the focus by last frame's rectangles.
TEST_F(MenuSystem, LayoutKeyFollowsScreenPageAndLink) {
    std::vector<std::string> keys;
    const auto key_now = [&] {
        m.redraw();
        keys.push_back(m.menus.focus_key);
    };
    m.mode = Mode::reseau;
    key_now();
    key_now();
    m.menus.rules_page = 1;
    key_now();
    m.net.connected = true;
    key_now();
    m.net.connected = false;
    m.mode = Mode::multi;
    key_now();
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(keys[0].rfind("reseau", 0), 0u) << keys[0];
    for (size_t i = 2; i < keys.size(); ++i) EXPECT_NE(keys[i], keys[i - 1]) << i;
}

// The footer's tip is the hovered id's, or the focused one's once the keys
// lead; it follows the armed state and every setting a key changes, though
// a frame that changes nothing builds no text.
TEST_F(MenuSystem, TipFollowsHoverFocusAndState) {
    const std::vector<Control> cs = {{"effacer", {226, 180, 188, 20}}, {"opt_niveau", {204, 62, 232, 20}}};
    m.mode = Mode::options;
    mouse_to(300, 190);
    frame(cs);
    EXPECT_EQ(m._tip_id(), "effacer");
    EXPECT_EQ(m._tip_now(), m._menu_tip());
    const std::string first = m._tip_now();
    m.menus.reset_armed = true;
    EXPECT_NE(m._tip_now(), first) << "the armed button tells to click again";
    EXPECT_EQ(m._tip_now(), m._menu_tip());
    m.menus.reset_armed = false;

    m.key_down(key(Key::down));  // the keys lead: the focus gives the tip
    frame(cs);
    EXPECT_EQ(m._tip_id(), "opt_niveau");
    const std::string before = m._tip_now();
    EXPECT_EQ(before, m._menu_tip());
    m.key_down(key(Key::right));
    EXPECT_NE(m._tip_now(), before) << "a key that steps the level renews the tip";
    EXPECT_EQ(m._tip_now(), m._menu_tip());
    mouse_to(0, 0);
    frame(cs);
    EXPECT_EQ(m._tip_id(), "");
    EXPECT_EQ(m._tip_now(), "");
}

// With no control on screen the keys move nothing and play nothing.
TEST_F(MenuSystem, EmptyLayoutTakesNoFocusKey) {
    m.mode = Mode::options;
    m.menus.menu_focus = 0;
    frame({});
    for (const Key k : {Key::up, Key::down, Key::enter, Key::space}) m.key_down(key(k));
    EXPECT_EQ(m.menus.menu_focus, 0);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(m._focused_id(), "");
}

// The control under an active mouse takes the focus at the next frame, with a
// tick; keys then move it freely until the mouse moves again; a layout that
// changed in between never moves it by last frame's rectangles.
TEST_F(MenuSystem, HoverTakesTheFocusOnlyWhileTheLayoutHolds) {
    const auto cs = column();
    m.mode = Mode::options;
    frame(cs);
    mouse_to(300, 100);  // over the second button
    frame(cs);
    EXPECT_EQ(m.menus.menu_focus, 1);
    EXPECT_EQ(ticks(), 1);
    EXPECT_EQ(m.menus.hover_id, "essai_1");
    frame(cs);
    EXPECT_EQ(ticks(), 1) << "no tick while the focus stays";

    m.key_down(key(Key::down));
    frame(cs);
    frame(cs);
    EXPECT_EQ(m.menus.menu_focus, 2) << "the mouse resting on a button leaves the keys the focus";
    EXPECT_EQ(m.menus.hover_id, "") << "an inactive mouse hovers nothing";

    mouse_to(300, 101);  // the mouse moves again
    frame(cs);
    EXPECT_EQ(m.menus.menu_focus, 1);

    // The layout changes under the mouse: the new one draws first.
    m.key_down(key(Key::down));
    mouse_to(300, 101);
    frame(cs, "autre");
    EXPECT_EQ(m.menus.menu_focus, 2);
    frame(cs, "autre");
    EXPECT_EQ(m.menus.menu_focus, 1) << "the next frame of the same layout follows the mouse";
}

// Where two click targets overlap, the first drawn takes the click; an off
// button registers nothing.
TEST_F(MenuSystem, FirstDrawnWinsAClick) {
    m.mode = Mode::options;
    m.screen.begin_frame({0, 0, 0, 1});
    m.scr.clear();
    m._focus_begin("essai");
    m._wbtn({100, 100, 100, 20}, "Dessus", "dessus");
    m._wbtn({150, 110, 100, 20}, "Dessous", "dessous");
    m._wbtn({300, 100, 100, 20}, "Éteint", "eteint", false);
    m._focus_clamp();
    ASSERT_EQ(m.scr.buttons.size(), 2u);
    EXPECT_EQ(m.menus.focus_ids.size(), 2u);
    const auto hit = [&](double x, double y) {
        const int i = m._button_at(x, y);
        return i < 0 ? std::string("-") : m.scr.buttons[static_cast<size_t>(i)].id.str();
    };
    EXPECT_EQ(hit(170, 115), "dessus");
    EXPECT_EQ(hit(220, 125), "dessous");
    EXPECT_EQ(hit(320, 110), "-");
    EXPECT_EQ(hit(99, 105), "-");
    sounds.played.clear();
    m.mouse_down({320, 110, 1});
    EXPECT_TRUE(sounds.played.empty()) << "nothing to click on an off button";
    m.mouse_down({170, 115, 3});
    EXPECT_TRUE(sounds.played.empty()) << "a right click is no click";
    m.mouse_down({170, 115, 1});
    EXPECT_EQ(sounds.played, std::vector<std::string>{"click"});
}

// The lobby's address field: what may be typed, the 40 characters, the width
// with the cursor, Backspace by whole characters, and the keys that type.
struct AddressField : MenuSystem {
    void SetUp() override {
        MenuSystem::SetUp();
        m.mode = Mode::reseau;
        m.settings.net_ip.clear();
        field();
    }
    void field() { frame({{"heberger", {220, 66, 200, 20}}, {"ip", {220, 108, 200, 18}}, {"rejoindre", {220, 132, 200, 20}}}); }
    void focus_ip() {
        m.menus.menu_focus = 1;
        field();
    }
};

TEST_F(AddressField, TypesOnlyAddressCharacters) {
    focus_ip();
    m.text_input("192.168.1.12");
    m.text_input("/ é,;_!");
    m.text_input("\xFF\xC3\xE2\x82");  // not UTF-8
    m.text_input("１");                  // a digit, but not one the address takes
    m.text_input("fe80::1-A");
    EXPECT_EQ(m.settings.net_ip, "192.168.1.12fe80::1-A");
}

TEST_F(AddressField, RefusesTheFortyFirstCharacter) {
    focus_ip();
    for (int i = 0; i < 41; ++i) m.text_input("1");
    EXPECT_EQ(m.settings.net_ip, std::string(40, '1'));
}

TEST_F(AddressField, RefusesWhatWouldPassTheWidthWithTheCursor) {
    focus_ip();
    for (int i = 0; i < 40; ++i) m.text_input("W");
    const std::string& ip = m.settings.net_ip;
    ASSERT_LT(ip.size(), 40u) << "wide letters meet the width first";
    EXPECT_LE(CardArt::text_w(ip + "_"), 188);
    EXPECT_GT(CardArt::text_w(ip + "W_"), 188);
    // The cursor has a width of its own: the limit counts it.
    EXPECT_GT(CardArt::text_w("_"), 0);
    EXPECT_GT(CardArt::text_w(ip + "W"), CardArt::text_w(ip));
}

TEST_F(AddressField, TextGoesNowhereWithoutTheFocus) {
    m.text_input("10.0.0.1");
    EXPECT_EQ(m.settings.net_ip, "");
    m.mode = Mode::multi;
    m.menus.menu_focus = 1;
    field();
    m.text_input("10.0.0.1");
    EXPECT_EQ(m.settings.net_ip, "") << "only the lobby types an address";
}

TEST_F(AddressField, BackspaceDeletesAWholeCharacterAndStays) {
    focus_ip();
    m.settings.net_ip = "10.0.0.1";
    m.key_down(key(Key::backspace));
    EXPECT_EQ(m.settings.net_ip, "10.0.0.");
    EXPECT_EQ(m.mode, Mode::reseau);
    // A character of several bytes goes whole, so the text stays UTF-8.
    m.settings.net_ip = "1é";
    m.key_down(key(Key::backspace));
    EXPECT_EQ(m.settings.net_ip, "1");
    m.settings.net_ip = "2\xF0\x9F\x9A\xA2";
    m.key_down(key(Key::backspace));
    EXPECT_EQ(m.settings.net_ip, "2");
    m.settings.net_ip = "12\x80";  // a stray byte goes alone
    m.key_down(key(Key::backspace));
    EXPECT_EQ(m.settings.net_ip, "12");
    for (int i = 0; i < 3; ++i) m.key_down(key(Key::backspace));
    EXPECT_EQ(m.settings.net_ip, "");
    EXPECT_EQ(m.mode, Mode::reseau) << "an empty field still takes Backspace";
    // With the focus elsewhere Backspace is the back step.
    m.menus.menu_focus = 0;
    field();
    m.key_down(key(Key::backspace));
    EXPECT_EQ(m.mode, Mode::multi);
}

// Holding Backspace clears the address, held arrows walk the focus; a held
// letter types (as text), a held Enter or Escape acts only when pressed.
TEST_F(AddressField, HeldKeysRepeatOnlyWhereThatIsWanted) {
    focus_ip();
    m.settings.net_ip = "10.0.0.1";
    KeyEvent held = key(Key::backspace);
    held.repeat = true;
    m.key_down(key(Key::backspace));
    for (int i = 0; i < 3; ++i) m.key_down(held);
    EXPECT_EQ(m.settings.net_ip, "10.0");
    held.key = held.phys = Key::w;
    m.key_down(held);
    EXPECT_EQ(m.menus.menu_focus, 1) << "a held W types, its letter comes as text";
    held.key = held.phys = Key::down;
    m.key_down(held);
    EXPECT_EQ(m.menus.menu_focus, 2);
    field();
    held.key = held.phys = Key::enter;
    m.key_down(held);
    EXPECT_FALSE(m.net.peer()) << "a held Enter on Rejoindre joins only when pressed";
    field();
    held.key = held.phys = Key::escape;
    m.key_down(held);
    EXPECT_EQ(m.mode, Mode::reseau) << "a held Escape does not go back";
}

TEST_F(AddressField, LettersTypeInsteadOfMovingTheFocus) {
    focus_ip();
    for (const Key k : {Key::w, Key::z, Key::s, Key::a, Key::q, Key::d, Key::d1, Key::kp4, Key::period, Key::colon}) {
        m.key_down(key(k));
        EXPECT_EQ(m.menus.menu_focus, 1);
    }
    EXPECT_TRUE(sounds.played.empty());
    // The arrows still move it, and Enter joins.
    m.key_down(key(Key::enter));
    EXPECT_EQ(sounds.played, std::vector<std::string>{"click"});
    EXPECT_EQ(m.mode, Mode::reseau);
    m.key_down(key(Key::down));
    EXPECT_EQ(m.menus.menu_focus, 2);
}

// The typed address is saved with the settings.
TEST_F(AddressField, TypedAddressIsStored) {
    focus_ip();
    m.text_input("10.1.2.3");
    const auto back = Settings::load(host.data_folder());
    EXPECT_EQ(back.net_ip, "10.1.2.3");
}

// The end panel: its buttons take the focus under the key "fin…", Left and
// Right move it, and Escape leads to the menu, or to the story after a story
// fight, but not while a reward waits to be chosen.
struct EndPanelKeys : MenuSystem {
    void SetUp() override {
        MenuSystem::SetUp();
        start_duel(m, 4242, 0);
        m.g->winner = 0;
        m.g->end_reason = "coule";
        m.shown = std::make_unique<GameState>(m.g->clone());
        m.mode = Mode::end;
        m.menus.menu_focus = 4;  // left over from the pause board
        draw();
    }
    void draw() {
        m.screen.begin_frame({0, 0, 0, 1});
        m.scr.clear();
        m._draw_end();
    }
};

TEST_F(EndPanelKeys, ButtonsTakeTheFocus) {
    EXPECT_EQ(m.menus.focus_key, "fin|0|");
    ASSERT_EQ(m.menus.focus_ids.size(), 2u);
    EXPECT_EQ(m.menus.focus_ids[0], "rejouer");
    EXPECT_EQ(m.menus.focus_ids[1], "menu");
    EXPECT_EQ(m.menus.menu_focus, 0) << "the panel opens on its first button";
    m.key_down(key(Key::right));
    EXPECT_EQ(m.menus.menu_focus, 1);
    m.key_down(key(Key::d));
    EXPECT_EQ(m.menus.menu_focus, 0);
    m.key_down(key(Key::up));
    EXPECT_EQ(m.menus.menu_focus, 1);
    draw();
    // The focused button is framed in gold.
    EXPECT_EQ(px(330, 230), (Rgba8{0xf5, 0xd0, 0x61, 255}));
    EXPECT_EQ(px(210, 230), (Rgba8{0x6b, 0x5a, 0x8e, 255}));
}

TEST_F(EndPanelKeys, EscapeLeavesButNotBeforeTheReward) {
    m.game_kind = GameKind::campagne;
    m.settings.camp_offer = {"mortier", "rames", "gaffe"};
    m.settings.camp_picked.clear();
    m.settings.camp_coque = 20;
    ASSERT_TRUE(m._reward_pending());
    draw();
    EXPECT_EQ(m.menus.focus_key, "fin|3|");
    EXPECT_EQ(m.menus.focus_ids.size(), 4u) << "three cards to take and the repair";
    sounds.played.clear();
    m.key_down(key(Key::escape));
    m.key_down(key(Key::backspace));
    EXPECT_TRUE(sounds.played.empty()) << "the reward holds the panel";
    EXPECT_EQ(m.mode, Mode::end);
    m.settings.camp_picked = "rames";
    draw();
    EXPECT_EQ(m.menus.focus_key, "fin|3|rames") << "a new layout once the card is taken";
    m.key_down(key(Key::escape));
    EXPECT_EQ(sounds.played, std::vector<std::string>{"click"});
}

// The panel's keys reach the commands: Enter on the first button sails
// again, Escape leaves for the title.
TEST_F(EndPanelKeys, EnterSailsAgainAndEscapeLeaves) {
    const std::string ended = m.g->signature();
    m.key_down(key(Key::enter));
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_FALSE(m.demo);
    EXPECT_NE(m.g->signature(), ended) << "a new sea";
    m.g->winner = 1;
    m.g->end_reason = "butin";
    m.mode = Mode::end;
    m.endp = {};
    draw();
    m.key_down(key(Key::backspace));
    EXPECT_EQ(m.mode, Mode::title);
    EXPECT_TRUE(m.demo);
}

// A click on the panel takes the first drawn button under it.
TEST_F(EndPanelKeys, ClickOnMenuLeaves) {
    m.mouse_down({335, 235, 1});
    EXPECT_EQ(m.mode, Mode::title);
    EXPECT_TRUE(m.demo);
}

// A focused choice card rises by 3 px and registers where it is drawn; the
// others stay put.
TEST_F(MenuSystem, ChoiceRisesAndRegistersWhereDrawn) {
    m.menus.menu_focus = 1;
    m.screen.begin_frame({0, 0, 0, 1});
    m.scr.clear();
    m._focus_begin("essai");
    for (int i = 0; i < 3; ++i)
        m._choice({16 + 154.0 * i, 46, 142, 176}, "carte", "Campagne", "Huit capitaines à vaincre.", "Escale 1 sur 8",
                  "essai_" + std::to_string(i));
    m._focus_clamp();
    ASSERT_EQ(m.scr.buttons.size(), 3u);
    EXPECT_EQ(m.scr.buttons[0].r.y, 46);
    EXPECT_EQ(m.scr.buttons[1].r.y, 43);
    EXPECT_EQ(m.scr.buttons[2].r.y, 46);
    EXPECT_EQ(m.menus.focus_rects[1].y, 43);
    // The gold frame 2 px outside the raised card, none round the others.
    const Rgba8 gold = px(170 - 2, 43 + 60), none = px(16 - 2, 46 + 60);
    EXPECT_GT(gold.r, 100);
    EXPECT_GT(gold.g, 80);
    EXPECT_EQ(none, (Rgba8{0, 0, 0, 255}));
}

// The wooden table covers the bottom strip under a dark line; the veil
// darkens the scene above it only.
TEST_F(MenuSystem, TableAndVeil) {
    m.screen.begin_frame({1, 1, 1, 1});
    m._dim();
    m._menu_table();
    const Rgba8 veiled = px(5, 5), line = px(300, 263), wood = px(300, 300);
    EXPECT_LT(veiled.r, 200);
    EXPECT_GT(veiled.r, 120);
    EXPECT_EQ(line, (Rgba8{0x2a, 0x1a, 0x10, 255}));
    EXPECT_GT(wood.r, wood.b + 40) << "wood, not the veil";
    m.screen.begin_frame({1, 1, 1, 1});
    m._dim();
    EXPECT_EQ(px(5, 262), (Rgba8{255, 255, 255, 255})) << "the veil stops at the table";
}

// Widgets' pixels: the fills and frames of each state, the focus hand.
TEST_F(MenuSystem, WidgetColours) {
    m.t = 0;  // the hand rests
    m.screen.begin_frame({0, 0, 0, 1});
    m.scr.clear();
    m.menus.menu_focus = 0;
    m._focus_begin("essai");
    m._wbtn({100, 40, 100, 18}, "", "a");
    m._wbtn({100, 70, 100, 18}, "", "b");
    m._wbtn({100, 100, 100, 18}, "", "c", false);
    m._entry({100, 140, 132, 18}, "chapeau", "", "d");
    m._row({300, 40, 252, 20}, "", "", "e");
    m._focus_clamp();
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    const std::vector<Probe> probes = {
        {99, 45, 0x1a1423},  {100, 45, 0xf5d061}, {150, 50, 0x3d2a63},  // focused: gold frame, lit fill
        {100, 75, 0x6b5a8e}, {150, 80, 0x2a1d45},                       // on
        {100, 105, 0x3b3050}, {150, 110, 0x1e1530},                     // off
    };
    for (const auto& p : probes) {
        const Rgba8 c = px(p.x, p.y);
        EXPECT_EQ((c.r << 16) | (c.g << 8) | c.b, p.rgb) << p.x << "," << p.y;
    }
    // The hand points at the focused button from 13 px to its left, and at
    // nothing else.
    bool hand = false;
    for (int x = 87; x < 99; ++x)
        for (int y = 40; y < 58; ++y) hand = hand || px(x, y) != (Rgba8{0, 0, 0, 255});
    EXPECT_TRUE(hand);
    for (int x = 87; x < 99; ++x)
        for (int y = 70; y < 88; ++y) EXPECT_EQ(px(x, y), (Rgba8{0, 0, 0, 255}));
    // Unfocused entry and row: no highlight.
    EXPECT_EQ(px(200, 150), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(px(400, 50), (Rgba8{0, 0, 0, 255}));
    // Focused, the entry is lit and underlined.
    m.menus.menu_focus = 0;
    m.screen.begin_frame({0, 0, 0, 1});
    m._focus_begin("essai");
    m._entry({100, 140, 132, 18}, "chapeau", "", "d");
    m._focus_clamp();
    EXPECT_GT(px(200, 150).r, 30);
    EXPECT_GT(px(200, 157).r, px(200, 150).r) << "a brighter line along its bottom";
}

}  // namespace
