#pragma once
// Components that react to a pointer or finger: buttons, held pedals, the joystick.
// The front end hit-tests the interface and calls these; scripts call them by path.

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
};

}  // namespace furrow
