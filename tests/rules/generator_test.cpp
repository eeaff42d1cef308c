#include <gtest/gtest.h>

#include <climits>

#include "probe.h"

TEST(Generator, SeedingGoldenValues) {
    // (0 x 7919 + 12345) then three warm-up steps.
    EXPECT_EQ(GameState::seed_rng(0), 1449466924);
    GameState g;
    g.rng = GameState::seed_rng(0);
    EXPECT_DOUBLE_EQ(g.rand(), 0.10676848381141596);
    EXPECT_EQ(GameState::seed_rng(1), 132480807);
}

TEST(Generator, AbsoluteValueAndZero) {
    EXPECT_EQ(GameState::seed_rng(5), 1306987283);
    EXPECT_EQ(GameState::seed_rng(-5), GameState::seed_rng(5));
    // 1342889129 x 7919 + 12345 has its low 31 bits all zero: the state starts from 1.
    std::int64_t r = 1;
    for (int i = 0; i < 3; ++i) r = GameState::next_rng(r);
    EXPECT_EQ(GameState::seed_rng(1342889129), r);
}

TEST(Generator, ExtremeSeedsAreDefined) {
    // (seed x 37 + side x 11 + seed / 7) mod 4, taken non-negative, with the
    // division truncated toward zero, as whole numbers of any size.
    const struct {
        std::int64_t seed;
        int type0, type1;
    } cases[] = {
        {INT64_MIN, T_CHEBEC, T_GOELETTE},
        {INT64_MIN + 1, T_GALION, T_CHEBEC},
        {INT64_MAX, T_GALION, T_CHEBEC},
        {-1, T_CHEBEC, T_GOELETTE},
        {-8, T_CHEBEC, T_GOELETTE},
        {13, T_GOELETTE, T_FREGATE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::int64_t r = GameState::seed_rng(c.seed);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, std::int64_t{1} << 31);
        const GameState g = GameState::new_game(c.seed, 0);
        for (int side = 0; side < 2; ++side) {
            EXPECT_GE(g.ship(side).type, 0);
            EXPECT_LE(g.ship(side).type, 3);
        }
        EXPECT_EQ(g.ship(0).type, c.type0);
        EXPECT_EQ(g.ship(1).type, c.type1);
    }
    EXPECT_EQ(GameState::seed_rng(INT64_MIN + 1), GameState::seed_rng(INT64_MAX));
}

TEST(Generator, TypeUsesTheSignedSeed) {
    // Same generator, different ships: the type formula keeps the sign.
    EXPECT_EQ(GameState::new_game(5).ship(0).type, T_FREGATE);
    EXPECT_EQ(GameState::new_game(-5).ship(0).type, T_CHEBEC);
    EXPECT_EQ(GameState::new_game(5).ship(0).name, GameState::new_game(-5).ship(0).name);
}

TEST(Generator, RangesAndSteps) {
    GameState g;
    g.rng = 77;
    for (int i = 0; i < 2000; ++i) {
        const auto v = g.ri(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 4);
    }
    const std::int64_t before = g.rng;
    EXPECT_EQ(g.ri(6, 6), 6);
    EXPECT_NE(g.rng, before);  // one step even for a single value
    std::array<int, 1> one{7};
    std::array<int, 0> none{};
    const std::int64_t at = g.rng;
    g.shuffle(one);
    g.shuffle(none);
    EXPECT_EQ(g.rng, at);
    std::array<int, 6> six{1, 2, 3, 4, 5, 6};
    g.shuffle(six);
    EXPECT_EQ(g.rng, [&] {
        std::int64_t r = at;
        for (int i = 0; i < 5; ++i) r = GameState::next_rng(r);
        return r;
    }());
}
