#pragma once
// Hands the driving over to the fork lifter when its object appears in the
// level: the lifter becomes the vehicle the controls and the chase camera
// follow, the minimap marker moves onto it, and its raise and lower buttons show
// for as long as it is the vehicle being driven.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class ForkLifterHandover : public Component {
public:
    Ref<Object> controls;  // the raise and lower buttons

    void onEnable() override;
    void update() override;
    void onDisable() override;

    static void describe(ClassBuilder<ForkLifterHandover>& c) {
        c.field("controls", &ForkLifterHandover::controls);
    }

private:
    bool driven() const;
};

}  // namespace furrow
