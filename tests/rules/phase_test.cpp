#include <gtest/gtest.h>

#include "probe.h"

TEST(Phase, LeaksAndFire) {
    GameState g = quiet();
    g.ships[0].leaks = 2;
    g.ships[0].fire = 3;
    g.ships[0].fires[2] = 2;
    ASSERT_TRUE(g.pass_turn(0));
    EXPECT_EQ(g.ship(0).coque, 27);
    EXPECT_EQ(g.ship(0).fire, 2);
    EXPECT_EQ(g.ship(0).moral, 5);
    EXPECT_EQ(g.ship(0).crew.size(), 5u);
    EXPECT_EQ(count_kind(g, Ev::kill), 1);
    EXPECT_EQ(count_kind(g, Ev::fall), 0);
    EXPECT_EQ(g.stats[1].dmg, 0);  // phase damage is not counted
}

TEST(Phase, StormGrows) {
    GameState g = quiet();
    const std::pair<int, int> cases[] = {{39, 0}, {40, 1}, {45, 1}, {46, 2}, {52, 3}};
    for (const auto& [clock, n] : cases) {
        g.clock = clock;
        g.ships[0].coque = 30;
        g.events.clear();
        RulesProbe::ship_phase(g, 0);
        EXPECT_EQ(g.ship(0).coque, 30 - n) << clock;
        EXPECT_EQ(count_kind(g, Ev::storm), n > 0 ? 1 : 0) << clock;
    }
    GameState w = quiet();
    w.clock = 38;
    RulesProbe::env_step(w);
    EXPECT_LT(w.houle + w.rain, 5);
    RulesProbe::env_step(w);  // brings the clock to 40
    EXPECT_EQ(w.houle, 3);
    EXPECT_EQ(w.rain, 2);
}

TEST(Phase, MastsFallAndRise) {
    GameState g = quiet();
    g.ships[0].coque = 23;
    RulesProbe::sync_decor(g, 0);
    g.events.clear();
    g.ships[0].coque = 14;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"mast_hit", "mast_fall"}));
    EXPECT_EQ(g.ship(0).masts, (std::array<int, 3>{0, 2, 1}));
    EXPECT_EQ(g.ship(0).sails[0], S_GONE);
    for (const SailorRecord& s : g.ship(0).crew) EXPECT_FALSE((s.post == RIG || s.post == TOP) && s.index == 0);

    g.events.clear();
    g.ships[0].coque = 15;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(kinds(g), (std::vector<std::string>{"jury"}));
    EXPECT_EQ(g.ship(0).masts[0], 1);
    EXPECT_TRUE(g.ship(0).jury[0]);
    EXPECT_EQ(g.ship(0).sails[0], S_PATCHED);
    g.events.clear();
    g.ships[0].coque = 30;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(g.ship(0).masts, (std::array<int, 3>{1, 2, 2}));  // a jury mast stays one
    EXPECT_EQ(kinds(g), (std::vector<std::string>{}));
}

TEST(Phase, SceneFields) {
    GameState g = quiet();
    const std::array<std::array<std::int64_t, 3>, 5> cases = {{{30, 0, 0}, {28, 1, 0}, {0, 12, 0}, {15, 6, 0}, {29, 0, 0}}};
    for (const auto& [hull, water, _] : cases) {
        g.ships[0].coque = hull;
        RulesProbe::sync_decor(g, 0);
        EXPECT_EQ(g.ship(0).water, water) << hull;
    }
    g.ships[0].gold = 50;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(g.ship(0).chests, 5);
    EXPECT_EQ(g.ship(0).coins, 9);
    g.ships[0].gold = 37;
    g.ships[0].charge = 5;
    RulesProbe::sync_decor(g, 0);
    EXPECT_EQ(g.ship(0).chests, 3);
    EXPECT_EQ(g.ship(0).coins, 7);
    for (int gun : g.ship(0).guns) EXPECT_EQ(gun, C_DOUBLE);
    g.ships[0].charge = 0;
    RulesProbe::sync_decor(g, 0);
    for (int gun : g.ship(0).guns) EXPECT_EQ(gun, C_LOADED);
}

TEST(Phase, DriftAndDrowning) {
    GameState g = quiet();
    g.overboard.push_back(SwimmerRecord{500, 1, 300.0, 0, 0});
    g.wind = 2;
    for (int step = 1; step <= 4; ++step) {
        g.events.clear();
        RulesProbe::env_step(g);
        g.wind = 2;
        EXPECT_EQ(g.overboard.size(), step < 4 ? 1u : 0u);
    }
    EXPECT_EQ(count_kind(g, Ev::drown), 1);
    for (int i = 0; i < 60; ++i) {
        RulesProbe::env_step(g);
        g.wind = 2;
        for (const ChestRecord& c : g.items) ASSERT_LE(c.x, Geo::bow_x(1, 4) + 4);
    }
    EXPECT_LE(g.items.size(), 3u);
    EXPECT_LE(g.smoke.size(), 3u);
}

TEST(Phase, Signature) {
    const GameState g = GameState::new_game(9);
    const std::string sig = g.signature();
    EXPECT_EQ(sig.size(), 32u);
    EXPECT_EQ(sig.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(g.signature_text().starts_with("[[\""));
    EXPECT_NE(g.signature_text().find(".0, ["), std::string::npos);  // wreck_x as a real

    using Change = void (*)(GameState&);
    const Change changes[] = {
        [](GameState& s) { s.ships[0].gold += 1; },
        [](GameState& s) { s.ships[1].coque -= 1; },
        [](GameState& s) { s.ships[0].name = "Autre"; },
        [](GameState& s) { s.wind = -s.wind + 1; },
        [](GameState& s) { std::swap(s.hands[0][0], s.hands[0][7]); },
        [](GameState& s) { s.kept[0].push_back(1); },
        [](GameState& s) { s.clock += 1; },
        [](GameState& s) { s.winner = 0; },
        [](GameState& s) { s.smoke.push_back(SmokeRecord{0, 0}); },
        [](GameState& s) { s.ships[1].crew[0].look += 1; },
        [](GameState& s) { s.ships[0].pavillon = PAV_ROUGE; },
        [](GameState& s) { s.ships[1].last_card = card("chasse"); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        GameState c = g.clone();
        changes[i](c);
        EXPECT_NE(c.signature(), sig) << i;
    }
    EXPECT_EQ(g.clone().signature(), sig);
}
