/*
 * Turns presses and drags into a deflection that feed() sends to the axes and knob, until
 * release() takes it back.
 */
#include "platform/kits/joystick.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace furrow {

void Joystick::pointerDown() {
    if (!acceptsPointer()) return;
    held_ = true;
    value_ = {};
    feed();
}

void Joystick::setDrag(Vec2 offset) {
    if (!acceptsPointer()) return;
    held_ = true;
    float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Past the rim only the direction counts: (1.5, 2) has length 2.5 and becomes (0.6, 0.8).
    if (len <= deadZone)
        value_ = {};
    else if (len > 1)
        value_ = offset * (1 / len);
    else
        value_ = offset;
    feed();
}

void Joystick::feed() {
    Input& in = engine().input();
    in.setAxis("Horizontal", value_.x);
    in.setAxis("Vertical", value_.y);
    if (UiRect* k = knob.get()) k->offset = value_ * knobRange;
}

void Joystick::release() {
    // An idle joystick being disabled must not clear axes it is not feeding.
    if (!held_) return;
    held_ = false;
    value_ = {};
    Input& in = engine().input();
    in.clearAxis("Horizontal");
    in.clearAxis("Vertical");
    if (UiRect* k = knob.get()) k->offset = {};
}

}  // namespace furrow
