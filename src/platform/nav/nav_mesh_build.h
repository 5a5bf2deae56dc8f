#pragma once
// Private to the navigation layer: builds a tiled Detour mesh from marker
// geometry with Recast, tiles in parallel.

#include <vector>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/navigation.h"

class dtNavMesh;

namespace furrow {

// A new mesh (free with dtFreeNavMesh), or nullptr when nothing is walkable.
// Fills in the tile, polygon, thread and timing figures of `report`. Without
// `threads` every tile is built on the calling thread, whatever settings.threads says.
dtNavMesh* buildNavMesh(const std::vector<NavShapeGeometry>& shapes, const NavBuildSettings& settings,
                        NavBuildReport& report, bool threads);

}  // namespace furrow
