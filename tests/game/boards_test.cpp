// The feats, options and rules screens, the pause board and the hot-seat
// curtain: what they show, in what order, and the keys that drive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pixel_font.h"
#include "fake_host.h"
#include "game/main.h"
#include "main_fixture.h"
#include "modes/feats.h"

namespace {

// Puts the same key in both key fields and leaves the four flags off, which is a plain press.
KeyEvent key(Key k) { return KeyEvent{k, k, false, false, false, false}; }

// Splits 0xRRGGBB into an opaque colour; each cast keeps the low byte, so 0xcdbb92 gives 205, 187,
// 146.
Rgba8 rgb8(uint32_t v) { return Rgba8{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255}; }

// Counts characters, not bytes, so that an accented letter, two bytes in UTF-8, weighs one in the
// length limits. utf8_next moves i forward itself, hence the loop without a step.
size_t code_points(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        utf8_next(s, i);
        ++n;
    }
    return n;
}

// Drives the whole game through key and mouse calls and host frames, then reads back what the last
// frame left: focus ids, button rectangles and pixels. A state changed by hand shows up in these
// only after host.run or redraw.
struct Boards : MainWithSounds {
    // Sets up a two-player match with the curtain already down, by writing the flags directly
    // instead of going through the menus.
    void hotseat(int64_t seed = 4242) {
        start_duel(m, seed, 0);
        m.game_kind = GameKind::deux;
        m.hotseat = true;
        m.curtain = true;
    }
    // Runs frames until the stage is idle and its timeline empty. The cap of 3600 frames makes an
    // animation that never ends show up as a failed check in the caller, not as a hang.
    void settle() {
        for (int f = 0; f < 3600 && (m.stage.busy || !m.stage.timeline.empty()); ++f) host.run(m, 1);
    }
    // Copies the ids into strings, so the list can be compared whole and stays valid after later
    // frames.
    std::vector<std::string> focus() const {
        std::vector<std::string> out;
        for (const auto& id : m.menus.focus_ids) out.emplace_back(id.view());
        return out;
    }
    // Finds a button among those of the last drawn frame. A missing id records a failure and
    // returns an empty rectangle, so the test goes on and its later checks may fail too.
    Rect button(std::string_view id) const {
        for (const auto& b : m.scr.buttons)
            if (b.id == id) return b.r;
        ADD_FAILURE() << "no button " << id;
        return {};
    }
    Rgba8 px(int x, int y) const { return m.screen.image().get(x, y); }
    // The mouse rests at (x, y) from the next frame on.
    void mouse_at(double x, double y) {
        host.mx = x;
        host.my = y;
        m.mouse_entered();
        host.run(m, 1);
        // The flag is set after the frame and the screen drawn again, so that the image read next
        // shows the hover whatever the frame did to the flag.
        m.shell.mouse_active = true;
        m.redraw();
    }
};

// --- Pause board ---

TEST_F(Boards, PauseButtonsInOrderWithTheirLabels) {
    struct Case {
        bool sound;
        int speed;
        const char *son, *vitesse;
    };
    const Case cases[] = {
        {true, 1, "Bruitages : oui", "Vitesse ×1"},
        {false, 2, "Bruitages : non", "Vitesse ×2"},
        {true, 3, "Bruitages : oui", "Vitesse ×3"},
    };
    start_duel(m, 4242, 0);
    m.key_down(key(Key::escape));
    ASSERT_TRUE(m.paused);
    for (const Case& c : cases) {
        m.settings.sound_on = c.sound;
        m.settings.speed = c.speed;
        // The labels are built from the settings at the time of the call, so no frame is needed
        // between cases. The focus ids and rectangles below do need one.
        const auto items = m._pause_items();
        std::vector<std::string> labels;
        for (const auto& it : items) labels.push_back(it.label.str());
        EXPECT_EQ(labels, (std::vector<std::string>{"Reprendre", "Règles", c.son, c.vitesse, "Abandonner"}));
    }
    host.run(m, 1);
    EXPECT_EQ(focus(), (std::vector<std::string>{"reprendre", "aide", "son", "vitesse", "menu"}));
    EXPECT_EQ(m.menus.focus_key, "pause");
    for (int k = 0; k < 5; ++k) {
        const Rect r = m.menus.focus_rects[static_cast<size_t>(k)];
        EXPECT_EQ(r.x, 262);
        // Rows are 22 apart and 18 high, leaving a gap of 4; the fifth starts at 118 + 88 = 206.
        EXPECT_EQ(r.y, 118 + 22 * k);
        EXPECT_EQ(r.w, 116);
        EXPECT_EQ(r.h, 18);
    }
    // Nothing of the match under the board takes a click.
    EXPECT_EQ(m.scr.buttons.size(), 5u);
}

TEST_F(Boards, PauseBoardKeys) {
    start_duel(m, 4242, 0);
    host.run(m, 1);
    m.key_down(key(Key::escape));
    EXPECT_TRUE(m.paused);
    EXPECT_EQ(m.menus.menu_focus, 0);
    EXPECT_FALSE(m.shell.mouse_active);
    host.run(m, 1);

    // Up, Down, W, S and Z move the focus with a tick, wrapping.
    struct Step {
        Key k;
        int focus;
    };
    // Each expected focus follows from the one before, among five buttons: Z at 0 wraps up to 4,
    // and Down at 4 wraps back to 0.
    const Step steps[] = {{Key::down, 1}, {Key::s, 2}, {Key::up, 1}, {Key::w, 0}, {Key::z, 4}, {Key::down, 0}};
    for (const Step& s : steps) {
        sounds.played.clear();
        m.key_down(key(s.k));
        host.run(m, 1);
        EXPECT_EQ(m.menus.menu_focus, s.focus) << static_cast<int>(s.k);
        EXPECT_TRUE(sounds.has("tick"));
    }
    // Left, Right, a digit or P reach neither the board nor the match.
    const GameState before = m.g->clone();
    for (const Key k : {Key::left, Key::right, Key::d1, Key::p, Key::g, Key::h}) m.key_down(key(k));
    host.run(m, 1);
    EXPECT_EQ(m.menus.menu_focus, 0);
    EXPECT_TRUE(m.paused);
    EXPECT_FALSE(m.hand.pass_armed);
    EXPECT_FALSE(m.stage.busy);
    EXPECT_EQ(m.g->signature(), before.signature());

    // Enter on "Règles" opens the rules over the match; back reopens the
    // board on that button.
    m.key_down(key(Key::down));
    m.key_down(key(Key::enter));
    EXPECT_EQ(m.mode, Mode::rules);
    // The board closes while the rules are open. rules_from_pause is what tells this way in from
    // the match's own button, after which the return leaves the match unpaused.
    EXPECT_FALSE(m.paused);
    EXPECT_TRUE(m.menus.rules_from_pause);
    host.run(m, 1);
    m.key_down(key(Key::escape));
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_TRUE(m.paused);
    EXPECT_EQ(m.menus.menu_focus, 1);

    // Space on "Reprendre", then Escape opens and closes the board again.
    host.run(m, 1);
    m.key_down(key(Key::up));
    m.key_down(key(Key::space));
    EXPECT_FALSE(m.paused);
    m.key_down(key(Key::escape));
    EXPECT_TRUE(m.paused);
    m.key_down(key(Key::escape));
    EXPECT_FALSE(m.paused);
}

TEST_F(Boards, PauseBoardClicks) {
    start_duel(m, 4242, 0);
    m.key_down(key(Key::escape));
    host.run(m, 1);
    const Rect son = button("son");
    // The click is compared with the value before it, so the test does not depend on the default
    // setting.
    const bool was = m.settings.sound_on;
    m.mouse_down({son.x + 5, son.y + 5, 1});
    EXPECT_NE(m.settings.sound_on, was);
    host.run(m, 1);
    const Rect resume = button("reprendre");
    m.mouse_down({resume.x + 5, resume.y + 5, 1});
    EXPECT_FALSE(m.paused);
}

// --- The rules button of the match ---

TEST_F(Boards, RulesOverTheMatchFreezeItAndReturnToIt) {
    start_duel(m, 4242, 0);
    host.run(m, 1);
    m._match_button("aide");
    EXPECT_EQ(m.mode, Mode::rules);
    EXPECT_FALSE(m.menus.rules_from_pause);
    EXPECT_EQ(m.menus.rules_page, 0);
    // scene_t must stand still over ten frames; if it moved, the match would be running behind the
    // rules.
    const double scene = m.scene_t;
    host.run(m, 10);
    EXPECT_EQ(m.scene_t, scene) << "the match waits";
    EXPECT_EQ(m.menus.focus_key, "regles 0");
    EXPECT_EQ(focus(), (std::vector<std::string>{"retour", "page"}));
    const Rect back = button("retour"), page = button("page");
    // Over a match the two buttons sit at 200 and 306. Opened from the menus, the same page has
    // them at 24 and 132.
    EXPECT_EQ(back.x, 200);
    EXPECT_EQ(page.x, 306);
    EXPECT_EQ(page.w, 130);
    m.mouse_down({back.x + 4, back.y + 4, 1});
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_FALSE(m.paused);

    // The match's own "Règles" button opens them too.
    host.run(m, 1);
    const Rect aide = button("aide");
    m.mouse_down({aide.x + 4, aide.y + 4, 1});
    EXPECT_EQ(m.mode, Mode::rules);
    m.key_down(key(Key::escape));
    EXPECT_EQ(m.mode, Mode::play);

    // A won match opens no rules.
    m.g->winner = 0;
    m._match_button("aide");
    EXPECT_EQ(m.mode, Mode::play);
}

// --- Rules pages ---

TEST_F(Boards, RulesTexts) {
    // Every rule is French prose of its size, and restates the rules' own numbers.
    struct Case {
        std::string_view title;
        std::vector<int64_t> numbers;
    };
    // The expected numbers come from the game's own constants, so changing a rule without its text
    // fails here. Cases stand in the order of Main::RULES and are matched by index.
    const std::vector<Case> cases = {
        {"Le but",
         {GameState::COQUE_MAX, GameState::GOLD_WIN, GameState::GOLD_START,
          GameState::GOLD_START + GameState::SECOND_GOLD}},
        {"Ton tour", {GameState::INCOME, GameState::PASS_GOLD, 8, 5}},
        {"Le triangle", {Cards::BONUS}},
        {"L'équipage",
         {GameState::MORAL_START, GameState::MORAL_MAX, GameState::POWER_STEP, GameState::FAIBLE,
          GameState::MUTINY_RESET}},
        {"Les effets", {GameState::POWER_STEP, GameState::FAIBLE}},
        {"Les cartes", {Cards::BONUS}},
        {"Les navires", {GameState::GOELETTE_GOLD, GameState::CHEBEC_CREW}},
        {"Commandes", {1, 8, 11}},
    };
    // Stops the test when the counts differ, since the loop indexes RULES by the size of the
    // cases.
    ASSERT_EQ(Main::RULES.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& r = Main::RULES[i];
        EXPECT_EQ(r.title, cases[i].title);
        const size_t n = code_points(r.text);
        EXPECT_GE(n, 290u) << r.title;
        EXPECT_LE(n, 530u) << r.title;
        // Only the second rule may carry the storm placeholder. The raw text is checked here, and
        // _rule_text then fills it in with turn 21 before the numbers are searched.
        EXPECT_EQ(r.text.find("{tempête}") != std::string_view::npos, i == 1) << r.title;
        const std::string text = Main::_rule_text(i, 21);
        for (const int64_t v : cases[i].numbers)
            EXPECT_NE(text.find(std::to_string(v)), std::string::npos) << r.title << " lacks " << v;
    }
}

TEST_F(Boards, StormTurnOverTheMenusAndOverAMatch) {
    // Joins the wrapped lines of the second rule with spaces, so a phrase is found even when it
    // breaks across two lines. The lines are those laid out by the last frame.
    const auto shown_text = [&] {
        std::string all;
        for (const auto& l : m.boards.rule_lines[1]) all += l + " ";
        return all;
    };
    m._button("regles");
    host.run(m, 1);
    // With no match started the text falls back on turn 21. In the match below, storm_at at 24
    // must read as turn 13, which is 24 / 2 + 1.
    EXPECT_EQ(m._rules_storm_turn(), 21);
    EXPECT_NE(shown_text().find("tour 21,"), std::string::npos) << shown_text();

    start_duel(m, 4242, 0);
    m.g->storm_at = 24;
    m._match_button("aide");
    host.run(m, 1);
    EXPECT_EQ(m._rules_storm_turn(), 13);
    EXPECT_NE(shown_text().find("tour 13,"), std::string::npos) << shown_text();
    // A brace left in the text would mean that the placeholder was not replaced.
    EXPECT_EQ(shown_text().find("{"), std::string::npos);
}

TEST_F(Boards, PagesAndPaging) {
    EXPECT_EQ(m._rules_text_pages(), 2);
    EXPECT_EQ(m._rules_pages(), 4);
    m._button("regles");
    host.run(m, 1);
    EXPECT_EQ(focus(), (std::vector<std::string>{"retour", "page"}));
    EXPECT_EQ(button("retour").x, 24);
    EXPECT_EQ(button("page").x, 132);
    // Right then Enter turns the page; after the last comes the first.
    m.key_down(key(Key::right));
    for (const int want : {1, 2, 3, 0, 1}) {
        m.key_down(key(Key::enter));
        host.run(m, 1);
        EXPECT_EQ(m.menus.rules_page, want);
        EXPECT_EQ(m.menus.menu_focus, 1) << "the page button keeps the focus";
    }
    // A page out of range is shown as the last one.
    m.menus.rules_page = 9;
    host.run(m, 1);
    EXPECT_EQ(m.menus.rules_page, 3);
    m.key_down(key(Key::escape));
    EXPECT_EQ(m.mode, Mode::title);
}

TEST_F(Boards, FirstPageTriangleStaysInItsPanel) {
    m._button("regles");
    host.run(m, 1);
    // The arrow from Canons to Équipage, in its own colour, above the panel's foot.
    int arrow_y = -1;
    // The scan keeps the last match, so arrow_y is the lowest pixel of the arrow in column 220. It
    // stays -1 when the colour is absent, which fails the first check.
    for (int y = 190; y < 258; ++y)
        if (px(220, y) == rgb8(0xcdbb92)) arrow_y = y;
    EXPECT_GE(arrow_y, 218);
    EXPECT_LE(arrow_y, 232) << "the family names fit under it";
}

TEST_F(Boards, TextPagesFitTheirPanel) {
    m._button("regles");
    host.run(m, 1);
    // Titles and lines, baseline after baseline: the first page leaves the
    // triangle its place at 210, the second ends above the panel's foot.
    for (int page = 0; page < m._rules_text_pages(); ++page) {
        // The height is added up from the line counts, not read from pixels: 10 for each line and
        // 14 between two rules. Two rules of five lines would end at 38 + 50 + 14 + 50 = 152.
        double y = 38;
        for (size_t i = page * Main::RULES_PER_PAGE; i < (page + 1) * size_t{Main::RULES_PER_PAGE}; ++i) {
            if (i > page * size_t{Main::RULES_PER_PAGE}) y += 14;
            y += 10.0 * static_cast<double>(m.boards.rule_lines[i].size());
        }
        EXPECT_LE(y, page == 0 ? 200 : 250) << "page " << page + 1;
    }
}

TEST_F(Boards, CardPageTipSidesByColumn) {
    m._button("regles");
    m.menus.rules_page = 2;
    host.run(m, 1);
    // This copy without any tip is the reference: a pixel that differs from it later has been
    // covered by a tip.
    const Image bare = m.screen.image();
    // Card 0 (left column) puts its tip on its right, card 6 on its left.
    mouse_at(26 + 30, 36 + 30);
    const Image left = m.screen.image();
    mouse_at(26 + 6 * 85 + 30, 36 + 30);
    const Image right = m.screen.image();
    // Cards are 85 apart and 78 wide, with the tip 4 beyond the edge. The pixel read is 100 into
    // it: x = 208 for card 0, and 536 - 104 = 432 for card 6, whose right side must stay
    // unchanged.
    EXPECT_NE(left.get(26 + 78 + 4 + 100, 50), bare.get(26 + 78 + 4 + 100, 50));
    const int x6 = 26 + 6 * 85;
    EXPECT_NE(right.get(x6 - 4 - 100, 50), bare.get(x6 - 4 - 100, 50));
    EXPECT_EQ(right.get(x6 + 78 + 10, 50), bare.get(x6 + 78 + 10, 50));
    // A search limited to position 0 is a test of the beginning: the tip of card 6 must open with
    // these words.
    EXPECT_EQ(m.boards.tip_lines.front().rfind("Mitraille (Canons, ", 0), 0u) << m.boards.tip_lines.front();
}

// --- Options and feats ---

TEST_F(Boards, OptionRowsReadTheSettingsAndTheWindow) {
    host.display = true;
    m._go_menu(Mode::options);
    host.run(m, 1);
    EXPECT_EQ(focus(), (std::vector<std::string>{"opt_son", "opt_musique", "opt_vitesse", "opt_ecran", "opt_conseils",
                                                 "effacer", "retour"}));
    struct Case {
        bool son, musique;
        int speed;
        bool full, hints;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {true, true, 1, false, true, {"oui", "oui", "×1", "non", "oui"}},
        {false, true, 3, true, false, {"non", "oui", "×3", "oui", "non"}},
        {true, false, 2, false, true, {"oui", "non", "×2", "non", "oui"}},
    };
    for (const Case& c : cases) {
        m.settings.sound_on = c.son;
        m.settings.music_on = c.musique;
        m.settings.speed = c.speed;
        // The full-screen value is read from the host's window, unlike the others, which come from
        // the settings.
        host.full = c.full;
        m.settings.hints_on = c.hints;
        std::vector<std::string> values;
        for (const auto& r : m._option_rows()) values.push_back(r.value.str());
        EXPECT_EQ(values, c.values);
    }
    // F11 shows at once.
    host.full = false;
    m.key_down(key(Key::f11));
    EXPECT_EQ(m._option_rows()[3].value.str(), host.full ? "oui" : "non");
    // Needed besides the line above, which would also hold if the key had changed neither the
    // window nor the row.
    EXPECT_TRUE(host.full);
}

TEST_F(Boards, FeatsShowObtainedOrLocked) {
    // Three feats are granted by hand. The loop compares both ways, so a coin on a locked feat
    // fails just like a missing one.
    m.settings.feats = {"victoire", "eclair", "maitre"};
    m._go_menu(Mode::hauts);
    host.run(m, 1);
    EXPECT_EQ(focus(), (std::vector<std::string>{"retour"}));
    // The coin's bright pixel where a feat is obtained, the padlock elsewhere.
    for (size_t k = 0; k < Feats::LIST.size(); ++k) {
        const bool have =
            std::find(m.settings.feats.begin(), m.settings.feats.end(), Feats::LIST[k].id) != m.settings.feats.end();
        // Rows are 12 apart starting at 45, so the third feat is read at y = 69.
        EXPECT_EQ(px(137, 45 + 12 * static_cast<int>(k)) == rgb8(0xfff1a0), have) << Feats::LIST[k].id;
    }
}

// --- Curtain ---

TEST_F(Boards, CurtainSaysWhatTheOtherPlayerDid) {
    hotseat();
    host.run(m, 1);
    // Nobody has played yet, so the curtain shows its general line and no account of a move.
    EXPECT_EQ(m._curtain_line().view(), "Que l'autre détourne les yeux !");
    EXPECT_EQ(m.menus.focus_key, "rideau");
    EXPECT_EQ(focus(), (std::vector<std::string>{"pret", "menu"}));
    EXPECT_EQ(m.scr.buttons.size(), 2u) << "nothing of the match under the curtain";

    m._take_helm();
    // The curtain is lifted by hand so that the pass can be played at once; it must come down
    // again by itself when the stage is idle.
    m.curtain = false;
    m._execute(0, ActionRecord::pass());
    settle();
    ASSERT_TRUE(m.curtain);
    EXPECT_EQ(m._curtain_line().view(), "L'adversaire a passé (+1 or).");

    m.curtain = false;
    m.me = 1;
    const auto& hand = m.g->hands[1];
    // Looks for the first card player 1 can afford to play under the rules. It relies on the hand
    // dealt by the fixed seed holding one.
    int hi = 0;
    while (!m.g->can_play(1, hand[static_cast<size_t>(hi)])) ++hi;
    m._execute(1, ActionRecord::play(hi));
    settle();
    ASSERT_TRUE(m.curtain);
    EXPECT_EQ(m._curtain_line().view(), "L'adversaire a joué :");
    m.redraw();
    // The card face's outline at its corner.
    EXPECT_EQ(px(281, 142), Rgba8::of(CardArt::OUTLINE));
}

TEST_F(Boards, CurtainNameShrinksWhenTooWide) {
    hotseat();
    // Gives the ship a name, draws, and returns the first row from 80 to 105 that has an accent
    // pixel, or -1. The row stands for the text size: the small letters start lower than the large
    // ones.
    auto name_top = [&](std::string_view name) {
        m.g->ships[0].name = name;
        m.redraw();
        // The first row with the accent's colour between the panel's lines.
        for (int y = 80; y < 106; ++y)
            for (int x = 200; x < 440; ++x)
                if (px(x, y) == Rgba8::of(MenuArt::ACCENT)) return y;
        return -1;
    };
    const std::string_view wide = "La Bourrasque des Sept Mers";
    // Makes sure the long name really is too wide at size 22; otherwise the check on the small
    // size would prove nothing.
    ASSERT_GE(CardArt::text_w(wide, 22), 240);
    EXPECT_LT(name_top("Le Rat"), 92) << "size 22";
    EXPECT_GE(name_top(wide), 95) << "size 11";
}

TEST_F(Boards, CurtainKeys) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        bool mouse_active_at_last;
        bool helm;  // the curtain went up
        bool menu;  // the match was left
    };
    // The curtain has two buttons, with "pret" focused first. Right goes from 0 to 1, Q wraps from
    // 0 to 1 as well, and D then A comes back to 0. Escape only moves the focus to Menu; leaving
    // takes an Enter after it.
    const Case cases[] = {
        {"Enter takes the helm", {Key::enter}, false, true, false},
        {"Space takes the helm", {Key::space}, false, true, false},
        {"keypad Enter takes the helm", {Key::kp_enter}, false, true, false},
        {"Escape then Enter leaves", {Key::escape, Key::enter}, false, false, true},
        {"arrow to Menu then Enter leaves", {Key::right, Key::enter}, false, false, true},
        {"Q wraps to Menu too", {Key::q, Key::kp_enter}, false, false, true},
        {"arrow twice wraps back", {Key::d, Key::a, Key::enter}, false, true, false},
        {"Menu focused by the mouse: Enter takes the helm", {Key::escape, Key::enter}, true, true, false},
        {"other keys nothing", {Key::d1, Key::p, Key::backspace}, false, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts a new match, because the one before may have ended at the title or with
        // the curtain up.
        hotseat();
        host.run(m, 1);
        ASSERT_TRUE(m.curtain) << c.what;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // The flag is raised just before the last key, once Escape has put the focus on Menu.
            // This stands for a focus given by the mouse, and Enter must then take the helm and
            // not leave the match.
            if (i + 1 == c.keys.size() && c.mouse_active_at_last) m.shell.mouse_active = true;
            m.key_down(key(c.keys[i]));
            if (m.mode == Mode::play) host.run(m, 1);
        }
        // Lifting the curtain counts as taking the helm only while the match is still on, which
        // keeps it apart from leaving to the title.
        EXPECT_EQ(!m.curtain && m.mode == Mode::play, c.helm) << c.what;
        EXPECT_EQ(m.mode == Mode::title, c.menu) << c.what;
        EXPECT_FALSE(m.shell.mouse_active && !c.mouse_active_at_last) << c.what;
    }
}

}  // namespace
