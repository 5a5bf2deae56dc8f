/*
 * Puts the navigation components into the global class registry when called, rather than through
 * static objects at program start.
 */
#include "platform/nav/nav_classes.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/scene/class_registry.h"

namespace furrow {

void registerNavClasses() {
    auto& r = ClassRegistry::global();
    FURROW_CLASS(r, NavSurface);
    FURROW_CLASS(r, NavObstacle);
    FURROW_CLASS(r, NavAgent);
}

}  // namespace furrow
