#pragma once
// The game window with its OpenGL ES 3 context.

#include <SDL.h>

#include <string>

namespace furrow::desktop {

struct WindowSettings {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool hidden = false;  // for screenshots: nothing needs to show on screen
};

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False with a one-line reason. `noDisplay` tells a missing display from other faults.
    bool open(const WindowSettings& settings, std::string& error, bool& noDisplay);
    void toggleFullscreen();
    // The drawing surface in pixels (larger than the window size on high-density screens).
    void drawableSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;
    void swap();
    void setVsync(bool on);
    // The display's refresh rate in frames a second (60 when it does not say).
    int refreshRate() const;
    SDL_Window* sdl() const { return window_; }
    // "llvmpipe (LLVM 15.0.6), OpenGL ES 3.2 Mesa 22.3.6 on x11"
    std::string describe() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    int vsync_ = -2;
};

}  // namespace furrow::desktop
