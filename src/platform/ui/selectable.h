#pragma once
// Base of the controls a finger can use: buttons, toggles, sliders, fields.

#include "platform/core/component.h"
#include "platform/input/pointer.h"

namespace furrow {

class Selectable : public Component, public PointerTarget {
public:
    bool interactable = true;

    bool acceptsPointer() const override { return interactable && activeAndEnabled(); }
    bool pressed() const { return pressed_; }
    void pointerDown() override {
        if (acceptsPointer()) pressed_ = true;
    }
    void pointerUp() override { pressed_ = false; }

protected:
    bool pressed_ = false;
};

}  // namespace furrow
