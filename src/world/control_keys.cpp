/*
 * Turns held keys and pushed axes into pointer calls on the control beside this component. Each
 * update compares what wanted() reads now with holding_, the state last passed on, so a long hold
 * sends one pointerDown, and letting go sends pointerUp and then pointerClick.
 */
#include "world/control_keys.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/pointer.h"

namespace furrow {

PointerTarget* ControlKeys::control() const {
    for (std::size_t i = 0; i < object().componentCount(); ++i)
        if (auto* t = dynamic_cast<PointerTarget*>(object().component(i))) return t;
    return nullptr;
}

void ControlKeys::start() {
    for (const std::string& k : keys)
        if (keyFromName(k) == Key::None)
            log().error("ControlKeys on " + object().path() + ": no key \"" + k + "\"");
}

bool ControlKeys::wanted() const {
    Input& input = engine().input();
    for (const std::string& k : keys)
        if (input.key(keyFromName(k))) return true;
    for (const AxisHold& a : axes) {
        // A threshold of 0 has no direction to push in, so such an entry is skipped, as is one
        // without an axis name.
        if (a.axis.empty() || a.threshold == 0) continue;
        float v = input.axis(a.axis);
        if (a.threshold > 0 ? v >= a.threshold : v <= a.threshold) return true;
    }
    return false;
}

void ControlKeys::update() {
    PointerTarget* target = control();
    if (!target) return;
    bool want = wanted();
    if (want && !holding_) {
        // A refused press leaves holding_ false, so it is tried again on each update while the key
        // stays held.
        if (!target->acceptsPointer()) return;
        holding_ = true;
        target->pointerDown();
    } else if (!want && holding_) {
        holding_ = false;
        target->pointerUp();
        target->pointerClick();
    }
}

// Being disabled in mid-hold releases the control but does not click it, since the player has not
// let go.
void ControlKeys::onDisable() {
    if (!holding_) return;
    holding_ = false;
    if (PointerTarget* target = control()) target->pointerUp();
}

}  // namespace furrow
