#pragma once
// The navigation service: builds a navigation mesh from the scene's NavSurface
// and NavObstacle markers, answers point, path and random-point queries on it,
// and moves the NavAgents each frame.
//
//   Navigation& nav = navigationOf(engine);
//   NavPath path = nav.findPath(tractor, barn);
//   if (path.status == NavPathStatus::Complete) ... path.corners ...
//   NavHit hit = nav.samplePosition(p, 2.0f);       // miss: hit.hit false, +inf position
//   Vec3 roam;
//   if (nav.randomPointAround(cow, 15.0f, roam)) agent->setDestination(roam);
//
// The mesh is built lazily: the first query or frame after the set of markers
// changed (a scene loaded, a fence was removed) rebuilds it. A build first hashes
// its inputs (every marker's geometry and the build settings) and takes the mesh
// baked for that hash from the content folder (navmesh/<hash>.bin, written by
// `furrow --bake-navmesh`); without a sound baked file it runs Recast. The baked file
// read last stays in memory for the next build with the same hash.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/nav/random.h"

namespace furrow {

class NavSurface;
class NavObstacle;
class NavAgent;

// Area masks: bit i lets a query use surfaces of area i.
inline constexpr int kNavAreaCount = 16;
inline constexpr int kAllNavAreas = -1;

struct NavHit {
    bool hit = false;
    // The nearest point on the mesh; all three components +infinity on a miss.
    Vec3 position{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::infinity()};
    float distance = std::numeric_limits<float>::infinity();
    int area = -1;
};

enum class NavPathStatus {
    Complete,  // reaches the destination
    Partial,   // ends at the reachable point nearest the destination
    Invalid,   // no mesh, or the start or the destination is off the mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // The straight path through the corridor: the start, every turn, the end.
    std::vector<Vec3> corners;

    float length() const;
};

enum class NavPartition { Watershed, Monotone, Layers };

struct NavBuildSettings {
    // Voxel size: finer follows obstacles more closely, coarser builds faster.
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    // The walkers the mesh is made for: it keeps agentRadius away from obstacles.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    int tileSize = 128;           // cells along a tile's side
    // Worker threads for the build; 0: one per core, at most 8. Always one, the
    // calling thread, when the engine's threads are off (EngineConfig::useThreads).
    int threads = 0;
    NavPartition partition = NavPartition::Layers;
    float maxEdgeLength = 12.0f;          // metres
    float maxSimplificationError = 1.3f;  // cells
    float minRegionSize = 3.0f;           // cells along a side; smaller islands are dropped
    float mergeRegionSize = 20.0f;        // cells along a side
    float detailSampleDistance = 6.0f;    // cells between height samples (at least 1)
    float detailSampleMaxError = 1.0f;    // cells
    // Path searches weigh the distance still to go by this much (weighted A*): 1 finds
    // the shortest corridor; 1.25 searches far fewer polygons for routes that are at
    // most 25% and in practice well under 1% longer.
    float searchWeight = 1.25f;
    // How far a query point or agent may be from the mesh and still count as on it.
    float snapHorizontal = 2.0f;
    float snapVertical = 4.0f;
    int maxAgents = 256;
    float maxAgentRadius = 2.0f;
};

struct NavBuildReport {
    bool built = false;
    // Read from a baked file instead of built; bakeProblem says why not when it was
    // looked for and not used ("navmesh/....bin: missing").
    bool baked = false;
    std::uint64_t inputsHash = 0;
    std::string bakeProblem;
    int surfaces = 0, obstacles = 0;
    int tiles = 0, polygons = 0;
    int threads = 0;
    double milliseconds = 0;
};

class Navigation : public EngineService {
public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;

    // ---- the mesh ----
    void setSettings(const NavBuildSettings& settings);
    const NavBuildSettings& settings() const;
    // Forces a rebuild before the next query or frame (after moving or resizing markers).
    void markDirty();
    // Builds now; false when there is nothing walkable.
    bool rebuild();
    // Builds first when the markers changed.
    bool hasMesh();
    const NavBuildReport& lastBuild() const;
    // Changes with every build and every drop of the mesh, for callers that cache routes.
    std::uint64_t meshVersion() const;

    // ---- baked meshes ----
    // Off: every build runs Recast. On (the default): baked files are used when sound.
    void setUseBaked(bool use);
    // Every build from now on runs Recast and writes its mesh under `contentDir`
    // (navmesh/<hash>.bin); empty stops writing. Paths of the files written so far:
    void setBakeOutput(const std::filesystem::path& contentDir);
    const std::vector<std::string>& bakedFilesWritten() const;
    // Called after every build or baked read with its report.
    void setBuildListener(std::function<void(const NavBuildReport&)> listener);

    // ---- queries ----
    // The nearest mesh point within maxDistance of p on an allowed area.
    NavHit samplePosition(Vec3 p, float maxDistance, int areaMask = kAllNavAreas);
    NavPath findPath(Vec3 from, Vec3 to, int areaMask = kAllNavAreas);
    // The same, reusing `out` (no allocation once its corners have grown).
    NavPathStatus findPath(Vec3 from, Vec3 to, NavPath& out, int areaMask = kAllNavAreas);
    // A random mesh point reachable from `center` and at most `radius` from it on the ground
    // plane (x-z). False when center is off the mesh.
    bool randomPointAround(Vec3 center, float radius, Vec3& out, int areaMask = kAllNavAreas);
    // Path cost per metre of each area (1 by default); roads can be made cheaper than mud.
    void setAreaCost(int area, float cost);

    // The random source of every random query; seeded with 1 when the engine starts.
    SeededRandom& random();
    void setSeed(std::uint64_t seed);

    // ---- markers and agents (called by their components) ----
    void addSurface(NavSurface& s);
    void removeSurface(NavSurface& s);
    void addObstacle(NavObstacle& o);
    void removeObstacle(NavObstacle& o);
    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);
    // Agent requests; see NavAgent.
    bool agentSetDestination(NavAgent& a, Vec3 target);
    void agentStop(NavAgent& a);
    void agentResume(NavAgent& a);
    void agentResetPath(NavAgent& a);
    void agentWarp(NavAgent& a, Vec3 position);

    std::size_t agentCount() const;

    // Moves the agents by this frame's scaled time, before any game hook of the frame.
    void frameStart() override;
    void sceneUnloading() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The baked file of a mesh with these inputs: "navmesh/0123456789abcdef.bin",
// relative to the content folder.
std::string navBakeFileName(std::uint64_t inputsHash);

// The engine's navigation service, created on first use.
Navigation& navigationOf(Engine& engine);

}  // namespace furrow
