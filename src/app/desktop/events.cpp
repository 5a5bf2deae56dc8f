/*
 * Drains the SDL queue and passes what it finds to the pointer router, to the engine's input, or
 * into flags kept for the caller. A call to poll() runs handle() on the waiting events first and
 * only then matches SDL's text input mode to the router's editing state, which those events may
 * have changed. Mouse and finger positions both go through windowToScreen() before the router sees
 * them. Keyboard events go through key(), where a field being edited takes the typing keys and the
 * rest drive the game.
 */
#include "app/desktop/events.h"

#include "app/desktop/window.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/input_field.h"

namespace furrow::desktop {

namespace {
// handle() masks finger ids to be non-negative, so this id cannot clash with a finger's.
constexpr std::int64_t kMouse = -1;

// Keys that type into a field being edited rather than drive the game.
bool typingKey(Key k) {
    // The range test leans on Key's declaration order: moving entries into or out of A to Num9
    // changes which keys are held back from the game.
    return (k >= Key::A && k <= Key::Num9) || k == Key::Space || k == Key::Backspace || k == Key::Return ||
           k == Key::Escape;
}
}  // namespace

EventPump::~EventPump() {
    // SDL's controller support must still be running here, so the pump has to be destroyed before
    // SDL shuts down.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

Vec2 EventPump::windowToScreen(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    window_.windowSize(ww, wh);
    window_.drawableSize(dw, dh);
    return desktop::windowToScreen(x, y, ww, wh, dw, dh);
}

bool EventPump::poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    syncTextInput();
    return open_;
}

bool EventPump::takeResized() {
    bool r = resized_;
    resized_ = false;
    return r;
}

void EventPump::syncTextInput() {
    bool want = router_.editing() != nullptr;
    // SDL hears only of a change, not of the same state on every poll.
    if (want == textInput_) return;
    textInput_ = want;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void EventPump::key(const SDL_KeyboardEvent& k, bool down) {
    Key key = keyFromSdl(k.keysym.sym);
    // A held key repeats only as Backspace in a field; other repeats are dropped, so one press
    // reaches the game once.
    if (down && k.repeat) {
        if (key == Key::Backspace && router_.editing()) router_.backspace();
        return;
    }
    if (router_.editing() && typingKey(key)) {
        if (!down) return;
        if (key == Key::Backspace)
            router_.backspace();
        else if (key == Key::Return || key == Key::Escape)
            router_.submit();
        return;  // letters arrive as typed text
    }
    // There is no return here, so F11 also reaches the input as a key press.
    if (down && key == Key::F11) window_.toggleFullscreen();
    if (key == Key::None) return;
    if (down)
        engine_.input().pressKey(key);
    else
        engine_.input().releaseKey(key);
}

void EventPump::handle(const SDL_Event& e) {
    Input& in = engine_.input();
    switch (e.type) {
        case SDL_QUIT:
            open_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED)
                resized_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                router_.cancelAll();
            // Like a phone app in the background: paused and silent while unfocused or minimised.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) unfocused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN)
                minimised_ = false;
            // Either flag alone keeps the game paused: a window that is minimised and then
            // restored without focus stays paused until FOCUS_GAINED arrives.
            engine_.setApplicationPaused(unfocused_ || minimised_);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event marked SDL_TOUCH_MOUSEID; skipping
            // those keeps one tap from arriving twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                router_.pointerDown(
                    engine_, kMouse,
                    windowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                router_.pointerUp(
                    engine_, kMouse,
                    windowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && router_.holding(kMouse))
                router_.pointerMove(
                    engine_, kMouse,
                    windowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ww = 1, wh = 1;
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first, as windowToScreen() expects.
            window_.windowSize(ww, wh);
            Vec2 p =
                windowToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            // Clearing the sign bit keeps the id clear of kMouse.
            auto id = static_cast<std::int64_t>(e.tfinger.fingerId) & 0x7FFFFFFFFFFFFFFF;
            if (e.type == SDL_FINGERDOWN)
                router_.pointerDown(engine_, id, p);
            else if (e.type == SDL_FINGERUP)
                router_.pointerUp(engine_, id, p);
            else
                router_.pointerMove(engine_, id, p);
            break;
        }
        case SDL_KEYDOWN:
            key(e.key, true);
            break;
        case SDL_KEYUP:
            key(e.key, false);
            break;
        case SDL_TEXTINPUT:
            router_.typeText(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad `which` is a device index, but for a removed one it is an instance
            // id, so the map is keyed by the instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // A pad that has gone sends no motion back to centre, so its last axis values
                // would otherwise stay set.
                pad_.reset(in);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            pad_.motion(in, e.caxis.axis, e.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Key k = keyFromGamepadButton(e.cbutton.button); k != Key::None) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    in.pressKey(k);
                else
                    in.releaseKey(k);
            }
            break;
        default:
            break;
    }
}

}  // namespace furrow::desktop
