#pragma once
// Holds the body on this object rigidly to another body (or to the world), in
// the pose the two have when the joint first takes hold. The two bodies do not
// collide with each other while joined.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class RigidBody;

namespace physics_detail {
struct JointRec;
class World;
}  // namespace physics_detail

class FixedJoint : public Component {
public:
    Ref<RigidBody> connectedBody;  // empty: held in place in the world
    float breakForce = 0;          // newtons; 0 never breaks

    // True once the joint gave way under more than breakForce; it stays broken.
    bool broken() const;

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<FixedJoint>& c) {
        c.field("connectedBody", &FixedJoint::connectedBody).field("breakForce", &FixedJoint::breakForce);
    }

private:
    friend class physics_detail::World;
    physics_detail::JointRec* rec_ = nullptr;
};

}  // namespace furrow
