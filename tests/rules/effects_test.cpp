#include <gtest/gtest.h>

#include "probe.h"

namespace {
// Side 0 with seven ports, all loaded.
GameState seven_guns() {
    GameState g = quiet();
    ShipRecord& s = g.ships[0];
    s.ports.clear();
    s.guns.clear();
    for (int c = 1; c <= 4; ++c) s.ports.push_back(Port{0, c});
    for (int c = 1; c <= 3; ++c) s.ports.push_back(Port{1, c});
    for (int i = 0; i < 7; ++i) s.guns.push_back(C_LOADED);
    return g;
}
std::pair<int, int> hits_misses(const GameState& g) {
    int h = 0, m = 0;
    for (const EventRecord& e : g.events)
        if (e.k == Ev::shot) (e.hit ? h : m) += 1;
    return {h, m};
}
}  // namespace

TEST(Effects, FulgadeVolley) {
    GameState g = seven_guns();
    RulesProbe::effect(g, 0, card("fulgade"), 6);
    EXPECT_EQ(hits_misses(g), (std::pair<int, int>{3, 4}));
    EXPECT_EQ(g.ship(1).leaks, 1);
    EXPECT_EQ(g.ship(1).coque, 24);

    GameState d = seven_guns();
    RulesProbe::effect(d, 0, card("fulgade"), 12);
    EXPECT_EQ(hits_misses(d), (std::pair<int, int>{6, 1}));

    GameState full = seven_guns();
    full.ships[1].leaks = 3;
    RulesProbe::effect(full, 0, card("fulgade"), 6);
    EXPECT_EQ(count_kind(full, Ev::leak), 0);
    EXPECT_EQ(full.ship(1).leaks, 3);
    EXPECT_EQ(full.ship(1).holes.size(), 3u);  // the volley's holes only
    EXPECT_EQ(full.ship(1).coque, 24);
}

TEST(Effects, EmptyGunsStillFireOne) {
    GameState g = seven_guns();
    for (int& gun : g.ships[0].guns) gun = C_EMPTY;
    RulesProbe::effect(g, 0, card("rames"), 3);
    ASSERT_EQ(count_kind(g, Ev::shot), 1);
    EXPECT_EQ(g.events[0].p, 4);  // the first port of the upper deck
}

TEST(Effects, GrapeshotWithoutVictims) {
    GameState g = quiet();
    ShipRecord& e = g.ships[1];
    e.crew.clear();
    e.crew.push_back(SailorRecord{100, 1, HELM, 0});
    for (int p = 0; p < 4; ++p) e.crew.push_back(SailorRecord{101 + p, 1, GUN, p});
    e.moral = 5;
    ShipRecord& s = g.ships[0];
    s.ports.clear();
    s.guns.clear();
    for (int c = 1; c <= 5; ++c) {
        s.ports.push_back(Port{1, c});
        s.guns.push_back(C_LOADED);
    }
    RulesProbe::effect(g, 0, card("mitraille"), 3);
    EXPECT_EQ(hits_misses(g), (std::pair<int, int>{0, 5}));
    EXPECT_EQ(e.moral, 2);
    EXPECT_EQ(e.crew.size(), 2u);  // gunners go from the end of the list
    EXPECT_EQ(e.crew[0].post, HELM);
    EXPECT_EQ(count_kind(g, Ev::kill), 3);
}

TEST(Effects, BoardingAgainstNets) {
    GameState g = quiet();
    g.ships[1].nets = true;
    RulesProbe::effect(g, 0, card("abordage"), 0);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"board", "nets_hold", "loot"}));
    EXPECT_EQ(g.events[2].n, 0);
    EXPECT_FALSE(g.ship(1).nets);
    EXPECT_TRUE(g.grappled);
    EXPECT_EQ(g.pos[0], -3);
}

TEST(Effects, CaulkersCloseLeaksWithoutHoles) {
    GameState g = quiet();
    g.ships[0].leaks = 2;
    g.ships[0].coque = 20;
    g.ships[0].holes.clear();
    RulesProbe::effect(g, 0, card("calfats"), 7);
    EXPECT_EQ(g.ship(0).leaks, 0);
    EXPECT_EQ(count_kind(g, Ev::patch), 0);
    EXPECT_EQ(g.ship(0).coque, 27);
}

TEST(Effects, RepairLeavesAMark) {
    GameState g = quiet();
    g.ships[0].coque = 25;
    g.ships[0].holes.clear();
    RulesProbe::repair(g, 0, 1);
    ASSERT_EQ(g.ship(0).holes.size(), 1u);
    EXPECT_EQ(g.ship(0).holes[0], (HoleRecord{3, 1, 1, 7}));
    ASSERT_EQ(count_kind(g, Ev::repaint), 1);
    // A second one at the same water level removes that mark.
    g.ships[0].coque = 25;
    g.events.clear();
    RulesProbe::repair(g, 0, 1);
    EXPECT_TRUE(g.ship(0).holes.empty());
    EXPECT_EQ(count_kind(g, Ev::repaint), 1);
    // An open upper hole is patched instead.
    g.ships[0].coque = 20;
    g.ships[0].holes.push_back(HoleRecord{2, 1, 0, 1});
    g.events.clear();
    RulesProbe::repair(g, 0, 3);
    EXPECT_EQ(g.ship(0).holes[0].patched, 1);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"patch"}));
}

TEST(Effects, HolesStayBounded) {
    GameState g = quiet();
    for (int i = 0; i < 40; ++i) RulesProbe::effect(g, 0, card("chasse"), 1);
    EXPECT_EQ(g.ship(1).holes.size(), 16u);
    EXPECT_LE(g.debris.size(), 24u);
}

TEST(Effects, BoatHookFishesAChest) {
    GameState g = quiet();
    g.items.clear();
    g.ships[0].coque = 25;
    RulesProbe::effect(g, 0, card("gaffe"), 1);
    const auto k = kinds(g);
    ASSERT_GE(k.size(), 2u);
    EXPECT_EQ(k[0], "chest_up");
    EXPECT_EQ(k[1], "fish");
    EXPECT_TRUE(g.items.empty());
    EXPECT_EQ(g.ship(0).coque, 26);
}

TEST(Effects, RedHotShotAndSabotage) {
    GameState g = quiet();
    RulesProbe::effect(g, 0, card("rouges"), 5);
    EXPECT_EQ(g.ship(1).fire, 3);
    EXPECT_EQ(count_kind(g, Ev::ignite), 2);

    GameState s = quiet();
    s.current = 1;
    s.set_keep(1, {0});
    s.current = 0;
    ASSERT_EQ(s.kept[1].size(), 1u);
    RulesProbe::effect(s, 0, card("sabotage"), 2);
    EXPECT_TRUE(s.kept[1].empty());
    EXPECT_EQ(s.hands[1].size(), 8u);
    EXPECT_EQ(s.ship(1).moral, 4);
    EXPECT_EQ(count_kind(s, Ev::fall), 2);
    EXPECT_EQ(s.overboard.size(), 2u);
}
