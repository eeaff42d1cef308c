// shot backdrop SEED CLOCK OUT.png: the whole backdrop of match SEED (sky,
// far sea, harbours, the wreck and the near sea, with the night veil and
// the harbour lights over them as the match screen lays them), without
// ships, at displayed clock CLOCK.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "art/pal.h"
#include "art/sea_art.h"
#include "commands.h"
#include "rules/game_state.h"
#include "sheets.h"

int cmd_backdrop(std::span<char* const> args) {
    if (args.size() != 3) return shot_fail("backdrop wants SEED CLOCK OUT.png");
    long seed = 0;
    if (!shot_number(args[0], -2147483647L, 2147483647L, seed)) return shot_fail("bad seed: %s", args[0]);
    char* end = nullptr;
    errno = 0;
    const double clock = std::strtod(args[1], &end);
    if (end == args[1] || *end || errno || !std::isfinite(clock) || clock < 0 || clock > 1e6)
        return shot_fail("bad clock (a real from 0 to 1000000): %s", args[1]);
    const GameState g = GameState::new_game(seed);
    // The storm factor as the match screen works it out from the clock.
    const double storm = std::clamp((clock - static_cast<double>(g.storm_at - 6)) / 6, 0.0, 1.0);
    Image img(640, 360, Rgba8{0, 0, 0, 255});
    Canvas c(img);
    SeaArt::backdrop(c, g, clock, 8.0, storm, storm);
    return shot_write(img, args[2], 1);
}
