#pragma once
// A push button: a press and release on it runs its click calls, unless it is
// not interactable.

#include "platform/core/component.h"
#include "platform/input/pointer.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class Button : public Component, public PointerTarget {
public:
    bool interactable = true;
    Event onClick;

    bool pressed() const { return pressed_; }

    bool acceptsPointer() const override { return interactable && activeAndEnabled(); }
    void pointerDown() override {
        if (acceptsPointer()) pressed_ = true;
    }
    void pointerUp() override { pressed_ = false; }
    void pointerClick() override {
        pressed_ = false;
        if (acceptsPointer()) onClick.invoke();
    }

    static void describe(ClassBuilder<Button>& c) {
        c.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
    }

private:
    bool pressed_ = false;
};

}  // namespace furrow
