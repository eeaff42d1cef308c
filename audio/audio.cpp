/*
 * Puts one mixer, the effects and the music behind static calls that share a single set of
 * services guarded by one mutex. Audio::init fills the set under the lock and publishes the
 * pointer last. The calls that use the set take the lock and test the pointer first.
 * Audio::shutdown withdraws the pointer under the lock, then tears the set down outside it.
 */
#include "audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>

#include "rules/game_state.h"  // the hull and gold scales of the tension (constants only)

namespace {

// The effects and the music are built on a raw pointer to the mixer, so the mixer must outlive
// both.
struct Services {
    std::unique_ptr<audio::Mixer> mixer;
    std::unique_ptr<audio::SfxService> sfx;
    std::unique_ptr<audio::MusicService> music;
};

std::mutex g_mu;
Services* g = nullptr;

}  // namespace

void Audio::init(AudioSetup setup) {
    std::lock_guard lock(g_mu);
    if (g) return;
    auto s = std::make_unique<Services>();
    s->mixer = std::make_unique<audio::Mixer>();
    if (setup.open_device) s->mixer->open_device();
    auto clock = setup.clock_ms;
    if (!clock) {
        clock = [] {
            using namespace std::chrono;
            return static_cast<int64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
    }
    s->sfx = std::make_unique<audio::SfxService>(s->mixer.get(), std::move(clock), 0);
    audio::MusicSetup ms;
    ms.mixer = s->mixer.get();
    // Music slots start past those the effects count as theirs, so the two services do not write
    // to the same slots.
    ms.first_slot = audio::SfxService::SLOTS_USED;
    ms.pools = MusicList::pools();
    // The music folder sits beside the program.
    if (char* base = SDL_GetBasePath()) {
        ms.dir = std::filesystem::path(base) / MusicList::DIR;
        SDL_free(base);
    } else {
        ms.dir = std::string(MusicList::DIR);
    }
    ms.seed = setup.music_seed ? setup.music_seed : std::random_device{}();
    // The rendered music lands through the host's deferred call, outside
    // every call of ours: take the services' lock as the calls above do.
    if (setup.defer) {
        ms.defer = [host = std::move(setup.defer)](std::function<void()> fn) {
            // The host has to queue this, not run it on the spot: g_mu is not recursive, and a
            // post made from inside a locked call would lock it twice.
            host([fn = std::move(fn)] {
                std::lock_guard lock(g_mu);
                fn();
            });
        };
    }
    s->music = std::make_unique<audio::MusicService>(std::move(ms));
    // Until here the unique_ptr owns the set: if a constructor throws, everything is freed, g
    // stays null and init can be tried again.
    g = s.release();
}

void Audio::update(double dt) {
    std::lock_guard lock(g_mu);
    if (g) g->music->update(dt);
}

void Audio::shutdown() {
    Services* s;
    {
        std::lock_guard lock(g_mu);
        s = g;
        g = nullptr;
    }
    if (!s) return;
    // The worker first, then the callback, then the buffers.
    s->music->shutdown();
    s->mixer->close_device();
    s->music.reset();
    s->sfx.reset();
    s->mixer.reset();
    delete s;
}

bool Audio::running() {
    std::lock_guard lock(g_mu);
    return g != nullptr;
}

bool Audio::has_device() {
    std::lock_guard lock(g_mu);
    return g && g->mixer->has_device();
}

void Sfx::play(std::string_view name) {
    std::lock_guard lock(g_mu);
    if (g) g->sfx->play(name);
}

void Sfx::play_ui(std::string_view name) {
    std::lock_guard lock(g_mu);
    if (g) g->sfx->play_ui(name);
}

void Sfx::set_ambience(std::string_view loop) {
    std::lock_guard lock(g_mu);
    if (g) g->sfx->set_ambience(loop);
}

void Sfx::set_enabled(bool on) {
    std::lock_guard lock(g_mu);
    if (g) g->sfx->set_enabled(on);
}

bool Sfx::enabled() {
    std::lock_guard lock(g_mu);
    return g && g->sfx->enabled();
}

void Music::play(const std::string& track) {
    std::lock_guard lock(g_mu);
    if (g) g->music->play(track);
}

void Music::set_enabled(bool on) {
    std::lock_guard lock(g_mu);
    if (g) g->music->set_enabled(on);
}

bool Music::enabled() {
    std::lock_guard lock(g_mu);
    return g && g->music->enabled();
}

void Music::set_intensity(double x) {
    std::lock_guard lock(g_mu);
    if (g) g->music->set_intensity(x);
}

// With hulls 15 and 30 of 30 and golds 20 and 10 of 50, the candidates are 0.5, 0.4, 0 and 0.2, so
// the result is 0.7. A greatest value of 0.8 (hull 6 or gold 40) already reaches the ceiling of 1.
double Music::tension(const std::array<int64_t, 2>& hull, const std::array<int64_t, 2>& gold, bool high_stakes) {
    // Danger starts at none: a ship above its full hull is no calmer than calm.
    double top = 0.0;
    for (int s = 0; s < 2; ++s) {
        top = std::max(top, 1.0 - static_cast<double>(hull[static_cast<size_t>(s)]) / GameState::COQUE_MAX);
        top = std::max(top, static_cast<double>(gold[static_cast<size_t>(s)]) / GameState::GOLD_WIN);
    }
    if (high_stakes) top = std::max(top, 0.4);
    return std::clamp(0.2 + top, 0.0, 1.0);
}
