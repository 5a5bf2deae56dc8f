#pragma once
// A walker on the navigation mesh (the farm's animals). Give it a destination and
// the crowd steers it there each frame, around obstacles and other agents, and
// writes its position (and heading) to its object. Moving the object from code
// teleports the agent to the new place.
//
// Without a mesh, or placed too far from it, the agent logs one error line and
// stays where it is; it walks on once a mesh it can stand on is built.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class NavAgent : public Component {
public:
    float speed = 3.5f;         // metres per second
    float acceleration = 8.0f;  // metres per second squared, speeding up and braking
    // The agent stops this far short of its destination (along its path).
    float stoppingDistance = 0.1f;
    float radius = 0.5f;
    float height = 2.0f;
    // The object's pivot above the mesh surface.
    float baseOffset = 0.0f;
    // Turn the object to face where it walks, at this many degrees a second (0: never).
    float angularSpeed = 360.0f;
    // Steer around other agents.
    bool avoidOthers = true;
    int areaMask = -1;

    // False when there is no mesh or no mesh near `target`; the agent then stays put.
    bool setDestination(Vec3 target);
    // Brakes to a halt, keeping the destination; resume() walks on to it.
    void stop();
    void resume();
    // Forgets the destination and brakes.
    void resetPath();
    // Moves the agent (and its object) to `position` at once.
    void warp(Vec3 position);

    bool hasDestination() const { return hasDestination_; }
    Vec3 destination() const { return destination_; }
    bool isStopped() const { return stopped_; }
    // Came within stoppingDistance of the destination (or of the nearest reachable point).
    bool arrived() const { return arrived_; }
    // The last path led only to the reachable point nearest the destination.
    bool pathPartial() const { return partial_; }
    // Standing on the navigation mesh (false without a mesh).
    bool onMesh() const { return onMesh_; }
    Vec3 velocity() const { return velocity_; }
    // Along the path's next few turns; 0 without a destination.
    float remainingDistance() const { return remaining_; }

    void onEnable() override;
    void onDisable() override;

    // Bound operations for buttons and events.
    void Stop() { stop(); }
    void Resume() { resume(); }
    void ResetPath() { resetPath(); }

    static void describe(ClassBuilder<NavAgent>& c) {
        c.field("speed", &NavAgent::speed)
            .field("acceleration", &NavAgent::acceleration)
            .field("stoppingDistance", &NavAgent::stoppingDistance)
            .field("radius", &NavAgent::radius)
            .field("height", &NavAgent::height)
            .field("baseOffset", &NavAgent::baseOffset)
            .field("angularSpeed", &NavAgent::angularSpeed)
            .field("avoidOthers", &NavAgent::avoidOthers)
            .field("areaMask", &NavAgent::areaMask)
            .method("Stop", &NavAgent::Stop)
            .method("Resume", &NavAgent::Resume)
            .method("ResetPath", &NavAgent::ResetPath);
    }

private:
    friend class Navigation;
    friend struct NavCrowd;

    // Kept by the navigation service.
    Vec3 destination_;
    Vec3 velocity_;
    float remaining_ = 0;
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    bool partial_ = false;
    bool onMesh_ = false;
};

}  // namespace furrow
