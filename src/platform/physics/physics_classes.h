#pragma once

namespace furrow {

// Registers the physics components and the driving, walking and rope kits by name.
void registerPhysicsClasses();

}  // namespace furrow
