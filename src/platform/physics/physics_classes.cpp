/*
 * Adds the physics components to the global class registry under fixed names, which are the keys
 * they are registered by, so renaming one changes what a lookup must ask for.
 */
#include "platform/physics/physics_classes.h"

#include "platform/physics/colliders.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/class_registry.h"

namespace furrow {

void registerPhysicsClasses() {
    auto& r = ClassRegistry::global();
    r.add<RigidBody>("RigidBody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<GroundCollider>("GroundCollider");
    r.add<BoxTrigger>("BoxTrigger");
    r.add<FixedJoint>("FixedJoint");
}

}  // namespace furrow
