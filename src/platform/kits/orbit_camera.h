#pragma once
// A third-person camera: moves its own object to `distance` behind and `height`
// above its target along the camera's heading (yaw), looking at the target.
// While the target moves the heading swings round behind it; orbit() turns it
// by hand (a swipe). A wall between the target and the camera pulls it in.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class OrbitCamera : public Component {
public:
    Ref<Object> target;
    float distance = 5;
    float height = 2.5f;
    float lookHeight = 1.2f;
    float yaw = 0;  // degrees; 0 looks along +z
    bool followHeading = true;
    float headingRate = 1.5f;  // how quickly the heading swings behind a moving target, per second
    float followRate = 10;     // how quickly the camera reaches its spot, per second (0: at once)
    // The far view: distance and height both grow by `farScale`.
    bool farView = false;
    float farScale = 1.7f;

    // The flat direction the camera looks along.
    Vec3 heading() const;
    void orbit(float degrees) { yaw += degrees; }
    void toggleFarView() { farView = !farView; }
    void snap();

    void lateUpdate() override;

    static void describe(ClassBuilder<OrbitCamera>& c) {
        c.field("target", &OrbitCamera::target)
            .field("distance", &OrbitCamera::distance)
            .field("height", &OrbitCamera::height)
            .field("lookHeight", &OrbitCamera::lookHeight)
            .field("yaw", &OrbitCamera::yaw)
            .field("followHeading", &OrbitCamera::followHeading)
            .field("headingRate", &OrbitCamera::headingRate)
            .field("followRate", &OrbitCamera::followRate)
            .field("farView", &OrbitCamera::farView)
            .field("farScale", &OrbitCamera::farScale)
            .method("snap", &OrbitCamera::snap)
            .method("orbit", &OrbitCamera::orbit)
            .method("toggleFarView", &OrbitCamera::toggleFarView);
    }

private:
    void place(float dt, bool immediate);

    const Object* last_ = nullptr;
    Vec3 lastTargetPos_;
};

}  // namespace furrow
