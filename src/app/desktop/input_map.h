#pragma once
// The keys and gamepad of the desktop, mapped to the game's keys and axes.
//
// Gamepad: the left stick sets the axes "Horizontal" and "Vertical" (up is +1), the
// right trigger "Throttle" and the left trigger "Brake" (0..1). The d-pad presses the
// arrow keys, A presses Return, B and Back press Escape (the back key).

#include <SDL.h>

#include "platform/core/vec2.h"
#include "platform/input/input.h"

namespace furrow::desktop {

Key keyFromSdl(SDL_Keycode code);
Key keyFromGamepadButton(Uint8 button);

// A pointer at (x, y) in window coordinates (from the top) as a point on the game's
// screen (drawable pixels, from the bottom), for a window of the given sizes now.
Vec2 windowToScreen(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                    int drawableHeight);

// Feeds stick and trigger movement into the game's axes. An axis the pad set is
// cleared again once the stick rests, so the keyboard and on-screen joystick keep
// working beside the pad.
class GamepadAxes {
public:
    void motion(Input& input, Uint8 axis, Sint16 value);
    void reset(Input& input);

private:
    void feed(Input& input, const char* name, float value, int slot);
    bool set_[4] = {false, false, false, false};
};

}  // namespace furrow::desktop
