// shot fx-anim KIND OUT_DIR: every frame of one effect kind from its start
// to its end (and that of whatever its end starts) at 30 frames a second,
// as OUT_DIR/KIND_000.png, KIND_001.png, ... at the game's own pixel size.
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "art/canvas.h"
#include "commands.h"
#include "fx_demo.h"

int cmd_fx_anim(std::span<char* const> args) {
    if (args.size() != 2) return shot_fail("fx-anim wants KIND OUT_DIR");
    const std::string_view kind = args[0];
    const FxDemo* demo = fx_demo::find(kind);
    if (!demo) return shot_fail("fx-anim: no effect kind \"%s\"", args[0]);
    struct stat st {};
    if (stat(args[1], &st) != 0 || !S_ISDIR(st.st_mode)) return shot_fail("fx-anim: %s is not a folder", args[1]);

    Fx fx;
    fx.seed(12);
    fx.late_balls = false;
    demo->setup(fx);
    // The scene around (320, 214): 160 × 120 logical pixels.
    constexpr double X0 = 240, Y0 = 130, W = 160, H = 120;
    const double dt = 1.0 / 30;
    for (int f = 0; f < 30 * 12 && (f == 0 || !fx.list.empty() || !fx.parts.empty()); ++f) {
        Image img(static_cast<int>(W), static_cast<int>(H));
        Canvas c(img, Affine::translate(-X0, -Y0));
        fx_demo::backdrop(c, X0, Y0, W, H);
        const double t = f * dt;
        fx.draw(c, t);
        fx.draw_over(c, t);
        char name[64];
        std::snprintf(name, sizeof name, "/%.*s_%03d.png", static_cast<int>(kind.size()), kind.data(), f);
        if (const int rc = shot_write(img, (std::string(args[1]) + name).c_str(), 1)) return rc;
        fx.update(dt);
    }
    return 0;
}
