#pragma once
// A button that reports the finger going down and coming up, for controls that act
// while held (scroll arrows).

#include "platform/scene/class_registry.h"
#include "platform/ui/selectable.h"

namespace furrow {

class HoldButton : public Selectable {
public:
    Event onDown;
    Event onUp;

    void pointerDown() override {
        if (!acceptsPointer()) return;
        pressed_ = true;
        onDown.invoke(*this);
    }
    void pointerUp() override {
        if (!pressed_) return;
        pressed_ = false;
        onUp.invoke(*this);
    }
    // Hidden while held: the finger is gone as far as this control knows.
    void onDisable() override { pointerUp(); }

    static void describe(ClassBuilder<HoldButton>& c) {
        c.field("interactable", &HoldButton::interactable)
            .field("onDown", &HoldButton::onDown)
            .field("onUp", &HoldButton::onUp);
    }
};

}  // namespace furrow
