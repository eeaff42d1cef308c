// The desktop host's pure parts: key translation (letters by layout, digits by
// place, so that the row of digits works on AZERTY), the window scale and the
// video drivers that show nothing.
#include <gtest/gtest.h>

#include "app/sdl_host.h"

namespace {

TEST(SdlKeys, LayoutKeysByWhatTheyType) {
    struct Case {
        SDL_Keycode sym;
        Key want;
    };
    const Case cases[] = {
        {SDLK_a, Key::a},         {SDLK_z, Key::z},           {SDLK_0, Key::d0},
        {SDLK_9, Key::d9},        {SDLK_KP_ENTER, Key::kp_enter}, {SDLK_RETURN, Key::enter},
        {SDLK_F11, Key::f11},     {SDLK_ESCAPE, Key::escape}, {SDLK_PERIOD, Key::period},
        {SDLK_AMPERSAND, Key::other},  // AZERTY's unshifted "1" place
        {SDLK_QUOTEDBL, Key::other},
    };
    for (const auto& c : cases) EXPECT_EQ(key_from_sdl(c.sym), c.want) << SDL_GetKeyName(c.sym);
}

TEST(SdlKeys, PhysicalKeysByPlace) {
    struct Case {
        SDL_Scancode code;
        Key want;
    };
    const Case cases[] = {
        {SDL_SCANCODE_1, Key::d1},   {SDL_SCANCODE_9, Key::d9},   {SDL_SCANCODE_0, Key::d0},
        {SDL_SCANCODE_Q, Key::q},    {SDL_SCANCODE_A, Key::a},    {SDL_SCANCODE_KP_1, Key::kp1},
        {SDL_SCANCODE_KP_0, Key::kp0}, {SDL_SCANCODE_F1, Key::f1}, {SDL_SCANCODE_F12, Key::f12},
        {SDL_SCANCODE_KP_ENTER, Key::kp_enter}, {SDL_SCANCODE_GRAVE, Key::other},
    };
    for (const auto& c : cases) EXPECT_EQ(key_from_scancode(c.code), c.want) << SDL_GetScancodeName(c.code);
}

// The window opens at the largest whole multiple of 640 x 360 that fits the
// desktop's usable area, never below 1x; a display that shows nothing is none.
TEST(SdlWindow, OpensAtTheLargestWholeScaleThatFits) {
    struct Case {
        int w, h, want;
    };
    const Case cases[] = {
        {1366, 740, 2}, {1920, 1050, 2}, {1920, 1080, 3}, {2560, 1400, 3},
        {3840, 2100, 5}, {3840, 2160, 6}, {1280, 719, 1}, {800, 600, 1}, {600, 300, 1}, {0, 0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(window_scale(c.w, c.h), c.want) << c.w << " x " << c.h;
}

TEST(SdlWindow, OffscreenAndDummyDriversAreNoDisplay) {
    EXPECT_TRUE(real_video_driver("x11"));
    EXPECT_TRUE(real_video_driver("wayland"));
    EXPECT_FALSE(real_video_driver("offscreen"));
    EXPECT_FALSE(real_video_driver("dummy"));
    EXPECT_FALSE(real_video_driver(nullptr));
}

}  // namespace
