#pragma once
// A touch joystick: while a finger holds it, the drag from its centre feeds the
// input axes "Horizontal" and "Vertical" (-1..1); lifting the finger clears them,
// so the keyboard drives them again.

#include "platform/core/component.h"
#include "platform/core/vec2.h"
#include "platform/input/pointer.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/rect.h"

namespace furrow {

class Joystick : public Component, public PointerTarget {
public:
    float deadZone = 0.1f;  // drags shorter than this (in half sizes) read as centred
    Ref<UiRect> knob;       // moved with the finger, when set
    float knobRange = 60;   // pixels the knob travels at full deflection

    bool held() const { return held_; }
    // The deflection fed to the axes now, inside the unit circle.
    Vec2 value() const { return value_; }
    // A drag as an offset from the centre in half sizes (x right, y up). A drag means a
    // finger is down, so it also holds the joystick.
    void setDrag(Vec2 offsetFraction);

    bool acceptsPointer() const override { return activeAndEnabled(); }
    void pointerDown() override;
    void pointerUp() override { release(); }
    void pointerMove(Vec2 offsetFraction) override { setDrag(offsetFraction); }

    void onDisable() override { release(); }

    static void describe(ClassBuilder<Joystick>& c) {
        c.field("deadZone", &Joystick::deadZone)
            .field("knob", &Joystick::knob)
            .field("knobRange", &Joystick::knobRange);
    }

private:
    void release();
    void feed();

    bool held_ = false;
    Vec2 value_;
};

}  // namespace furrow
