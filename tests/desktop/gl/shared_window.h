#pragma once
// One hidden window and GL context for every test of this program: once SDL's video
// is shut down a new context cannot be had again in the same process, so the window
// stays open until the program ends.

#include <memory>
#include <string>

#include "app/desktop/window.h"

namespace furrow::desktop {

inline GameWindow* sharedGlWindow(std::string& error) {
    static std::unique_ptr<GameWindow> window;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto w = std::make_unique<GameWindow>();
        bool noDisplay = false;
        WindowSettings ws;
        ws.width = 64, ws.height = 64, ws.hidden = true;
        if (w->open(ws, failure, noDisplay)) window = std::move(w);
    }
    error = failure;
    return window.get();
}

}  // namespace furrow::desktop
