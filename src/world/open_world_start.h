#pragma once
// Where an open-world level puts the player: in the chosen tractor at the level's start
// pose, with the tool the level hands out, and the minimap route pointed at the goal.
// The open world has no level script to do this, and the player never walks there.

#include "game_core/enums.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "world/level_host.h"

namespace furrow {

class OpenWorldStart : public Component {
public:
    Ref<Object> tractorStart;
    ToolType toolType = ToolType::None;
    Ref<Object> routeTarget;

    void start() override;

    static void describe(ClassBuilder<OpenWorldStart>& c) {
        c.field("tractorStart", &OpenWorldStart::tractorStart)
            .field("toolType", &OpenWorldStart::toolType)
            .field("routeTarget", &OpenWorldStart::routeTarget);
    }

private:
    LevelHost* host() { return hostOf(*this, host_); }
    Ref<LevelHost> host_;
};

}  // namespace furrow
