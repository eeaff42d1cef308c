// How the match effects make themselves heard without linking the audio
// library: the sound service fills this in, tests record what is played.
#pragma once

#include <string_view>

struct FxSound {
    virtual ~FxSound() = default;
    // A sound effect by its name ("cannon", "hit", "splash", "rope", ...).
    virtual void play(std::string_view name) = 0;
};
