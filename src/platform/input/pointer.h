#pragma once
// Components that react to a pointer or finger: buttons, held pedals, the joystick.
// The front end hit-tests the interface and calls these; scripts call them by path.

#include "platform/core/vec2.h"

namespace furrow {

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // Whether a press would reach this control now (e.g. a button that is interactable).
    virtual bool acceptsPointer() const { return true; }
    virtual void pointerDown() {}
    virtual void pointerUp() {}
    // A press and release on the same control.
    virtual void pointerClick() {}
    // While pressed (and once right after pointerDown): where the finger is, as its offset
    // from the control's centre in fractions of the control's half size (x right, y up;
    // -1 and 1 at the edges, beyond them when the finger slides off; not clamped).
    virtual void pointerMove(Vec2 /*offsetFraction*/) {}
};

}  // namespace furrow
