// The action step: a move is applied at once by the rules, then staged as a
// little play on a timeline: the card flies from the hand, its gestures run,
// the balls fly and land, and only then does the screen switch to the state
// after the card, then to the state after the end-of-turn phase.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "art/pal.h"
#include "art/sea_art.h"
#include "art/ship_art.h"
#include "game/effect_make.h"
#include "game/main.h"
#include "modes/story.h"

namespace {

// Moves v toward target by at most step, never past it.
void ease(double& v, double target, double step) {
    // Clamping at the target stops the value from swinging around it. From 5 toward 6 with a step
    // of 3, min(6, 8) gives 6, and equal values are left alone.
    if (v < target) v = std::min(target, v + step);
    else if (v > target) v = std::max(target, v - step);
}

// Round half away from zero, as the ship frame's placements do.
double nearest(double v) { return std::round(v); }

using effect_make::add;
using effect_make::timed;

// The numbering 0 coque, 1 moral, 2 gold is shared with _hold, _lagged and the gauges, whose keys
// are s * 3 + k; any other k reads gold.
int64_t stat_of(const ShipRecord& sh, int k) { return k == 0 ? sh.coque : k == 1 ? sh.moral : sh.gold; }

// The events before the first "phase" are the card's, those after it the
// phase's; a mutiny's phase brings a second "phase" that stays with them.
void split_at_phase(const std::vector<EventRecord>& evs, std::vector<EventRecord>& act,
                    std::vector<EventRecord>& phase) {
    // The "phase" event only marks the cut and goes into neither list. Without one, the whole list
    // belongs to the card and the phase list is emptied.
    const auto it = std::find_if(evs.begin(), evs.end(), [](const EventRecord& e) { return e.k == Ev::phase; });
    act.assign(evs.begin(), it);
    if (it != evs.end()) phase.assign(std::next(it), evs.end());
    else phase.clear();
}

}  // namespace

void Main::_sfx(std::string_view name) {
    if (fx.sound) fx.sound->play(name);
}

// The parts are shown as they are only when their sum, floored at 0, is the value the rules give.
// Otherwise the result is rebuilt from the live extras, with just o, m, c and nl filled in.
ValueParts Main::_shown_parts(const GameState& st, int side, CardId id) const {
    const ValueParts p = st.value_parts(side, id);
    if (st.card_value(side, id) == std::max<int64_t>(0, p.sum())) return p;
    // The effect clamped the value: the chips show no bonus it took away.
    const LiveExtras ex = st.extras(side, id);
    ValueParts only;
    only.o = ex.o;
    only.m = ex.m;
    only.c = ex.c;
    only.nl = ex.nl;
    return only;
}


// The delay counts from now, not from the step added before it, so callers that chain steps must
// add up the times themselves, as _execute does with impact and end_wait.
void Main::_add_step(double left, std::function<void()> run) { stage.timeline.push_back({left, std::move(run)}); }

// Applies one move to g at once, then schedules how shown catches up with it. Whatever describes
// the hand before the move (card, value, parts, place on screen, kept cards) must be read before
// Ai::apply, which changes g. A move the rules refuse leaves through the message below, before any
// staging state is touched.
void Main::_execute(int side, const ActionRecord& a) {
    if (!g || !shown) return;
    side &= 1;
    const int other = 1 - side;
    // 1.
    const bool play = a.kind == ActionRecord::PLAY;
    const int64_t hi = play ? a.hi : -1;
    // A hand index outside the hand is dropped silently, before it can be used to read a card
    // below.
    if (play && (hi < 0 || hi >= static_cast<int64_t>(g->hands[side].size()))) return;
    // 2.
    const CardId id = play ? g->hands[side][static_cast<size_t>(hi)] : NO_CARD;
    // A pass starts at 0 here; its real gain is only known afterwards, from the pass event in step
    // 8.
    int64_t value = play ? g->card_value(side, id) : 0;
    const ValueParts parts = play ? _shown_parts(*g, side, id) : ValueParts{};
    const std::vector<CardId> hand_before(g->hands[side].begin(), g->hands[side].end());
    const bool counter = play && g->bonus_of(side, id) > 0;
    const bool own = !demo && side == me;
    Vec2 from{320, 300};
    if (own && play) {
        // Cards are 78 wide with gaps of 2, so they repeat every 80 pixels and the row is centred
        // on 640. With five cards the row is 398 wide and starts at 121; card 2 starts at 281 and
        // its middle is 281 + 39 = 320. The 46 likewise goes from the top of the card to its
        // middle, less any lift of the card.
        const double n = static_cast<double>(hand_before.size());
        const double total = n * 78 + (n - 1) * 2;
        const auto i = static_cast<size_t>(hi);
        const double lift = i < hand.card_lift.size() ? hand.card_lift[i] : 0.0;
        from = {std::floor((640 - total) / 2 + static_cast<double>(hi) * 80) + 39, 267 - lift + 46};
    }
    // The hand of "me" is copied even when the other side plays, because step 7 compares it with
    // the hand after the move to see whether that move changed it.
    const std::vector<CardId> me_hand(g->hands[me & 1].begin(), g->hands[me & 1].end());
    const std::vector<int> me_kept(g->kept[me & 1].begin(), g->kept[me & 1].end());

    // 3.
    g->record = true;
    // Recording is on for this one call, so that g->events describes just this move, and it is
    // switched off again whether or not the move was accepted.
    const bool ok = Ai::apply(*g, side, a);
    g->record = false;
    // 4.
    if (!ok) {
        line.message = "Impossible de jouer cette carte maintenant.";
        line.message_col = Color::rgb(0xff9a8a);
        line.message_t = 3.0;
        _sfx("error");
        return;
    }
    // 5.
    const std::vector<EventRecord> evs = g->events;
    // The timeline steps run later, when g may have moved on or belong to another match, so they
    // share these frozen copies instead of reading g. When the rules left no middle state, the
    // final one serves for both.
    const auto mid = std::make_shared<const GameState>(g->mid ? g->mid->clone() : g->clone());
    const auto post = std::make_shared<const GameState>(g->clone());
    g->mid.reset();
    const bool ended = g->winner >= 0;
    // The story result is stored before the animation starts, so leaving during the play does not
    // lose it. The second call in _after_action finds it already set and does nothing.
    if (ended) _story_keep_result();
    // 6.
    hand.keep_mode = hand.pass_armed = hand.advice_pass = false;
    hand.advice_card = -1;
    // Stays set until _after_action clears it at the end of the timeline.
    stage.busy = true;
    // 7. The kept cards take the first places of the new hand, in order.
    if (own) {
        hand.old_hand = hand_before;
        hand.old_skip = static_cast<int>(hi);
        hand.redeal_t = t;
        hand.hand_gone = ended;
        hand.keep_slide.clear();
        if (!ended) {
            // keep_slide is a flat list of pairs, old place then new place. Kept places {4, 0, 2}
            // with card 2 played become {0, 4} after the erase and the sort, stored as 0, 0, 4, 1:
            // the card at 0 stays there and the card at 4 slides to place 1.
            std::vector<int64_t> kept;
            if (a.keep) kept = *a.keep;
            else kept.assign(me_kept.begin(), me_kept.end());
            kept.erase(std::remove(kept.begin(), kept.end(), hi), kept.end());
            std::sort(kept.begin(), kept.end());
            for (size_t k = 0; k < kept.size(); ++k) {
                hand.keep_slide.push_back(static_cast<int>(kept[k]));
                hand.keep_slide.push_back(static_cast<int>(k));
            }
        }
    } else if (!demo && side != me &&
               !std::equal(me_hand.begin(), me_hand.end(), g->hands[me & 1].begin(), g->hands[me & 1].end())) {
        hand.old_hand = me_hand;
        // No card of this hand was played, so there is none to leave out; the new deal also waits
        // 0.8 s while the other side's move begins.
        hand.old_skip = -1;
        hand.redeal_t = t + 0.8;
        hand.hand_gone = ended;
        hand.keep_slide.clear();
        // When the number of kept cards differs from before, the old places can't be paired with
        // new ones, and no slide is listed.
        if (!ended && g->kept[me & 1].size() == me_kept.size()) {
            for (size_t k = 0; k < me_kept.size(); ++k) {
                hand.keep_slide.push_back(static_cast<int>(me_kept[k]));
                hand.keep_slide.push_back(static_cast<int>(k));
            }
        }
    }
    // 8.
    std::vector<EventRecord> act_evs, phase_evs;
    // The two lists feed two separate steps: the card's events go with the middle state, the
    // phase's with the final one.
    split_at_phase(evs, act_evs, phase_evs);
    if (!play) {
        for (const auto& e : evs)
            if (e.k == Ev::pass) value = e.n;
    }
    // 9.
    stage.last_card = Staging::LastCard{std::string(play ? Cards::key(id) : ""), play, value, parts};
    // Both are reset to -1 (nobody) for this move. The mutiny side lengthens the wait in step 21,
    // and _after_action reads both to choose its banner.
    stage.mutiny_side = stage.cap_side = -1;
    for (const auto& e : phase_evs) {
        if (e.k == Ev::mutiny) stage.mutiny_side = e.s;
        if (e.k == Ev::cap) stage.cap_side = e.s;
    }
    // 10. The peer gets the move before any staging, with the state it leads to.
    ++stage.net_count;
    // The counter rises for moves of both sides, but only the local ones are sent. The signature
    // is taken after the rules ran, so it describes the state the move leads to.
    if (_net_game() && side == me) {
        net.send({{"t", "act"},
                  {"n", stage.net_count},
                  {"a", a.to_json()},
                  {"sig", g->signature()},
                  {"gid", netplay.net_game_id}});
    }
    // 11.
    if (own && play) {
        // The 39 and 46 added to reach the card's middle are taken off again, which gives the
        // effect the corner of the card.
        FxEffect c = timed(0, 0.45);
        c.pos = {from.x - 39, from.y - 46};
        c.id = Cards::key(id);
        c.v = value;
        // The cost is read from shown, which has not switched yet; g is already past the move.
        c.cost = shown->cost_of(side, id);
        fx.add(FxKind::cast, c);
    }
    // 12.
    const bool one_player = !hotseat && !demo;
    if (play) _sfx(one_player && side != me ? "enemy" : "card");
    else _sfx("coin");
    // 13. act_end stays 0 for a pass: it has no gestures.
    double act_end = 0;
    if (play) {
        stage.tri_pulse = Cards::fam(id);
        stage.tri_pulse_t = 1.2;
        // The gestures compare the state on screen with the middle state; the time returned holds
        // back the impact in step 16.
        act_end = _card_acts(side, id, *shown, *mid, act_evs);
        if (counter) {
            const char* whose = hotseat || demo ? "Contre" : side == me ? "Ton contre" : "Son contre";
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s ! +%d", whose, Cards::BONUS);
            fx.text(_to_screen(side, {0, -96}), buf, Pal::GOLD, 0.2, side);
            _sfx("coin");
        }
    }
    // 14.
    const bool theirs = demo || side != me;
    // In a demo both sides count as theirs, so each play is presented with its large card and each
    // pass with a banner.
    if (!play && theirs) {
        char buf[128];
        const std::string name = g->ship(side).name.str();
        if (value > 0) std::snprintf(buf, sizeof buf, "%s passe : +%lld or", name.c_str(), static_cast<long long>(value));
        else std::snprintf(buf, sizeof buf, "%s passe", name.c_str());
        _banner(buf, 1.4);
    } else if (play && theirs) {
        stage.enemy_card = Cards::key(id);
        stage.enemy_card_side = side;
        stage.enemy_card_v = value;
        stage.enemy_card_parts = parts;
        stage.enemy_card_t = ENEMY_CARD_TIME;
    }
    // 15. Cannon balls.
    double land = 0.4;
    // 1e9 stands for "no ball hits"; step 17 tests it before moving the flag's fall.
    double first_hit = 1e9;
    {
        const double delay = 0.35;
        int n = 0;
        for (const auto& e : act_evs) n += e.k == Ev::shot ? 1 : 0;
        // The shots are packed so that the last one leaves at most 0.36 s after the first. Seven
        // balls or fewer keep the full 0.06 s gap; thirteen get 0.36 / 12 = 0.03 s. The max avoids
        // dividing by zero for a single ball.
        const double spacing = std::min(0.06, 0.36 / std::max(1, n - 1));
        int k = 0;
        for (const auto& e : act_evs) {
            if (e.k != Ev::shot) continue;
            const int s = e.s & 1;
            const bool bomb = e.ammo == "bomb";
            Vec2 start;
            // A bomb leaves from a fixed place on the ship and gives no recoil. A ball leaves from
            // its gun port, or from a fixed point when the event names no port the shown ship has.
            if (bomb) {
                start = _to_screen(s, {-22, -26});
            } else if (e.p < 0 || static_cast<size_t>(e.p) >= shown->ship(s).ports.size()) {
                start = _to_screen(s, {56, -24});
            } else {
                const Port& pt = shown->ship(s).ports[static_cast<size_t>(e.p)];
                start = _to_screen(s, add(Geo::port_local(pt.deck, pt.cell), {5, 0}));
            }
            Vec2 end = _to_screen(e.ts, {e.lx, e.ly});
            // A miss keeps its x but ends in the water, just under the surface line.
            if (!e.hit) end.y = Geo::WATER_Y + 2;
            const double d = delay + k * spacing;
            // The ball reports its flight time, so departure plus flight is the moment it lands.
            // The jolt of the ship that is hit, the flag and the impact are all timed from that
            // sum.
            const double fly = fx.ball(start, end, e.ammo, e.hit, d);
            if (!bomb) view.jolts.push_back({s, scene_t + d, 1, false});
            if (e.hit) {
                first_hit = std::min(first_hit, d + fly);
                // A hit shakes twice as hard as the recoil, and only a bomb also pushes the hull
                // down.
                view.jolts.push_back({e.ts & 1, scene_t + d + fly, 2, bomb});
            }
            land = std::max(land, d + fly);
            ++k;
        }
    }
    // 16.
    double impact = std::max({0.42, land + 0.02, act_end});
    // 17. The foe's flag falls when the first ball strikes.
    if (play && Cards::rec(id).strike && first_hit < 1e9 && view.pav_anim[other]) {
        // _card_acts has just set this animation to start at a fixed delay, so this must come
        // after it: the start is moved to the moment the first ball strikes.
        view.pav_anim[other]->start = scene_t + first_hit;
    }
    // 18. The ships sail together before the boarding is shown.
    const bool boarding = play && Cards::key(id) == "abordage";
    if (boarding) {
        // The approach state is the shown one with just the middle state's positions and
        // grappling, so the ships close in while nothing else changes yet. Everything after it is
        // pushed back by the sailing time plus 0.05 s. Ships that need not move skip the step.
        const double move = _movement_duration(*shown, *mid);
        if (move > 0) {
            auto approach = std::make_shared<GameState>(shown->clone());
            approach->pos = mid->pos;
            approach->grappled = mid->grappled;
            _add_step(impact, [this, approach] { _show_state(*approach, {}); });
            impact += move + 0.05;
        }
    }
    // 19.
    if (counter) view.cheer_t[side] = scene_t + impact;
    // 20.
    _add_step(impact, [this, mid, act_evs] { _show_state(*mid, act_evs); });
    // The end-of-turn state follows a little after the card's. Both delays build on the impact as
    // the boarding may have lengthened it, which keeps the steps in order.
    const double end_wait = impact + (boarding ? 0.45 : 0.65);
    _add_step(end_wait, [this, post, phase_evs] { _show_state(*post, phase_evs); });
    // 21.
    const double trip = stage.mutiny_side >= 0 ? PORT_TRIP + 0.1 : 0.0;
    // The last step waits for the slower of two things: a fixed pause, longer when a mutiny sends
    // a ship to port, or the time the ships need to reach their final distance. Only then is busy
    // released.
    _add_step(end_wait + std::max(0.3 + trip, _movement_duration(*mid, *post) + 0.1), [this] { _after_action(); });
}

// Both ships move at the same time, so the longer move decides. It uses the speed at which
// _animate eases the distances, and the two must stay in agreement or steps would fire before the
// ships arrive.
double Main::_movement_duration(const GameState& before, const GameState& after) {
    double d = 0;
    for (int s = 0; s < 2; ++s) d = std::max(d, std::abs(after.ship_distance(s) - before.ship_distance(s)));
    return d / SHIP_MOVE_SPEED;
}

void Main::_run_timeline(double dt) {
    bool any = false;
    for (auto& e : stage.timeline) {
        e.left -= dt;
        any = any || e.left <= 0;
    }
    // Most frames have nothing due and leave the list as it is.
    if (!any) return;
    // The due steps leave the list before any runs: a step may add steps
    // (they count down from the next frame) or install another match.
    std::vector<Staging::TimelineStep> due;
    std::vector<Staging::TimelineStep> rest;
    // The split keeps the order in which steps were added. When one long frame makes several due
    // together, the middle state is thus still shown before the final one.
    for (auto& e : stage.timeline) (e.left <= 0 ? due : rest).push_back(std::move(e));
    stage.timeline = std::move(rest);
    const uint64_t gen = match_gen;
    for (auto& e : due) {
        // A step that started another match leaves nothing of this one behind.
        if (match_gen != gen) return;
        if (e.run) e.run();
    }
}

// Switches the screen from the old state to the given one. Effects, holds and texts are all worked
// out against the old state, and shown is replaced last because old is a reference into it and
// would dangle after that.
void Main::_show_state(const GameState& state, const std::vector<EventRecord>& evs) {
    if (!shown) return;
    // 1.
    const GameState& old = *shown;
    // 2.
    for (const auto& e : evs) _event_fx(e, old, state);
    // 3.
    _set_lags(old, evs);
    // 4.
    _stat_texts(old, state, evs);
    // 5.
    for (int s = 0; s < 2; ++s) {
        // The warning appears only on the move that crosses the limit, not while moral stays low,
        // and not at 0 or below. It waits for the hold on the moral gauge, which is why _set_lags
        // has to run first.
        const int64_t was = old.ship(s).moral, now = state.ship(s).moral;
        if (was > GameState::FAIBLE && now <= GameState::FAIBLE && now > 0) {
            fx.text(_to_screen(s, {0, -104}), "Équipage en danger !", Color::rgb(0xffa860),
                    std::max(0.5, _lag_left(s, 1)), s);
        }
    }
    // 6.
    shown = std::make_unique<GameState>(state.clone());
}

// Ends the staging of a move and hands control on: to the end of the match, to the curtain between
// two players, or to the local player's turn.
void Main::_after_action() {
    if (!g) return;
    _end_note();
    // 1.
    stage.busy = false;
    // 2.
    if (g->winner >= 0) {
        _story_keep_result();
        // Only a match against the computer is settled here: demos, shared-screen, network and
        // story matches are excluded.
        if (!demo && !hotseat && !_net_game() && game_kind != GameKind::histoire) _settle_game();
        _add_step(3.0, [this] { _game_over(); });
        // Input is blocked again while the end banner stays up; the game-over step fires after the
        // same 3 s.
        stage.busy = true;
        _banner(std::string(GameState::end_title(g->end_reason)), 3.0);
        return;
    }
    // 3.
    if (mode != Mode::play) return;
    // 4.
    const int mutiny = stage.mutiny_side, cap = stage.cap_side;
    // The two sides are copied and cleared, so that this move's mutiny or capture does not affect
    // the next turn's banner.
    stage.mutiny_side = stage.cap_side = -1;
    // The places the rules hold as kept become the selection the player starts the turn with.
    const bool my_turn = g->current == me;
    // 5.
    if (my_turn) hand.keep_sel.assign(g->kept[me & 1].begin(), g->kept[me & 1].end());
    // 6.
    if (hotseat && !my_turn) {
        // The curtain replaces the turn banner, sound and hint. Any leftover message is wiped so
        // that the next player does not read it.
        curtain = true;
        // The curtain opens on "Prêt", whatever the pause board left focused.
        menus.menu_focus = 0;
        line.message.clear();
        line.message_t = 0;
        _sfx("bell");
        return;
    }
    // 7.
    if (my_turn) {
        // After a mutiny or a capture the turn banner is left out, but the sound and the hint
        // still come.
        if (mutiny < 0 && cap < 0) {
            _banner("À toi !", 1.2);
        }
        _sfx("turn");
        _turn_hint();
    }
}

// Stores the outcome of a finished story match once and saves it at once. It may be called at any
// moment: without a story match in play, with a result already stored, or with no outcome yet, it
// changes nothing.
void Main::_story_keep_result() {
    if (demo || game_kind != GameKind::histoire || !g || !settings.story_st) return;
    StoryState& st = *settings.story_st;
    if (!st.playing || st.result) return;
    const auto outcome = Story::outcome_of(*g);
    if (!outcome) return;
    const ShipRecord& s0 = g->ship(0);
    // What was applied to the ship for the match is taken off again, down to 0 at the lowest. A
    // coque of 12 with 5 applied is stored as 7; a coque of 3 is stored as 0.
    st.result = StoryResult{*outcome, std::max<int64_t>(0, s0.coque - st.applied.coque),
                            std::max<int64_t>(0, s0.moral - st.applied.moral)};
    _save_record();
}

// Starts the gestures of one card and returns when the last one that matters ends, in seconds from
// now, or 0 when there are none. Effect delays count from now, but flag changes are stored in
// scene time and need scene_t added. What the card uses up is read from before, what it creates
// from after.
double Main::_card_acts(int side, CardId id, const GameState& before, const GameState& after,
                        const std::vector<EventRecord>& evs) {
    side &= 1;
    const double t0 = ACT_START;
    const double d = Geo::dir(side);
    const int o = 1 - side;
    const auto P = [this](int s, Vec2 p) { return _to_screen(s, p); };
    double end = 0;
    const auto at_least = [&end](double v) { end = std::max(end, v); };

    // A mast raised again.
    for (int s = 0; s < 2; ++s) {
        // A mast counts as raised when it was down before and stands after, on either ship.
        for (size_t m = 0; m < 3; ++m) {
            if (before.ship(s).masts[m] > 0 || after.ship(s).masts[m] <= 0) continue;
            FxEffect e = timed(t0, 0.7, "crack");
            e.base = P(s, {Geo::MAST_LX[m], -22});
            e.len = Geo::MAST_H[m] / 2;
            fx.add(FxKind::mastup, e);
            at_least(t0 + 0.75);
        }
    }
    // Hammers on the patched and repainted holes.
    int hammers = 0;
    for (const auto& ev : evs) {
        const int s = ev.s & 1;
        Vec2 hp;
        // A patch names a hole by its index in the ship after the card, so the index is checked
        // against that list. A repaint carries the hole itself.
        if (ev.k == Ev::patch && ev.i >= 0 && static_cast<size_t>(ev.i) < after.ship(s).holes.size()) {
            hp = ShipArt::hole_pos(after.ship(s).holes[static_cast<size_t>(ev.i)]);
        } else if (ev.k == Ev::repaint) {
            hp = ShipArt::hole_pos(ev.h);
        } else {
            continue;
        }
        // The blows follow each other by 0.08 s and only the first one sounds. The third starts
        // 0.16 s after the first and ends 0.76 s after t0.
        const double delay = t0 + 0.08 * hammers;
        FxEffect e = timed(delay, 0.6, hammers == 0 ? "hammer" : "");
        e.pos = P(s, add(hp, {2, 0}));
        fx.add(FxKind::hammer, e);
        ++hammers;
        at_least(delay + 0.6);
    }

    const std::string_view key = Cards::key(id);
    const ShipRecord& me_b = before.ship(side);
    const ShipRecord& o_b = before.ship(o);
    const auto strike_foe = [&] {
        // Without a flag flying there is nothing to bring down and no animation is set. The 0.35 s
        // start holds only if no ball strikes: step 17 of _execute moves it otherwise.
        if (o_b.pavillon != PAV_NONE) view.pav_anim[o] = View::FlagChange{o_b.pavillon, PAV_NONE, scene_t + t0 + 0.35};
    };
    if (key == "abordage") {
        // Ships already grappled need no new ropes. The three ropes start from 0.1 s before t0 up
        // to t0 itself, so the last one ends at t0 + 0.3.
        if (!before.grappled) {
            for (int n = 0; n < 3; ++n) {
                FxEffect e = timed(t0 - 0.1 + 0.05 * n, 0.3, n == 0 ? "rope" : "");
                e.from = P(side, {10.0 + 14 * n, -26});
                e.to = P(o, {30.0 + 10 * n, -24});
                fx.add(FxKind::grapple, e);
            }
            at_least(t0 + 0.3);
        }
    } else if (key == "pavillon" || key == "pav_rouge" || key == "pav_or") {
        const int old_flag = me_b.pavillon;
        const int new_flag = GameState::flag_of(Cards::rec(id).flag);
        if (old_flag != new_flag) {
            view.pav_anim[side] = View::FlagChange{old_flag, new_flag, scene_t + t0};
            const Vec2 top = ShipArt::pavillon_top(me_b);
            // Taking down an old flag adds 0.3 s. The impact waits for 60% of the hoist only: 0.48
            // s without an old flag, 0.66 s with one.
            const double dur = 0.8 + (old_flag != PAV_NONE ? 0.3 : 0.0);
            FxEffect e = timed(t0, dur, "rope");
            e.base = P(side, {top.x - 1, -26});
            e.top = P(side, top);
            fx.add(FxKind::flagup, e);
            at_least(t0 + 0.6 * dur);
        }
        if (Cards::rec(id).strike) strike_foe();
    } else if (key == "tir_pav") {
        strike_foe();
    } else if (key == "rhum") {
        FxEffect e = timed(t0, 0.8, "rope");
        e.from = P(side, {-44, -22});
        e.to = P(side, {4, -22});
        fx.add(FxKind::barrel, e);
        at_least(t0 + 0.8);
    } else if (key == "chanson") {
        for (int n = 0; n < 6; ++n) {
            FxEffect e = timed(t0 + 0.05 * n, 0.7, n == 0 ? "cheer" : "");
            e.pos = P(side, {-30.0 + 12 * n, -30});
            fx.add(FxKind::note, e);
        }
        at_least(t0 + 0.95);
    } else if (key == "solde") {
        for (int n = 0; n < 8; ++n) {
            FxEffect e = timed(t0 + 0.06 * n, 0.5, n % 2 == 0 ? "coin" : "");
            e.from = P(side, {-40, -30});
            e.to = P(side, {-20.0 + 8 * n, -26});
            e.arc = 14;
            fx.add(FxKind::coin, e);
        }
        at_least(t0 + 0.9);
    } else if (key == "double") {
        // The double loads are put in by the card itself, so they are looked for in the state
        // after it.
        const ShipRecord& sa = after.ship(side);
        std::vector<size_t> loaded;
        for (size_t p = 0; p < sa.ports.size() && p < sa.guns.size(); ++p)
            if (sa.guns[p] == C_DOUBLE) loaded.push_back(p);
        const int count = static_cast<int>(loaded.size());
        // The ramming is squeezed into 0.3 s between first and last gun: six guns keep the 0.06 s
        // gap, eleven get 0.03 s.
        const double gap = std::min(0.06, 0.3 / std::max(1, count - 1));
        for (int k = 0; k < count; ++k) {
            const Port& pt = sa.ports[loaded[static_cast<size_t>(k)]];
            FxEffect e = timed(t0 + k * gap, 0.5, k == 0 ? "hammer" : "");
            e.pos = add(P(side, add(Geo::port_local(pt.deck, pt.cell), {3, 0})), {3 * d, 0});
            e.dirx = d;
            e.dbl = true;
            fx.add(FxKind::ram, e);
        }
        at_least(t0 + 0.5 + std::max(0, count - 1) * gap);
    } else if (key == "filets") {
        FxEffect e = timed(t0, 0.6, "rope");
        e.rect = _local_rect(side, {-50, -34, 100, 10});
        fx.add(FxKind::net, e);
        at_least(t0 + 0.6);
    } else if (key == "seaux") {
        int buckets = 0;
        for (int c = 0; c < Geo::CELLS; ++c) {
            // Fires are read from the state before the card, where those it puts out are still
            // burning.
            if (me_b.fires[static_cast<size_t>(c)] <= 0) continue;
            FxEffect e = timed(t0 + 0.1 * buckets, 0.6, "splash");
            e.to = P(side, {Geo::cell_lx(c), -24});
            e.from = P(side, {Geo::cell_lx(c) - 16, -24});
            fx.add(FxKind::bucket, e);
            ++buckets;
        }
        // With no fire aboard, one bucket is still thrown amidships so that the card has a visible
        // gesture.
        if (buckets == 0) {
            FxEffect e = timed(t0, 0.6, "splash");
            e.to = P(side, {0, -24});
            e.from = P(side, {-16, -24});
            fx.add(FxKind::bucket, e);
        }
        at_least(t0 + 0.7 + 0.1 * buckets);
    } else if (key == "sabotage") {
        FxEffect e = timed(t0, 0.5, "crack");
        e.pos = P(o, {-6, -30});
        fx.add(FxKind::chop, e);
        at_least(t0 + 0.5);
    } else if (key == "gaffe") {
        for (const auto& ev : evs) {
            if (ev.k != Ev::fish) continue;
            FxEffect e = timed(t0, 0.4, "rope");
            e.from = P(side, {-40, -30});
            // The event's x is used as it is, already in screen pixels, while the start of the
            // gesture goes through the ship's local coordinates.
            e.to = {ev.x, Geo::WATER_Y};
            fx.add(FxKind::reach, e);
            at_least(t0 + 0.4);
        }
    } else if (key == "plongeur") {
        const double x = before.wreck_x;
        FxEffect e = timed(t0, 0.5, "rope");
        e.from = P(side, {46, -26});
        e.to = {x, Geo::WATER_Y + 2};
        // The diver takes the look of the last sailor of the crew, or look 1 when the crew is
        // empty.
        e.look = me_b.crew.empty() ? 1 : me_b.crew[me_b.crew.size() - 1].look;
        fx.add(FxKind::dive, e);
        fx.splash({x, Geo::WATER_Y}, 0.7, t0 + 0.5);
        // The rings open after the splash at t0 + 0.5. The last one runs until t0 + 1.36, past the
        // wait set below, so the impact can come while it fades.
        for (int n = 0; n < 3; ++n) {
            FxEffect r = timed(t0 + 0.62 + 0.12 * n, 0.5);
            r.pos = {x + 5.0 * (n - 1), Geo::WATER_Y + 1};
            r.col = Pal::WATER_HI;
            fx.add(FxKind::ring, r);
        }
        at_least(t0 + 1.0);
    } else if (key == "tireurs") {
        std::vector<Vec2> targets;
        for (const auto& ev : evs) {
            if (ev.k != Ev::snipe) continue;
            for (const int64_t sid : ev.ids)
                if (view.sdisp.count(sid)) targets.push_back(add(_sailor_screen(sid), {0, -4}));
        }
        // Only sailors with a place on screen are aimed at. If none is left, the shots go to the
        // middle of the foe's deck, which also keeps the modulo below from dividing by zero.
        if (targets.empty()) targets.push_back(P(o, {0, -30}));
        std::vector<size_t> masts;
        for (const size_t m : {size_t{0}, size_t{2}, size_t{1}})
            if (me_b.masts[m] > 0) masts.push_back(m);
        for (int n = 0; n < 3; ++n) {
            FxEffect e = timed(t0 + 0.16 * n, 0.4, "musket");
            if (masts.empty()) {
                e.from = P(side, {-10.0 + 10 * n, -26});
            } else {
                // The three shots go round the standing masts in the order 0, 2, 1. With only
                // masts 0 and 2 up they come from 0, 2, then 0 again; with none they come from the
                // deck.
                const size_t m = masts[static_cast<size_t>(n) % masts.size()];
                e.from = P(side, {Geo::MAST_LX[m], -20 - 0.55 * Geo::MAST_H[m]});
            }
            e.to = add(targets[static_cast<size_t>(n) % targets.size()], {0, n - 1.0});
            fx.add(FxKind::musket, e);
        }
        at_least(t0 + 0.75);
    } else if (key == "pompes") {
        const std::array<Vec2, 3> at = {{{-18, -12}, {-2, -12}, {44, -12}}};
        for (int n = 0; n < 3; ++n) {
            FxEffect e = timed(t0 + 0.1 * n, 0.8, n == 0 ? "pump" : "");
            e.pos = P(side, at[static_cast<size_t>(n)]);
            e.dirx = d;
            fx.add(FxKind::jet, e);
        }
        at_least(t0 + 1.0);
    } else if (key == "cale" || key == "contrebande") {
        for (int n = 0; n < 6; ++n) {
            FxEffect e = timed(t0 + 0.05 * n, 0.4, n % 2 == 0 ? "coin" : "");
            e.from = P(side, {-40 + fx.uniform(-6, 6), -30});
            e.to = P(side, {-36, -10 + fx.uniform(-3, 3)});
            e.arc = fx.uniform(10, 20);
            fx.add(FxKind::coin, e);
        }
        at_least(t0 + 0.65);
    }
    return end;
}

Vec2 Main::_sailor_screen(int64_t id) const {
    const auto it = view.sdisp.find(id);
    // A sailor with no displayed place, such as one not yet placed by _animate, gets a fixed point
    // near the middle of the screen.
    if (it == view.sdisp.end()) return {320, 214};
    return _to_screen(it->second.side, {it->second.x, it->second.y});
}

// Called with the frame's time, it moves each displayed value toward what shown says. The jumps
// made by _show_state become motion here, so shown itself is not changed.
void Main::_animate(double dt) {
    if (!shown) return;
    // 1. The first frame after a reset takes the statuses as they are.
    if (view.status_prev.size() != 12 || view.status_pulse.size() != 12) {
        // Twelve is two ships of six statuses, at index s * 6 + i. Filling the previous values
        // first keeps statuses that are already on from pulsing as if they were new.
        view.status_prev.assign(12, false);
        view.status_pulse.assign(12, 0.0);
        for (int s = 0; s < 2; ++s) {
            const auto st = _shown_statuses(s);
            for (size_t i = 0; i < 6; ++i) view.status_prev[static_cast<size_t>(s) * 6 + i] = st[i].on;
        }
    }
    for (int s = 0; s < 2; ++s) {
        const auto st = _shown_statuses(s);
        for (size_t i = 0; i < 6; ++i) {
            const size_t k = static_cast<size_t>(s) * 6 + i;
            // Only the change from off to on starts the 0.6 s pulse; a status that stays on lets
            // it run out.
            if (!view.status_prev[k] && st[i].on) view.status_pulse[k] = 0.6;
            view.status_prev[k] = st[i].on;
            view.status_pulse[k] = std::max(0.0, view.status_pulse[k] - dt);
        }
    }
    // 2. A gain fills smoothly; a loss drops at once behind a fading ghost.
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 3; ++k) {
            const auto key = static_cast<size_t>(s * 3 + k);
            const auto n = static_cast<double>(_lagged(s, k, stat_of(shown->ship(s), k)));
            double& fill = view.gauge_fill[key];
            double& ghost = view.gauge_ghost[key];
            double& hold = view.gauge_hold[key];
            // A negative fill marks a gauge not set yet: it jumps to its value without animation.
            if (fill < 0) {
                fill = ghost = n;
                hold = 0;
            } else if (n > fill) {
                ease(fill, n, 24 * dt);
            } else if (n < fill) {
                // From 20 down to 14 the fill drops to 14 at once and the ghost stays at 20 for
                // 0.35 s, then shrinks by 18 per second, reaching the fill after another third of
                // a second. A new loss meanwhile keeps the higher ghost and restarts the hold.
                ghost = std::max(ghost, fill);
                fill = n;
                hold = 0.35;
            }
            if (hold > 0) hold = std::max(0.0, hold - dt);
            else ease(ghost, fill, 18 * dt);
            // A gain can overtake the ghost; this keeps it from lying below the fill.
            ghost = std::max(ghost, fill);
        }
    }
    // 3.
    ease(view.disp_clock, static_cast<double>(shown->clock), 1.5 * dt);
    // 4.
    const double storm = _storm_shown();
    // Real rain gives full strength. Otherwise the storm brings it in between 0.5 and 0.8: a storm
    // of 0.65 aims at half strength.
    ease(rain_k, shown->rain > 0 ? 1.0 : std::clamp((storm - 0.5) / 0.3, 0.0, 1.0), 1.2 * dt);
    // 5.
    std::erase_if(view.jolts, [this](const View::Jolt& j) { return scene_t - j.start >= JOLT_LEN; });
    // 6.
    for (int s = 0; s < 2; ++s) {
        double goal = shown->ship_distance(s);
        double speed = SHIP_MOVE_SPEED;
        const double u = scene_t - view.port_trip[static_cast<size_t>(s)];
        // During a port trip the ship heads for the port until the end of its docked time, then
        // back to its real distance, both at the trip's speed.
        if (u >= 0 && u < PORT_TRIP) {
            speed = 5;
            if (u < PORT_DOCKED[1]) goal = PORT_DIST;
        }
        // Tested after the trip so that it wins over it: the winner by "butin" sails to port and
        // stays there.
        if (shown->winner == s && shown->end_reason == "butin") {
            goal = PORT_DIST;
            speed = 3;
        }
        ease(view.disp_ship_dist[static_cast<size_t>(s)], goal, speed * dt);
    }
    // 7.
    for (int s = 0; s < 2; ++s) {
        const double goal = _sink_of(*shown, s);
        double& sink = view.sink[static_cast<size_t>(s)];
        const double was = sink;
        // Small changes of depth settle slowly, at 4 per second; a gap of 20 or more moves at 22
        // until it has closed to under 20.
        ease(sink, goal, (std::abs(goal - sink) < 20 ? 4.0 : 22.0) * dt);
        if (goal >= 60 && sink > was && sink < 56) _sinking_fx(s, was, sink);
    }
    // 8. Sailors walk to their posts; a sailor changing ships is placed where
    // it stands.
    for (int s = 0; s < 2; ++s) {
        const ShipRecord& sh = shown->ship(s);
        for (size_t ci = 0; ci < sh.crew.size(); ++ci) {
            const int64_t sid = sh.crew[ci].id;
            const auto held = view.port_hold.find(sid);
            if (held != view.port_hold.end()) {
                // A held sailor is neither placed nor moved until the hold expires; then the entry
                // is dropped and the sailor is handled in this same frame.
                if (scene_t < held->second) continue;
                view.port_hold.erase(held);
            }
            const Vec2 target = ShipArt::post_pos(*shown, s, static_cast<int>(ci));
            const auto it = view.sdisp.find(sid);
            if (it == view.sdisp.end()) {
                view.sdisp[sid] = {s, target.x, target.y};
            } else if (it->second.side != s) {
                // Each ship has its own local axes, so the place is carried over through screen
                // coordinates. The sailor stays on the same spot and starts walking on the next
                // frame.
                const Vec2 q = _to_screen(it->second.side, {it->second.x, it->second.y});
                const Vec2 l = _to_local(s, q);
                it->second = {s, l.x, l.y};
            } else {
                auto& p = it->second;
                const double dx = target.x - p.x, dy = target.y - p.y;
                const double dist = std::hypot(dx, dy);
                const double step = 55 * dt;
                // Arriving within one step snaps to the post. It also catches a distance of 0,
                // which the division below could not take.
                if (dist <= step) {
                    p.x = target.x;
                    p.y = target.y;
                } else {
                    p.x += dx / dist * step;
                    p.y += dy / dist * step;
                }
            }
        }
    }
    // A sailor in neither crew loses the displayed place, so effects that need it must look it up
    // while shown still lists the sailor.
    std::erase_if(view.sdisp, [this](const auto& kv) {
        for (int s = 0; s < 2; ++s)
            for (const auto& c : shown->ship(s).crew)
                if (c.id == kv.first) return false;
        return true;
    });
}

std::array<Status, 6> Main::_shown_statuses(int s) const {
    std::array<Status, 6> st{};
    if (!shown) return st;
    st = shown->statuses(s);
    // The two statuses that depend on moral are worked out again from the held value, so that they
    // change together with the gauge and not before it.
    const int64_t m = _lagged(s, 1, shown->ship(s).moral);
    st[0] = {"puissance", m >= GameState::POWER_STEP, std::min<int64_t>(3, m / GameState::POWER_STEP)};
    st[3].on = shown->ship(s).mutiny || m <= GameState::FAIBLE;
    return st;
}

// Keeps a gauge at value v until the given scene time. While a hold is running, its first value
// stays and only the end can move later: 7 held until 10.6, then a call with 6 until 10.9, shows 7
// until 10.9.
void Main::_hold(int s, int k, int64_t v, double until) {
    const int key = s * 3 + k;
    const auto it = view.val_lag.find(key);
    if (it != view.val_lag.end() && it->second.second > scene_t) {
        it->second.second = std::max(it->second.second, until);
        return;
    }
    view.val_lag[key] = {static_cast<double>(v), until};
}

// Delays the gauges until the effect that explains the change has been seen. The values held are
// those of the state before the events, so it must run before shown is replaced.
void Main::_set_lags(const GameState& old, const std::vector<EventRecord>& evs) {
    std::erase_if(view.val_lag, [this](const auto& kv) { return kv.second.second <= scene_t; });
    for (const auto& e : evs) {
        // Events that belong to no ship carry a negative side and hold nothing.
        if (e.s < 0) continue;
        const int s = e.s & 1;
        const ShipRecord& sh = old.ship(s);
        switch (e.k) {
            case Ev::fall: _hold(s, 1, sh.moral, scene_t + 0.6); break;
            case Ev::loot:
                // The hold grows with the coins, counted up to 8: five coins give 0.45 + 4 * 0.04
                // = 0.61 s.
                if (e.n > 0) _hold(s, 2, sh.gold, scene_t + 0.45 + 0.04 * static_cast<double>(std::min<int64_t>(e.n, 8) - 1));
                break;
            case Ev::dive: _hold(s, 2, sh.gold, scene_t + 0.55); break;
            case Ev::income:
                _hold(s, 2, sh.gold, scene_t + 0.35 + 0.07 * static_cast<double>(std::min<int64_t>(3, e.n) - 1));
                break;
            case Ev::fish:
                _hold(s, 0, sh.coque, scene_t + 0.4);
                _hold(s, 2, sh.gold, scene_t + 0.4);
                break;
            // Written directly rather than through _hold, so a mutiny replaces a hold already
            // running on moral instead of extending it.
            case Ev::mutiny: view.val_lag[s * 3 + 1] = {static_cast<double>(sh.moral), scene_t + 1.1}; break;
            default: break;
        }
    }
}

Vec2 Main::_jolt(int side) const {
    double f = 0, dip = 0;
    for (const auto& j : view.jolts) {
        if (j.side != side) continue;
        const double u = scene_t - j.start;
        if (u < 0 || u >= JOLT_LEN) continue;
        // Each jolt is half a sine wave: nothing at its start, strongest half-way, nothing at its
        // end. Jolts still to come have a negative u and are skipped.
        const double k = std::sin(u / JOLT_LEN * M_PI);
        // The strongest jolt counts, not the sum, so a whole broadside shakes the ship no more
        // than one ball.
        f = std::max(f, j.strength * k);
        if (j.dip) dip = std::max(dip, k);
    }
    if (f <= 0) return {0, 0};
    return {nearest(std::min(f, 2.0)), nearest(dip)};
}

Vec2 Main::_origin(int side) const {
    side &= 1;
    const Vec2 j = _jolt(side);
    // The jolt is taken off along the ship's direction, which pushes it backward. Distance,
    // sinking, swell and jolt all meet here, so whatever is placed through _to_screen follows the
    // ship.
    const double x = nearest(Geo::ship_cx(side, view.disp_ship_dist[side]) - Geo::dir(side) * j.x);
    const int64_t houle = shown ? shown->houle : 1;
    const double y = Geo::WATER_Y + nearest(view.sink[side]) + SeaArt::bob(side, t, houle) + j.y;
    return {x, y};
}

Vec2 Main::_to_screen(int side, Vec2 p) const {
    // Local x is mirrored for side 1, so one set of coordinates serves both ships; y is not
    // mirrored.
    const Vec2 o = _origin(side);
    return {o.x + Geo::dir(side & 1) * p.x, o.y + p.y};
}

Vec2 Main::_to_local(int side, Vec2 q) const {
    // The exact inverse of _to_screen at the same moment: the direction is 1 or -1, so multiplying
    // by it again undoes the mirror.
    const Vec2 o = _origin(side);
    return {(q.x - o.x) * Geo::dir(side & 1), q.y - o.y};
}

Rect Main::_local_rect(int side, const Rect& r) const {
    const Vec2 o = _origin(side);
    // A mirrored rectangle must start from its other edge to keep a positive width. With the
    // origin at 400, x 10 and width 20, side 1 covers 370 to 390.
    const double x = (side & 1) == 0 ? o.x + r.x : o.x - r.x - r.w;
    return {x, o.y + r.y, r.w, r.h};
}

double Main::_lag_left(int s, int k) const {
    const auto it = view.val_lag.find(s * 3 + k);
    if (it == view.val_lag.end()) return 0;
    return std::max(0.0, it->second.second - scene_t);
}

int64_t Main::_lagged(int s, int k, int64_t v) const {
    const auto it = view.val_lag.find(s * 3 + k);
    // A hold that has run out is ignored here even though its entry stays until the next _set_lags
    // removes it.
    if (it == view.val_lag.end() || it->second.second <= scene_t) return v;
    return static_cast<int64_t>(it->second.first);
}

void Main::_banner(std::string text, double secs) {
    stage.banner = std::move(text);
    // The number rises with each banner, so a new one can be told from the last even when the text
    // is the same.
    ++stage.banner_seq;
    stage.banner_t = secs;
}
