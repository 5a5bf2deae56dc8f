#pragma once
// Private to the navigation layer: navigation meshes baked ahead of time and shipped
// in the content folder (navmesh/<inputs hash>.bin), so a scene load need not run
// Recast. A file holds:
//   "FURROWNM", format version (u32), 0 (u32), inputs hash (u64),
//   payload size (u64), payload checksum (u64), then the payload:
//   mesh origin and tile size (5 floats), max tiles and polygons (2 x i32),
//   tile count (u32), then per tile its size (u32) and its Detour tile data.
// All numbers little-endian.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/navigation.h"

class dtNavMesh;

namespace furrow {

inline constexpr std::uint32_t kNavBakeFormat = 1;

// A hash of everything a mesh build reads: every shape's triangles, areas, footprint
// and bounds in order, the build settings that shape the mesh, and the builder's version.
std::uint64_t navInputsHash(const std::vector<NavShapeGeometry>& shapes, const NavBuildSettings& settings);

// The file's bytes for `mesh`.
std::string encodeNavBake(const dtNavMesh& mesh, std::uint64_t inputsHash);

// A new mesh from a file's bytes (free with dtFreeNavMesh), or nullptr with `problem`
// set when the bytes are short, damaged, of another format or for other inputs.
// Fills in the tile and polygon figures of `report`.
dtNavMesh* decodeNavBake(const std::string& bytes, std::uint64_t inputsHash, NavBuildReport& report,
                         std::string& problem);

}  // namespace furrow
