// Desktop keys and the gamepad, as the game's keys and axes.
#include <gtest/gtest.h>

#include "app/desktop/input_map.h"

namespace furrow::desktop {
namespace {

TEST(InputMapTest, KeysMapToTheGamesKeys) {
    const std::pair<SDL_Keycode, Key> table[] = {
        {SDLK_a, Key::A},
        {SDLK_w, Key::W},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},
        {SDLK_UP, Key::Up},
        {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_F11, Key::F11},
        {SDLK_F5, Key::None},
    };
    for (auto [sdl, key] : table) EXPECT_EQ(keyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

TEST(InputMapTest, ThePadSetsAxesAndHandsThemBackWhenItRests) {
    Input in;
    GamepadAxes pad;
    in.setAxis("Throttle", 0.3f);  // e.g. an on-screen pedal
    pad.motion(in, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    pad.motion(in, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    pad.motion(in, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_NEAR(in.axis("Horizontal"), 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.f);
    EXPECT_FLOAT_EQ(in.axis("Brake"), 1.f);
    EXPECT_FLOAT_EQ(in.axis("Throttle"), 0.3f);  // untouched by the pad

    pad.motion(in, SDL_CONTROLLER_AXIS_LEFTX, 1000);  // inside the dead zone: the keys drive again
    in.pressKey(Key::Left);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), -1.f);
    pad.reset(in);  // unplugged
    EXPECT_FLOAT_EQ(in.axis("Brake"), 0.f);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.f);
}

}  // namespace
}  // namespace furrow::desktop
