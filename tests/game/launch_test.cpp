// Until the menus land the game opens on a duel against the computer, and
// the end panel's buttons and keys set sail for the next one.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "game/main.h"

namespace {

struct Launch : ::testing::Test {
    FakeHost host;
    Main m{host};
    void SetUp() override {
        m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
        m.start();
    }
};

TEST_F(Launch, ADuelAtTheSavedLevelOnANewSea) {
    m.settings.level = 2;
    m._start_game();
    EXPECT_FALSE(m.demo);
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_EQ(m.game_kind, GameKind::duel);
    EXPECT_EQ(m.ai_level, 2);
    EXPECT_EQ(m.me, 0);
    const std::string first = m.g->signature();
    m._start_game();
    EXPECT_NE(m.g->signature(), first) << "each duel is a new sea";
    m.settings.level = 9;
    m._start_game();
    EXPECT_EQ(m.ai_level, 2) << "a level out of range is clamped";
}

TEST_F(Launch, TheEndPanelSetsSailForTheNextDuel) {
    m._start_game();
    const std::string ended = m.g->signature();
    m.mode = Mode::end;
    m.g->winner = 0;
    m.scr.buttons.push_back({{100, 100, 50, 18}, std::string_view("rejouer")});
    m.mouse_down({120, 105, 3});  // a right click does nothing
    EXPECT_EQ(m.mode, Mode::end);
    m.mouse_down({120, 105, 1});
    EXPECT_EQ(m.mode, Mode::play);
    EXPECT_NE(m.g->signature(), ended);
    EXPECT_LT(m.g->winner, 0);

    m.mode = Mode::end;
    m.key_down(KeyEvent{Key::enter, Key::enter, false, false, false, false});
    EXPECT_EQ(m.mode, Mode::play);
}

}  // namespace
