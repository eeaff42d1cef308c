#pragma once
// Small builders the staging and the event effects share when they make
// effects at points of a ship.
#include <string_view>

#include "art/fx.h"

namespace effect_make {

inline Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }

// An effect that waits `delay` seconds, runs `dur` and may sound as it starts.
inline FxEffect timed(double delay, double dur, std::string_view sfx = {}) {
    FxEffect e;
    e.delay = delay;
    e.dur = dur;
    e.sfx = sfx;
    return e;
}

}  // namespace effect_make
