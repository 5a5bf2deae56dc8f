/*
 * Enters each navigation component type in the global class registry under a name equal to its
 * class name.
 */
#include "platform/nav/nav_classes.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/scene/class_registry.h"

namespace furrow {

void registerNavClasses() {
    auto& r = ClassRegistry::global();
    r.add<NavSurface>("NavSurface");
    r.add<NavObstacle>("NavObstacle");
    r.add<NavAgent>("NavAgent");
}

}  // namespace furrow
