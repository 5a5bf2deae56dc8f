#pragma once

namespace furrow {

// Registers the physics components (bodies, colliders, triggers, joints) by name.
void registerPhysicsClasses();

}  // namespace furrow
