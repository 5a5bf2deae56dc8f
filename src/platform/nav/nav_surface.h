#pragma once
// Markers for the geometry the navigation mesh is built from. Put a NavSurface on
// the ground, roads and yards (anything animals may walk on) and a NavObstacle on
// buildings, fences and walls. Both use their object's world transform; `size` is
// the box before the object's scale, `center` its offset in the object's space.
// Adding, enabling, disabling or removing one makes the mesh rebuild before the
// next query or frame; after moving or resizing one, call Navigation::markDirty().

#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

// A box walks on its top face; a plane is a flat rectangle in the object's x-z plane.
enum class NavShape { Box, Plane };

template <>
struct EnumNames<NavShape> {
    static const std::vector<std::pair<NavShape, const char*>>& list() {
        static const std::vector<std::pair<NavShape, const char*>> names{{NavShape::Box, "Box"},
                                                                         {NavShape::Plane, "Plane"}};
        return names;
    }
};

class NavSurface : public Component {
public:
    NavShape shape = NavShape::Box;
    Vec3 size{1, 1, 1};  // a plane uses x and z
    Vec3 center;
    // 0..15; area masks in queries and agents pick areas by bit (1 << area).
    int area = 0;

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<NavSurface>& c) {
        c.field("shape", &NavSurface::shape)
            .field("size", &NavSurface::size)
            .field("center", &NavSurface::center)
            .field("area", &NavSurface::area);
    }
};

class NavObstacle : public Component {
public:
    Vec3 size{1, 1, 1};
    Vec3 center;

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<NavObstacle>& c) {
        c.field("size", &NavObstacle::size).field("center", &NavObstacle::center);
    }
};

}  // namespace furrow
