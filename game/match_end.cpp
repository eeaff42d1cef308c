// The end of a match: its bookkeeping (records, campaign progress and the
// reward offer, the daily best, feats, one save), the story's result, the end
// panel's opening with its sounds, and the demonstration's restart.
#include <algorithm>
#include <random>

#include "game/main.h"
#include "modes/campaign.h"
#include "modes/defi.h"
#include "modes/feats.h"
#include "modes/story.h"

// The result is kept in match_end.settled and returned by reference, so the reference is good only
// until _reset_view clears it for the next match. That reset is also what lets the next match be
// settled.
const Main::Settled& Main::_settle_game() {
    // 1. A match is settled once: the after-action step and the end step
    // may both ask.
    if (match_end.settled) return *match_end.settled;
    Settled out;
    // With no match an empty result is stored, and nothing is counted or saved.
    if (!g) return match_end.settled.emplace(std::move(out));
    const GameState& m = *g;
    // 2.
    const bool win = m.winner == me;
    if (win && game_kind == GameKind::duel && !hotseat) {
        // The clamp keeps an out-of-range ai_level inside the three duel records.
        settings.duel_rec[static_cast<size_t>(std::clamp(ai_level, 0, 2))].won += 1;
    }
    if (win) settings.won += 1;
    // 3.
    const int64_t turns = m.clock / 2 + 1;
    // 4.
    if (game_kind == GameKind::campagne) {
        const int64_t index = match_end.camp_index;
        const ShipRecord& ship = m.ship(me);
        const int crew_min = settings.camp_type == CAMP_CHEBEC ? CAMP_CHEBEC_CREW_MIN : CAMP_CREW_MIN;
        if (win) {
            // Only a stop not yet passed moves the campaign on. With camp_done at 2, winning index
            // 2 makes it 3 and may bring an offer; winning index 1 again changes only the hull and
            // morale carried over.
            const bool first = index >= settings.camp_done;
            if (first) settings.camp_done = static_cast<int>(std::min<int64_t>(index + 1, CAMP_STOPS));
            settings.camp_coque =
                static_cast<int>(std::clamp<int64_t>(ship.coque + CAMP_COQUE_MEND, CAMP_COQUE_MIN, CAMP_COQUE_MAX));
            settings.camp_moral = static_cast<int>(std::clamp<int64_t>(ship.moral, crew_min, CAMP_MORAL_MAX));
            // The last stop brings no offer. The earlier pick is cleared along with the old offer,
            // so it can't be taken for a choice among the new cards.
            if (first && index < CAMP_STOPS - 1) {
                std::uniform_int_distribution<int64_t> pick(0, 99999);
                const auto offer = Campaign::offers(index, pick(rand_src));
                settings.camp_offer.assign(offer.begin(), offer.end());
                settings.camp_picked.clear();
            }
        } else {
            // A loss does not carry the ship's damage over: the values from before the match stay,
            // raised to their floors if they were lower.
            settings.camp_coque = std::max(settings.camp_coque, CAMP_COQUE_MIN);
            settings.camp_moral = std::max(settings.camp_moral, crew_min);
        }
    }
    // 5.
    int64_t streak = 0;
    if (game_kind == GameKind::defi) {
        if (win) {
            const auto it = settings.defi_best.find(m.seed);
            // Fewer turns is better and a tie is no record. Two clock steps make a turn, so clocks
            // 8 and 9 both give 5.
            if (it == settings.defi_best.end() || turns < it->second) {
                settings.defi_best[m.seed] = static_cast<int>(turns);
                out.record = true;
            }
        }
        // Read after the best is stored, so a win just made is already in the map.
        streak = Defi::streak(settings.defi_best, m.seed);
    }
    // 6.
    if (!hotseat) {
        FeatContext ctx;
        ctx.win = win;
        ctx.me = me;
        const bool known_kind = game_kind == GameKind::duel || game_kind == GameKind::campagne ||
                                game_kind == GameKind::histoire || game_kind == GameKind::defi;
        if (known_kind) ctx.kind = std::string(key_of(game_kind));
        ctx.level = ai_level;
        ctx.camp_index = match_end.camp_index;
        ctx.camp_round = settings.camp_round;
        if (game_kind == GameKind::histoire && settings.story_st) ctx.story = &*settings.story_st;
        ctx.streak = streak;
        for (std::string& id : Feats::earned(m, ctx)) {
            // Feats already held are skipped, so out.feats lists just the new ones. The id is
            // copied into the settings before it is moved out; the other order would store an
            // emptied string.
            if (std::find(settings.feats.begin(), settings.feats.end(), id) != settings.feats.end()) continue;
            settings.feats.push_back(id);
            out.feats.push_back(std::move(id));
        }
    }
    // 7.
    _save_record();
    return match_end.settled.emplace(std::move(out));
}

// The first match wins, so the rumour prefixes go before the looser word searches. An empty view
// means the line is silent.
std::string_view Main::_news_sound(std::string_view line, bool feats_earned) {
    if (line.starts_with(Story::RUMOR_UP)) return "murmure";
    if (line.starts_with(Story::RUMOR_DOWN)) return "soupir";
    if (line.starts_with("Ton rang monte")) return "bell";
    if (line.find("rejoint") != std::string_view::npos) return "cheer";
    if (!feats_earned && line.find("aiguille") != std::string_view::npos) return "chest";
    return {};
}

void Main::_game_over() {
    // 1.
    stage.busy = false;
    if (!g) return;
    // 2. A rematch asked for during the match.
    _net_game_over();
    // 3. The scene fades to dark, and a new demonstration fades in.
    if (demo) {
        _add_step(DEMO_DARK_AT, [this] { shell.demo_fade_to = 1; });
        _add_step(DEMO_RESTART_AT, [this] {
            // If a real match has begun by then, a new demonstration would replace it.
            if (!demo) return;
            _new_demo();
            shell.demo_fade_to = 0;
        });
        stage.busy = true;
        return;
    }
    // 4.
    mode = Mode::end;
    match_end.end_t0 = t;
    curtain = false;
    const bool win = g->winner == me;
    const std::string reason(g->end_reason);
    // 5. Neither kind is settled: no records, feats or saving.
    if (hotseat) {
        // Two players share this screen, so the panel shows a win whichever side won.
        match_end.end_info = {true, reason, false, {}};
        _sfx("win");
        return;
    }
    if (_net_game()) {
        match_end.end_info = {win, reason, false, {}};
        _sfx(win ? "win" : "lose");
        return;
    }
    // 6.
    _sfx(win ? "win" : "lose");
    // 7. Only a fight still waiting for its outcome: one already applied
    // (at a restart, from the kept result) must not count twice.
    const bool story = game_kind == GameKind::histoire;
    std::vector<std::string> news;
    // This runs before _settle_game so that its single save includes the story's new state.
    if (story && settings.story_st && !settings.story_st->finished() && settings.story_st->playing) {
        StoryState& st = *settings.story_st;
        st.result.reset();
        if (const auto outcome = Story::outcome_of(*g)) {
            const ShipRecord& ship = g->ship(me);
            // What st.applied holds is taken off the final values, never below zero: 12 with 3
            // applied passes 9, and 2 with 3 passes 0.
            news = Story::apply(st, *outcome, std::max<int64_t>(0, ship.coque - st.applied.coque),
                                std::max<int64_t>(0, ship.moral - st.applied.moral));
            menus.story_news = news;
        }
    }
    // 8.
    const Settled& s = _settle_game();
    match_end.end_info = {win, reason, s.record, s.feats};
    // What the end panel writes under the figures.
    endp.record = s.record;
    endp.feats = s.feats;
    endp.streak = game_kind == GameKind::defi ? Defi::streak(settings.defi_best, g->seed) : 0;
    // 9.
    const bool feats_earned = !s.feats.empty();
    if (feats_earned) _add_step(FEAT_CHEST_AT, [this] { _sfx("chest"); });
    // 10.
    {
        double at = NEWS_AT;
        // A silent line takes no time slot: if the second of three is silent, the third sounds one
        // NEWS_STEP after the first.
        for (const std::string& line : news) {
            const std::string_view sound = _news_sound(line, feats_earned);
            if (sound.empty()) continue;
            // The view points to a string literal, so it outlives the local news list when the
            // step runs.
            _add_step(at, [this, sound] { _sfx(sound); });
            at += NEWS_STEP;
        }
    }
}
