#pragma once
// Private to the navigation layer: the world-space triangles of the markers, as
// the mesh builder rasterises them.

#include <vector>

#include "platform/core/math.h"

namespace furrow {

class NavSurface;
class NavObstacle;

// Recast area ids: 0 blocks, 1 + NavSurface::area is walkable.
inline constexpr unsigned char kBlockedArea = 0;

struct NavShapeGeometry {
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;
    std::vector<unsigned char> areas;  // one per triangle
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    bool obstacle = false;
    // An obstacle's outline seen from above (convex, x, y, z per corner): Recast
    // rasterises surfaces, not volumes, so the inside of a building is blocked by it.
    std::vector<float> footprint;

    int triangleCount() const { return static_cast<int>(areas.size()); }
    bool empty() const { return areas.empty(); }
};

// Triangles facing up steeper than maxSlopeDegrees are blocked.
NavShapeGeometry surfaceGeometry(const NavSurface& s, float maxSlopeDegrees);
NavShapeGeometry obstacleGeometry(const NavObstacle& o);

}  // namespace furrow
