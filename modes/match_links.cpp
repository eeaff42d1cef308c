// The parts of the campaign and the feats that build or read a whole match.
#include "modes/campaign.h"
#include "modes/feats.h"
#include "rules/game_state_json.h"

GameState Campaign::new_game(int64_t i, int64_t seed, const nlohmann::ordered_json& mine, int64_t manche) {
    // The player, side 0, always moves first.
    return GameState::new_game(seed, 0, setup_for(i, mine, manche));
}

FeatMatch Feats::match_of(const GameState& g, int me) {
    const int s = me & 1;
    const StatsRecord& st = g.stats[static_cast<size_t>(s)];
    return FeatMatch{std::string(g.end_reason), g.ship(s).coque, g.clock, st.counters, st.stolen, st.flags};
}

std::vector<std::string> Feats::earned(const GameState& g, const FeatContext& ctx) {
    return earned(match_of(g, ctx.me), ctx);
}
