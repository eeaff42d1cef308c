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
    {},  // title: the title board (menus/)
    {},  // solo: the one-player choices (menus/)
    {},  // duel: the duel settings (menus/)
    {},  // campagne: the campaign chart (menus/)
    {},  // histoire: the story pages (menus/)
    {},  // multi: the multiplayer choices (menus/)
    {},  // options: the options (menus/)
    {},  // rules: the rules pages, as a menu or over a frozen match (menus/)
    {},  // reseau: the network lobby, which takes typed text (menus/)
    {},  // hauts: the feats (menus/)
    {&Main::_play_update, nullptr, &Main::_play_key, &Main::_play_mouse, nullptr},  // play: the match, its pause board and hot-seat curtain (game/)
    {nullptr, nullptr, &Main::_end_key, &Main::_end_click, nullptr},  // end: the end-of-match panel (game/)
}};

void Main::_draw_scene() {
    // Every screen is drawn over the match or the demonstration; the sea blue
    // shows wherever the match screen leaves a gap.
    screen.begin_frame(SEA_BLUE);
    _draw_match();
}
