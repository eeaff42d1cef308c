// The screens' seams and the scene they are all drawn over. Each screen fills
// its row as it lands; the frame step, the redraw and the input entry points
// only ever go through this table.
#include "game/main.h"

namespace {

// The sea blue the screen shows until the scene itself is drawn.
constexpr Color SEA_BLUE = Color::rgb(0x2a6f99);

}  // namespace

// Rows in the order of Mode.
const std::array<ScreenSeams, MODE_COUNT> Main::SCREENS = {{
    {nullptr, &Main::_draw_title, &Main::_menu_key, &Main::_menu_click, nullptr},          // title (menus/title.cpp)
    {nullptr, &Main::_draw_solo, &Main::_menu_key, &Main::_menu_click, nullptr},           // solo (menus/title.cpp)
    {nullptr, &Main::_draw_duel, &Main::_menu_key, &Main::_menu_click, nullptr},           // duel (menus/title.cpp)
    {nullptr, &Main::_draw_campaign, &Main::_menu_key, &Main::_menu_click, nullptr},       // campagne (menus/campaign.cpp)
    {&Main::_story_update, &Main::_draw_story, &Main::_menu_key, &Main::_menu_click, nullptr},  // histoire (menus/story.cpp)
    {nullptr, &Main::_draw_multi, &Main::_menu_key, &Main::_menu_click, nullptr},          // multi (menus/title.cpp)
    {nullptr, &Main::_draw_options, &Main::_menu_key, &Main::_menu_click, nullptr},        // options (menus/boards.cpp)
    // rules: as a menu, or over a frozen match (menus/rules.cpp)
    {nullptr, &Main::_draw_rules, &Main::_menu_key, &Main::_menu_click, nullptr},
    // reseau: the lobby, the one screen that takes typed text (menus/lobby.cpp)
    {nullptr, &Main::_draw_network, &Main::_menu_key, &Main::_menu_click, &Main::_menu_text},
    {nullptr, &Main::_draw_feats, &Main::_menu_key, &Main::_menu_click, nullptr},          // hauts (menus/boards.cpp)
    {&Main::_play_update, nullptr, &Main::_play_key, &Main::_play_mouse, nullptr},  // play: the match, its pause board and hot-seat curtain (game/)
    {nullptr, nullptr, &Main::_end_key, &Main::_end_click, nullptr},  // end: the end-of-match panel (game/)
}};

void Main::_draw_scene() {
    // Every screen is drawn over the match or the demonstration; the sea blue
    // shows wherever the match screen leaves a gap.
    screen.begin_frame(SEA_BLUE);
    _draw_match();
}
