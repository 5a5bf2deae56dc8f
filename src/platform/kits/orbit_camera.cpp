/*
 * Places a camera behind its target in each late update. lateUpdate() and snap() both go through
 * place(), which turns the yaw, picks a spot, shortens it at a wall, then eases or jumps there. A
 * changed target makes it jump.
 */
#include "platform/kits/orbit_camera.h"

#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace furrow {

namespace {
constexpr float kDeg = 180.f / std::numbers::pi_v<float>;
// The share of the remaining gap to close in dt; rate 10 over 0.1 s gives about 0.63.
float ease(float rate, float dt) {
    return rate > 0 ? 1.f - std::exp(-rate * dt) : 1.f;
}
}  // namespace

Vec3 OrbitCamera::heading() const {
    return {std::sin(yaw / kDeg), 0, std::cos(yaw / kDeg)};
}

void OrbitCamera::snap() {
    place(0, true);
}

void OrbitCamera::lateUpdate() {
    place(time().delta(), target.get() != last_);
}

void OrbitCamera::place(float dt, bool immediate) {
    Object* t = target.get();
    last_ = t;
    if (!t) return;
    Vec3 at = t->position();
    Vec3 moved = at - lastTargetPos_;
    moved.y = 0;
    lastTargetPos_ = at;
    // Slower than 0.05 units per second counts as standing, so a yaw set by orbit() stays at rest.
    if (followHeading && !immediate && dt > 0 && moved.length() > 0.05f * dt) {
        Vec3 f = t->forward();
        if (std::fabs(f.x) + std::fabs(f.z) > 1e-4f) {
            float want = std::atan2(f.x, f.z) * kDeg;
            // remainder() picks the short way round: from yaw -170 to 170 it gives -20, not 340.
            yaw += std::remainder(want - yaw, 360.f) * ease(headingRate, dt);
        }
    }
    Vec3 look = at + Vec3::up() * lookHeight;
    float scale = farView ? farScale : 1.f;
    Vec3 spot = at - heading() * (distance * scale) + Vec3::up() * (height * scale);
    // Keep the target in sight: stop short of a wall behind it.
    if (Physics* physics = engine().service<Physics>()) {
        QueryFilter filter;
        filter.ignore = t->getComponent<RigidBody>();
        RayHit hit;
        Vec3 toSpot = spot - look;
        float len = toSpot.length();
        // A hit at 3 on a ray of length 5 puts the camera 2.8 from the look point.
        if (len > 1e-3f && physics->raycast(look, toSpot, len, hit, filter))
            spot = look + toSpot * (std::max(0.f, hit.distance - 0.2f) / len);
    }
    Object& self = object();
    Vec3 pos = immediate ? spot : self.position() + (spot - self.position()) * ease(followRate, dt);
    self.setPosition(pos);
    self.lookAt(look);
}

}  // namespace furrow
