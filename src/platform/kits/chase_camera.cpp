/*
 * Keeps a camera behind a moving object by easing a heading, then a spot behind and above, then
 * pulling the eye in when a sphere sweep is blocked. lateUpdate() and snap() both go through
 * place(), which carries heading, spot and pull-in from one call to the next.
 */
#include "platform/kits/chase_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace furrow {

namespace {
constexpr float kDeg = 180.f / std::numbers::pi_v<float>;

// Yaw 0 faces +z and 90 faces +x, hence x as the first argument; flatDirection() is the inverse.
float yawOf(Vec3 forward) {
    return std::atan2(forward.x, forward.z) * kDeg;
}
Vec3 flatDirection(float yawDeg) {
    return {std::sin(yawDeg / kDeg), 0, std::cos(yawDeg / kDeg)};
}
float angleDelta(float from, float to) {
    // Takes the short way round: from 350 to 10 gives 20, not -340.
    return std::remainder(to - from, 360.f);
}
// The share of the remaining way covered in dt at `rate` per second, the same at any frame rate.
float ease(float rate, float dt) {
    return rate > 0 ? 1.f - std::exp(-rate * dt) : 1.f;
}
}  // namespace

Object* ChaseCamera::followed() const {
    if (Object* t = target.get()) return t;
    VehicleKit* kit = engine().service<VehicleKit>();
    VehicleController* v = kit ? kit->activeVehicle() : nullptr;
    return v ? &v->object() : nullptr;
}

void ChaseCamera::snap() {
    place(0, true);
}

void ChaseCamera::lateUpdate() {
    Object* t = followed();
    // last_ is written by place(), so a newly followed object is snapped to, not glided to.
    place(time().delta(), t != last_);
}

void ChaseCamera::place(float dt, bool immediate) {
    Object* t = followed();
    last_ = t;
    if (!t) return;
    Vec3 f = t->forward();
    // A forward that points straight up or down has no yaw, so the last heading stays.
    float want = std::fabs(f.x) + std::fabs(f.z) > 1e-4f ? yawOf(f) : headingDeg_;
    headingDeg_ = immediate ? want : headingDeg_ + angleDelta(headingDeg_, want) * ease(turnRate, dt);
    Vec3 at = t->position();
    float scale = farView ? farScale : 1.f;
    Vec3 spot = at - flatDirection(headingDeg_) * (distance * scale) + Vec3::up() * (height * scale);
    Object& self = object();
    // Moved by someone else: ease on from where it stands.
    if (self.position() != eye_) spot_ = self.position();
    spot_ = immediate ? spot : spot_ + (spot - spot_) * ease(followRate, dt);
    Vec3 look = at + Vec3::up() * lookHeight;
    Vec3 line = spot_ - look;
    float length = line.length();
    Vec3 eye = spot_;
    if (length > 1e-3f) {
        float blocked = length - clearLength(*t, look, spot_);
        // In at once; back out smoothly once the way is clear.
        float easedOut = immediate ? 0.f : pulledIn_ * (1.f - ease(pullOutRate, dt));
        // A growing block wins at once; when it clears, a pull-in of 3 at rate 2 falls to about
        // 2.46 after 0.1 s. The clamp keeps the eye from passing the look point.
        pulledIn_ = std::clamp(std::max(blocked, easedOut), 0.f, length);
        eye = look + line * ((length - pulledIn_) / length);
    } else {
        pulledIn_ = 0;
    }
    self.setPosition(eye);
    // Read back so the next call compares with what position() returns; a mismatch there counts as
    // an outside move.
    eye_ = self.position();
    self.lookAt(look);
}

float ChaseCamera::clearLength(const Object& followed, Vec3 look, Vec3 eye) const {
    float length = (eye - look).length();
    Physics* physics = engine().service<Physics>();
    if (!physics || !(clearance > 0)) return length;
    QueryFilter filter;
    filter.hitAnimals = true;  // a cow behind the tractor hides it as a wall does
    if (const RigidBody* body = followed.getComponentInParent<RigidBody>()) {
        filter.ignore = body;
        filter.ignoreAlso = physics->joinedBodies(*body);
    }
    SweepHit hit;
    if (!physics->sweepSphere(look, eye, clearance, hit, filter)) return length;
    return hit.fraction * length;
}

}  // namespace furrow
