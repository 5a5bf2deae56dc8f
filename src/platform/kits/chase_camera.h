#pragma once
// Moves its own object to follow a vehicle from behind: `distance` back along the
// vehicle's heading and `height` up, easing towards that spot, looking at the
// vehicle. It follows `target` when set, otherwise the active vehicle. Put a
// Camera on the same object to see through it.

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
            .method("snap", &ChaseCamera::snap)
            .method("toggleFarView", &ChaseCamera::toggleFarView);
    }

private:
    void place(float dt, bool immediate);

    const Object* last_ = nullptr;
    float headingDeg_ = 0;
};

}  // namespace furrow
