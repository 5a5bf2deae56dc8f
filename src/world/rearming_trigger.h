#pragma once
// A parking zone that switches itself off when the tractor is put on its spot and
// arms itself again once the tractor has driven far enough away. The market stall
// and the seed shop are built on it.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class RearmingTrigger : public Component {
public:
    float triggerReActivateDistance = 10;
    Ref<Object> triggerParticals;
    Ref<Object> triggerIndicator;
    bool updateTriggerState = false;  // true while the zone waits to be armed again

    // Whether the volume reports entries now.
    bool armed() const;

    void update() override;

protected:
    template <class T>
    static void describeBase(ClassBuilder<T>& c) {
        c.field("triggerReActivateDistance", &RearmingTrigger::triggerReActivateDistance)
            .field("triggerParticals", &RearmingTrigger::triggerParticals)
            .field("triggerIndicator", &RearmingTrigger::triggerIndicator)
            .field("updateTriggerState", &RearmingTrigger::updateTriggerState);
    }

    // Volume off, markers off.
    void disarm();
    // Puts the tractor on the zone's spot, standing still.
    void parkOnSpot(Object& tractor);
};

}  // namespace furrow
