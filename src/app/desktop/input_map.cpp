/*
 * Translates SDL key codes, pad buttons, pad axes and window positions into the game's own terms.
 * Keys and buttons are plain look-ups that give Key::None for anything unmapped. Axes carry state:
 * GamepadAxes remembers which ones it has set, so that it clears only those, either when a stick
 * returns to the dead zone or on reset().
 */
#include "app/desktop/input_map.h"

#include <cmath>

namespace furrow::desktop {

namespace {
// As a raw reading this is about 5898 of 32767.
constexpr float kDeadZone = 0.18f;
}

Key keyFromSdl(SDL_Keycode k) {
    // Needs Key to list A to Z, and likewise Num0 to Num9, in order without gaps: SDLK_c is SDLK_a
    // + 2 and so becomes Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // the back key
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_F11:
            return Key::F11;
        default:
            return Key::None;
    }
}

Key keyFromGamepadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        default:
            return Key::None;
    }
}

// Past the dead zone the value goes through unscaled. Inside it the axis is cleared once and then
// left alone, so a resting pad does not keep overriding other input.
void GamepadAxes::feed(Input& input, const char* name, float v, int slot) {
    if (std::fabs(v) > kDeadZone) {
        input.setAxis(name, v);
        set_[slot] = true;
    } else if (set_[slot]) {
        input.clearAxis(name);
        set_[slot] = false;
    }
}

void GamepadAxes::motion(Input& input, Uint8 axis, Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so it is clamped.
    float v = std::fmax(-1.f, static_cast<float>(raw) / 32767.f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            feed(input, "Horizontal", v, 0);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            feed(input, "Vertical", -v, 1);
            break;  // the pad's y grows downwards
        // SDL triggers rest at 0 and do not go negative, so this gives 0 to 1.
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            feed(input, "Throttle", v, 2);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            feed(input, "Brake", v, 3);
            break;
        default:
            break;
    }
}

void GamepadAxes::reset(Input& input) {
    // The order must match the slot numbers that motion() passes to feed().
    const char* names[4] = {"Horizontal", "Vertical", "Throttle", "Brake"};
    for (int i = 0; i < 4; ++i)
        if (set_[i]) {
            input.clearAxis(names[i]);
            set_[i] = false;
        }
}

// Window units and drawable pixels differ on high-density screens. With an 800x600 window and a
// 1600x1200 drawable, (100, 50) becomes (200, 1100). A window size of zero counts as 1 to avoid
// dividing by zero.
Vec2 windowToScreen(float x, float y, int ww, int wh, int dw, int dh) {
    float sx = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
    float sy = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
    // SDL counts down from the top; the interface counts up from the bottom.
    return {x * sx, static_cast<float>(dh) - y * sy};
}

}  // namespace furrow::desktop
