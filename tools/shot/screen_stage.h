// A real Main on the tests' fake host, for the screen shots: the match of a
// seed played by two level-0 computer captains and drawn by the real redraw.
#pragma once

#include <cstdint>
#include <memory>

#include "art/image.h"
#include "fake_host.h"

struct ScreenStage {
    FakeHost host;
    Main m{host};
};

// Starts the controller and installs the match of `seed` (side 0 first, no
// setup) on the match screen, both sides played from here.
std::unique_ptr<ScreenStage> screen_stage(int64_t seed);
// Plays `moves` moves (fewer if the match ends); each but the last is staged
// until the timeline is idle. The last is followed for `at` seconds, or until
// the timeline is idle when `at` < 0. Then the frame is redrawn.
void screen_play(ScreenStage& s, int moves, double at = -1);
// Runs `seconds` of frames at 60 a second.
void screen_frames(ScreenStage& s, double seconds);
// Places every sailor that has no displayed position at its post.
void screen_place_crews(Main& m);
// The frame on screen.
Image screen_image(const Main& m);
