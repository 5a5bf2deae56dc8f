#pragma once
// Hands the driving over to the fork lifter when its object appears in the
// level: the lifter becomes the vehicle the controls and the chase camera
// follow, the minimap marker moves onto it, and its raise and lower buttons show
// for as long as it is the vehicle being driven. Controls that belong to the
// tractor alone (getting out of it) are put away meanwhile and come back after.

#include <vector>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class ForkLifterHandover : public Component {
public:
    Ref<Object> controls;  // the raise and lower buttons
    std::vector<Ref<Object>> hiddenWhileDriven;

    void onEnable() override;
    void update() override;
    void onDisable() override;

    static void describe(ClassBuilder<ForkLifterHandover>& c) {
        c.field("controls", &ForkLifterHandover::controls)
            .field("hiddenWhileDriven", &ForkLifterHandover::hiddenWhileDriven);
    }

private:
    bool driven() const;
    void showControls(bool driven);

    bool shown_ = false;
    std::vector<Ref<Object>> putAway_;  // the ones this hid, to bring back
};

}  // namespace furrow
