#pragma once

namespace furrow {

// Registers the navigation components (NavSurface, NavObstacle, NavAgent) with the class registry.
void registerNavClasses();

}  // namespace furrow
