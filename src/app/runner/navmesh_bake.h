#pragma once
// Baked navigation meshes: `furrow --bake-navmesh` writes the mesh of every scene in
// the list and of the gameplay scene for every level to content/navmesh/, and the
// content check reports a bake that no longer matches the levels.

#include <iosfwd>
#include <string>
#include <vector>

namespace furrow {

class Engine;

// Game seconds each scene and level runs after loading, so obstacles placed at its
// start are in.
inline constexpr double kNavBakeLevelSeconds = 2.0;

// Builds every mesh afresh, writes it under the engine's content folder and removes
// baked files no level uses any more. False with `errors` set on a failure.
bool bakeNavMeshes(Engine& engine, std::ostream& out, std::vector<std::string>& errors);

// Every mesh the scenes and levels build that has no sound baked file, and every
// baked file none of them uses, each as one sentence. Nothing for content without a
// navmesh/ folder: it ships no bakes and builds every mesh at load.
std::vector<std::string> checkNavMeshBake(Engine& engine);

}  // namespace furrow
