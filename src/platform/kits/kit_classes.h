#pragma once

namespace furrow {

// Registers the kits' components (vehicle, pedals, cameras, joystick, farmer, rope,
// minimap route, tween, daily rewards) with the class registry.
void registerKitClasses();

}  // namespace furrow
