// arena: headless matches between computer captains (a developer tool).
//   arena --levels A,B --games N [--seed S] [--ai-seed K] [--paired] [--jobs J]
//   arena --show SEED [--first F]
//   arena --trace SEED --levels A,B [--ai-seed K] [--first F] [--json]
//   arena --replay SEED [--first F] < trace.json
// With --json the trace is one JSON object per line: per action
// {"clock", "side", "action" (the record as Ai::apply takes it), "sig"}, then
// {"winner", "end_reason", "clock"} for the end (winner -1: unfinished).
// --replay reads such a trace and plays its actions through Ai::apply on the
// same match, checking each signature and the end: exit 1 at the first that differs.
// A level is 0, 1, 2, or "random" (uniformly random legal play, tool only).
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "rules/game_state_json.h"
#include "rules/json_read.h"

namespace {

// Plays matches with no screen, in one of several modes chosen on the command line. parse fills an
// Options and main hands it to the mode asked for. The playing loops share one step: decide picks
// a record for the side to move and Ai::apply plays it, or a pass if the pick is refused. The
// replay takes its records from standard input instead of decide. In a batch the threads share
// only a game counter and the result list.
constexpr int RANDOM_LEVEL = -1;
// Compared with g.clock in each playing loop; a match that gets here without a winner counts as
// unfinished.
constexpr std::int64_t MAX_HALF_TURNS = 400;

struct Options {
    // A filled value selects its mode, so seed 0 still counts as given; with all three empty, main
    // runs the batch.
    std::optional<std::int64_t> show, trace, replay;
    int first = 0;
    int level_a = 1, level_b = 0;
    // The levels above have defaults, but the batch and the trace insist on --levels, and this
    // flag tells them it was given.
    bool have_levels = false;
    std::int64_t games = 0;
    std::int64_t seed = 1;
    std::optional<std::uint64_t> ai_seed;
    bool paired = false;
    bool json = false;
    int jobs = 1;
};

// Exits with 2, while a failed replay gives 1. Since it never returns, to_level can end on a call
// to it without a return value.
[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "arena: %s\n"
                 "usage: arena --levels A,B --games N [--seed S] [--ai-seed K] [--paired] [--jobs J]\n"
                 "       arena --show SEED [--first F]\n"
                 "       arena --trace SEED --levels A,B [--ai-seed K] [--first F] [--json]\n"
                 "       arena --replay SEED [--first F] < trace.json\n"
                 "levels: 0, 1, 2 or random\n",
                 why);
    std::exit(2);
}

std::int64_t to_int(const char* s, const char* what) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    // Refuses a number out of range (errno), a text with no digits (end == s) and trailing
    // characters, as in "12x".
    if (errno != 0 || end == s || *end != '\0') usage(what);
    return v;
}

int to_level(const std::string& s) {
    if (s == "random") return RANDOM_LEVEL;
    if (s == "0" || s == "1" || s == "2") return s[0] - '0';
    usage("a level is 0, 1, 2 or random");
}

std::string level_name(int l) { return l == RANDOM_LEVEL ? "random" : std::to_string(l); }

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i, captured by reference, onto the value, so the loop's own ++i then lands on the
        // next option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        if (a == "--show") o.show = to_int(value(), "bad --show seed");
        else if (a == "--trace") o.trace = to_int(value(), "bad --trace seed");
        else if (a == "--replay") o.replay = to_int(value(), "bad --replay seed");
        else if (a == "--first") o.first = to_int(value(), "bad --first") == 1 ? 1 : 0;
        else if (a == "--games") o.games = to_int(value(), "bad --games");
        else if (a == "--seed") o.seed = to_int(value(), "bad --seed");
        else if (a == "--ai-seed") o.ai_seed = static_cast<std::uint64_t>(to_int(value(), "bad --ai-seed"));
        else if (a == "--paired") o.paired = true;
        else if (a == "--json") o.json = true;
        else if (a == "--jobs") o.jobs = static_cast<int>(std::clamp<std::int64_t>(to_int(value(), "bad --jobs"), 1, 64));
        else if (a == "--levels") {
            const std::string v = value();
            // Cuts at the first comma: "0,random" gives A 0 and B random, while "0,1,2" leaves
            // "1,2" for B, which to_level refuses.
            const auto comma = v.find(',');
            if (comma == std::string::npos) usage("--levels takes A,B");
            o.level_a = to_level(v.substr(0, comma));
            o.level_b = to_level(v.substr(comma + 1));
            o.have_levels = true;
        } else {
            usage(("unknown option " + a).c_str());
        }
    }
    return o;
}

// Turns a base seed and a game number into a well-scattered generator seed, as SplitMix64 does.
// Each step can be undone (the multipliers are odd), so under one base two different game numbers
// never get the same seed.
std::uint64_t mix(std::uint64_t k, std::uint64_t i) {
    std::uint64_t z = k * 0x9E3779B97F4A7C15ull + i + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Only chooses and leaves the match unchanged; the caller applies the record. Both sides draw from
// the caller's generator, so each draw depends on those made before it in the match.
ActionRecord decide(const GameState& g, int level, AiRandom& rnd) {
    const int side = g.current;
    if (level == RANDOM_LEVEL) {
        const auto acts = Ai::actions(g, side);
        return acts[static_cast<std::size_t>(rnd.uniform(0, static_cast<std::int64_t>(acts.size()) - 1))];
    }
    AiContext ctx;
    ctx.rand = &rnd;
    return Ai::choose(g, side, level, ctx);
}

// Plays one match; returns the winning side, or -1 when unfinished.
int play_match(GameState& g, const std::array<int, 2>& levels, AiRandom& rnd) {
    while (g.winner < 0 && g.clock < MAX_HALF_TURNS) {
        const int side = g.current;
        const ActionRecord a = decide(g, levels[side], rnd);
        // A refused pick is replaced by a pass; if even that is refused the match is given up as
        // unfinished, since the loop could not go on.
        if (!Ai::apply(g, side, a)) {
            std::fprintf(stderr, "IA : coup refusé, elle passe\n");
            if (!Ai::apply(g, side, ActionRecord::pass())) return -1;
        }
    }
    return g.winner;
}

int run_games(const Options& o) {
    if (!o.have_levels || o.games <= 0) usage("--games N and --levels A,B are needed");
    // One slot per game, written only by the thread that took that game's number, so no lock is
    // needed.
    std::vector<int> result(static_cast<std::size_t>(o.games), 0);  // 1 win for A, -1 loss, 0 unfinished
    std::atomic<std::int64_t> next{0};
    // Without --ai-seed each run gets a fresh base. Each game's generator seed comes from this
    // base and its number, whichever thread plays it.
    const std::uint64_t base = o.ai_seed ? *o.ai_seed : std::random_device{}();
    auto worker = [&] {
        // fetch_add hands out each number once; a worker stops at the first one past the end.
        for (std::int64_t i; (i = next.fetch_add(1)) < o.games;) {
            // A changes side every game and the first player every two, so games 0 to 3 have A on
            // sides 0, 1, 0, 1 and first 0, 0, 1, 1. Paired from seed 10 they use 10, 10, 11, 11:
            // each pair is the same match with the levels swapped.
            const std::int64_t seed = o.seed + (o.paired ? i / 2 : i);
            const int a_side = static_cast<int>(i % 2);
            const int first = static_cast<int>((i / 2) % 2);
            std::array<int, 2> levels{};
            levels[a_side] = o.level_a;
            levels[1 - a_side] = o.level_b;
            AiRandom rnd(mix(base, static_cast<std::uint64_t>(i)));
            GameState g = GameState::new_game(seed, first);
            const int w = play_match(g, levels, rnd);
            // Turns the winning side into A's point of view: in game 1 A holds side 1, so a win by
            // side 1 is stored as 1.
            result[static_cast<std::size_t>(i)] = w < 0 ? 0 : (w == a_side ? 1 : -1);
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too; with one job no thread is started.
    for (int j = 1; j < o.jobs; ++j) pool.emplace_back(worker);
    worker();
    // The results may be read only after every worker has ended.
    for (auto& t : pool) t.join();

    std::int64_t w = 0, l = 0, u = 0;
    for (int r : result) (r > 0 ? w : r < 0 ? l : u) += 1;
    // Unfinished games are left out of the rate; with none decided, it prints 0 with an interval
    // from 0 to 1.
    const double n = static_cast<double>(w + l);
    const double p = n > 0 ? static_cast<double>(w) / n : 0.0;
    double lo = 0.0, hi = 1.0;
    if (n > 0) {
        // Wilson score interval at 95%, which stays sensible for few games or one-sided results:
        // 10 wins and no loss give about 0.722 to 1.000.
        const double z = 1.959963984540054;
        const double den = 1.0 + z * z / n;
        const double centre = (p + z * z / (2.0 * n)) / den;
        const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / den;
        lo = centre - half;
        hi = centre + half;
    }
    std::printf("%s vs %s: %lld-%lld-%lld over %lld games, win rate %.3f (95%% [%.3f, %.3f])\n",
                level_name(o.level_a).c_str(), level_name(o.level_b).c_str(), static_cast<long long>(w),
                static_cast<long long>(l), static_cast<long long>(u), static_cast<long long>(o.games), p, lo, hi);
    return 0;
}

// Needs the state from before the move, because a.hi is a place in the hand as it was when the
// choice was made.
std::string describe(const GameState& before, int side, const ActionRecord& a) {
    if (a.kind == ActionRecord::PASS) return "passe";
    const CardId c = before.hands[side][static_cast<std::size_t>(a.hi)];
    char buf[160];
    std::snprintf(buf, sizeof buf, "joue %s (%lld)", std::string(Cards::rec(c).name).c_str(),
                  static_cast<long long>(before.card_value(side, c)));
    return buf;
}

// Pads to a width in characters, not bytes, so accented names line up.
std::string padded(const std::string& s, std::size_t width) {
    const std::size_t chars = json_read::code_points(s);
    // A longer text is kept whole and pushes its row to the right; "passe" at width 28 gets 23
    // spaces.
    return chars >= width ? s : s + std::string(width - chars, ' ');
}

// The same match as the plain trace, as JSON lines for other tools to read.
int run_json_trace(const Options& o) {
    AiRandom rnd = o.ai_seed ? AiRandom(*o.ai_seed) : AiRandom();
    GameState g = GameState::new_game(*o.trace, o.first);
    const std::array<int, 2> levels{o.level_a, o.level_b};
    while (g.winner < 0 && g.clock < MAX_HALF_TURNS) {
        const int side = g.current;
        // Kept from before the move, since the replay compares it with the clock before applying
        // the record; the signature is taken after.
        const std::int64_t clock = g.clock;
        ActionRecord a = decide(g, levels[side], rnd);
        if (!Ai::apply(g, side, a)) {
            std::fprintf(stderr, "IA : coup refusé, elle passe\n");
            // Replaces the record so that the line written below holds what was really played.
            a = ActionRecord::pass();
            if (!Ai::apply(g, side, a)) break;
        }
        const nlohmann::ordered_json line = {{"clock", clock}, {"side", side}, {"action", a.to_json()}, {"sig", g.signature()}};
        std::printf("%s\n", line.dump().c_str());
    }
    const nlohmann::ordered_json end = {{"winner", g.winner}, {"end_reason", std::string(g.end_reason)}, {"clock", g.clock}};
    std::printf("%s\n", end.dump().c_str());
    return 0;
}

// Plays a JSON trace back on the same match: every record must be taken by the
// rules as it stands and lead to the signature written beside it.
int run_replay(const Options& o) {
    GameState g = GameState::new_game(*o.replay, o.first);
    char buf[4096];
    int line_no = 0;
    // Reports the current line and returns 1, which becomes the exit code.
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "arena : ligne %d : %s\n", line_no, why.c_str());
        return 1;
    };
    while (std::fgets(buf, sizeof buf, stdin)) {
        ++line_no;
        // With exceptions off, broken JSON gives a discarded value, which is not an object and is
        // refused by the next test.
        const auto j = nlohmann::ordered_json::parse(buf, nullptr, false);
        if (!j.is_object()) return fail("pas un objet JSON");
        // Only the closing line has this key; reading stops there, and it is not counted among the
        // moves.
        if (j.contains("winner")) {
            if (j["winner"] != g.winner || j["end_reason"] != std::string(g.end_reason) || j["clock"] != g.clock)
                return fail("la fin diffère");
            std::printf("rejoué : %d coups, vainqueur : côté %d, %s\n", line_no - 1, g.winner,
                        std::string(g.end_reason).c_str());
            return 0;
        }
        const auto a = ActionRecord::from_json(j.value("action", nlohmann::ordered_json()));
        if (!a) return fail("action illisible");
        if (j["clock"] != g.clock || j["side"] != g.current) return fail("pas le tour écrit");
        // No pass stands in here: a refused record means the trace and the rules disagree.
        if (!Ai::apply(g, g.current, *a)) return fail("action refusée");
        if (j["sig"] != g.signature()) return fail("signature différente");
    }
    // Input that runs out before the closing line fails, even if every action matched.
    return fail("pas de fin");
}

int run_trace(const Options& o) {
    if (!o.have_levels) usage("--trace needs --levels A,B");
    if (o.json) return run_json_trace(o);
    AiRandom rnd = o.ai_seed ? AiRandom(*o.ai_seed) : AiRandom();
    GameState g = GameState::new_game(*o.trace, o.first);
    const std::array<int, 2> levels{o.level_a, o.level_b};
    for (int s = 0; s < 2; ++s) {
        const ShipRecord& sh = g.ship(s);
        std::printf("côté %d, niveau %s : %s (%s), coque %lld, %lld marins, %lld or\n", s, level_name(levels[s]).c_str(),
                    sh.name.str().c_str(), std::string(ShipTypes::TYPE_NAMES[ShipTypes::type_of(sh.type)]).c_str(),
                    static_cast<long long>(sh.coque), static_cast<long long>(sh.moral), static_cast<long long>(sh.gold));
    }
    while (g.winner < 0 && g.clock < MAX_HALF_TURNS) {
        const int side = g.current;
        const std::int64_t clock = g.clock;
        const ActionRecord a = decide(g, levels[side], rnd);
        // Must come before Ai::apply, while the card is still in the hand.
        const std::string what = describe(g, side, a);
        if (!Ai::apply(g, side, a)) {
            std::fprintf(stderr, "IA : coup refusé, elle passe\n");
            if (!Ai::apply(g, side, ActionRecord::pass())) break;
        }
        // Read after the move, so a row pairs the clock before it with the ships and signature
        // after it.
        const ShipRecord& s0 = g.ship(0);
        const ShipRecord& s1 = g.ship(1);
        std::printf("%3lld  côté %d  %s coque %2lld|%2lld  or %2lld|%2lld  marins %2lld|%2lld  %s\n",
                    static_cast<long long>(clock), side, padded(what, 28).c_str(), static_cast<long long>(s0.coque),
                    static_cast<long long>(s1.coque), static_cast<long long>(s0.gold), static_cast<long long>(s1.gold),
                    static_cast<long long>(s0.moral), static_cast<long long>(s1.moral), g.signature().c_str());
    }
    if (g.winner >= 0)
        std::printf("vainqueur : côté %d (%s), %s\n", g.winner, g.ship(g.winner).name.str().c_str(),
                    std::string(g.end_reason).c_str());
    else
        std::printf("inachevée après %lld demi-tours\n", static_cast<long long>(g.clock));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    // If several modes are given, show comes before trace and trace before replay.
    if (o.show) {
        const GameState g = GameState::new_game(*o.show, o.first);
        std::printf("%s\n", g.to_json().dump(2).c_str());
        return 0;
    }
    if (o.trace) return run_trace(o);
    if (o.replay) return run_replay(o);
    return run_games(o);
}
