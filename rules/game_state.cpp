/*
 * Builds a new match, copies matches, and keeps the random generator, the log and the history.
 * Random picks step the one `rng` through rand and ri, so the order of calls is part of the
 * result: an added or moved draw changes what follows from the same seed. new_game makes both
 * ships, lays the setup over them, then settles names, crews, decks and chests before the first
 * turn starts. Copies go through copy_match; a light one sets `lite`, which makes _log and _hist
 * return at once.
 */
#include "rules/game_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "rules/ship_look.h"
#include "rules/state_fields.h"

namespace {

// The gender chooses both the article and the adjective's form.
struct Noun {
    std::string_view word;
    bool fem;
};
// _ship_name draws an index from 0 to 23, so a change in the number of nouns must be made there
// too.
constexpr std::array<Noun, 24> NOUNS = {{
    {"Mouette", true},  {"Sirène", true},    {"Requin", false},     {"Albatros", false},
    {"Licorne", true},  {"Comète", true},    {"Faucon", false},     {"Tempête", true},
    {"Kraken", false},  {"Baleine", true},   {"Corsaire", false},   {"Vipère", true},
    {"Narval", false},  {"Fortune", true},   {"Dragon", false},     {"Perle", true},
    {"Cormoran", false}, {"Marquise", true}, {"Loup", false},       {"Hirondelle", true},
    {"Trident", false}, {"Bourrasque", true}, {"Espadon", false},   {"Gorgone", true},
}};
// Masculine form first, feminine second, as _ship_name indexes them; its draw from 0 to 17 must
// match the number of rows.
constexpr std::array<std::array<std::string_view, 2>, 18> ADJ = {{
    {"Noir", "Noire"},       {"Gris", "Grise"},         {"Rouge", "Rouge"},
    {"Doré", "Dorée"},       {"Hardi", "Hardie"},       {"Fier", "Fière"},
    {"Sanglant", "Sanglante"}, {"Fou", "Folle"},        {"Maudit", "Maudite"},
    {"Royal", "Royale"},     {"Vif", "Vive"},           {"Pâle", "Pâle"},
    {"Ivre", "Ivre"},        {"Sournois", "Sournoise"}, {"d'Écume", "d'Écume"},
    {"des Brumes", "des Brumes"}, {"d'Argent", "d'Argent"}, {"de Minuit", "de Minuit"},
}};

// Tells whether the article becomes "L'". Whole prefixes are compared, not single bytes, so the
// accented "É" can stand in the list. H counts as silent, as in Hirondelle.
bool elided(std::string_view noun) {
    for (std::string_view v : {"A", "E", "É", "I", "O", "U", "H"})
        if (noun.starts_with(v)) return true;
    return false;
}

}  // namespace

// ---- Tables -----------------------------------------------------------------

int GameState::flag_of(std::string_view key) {
    // Entry 0 is skipped; a key that matches none of the entries 1 to 3 gives PAV_NONE.
    for (int i = 1; i < 4; ++i)
        if (FLAGS[i].key == key) return i;
    return PAV_NONE;
}

bool GameState::hull_hit(Eff e) { return std::find(HULL_HITS.begin(), HULL_HITS.end(), e) != HULL_HITS.end(); }
bool GameState::crew_hit(Eff e) { return std::find(CREW_HITS.begin(), CREW_HITS.end(), e) != CREW_HITS.end(); }
bool GameState::heal(Eff e) { return std::find(HEALS.begin(), HEALS.end(), e) != HEALS.end(); }
// Only two reasons have a title; any other gives an empty one.
std::string_view GameState::end_title(std::string_view reason) {
    if (reason == "coule") return "Coulé";
    if (reason == "butin") return "Le butin";
    return {};
}

std::string_view ShipRecord::pavillon_key() const {
    return pavillon >= 0 && pavillon < 4 ? GameState::FLAGS[pavillon].key : std::string_view();
}

// ---- The generator ------------------------------------------------------------

std::int64_t GameState::seed_rng(std::int64_t seed) {
    // |seed| x 7919 + 12345 in unsigned arithmetic: the low 31 bits are exact
    // for every 64-bit seed, and no seed overflows.
    const std::uint64_t mag = seed < 0 ? 0 - static_cast<std::uint64_t>(seed) : static_cast<std::uint64_t>(seed);
    // Seed 1 gives 7919 + 12345 = 20264 before the three steps below. A seed and its negative
    // start the same sequence.
    std::int64_t r = static_cast<std::int64_t>((mag * 7919u + 12345u) & 0x7FFFFFFFu);
    if (r == 0) r = 1;
    for (int i = 0; i < 3; ++i) r = next_rng(r);
    return r;
}

// One step of a linear congruential generator modulo 2^31. For r below 2^31 the product fits in 64
// bits, and the result lies between 0 and 2147483647.
std::int64_t GameState::next_rng(std::int64_t r) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(r) * 1103515245u + 12345u) & 0x7FFFFFFFu);
}

void GameState::_seed(std::int64_t s) {
    seed = s;
    rng = seed_rng(s);
}

// The result can be exactly 1.0, when rng is 2147483647, so code that scales it must guard the top
// end as ri does.
double GameState::rand() {
    rng = next_rng(rng);
    return static_cast<double>(rng) / 2147483647.0;
}

// A whole number from a to b, both included, for one draw. For ri(0, 2), r = 0.5 gives 1, while r
// = 1.0 would give 3 and is cut to 2.
std::int64_t GameState::ri(std::int64_t a, std::int64_t b) {
    const double r = rand();
    const std::int64_t span = b - a;
    const auto k = static_cast<std::int64_t>(r * static_cast<double>(span + 1));
    return a + std::min(k, span);
}

// ---- Ships --------------------------------------------------------------------

std::string GameState::_ship_name() {
    // Two draws per name, noun then adjective. Sirène with the first adjective becomes "La Sirène
    // Noire", and Albatros "L'Albatros Noir".
    const Noun& noun = NOUNS[ri(0, 23)];
    const auto& adj = ADJ[ri(0, 17)];
    const std::string_view a = adj[noun.fem ? 1 : 0];
    std::string out;
    if (elided(noun.word)) {
        out = "L'";
        out += noun.word;
    } else {
        out = noun.fem ? "La " : "Le ";
        out += noun.word;
    }
    out += ' ';
    out += a;
    return out;
}

// Rebuilds one ship from scratch; the seed must already be set, since the type comes from it
// directly and the rest from the generator.
void GameState::_make_ship(int side) {
    ShipRecord& sh = ships[side];
    sh = ShipRecord{};
    sh.name = _ship_name();
    sh.location = AT_SEA;
    // One draw per paint key, in the keys' order.
    ShipLook::each_paint([&](const LookKey& k, int& field) { field = static_cast<int>(ri(k.lo, k.hi)); }, sh);
    // (seed x 37 + side x 11 + seed / 7) mod 4, non-negative: exact in
    // wrapping unsigned arithmetic because 4 divides 2^64.
    const std::uint64_t t = static_cast<std::uint64_t>(seed) * 37u + static_cast<std::uint64_t>(side) * 11u +
                            static_cast<std::uint64_t>(seed / 7);
    // The type costs no draw. Seed 10 gives 370 + 0 + 1 = 371, type 3, for side 0 and 382, type 2,
    // for side 1.
    sh.type = static_cast<int>(t & 3u);
    // Rules values keep their defaults (coque 30, moral 6, gold 4, ...).
    for (int deck = 0; deck < 2; ++deck) {
        const std::int64_t n = deck == 0 ? ri(4, 6) : ri(3, 5);
        std::array<int, 6> cells = {1, 2, 3, 4, 5, 6};
        // Shuffling the cells gives n different ones. If 5, 2, 6, 1 come first and n = 4, the
        // ports are still added as 1, 2, 5, 6.
        shuffle(cells);
        // The first n cells, in order.
        std::array<bool, 7> used{};
        for (std::int64_t i = 0; i < n && i < 6; ++i) used[static_cast<std::size_t>(cells[static_cast<std::size_t>(i)])] = true;
        for (int c = 1; c <= 6; ++c)
            if (used[static_cast<std::size_t>(c)]) sh.ports.push_back(Port{deck, c});
    }
    // One gun per port at the same index; _guns_for and _volley count on the two lists staying in
    // step.
    for (std::size_t i = 0; i < sh.ports.size(); ++i) sh.guns.push_back(C_LOADED);
    sh.masts = {2, 2, 2};
    sh.jury = {false, false, false};
    for (int i = 0; i < 9; ++i) {
        // Sails 0, 3 and 6 are set without a draw; the others take one draw each.
        const int level = i % 3;
        if (level == 0) sh.sails[i] = S_SET;
        else if (level == 1) sh.sails[i] = rand() < 0.65 ? S_SET : S_FURLED;
        else sh.sails[i] = rand() < 0.65 ? S_FURLED : S_SET;
    }
    sh.sb = static_cast<int>(ri(2, 5));
    sh.boat = Boat{};
    // Start crew posts: helm, deck, deck, rigging of the main mast, a top, the hold.
    const int top = static_cast<int>(ri(0, 2));
    const std::array<std::pair<int, int>, 6> posts = {{{HELM, 0}, {DECK, 0}, {DECK, 0}, {RIG, 1}, {TOP, top}, {HOLD, 0}}};
    for (const auto& [post, index] : posts) {
        SailorRecord s;
        // The id comes before the post's index because _deck_cell works the deck cell out from it.
        s.id = ++next_id;
        s.look = static_cast<int>(ri(0, 99999));
        s.post = post;
        s.index = post == DECK ? _deck_cell(s.id) : index;
        sh.crew.push_back(s);
    }
}

// Spreads sailors over deck cells 1 to 6 from id and clock, without a draw: id 7 at clock 0 gives
// 35 % 6 = 5, so cell 6.
int GameState::_deck_cell(std::int64_t id) const {
    // Whole-number arithmetic on small values; a non-negative remainder.
    std::int64_t r = (id * 5 + clock * 3) % 6;
    if (r < 0) r += 6;
    return static_cast<int>(1 + r);
}

// Lays the given setup values over the fresh ships; a value left out changes nothing. Gold and rum
// are added to what the ship has and stop at 0, while morale and hull replace it as given.
void GameState::_apply_setup(const Setup& setup) {
    if (setup.houle) {
        houle = *setup.houle;
        houle_base = *setup.houle;
    }
    if (setup.wind) wind = *setup.wind;
    if (setup.storm_at) storm_at = *setup.storm_at;
    for (int side = 0; side < 2; ++side) {
        if (!setup.sides[side]) continue;
        const SideSetup& s = *setup.sides[side];
        ShipRecord& sh = ships[side];
        if (s.name) sh.name = *s.name;
        ShipLook::each(
            [](const LookKey&, int& to, const std::optional<int>& given) {
                if (given) to = *given;
            },
            sh, s);
        if (s.gold) sh.gold = std::max<std::int64_t>(0, sh.gold + *s.gold);
        if (s.moral) sh.moral = *s.moral;
        if (s.coque) sh.coque = *s.coque;
        if (s.black) sh.pavillon = PAV_NOIR;
        // Comes after `black`, so a flag named outright wins over it.
        if (s.pavillon != PAV_NONE) sh.pavillon = s.pavillon;
        if (s.rum) sh.rum = std::max<std::int64_t>(0, sh.rum + *s.rum);
    }
}

// ---- A new match ----------------------------------------------------------------

GameState GameState::new_game(std::int64_t seed, int first, const Setup& setup) {
    GameState g;
    g._seed(seed);
    g.current = first <= 0 ? 0 : 1;
    g.wreck_x = 320.0 + static_cast<double>(g.ri(-26, 26));
    g.wind = g.ri(-1, 1);
    g.houle = g.ri(0, 2);
    for (int side = 0; side < 2; ++side) {
        g._make_ship(side);
        g.stats[side] = StatsRecord{};
    }
    // Given before the setup, so a setup's gold change is added to a purse that already holds it.
    g.ships[1 - g.current].gold += SECOND_GOLD;
    g._apply_setup(setup);

    for (int side = 0; side < 2; ++side) {
        // A name from the setup is kept even when it clashes; only drawn names are drawn again.
        const bool named = setup.sides[side] && setup.sides[side]->name;
        if (named) continue;
        auto taken = [&](std::string_view n) {
            if (n == g.ships[1 - side].name.view()) return true;
            for (std::string_view c : ShipTypes::CAMPAIGN_SHIPS)
                if (n == c) return true;
            return false;
        };
        // Stops after 50 new draws and keeps the last name, so the loop always ends.
        for (int draws = 0; taken(g.ships[side].name.view()) && draws < 50; ++draws) g.ships[side].name = g._ship_name();
    }

    for (int side = 0; side < 2; ++side) {
        ShipRecord& sh = g.ships[side];
        const int t = g.ship_type(side);
        const bool moral_given = setup.sides[side] && setup.sides[side]->moral;
        // Runs after the setup so that a morale given there is respected; otherwise it is only
        // ever raised.
        if (t == T_CHEBEC && !moral_given) sh.moral = std::max<std::int64_t>(sh.moral, CHEBEC_CREW);
        if (t == T_GOELETTE) sh.gold += GOELETTE_GOLD;
        g._sync_crew(side);
    }

    for (int side = 0; side < 2; ++side) {
        CardList& deck = g.decks[side];
        // The standard deck and the setup's extra cards go in before the shuffle, so the extras
        // are mixed in before the first hand is filled.
        for (CardId c : Cards::build_deck()) deck.push_back(c);
        if (setup.sides[side])
            for (const auto& [c, n] : setup.sides[side]->deck)
                for (int k = 0; k < n; ++k) deck.push_back(c);
        g.shuffle(deck);
        g._refill(side);
        g._sync_decor(side);
    }

    const std::int64_t chests = g.ri(1, 2);
    for (std::int64_t i = 0; i < chests; ++i) {
        ChestRecord c;
        c.x = g.wreck_x + static_cast<double>(g.ri(-60, 60));
        c.id = ++g.next_id;
        g.items.push_back(c);
    }

    // Drops the events raised while building the match, but before _start_turn, so that those of
    // the first turn remain.
    g.events.clear();
    g._hist(-1);
    g._start_turn(g.current);
    return g;
}

// ---- Copies ---------------------------------------------------------------------

namespace {
// A step's records start afresh in a copy; a list keeps its room, so a state
// that is copied into again and again stays off the heap.
template <class T>
void reset(std::vector<T>& v) {
    v.clear();
}
// Takes the fields that are not vectors; for a vector the more specialised overload above is
// chosen.
template <class T>
void reset(T& v) {
    v = T{};
}

// The one copy behind clone() and sim_clone(), group by group (StateFields).
void copy_match(const GameState& from, GameState& to, bool light) {
    const auto src = StateFields::groups(from);
    auto dst = StateFields::groups(to);
    std::get<0>(dst) = std::get<0>(src);
    // A light source has already dropped its scene, so its lists are copied as they stand.
    const bool drop_scene = light && !from.lite;
    if (drop_scene) {
        std::apply([](auto&... f) { (f.clear(), ...); }, std::get<1>(dst));
        for (ShipRecord& s : to.ships) s.crew.clear();
    } else {
        std::get<1>(dst) = std::get<1>(src);
    }
    std::apply([](auto&... f) { (reset(f), ...); }, std::get<2>(dst));
    // Lightness is passed on: even a full clone of a light state stays light.
    to.lite = light || from.lite;
}
}  // namespace

GameState GameState::clone() const {
    GameState c;
    copy_match(*this, c, false);
    return c;
}

GameState GameState::sim_clone() const {
    // A light copy carries no log, history, crew figures or swimmers, so it
    // touches no heap.
    GameState c;
    copy_match(*this, c, true);
    return c;
}

void GameState::sim_clone_into(GameState& out) const {
    // Copying a state onto itself would clear its own step records and crews, so that case does
    // nothing.
    if (&out != this) copy_match(*this, out, true);
}

// ---- Records --------------------------------------------------------------------

void GameState::_log(int side, std::string_view line) {
    if (lite) return;
    log.push_back(LogLine{side, std::string(line)});
    // Keeps the latest 40 lines.
    if (log.size() > 40) log.erase(log.begin());
}

void GameState::_log(int side, const char* f, long long n) {
    if (lite) return;
    char buf[160];
    // The format may hold one %lld at most; a line too long for the buffer is cut, not overrun.
    std::snprintf(buf, sizeof buf, f, n);
    _log(side, std::string_view(buf));
}

void GameState::_log(int side, const char* f, std::string_view name, long long n) {
    if (lite) return;
    char buf[200];
    // The format must take the name as %s first and the number as %lld second. The name is copied
    // because a string_view need not end in a zero byte.
    std::snprintf(buf, sizeof buf, f, std::string(name).c_str(), n);
    _log(side, std::string_view(buf));
}

void GameState::_hist(int side) {
    if (lite) return;
    HistEntry e{};
    e[0] = side;
    e[1] = ships[0].coque;
    e[2] = ships[1].coque;
    e[3] = ships[0].gold;
    e[4] = ships[1].gold;
    e[5] = stats[0].counters;
    e[6] = stats[1].counters;
    // Marks a side that has reached GOLD_WIN while there is no winner yet.
    e[7] = (side >= 0 && winner < 0 && ships[side & 1].gold >= GOLD_WIN) ? 1 : 0;
    e[8] = half_clock;
    if (!hist.empty()) {
        const HistEntry& last = hist.back();
        // Only hulls, gold and counters are compared, so an entry that differs just in side, mark
        // or half_clock is not added.
        if (std::equal(e.begin() + 1, e.begin() + 7, last.begin() + 1)) return;
    }
    hist.push_back(e);
}

