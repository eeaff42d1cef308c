// What the controller hands the effects at start-up: texts that follow their
// ship, and the banner's band that a "thinking" banner must not cover.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "game/main.h"

namespace {

struct FxSeams : ::testing::Test {
    FakeHost host;
    Main m{host};
    void SetUp() override {
        start_passive(m);
        start_duel(m, 4242, 0);
        host.run(m, 1);
        m.fx.clear();
    }
};

TEST_F(FxSeams, ATextTiedToAShipFollowsIt) {
    ASSERT_TRUE(m.fx.anchor_fn && m.fx.origin_fn && m.fx.card_face);
    EXPECT_EQ(m.fx.anchor_fn(1), m._origin(1).x);
    EXPECT_EQ(m.fx.origin_fn(0), m._origin(0));
}

TEST_F(FxSeams, TextsInTheBannersBandHoldBackTheThinkingBanner) {
    const struct {
        double y, age;
        bool near;
    } cases[] = {
        {120, 0, true},   // inside the band
        {96, 0, false},   // the band's edges are outside it
        {150, 0, false},
        {160, 0, false},  // below the band
        {120, 1.5, false},  // nearly faded (its duration is 1.6 s)
    };
    for (const auto& c : cases) {
        m.fx.clear();
        m.fx.text({320, c.y}, "Hourra !", WHITE);
        ASSERT_EQ(m.fx.list.size(), 1u);
        m.fx.list[0].pos.y = c.y;
        m.fx.list[0].dur = 1.6;
        m.fx.list[0].age = c.age;
        EXPECT_EQ(m._texts_near_banner(), c.near) << c.y << " " << c.age;
    }
}

}  // namespace
