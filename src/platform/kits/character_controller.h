#pragma once
// A walking character: a kinematic capsule moved by sweeps against the world,
// sliding along walls, stepping up small ledges and falling to the ground.
// It walks by the axes "Horizontal" and "Vertical" (joystick or keys) at
// walkSpeed, relative to the heading of `view` (the orbit camera's object), and
// turns to face where it walks. The object's origin is at the feet.
//
// At awake it makes sure its object has a kinematic RigidBody and a
// CapsuleCollider (added to match radius/height/center when missing), so
// triggers see the character and bodies bump into it.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class RigidBody;

class CharacterController : public Component {
public:
    float walkSpeed = 2.5f;  // metres per second at full stick
    float turnSpeed = 540;   // degrees per second
    float radius = 0.3f;
    float height = 1.8f;
    Vec3 center{0, 0.9f, 0};  // the capsule's centre above the feet
    float stepOffset = 0.3f;  // ledges up to this high are walked onto
    float slopeLimit = 45;    // degrees; steeper ground is a wall
    float skinWidth = 0.02f;  // gap kept to what the capsule touches
    bool readsInput = true;
    Ref<Object> view;  // empty: the world axes (Vertical walks along +z)

    bool grounded() const { return grounded_; }
    // Metres per second over the last step.
    Vec3 velocity() const { return velocity_; }
    // Moves by a world offset, sliding along what it meets; returns the offset made.
    Vec3 move(Vec3 offset);

    void awake() override;
    void fixedUpdate() override;

    static void describe(ClassBuilder<CharacterController>& c) {
        c.field("walkSpeed", &CharacterController::walkSpeed)
            .field("turnSpeed", &CharacterController::turnSpeed)
            .field("radius", &CharacterController::radius)
            .field("height", &CharacterController::height)
            .field("center", &CharacterController::center)
            .field("stepOffset", &CharacterController::stepOffset)
            .field("slopeLimit", &CharacterController::slopeLimit)
            .field("skinWidth", &CharacterController::skinWidth)
            .field("readsInput", &CharacterController::readsInput)
            .field("view", &CharacterController::view);
    }

private:
    Vec3 slide(Vec3 feet, Vec3 delta);
    float sweepDistance(Vec3 feet, Vec3 delta, Vec3* normal = nullptr);
    Vec3 wishDirection() const;

    float fallSpeed_ = 0;
    bool grounded_ = false;
    Vec3 velocity_;
};

}  // namespace furrow
