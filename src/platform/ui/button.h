#pragma once
// A push button: a press and release on it runs its click calls, unless it is
// not interactable.

#include "platform/scene/class_registry.h"
#include "platform/ui/selectable.h"

namespace furrow {

class Button : public Selectable {
public:
    Event onClick;

    void pointerClick() override {
        pressed_ = false;
        if (acceptsPointer()) onClick.invoke(*this);
    }

    static void describe(ClassBuilder<Button>& c) {
        c.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
    }
};

}  // namespace furrow
