// The action step. Until the timeline of displayed steps lands, a move is
// applied and shown at once, without its flight, shots and effects.
#include "game/main.h"

void Main::_execute(int side, const ActionRecord& a) {
    if (!g) return;
    g->record = true;
    const bool ok = Ai::apply(*g, side, a);
    if (!ok) return;
    shown = std::make_unique<GameState>(g->clone());
    view.disp_clock = static_cast<double>(shown->clock);
}
