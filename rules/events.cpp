// The names of the event kinds, as the screen and the tools read them.
#include "rules/game_state.h"

// The enumerator's number is the index, so NAMES must follow the order of Ev exactly.
std::string_view ev_name(Ev k) {
    static constexpr std::array<std::string_view, 43> NAMES = {
        "card", "shot", "damage", "leak", "ignite", "tear", "cheer", "board", "nets_hold", "loot", "dive",
        "coins", "patch", "repaint", "sabotage", "charge", "nets", "douse", "snipe", "pump", "fish",
        "chest_up", "flag", "flag_down", "recruit", "kill", "fall", "mutiny_soon", "pass", "phase",
        "cast_off", "water", "burn", "storm", "mast_hit", "mast_fall", "jury", "drown", "cap", "hold",
        "income", "mutiny", "end"};
    // Catches a missing or extra name, but not two names swapped; it relies on Ev::end staying
    // last.
    static_assert(NAMES.size() == static_cast<std::size_t>(Ev::end) + 1, "one name per event kind");
    const auto i = static_cast<std::size_t>(k);
    // A value outside the enum gives an empty name.
    return i < NAMES.size() ? NAMES[i] : std::string_view();
}
