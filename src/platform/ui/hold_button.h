#pragma once
// A button worked by holding it: its press calls run when a finger goes down on
// it, its release calls when the finger lifts, or when the button is hidden or
// switched off while held, so nothing it started is left running.

#include "platform/scene/class_registry.h"
#include "platform/ui/selectable.h"

namespace furrow {

class HoldButton : public Selectable {
public:
    Event onPress;
    Event onRelease;

    void pointerDown() override {
        if (!acceptsPointer() || pressed_) return;
        pressed_ = true;
        onPress.invoke(*this);
    }
    void pointerUp() override { letGo(); }
    void onDisable() override { letGo(); }

    static void describe(ClassBuilder<HoldButton>& c) {
        c.field("interactable", &HoldButton::interactable)
            .field("onPress", &HoldButton::onPress)
            .field("onRelease", &HoldButton::onRelease);
    }

private:
    void letGo() {
        if (!pressed_) return;
        pressed_ = false;
        onRelease.invoke(*this);
    }
};

}  // namespace furrow
