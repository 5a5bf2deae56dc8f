#pragma once
// The minimap's route: the game sets a destination; the route is the way there
// from the player marker's object over the navigation mesh, as a polyline the
// minimap draws.
//
// While a destination is set, `points` runs from the player to the destination:
// the path's corners, recomputed when the player has moved more than
// `recomputeDistance` or the mesh was rebuilt, with the first point following the
// player every frame. A partial path (the destination cannot be reached) ends with
// a straight leg to the destination; with no mesh, or with the player or the
// destination off it, the route is the straight line (two points). With no player,
// or showRoute off, `points` is empty.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/nav/navigation.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class MinimapRoute : public Component {
public:
    Ref<Object> player;  // the marker's object: whatever the player controls now
    bool showRoute = true;
    float recomputeDistance = 1.0f;  // metres

    void setDestination(Vec3 point);
    void clearDestination();
    bool hasDestination() const { return hasDestination_; }
    Vec3 destination() const { return destination_; }

    // The route as last computed, from the player to the destination.
    std::vector<Vec3> points;
    // How the last route was found (Invalid: the straight line).
    NavPathStatus routeStatus() const { return status_; }

    void lateUpdate() override;

    static void describe(ClassBuilder<MinimapRoute>& c) {
        c.field("player", &MinimapRoute::player)
            .field("showRoute", &MinimapRoute::showRoute)
            .field("recomputeDistance", &MinimapRoute::recomputeDistance);
    }

private:
    void recompute(Vec3 from);

    Vec3 destination_;
    bool hasDestination_ = false;
    bool stale_ = true;
    Vec3 computedFrom_;
    std::uint64_t meshVersion_ = 0;
    NavPathStatus status_ = NavPathStatus::Invalid;
    NavPath path_;
};

}  // namespace furrow
