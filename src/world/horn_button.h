#pragma once
// The on-screen horn: a press sounds the horn of the vehicle being driven.

#include "platform/core/component.h"
#include "platform/input/pointer.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class HornButton : public Component, public PointerTarget {
public:
    int presses() const { return presses_; }

    bool acceptsPointer() const override { return activeAndEnabled(); }
    void pointerDown() override;

    static void describe(ClassBuilder<HornButton>&) {}

private:
    int presses_ = 0;
};

}  // namespace furrow
