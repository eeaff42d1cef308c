// The fixture most game tests start from: a Main on the fake host, started
// with the passing computer, the sounds it asks for recorded.
#pragma once

#include <gtest/gtest.h>

#include "fake_host.h"
#include "game/main.h"

struct MainWithSounds : ::testing::Test {
    FakeHost host;
    Main m{host};
    PlayedSounds sounds;

    void SetUp() override {
        start_passive(m);
        m.fx.sound = &sounds;
    }
};
