/*
 * Holds a switch state that clicks and code can change, telling listeners only when the value
 * really differs.
 */
#pragma once
// An on/off switch. A click flips it; every change runs its change calls.

#include "platform/scene/class_registry.h"
#include "platform/ui/selectable.h"

namespace furrow {

class Toggle : public Selectable {
public:
    Event onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) {
        if (on == isOn_) return;
        // Stored before the event runs, so listeners read the new state, and one that sets the
        // same value again stops at the check above.
        isOn_ = on;
        onValueChanged.invoke(*this);
    }
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

    void pointerClick() override {
        pressed_ = false;
        if (acceptsPointer()) setIsOn(!isOn_);
    }

    static void describe(ClassBuilder<Toggle>& c) {
        c.field("interactable", &Toggle::interactable)
            .field("isOn", &Toggle::isOn_)
            .field("onValueChanged", &Toggle::onValueChanged);
    }

private:
    bool isOn_ = true;
};

}  // namespace furrow
