// The computer captain: legal actions, one-ply scoring, and at the top level
// short rollouts in which the other side's hidden cards are dealt afresh.
#include "rules/ai.h"

#include <algorithm>
#include <chrono>

// Stops a choice whose context brings no flag of its own. It is polled with relaxed order, because
// it only asks for an early end and hands over no other data.
std::atomic<bool> Ai::cancel{false};

// One generator serves every choice that brings none. Its creation is thread-safe but its draws
// are not synchronised, so choices running at the same time need their own through the context.
AiRandom& Ai::shared_rand() {
    static AiRandom r;
    return r;
}

AiRandom::AiRandom() {
    std::random_device rd;
    // random_device yields 32-bit values, so two draws are joined to fill the 64-bit seed.
    eng_.seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
}

std::int64_t AiRandom::uniform(std::int64_t a, std::int64_t b) {
    // An empty or reversed range returns its lower end without a draw, as the distribution
    // requires a <= b.
    if (b <= a) return a;
    return std::uniform_int_distribution<std::int64_t>(a, b)(eng_);
}

double AiRandom::real() { return std::uniform_real_distribution<double>(0.0, 1.0)(eng_); }

// ---- The gate ------------------------------------------------------------------

namespace {
// The legal actions in the order of Ai::actions, without building a list:
// the rollouts walk them once per ply.
template <class F>
void each_action(const GameState& g, int side, bool with_pass, F&& f) {
    const CardList& hand = g.hands[side & 1];
    std::array<bool, Cards::N_CARDS> seen{};
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const CardId c = hand[i];
        // Copies of one card yield a single action, on the first copy's index. The card is marked
        // before can_play, so a refused card is not asked about again.
        if (!Cards::valid(c) || seen[c]) continue;
        seen[c] = true;
        if (g.can_play(side, c)) f(ActionRecord::play(static_cast<std::int64_t>(i)));
    }
    if (with_pass) f(ActionRecord::pass());
}

// The ids of a side's kept cards in kept order, as kept_cards gives them, for
// the evaluation's hot path.
template <class F>
void each_kept(const GameState& g, int side, F&& f) {
    const CardList& hand = g.hands[side & 1];
    // The kept list holds indexes into the hand, not card ids; an index outside the hand is passed
    // over.
    for (int i : g.kept[side & 1])
        if (i >= 0 && static_cast<std::size_t>(i) < hand.size()) f(hand[static_cast<std::size_t>(i)]);
}
}  // namespace

std::vector<ActionRecord> Ai::actions(const GameState& g, int side, bool with_pass) {
    std::vector<ActionRecord> out;
    each_action(g, side, with_pass, [&](const ActionRecord& a) { out.push_back(a); });
    return out;
}

bool Ai::apply(GameState& g, int side, const ActionRecord& a) {
    if (side != 0 && side != 1) return false;
    if (a.kind == ActionRecord::PLAY) {
        if (side != g.current || g.winner >= 0) return false;
        if (a.hi < 0 || a.hi >= static_cast<std::int64_t>(g.hands[side].size())) return false;
        if (!g.can_play(side, g.hands[side][static_cast<std::size_t>(a.hi)])) return false;
    } else if (a.kind != ActionRecord::PASS) {
        return false;
    }
    // The keep goes in only after a play has passed its checks, so a refused play leaves the old
    // one alone. It must also come before the play, because its indexes count the hand with the
    // played card still in it.
    if (a.keep) g.set_keep(side, *a.keep);
    return a.kind == ActionRecord::PLAY ? g.play(side, a.hi) : g.pass_turn(side);
}

// ---- Evaluation ----------------------------------------------------------------

double Ai::ship_value(const GameState& g, int side, bool strong) {
    const Weights& w = strong ? W : N;
    const ShipRecord& s = g.ship(side);
    const double h = static_cast<double>(s.coque);
    const double o = static_cast<double>(s.gold);
    const std::int64_t m = s.moral;
    double v = h;
    v -= w.leaks * static_cast<double>(s.leaks);
    v -= w.fire * static_cast<double>(s.fire);
    v -= HULL_FEAR_W * std::max(0.0, HULL_LOW - h);
    // The square makes each further coin worth more than the one before: its term is 7.5 times
    // gold_sq at 15 gold and 30 times at 30.
    v += w.gold * o + w.gold_sq * o * o / 30.0;
    if (s.gold >= 44) v += w.near_goal;
    if (s.gold >= GameState::GOLD_WIN) v += w.at_goal;
    v += w.crew * static_cast<double>(m);
    // The penalty grows as the crew shrinks: the full danger weight at a crew of 1, two fifths of
    // it at 4. It is waived while abri is above 0.
    if (m <= GameState::FAIBLE && s.abri <= 0) v -= w.danger * static_cast<double>(6 - m) / 5.0;
    // The integer division counts full tens, up to three: a crew of 19 gives 1, 20 gives 2.
    v += w.strength * static_cast<double>(std::min<std::int64_t>(3, m / 10));
    if (s.mutiny) v -= w.mutiny;
    v += w.charge * static_cast<double>(s.charge);
    if (s.nets) v += w.nets;
    v += w.kept * static_cast<double>(g.kept[side & 1].size());
    v += w.shelter * static_cast<double>(s.abri);
    if (s.pavillon != PAV_NONE) v += FLAG_W;
    return v;
}

double Ai::exposure(const GameState& g, int side) {
    // The side not on turn is taken as the one that has just acted; its last family is what the
    // side on turn may now counter. The result is positive for that mover, and evaluate subtracts
    // it.
    const int mover = 1 - g.current;
    const int last = g.ship(mover).last_fam;
    if (last < 0 || last > 2) return 0.0;
    const int foe = g.current;
    const int beats = Cards::counter_of(last);
    const ShipRecord& f = g.ship(foe);
    double e = POSTURE[0];
    const std::int64_t played = f.fams[0] + f.fams[1] + f.fams[2];
    // Habits are read only from three cards on. If 4 of 5 cards played were of the countering
    // family, the share is 0.8 and adds (0.8 - 0.4) / 0.6, about two thirds of READ.
    if (played >= 3) {
        const double share = static_cast<double>(f.fams[beats]) / static_cast<double>(played);
        e += READ * std::max(0.0, share - 0.4) / 0.6;
    }
    bool kept_beats = false;
    each_kept(g, foe, [&](CardId c) { kept_beats = kept_beats || Cards::fam(c) == beats; });
    // A kept counter raises the risk to at least POSTURE[1]; it is not added to the habit read
    // above.
    if (kept_beats) e = std::max(e, POSTURE[1]);
    return side == mover ? e : -e;
}

double Ai::evaluate(const GameState& g, int side, bool strong) {
    // A decided game bypasses every weight. choose relies on these exact values to recognise
    // winning and losing actions.
    if (g.winner >= 0) return g.winner == side ? 1000.0 : -1000.0;
    double v = ship_value(g, side, strong) - ship_value(g, 1 - side, strong);
    if (g.current == side) v += TEMPO;
    return v - exposure(g, side);
}

// ---- Choosing ------------------------------------------------------------------

namespace {

struct Scored {
    ActionRecord a;
    double score;
};

template <class List>
void shuffle_with(AiRandom& r, List& list) {
    // Fisher-Yates from the end: each place swaps with itself or an earlier one. An empty list
    // starts at -1 and does nothing.
    for (std::int64_t i = static_cast<std::int64_t>(list.size()) - 1; i >= 1; --i) {
        const std::int64_t j = r.uniform(0, i);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

// A light copy that the opponent plays on again and again: copied into, never
// rebuilt, so its event list keeps its room and after the first copy no copy
// or step of a choice touches the heap.
struct Scratch {
    static constexpr std::size_t EVENTS_ROOM = 64;  // more than any light step makes
    GameState g;
    Scratch() { g.events.reserve(EVENTS_ROOM); }
};

// Plays up to DEPTH plies on g itself, both sides greedily taking the action that evaluates best
// for them. c is overwritten for each candidate, so it must be a different state from g.
double rollout(GameState& g, int decider, const std::atomic<bool>& cancel, GameState& c) {
    for (int d = 0; d < Ai::DEPTH && g.winner < 0 && !cancel.load(std::memory_order_relaxed); ++d) {
        const int s = g.current;
        ActionRecord best = ActionRecord::pass();
        double best_v = -1e300;
        each_action(g, s, true, [&](const ActionRecord& a) {
            g.sim_clone_into(c);
            c.preview = true;
            Ai::apply(c, s, a);
            const double v = Ai::evaluate(c, s, true);
            // The strict comparison keeps the earliest action on a tie, and the pass comes last,
            // so it must beat every card to be chosen.
            if (v > best_v) {
                best_v = v;
                best = a;
            }
        });
        if (!Ai::apply(g, s, best)) break;
    }
    return Ai::evaluate(g, decider, true);
}

std::int64_t steady_ms() {
    using namespace std::chrono;
    // The steady clock ignores changes of the system time; only differences between its readings
    // mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The deciding side knows the number and families of the other side's kept
// cards, not the cards themselves: deal them afresh.
void Ai::deal_hidden(GameState& g, int side, AiRandom& r) {
    if (side != 0 && side != 1) return;
    shuffle_with(r, g.decks[side]);
    const int o = 1 - side;
    FixedVec<int, 8> fams;
    each_kept(g, o, [&](CardId c) { fams.push_back(Cards::fam(c)); });
    const std::size_t hand_size = g.hands[o].size();
    // Hand and deck are pooled, since from the decider's view an unseen card may lie in either.
    // With 5 in hand, 2 of them kept, and 10 in the deck, 15 are pooled: 2 are matched by family,
    // 3 fill the hand and 10 form the new deck.
    CardList pool = g.hands[o];
    for (CardId c : g.decks[o]) pool.push_back(c);
    shuffle_with(r, pool);
    CardList hand;
    for (int f : fams) {
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (Cards::fam(pool[i]) == f) {
                hand.push_back(pool[i]);
                pool.erase_at(i);
                break;
            }
    }
    g.kept[o].clear();
    // The matched cards were placed first, so the kept indexes are simply 0 upwards. This must
    // happen before the hand is filled with other cards.
    for (std::size_t i = 0; i < hand.size(); ++i) g.kept[o].push_back(static_cast<int>(i));
    while (hand.size() < hand_size && !pool.empty()) {
        hand.push_back(pool.back());
        pool.pop_back();
    }
    g.hands[o] = hand;
    g.decks[o] = pool;
}

ActionRecord Ai::choose(const GameState& g, int side, int level) { return choose(g, side, level, AiContext{}); }

// Every level first ranks the actions by one-ply score. Level 0 or below may stray among the best
// four, level 1 takes the top one, and level 2 or above compares the leading TOP by rollouts. The
// cards to keep are worked out last, for the action picked.
ActionRecord Ai::choose(const GameState& g, int side, int level, const AiContext& ctx) {
    if (side != 0 && side != 1) return ActionRecord{ActionRecord::PASS, -1, std::vector<std::int64_t>{}};
    const std::atomic<bool>& stop = ctx.cancel ? *ctx.cancel : cancel;
    AiRandom& rnd = ctx.rand ? *ctx.rand : shared_rand();
    auto now = [&] { return ctx.now_ms ? ctx.now_ms() : steady_ms(); };
    const std::int64_t budget = ctx.budget_ms < 0 ? BUDGET_MS : ctx.budget_ms;
    const std::int64_t t0 = now();
    const bool strong = level >= 2;

    Scratch copy, probe;
    std::vector<Scored> scored;
    for (const ActionRecord& a : actions(g, side)) {
        g.sim_clone_into(copy.g);
        apply(copy.g, side, a);
        scored.push_back({a, evaluate(copy.g, side, strong)});
    }
    // A stable sort leaves equal scores in hand order, so ties are settled the same way each time.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& x, const Scored& y) { return x.score > y.score; });

    ActionRecord pick = scored.front().a;
    if (level <= 0) {
        // The list is sorted, so losing actions sit at its end: scores of 12, 5, -1000 and -1000
        // leave two to draw from. At least one remains even if all lose.
        std::size_t top = std::min<std::size_t>(4, scored.size());
        // Counted from 1: the score at position top is scored[top - 1].
        while (top > 1 && scored[top - 1].score <= -1000.0) --top;
        // A winning action is never passed up. Otherwise about half the choices are drawn from the
        // top group, which still includes the best action.
        if (scored.front().score < 1000.0 && rnd.real() >= 0.5)
            pick = scored[static_cast<std::size_t>(rnd.uniform(0, static_cast<std::int64_t>(top) - 1))].a;
    } else if (level >= 2) {
        const std::size_t k = std::min<std::size_t>(TOP, scored.size());
        std::vector<double> total(k, 0.0);
        std::vector<int> runs(k, 0);
        bool stopped = false;
        for (int r = 0; r < ROLLOUTS && !stopped; ++r) {
            for (std::size_t i = 0; i < k; ++i) {
                // The time budget does not apply in the first round, so every candidate gets one
                // rollout unless the choice is cancelled.
                if (stop.load(std::memory_order_relaxed) || (r > 0 && now() - t0 > budget)) {
                    stopped = true;
                    break;
                }
                GameState& c = copy.g;
                g.sim_clone_into(c);
                c.rng = rnd.uniform(1, 2147483647);
                // The deal leaves the decider's own hand untouched, so the hand index in
                // scored[i].a still names the same card when it is applied next.
                Ai::deal_hidden(c, side, rnd);
                apply(c, side, scored[i].a);
                total[i] += rollout(c, side, stop, probe.g);
                runs[i] += 1;
            }
        }
        std::size_t best = 0;
        double best_w = -1e300;
        for (std::size_t i = 0; i < k; ++i) {
            // The mean is used because a stop in mid-round leaves later candidates one run short.
            // With no run at all, the total is 0 and only the blended one-ply score counts.
            const double w = total[i] / std::max(1, runs[i]) + BLEND * scored[i].score;
            if (w > best_w) {
                best_w = w;
                best = i;
            }
        }
        pick = scored[best].a;
    }
    // The rollouts are over, so both scratch states can be reused here.
    pick.keep = keep_for(g, side, pick, strong, copy.g, probe.g);
    return pick;
}

std::vector<std::int64_t> Ai::keep_for(const GameState& g, int side, const ActionRecord& a, bool strong) {
    Scratch after, c;
    return keep_for(g, side, a, strong, after.g, c.g);
}

// Plays the action on a copy, then tries each remaining card as if it were this side's next play,
// and keeps the best. Both scratch states are overwritten and must differ from g and from each
// other.
std::vector<std::int64_t> Ai::keep_for(const GameState& g, int side, const ActionRecord& a, bool strong,
                                       GameState& after, GameState& c) {
    if (side != 0 && side != 1) return {};
    g.sim_clone_into(after);
    ActionRecord bare = a;
    bare.keep.reset();
    apply(after, side, bare);
    // Once the action ends the game, every trial would evaluate to the same win or loss, so the
    // cards are then compared from the position before it.
    const GameState& base = after.winner >= 0 ? g : after;
    const CardList& hand = g.hands[side & 1];

    struct Worth {
        std::int64_t index;
        double worth;
    };
    std::vector<Worth> worths;
    std::array<bool, Cards::N_CARDS> done{};
    std::array<double, Cards::N_CARDS> by_id{};
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (a.kind == ActionRecord::PLAY && static_cast<std::int64_t>(i) == a.hi) continue;
        const CardId id = hand[i];
        if (!Cards::valid(id)) continue;
        // Copies of a card share one trial, yet each copy enters worths under its own index, so
        // several can be kept.
        if (!done[id]) {
            done[id] = true;
            base.sim_clone_into(c);
            c.current = side;
            // The trial judges the card on its own: the foe's last family is cleared, gold is
            // raised to the cost if short, and the old kept cards are dropped so that they add no
            // value.
            c.ships[1 - side].last_fam = -1;
            ShipRecord& own = c.ships[side];
            own.gold = std::max(own.gold, c.cost_of(side, id));
            c.hands[side].push_back(id);
            c.kept[side].clear();
            if (!c.can_play(side, id)) {
                by_id[id] = -1000000000.0;
            } else {
                const std::int64_t cost = c.cost_of(side, id);
                c.play(side, static_cast<std::int64_t>(c.hands[side].size()) - 1);
                by_id[id] = evaluate(c, side, strong) + 0.5 * static_cast<double>(cost);
            }
        }
        worths.push_back({static_cast<std::int64_t>(i), by_id[id]});
    }
    std::stable_sort(worths.begin(), worths.end(), [](const Worth& x, const Worth& y) { return x.worth > y.worth; });
    std::vector<std::int64_t> keep;
    const std::size_t most = static_cast<std::size_t>(g.keep_max(side));
    for (const Worth& w : worths) {
        if (keep.size() >= most) break;
        // The bound lies between the mark for an unplayable card and any real evaluation, so even
        // a card that evaluates to a loss, at about -1000, can still be kept.
        if (w.worth > -100000000.0) keep.push_back(w.index);
    }
    return keep;
}
