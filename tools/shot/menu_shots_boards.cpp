// The options, feats and rules over the demonstration, and the pause board
// and hot-seat curtain over a match, each over fixed progress.
#include <cstdlib>
#include <string_view>

#include "menu_shots.h"
#include "screen_stage.h"

namespace {

// A hot-seat match of a fixed seed on the match screen, as a game start
// leaves it.
void hotseat_match(Main& m) {
    m.demo = false;
    m.game_kind = GameKind::deux;
    m.hotseat = true;
    m.mode = Mode::play;
    m.me = 0;
    m._reset_view(GameState::new_game(4242, 0, SetupRecord{}));
    screen_place_crews(m);
}

// Frames until the staging of the last move is over.
void settle(Main& m) {
    for (int f = 0; f < 3600 && (m.stage.busy || !m.stage.timeline.empty()); ++f) {
        m.frame(1.0 / 60);
        screen_place_crews(m);
    }
}

// Variants for a closer look, from the environment: BOARDS_PAGE=3 shows the
// rules' third page, BOARDS_FOCUS=2 focuses the pause board's third button,
// BOARDS_MOUSE=x,y rests the mouse there.
int env_int(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

void rest_mouse(Main& m) {
    const char* v = std::getenv("BOARDS_MOUSE");
    auto* host = dynamic_cast<FakeHost*>(&m.host);
    if (!v || !*v || !host) return;
    char* end = nullptr;
    host->mx = std::strtod(v, &end);
    host->my = end && *end == ',' ? std::strtod(end + 1, nullptr) : 0;
    m.mouse_entered();
    m.shell.mouse_active = true;
}

}  // namespace

void shot_menu_options(Main& m) {
    m._go_menu(Mode::options);
    rest_mouse(m);
}

void shot_menu_hauts(Main& m) {
    m.settings.feats = {"victoire", "butin", "coule", "triangle", "defi", "campagne"};
    m._go_menu(Mode::hauts);
    rest_mouse(m);
}

void shot_menu_rules(Main& m) {
    m._button("regles");
    m.menus.rules_page = env_int("BOARDS_PAGE", 1) - 1;
    rest_mouse(m);
}

void shot_menu_pause(Main& m) {
    hotseat_match(m);
    m._match_button("pause");
    m.menus.menu_focus = env_int("BOARDS_FOCUS", 0);
    rest_mouse(m);
}

void shot_menu_curtain(Main& m) {
    hotseat_match(m);
    // The left ship plays its first playable card; the curtain then falls
    // before the right ship's turn.
    const GameState& g = *m.g;
    int hi = 0;
    while (hi < static_cast<int>(g.hands[0].size()) && !g.can_play(0, g.hands[0][static_cast<size_t>(hi)])) ++hi;
    m._execute(0, hi < static_cast<int>(g.hands[0].size()) ? ActionRecord::play(hi) : ActionRecord::pass());
    settle(m);
    rest_mouse(m);
}
