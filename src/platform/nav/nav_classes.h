#pragma once

namespace furrow {

// Registers the navigation components (NavSurface, NavObstacle, NavAgent) and the
// tween and daily-reward kits (Tween, DailyRewards) with the class registry.
void registerNavAndKitClasses();

}  // namespace furrow
