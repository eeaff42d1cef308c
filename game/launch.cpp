// Starting a game. Until the menus land, the game opens straight on a duel
// against the computer at the saved level, and the end panel's buttons set
// sail for the next one.
#include <algorithm>

#include "audio/audio.h"
#include "game/main.h"

void Main::_launch_duel() {
    demo = false;
    game_kind = GameKind::duel;
    mode = Mode::play;
    me = 0;
    hotseat = curtain = paused = false;
    ai_level = std::clamp(settings.level, 0, 2);
    // A new sea every time: the match's seed and first side come from the
    // shell's own source, never from the match's.
    const auto seed = static_cast<int64_t>(rand_src() % 1'000'000'000ull);
    const int first = static_cast<int>(rand_src() & 1);
    _reset_view(GameState::new_game(seed, first));
    _arm_goal_hint();
}

void Main::_end_click(const MouseButtonEvent& e) {
    if (e.button != 1) return;
    for (const auto& b : scr.buttons) {
        const bool hit = e.x >= b.r.x && e.x < b.r.x + b.r.w && e.y >= b.r.y && e.y < b.r.y + b.r.h;
        if (!hit) continue;
        if (b.id == "rejouer" || b.id == "menu") {
            Sfx::play("click");
            _launch_duel();
        }
        return;
    }
}

void Main::_end_key(const KeyEvent& k) {
    if (k.repeat) return;
    if (k.key == Key::enter || k.key == Key::kp_enter || k.key == Key::space || k.key == Key::escape) _launch_duel();
}
