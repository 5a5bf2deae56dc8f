#pragma once
// The keyboard and gamepad way to work an on-screen control: while one of its
// keys is held, or one of its axes is pushed past its threshold, the control on
// the same object is held as if a finger were on it. Letting go releases and
// clicks it. Inactive with its control set, so it only acts while the set shows.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class PointerTarget;

struct AxisHold {
    std::string axis;
    // Held when the axis reaches it: 0.5 holds at half forwards, -0.5 at half backwards.
    float threshold = 0.5f;

    static void describe(StructFields<AxisHold>& f) {
        f.field("axis", &AxisHold::axis).field("threshold", &AxisHold::threshold);
    }
};

class ControlKeys : public Component {
public:
    std::vector<std::string> keys;  // key names as scripts write them: "W", "Up", "Space"
    std::vector<AxisHold> axes;

    bool holding() const { return holding_; }

    void start() override;
    void update() override;
    void onDisable() override;

    static void describe(ClassBuilder<ControlKeys>& c) {
        c.field("keys", &ControlKeys::keys).field("axes", &ControlKeys::axes);
    }

private:
    PointerTarget* control() const;
    bool wanted() const;

    bool holding_ = false;
};

}  // namespace furrow
