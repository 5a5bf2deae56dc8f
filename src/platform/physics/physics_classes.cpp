#include "platform/physics/physics_classes.h"

#include "platform/kits/character_controller.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/joystick.h"
#include "platform/kits/orbit_camera.h"
#include "platform/kits/pedal_control.h"
#include "platform/kits/rope.h"
#include "platform/kits/vehicle_controller.h"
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
    r.add<VehicleController>("VehicleController");
    r.add<PedalControl>("PedalControl");
    r.add<ChaseCamera>("ChaseCamera");
    r.add<Joystick>("Joystick");
    r.add<CharacterController>("CharacterController");
    r.add<OrbitCamera>("OrbitCamera");
    r.add<Rope>("Rope");
}

}  // namespace furrow
