#pragma once
// The windowed game. The runner calls it when --headless is not given.

#include "app/runner/options.h"

namespace furrow {

class Engine;
class SessionRecorder;

// Plays the game in a window until it quits; returns the exit code. When no display
// can be opened it says so in one line (pointing to --headless) and returns 1. With
// --autoplay the level bot plays one level in it; `recorder` (may be null) is fed
// the window's input.
using DesktopMain = int (*)(Engine& engine, const Options& options, SessionRecorder* recorder);

// Set by the executable before gameMain; nullptr in programs without a window (tests).
extern DesktopMain desktopMain;

// What desktopMain returns when its loop runs on after the call (a browser page calls
// each frame from its animation frames): the engine and all the loop reaches are kept.
inline constexpr int kLoopRunsOn = -1;

}  // namespace furrow
