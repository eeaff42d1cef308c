// The player's hands on the match: when they may act, and (to come) the
// keys, clicks and right clicks that become moves.
#include "game/main.h"

bool Main::_can_act() const {
    return mode == Mode::play && g && shown && !stage.busy && !curtain && stage.timeline.empty() &&
           g->current == me && g->winner < 0 && !paused && !ai.ai_thread;
}
