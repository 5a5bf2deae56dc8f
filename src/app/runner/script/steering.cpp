#include "app/runner/script/steering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/kits/character_controller.h"
#include "platform/kits/orbit_camera.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/nav/navigation.h"
#include "platform/physics/rigid_body.h"

namespace furrow {

namespace {

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

Vec3 flatHeading(Vec3 v) {
    v = flat(v);
    return v.length() > 1e-4f ? v.normalized() : Vec3::forward();
}

// Right of a flat heading, as the walking controller and the steering read it.
Vec3 rightOf(Vec3 f) {
    return {f.z, 0, -f.x};
}

// How often the way is asked for again while the avatar moves along it.
constexpr double kReplanSeconds = 1.0;
// Slower than this for kBlockedSeconds with the gas on counts as blocked; then it backs off for
// kBackingSeconds.
constexpr float kBlockedSpeed = 0.3f;
constexpr double kBlockedSeconds = 2.0;
constexpr double kBackingSeconds = 1.5;

}  // namespace

VehicleController* drivenVehicle(Engine& engine) {
    // The parked tractor may still be the kit's vehicle while the fork lifter is driven.
    VehicleController* kits = vehicleKitOf(engine).activeVehicle();
    if (kits && drivable(kits)) return kits;
    VehicleController* first = kits && kits->activeAndEnabled() ? kits : nullptr;
    for (VehicleController* v : engine.findAll<VehicleController>()) {
        if (drivable(v)) return v;
        if (!first && v->activeAndEnabled()) first = v;
    }
    return first;
}

bool drivable(VehicleController* v) {
    if (!v || !v->activeAndEnabled()) return false;
    RigidBody* b = v->body();
    return !b || !b->isKinematic;
}

CharacterController* walkingFarmer(Engine& engine) {
    CharacterController* c = engine.findFirst<CharacterController>();
    return c && c->object().activeInHierarchy() ? c : nullptr;
}

float groundDistance(Vec3 a, Vec3 b) {
    return flat(a - b).length();
}

void Steering::letGo() {
    Input& in = engine_.input();
    in.setAxis("Horizontal", 0);
    in.setAxis("Vertical", 0);
}

void Steering::reset() {
    blockedSince_ = backingUntil_ = -1;
    havePath_ = false;
    corners_.clear();
    next_ = 0;
    plannedAt_ = -1;
}

Vec3 Steering::waypoint(Vec3 from, Vec3 target, float reach) {
    double now = engine_.time().gameTime();
    if (!havePath_ || groundDistance(target, pathTarget_) > 0.5f || now - plannedAt_ >= kReplanSeconds) {
        Navigation& nav = navigationOf(engine_);
        NavPath path;
        NavPathStatus status = nav.findPath(from, target, path);
        havePath_ = true;
        pathTarget_ = target;
        plannedAt_ = now;
        corners_.clear();
        next_ = 0;
        // Off the mesh (or no mesh at all): head straight for it, as a player would.
        if (status != NavPathStatus::Invalid && path.corners.size() >= 2) corners_ = path.corners;
    }
    // Skip the corners already reached; after the path's end, the target itself.
    while (next_ < corners_.size() && groundDistance(corners_[next_], from) <= reach) ++next_;
    if (next_ + 1 >= corners_.size()) return target;
    return corners_[next_];
}

float Steering::drive(VehicleController& vehicle, Vec3 target) {
    Input& in = engine_.input();
    Vec3 pos = vehicle.object().position();
    float dist = groundDistance(target, pos);
    Vec3 aim = waypoint(pos, target, 4.f);
    Vec3 to = flat(aim - pos);
    float toAim = to.length();
    Vec3 f = flatHeading(vehicle.object().forward());
    Vec3 d = to * (1 / std::max(toAim, 1e-4f));
    float angle = std::atan2(dot(d, rightOf(f)), dot(d, f)) * 57.2958f;
    // Gas, brake and steering full or nothing, as the pedals are.
    in.setAxis("Horizontal", std::fabs(angle) < 4 ? 0.f : (angle > 0 ? 1.f : -1.f));
    // Slow for sharp turns and for the last metres.
    float wanted = std::clamp(dist * 0.6f, 3.f, 9.f);
    if (std::fabs(angle) > 35) wanted = std::min(wanted, 4.f);
    float speed = vehicle.speed();
    float gas = speed > wanted + 1.5f ? -1.f : (speed < wanted ? 1.f : 0.f);
    double now = engine_.time().gameTime();
    if (now < backingUntil_) {
        in.setAxis("Horizontal", backingSteer_);
        in.setAxis("Vertical", -1);
        return dist;
    }
    // Gas held for a while without getting anywhere: something solid is in the way.
    if (gas > 0 && std::fabs(speed) < kBlockedSpeed) {
        if (blockedSince_ < 0) blockedSince_ = now;
        if (now - blockedSince_ > kBlockedSeconds) {
            blockedSince_ = -1;
            backingUntil_ = now + kBackingSeconds;
            backingSteer_ = angle > 0 ? -1.f : 1.f;
        }
    } else {
        blockedSince_ = -1;
    }
    in.setAxis("Vertical", gas);
    return dist;
}

float Steering::walk(CharacterController& farmer, Vec3 target) {
    Input& in = engine_.input();
    Vec3 pos = farmer.object().position();
    float dist = groundDistance(target, pos);
    Vec3 to = flat(waypoint(pos, target, 0.6f) - pos);
    // The stick is read relative to the camera's heading.
    Vec3 f = Vec3::forward();
    if (const Object* cam = farmer.view.get()) {
        if (const OrbitCamera* orbit = cam->getComponent<OrbitCamera>())
            f = orbit->heading();
        else
            f = cam->forward();
    }
    f = flatHeading(f);
    Vec3 d = to * (1 / std::max(to.length(), 1e-4f));
    in.setAxis("Vertical", dot(d, f));
    in.setAxis("Horizontal", dot(d, rightOf(f)));
    return dist;
}

}  // namespace furrow
