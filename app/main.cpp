// The game's entry point. It takes no options: everything it needs comes
// from the settings file in the user's data folder.
#include <csignal>

#include "app/sdl_host.h"
#include "game/main.h"

namespace {
extern "C" void on_terminate_signal(int) { SdlHost::request_quit_from_signal(); }
}  // namespace

int main(int, char**) {
    SdlHost host;
    if (!host.open()) return 1;
    // A termination request (a closing session, `kill`) quits like the
    // window's close button: the worker is stopped and the peer told.
    std::signal(SIGTERM, on_terminate_signal);
    std::signal(SIGINT, on_terminate_signal);
    Main game(host);
    return host.run(game);
}
