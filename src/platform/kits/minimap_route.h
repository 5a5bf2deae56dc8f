#pragma once
// The minimap's route: the game sets a destination; the route is the way there
// from the player marker's object over the navigation mesh, as a polyline the
// minimap draws.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class MinimapRoute : public Component {
public:
    Ref<Object> player;  // the marker's object: whatever the player controls now
    bool showRoute = true;

    void setDestination(Vec3 point) {
        destination_ = point;
        hasDestination_ = true;
    }
    void clearDestination() {
        hasDestination_ = false;
        points.clear();
    }
    bool hasDestination() const { return hasDestination_; }
    Vec3 destination() const { return destination_; }

    // The route as last computed, from the player to the destination.
    std::vector<Vec3> points;

    static void describe(ClassBuilder<MinimapRoute>& c) {
        c.field("player", &MinimapRoute::player).field("showRoute", &MinimapRoute::showRoute);
    }

private:
    Vec3 destination_;
    bool hasDestination_ = false;
};

}  // namespace furrow
