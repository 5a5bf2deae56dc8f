#pragma once
// A thumb on the controls: steers the driven tractor or the walking farmer
// towards a point along the navigation mesh's path, only by setting the input
// axes a player's keyboard, pedals and joystick set. The scenario commands
// drive-to / walk-to and the level bot both steer with it.

#include <vector>

#include "platform/core/math.h"

namespace furrow {

class Engine;
class VehicleController;
class CharacterController;

// The tractor being driven, or nullptr.
VehicleController* drivenVehicle(Engine& engine);
// Driven and not taken over: active, enabled, and its body not parked.
bool drivable(VehicleController* v);
// The walking farmer, when one is shown.
CharacterController* walkingFarmer(Engine& engine);

// Ground distance between two points (heights ignored).
float groundDistance(Vec3 a, Vec3 b);

class Steering {
public:
    explicit Steering(Engine& engine) : engine_(engine) {}

    // Sets "Vertical" and "Horizontal" for the next frame so the tractor heads for
    // `target` along the path; returns the ground distance left to the target. Held
    // against a wall or a corner, it backs off with the wheel turned the other way, as a
    // player would, then drives on.
    float drive(VehicleController& vehicle, Vec3 target);
    // The same for the farmer, with the stick read against the camera's heading.
    float walk(CharacterController& farmer, Vec3 target);
    // Both axes back to rest.
    void letGo();
    // Forget the path (a new target or a new avatar).
    void reset();

private:
    // The next point to head for on the way from `from` to `target`.
    Vec3 waypoint(Vec3 from, Vec3 target, float reach);

    Engine& engine_;
    std::vector<Vec3> corners_;
    std::size_t next_ = 0;
    Vec3 pathTarget_{};
    double plannedAt_ = -1;
    bool havePath_ = false;
    double blockedSince_ = -1;  // game time the gas has been held without getting anywhere
    double backingUntil_ = -1;
    float backingSteer_ = 0;
};

}  // namespace furrow
