/*
 * Asks the physics, frame by frame, whether a small sphere around a working chase camera's
 * position touches a collider, animals included. Hits add to a running count, and the first also
 * leaves a text with the collider's path, time and position.
 */
#include "app/runner/camera_check.h"

#include <cstdio>

#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace furrow {

void CameraCheck::frame(double seconds) {
    Physics* physics = engine_.service<Physics>();
    if (!physics) return;
    for (ChaseCamera* chase : engine_.findAll<ChaseCamera>()) {
        const Object& o = chase->object();
        const Camera* camera = o.getComponent<Camera>();
        if (!chase->enabled() || !o.activeInHierarchy() || !camera || !camera->enabled() ||
            !chase->followed())
            continue;
        QueryFilter solids;
        solids.hitAnimals = true;
        Object* solid = physics->solidAt(o.position(), kEyeRadius, solids);
        if (!solid) continue;
        if (framesInside_++ == 0) {
            Vec3 p = o.position();
            char buf[160];
            std::snprintf(buf, sizeof buf, " at %.1f s, eye at (%.1f, %.1f, %.1f)", seconds, p.x, p.y, p.z);
            first_ = "inside " + solid->path() + buf;
        }
        // One hit ends the frame's search, so two cameras inside colliders still count as one
        // frame.
        return;
    }
}

}  // namespace furrow
