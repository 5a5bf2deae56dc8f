/*
 * Opens an SDL window with an OpenGL ES 3 context and wraps its size, fullscreen, buffer swap and
 * vsync calls. open() has to succeed before the other methods are used, since they work on the
 * window or context it creates. When it fails part way, whatever was already made stays in the
 * members and the destructor releases it.
 */
#include "app/desktop/window.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <cstring>

namespace furrow::desktop {

namespace {
// SDL falls back to drivers that show nothing when there is no display; only an explicit
// request (SDL_VIDEODRIVER) may use them.
bool drawsNowhere(const char* driver) {
    if (!driver) return true;
    bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                     std::strcmp(driver, "evdev") == 0;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With "offscreen" both requested and running this is false and the driver is accepted; if SDL
    // picked it unasked, this is true.
    return invisible && !(asked && std::strcmp(asked, driver) == 0);
}
}  // namespace

// Released in reverse order of creation, each behind its own check, because open() may have
// stopped after any step.
GameWindow::~GameWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::open(const WindowSettings& s, std::string& error, bool& noDisplay) {
    noDisplay = false;
    // Hints go in before the video subsystem starts, so they already hold when its driver and the
    // window are set up.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Without any display to talk to, say so before SDL probes (and prints) its way there.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return v && *v;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        noDisplay = true;
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        noDisplay = true;
        error = SDL_GetError();
        return false;
    }
    // Recorded before the driver check, so that the early return below still gets the subsystem
    // shut down.
    videoStarted_ = true;
    if (drawsNowhere(SDL_GetCurrentVideoDriver())) {
        noDisplay = true;
        error = "no display found";
        return false;
    }
    // SDL reads these when it creates the window and context, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktop fullscreen keeps the desktop's resolution instead of switching the display to the
    // requested size.
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ =
        SDL_CreateWindow("furrow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot get an OpenGL ES 3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    return true;
}

void GameWindow::toggleFullscreen() {
    // SDL's desktop flag includes the plain fullscreen bit, so the test is true for either kind.
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::drawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}
void GameWindow::windowSize(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}
void GameWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

void GameWindow::setVsync(bool on) {
    int want = on ? 1 : 0;
    // The stored value starts at -2, which matches neither 0 nor 1, so the first call always
    // reaches SDL and later repeats cost nothing.
    if (want == vsync_) return;
    vsync_ = want;
    // Adaptive sync first, then plain; without either the loop paces itself.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(want);
}

int GameWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives 0 for an unknown rate; that and anything under 20 falls through to 60, as does a
    // failed display query.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 20)
        return mode.refresh_rate;
    return 60;
}

std::string GameWindow::describe() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString returns null on failure, and building a string from null is undefined, hence
        // the question mark.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    return str(GL_RENDERER) + ", " + str(GL_VERSION) + " on " + (driver ? driver : "?");
}

}  // namespace furrow::desktop
