/*
 * Tests the animals one after another against circles and solids, and stops at the first that is
 * misplaced, so a frame adds at most one to the count however many animals stand wrong.
 */
#include "app/runner/herd_check.h"

#include <cstdio>

#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace furrow {

void HerdCheck::frame(double seconds) {
    circles_ = levelKeepOut();
    Physics* physics = engine_.service<Physics>();
    for (Animal_AI* a : engine_.findAll<Animal_AI>()) {
        const Object& o = a->object();
        if (!a->enabled() || !o.activeInHierarchy() || a->is_Died) continue;
        Vec3 p = o.position();
        std::string what;
        for (const Animal_AI::KeepOut& k : circles_) {
            float dx = p.x - k.centre.x, dz = p.z - k.centre.z;
            // Squared distance on the ground, height left out, and strictly less: the rim itself
            // is allowed. With radius 2, an offset of (1, 1.5) gives 3.25 < 4, inside.
            if (dx * dx + dz * dz < k.radius * k.radius) what = "in a keep-out circle";
        }
        // Its middle, well above the ground; animals themselves are not seen.
        if (what.empty() && physics)
            if (Object* solid = physics->solidAt(p + Vec3::up() * 0.7f, 0.2f))
                what = "inside " + solid->path();
        if (what.empty()) continue;
        // The count is still 0 only at the first wrong frame, so later ones leave the text alone.
        if (framesWrong_++ == 0) {
            char buf[120];
            std::snprintf(buf, sizeof buf, " at %.1f s, at (%.1f, %.1f)", seconds, p.x, p.z);
            first_ = o.path() + " " + what + buf;
        }
        return;
    }
}

}  // namespace furrow
