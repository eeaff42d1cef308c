// shot menu SCREEN OUT.png [--scale K]: a screen drawn by the real redraw
// over the demonstration at a fixed clock.
#include <array>
#include <string_view>

#include "commands.h"
#include "menu_shots.h"
#include "screen_stage.h"

namespace {

struct MenuShot {
    std::string_view name;
    void (*setup)(Main& m);
};

constexpr std::array<MenuShot, 12> MENU_SHOTS = {{
    {"title", shot_menu_title},
    {"solo", shot_menu_solo},
    {"multi", shot_menu_multi},
    {"duel", shot_menu_duel},
    {"reseau", shot_menu_reseau},
    {"options", shot_menu_options},
    {"campagne", shot_menu_campagne},
    {"histoire", shot_menu_histoire},
    {"hauts", shot_menu_hauts},
    {"rules", shot_menu_rules},
    {"pause", shot_menu_pause},
    {"curtain", shot_menu_curtain},
}};

// The demonstration's clock when the picture is taken.
constexpr double DEMO_SECONDS = 4.0;

}  // namespace

int cmd_menu(std::span<char* const> args) {
    const MenuShot* shot = nullptr;
    for (const auto& s : MENU_SHOTS)
        if (!args.empty() && s.name == args[0]) shot = &s;
    // "shot menu OUT.png [SCALE ...]" is the menu art's sheet.
    if (!shot && !args.empty() && std::string_view(args[0]).ends_with(".png")) return SHOT_NOT_MINE;
    if (args.size() != 2 && args.size() != 4) return shot_fail("menu: SCREEN OUT.png [--scale K]");
    if (!shot) return shot_fail("menu: unknown screen \"%s\"", args[0]);
    long scale = 1;
    if (args.size() == 4) {
        if (std::string_view(args[2]) != "--scale") return shot_fail("menu: unknown option \"%s\"", args[2]);
        if (!shot_number(args[3], 1, 16, scale)) return shot_fail("menu: bad scale \"%s\"", args[3]);
    }
    auto s = std::make_unique<ScreenStage>();
    Main& m = s->m;
    m.start();
    m.mouse_left();
    m.fx.seed(1);
    screen_frames(*s, DEMO_SECONDS);
    shot->setup(m);
    // A board the setup lowered (the hot-seat curtain) stays down for the picture.
    const bool curtain = m.curtain;
    screen_frames(*s, 1.0 / 60);
    m.curtain = curtain;
    m.redraw();
    return shot_write(screen_image(m), args[1], static_cast<int>(scale));
}
