#pragma once
// The ride zone. The walking farmer standing in it is offered the ride button;
// the tractor driving into it is parked at the level's loading spot, where the
// level moves on to its next task.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "world/level_host.h"

namespace furrow {

class RideTractorTrigger : public Component {
public:
    Ref<Object> currentTractor;

    void onTriggerEnter(Object& other) override;
    void onTriggerExit(Object& other) override;

    static void describe(ClassBuilder<RideTractorTrigger>& c) {
        c.field("currentTractor", &RideTractorTrigger::currentTractor);
    }

private:
    Task FadeInDelay();
    Task CropModeFadeInDelay();
    LevelHost* host() { return hostOf(*this, host_); }
    Ref<LevelHost> host_;
};

}  // namespace furrow
