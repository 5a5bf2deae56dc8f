#pragma once
// A body that moves under physics: mass, drag, gravity, a kinematic switch and
// per-axis rotation locks. Its shape is made of the colliders on its object and
// on those children that carry no body of their own.
//
// Settings are plain fields: the world reads them again at every physics step,
// so game code just writes them (`body.drag = 5;`, `body.isKinematic = true;`).
//
// Poses: after each step a dynamic body writes its pose to its object. Before
// each step the world compares the object's local pose with what it last wrote;
// if the game moved the object (setPosition, a reset), the body is moved there,
// keeping its velocity. A kinematic body follows its object every step.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

namespace physics_detail {
struct BodyRec;
class World;
}  // namespace physics_detail

// Debris (rope links and the like) touches only the static world. An Animal body touches
// nothing and reports to no trigger: only the queries that ask for animals see it (the chase
// camera), so a herd walking on its navigation mesh stays out of the vehicles' way.
enum class BodyLayer { Default, Debris, Animal };

template <>
struct EnumNames<BodyLayer> {
    static const std::vector<std::pair<BodyLayer, const char*>>& list() {
        static const std::vector<std::pair<BodyLayer, const char*>> n{
            {BodyLayer::Default, "Default"}, {BodyLayer::Debris, "Debris"}, {BodyLayer::Animal, "Animal"}};
        return n;
    }
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class RigidBody : public Component {
public:
    float mass = 1;
    // Per second: with no other force the speed falls by a factor e^-drag each second.
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    // Locks rotation about the world axes.
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
    // In the object's frame, in metres (not scaled by the object).
    Vec3 centerOfMass;
    BodyLayer layer = BodyLayer::Default;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    // Speed along the object's forward axis (negative when going backwards).
    float forwardSpeed() const;

    // Takes effect in the next physics step.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint);
    void addTorque(Vec3 torque);

    Vec3 worldCenterOfMass() const;
    // True once the body takes part in the simulation (after the first step or query).
    bool inWorld() const;
    bool sleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<RigidBody>& c) {
        c.field("mass", &RigidBody::mass)
            .field("drag", &RigidBody::drag)
            .field("angularDrag", &RigidBody::angularDrag)
            .field("isKinematic", &RigidBody::isKinematic)
            .field("useGravity", &RigidBody::useGravity)
            .field("freezeRotationX", &RigidBody::freezeRotationX)
            .field("freezeRotationY", &RigidBody::freezeRotationY)
            .field("freezeRotationZ", &RigidBody::freezeRotationZ)
            .field("centerOfMass", &RigidBody::centerOfMass)
            .field("layer", &RigidBody::layer);
    }

    physics_detail::BodyRec* record() const { return rec_; }

private:
    friend class physics_detail::World;
    physics_detail::BodyRec* rec_ = nullptr;  // set by the world while registered
    bool registered_ = false;
};

}  // namespace furrow
