#pragma once
// Private to the navigation layer: the state behind the Navigation service.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/nav/nav_crowd.h"
#include "platform/nav/navigation.h"

namespace furrow {

struct Navigation::Impl {
    explicit Impl(Engine& e);
    ~Impl();

    // Rebuilds when the markers changed; true when a mesh exists afterwards.
    bool ensureMesh();
    void build();
    // The baked mesh for `hash`, or nullptr with report.bakeProblem set.
    dtNavMesh* readBaked(std::uint64_t hash);
    void writeBaked(const dtNavMesh& m, std::uint64_t hash);
    void drop();
    dtQueryFilter filter(int areaMask) const;
    // The nearest polygon within the snap distance, or 0.
    dtPolyRef snap(Vec3 p, const dtQueryFilter& f, float* nearest) const;

    Engine& engine;
    NavBuildSettings settings;
    NavBuildReport report;
    std::vector<NavSurface*> surfaces;
    std::vector<NavObstacle*> obstacles;
    bool dirty = false;
    std::uint64_t version = 0;
    float areaCosts[kNavAreaCount];
    SeededRandom random{1};
    bool useBaked = true;
    std::filesystem::path bakeOutput;
    std::vector<std::string> bakesWritten;
    // The baked file read last and its hash: a scene loaded again with the same markers
    // (a level retried) takes its mesh from these bytes, not from the disk.
    std::uint64_t lastBakedHash = 0;
    std::string lastBakedBytes;
    std::function<void(const NavBuildReport&)> listener;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    NavCrowd crowd;

    // Scratch space of path queries.
    std::vector<dtPolyRef> polys;
    std::vector<float> straight;
};

}  // namespace furrow
