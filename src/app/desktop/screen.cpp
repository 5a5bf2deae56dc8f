/*
 * Sets the app's screen size and, with a notch, moves the safe area's left edge in by a rounded
 * share of the width.
 */
#include "app/desktop/screen.h"

#include <cmath>

namespace furrow::desktop {

void setGameScreen(App& app, int w, int h, bool notch) {
    app.setScreen(w, h);
    if (notch) {
        float inset = std::round(static_cast<float>(w) * kNotchShare);
        app.setSafeArea({inset, 0, static_cast<float>(w) - inset, static_cast<float>(h)});
    }
}

}  // namespace furrow::desktop
