#pragma once
// Collision shapes. A collider belongs to the nearest body on its object or its
// parents; with none it is part of the static world. A trigger collider takes
// no part in collisions and reports overlaps instead:
//
//   Component::onTriggerEnter(Object& other) / onTriggerExit(Object& other)
//
// go to the enabled components of both objects (and of the body's object when a
// collider sits on a child of a body), with `other` the other collider's object.
// A pair reports only if at least one side belongs to a body (dynamic or
// kinematic): a zone lying on static ground says nothing about the ground.
//
// Leaving: switching a collider component off (its object staying active)
// forgets its overlaps silently. When an object is deactivated or destroyed,
// the colliders still overlapping it hear onTriggerExit for it, at once.
//
// Sizes are read when the collider joins the world, scaled by the object's
// scale; call refresh() after changing them at run time.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class RigidBody;

namespace physics_detail {
struct ColliderRec;
class World;
}  // namespace physics_detail

enum class ShapeKind { Box, Sphere, Capsule, Plane };

// What a collider's shape is, in its object's unscaled frame.
struct ShapeInfo {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1, 1, 1};  // box edges
    float radius = 0.5f;
    float height = 2;  // capsule, end to end
    int axis = 1;      // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
public:
    Vec3 center;  // offset in the object's frame
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0;

    virtual ShapeInfo shape() const = 0;

    // The body this collider is part of now, or nullptr (static world or not in the world yet).
    RigidBody* attachedBody() const;
    // Re-reads the shape and trigger setting after a change at run time.
    void refresh();

    void onEnable() override;
    void onDisable() override;

    physics_detail::ColliderRec* record() const { return rec_; }

protected:
    template <class T>
    static void describeBase(ClassBuilder<T>& c) {
        c.field("center", &Collider::center)
            .field("isTrigger", &Collider::isTrigger)
            .field("friction", &Collider::friction)
            .field("bounciness", &Collider::bounciness);
    }

private:
    friend class physics_detail::World;
    physics_detail::ColliderRec* rec_ = nullptr;
    bool registered_ = false;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    ShapeInfo shape() const override {
        ShapeInfo s;
        s.kind = ShapeKind::Box;
        s.size = size;
        return s;
    }
    static void describe(ClassBuilder<BoxCollider>& c) {
        describeBase(c);
        c.field("size", &BoxCollider::size);
    }
};

// A box volume that reports what enters and leaves it. Switch the component off
// to switch the volume off while its object stays active.
class BoxTrigger : public BoxCollider {
public:
    BoxTrigger() { isTrigger = true; }
    static void describe(ClassBuilder<BoxTrigger>& c) {
        c.field("center", &Collider::center).field("size", &BoxCollider::size);
    }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ShapeInfo shape() const override {
        ShapeInfo s;
        s.kind = ShapeKind::Sphere;
        s.radius = radius;
        return s;
    }
    static void describe(ClassBuilder<SphereCollider>& c) {
        describeBase(c);
        c.field("radius", &SphereCollider::radius);
    }
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;   // end to end, at least 2 * radius
    int direction = 1;  // axis: 0 x, 1 y, 2 z
    ShapeInfo shape() const override {
        ShapeInfo s;
        s.kind = ShapeKind::Capsule;
        s.radius = radius;
        s.height = height;
        s.axis = direction;
        return s;
    }
    static void describe(ClassBuilder<CapsuleCollider>& c) {
        describeBase(c);
        c.field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }
};

// An endless floor: the plane through `center` facing the object's up axis.
// Static world only (on a body it is left out, with an error line).
class GroundCollider : public Collider {
public:
    ShapeInfo shape() const override {
        ShapeInfo s;
        s.kind = ShapeKind::Plane;
        return s;
    }
    static void describe(ClassBuilder<GroundCollider>& c) {
        c.field("center", &Collider::center).field("friction", &Collider::friction);
    }
};

}  // namespace furrow
