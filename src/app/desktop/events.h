#pragma once
// Turns SDL's events into the game's input: pointers and fingers through the
// interface's hit test, keys, typed text, the gamepad, and window changes.

#include <SDL.h>

#include <map>

#include "app/desktop/input_map.h"
#include "platform/ui/layout.h"

namespace furrow {
class Engine;
}

namespace furrow::desktop {

class GameWindow;

class EventPump {
public:
    EventPump(Engine& engine, GameWindow& window) : engine_(engine), window_(window) {}
    ~EventPump();

    // Handles every waiting event; false once the window was closed.
    bool poll();
    // The window changed size or lost its picture since the last call.
    bool takeResized();
    const PointerRouter& router() const { return router_; }

private:
    void handle(const SDL_Event& e);
    void key(const SDL_KeyboardEvent& k, bool down);
    Vec2 windowToScreen(float x, float y) const;
    void syncTextInput();

    Engine& engine_;
    GameWindow& window_;
    PointerRouter router_;
    GamepadAxes pad_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool open_ = true;
    bool resized_ = false;
    bool textInput_ = false;
    bool unfocused_ = false, minimised_ = false;
};

}  // namespace furrow::desktop
