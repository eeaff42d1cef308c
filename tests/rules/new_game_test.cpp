/*
 * Checks how new_game turns a seed, a first side and an optional JSON setup into a match, and how
 * clone() and sim_clone() copy one. The tests with fixed seeds pin names, crews, hands and the
 * final rng, so a random step added, dropped or moved in the build shows up in what comes after
 * it. Others give a setup and check how its values are limited and how they add up with the income
 * the first side gets at once. The last test compares both kinds of copy with their source.
 */
#include <gtest/gtest.h>

#include "probe.h"

using json = nlohmann::ordered_json;

namespace {
std::vector<int> look_of(const ShipRecord& s) {
    return {s.hull, s.stripe, s.sail_tint, s.figure, s.flag, s.windows, s.lanterns, s.trim, s.type};
}
std::vector<std::array<int, 2>> ports_of(const ShipRecord& s) {
    // Keeps the order of the ship's own list, so a comparison checks that as well: deck 0 before
    // deck 1, with the cells rising within each deck.
    std::vector<std::array<int, 2>> out;
    for (const Port& p : s.ports) out.push_back({p.deck, p.cell});
    return out;
}
std::vector<int> sails_of(const ShipRecord& s) { return {s.sails.begin(), s.sails.end()}; }
}  // namespace

// Derived step by step from the generator for seed 1, side 0 first.
TEST(NewGame, GoldenSeedOne) {
    const GameState g = GameState::new_game(1, 0);
    EXPECT_DOUBLE_EQ(g.wreck_x, 297.0);
    EXPECT_EQ(g.wind, -1);
    EXPECT_EQ(g.houle, 2);
    const ShipRecord& a = g.ship(0);
    const ShipRecord& b = g.ship(1);
    EXPECT_EQ(a.name.view(), "La Bourrasque Maudite");
    EXPECT_EQ(b.name.view(), "Le Cormoran de Minuit");
    EXPECT_EQ(look_of(a), (std::vector<int>{3, 2, 0, 5, 5, 3, 2, 1, T_FREGATE}));
    EXPECT_EQ(look_of(b), (std::vector<int>{2, 1, 2, 5, 1, 3, 3, 1, T_GALION}));
    EXPECT_EQ(ports_of(a), (std::vector<std::array<int, 2>>{
                               {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}}));
    EXPECT_EQ(ports_of(b), (std::vector<std::array<int, 2>>{
                               {0, 1}, {0, 2}, {0, 3}, {0, 5}, {0, 6}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}));
    EXPECT_EQ(sails_of(a), (std::vector<int>{1, 0, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(sails_of(b), (std::vector<int>{1, 1, 0, 1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(a.sb, 4);
    EXPECT_EQ(b.sb, 5);
    // Start crew: helm, deck, deck, rigging of the main mast, a top, the hold.
    const std::vector<SailorRecord> crew_a = {{2, 82939, HELM, 0}, {3, 4407, DECK, 4},  {4, 14309, DECK, 3},
                                              {5, 81536, RIG, 1},  {6, 52985, TOP, 2}, {7, 76421, HOLD, 0}};
    ASSERT_EQ(a.crew.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(a.crew[i], crew_a[i]) << i;
    }
    // Sailor ids run on from one ship to the next: side 0 has 2 to 7, and the fifth sailor of side
    // 1 has 12.
    EXPECT_EQ(b.crew[4], (SailorRecord{12, 4907, TOP, 0}));
    // Side 0 plays first: 4 + its income 2; side 1 gets the second player's 4.
    EXPECT_EQ(a.gold, 6);
    EXPECT_EQ(b.gold, 8);
    const auto ids = [](const CardList& l) {
        std::vector<std::string_view> out;
        for (CardId c : l) out.push_back(Cards::key(c));
        return out;
    };
    EXPECT_EQ(ids(g.hands[0]), (std::vector<std::string_view>{"charpentier", "seaux", "filets", "gaffe", "calfats",
                                                              "tir_pav", "cale", "fulgade"}));
    EXPECT_EQ(ids(g.hands[1]), (std::vector<std::string_view>{"plongeur", "seaux", "pavillon", "pav_or", "chanson",
                                                              "contrebande", "tir_pav", "cale"}));
    ASSERT_EQ(g.items.size(), 1u);
    EXPECT_DOUBLE_EQ(g.items[0].x, 261.0);
    // The generator state after the whole build: one step more or less anywhere in it changes this
    // number, even if every value above still agrees.
    EXPECT_EQ(g.rng, 434355022);
    EXPECT_EQ(g.hands[0].size(), 8u);
    EXPECT_EQ(g.decks[0].size(), 46u);
    EXPECT_EQ(g.items.size(), 1u);
    EXPECT_EQ(g.hist.size(), 1u);
    EXPECT_EQ(g.hist[0][0], -1);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"income"}));
}

TEST(NewGame, ChebecGetsTenSailors) {
    const GameState g = GameState::new_game(0, 0);  // side 1 is a chébec
    EXPECT_EQ(g.ship(1).type, T_CHEBEC);
    EXPECT_EQ(g.ship(1).moral, 10);
    EXPECT_EQ(g.ship(1).crew.size(), 10u);
    EXPECT_EQ(g.ship(0).moral, 6);
}

TEST(NewGame, SameInputsSameMatch) {
    const json setup = json::parse(R"({"houle":2,"sides":[{"deck":{"abordage":2}},{"gold":5}]})");
    const GameState a = GameState::new_game(424242, 1, setup);
    const GameState b = GameState::new_game(424242, 1, setup);
    EXPECT_EQ(a.to_json().dump(), b.to_json().dump());
    EXPECT_EQ(a.signature(), b.signature());
    EXPECT_NE(a.signature(), GameState::new_game(424243, 1, setup).signature());
}

// One setup and what it should give. A field set to -99 is not checked in that row, for instance
// when the value depends on a ship type drawn from the seed.
struct SetupCase {
    const char* setup;
    int first;
    std::int64_t coque0, moral0, gold1;
    std::int64_t houle, wind;
};

TEST(NewGame, SetupClamps) {
    // Out-of-range values go to the nearest limit: coque 0 becomes 1, moral 99 becomes 30, houle
    // stays within 0 to 3 and wind within -2 to 2. In the last row gold -100 stops at 0, and side
    // 1, playing first, then gets its income of 2.
    const SetupCase cases[] = {
        {R"({"sides":[{"coque":0,"type":0},{"coque":99,"type":0}]})", 0, 1, 6, 8, -99, -99},
        {R"({"houle":7,"wind":-9,"sides":[{"type":1}]})", 0, 30, 6, -99, 3, -2},
        {R"({"houle":-4,"wind":9})", 0, 30, -99, -99, 0, 2},
        {R"({"sides":[{"moral":99,"type":0},{"gold":-100,"type":0}]})", 1, 30, 30, 2, -99, -99},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.setup);
        const GameState g = GameState::new_game(7, c.first, json::parse(c.setup));
        EXPECT_EQ(g.ship(0).coque, c.coque0);
        if (c.moral0 >= 0) {
            EXPECT_EQ(g.ship(0).moral, c.moral0);
        }
        if (c.gold1 >= 0) {
            EXPECT_EQ(g.ship(1).gold, c.gold1);
        }
        if (c.houle >= 0) {
            EXPECT_EQ(g.houle, c.houle);
            EXPECT_EQ(g.houle_base, c.houle);
        }
        // Wind has real negative values, down to -2, so only -99 itself skips the check; the
        // fields above are skipped on any negative number.
        if (c.wind != -99) {
            EXPECT_EQ(g.wind, c.wind);
        }
    }
}

TEST(NewGame, SmallCrewGoesOverboardAndDrowns) {
    const GameState g = GameState::new_game(1, 0, json::parse(R"({"sides":[{"moral":3}]})"));
    EXPECT_EQ(g.ship(0).crew.size(), 3u);
    EXPECT_EQ(g.overboard.size(), 3u);
    // A chébec given "moral" 3 keeps 3 sailors.
    const GameState c = GameState::new_game(1, 0, json::parse(R"({"sides":[{"type":3,"moral":3}]})"));
    EXPECT_EQ(c.ship(0).moral, 3);
    EXPECT_EQ(c.ship(0).crew.size(), 3u);

    // The copy starts without events, so the count at the end covers the passes made here and
    // nothing from the build.
    GameState m = g.clone();
    // The three swimmers last through three passes and drown together on the fourth.
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(Ai::apply(m, m.current, ActionRecord::pass()));
        EXPECT_EQ(m.overboard.size(), step < 4 ? 3u : 0u) << step;
    }
    EXPECT_EQ(count_kind(m, Ev::drown), 3);
}

TEST(NewGame, NamesAndGold) {
    // A given name is kept even when it equals the other ship's.
    const GameState g = GameState::new_game(3, 0, json::parse(R"({"sides":[{"name":"La Perle Pâle"},{"name":"La Perle Pâle"}]})"));
    EXPECT_EQ(g.ship(0).name.view(), "La Perle Pâle");
    EXPECT_EQ(g.ship(1).name.view(), "La Perle Pâle");
    // Drawn names never equal each other or a campaign ship.
    for (std::int64_t seed = 0; seed < 300; ++seed) {
        const GameState r = GameState::new_game(seed);
        EXPECT_NE(r.ship(0).name.view(), r.ship(1).name.view());
        for (std::string_view c : ShipTypes::CAMPAIGN_SHIPS) {
            EXPECT_NE(r.ship(0).name.view(), c);
        }
    }
    // Start gold: 4, +4 for the second side, +6 for a goélette, setup gold
    // added without a cap, and the first side's income on top.
    const struct {
        const char* setup;
        int first;
        std::int64_t gold0, gold1;
    } golds[] = {
        {R"({"sides":[{"type":0},{"type":2}]})", 0, 6, 14},
        {R"({"sides":[{"type":2},{"type":0}]})", 0, 12, 8},
        {R"({"sides":[{"type":0},{"type":0,"gold":100}]})", 0, 6, 108},
        {R"({"sides":[{"type":0,"gold":-3},{"type":0,"gold":-30}]})", 1, 5, 2},  // 0, then the income
    };
    // Traced: a goélette that starts has 4 + 6 + 2 = 12, and a second side given 100 has 4 + 4 +
    // 100 = 108. In the last row side 0 plays second, so 4 + 4 - 3 = 5, while side 1 falls below
    // zero, stops at 0 and gets its 2.
    for (const auto& c : golds) {
        SCOPED_TRACE(c.setup);
        const GameState s = GameState::new_game(3, c.first, json::parse(c.setup));
        EXPECT_EQ(s.ship(0).gold, c.gold0);
        EXPECT_EQ(s.ship(1).gold, c.gold1);
        // Nobody has won even with 108 gold in the third row, because that side's turn has not
        // started yet; the win is decided at the start of a turn.
        EXPECT_EQ(s.winner, -1);
    }
    // 50 gold at the first turn's start wins at once.
    const GameState w = GameState::new_game(3, 1, json::parse(R"({"sides":[{"type":0},{"gold":50,"type":0}]})"));
    EXPECT_EQ(w.winner, 1);
    EXPECT_EQ(w.end_reason, "butin");
    // The match is over before the income is recorded: end is the only event.
    EXPECT_EQ(kinds(w), (std::vector<std::string>{"end"}));
}

TEST(NewGame, NameRedrawsSideZeroFirst) {
    // Drawn names that clash, with the generator state after the whole build:
    // each redraw takes two steps, side 0 redraws before side 1 looks at it.
    const struct {
        std::int64_t seed;
        const char *name0, *name1;
        std::int64_t rng;
    } cases[] = {
        {551, "Le Dragon Sanglant", "La Baleine Maudite", 1778009430},  // both drew this one
        {36609, "La Gorgone Pâle", "Le Kraken Hardi", 1913785739},      // both drew it; two redraws
        {6729, "La Mouette Ivre", "La Bourrasque Dorée", 1051028387},   // two campaign ships
        {31086, "Le Dragon des Brumes", "La Perle Hardie", 1549268346}, // a campaign ship twice
        {183, "L'Espadon Fou", "Le Loup Noir", 773232263},              // "La Perle Pâle" first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const GameState g = GameState::new_game(c.seed, 0);
        EXPECT_EQ(g.ship(0).name.view(), c.name0);
        EXPECT_EQ(g.ship(1).name.view(), c.name1);
        // The names alone would not show a redraw too many whose result was then replaced; the
        // generator state does.
        EXPECT_EQ(g.rng, c.rng);
    }
}

TEST(NewGame, Copies) {
    GameState g = GameState::new_game(11);
    for (int i = 0; i < 40; ++i) g.log.push_back({0, "ligne"});
    g.overboard.push_back(SwimmerRecord{99, 5, 200.0, 1, 0});
    g.debris.push_back(DebrisRecord{PLANK, 100.0, 0, 3});
    // Both flags are set on the source so that the checks below can tell that the copies drop
    // them.
    g.record = true;
    g.preview = true;
    // Taken before the first copy and compared after it, to show that sim_clone() leaves its
    // source unchanged.
    const std::string before = snapshot(g);

    const GameState s = g.sim_clone();
    EXPECT_TRUE(s.lite);
    EXPECT_TRUE(s.log.empty());
    EXPECT_TRUE(s.hist.empty());
    EXPECT_TRUE(s.overboard.empty());
    EXPECT_TRUE(s.debris.empty());
    EXPECT_TRUE(s.items.empty());
    EXPECT_TRUE(s.ship(0).crew.empty());
    EXPECT_TRUE(s.events.empty());
    EXPECT_FALSE(s.preview);
    EXPECT_EQ(s.hands, g.hands);
    EXPECT_EQ(s.rng, g.rng);
    EXPECT_EQ(snapshot(g), before);
    // Everything else is copied.
    const auto rules_of = [](const GameState& x) {
        // Removes what a light copy empties, the crews and the floating things, so that all other
        // JSON fields can be compared at once. The log and the history need no erasing: they
        // differ between the two states without showing in this comparison.
        json j = x.to_json();
        for (const char* k : {"items", "overboard", "debris", "smoke"}) j.erase(k);
        for (json& ship : j["ships"]) ship.erase("crew");
        return j;
    };
    EXPECT_EQ(rules_of(s), rules_of(g));

    const GameState c = g.clone();
    EXPECT_FALSE(c.lite);
    EXPECT_FALSE(c.record);
    EXPECT_FALSE(c.preview);
    EXPECT_TRUE(c.events.empty());
    EXPECT_EQ(c.log.size(), 40u);
    EXPECT_EQ(c.overboard.size(), 1u);
    EXPECT_EQ(c.signature(), g.signature());
    EXPECT_EQ(c.to_json(), g.to_json());  // no field is left behind
    // Checked apart, since equal JSON says nothing about the history.
    EXPECT_EQ(c.hist, g.hist);

    // A light copy of a light copy keeps its floating things.
    GameState l = s;
    // Only the step from a full state to a light one empties the lists. Debris added to a state
    // that is already light has to survive the next sim_clone().
    l.debris.push_back(DebrisRecord{SPAR, 1.0, 0, 1});
    EXPECT_EQ(l.sim_clone().debris.size(), 1u);
    EXPECT_EQ(l.sim_clone().to_json(), l.to_json());
    EXPECT_TRUE(l.sim_clone().lite);
}
