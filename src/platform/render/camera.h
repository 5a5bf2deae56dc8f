#pragma once
// A camera looks along its object's forward axis. The game picks which camera is
// in use; the renderer draws the world through the active one (the one with the
// highest priority among the enabled cameras on active objects).

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f, farClip = 1000;
    int priority = 0;
    // A top-down camera drawn into a corner of the screen instead of the full view.
    bool minimap = false;
    float orthographicSize = 0;  // > 0: orthographic with that half-height in metres

    static void describe(ClassBuilder<Camera>& c) {
        c.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClip", &Camera::nearClip)
            .field("farClip", &Camera::farClip)
            .field("priority", &Camera::priority)
            .field("minimap", &Camera::minimap)
            .field("orthographicSize", &Camera::orthographicSize);
    }
};

// The sun: a directional light shining along its object's forward axis.
class DirectionalLight : public Component {
public:
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    float ambient = 0.35f;

    static void describe(ClassBuilder<DirectionalLight>& c) {
        c.field("color", &DirectionalLight::color)
            .field("intensity", &DirectionalLight::intensity)
            .field("ambient", &DirectionalLight::ambient);
    }
};

}  // namespace furrow
