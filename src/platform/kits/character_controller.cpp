/*
 * Moves a capsule by sweeping it through the physics world instead of letting forces drive it.
 * Each fixed step pushes it out of overlaps, lifts it by the step height, slides it along the
 * wished direction, then sweeps down to land or fall, and last turns it. sweepDistance is the
 * shared probe under slide, the lift and the landing. grounded_ and fallSpeed_ carry over from one
 * step to the next.
 */
#include "platform/kits/character_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/kits/orbit_camera.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace furrow {

namespace {
constexpr float kDeg = 180.f / std::numbers::pi_v<float>;
}

void CharacterController::awake() {
    Object& o = object();
    RigidBody* body = o.getComponent<RigidBody>();
    if (!body) body = &o.addComponent<RigidBody>();
    body->isKinematic = true;
    // An existing capsule keeps its own dimensions, while the sweeps use radius, height and
    // center, so the two can differ.
    if (!o.getComponent<CapsuleCollider>()) {
        auto& c = o.addComponent<CapsuleCollider>();
        c.radius = radius;
        c.height = height;
        c.center = center;
    }
}

// Returns how far the capsule gets along delta, or the full length if nothing is met. `normal` is
// written only on a hit.
float CharacterController::sweepDistance(Vec3 feet, Vec3 delta, Vec3* normal) {
    float len = delta.length();
    if (len < 1e-6f) return len;
    QueryFilter filter;
    // Without this the sweep could hit the character's own capsule.
    filter.ignore = object().getComponent<RigidBody>();
    SweepHit hit;
    Vec3 from = feet + center;
    if (!physicsOf(engine()).sweepCapsule(from, from + delta, radius, height, hit, filter)) return len;
    if (normal) *normal = hit.normal;
    return hit.fraction * len;
}

Vec3 CharacterController::slide(Vec3 feet, Vec3 delta) {
    // Each pass spends the move up to one surface; four passes cover corners, and anything left
    // after them is dropped.
    for (int i = 0; i < 4; ++i) {
        float len = delta.length();
        if (len < 1e-5f) break;
        Vec3 n;
        float free = sweepDistance(feet, delta, &n);
        if (free >= len) {
            feet += delta;
            break;
        }
        Vec3 dir = delta / len;
        float travel = std::max(0.f, free - skinWidth);
        feet += dir * travel;
        // What is left of the move runs along the surface met.
        Vec3 rest = dir * (len - travel);
        // Removes just the part heading into the surface. With 0.52 m left at 45 degrees to a
        // wall, about 0.37 m remains along it.
        float into = dot(rest, n);
        if (into < 0) rest -= n * into;
        delta = rest;
    }
    return feet;
}

// Applies no gravity or step-up, and leaves grounded_ and fallSpeed_ as they were.
Vec3 CharacterController::move(Vec3 offset) {
    Vec3 start = object().position();
    Vec3 end = slide(start, offset);
    object().setPosition(end);
    return end - start;
}

Vec3 CharacterController::wishDirection() const {
    if (!readsInput) return {};
    Input& in = engine().input();
    float h = in.axis("Horizontal"), v = in.axis("Vertical");
    Vec3 f = Vec3::forward();
    if (const Object* cam = view.get()) {
        // An orbit camera's own heading, not where its easing object points this frame.
        if (const OrbitCamera* orbit = cam->getComponent<OrbitCamera>()) {
            f = orbit->heading();
            Vec3 r{f.z, 0, -f.x};
            Vec3 dir = f * v + r * h;
            return dir.length() > 1 ? dir.normalized() : dir;
        }
        Vec3 cf = cam->forward();
        // A camera looking straight down has no flat heading, so its up vector stands in.
        if (std::fabs(cf.x) + std::fabs(cf.z) < 1e-3f) cf = cam->up();
        cf.y = 0;
        if (cf.length() > 1e-4f) f = cf.normalized();
    }
    Vec3 r{f.z, 0, -f.x};
    Vec3 dir = f * v + r * h;
    // Caps diagonals, where both axes at 1 would give 1.41, but keeps shorter lengths so a
    // half-pushed stick walks slower.
    return dir.length() > 1 ? dir.normalized() : dir;
}

void CharacterController::fixedUpdate() {
    Physics& physics = physicsOf(engine());
    float dt = time().fixedDelta();
    Object& o = object();
    Vec3 start = o.position();
    Vec3 feet = start;

    QueryFilter filter;
    filter.ignore = o.getComponent<RigidBody>();
    // Something moved into us: step out of it first.
    for (int i = 0; i < 2; ++i) {
        Vec3 push = physics.separateCapsule(feet + center, radius, height, filter);
        if (push.length() < 1e-5f) break;
        feet += push;
    }

    Vec3 dir = wishDirection();
    Vec3 walk = dir * walkSpeed * dt;
    float lifted = 0;
    if (grounded_ && walk.length() > 1e-6f && stepOffset > 0) {
        // A low ceiling shortens the lift. With the defaults and free space it is 0.3 - 0.02 =
        // 0.28 m.
        lifted = std::max(0.f, sweepDistance(feet, Vec3::up() * stepOffset) - skinWidth);
        feet.y += lifted;
    }
    feet = slide(feet, walk);

    float gravity = std::max(0.f, -physics.gravity().y);
    fallSpeed_ += gravity * dt;
    float fall = fallSpeed_ * dt;
    // Reaches down past the lift so that a grounded character follows steps and slopes down.
    // Leaving out the fall, the defaults probe 0.28 + 0.3 + 0.02 = 0.6 m; on flat ground 0.3 m is
    // free, and dropping 0.28 m restores the old height.
    float probe = fall + lifted + (grounded_ ? stepOffset + skinWidth : skinWidth);
    Vec3 n;
    float free = sweepDistance(feet, Vec3::up() * -probe, &n);
    float cosLimit = std::cos(slopeLimit / kDeg);
    // The distance test comes first because n means nothing without a hit. n.y is the cosine of
    // the slope, so a 45 degree limit needs at least 0.707.
    if (free < probe && n.y >= cosLimit) {
        feet.y -= std::max(0.f, free - skinWidth);
        grounded_ = true;
        fallSpeed_ = 0;
    } else {
        // Takes back the lift and adds the fall, but not the extra reach, so walking off a high
        // ledge falls instead of snapping down.
        float drop = std::min(fall + lifted, std::max(0.f, free - skinWidth));
        feet.y -= drop;
        grounded_ = false;
        // On ground too steep to stand on, keeps fall speed from building up beyond the drop
        // actually made.
        if (free < probe) fallSpeed_ = std::min(fallSpeed_, drop / dt);
    }
    o.setPosition(feet);
    velocity_ = (feet - start) / dt;

    if (dir.length() > 0.05f) {
        float want = std::atan2(dir.x, dir.z) * kDeg;
        Vec3 f = o.forward();
        float now = std::atan2(f.x, f.z) * kDeg;
        // Takes the short way round: from 170 to -170 degrees is +20, not -340.
        float delta = std::remainder(want - now, 360.f);
        float stepDeg = turnSpeed * dt;
        now += std::clamp(delta, -stepDeg, stepDeg);
        o.setRotation(Quat::euler(0, now, 0));
    }
}

}  // namespace furrow
