// shot screen SEED OUT.png [--moves N] [--at SECONDS] [--scale K]: the match
// screen of a seed after N moves of two level-0 captains, staged through the
// real timeline and drawn by the real redraw.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "commands.h"
#include "rules/ai.h"
#include "screen_stage.h"

namespace {

// The opponents' own random source: the same seed gives the same moves.
AiRandom& captain_rand() {
    static AiRandom r(1);
    return r;
}

bool staged_idle(const Main& m) { return m.stage.timeline.empty() && !m.stage.busy; }

}  // namespace

std::unique_ptr<ScreenStage> screen_stage(int64_t seed) {
    // No display: the controller starts no sound.
    auto s = std::make_unique<ScreenStage>();
    Main& m = s->m;
    m.ai.ai_choose = [](GameState&, int, int) { return ActionRecord::pass(); };
    m.start();
    m.mouse_left();
    m.fx.seed(1);
    captain_rand().seed(1);
    // Both sides are played from here: hot seat keeps the frame loop from
    // asking a worker for moves.
    m.demo = false;
    m.game_kind = GameKind::deux;
    m.hotseat = true;
    m.mode = Mode::play;
    m.me = 0;
    m.ai_level = 0;
    m._reset_view(GameState::new_game(seed, 0, SetupRecord{}));
    screen_place_crews(m);
    return s;
}

void screen_place_crews(Main& m) {
    if (!m.shown) return;
    for (int side = 0; side < 2; ++side) {
        const ShipRecord& sh = m.shown->ship(side);
        for (size_t ci = 0; ci < sh.crew.size(); ++ci) {
            const int64_t id = sh.crew[ci].id;
            if (m.view.sdisp.contains(id)) continue;
            const Vec2 p = ShipArt::post_pos(*m.shown, side, static_cast<int>(ci));
            m.view.sdisp[id] = {side, p.x, p.y};
        }
    }
}

void screen_frames(ScreenStage& s, double seconds) {
    const int n = static_cast<int>(std::lround(std::max(0.0, seconds) * 60));
    for (int i = 0; i < n; ++i) {
        s.host.run(s.m, 1);
        s.m.curtain = false;  // one screen shows both sides: no hand-over
        screen_place_crews(s.m);
    }
}

void screen_play(ScreenStage& s, int moves, double at) {
    Main& m = s.m;
    AiContext ctx;
    ctx.rand = &captain_rand();
    ctx.budget_ms = 1'000'000;  // level 0 never runs long; no clock decides
    for (int i = 0; i < moves && m.g && m.g->winner < 0; ++i) {
        const int side = m.g->current;
        const ActionRecord a = Ai::choose(*m.g, side, 0, ctx);
        m._execute(side, a);
        screen_place_crews(m);
        const bool last = i + 1 == moves || m.g->winner >= 0;
        if (last && at >= 0) {
            screen_frames(s, at);
        } else {
            // The staging of a move is over in well under a minute.
            for (int f = 0; f < 3600 && !staged_idle(m); ++f) screen_frames(s, 1.0 / 60);
            if (last) screen_frames(s, 1.0 / 60);
        }
    }
    m.redraw();
}

Image screen_image(const Main& m) { return m.screen.image(); }

int cmd_screen(std::span<char* const> args) {
    if (args.size() < 2) return shot_fail("screen: SEED OUT.png [--moves N] [--at SECONDS] [--scale K]");
    errno = 0;
    char* end = nullptr;
    const long long seed = std::strtoll(args[0], &end, 10);
    if (errno != 0 || end == args[0] || *end) return shot_fail("screen: bad seed \"%s\"", args[0]);
    long moves = 0, scale = 1;
    double at = -1;
    for (size_t i = 2; i < args.size(); i += 2) {
        const std::string_view opt = args[i];
        if (i + 1 >= args.size()) return shot_fail("screen: %s needs a value", args[i]);
        const char* v = args[i + 1];
        if (opt == "--moves") {
            if (!shot_number(v, 0, 1000, moves)) return shot_fail("screen: bad move count \"%s\"", v);
        } else if (opt == "--scale") {
            if (!shot_number(v, 1, 16, scale)) return shot_fail("screen: bad scale \"%s\"", v);
        } else if (opt == "--at") {
            errno = 0;
            end = nullptr;
            at = std::strtod(v, &end);
            if (errno != 0 || end == v || *end || !std::isfinite(at) || at < 0 || at > 600)
                return shot_fail("screen: bad time \"%s\" (0 to 600 seconds)", v);
        } else {
            return shot_fail("screen: unknown option \"%s\"", args[i]);
        }
    }
    auto s = screen_stage(seed);
    screen_play(*s, static_cast<int>(moves), at);
    return shot_write(screen_image(s->m), args[1], static_cast<int>(scale));
}
