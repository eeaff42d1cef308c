// shot end SEED OUT.png [--scale K]: the end-of-match panel of the match of
// SEED played out by two level-0 captains, as side 0 sees it.
#include <cerrno>
#include <cstdlib>

#include "commands.h"
#include "screen_stage.h"

int cmd_end(std::span<char* const> args) {
    if (args.size() != 2 && args.size() != 4) return shot_fail("end: SEED OUT.png [--scale K]");
    errno = 0;
    char* end = nullptr;
    const long long seed = std::strtoll(args[0], &end, 10);
    if (errno != 0 || end == args[0] || *end || seed < 0 || seed > 999'999'999)
        return shot_fail("end: bad seed \"%s\"", args[0]);
    long scale = 1;
    if (args.size() == 4) {
        if (std::string_view(args[2]) != "--scale") return shot_fail("end: unknown option \"%s\"", args[2]);
        if (!shot_number(args[3], 1, 16, scale)) return shot_fail("end: bad scale \"%s\"", args[3]);
    }
    auto s = screen_stage(seed);
    Main& m = s->m;
    // Both captains play from here; the match is side 0's duel, so the
    // panel speaks to side 0 and a finished match is settled as a duel.
    m.game_kind = GameKind::duel;
    screen_play(*s, 1000);
    m.hotseat = false;
    // The panel comes three seconds after the last move, then fades in.
    for (int i = 0; i < 60 * 8 && m.mode != Mode::end; ++i) screen_frames(*s, 1.0 / 60);
    if (m.mode != Mode::end) return shot_fail("end: the match of seed %lld did not end", seed);
    screen_frames(*s, 2.0);
    m.redraw();
    return shot_write(screen_image(m), args[1], static_cast<int>(scale));
}
