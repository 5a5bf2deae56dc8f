#pragma once
// Private to the navigation layer: the NavAgents as members of a Detour crowd.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/nav/navigation.h"

namespace furrow {

class Log;
class NavAgent;

struct NavCrowd {
    explicit NavCrowd(Log& log) : log_(log) {}
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // A new mesh (or none): every member leaves the old crowd and is placed again on
    // the new one, keeping its destination.
    void reset(dtNavMesh* mesh, const NavBuildSettings& settings, const float* areaCosts);

    void add(NavAgent& a);
    void remove(NavAgent& a);
    std::size_t size() const { return members_.size(); }

    bool setDestination(NavAgent& a, Vec3 target);
    void stop(NavAgent& a);
    void resume(NavAgent& a);
    void resetPath(NavAgent& a);
    void warp(NavAgent& a, Vec3 position);

    // Steps the crowd by dt (scaled seconds) and writes positions to the objects.
    void update(float dt);

private:
    struct Member {
        NavAgent* agent = nullptr;
        int slot = -1;
        Vec3 written;  // the position last written to the object
        bool toldNoMesh = false, toldOffMesh = false, toldFull = false;
    };

    // Makes the Detour crowd on mesh_ and places the members on it.
    void setUp();
    Member* find(NavAgent& a);
    bool place(Member& m);
    void unplace(Member& m);
    bool request(Member& m);
    void halt(Member& m, bool zeroVelocity);
    dtCrowdAgentParams paramsFor(const Member& m, float maxSpeed, bool separate);
    int filterFor(int areaMask);
    void afterStep(Member& m, float dt);

    Log& log_;
    dtNavMesh* mesh_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    bool setUpTried_ = false;  // since the last reset
    dtNavMeshQuery* query_ = nullptr;
    NavBuildSettings settings_;
    float areaCosts_[kNavAreaCount] = {};
    std::vector<int> filterMasks_;  // the area mask of each crowd filter in use
    std::vector<Member> members_;
};

}  // namespace furrow
