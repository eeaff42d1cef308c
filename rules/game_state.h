#pragma once
// One duel between two ships: the whole match, its rules and the scene they
// leave for the screen. Every random number comes from the match's own
// generator, so seed, first side, setup and actions fully determine a match.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "rules/cards.h"
#include "rules/fixed_vec.h"
#include "rules/geo.h"
#include "rules/ship_types.h"

// The dictionary a match is built from; its reader and the JSON views of the
// state are in rules/game_state_json.h, so the rules compile without them.
using SetupRecord = nlohmann::ordered_json;

// Enumerations (values as stored in the records).
enum ShipType : int { T_GALION = 0, T_FREGATE = 1, T_GOELETTE = 2, T_CHEBEC = 3 };
enum Post : int { DECK = 0, GUN = 1, RIG = 2, TOP = 3, HOLD = 4, HELM = 5, BOAT = 6 };
enum GunState : int { C_NONE = 0, C_EMPTY = 1, C_LOADED = 2, C_BROKEN = 3, C_DOUBLE = 4 };
enum SailState : int { S_FURLED = 0, S_SET = 1, S_TORN = 2, S_FIRE = 3, S_PATCHED = 4, S_GONE = 5 };
enum Location : int { AT_SEA = 0, IN_PORT = 1 };
enum BoatState : int { B_ABOARD = 0, B_OUT = 1, B_BACK = 2, B_LOST = 3 };

// Battle flags ("pavillon"); PAV_NONE is the empty text.
enum Pavillon : int { PAV_NONE = 0, PAV_ROUGE = 1, PAV_NOIR = 2, PAV_OR = 3 };

struct FlagInfo {
    std::string_view key;   // "rouge", "noir", "or"
    std::string_view name;  // shown name
    int fam;                // family that gets +1
    int bit;                // bit in the statistics "flags"
};

struct HoleRecord {
    int cell = 1;     // deck cell 1..6
    int row = 0;      // 0 lower (gun row of deck 0), 1 upper
    int patched = 0;  // 0 or 1
    int dx = 0;       // -5..5, 7 for a repair mark
    friend bool operator==(const HoleRecord&, const HoleRecord&) = default;
};

struct SmokeRecord {
    int side = 0;
    int age = 0;
    friend bool operator==(const SmokeRecord&, const SmokeRecord&) = default;
};

struct ChestRecord {  // ["chest", x, age, id]
    double x = 0;
    int age = 0;
    std::int64_t id = 0;
    friend bool operator==(const ChestRecord&, const ChestRecord&) = default;
};

enum DebrisKind : int { PLANK = 0, SPAR = 1 };
struct DebrisRecord {
    int kind = PLANK;  // "plank" or "spar"
    double x = 0;
    int age = 0;
    int shape = 0;  // 0..7
    friend bool operator==(const DebrisRecord&, const DebrisRecord&) = default;
};

struct SailorRecord {
    std::int64_t id = 0;
    int look = 0;   // 0..99999 (from KID up: a child, used by the art only)
    int post = DECK;
    int index = 0;  // port for GUN, mast for RIG/TOP, deck cell 1..6 for DECK, else 0
    friend bool operator==(const SailorRecord&, const SailorRecord&) = default;
};

struct SwimmerRecord {
    std::int64_t id = 0;
    int look = 0;
    double x = 0;
    int age = 0;
    int side = 0;
    friend bool operator==(const SwimmerRecord&, const SwimmerRecord&) = default;
};

struct Port {
    int deck = 0;  // 0 lower, 1 upper
    int cell = 1;  // 1..6
    friend bool operator==(const Port&, const Port&) = default;
};

struct Boat {  // [state, x, target x, chests, -1]
    int state = B_ABOARD;
    double x = 0.0;
    double tx = 0.0;
    int chests = 0;
    int last = -1;
    friend bool operator==(const Boat&, const Boat&) = default;
};

using ShipName = InlineText<63>;

// The record of one side: the keys of its dictionary form as fields.
struct ShipRecord {
    ShipName name;
    int location = AT_SEA;
    // Look.
    int hull = 0, stripe = 0, sail_tint = 0, figure = 0, flag = 0, windows = 3, lanterns = 1,
        trim = 0;
    int type = T_GALION;
    // Rules values.
    std::int64_t coque = 30;
    std::int64_t moral = 6;
    std::int64_t gold = 4;
    std::int64_t leaks = 0;
    std::int64_t fire = 0;
    bool mutiny = false;
    std::int64_t abri = 0;
    bool hold = false;
    int last_fam = -1;
    CardId last_card = NO_CARD;  // "" is NO_CARD
    std::array<std::int64_t, 3> fams{};
    std::int64_t charge = 0;
    bool nets = false;
    // Scene.
    FixedVec<Port, 12> ports;
    FixedVec<int, 12> guns;
    std::array<int, 3> masts{2, 2, 2};
    std::array<bool, 3> jury{};
    std::array<int, 9> sails{};
    FixedVec<HoleRecord, 17> holes;
    int water = 0;
    std::array<int, 8> fires{};
    std::array<int, 8> scorch{};
    int sb = 2;
    int chests = 0;
    bool black = false;
    int pavillon = PAV_NONE;
    std::int64_t rum = 0;
    int coins = 0;
    Boat boat;
    bool fuse = false;
    FixedVec<SailorRecord, 32> crew;

    std::string_view last_card_id() const { return Cards::key(last_card); }
    std::string_view pavillon_key() const;
};

// One side's entry of a setup record, checked and clamped.
struct SideSetup {
    std::optional<std::string> name;
    std::optional<int> hull, stripe, sail_tint, figure, flag, windows, lanterns, trim, type;
    std::optional<std::int64_t> gold;   // added
    std::optional<std::int64_t> moral;  // replaces, 1..30
    std::optional<std::int64_t> coque;  // replaces, 1..30
    bool black = false;
    int pavillon = PAV_NONE;             // a key of FLAGS, else none
    std::optional<std::int64_t> rum;    // added
    std::vector<std::pair<CardId, int>> deck;  // extras in the record's order

    static SideSetup from_json(const nlohmann::ordered_json& j);
};

struct Setup {
    std::optional<std::int64_t> houle;
    std::optional<std::int64_t> wind;
    std::optional<std::int64_t> storm_at;
    std::array<std::optional<SideSetup>, 2> sides;

    static Setup from_json(const nlohmann::ordered_json& j);
};

// Event kinds, as the "k" texts of the screen's events.
enum class Ev : std::uint8_t {
    card, shot, damage, leak, ignite, tear, cheer, board, nets_hold, loot, dive, coins, patch,
    repaint, sabotage, charge, nets, douse, snipe, pump, fish, chest_up, flag, flag_down, recruit,
    kill, fall, mutiny_soon, pass, phase, cast_off, water, burn, storm, mast_hit, mast_fall, jury,
    drown, cap, hold, income, mutiny, end
};
std::string_view ev_name(Ev k);

// One event of the last step. Only the fields of its kind are meaningful.
struct EventRecord {
    Ev k = Ev::phase;
    int s = -1;                  // side concerned (-1 where the kind has none)
    CardId card = NO_CARD;       // "card": the card id
    std::int64_t v = 0;          // "card": value
    bool counter = false;        // "card"
    int p = -1;                  // "shot": port, -1 for the bow gun or the mortar
    int ts = -1;                 // "shot": target side
    double lx = 0, ly = 0;       // "shot": target point in the target's frame
    bool hit = false;            // "shot"
    std::string_view ammo{};     // "shot": "ball", "chain", "grape", "hot", "bomb"
    std::int64_t n = 0;          // damage, loot, pass, water, storm, income; "amount" of recruit; "kept" of sabotage
    int cell = 0;                // "ignite"
    int i = 0;                   // "tear": sail index; "patch": hole index
    double x = 0;                // dive, fish, chest_up, drown
    HoleRecord h{};              // "repaint"
    std::vector<std::int64_t> ids{};  // "snipe", "recruit"
    std::int64_t id = 0;         // kill, fall, drown: sailor id
    std::string_view why{};      // kill: "mitraille"/"feu"; end: "coule"/"butin"
    int flag = PAV_NONE;         // "flag"
    int old = PAV_NONE;          // "flag", "flag_down"
    int m = 0;                   // mast events

    nlohmann::ordered_json to_json() const;
};

// [side, hull 0, hull 1, gold 0, gold 1, counters 0, counters 1, heading for port, half_clock]
using HistEntry = std::array<std::int64_t, 9>;

struct StatsRecord {
    std::int64_t dmg = 0;
    std::int64_t stolen = 0;
    std::int64_t cards = 0;
    std::int64_t counters = 0;
    std::int64_t flags = 0;  // bits: rouge 1, noir 2, or 4
    nlohmann::ordered_json to_json() const;
};

struct LogLine {
    int side = 0;
    std::string line;
};

struct ValueParts {
    std::int64_t base = 0, contre = 0, moral = 0, charge = 0, trait = 0, pavillon = 0;
    std::int64_t o = 0, m = 0, c = 0;
    bool nl = false;
    std::int64_t sum() const { return base + contre + moral + charge + trait + pavillon; }
};

struct LiveExtras {
    std::int64_t o = 0, m = 0, c = 0;
    bool nl = false;
    // The same numbers as a caller of Cards::text_of passes them.
    TextEx text_ex(bool cap = false) const { return TextEx{o, m, c, nl, cap}; }
};

struct Status {
    std::string_view name;  // "puissance", "charge", "filets", "danger", "eau", "feu"
    bool on = false;
    std::int64_t number = 0;
};

// Cards of one side's deck, hand or discard pile; the top of a deck is its last element.
inline constexpr std::size_t CARDS_MAX = 128;
using CardList = FixedVec<CardId, CARDS_MAX>;
using KeptList = FixedVec<int, 8>;

class GameState {
public:
    // Constants.
    static constexpr int HAND_SIZE = 8;
    static constexpr int FAMILY_MAX = 5;
    static constexpr int COQUE_MAX = 30;
    static constexpr int MORAL_MAX = 30;
    static constexpr int MORAL_START = 6;
    static constexpr int GOLD_WIN = 50;
    static constexpr int GOLD_START = 4;
    static constexpr int SECOND_GOLD = 4;
    static constexpr int charge_mark = 5;
    static constexpr int INCOME = 2;
    static constexpr int PASS_GOLD = 1;
    static constexpr int POWER_STEP = 10;
    static constexpr int FAIBLE = 5;
    static constexpr int MUTINY_RESET = 2;
    static constexpr int SHELTER_TURNS = 2;
    static constexpr int KEEP_MAX = 1;
    static constexpr int CHEBEC_CREW = 10;
    static constexpr int GOELETTE_KEEP = 2;
    static constexpr int GOELETTE_GOLD = 6;
    static constexpr int fregate_from = 1;
    static constexpr int FLAG_BONUS = 1;
    static constexpr int CHANSON_BONUS = 2;
    static constexpr int RAMES_CREW = 2;
    static constexpr int LEAKS_MAX = 3;
    static constexpr int FIRE_TURNS = 3;
    static constexpr int STORM_CLOCK = 40;
    static constexpr int SEA_DISTANCE = 4;
    static constexpr int WATER_MAX = 14;
    static constexpr int KID = 1000000;
    static constexpr int MAST_HP = 2;
    static constexpr std::array<std::array<int, 3>, 3> MAST_STEPS = {{{2, 22, 1}, {0, 14, 0}, {1, 8, 1}}};
    static constexpr int HOLES_MAX = 16;
    static constexpr int RUM_MAX = 4;  // barrels after a Rhum card
    static constexpr int DEBRIS_MAX = 24;
    // Most extra copies that one side's setup "deck" may add in all: all of a
    // side's cards then fit one list, even with the card that the opponent's
    // look-ahead deals into a hand on top.
    static constexpr int DECK_EXTRAS_MAX = static_cast<int>(CARDS_MAX) - Cards::DECK_SIZE - 2;

    // Tables.
    static constexpr std::array<std::array<std::string_view, 2>, 4> TRAITS = {{
        {"Coque de chêne", "chaque carte Canons ennemie lui fait 1 dégât de moins (1 au moins)."},
        {"Batterie", "ses cartes Canons coûtent 1 or de moins."},
        {"Double fond", "elle garde deux cartes au lieu d'une, et part avec 6 or de plus."},
        {"Bel équipage", "il part avec 10 marins au moins."},
    }};
    // Indexed by Pavillon (PAV_NONE gives an empty entry).
    static constexpr std::array<FlagInfo, 4> FLAGS = {{
        {"", "", -1, 0},
        {"rouge", "Pavillon rouge", Cards::CANONS, 1},
        {"noir", "Pavillon noir", Cards::EQUIPAGE, 2},
        {"or", "Pavillon d'or", Cards::TRESOR, 4},
    }};
    static constexpr std::array<Eff, 6> HULL_HITS = {Eff::dmg, Eff::dmg_leak, Eff::dmg_moral,
                                                     Eff::dmg_fire, Eff::dmg_finish, Eff::dmg_burn};
    static constexpr std::array<Eff, 4> CREW_HITS = {Eff::emoral, Eff::emoral_self, Eff::emoral_low, Eff::sabotage};
    static constexpr std::array<Eff, 5> HEALS = {Eff::repair, Eff::repair_all, Eff::hull, Eff::douse, Eff::pump};
    static int flag_of(std::string_view key);  // PAV_NONE when not a key of FLAGS
    static bool hull_hit(Eff e);
    static bool crew_hit(Eff e);
    static bool heal(Eff e);
    static std::string_view end_title(std::string_view reason);  // ENDS
    // Water shown in a hull: (30 - hull) x 12 / 30, rounded half away from zero.
    static std::int64_t water_level(std::int64_t hull);

    // Fields.
    std::int64_t seed = 0;
    std::int64_t rng = 1;
    std::int64_t next_id = 1;
    std::array<ShipRecord, 2> ships{};
    int current = 0;
    std::int64_t clock = 0;
    std::int64_t half_clock = 0;
    std::int64_t storm_at = STORM_CLOCK;
    std::array<std::int64_t, 2> pos{SEA_DISTANCE, SEA_DISTANCE};
    bool grappled = false;
    std::int64_t wind = 0;
    std::int64_t houle = 1;
    std::int64_t houle_base = -1;
    std::int64_t rain = 0;
    std::array<std::int64_t, 2> fog{};
    double wreck_x = 320.0;
    FixedVec<ChestRecord, 8> items;
    std::vector<SwimmerRecord> overboard;
    FixedVec<DebrisRecord, DEBRIS_MAX> debris;
    FixedVec<SmokeRecord, 16> smoke;
    std::array<CardList, 2> decks{};
    std::array<CardList, 2> hands{};
    std::array<CardList, 2> discards{};
    std::array<KeptList, 2> kept{};
    int winner = -1;
    std::string_view end_reason;  // "", "coule" or "butin"
    std::array<std::int64_t, 2> turns_played{};
    std::vector<LogLine> log;
    std::vector<HistEntry> hist;
    std::vector<EventRecord> events;
    std::array<StatsRecord, 2> stats{};
    bool record = false;
    std::shared_ptr<const GameState> mid;
    bool lite = false;
    bool preview = false;

    // Building and copying.
    static GameState new_game(std::int64_t seed, int first = 0, const Setup& setup = {});
    static GameState new_game(std::int64_t seed, int first, const SetupRecord& setup);  // game_state_json.h
    GameState clone() const;
    GameState sim_clone() const;
    // sim_clone() into a state that is reused: its event list keeps its room,
    // so once warm the opponent's copies and steps never touch the heap.
    void sim_clone_into(GameState& out) const;

    // The generator.
    double rand();
    std::int64_t ri(std::int64_t a, std::int64_t b);
    template <class List>
    void shuffle(List& list) {
        for (std::int64_t i = static_cast<std::int64_t>(list.size()) - 1; i >= 1; --i) {
            const std::int64_t j = ri(0, i);
            auto t = list[i];
            list[i] = list[j];
            list[j] = t;
        }
    }
    static std::int64_t seed_rng(std::int64_t seed);  // the generator state after seeding
    static std::int64_t next_rng(std::int64_t rng);

    double ship_distance(int side) const { return static_cast<double>(pos[side & 1]); }
    const ShipRecord& ship(int side) const { return ships[side & 1]; }
    ShipRecord& ship(int side) { return ships[side & 1]; }

    // Card values and legality (none of these change the match).
    int ship_type(int side) const;
    std::int64_t cost_of(int side, CardId id) const;
    int counter_family(int side) const;
    std::int64_t bonus_of(int side, CardId id) const;
    std::int64_t morale_mod(int side) const;
    std::int64_t flag_bonus(int side, CardId id) const;
    std::int64_t charge_of(int side, CardId id) const;
    std::int64_t cond_bonus(int side, CardId id) const;
    ValueParts value_parts(int side, CardId id) const;
    std::int64_t card_value(int side, CardId id) const;
    std::int64_t extra_gold(int side, CardId id) const;
    LiveExtras extras(int side, CardId id) const;
    // True when the value shown was cut by a clamp (the face then drops its bracketed line).
    bool value_capped(int side, CardId id) const;
    std::string why_not(int side, CardId id) const;
    bool can_play(int side, CardId id) const;
    std::int64_t pass_gain(int side) const;
    int keep_max(int side) const;
    std::vector<CardId> kept_cards(int side) const;
    std::array<Status, 6> statuses(int side) const;
    std::int64_t crew_floor(int side) const;
    std::int64_t crew_can_lose(int side) const;
    std::vector<int> crew_with(int side, int post, int index = -1) const;
    int gunner_of(int side, int port) const;
    int speed(int side) const;
    double sailor_lx(int side, int ci) const;

    // Turns (callers go through Ai::apply).
    bool play(int side, std::int64_t hi);
    bool pass_turn(int side);
    void set_keep(int side, const std::vector<std::int64_t>& indices);

    // MD5 of the canonical text of the visible state, 32 lowercase hex digits.
    std::string signature() const;
    std::string signature_text() const;

    // Boundary views for tools, the settings file and the story (game_state_json.h).
    nlohmann::ordered_json ship_json(int side) const;
    nlohmann::ordered_json look_json(int side) const;  // the ShipLook keys
    nlohmann::ordered_json to_json() const;

private:
    friend struct RulesProbe;  // tests reach the steps directly

    void _seed(std::int64_t s);
    void _make_ship(int side);
    std::string _ship_name();
    void _apply_setup(const Setup& setup);
    void _log(int side, std::string_view line);  // a light state keeps none
    // A line with one number ("%lld"), or with the card's name ("%s") before
    // it: a light state formats nothing.
    void _log(int side, const char* f, long long n);
    void _log(int side, const char* f, std::string_view name, long long n);
    void _hist(int side);
    void _emit(const EventRecord& e) { events.push_back(e); }

    // Hands.
    bool _draw(int side);
    void _refill(int side);
    void _redeal(int side);
    std::int64_t _drop_kept(int side);
    std::int64_t _add_gold(int side, std::int64_t n);

    // Turn cycle.
    void _start_turn(int side);
    void _end_turn(int side, bool played);
    void _check();
    void _end(int win, std::string_view reason);

    // Effects and gunnery.
    void _effect(int side, CardId id, std::int64_t v);
    void _damage(int e, std::int64_t n, int from);
    void _moral(int side, std::int64_t d, std::string_view cause = {},
                const std::vector<std::int64_t>& first = {});
    Geo::Point _hole(int e, int cell, int row);
    void _debris(int kind, double x);
    Geo::Point _miss_point();
    void _shot_ev(int side, int port, int ts, Geo::Point p, bool hit, std::string_view ammo);
    FixedVec<int, 12> _guns_for(int side, int deck = -1, int most = 99) const;
    void _volley(int side, int e, const FixedVec<int, 12>& guns, std::int64_t hits, int row,
                 std::string_view ammo);
    void _open_leak(int e);
    void _close_leaks(int side, std::int64_t n);
    void _repair(int side, std::int64_t n);
    void _tear(int e, int n);
    std::vector<int> _victims(int e, std::int64_t n) const;
    void _fish(int side);
    void _new_chest();

    // Phase, weather, scene.
    void _ship_phase(int side);
    void _env_step();
    void _sync_decor(int side);
    void _sync_crew(int side, std::string_view cause = {}, const std::vector<std::int64_t>& first = {});
    std::pair<int, int> _vacant_post(int side) const;  // (post, index)
    int _deck_cell(std::int64_t id) const;
    double _post_screen_x(int side, const SailorRecord& s) const;
};
