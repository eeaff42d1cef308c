// The feats and options screens, and the boards over a match: the pause
// board and the hot-seat curtain.
#include "game/main.h"

void Main::_draw_feats() {}
void Main::_draw_options() {}
void Main::_draw_pause() {}
void Main::_draw_curtain() {}
