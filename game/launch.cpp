// Starting a game: each kind's seed, first side, setup and level, the common
// launch step, the rematch, the hot-seat hand-over and the daily challenge.
#include <algorithm>

#include "audio/audio.h"
#include "game/main.h"

const std::array<std::string_view, 12> Main::MONTHS = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                       "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

void Main::_launch(GameState ng, GameKind kind, int level) {
    demo = false;
    game_kind = kind;
    mode = Mode::play;
    me = 0;
    hotseat = curtain = paused = false;
    ai_level = std::clamp(level, 0, 2);
    _reset_view(std::move(ng));
    _arm_goal_hint();
}

void Main::_start_game() {
    // A new sea every time: the match's seed and first side come from the
    // shell's own source, never from the match's.
    const auto seed = static_cast<int64_t>(rand_src() % 1'000'000ull);
    const int first = static_cast<int>(rand_src() & 1);
    _launch(GameState::new_game(seed, first), GameKind::duel, settings.level);
}

void Main::_start_hotseat() {}
void Main::_start_campaign(int) {}
void Main::_start_defi() {}
SetupRecord Main::_duel_setup() { return SetupRecord::object(); }
int Main::_duel_first() { return 0; }
void Main::_rejouer() {}
void Main::_take_helm() {}
int64_t Main::_defi_seed() const { return 0; }
int Main::_defi_foe() const { return 0; }
int64_t Main::_defi_streak() const { return 0; }
std::string Main::_defi_share_line() const { return {}; }
std::string Main::_storm_rule(std::string_view rule, int64_t) { return std::string(rule); }
std::string Main::_lower_article(std::string_view name) { return std::string(name); }
std::string Main::_of_name(std::string_view name) { return std::string(name); }
std::string Main::_lower_first(std::string_view text) { return std::string(text); }
void Main::_demo_preview() {}
