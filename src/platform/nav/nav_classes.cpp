#include "platform/nav/nav_classes.h"

#include "platform/kits/daily_rewards.h"
#include "platform/kits/tween.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/scene/class_registry.h"

namespace furrow {

void registerNavAndKitClasses() {
    auto& r = ClassRegistry::global();
    r.add<NavSurface>("NavSurface");
    r.add<NavObstacle>("NavObstacle");
    r.add<NavAgent>("NavAgent");
    r.add<Tween>("Tween");
    r.add<DailyRewards>("DailyRewards");
}

}  // namespace furrow
