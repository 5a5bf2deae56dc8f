#pragma once
// The game's screen is the window's drawing surface: its size in pixels, and the
// safe area inside it (all of it, or without a simulated camera notch).

#include "platform/host/app.h"

namespace furrow::desktop {

// A landscape phone of 2400x1080 keeps about 132 pixels of its left edge for the camera.
constexpr float kNotchShare = 132.f / 2400.f;

void setGameScreen(App& app, int drawableWidth, int drawableHeight, bool notch);

}  // namespace furrow::desktop
