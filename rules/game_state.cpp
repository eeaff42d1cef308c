#include "rules/game_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "rules/ship_look.h"

using json = nlohmann::ordered_json;

namespace {

struct Noun {
    std::string_view word;
    bool fem;
};
constexpr std::array<Noun, 24> NOUNS = {{
    {"Mouette", true},  {"Sirène", true},    {"Requin", false},     {"Albatros", false},
    {"Licorne", true},  {"Comète", true},    {"Faucon", false},     {"Tempête", true},
    {"Kraken", false},  {"Baleine", true},   {"Corsaire", false},   {"Vipère", true},
    {"Narval", false},  {"Fortune", true},   {"Dragon", false},     {"Perle", true},
    {"Cormoran", false}, {"Marquise", true}, {"Loup", false},       {"Hirondelle", true},
    {"Trident", false}, {"Bourrasque", true}, {"Espadon", false},   {"Gorgone", true},
}};
constexpr std::array<std::array<std::string_view, 2>, 18> ADJ = {{
    {"Noir", "Noire"},       {"Gris", "Grise"},         {"Rouge", "Rouge"},
    {"Doré", "Dorée"},       {"Hardi", "Hardie"},       {"Fier", "Fière"},
    {"Sanglant", "Sanglante"}, {"Fou", "Folle"},        {"Maudit", "Maudite"},
    {"Royal", "Royale"},     {"Vif", "Vive"},           {"Pâle", "Pâle"},
    {"Ivre", "Ivre"},        {"Sournois", "Sournoise"}, {"d'Écume", "d'Écume"},
    {"des Brumes", "des Brumes"}, {"d'Argent", "d'Argent"}, {"de Minuit", "de Minuit"},
}};

bool elided(std::string_view noun) {
    for (std::string_view v : {"A", "E", "É", "I", "O", "U", "H"})
        if (noun.starts_with(v)) return true;
    return false;
}

// A whole number from a setup record: integers only (not booleans, not reals).
std::optional<std::int64_t> whole(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_number_integer()) {
        if (it->is_number_unsigned()) {
            const std::uint64_t u = it->get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
        }
        return it->get<std::int64_t>();
    }
    return std::nullopt;
}

std::optional<int> look(const json& j, const LookKey& k) {
    const auto v = whole(j, k.key);
    if (!v) return std::nullopt;
    return static_cast<int>(std::clamp<std::int64_t>(*v, k.lo, k.hi));
}

// Setup numbers that the rules add or compare are kept in a range where no
// sum can overflow; every value a real builder gives lies far inside it.
constexpr std::int64_t SETUP_LIMIT = 1000000000;

}  // namespace

// ---- Tables -----------------------------------------------------------------

int GameState::flag_of(std::string_view key) {
    for (int i = 1; i < 4; ++i)
        if (FLAGS[i].key == key) return i;
    return PAV_NONE;
}

bool GameState::hull_hit(Eff e) { return std::find(HULL_HITS.begin(), HULL_HITS.end(), e) != HULL_HITS.end(); }
bool GameState::crew_hit(Eff e) { return std::find(CREW_HITS.begin(), CREW_HITS.end(), e) != CREW_HITS.end(); }
bool GameState::heal(Eff e) { return std::find(HEALS.begin(), HEALS.end(), e) != HEALS.end(); }
std::string_view GameState::end_title(std::string_view reason) {
    if (reason == "coule") return "Coulé";
    if (reason == "butin") return "Le butin";
    return {};
}

std::string_view ShipRecord::pavillon_key() const {
    return pavillon >= 0 && pavillon < 4 ? GameState::FLAGS[pavillon].key : std::string_view();
}

// ---- Setup records ------------------------------------------------------------

SideSetup SideSetup::from_json(const json& j) {
    SideSetup s;
    if (!j.is_object()) return s;
    if (auto it = j.find("name"); it != j.end() && it->is_string()) s.name = it->get<std::string>();
    ShipLook::each([&](const LookKey& k, std::optional<int>& field) { field = look(j, k); }, s);
    if (auto g = whole(j, "gold")) s.gold = std::clamp(*g, -SETUP_LIMIT, SETUP_LIMIT);
    if (auto m = whole(j, "moral")) s.moral = std::clamp<std::int64_t>(*m, 1, GameState::MORAL_MAX);
    if (auto c = whole(j, "coque")) s.coque = std::clamp<std::int64_t>(*c, 1, GameState::COQUE_MAX);
    if (auto it = j.find("black"); it != j.end() && it->is_boolean()) s.black = it->get<bool>();
    if (auto it = j.find("pavillon"); it != j.end() && it->is_string())
        s.pavillon = GameState::flag_of(it->get<std::string>());
    if (auto r = whole(j, "rum")) s.rum = std::clamp(*r, -SETUP_LIMIT, SETUP_LIMIT);
    if (auto it = j.find("deck"); it != j.end() && it->is_object()) {
        int room = GameState::DECK_EXTRAS_MAX;
        for (auto e = it->begin(); e != it->end() && room > 0; ++e) {
            const CardId c = Cards::id_of(e.key());
            if (c == NO_CARD || !e->is_number_integer()) continue;  // unknown ids are ignored
            std::int64_t n = 0;
            if (e->is_number_unsigned()) n = static_cast<std::int64_t>(std::min<std::uint64_t>(e->get<std::uint64_t>(), room));
            else n = std::clamp<std::int64_t>(e->get<std::int64_t>(), 0, room);
            if (n == 0) continue;
            s.deck.emplace_back(c, static_cast<int>(n));
            room -= static_cast<int>(n);
        }
    }
    return s;
}

Setup Setup::from_json(const json& j) {
    Setup s;
    if (!j.is_object()) return s;
    if (auto h = whole(j, "houle")) s.houle = std::clamp<std::int64_t>(*h, 0, 3);
    if (auto w = whole(j, "wind")) s.wind = std::clamp<std::int64_t>(*w, -2, 2);
    if (auto a = whole(j, "storm_at")) s.storm_at = std::clamp(*a, -SETUP_LIMIT, SETUP_LIMIT);
    if (auto it = j.find("sides"); it != j.end() && it->is_array()) {
        for (std::size_t i = 0; i < 2 && i < it->size(); ++i)
            if ((*it)[i].is_object()) s.sides[i] = SideSetup::from_json((*it)[i]);
    }
    return s;
}

// ---- The generator ------------------------------------------------------------

std::int64_t GameState::seed_rng(std::int64_t seed) {
    // |seed| x 7919 + 12345 in unsigned arithmetic: the low 31 bits are exact
    // for every 64-bit seed, and no seed overflows.
    const std::uint64_t mag = seed < 0 ? 0 - static_cast<std::uint64_t>(seed) : static_cast<std::uint64_t>(seed);
    std::int64_t r = static_cast<std::int64_t>((mag * 7919u + 12345u) & 0x7FFFFFFFu);
    if (r == 0) r = 1;
    for (int i = 0; i < 3; ++i) r = next_rng(r);
    return r;
}

std::int64_t GameState::next_rng(std::int64_t r) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(r) * 1103515245u + 12345u) & 0x7FFFFFFFu);
}

void GameState::_seed(std::int64_t s) {
    seed = s;
    rng = seed_rng(s);
}

double GameState::rand() {
    rng = next_rng(rng);
    return static_cast<double>(rng) / 2147483647.0;
}

std::int64_t GameState::ri(std::int64_t a, std::int64_t b) {
    const double r = rand();
    const std::int64_t span = b - a;
    const auto k = static_cast<std::int64_t>(r * static_cast<double>(span + 1));
    return a + std::min(k, span);
}

// ---- Ships --------------------------------------------------------------------

std::string GameState::_ship_name() {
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
    sh.type = static_cast<int>(t & 3u);
    // Rules values keep their defaults (coque 30, moral 6, gold 4, ...).
    for (int deck = 0; deck < 2; ++deck) {
        const std::int64_t n = deck == 0 ? ri(4, 6) : ri(3, 5);
        std::array<int, 6> cells = {1, 2, 3, 4, 5, 6};
        shuffle(cells);
        // The first n cells, in order.
        std::array<bool, 7> used{};
        for (std::int64_t i = 0; i < n && i < 6; ++i) used[static_cast<std::size_t>(cells[static_cast<std::size_t>(i)])] = true;
        for (int c = 1; c <= 6; ++c)
            if (used[static_cast<std::size_t>(c)]) sh.ports.push_back(Port{deck, c});
    }
    for (std::size_t i = 0; i < sh.ports.size(); ++i) sh.guns.push_back(C_LOADED);
    sh.masts = {2, 2, 2};
    sh.jury = {false, false, false};
    for (int i = 0; i < 9; ++i) {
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
        s.id = ++next_id;
        s.look = static_cast<int>(ri(0, 99999));
        s.post = post;
        s.index = post == DECK ? _deck_cell(s.id) : index;
        sh.crew.push_back(s);
    }
}

int GameState::_deck_cell(std::int64_t id) const {
    // Whole-number arithmetic on small values; a non-negative remainder.
    std::int64_t r = (id * 5 + clock * 3) % 6;
    if (r < 0) r += 6;
    return static_cast<int>(1 + r);
}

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
        if (s.pavillon != PAV_NONE) sh.pavillon = s.pavillon;
        if (s.rum) sh.rum = std::max<std::int64_t>(0, sh.rum + *s.rum);
    }
}

// ---- A new match ----------------------------------------------------------------

GameState GameState::new_game(std::int64_t seed, int first, const SetupRecord& setup) {
    return new_game(seed, first, Setup::from_json(setup));
}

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
    g.ships[1 - g.current].gold += SECOND_GOLD;
    g._apply_setup(setup);

    for (int side = 0; side < 2; ++side) {
        const bool named = setup.sides[side] && setup.sides[side]->name;
        if (named) continue;
        auto taken = [&](std::string_view n) {
            if (n == g.ships[1 - side].name.view()) return true;
            for (std::string_view c : ShipTypes::CAMPAIGN_SHIPS)
                if (n == c) return true;
            return false;
        };
        for (int draws = 0; taken(g.ships[side].name.view()) && draws < 50; ++draws) g.ships[side].name = g._ship_name();
    }

    for (int side = 0; side < 2; ++side) {
        ShipRecord& sh = g.ships[side];
        const int t = g.ship_type(side);
        const bool moral_given = setup.sides[side] && setup.sides[side]->moral;
        if (t == T_CHEBEC && !moral_given) sh.moral = std::max<std::int64_t>(sh.moral, CHEBEC_CREW);
        if (t == T_GOELETTE) sh.gold += GOELETTE_GOLD;
        g._sync_crew(side);
    }

    for (int side = 0; side < 2; ++side) {
        CardList& deck = g.decks[side];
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

    g.events.clear();
    g._hist(-1);
    g._start_turn(g.current);
    return g;
}

// ---- Copies ---------------------------------------------------------------------

namespace {
// Every field a light copy keeps: all but the floating things, the log, the
// history, the events, the intermediate copy and the flags that callers set.
void copy_rules(const GameState& from, GameState& to) {
    to.seed = from.seed;
    to.rng = from.rng;
    to.next_id = from.next_id;
    to.ships = from.ships;
    to.current = from.current;
    to.clock = from.clock;
    to.half_clock = from.half_clock;
    to.storm_at = from.storm_at;
    to.pos = from.pos;
    to.grappled = from.grappled;
    to.wind = from.wind;
    to.houle = from.houle;
    to.houle_base = from.houle_base;
    to.rain = from.rain;
    to.fog = from.fog;
    to.wreck_x = from.wreck_x;
    to.decks = from.decks;
    to.hands = from.hands;
    to.discards = from.discards;
    to.kept = from.kept;
    to.winner = from.winner;
    to.end_reason = from.end_reason;
    to.turns_played = from.turns_played;
    to.stats = from.stats;
}
}  // namespace

GameState GameState::clone() const {
    GameState c;
    copy_rules(*this, c);
    c.items = items;
    c.overboard = overboard;
    c.debris = debris;
    c.smoke = smoke;
    c.log = log;
    c.hist = hist;
    c.lite = lite;
    return c;
}

GameState GameState::sim_clone() const {
    // A light source keeps no log, history, crew figures or swimmers, so its
    // whole copy touches no heap either.
    if (lite) return clone();
    GameState c;
    copy_rules(*this, c);
    c.ships[0].crew.clear();
    c.ships[1].crew.clear();
    c.lite = true;
    return c;
}

// ---- Records --------------------------------------------------------------------

void GameState::_log(int side, std::string_view line) {
    if (lite) return;
    log.push_back(LogLine{side, std::string(line)});
    if (log.size() > 40) log.erase(log.begin());
}

void GameState::_log(int side, const char* f, long long n) {
    if (lite) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, f, n);
    _log(side, std::string_view(buf));
}

void GameState::_log(int side, const char* f, std::string_view name, long long n) {
    if (lite) return;
    char buf[200];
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
    e[7] = (side >= 0 && winner < 0 && ships[side & 1].gold >= GOLD_WIN) ? 1 : 0;
    e[8] = half_clock;
    if (!hist.empty()) {
        const HistEntry& last = hist.back();
        if (std::equal(e.begin() + 1, e.begin() + 7, last.begin() + 1)) return;
    }
    hist.push_back(e);
}

json StatsRecord::to_json() const {
    return json{{"dmg", dmg}, {"stolen", stolen}, {"cards", cards}, {"counters", counters}, {"flags", flags}};
}

namespace {
json cards_json(const CardList& l) {
    json a = json::array();
    for (CardId c : l) a.push_back(std::string(Cards::key(c)));
    return a;
}
}  // namespace

json GameState::look_json(int side) const {
    const ShipRecord& s = ship(side);
    json j;
    j["name"] = s.name.str();
    ShipLook::each([&](const LookKey& k, int v) { j[k.key] = v; }, s);
    return j;
}

json GameState::ship_json(int side) const {
    const ShipRecord& s = ship(side);
    json j;
    j["name"] = s.name.str();
    j["location"] = s.location;
    ShipLook::each([&](const LookKey& k, int v) { j[k.key] = v; }, s);
    j["coque"] = s.coque;
    j["moral"] = s.moral;
    j["gold"] = s.gold;
    j["leaks"] = s.leaks;
    j["fire"] = s.fire;
    j["mutiny"] = s.mutiny;
    j["abri"] = s.abri;
    j["hold"] = s.hold;
    j["last_fam"] = s.last_fam;
    j["last_card"] = std::string(s.last_card_id());
    j["fams"] = s.fams;
    j["charge"] = s.charge;
    j["nets"] = s.nets;
    json ports = json::array();
    for (const Port& p : s.ports) ports.push_back(json::array({p.deck, p.cell}));
    j["ports"] = ports;
    json guns = json::array();
    for (int gs : s.guns) guns.push_back(gs);
    j["guns"] = guns;
    j["masts"] = s.masts;
    j["jury"] = s.jury;
    j["sails"] = s.sails;
    json holes = json::array();
    for (const HoleRecord& h : s.holes) holes.push_back(json::array({h.cell, h.row, h.patched, h.dx}));
    j["holes"] = holes;
    j["water"] = s.water;
    j["fires"] = s.fires;
    j["scorch"] = s.scorch;
    j["sb"] = s.sb;
    j["chests"] = s.chests;
    j["black"] = s.black;
    j["pavillon"] = std::string(s.pavillon_key());
    j["rum"] = s.rum;
    j["coins"] = s.coins;
    j["boat"] = json::array({s.boat.state, s.boat.x, s.boat.tx, s.boat.chests, s.boat.last});
    j["fuse"] = s.fuse;
    json crew = json::array();
    for (const SailorRecord& c : s.crew) crew.push_back(json::array({c.id, c.look, c.post, c.index}));
    j["crew"] = crew;
    return j;
}

json GameState::to_json() const {
    json j;
    j["seed"] = seed;
    j["rng"] = rng;
    j["next_id"] = next_id;
    j["current"] = current;
    j["clock"] = clock;
    j["half_clock"] = half_clock;
    j["storm_at"] = storm_at;
    j["pos"] = pos;
    j["grappled"] = grappled;
    j["wind"] = wind;
    j["houle"] = houle;
    j["houle_base"] = houle_base;
    j["rain"] = rain;
    j["fog"] = fog;
    j["wreck_x"] = wreck_x;
    json items_j = json::array();
    for (const ChestRecord& c : items) items_j.push_back(json::array({"chest", c.x, c.age, c.id}));
    j["items"] = items_j;
    json ob = json::array();
    for (const SwimmerRecord& s : overboard) ob.push_back(json::array({s.id, s.look, s.x, s.age, s.side}));
    j["overboard"] = ob;
    json deb = json::array();
    for (const DebrisRecord& d : debris)
        deb.push_back(json::array({d.kind == SPAR ? "spar" : "plank", d.x, d.age, d.shape}));
    j["debris"] = deb;
    json sm = json::array();
    for (const SmokeRecord& s : smoke) sm.push_back(json::array({s.side, s.age}));
    j["smoke"] = sm;
    j["ships"] = json::array({ship_json(0), ship_json(1)});
    j["decks"] = json::array({cards_json(decks[0]), cards_json(decks[1])});
    j["hands"] = json::array({cards_json(hands[0]), cards_json(hands[1])});
    j["discards"] = json::array({cards_json(discards[0]), cards_json(discards[1])});
    json kj = json::array();
    for (int s = 0; s < 2; ++s) {
        json k = json::array();
        for (int i : kept[s]) k.push_back(i);
        kj.push_back(k);
    }
    j["kept"] = kj;
    j["winner"] = winner;
    j["end_reason"] = std::string(end_reason);
    j["turns_played"] = turns_played;
    j["stats"] = json::array({stats[0].to_json(), stats[1].to_json()});
    return j;
}
