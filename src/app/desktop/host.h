#pragma once
// What differs between a desktop window and a browser page around the game: who owns
// the loop, how links open, what the page says about itself. The desktop build links
// host_native.cpp; the web build links app/web/host_web.cpp in its place.

#include <functional>
#include <string>

namespace furrow {
class App;
class Engine;
}  // namespace furrow

namespace furrow::host {

// What the page tells the game while it plays.
struct PageEvents {
    // The page went into the background (true) or came back (false).
    std::function<void(bool)> hidden;
    // A test asks the level bot to play on from the level on screen (mode, level);
    // the answer is empty when it does, else why not.
    std::function<std::string(int, int)> botTakesOver;
};

// Connects the engine to its host once the window is open: link opening, the safe
// area, and the page events above.
void attach(Engine& engine, PageEvents events);

// The drawing surface is now width x height device pixels: the host may narrow the
// game's safe area to what its screen really shows (a phone's notch in a page).
void screenChanged(App& app, int width, int height);

// Calls frame() once per display refresh until it returns false, then returns done().
// The desktop loops here and calls pace() between frames to keep the frame rate. The
// browser calls frame() from its animation frames after this returns kLoopRunsOn
// (app/runner/desktop_hook.h): whatever the loop reaches must then outlive the call.
int runLoop(std::function<bool()> frame, std::function<void()> pace, std::function<int()> done);

}  // namespace furrow::host
