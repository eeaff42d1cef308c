// The player's input on the match screen: the key table on both keyboard
// layouts, clicks and right clicks on the hand, the keep selection and its
// messages, the two-step pass, and nothing acting out of turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "art/card_art.h"
#include "fake_host.h"
#include "game/main.h"
#include "main_fixture.h"

namespace {

// The order matters: digit n stands for entry n - 1, so 1 is "chasse" and 8 is "double", and the
// tests name cards by these positions.
const std::vector<std::string> HAND = {"chasse", "mortier", "rames", "gaffe", "seaux", "cale", "tir_pav", "double"};

// The first key is what the layout says, the second the place on the keyboard. They differ on
// AZERTY, where the key in the place of 2 arrives as Key::other with Key::d2.
KeyEvent key(Key k, Key phys) { return KeyEvent{k, phys, false, false, false, false}; }
KeyEvent key(Key k) { return key(k, k); }

// Each test begins in a duel with a known hand and 10 gold on side 0. Input goes in through the
// host's entry points, and played() and staged() tell what came of it.
struct MatchInput : MainWithSounds {
    void SetUp() override {
        // GoogleTest calls only the overriding SetUp, so the base one must be called by hand, and
        // first: it starts the Main that start_duel then uses.
        MainWithSounds::SetUp();
        start_duel(m, 4242, 0);
        m.t = 100;  // well after the first deal's rise
        deal(HAND);
    }

    // Edits the rules' state first and clones it into shown afterwards, so the hand on screen is
    // the one the rules will accept. card_lift needs one entry per card, so it is resized along
    // with the hand.
    void deal(const std::vector<std::string>& ids) {
        m.g->ships[0].gold = 10;
        m.g->hands[0].clear();
        for (const auto& id : ids) m.g->hands[0].push_back(Cards::id_of(id));
        m.g->kept[0].clear();
        m.shown = std::make_unique<GameState>(m.g->clone());
        m.hand.card_lift.assign(ids.size(), 0.0);
    }
    // The middle of card i as the hand lays it out now.
    Vec2 card_centre(int i) const {
        // Asked anew on each call, because the position depends on the present hand and on how far
        // the card is raised.
        const Vec2 p = m._card_pos(i);
        return {p.x + CardArt::W / 2.0, p.y + CardArt::H / 2.0};
    }
    // Button 1 is the left one, which plays; button 3 is the right one, which keeps.
    void press(Vec2 p, int button = 1) { m.mouse_down({p.x, p.y, button}); }
    // The card the last staged move played ("" for a pass, "-" for none).
    std::string played() const {
        // An empty last_card means no move was staged, which must stay distinct from a pass, a
        // move with an empty id.
        if (!m.stage.last_card) return "-";
        return m.stage.last_card->id;
    }
    // A move counts as staged while it is being shown and also while its steps still wait in the
    // timeline.
    bool staged() const { return m.stage.busy || !m.stage.timeline.empty(); }
    Rect button(std::string_view id) {
        // Redraws first so that the list of buttons matches the present state of the match.
        m.redraw();
        for (const auto& b : m.scr.buttons)
            if (b.id == id) return b.r;
        // ADD_FAILURE records the failure and carries on. FAIL would not compile here, as it
        // returns without a value from a function that must give a Rect.
        ADD_FAILURE() << "no button " << id;
        return {};
    }
};

TEST_F(MatchInput, KeyTable) {
    struct Case {
        const char* what;
        KeyEvent k;
        // The keep, pass and pause columns hold the state expected after the single key press, so
        // a key that should do nothing is checked for side effects too.
        const char* plays;  // card played, "-" for none
        bool keep_mode, pass_armed, paused;
    };
    KeyEvent repeat = key(Key::d1);
    // A held key sends repeats, and these must not play a card a second time.
    repeat.repeat = true;
    const std::vector<Case> cases = {
        {"QWERTY 1", key(Key::d1), "chasse", false, false, false},
        {"keypad 2", key(Key::kp2), "mortier", false, false, false},
        {"AZERTY é, place of 2", key(Key::other, Key::d2), "mortier", false, false, false},
        {"AZERTY \", place of 3", key(Key::other, Key::d3), "rames", false, false, false},
        {"AZERTY shifted 3", key(Key::d3, Key::d3), "rames", false, false, false},
        {"AZERTY 8 (_)", key(Key::other, Key::d8), "double", false, false, false},
        {"9 beyond a hand of 8", key(Key::d9), "-", false, false, false},
        {"a repeat", repeat, "-", false, false, false},
        {"G", key(Key::g), "-", true, false, false},
        {"P", key(Key::p), "-", false, true, false},
        {"Space, nothing advised", key(Key::space), "-", false, false, false},
        {"Enter, nothing advised", key(Key::enter), "-", false, false, false},
        {"H", key(Key::h), "-", false, false, false},
        {"Escape, nothing pending", key(Key::escape), "-", false, false, true},
        {"AZERTY A (place of Q)", key(Key::a, Key::q), "-", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh duel for each row, since the row before may have staged a move, armed the pass
        // or paused the game.
        start_duel(m, 4242, 0);
        m.t = 100;
        deal(HAND);
        m.key_down(c.k);
        EXPECT_EQ(played(), c.plays);
        // The std::string makes this compare the text; two const char* would compare addresses.
        EXPECT_EQ(staged(), std::string(c.plays) != "-");
        EXPECT_EQ(m.hand.keep_mode, c.keep_mode);
        EXPECT_EQ(m.hand.pass_armed, c.pass_armed);
        EXPECT_EQ(m.paused, c.paused);
    }
}

TEST_F(MatchInput, KeepModeTurnsDigitsIntoKeeps) {
    m.key_down(key(Key::g));
    EXPECT_EQ(m.line.message, "Garder : tape le chiffre de la carte (Échap : annuler).");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xffd27a));
    EXPECT_DOUBLE_EQ(m.line.message_t, 4);
    // The fourth digit keeps index 3 and ends the mode at once, so keep mode covers a single card.
    // The key is given by its place only, as on AZERTY.
    m.key_down(key(Key::other, Key::d4));
    EXPECT_FALSE(m.hand.keep_mode);
    EXPECT_EQ(m.hand.keep_sel, std::vector<int>{3});
    EXPECT_FALSE(staged());
    // G twice: the mode ends and its message goes.
    m.key_down(key(Key::g));
    m.key_down(key(Key::g));
    EXPECT_FALSE(m.hand.keep_mode);
    EXPECT_EQ(m.line.message_t, 0);
}

// Escape undoes one thing at a time: the armed pass first, the pause only when nothing is pending,
// and then the pause itself.
TEST_F(MatchInput, EscapeCancelsThenPausesThenCloses) {
    m.key_down(key(Key::p));
    ASSERT_TRUE(m.hand.pass_armed);
    m.key_down(key(Key::escape));
    EXPECT_FALSE(m.hand.pass_armed);
    EXPECT_FALSE(m.paused);
    EXPECT_EQ(m.line.message_t, 0);
    m.key_down(key(Key::escape));
    EXPECT_TRUE(m.paused);
    EXPECT_FALSE(m.shell.mouse_active);
    // The paused match takes no move.
    m.key_down(key(Key::d1));
    m.key_down(key(Key::p));
    EXPECT_FALSE(staged());
    EXPECT_FALSE(m.hand.pass_armed);
    m.key_down(key(Key::escape));
    EXPECT_FALSE(m.paused);
}

TEST_F(MatchInput, EnterTakesTheAdvice) {
    // Index 4 of the hand is "seaux". The advice is set by hand, so the test does not depend on
    // what the computer would recommend.
    m.hand.advice_card = 4;
    m.key_down(key(Key::enter));
    EXPECT_EQ(played(), "seaux");

    start_duel(m, 4242, 0);
    m.t = 100;
    deal(HAND);
    // With the pass both advised and armed, one Enter is enough to pass. played() is then empty,
    // and only staged() tells that a move was made.
    m.hand.advice_pass = m.hand.pass_armed = true;
    m.key_down(key(Key::kp_enter));
    EXPECT_EQ(played(), "");
    EXPECT_TRUE(staged());
}

// An advice may replace the player's keep selection, here {5} by {2}. Escape brings the old one
// back, sets advice_card to -1 for none, and must not pause as well.
TEST_F(MatchInput, EscapeOnAnAdviceRestoresTheOwnSelection) {
    m.hand.keep_sel = {2};
    m.hand.advice_keep_prev = {5};
    m.hand.advice_card = 1;
    m.key_down(key(Key::escape));
    EXPECT_EQ(m.hand.keep_sel, std::vector<int>{5});
    EXPECT_EQ(m.hand.advice_card, -1);
    EXPECT_FALSE(m.paused);
}

TEST_F(MatchInput, ClickOnACardPlaysIt) {
    const int64_t before = moves_played(m);
    press(card_centre(2));
    EXPECT_EQ(played(), "rames");
    EXPECT_TRUE(staged());
    EXPECT_EQ(moves_played(m), before + 1);
}

TEST_F(MatchInput, ClickActsOnTheCardUnderTheMouseNow) {
    // The last frame step saw the mouse on card 0; the press comes on card 5.
    const Vec2 first = card_centre(0);
    host.mx = first.x;
    host.my = first.y;
    // One frame lets Main read the host's mouse, so the hover on card 0 is real and out of date by
    // the time of the press.
    host.run(m, 1);
    ASSERT_EQ(m.hand.hover_card, 0);
    press(card_centre(5));
    EXPECT_EQ(played(), "cale");
}

TEST_F(MatchInput, ClickOffTheHandPlaysNothingAfterAHover) {
    const Vec2 first = card_centre(0);
    host.mx = first.x;
    host.my = first.y;
    host.run(m, 1);
    ASSERT_EQ(m.hand.hover_card, 0);
    // The pass is armed to show that a click on the sea disarms it, besides dropping the old hover
    // and playing nothing.
    m.key_down(key(Key::p));
    press({320, 200});  // the sea
    EXPECT_FALSE(staged());
    EXPECT_FALSE(m.hand.pass_armed);
    EXPECT_EQ(m.hand.hover_card, -1);
}

TEST_F(MatchInput, HoverAreaReachesBelowACardAndStopsAtTheScreen) {
    // Card 3 raised under the mouse: the pointer just below it keeps it.
    m.hand.card_lift[3] = 5;
    const Vec2 p = m._card_pos(3);
    // A card raised by 5 ends 6 above the bottom of the screen. The area must reach down to Geo::H
    // - 1, or the card would drop as soon as the pointer was just below it.
    ASSERT_EQ(p.y + CardArt::H, Geo::H - 6);
    struct Case {
        Vec2 at;
        int want;
    };
    // The right edge is exclusive: p.x + W is already in the gap. That gap is less than 3 wide, so
    // 3 to the left of card 3 lies on card 2.
    const std::vector<Case> cases = {
        {{p.x + 1, p.y + 1}, 3},
        {{p.x + CardArt::W - 1, Geo::H - 1}, 3},
        {{p.x + CardArt::W, p.y + 10}, -1},  // the gap between two cards
        {{p.x - 3, p.y + 10}, 2},
        {{p.x + 10, Geo::H}, -1},            // below the screen (the window's border)
    };
    for (const Case& c : cases) {
        m.shell.mouse = {c.at.x, c.at.y};
        m._update_hover();
        EXPECT_EQ(m.hand.hover_card, c.want) << c.at.x << "," << c.at.y;
    }
    // The same point that found card 3 must find nothing during a pause.
    m.paused = true;
    m.shell.mouse = {p.x + 1, p.y + 1};
    m._update_hover();
    EXPECT_EQ(m.hand.hover_card, -1);
}

TEST_F(MatchInput, RightClicksKeepReplaceAndUnkeep) {
    // The rest of the test depends on this limit: with room for one card, a second right click
    // replaces the first instead of adding to it.
    ASSERT_EQ(m.g->keep_max(0), 1);
    press(card_centre(0), 3);
    EXPECT_EQ(m.hand.keep_sel, std::vector<int>{0});
    EXPECT_EQ(m.line.message,
              "« Tir de chasse » gardée : elle reste dans ta main au tour suivant. L'ennemi n'en voit que la couleur.");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xffe9a0));
    EXPECT_DOUBLE_EQ(m.line.message_t, 5);
    EXPECT_TRUE(sounds.has("rope"));

    press(card_centre(1), 3);
    EXPECT_EQ(m.hand.keep_sel, std::vector<int>{1});
    EXPECT_EQ(m.line.message, "« Mortier » gardée, à la place de « Tir de chasse ».");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xffe9a0));
    EXPECT_DOUBLE_EQ(m.line.message_t, 4);

    // Cleared so that the tick below can only come from letting the card go.
    sounds.played.clear();
    press(card_centre(1), 3);
    EXPECT_TRUE(m.hand.keep_sel.empty());
    EXPECT_EQ(m.line.message, "« Mortier » n'est plus gardée : elle retournera au paquet.");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xe9dcb8));
    EXPECT_DOUBLE_EQ(m.line.message_t, 3);
    EXPECT_TRUE(sounds.has("tick"));
    EXPECT_FALSE(staged());
}

TEST_F(MatchInput, TheKeptCardGoesWithTheMove) {
    press(card_centre(3), 3);
    press(card_centre(0));
    ASSERT_EQ(played(), "chasse");
    // The selection was index 3, but playing card 0 moves the cards after it down by one. The
    // check goes by the card's key, which shows that the right card was kept despite the shift.
    const std::vector<CardId> kept = m.g->kept_cards(0);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Cards::key(kept[0]), "gaffe");
}

TEST_F(MatchInput, RightClickOffTheHandDisarmsThePass) {
    m.key_down(key(Key::p));
    press({320, 200}, 3);
    EXPECT_FALSE(m.hand.pass_armed);
    EXPECT_FALSE(staged());
}

// The first press only arms the pass and explains it; the second makes the move. Both land on the
// same point, so the button must still answer there once armed.
TEST_F(MatchInput, PassNeedsTwoClicks) {
    const Rect r = button("passer");
    const Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    press(at);
    EXPECT_TRUE(m.hand.pass_armed);
    EXPECT_FALSE(staged());
    EXPECT_TRUE(sounds.has("click"));
    // The expected text follows the rules' own gain, so it holds whether or not this duel leaves
    // something to gain.
    const int64_t gain = m.g->pass_gain(0);
    const std::string what = gain > 0 ? "+" + std::to_string(gain) + " or" : "tu gardes tes 50 or";
    EXPECT_EQ(m.line.message,
              "Passer : " + what + ", et l'ennemi ne voit aucune famille (pas de contre). Clique encore pour passer.");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xffd27a));
    EXPECT_DOUBLE_EQ(m.line.message_t, 5);
    // The button now asks again, and a second press passes.
    const int64_t before = moves_played(m);
    press(at);
    EXPECT_EQ(played(), "");
    EXPECT_EQ(moves_played(m), before + 1);
}

TEST_F(MatchInput, PassTextWithNothingToGain) {
    // At 50 gold a pass earns nothing, which selects the other wording. The state is cloned again
    // so that the display has the same gold.
    m.g->ships[0].gold = 50;
    m.shown = std::make_unique<GameState>(m.g->clone());
    ASSERT_EQ(m.g->pass_gain(0), 0);
    m.key_down(key(Key::p));
    EXPECT_EQ(m.line.message,
              "Passer : tu gardes tes 50 or, et l'ennemi ne voit aucune famille (pas de contre). Clique encore pour "
              "passer.");
}

TEST_F(MatchInput, PauseButtonTogglesThePause) {
    const Rect r = button("pause");
    press({r.x + 2, r.y + 2});
    EXPECT_TRUE(m.paused);
    // The paused match shows no button but the board's; Escape closes it.
    m.key_down(key(Key::escape));
    EXPECT_FALSE(m.paused);
}

// With 1 gold in hand and 2 missing, "solde" costs 3. The refusal must give its reason and stage
// nothing, while keeping the card remains allowed.
TEST_F(MatchInput, ARefusedCardSaysWhy) {
    deal({"chasse", "solde"});
    m.g->ships[0].gold = 1;
    m.shown = std::make_unique<GameState>(m.g->clone());
    press(card_centre(1));
    EXPECT_FALSE(staged());
    EXPECT_EQ(m.line.message, "Il te manque 2 or. Clic droit : la garder pour plus tard.");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xff9a8a));
    EXPECT_DOUBLE_EQ(m.line.message_t, 4);
    EXPECT_TRUE(sounds.has("error"));
    // It can still be kept.
    press(card_centre(1), 3);
    EXPECT_EQ(m.hand.keep_sel, std::vector<int>{1});
}

TEST_F(MatchInput, NothingActsWhenThePlayerMayNot) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*set)(Main&);
    };
    const std::vector<Case> cases = {
        {"enemy's turn", [](Main& mm) { mm.g->current = 1; }},
        {"staging busy", [](Main& mm) { mm.stage.busy = true; }},
        {"a step pending", [](Main& mm) { mm._add_step(1, [] {}); }},
        {"match won", [](Main& mm) { mm.g->winner = 1; }},
        {"curtain down", [](Main& mm) { mm.curtain = true; }},
        // Enter there may set sail for the next duel: the enemy opens it.
        {"end panel", [](Main& mm) { mm.mode = Mode::end; mm.settings.duel_first = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_duel(m, 4242, 0);
        m.t = 100;
        deal(HAND);
        // Applied after the duel and the hand are set up, which would otherwise undo it. The
        // assertion then confirms that the state really blocks the player before the inputs are
        // tried.
        c.set(m);
        ASSERT_FALSE(m._can_act());
        const int64_t before = moves_played(m);
        for (const Key k : {Key::d1, Key::g, Key::p, Key::enter}) {
            // Under the curtain Enter takes the helm (tests/game/boards_test.cpp).
            if (k == Key::enter && m.curtain) continue;
            m.key_down(key(k));
        }
        // The inner methods are called directly as well, so each must refuse by itself and not
        // count on key_down or mouse_down having checked first.
        m._click(card_centre(0));
        m._right_click(card_centre(1));
        m._pass_click();
        m._select(0);
        m._play(0);
        m._pass();
        m._toggle_keep(2);
        EXPECT_EQ(moves_played(m), before);
        EXPECT_FALSE(m.stage.last_card.has_value());
        EXPECT_TRUE(m.hand.keep_sel.empty());
        EXPECT_FALSE(m.hand.keep_mode);
        EXPECT_FALSE(m.hand.pass_armed);
    }
}

// The short notice lasts 1.2 s and must not cut off a message with longer to run: one with 3 s
// left stays, one with 1.0 s left gives way. A press out at sea says nothing.
TEST_F(MatchInput, WaitYourTurnOnlyInTheHandStripAndNotOverALongerMessage) {
    m.g->current = 1;
    press({320, 200});
    EXPECT_EQ(m.line.message_t, 0);
    press(card_centre(0));
    EXPECT_EQ(m.line.message, "Attends ton tour…");
    EXPECT_EQ(m.line.message_col, Color::rgb(0xe9dcb8));
    EXPECT_DOUBLE_EQ(m.line.message_t, 1.2);

    m._say("L'ennemi a 45 or.", WHITE, 3);
    press({10, 350});
    EXPECT_EQ(m.line.message, "L'ennemi a 45 or.");

    m.line.message_t = 1.0;
    press({10, 350});
    EXPECT_EQ(m.line.message, "Attends ton tour…");
}

// A whole duel against the computer through the host's entry points only:
// the player clicks the first card it may play, or presses P twice.
TEST_F(MatchInput, AWholeDuelAgainstTheComputerByClicksAndKeys) {
    // Puts the real choice of move in place of the passing computer that the fixture starts with.
    m.ai.ai_choose = [](GameState& st, int side, int level) { return Ai::choose(st, side, level); };
    start_duel(m, 777, 0, 0);
    host.set_time_scale(3);
    int moves = 0;
    // Bounded at 40000 frames of 0.05 s, so a duel that gets stuck ends the loop and fails on the
    // missing winner instead of hanging.
    for (int frame = 0; frame < 40000 && m.g->winner < 0; ++frame) {
        host.run(m, 1, 0.05);
        // Skips the frames in which the enemy plays or a move is still being shown.
        if (!m._can_act()) continue;
        const auto& cards = m.g->hands[0];
        int pick = -1;
        for (size_t i = 0; i < cards.size() && pick < 0; ++i)
            if (m.g->can_play(0, cards[i])) pick = static_cast<int>(i);
        const int64_t before = moves_played(m);
        if (pick >= 0) {
            const Vec2 c = card_centre(pick);
            // The host's mouse is moved as well as the press sent, so the next frame's hover
            // agrees with the click.
            host.mx = c.x;
            host.my = c.y;
            press(c);
        } else {
            m.key_down(key(Key::p));
            m.key_down(key(Key::p));
        }
        // Each turn must add exactly one move at once. Stopping at the first miss names the move
        // at which input and rules came apart.
        ASSERT_EQ(moves_played(m), before + 1) << "move " << moves;
        ++moves;
    }
    EXPECT_GE(m.g->winner, 0);
    EXPECT_GT(moves, 3);
}

}  // namespace

namespace {

// H and the "Conseil" button both ask the computer's advice: a card is
// framed or the pass is advised, and the advice is said.
TEST_F(MatchInput, HAndTheAdviceButtonAskTheAdvice) {
    for (const bool by_key : {true, false}) {
        // Cleared on each pass, so the button cannot succeed on the advice that H left behind.
        m.hand.advice_card = -1;
        m.hand.advice_pass = false;
        m.line.message.clear();
        if (by_key) {
            m.key_down(key(Key::h));
        } else {
            const Rect r = button("conseil");
            press({r.x + r.w / 2, r.y + r.h / 2});
        }
        EXPECT_TRUE(m.hand.advice_card >= 0 || m.hand.advice_pass) << by_key;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the word.
        EXPECT_EQ(m.line.message.rfind("Conseil", 0), 0u) << m.line.message;
        EXPECT_EQ(played(), "-") << "advice plays nothing by itself";
    }
}

}  // namespace
