// The match effects' sounds, played by the sound service by name.
#include "audio/audio.h"
#include "game/main.h"

namespace {

struct SfxBridge final : FxSound {
    void play(std::string_view name) override { Sfx::play(name); }
};

}  // namespace

FxSound& Main::_sound_bridge() {
    static SfxBridge bridge;
    return bridge;
}
