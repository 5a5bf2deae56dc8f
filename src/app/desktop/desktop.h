#pragma once
// The windowed game: window, renderer, interface, input and sound on SDL2 and
// OpenGL ES 3. The runner calls it when --headless is not given.

#include "app/runner/options.h"

namespace furrow {

class Engine;
class SessionRecorder;

// Plays the loaded start scene in a window until the game quits or the window
// closes, or takes a screenshot, or runs a timed number of frames (see Options).
int runDesktop(Engine& engine, const Options& options, SessionRecorder* recorder);

}  // namespace furrow
