#include "platform/kits/minimap_route.h"

#include "platform/engine/engine.h"

namespace furrow {

namespace {
// A route that ends this close to the destination needs no last straight leg.
constexpr float kSameSpot = 0.5f;
}  // namespace

void MinimapRoute::setDestination(Vec3 point) {
    destination_ = point;
    hasDestination_ = true;
    stale_ = true;
    // Shown at once, not a frame later.
    if (showRoute && player) recompute(player->position());
}

void MinimapRoute::clearDestination() {
    hasDestination_ = false;
    points.clear();
    status_ = NavPathStatus::Invalid;
}

void MinimapRoute::lateUpdate() {
    if (!hasDestination_ || !showRoute || !player) {
        points.clear();
        return;
    }
    Vec3 at = player->position();
    Navigation& nav = navigationOf(engine());
    nav.hasMesh();  // a changed scene rebuilds its mesh first, and so changes the version
    if (stale_ || points.empty() || nav.meshVersion() != meshVersion_ ||
        distance(at, computedFrom_) > recomputeDistance)
        recompute(at);
    else
        points.front() = at;
}

void MinimapRoute::recompute(Vec3 from) {
    Navigation& nav = navigationOf(engine());
    status_ = nav.findPath(from, destination_, path_);
    points.clear();
    if (status_ == NavPathStatus::Invalid) {
        points = {from, destination_};
    } else {
        points = path_.corners;
        points.front() = from;
        if (distance(points.back(), destination_) > kSameSpot) points.push_back(destination_);
    }
    computedFrom_ = from;
    meshVersion_ = nav.meshVersion();
    stale_ = false;
}

}  // namespace furrow
