#pragma once
// The computer captain, and the single gate through which every action
// reaches a match.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "rules/game_state.h"

// An action: play the card at hand index `hi`, or pass; `keep` (when present)
// lists the hand indices, before the action, of the cards kept for the next hand.
struct ActionRecord {
    enum Kind : std::uint8_t { PLAY = 0, PASS = 1 };
    Kind kind = PASS;
    std::int64_t hi = -1;
    std::optional<std::vector<std::int64_t>> keep;

    static ActionRecord play(std::int64_t hi) { return ActionRecord{PLAY, hi, std::nullopt}; }
    static ActionRecord pass() { return ActionRecord{PASS, -1, std::nullopt}; }

    // {"kind", "hi" (a play), "keep" (when present)}; both views in game_state_json.h.
    nlohmann::ordered_json to_json() const;
    // Checks a record from outside (the network peer): "kind" the text "play"
    // or "pass", an integer "hi" for a play, a "keep" of at most HAND_SIZE
    // integers. Anything else gives nullopt. Whether the indices fit the hand
    // is for the rules to say.
    static std::optional<ActionRecord> from_json(const nlohmann::ordered_json& j);

    friend bool operator==(const ActionRecord&, const ActionRecord&) = default;
};

// The opponent's own random source, separate from the match generator.
class AiRandom {
public:
    AiRandom();  // seeded from the non-deterministic source
    explicit AiRandom(std::uint64_t seed) : eng_(seed) {}
    void seed(std::uint64_t s) { eng_.seed(s); }
    std::int64_t uniform(std::int64_t a, std::int64_t b);  // a..b inclusive
    double real();                                         // [0, 1)

private:
    std::mt19937_64 eng_;
};

// What one choice runs with: the cancel flag, the random source, the clock
// and the time budget. The default context is Ai's shared one; tests and the
// arena may give their own (a fixed seed, a fake clock, no budget).
struct AiContext {
    const std::atomic<bool>* cancel = nullptr;  // nullptr: Ai::cancel
    AiRandom* rand = nullptr;                   // nullptr: Ai's shared source
    std::function<std::int64_t()> now_ms;       // empty: the monotonic clock
    std::int64_t budget_ms = -1;                // < 0: BUDGET_MS
};

struct Ai {
    // Tunables.
    static constexpr int TOP = 3;
    static constexpr int ROLLOUTS = 20;
    static constexpr int DEPTH = 3;
    static constexpr double BLEND = 0.5;
    static constexpr std::int64_t BUDGET_MS = 380;
    static constexpr double FLAG_W = 2.5;
    static constexpr double HULL_FEAR = 3.0;
    static constexpr int HULL_LOW = 14;
    static constexpr double HULL_FEAR_W = 3.0;
    static constexpr double TEMPO = 4.5;
    static constexpr std::array<double, 2> POSTURE = {0.0, 3.0};
    static constexpr double READ = 4.0;

    // Evaluation weights, by name (the strong list W and the plain list N).
    struct Weights {
        double leaks, fire, gold, gold_sq, near_goal, crew, danger, strength, mutiny, charge,
            nets, at_goal, kept, shelter;
    };
    static constexpr Weights W = {3.0, 1.5, 0.9, 0.2, 6.0, 0.65, 4.0, 3.0, 10.0, 0.8, 3.0, 10.0, 0.5, 1.5};
    static constexpr Weights N = {3.0, 1.5, 1.15, 0.0, 6.0, 0.6, 4.0, 5.0, 10.0, 1.4, 2.0, 10.0, 0.0, 0.0};

    // Shared state: set `cancel` to stop a running choice at once.
    static std::atomic<bool> cancel;
    static AiRandom& shared_rand();
    static void seed(std::uint64_t s) { shared_rand().seed(s); }

    static std::vector<ActionRecord> actions(const GameState& g, int side, bool with_pass = true);
    // Refused (false, nothing changed) when side is not to play, "hi" is outside
    // the hand or the card cannot be played; else keep, then play or pass.
    static bool apply(GameState& g, int side, const ActionRecord& a);
    // The action for side at level 0 ("Facile"), 1 ("Normal") or 2 ("Difficile"),
    // with its "keep". Never changes g.
    static ActionRecord choose(const GameState& g, int side, int level);
    static ActionRecord choose(const GameState& g, int side, int level, const AiContext& ctx);
    static std::vector<std::int64_t> keep_for(const GameState& g, int side, const ActionRecord& a,
                                              bool strong);
    // The same on two states of the caller's, which it may reuse (their event
    // lists keep their room): `after` and `c` are overwritten.
    static std::vector<std::int64_t> keep_for(const GameState& g, int side, const ActionRecord& a, bool strong,
                                              GameState& after, GameState& c);
    static double evaluate(const GameState& g, int side, bool strong);
    // On a copy, for the deciding side: shuffles its own deck and deals the
    // other side's hand and deck afresh, keeping only what side can know (the
    // hand's size and the families of the kept cards, which come first).
    static void deal_hidden(GameState& g, int side, AiRandom& r);
    static double ship_value(const GameState& g, int side, bool strong);
    static double exposure(const GameState& g, int side);
};
