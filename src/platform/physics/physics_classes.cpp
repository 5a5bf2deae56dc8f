/*
 * Enters the physics component classes in the global ClassRegistry; it has to run before anything
 * looks one of them up there by name.
 */
#include "platform/physics/physics_classes.h"

#include "platform/physics/colliders.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/class_registry.h"

namespace furrow {

void registerPhysicsClasses() {
    auto& r = ClassRegistry::global();
    FURROW_CLASS(r, RigidBody);
    FURROW_CLASS(r, BoxCollider);
    FURROW_CLASS(r, SphereCollider);
    FURROW_CLASS(r, CapsuleCollider);
    FURROW_CLASS(r, GroundCollider);
    FURROW_CLASS(r, BoxTrigger);
    FURROW_CLASS(r, FixedJoint);
}

}  // namespace furrow
