#pragma once
// Moves its own object to follow a vehicle from behind: `distance` back along the
// vehicle's heading and `height` up, easing towards that spot, looking at the
// vehicle. It follows `target` when set, otherwise the active vehicle. Put a
// Camera on the same object to see through it.
//
// The eye never ends inside a solid: a sphere of `clearance` cast from the point
// looked at towards the eye stops it in front of the first collider in the way
// (the vehicle followed and the bodies jointed to it are passed through). It
// pulls in at once and eases back out at `pullOutRate`.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class ChaseCamera : public Component {
public:
    Ref<Object> target;  // empty: the active vehicle
    float distance = 7;
    float height = 3;
    float lookHeight = 1;  // the point looked at, above the vehicle's origin
    // How quickly the camera closes in on its spot and turns, per second (0: at once).
    float followRate = 4;
    float turnRate = 3;
    float clearance = 0.5f;  // the eye's radius against the world: the near plane's corners
    float pullOutRate = 2;   // how quickly it eases back out after a pull-in, per second
    // The far view: distance and height both grow by `farScale`, over any preset set meanwhile.
    bool farView = false;
    float farScale = 1.7f;

    // Switches between the near and the far view; the camera eases over to the new spot.
    void toggleFarView() { farView = !farView; }

    // The object followed now, or nullptr.
    Object* followed() const;
    // Puts the camera on its spot at once (after a teleport or a vehicle switch).
    void snap();

    void lateUpdate() override;

    static void describe(ClassBuilder<ChaseCamera>& c) {
        c.field("target", &ChaseCamera::target)
            .field("distance", &ChaseCamera::distance)
            .field("height", &ChaseCamera::height)
            .field("lookHeight", &ChaseCamera::lookHeight)
            .field("followRate", &ChaseCamera::followRate)
            .field("turnRate", &ChaseCamera::turnRate)
            .field("farView", &ChaseCamera::farView)
            .field("farScale", &ChaseCamera::farScale)
            .field("clearance", &ChaseCamera::clearance)
            .field("pullOutRate", &ChaseCamera::pullOutRate)
            .method("snap", &ChaseCamera::snap)
            .method("toggleFarView", &ChaseCamera::toggleFarView);
    }

    // How far the eye stands in front of its eased spot now, towards the point looked at.
    float pulledIn() const { return pulledIn_; }

private:
    void place(float dt, bool immediate);
    // How far along the line from `look` to `eye` the eye may go before it meets a solid.
    float clearLength(const Object& followed, Vec3 look, Vec3 eye) const;

    const Object* last_ = nullptr;
    float headingDeg_ = 0;
    Vec3 spot_;  // the eased spot, before any pull-in
    Vec3 eye_;   // where it put its object last
    float pulledIn_ = 0;
};

}  // namespace furrow
