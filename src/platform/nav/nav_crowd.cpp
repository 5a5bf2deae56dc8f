/*
 * Moves the navigation agents with a Detour crowd and copies the result back to their scene
 * objects. A member without a slot is not in the crowd: update() places it on nearby ground,
 * requests its pending destination, refreshes its parameters and steps the crowd, after which
 * afterStep() writes position, heading and arrival. Goals are kept on the agent and not just in
 * the crowd, so they outlast a new mesh, a teleport or a failed placement and can be requested
 * again.
 */
#include "platform/nav/nav_crowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/nav/nav_agent.h"

namespace furrow {

namespace {

constexpr float kPi = 3.14159265358979f;
// An agent this close to its stopping point has arrived.
constexpr float kArriveSlack = 0.05f;
// An object moved further than this since the crowd last placed it was moved by game code.
constexpr float kTeleportThreshold = 1e-3f;

struct Arr3 {
    float v[3];
};
Arr3 arr(Vec3 p) {
    return {{p.x, p.y, p.z}};
}
Vec3 vec(const float* v) {
    return {v[0], v[1], v[2]};
}

float horizontalLength(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

// The mesh is borrowed, so just the crowd and the query are freed; Detour's free functions accept
// null.
NavCrowd::~NavCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

// Slots and filter indexes mean nothing outside the crowd that gave them out, so both are
// forgotten with it. With a null mesh the members stay listed but unplaced. areaCosts must point
// to kNavAreaCount floats.
void NavCrowd::reset(dtNavMesh* mesh, const NavBuildSettings& settings, const float* areaCosts) {
    for (auto& m : members_) {
        m.slot = -1;  // the slots go with the old crowd
        m.agent->onMesh_ = false;
    }
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    filterMasks_.clear();
    mesh_ = mesh;
    settings_ = settings;
    std::copy(areaCosts, areaCosts + kNavAreaCount, areaCosts_);
    setUpTried_ = false;
    // A scene without agents never needs Detour's crowd: it is made with the first member.
    if (mesh && !members_.empty()) setUp();
}

void NavCrowd::setUp() {
    // Set before anything can fail, so a failed set-up is not repeated for each new agent but
    // waits for the next reset().
    setUpTried_ = true;
    crowd_ = dtAllocCrowd();
    query_ = dtAllocNavMeshQuery();
    if (!crowd_ || !query_ ||
        !crowd_->init(std::max(1, settings_.maxAgents), settings_.maxAgentRadius, mesh_) ||
        dtStatusFailed(query_->init(mesh_, 256))) {
        log_.error("Navigation: the agent crowd could not be set up; agents stay where they are");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
        return;
    }
    // Farm animals in the open: a light avoidance search keeps 50 of them cheap.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    for (auto& m : members_) {
        m.toldNoMesh = false;
        if (place(m) && m.agent->hasDestination_ && !m.agent->stopped_ && !m.agent->arrived_) request(m);
    }
}

NavCrowd::Member* NavCrowd::find(NavAgent& a) {
    for (auto& m : members_)
        if (m.agent == &a) return &m;
    return nullptr;
}

void NavCrowd::add(NavAgent& a) {
    if (find(a)) return;
    // The crowd is made before the newcomer joins, which is placed on its first step.
    if (mesh_ && !setUpTried_) setUp();
    Member m;
    m.agent = &a;
    members_.push_back(m);
}

void NavCrowd::remove(NavAgent& a) {
    for (auto it = members_.begin(); it != members_.end(); ++it)
        if (it->agent == &a) {
            unplace(*it);
            members_.erase(it);
            return;
        }
}

// Finds the crowd filter for an area mask, making it on first use. Entry i of filterMasks_
// describes crowd filter i, so the two must grow together. Mask 5, for example, admits areas 0 and
// 2, and agents with the same mask share one filter.
int NavCrowd::filterFor(int areaMask) {
    auto flags = static_cast<unsigned short>(areaMask & 0xffff);
    for (std::size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == flags) return static_cast<int>(i);
    if (!crowd_ || filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    int index = static_cast<int>(filterMasks_.size());
    filterMasks_.push_back(flags);
    dtQueryFilter* f = crowd_->getEditableFilter(index);
    f->setIncludeFlags(flags);
    f->setExcludeFlags(0);
    const float weight = std::max(1.0f, settings_.searchWeight);  // as in Navigation's own queries
    for (int i = 0; i < kNavAreaCount; ++i) f->setAreaCost(i, areaCosts_[i] / weight);
    return index;
}

dtCrowdAgentParams NavCrowd::paramsFor(const Member& m, float maxSpeed, bool separate) {
    const NavAgent& a = *m.agent;
    dtCrowdAgentParams p{};
    // The crowd was set up for maxAgentRadius, so a larger agent is treated as being that size.
    p.radius = std::clamp(a.radius, 0.05f, settings_.maxAgentRadius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, maxSpeed);
    // Both ranges grow with the agent: a radius of 0.5 m gives 6 m for neighbours and walls and 15
    // m for shortening the path.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = a.avoidOthers ? 2.0f : 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.avoidOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if (a.avoidOthers && separate) p.updateFlags |= DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = static_cast<unsigned char>(filterFor(a.areaMask));
    return p;
}

// Gives the member a slot on the nearest ground its filter admits and moves its object there. Each
// kind of failure is logged once, because update() tries again on every call; success clears the
// flags, so a later failure is reported anew.
bool NavCrowd::place(Member& m) {
    NavAgent& a = *m.agent;
    if (!crowd_) {
        if (!m.toldNoMesh)
            log_.error(a.describeForLog() +
                       ": no navigation mesh in this scene (no NavSurface); the agent stays where it is");
        m.toldNoMesh = true;
        return false;
    }
    Vec3 at = a.object().position();
    at.y -= a.baseOffset;
    Arr3 p = arr(at);
    float ext[3] = {settings_.snapHorizontal, settings_.snapVertical, settings_.snapHorizontal};
    dtPolyRef ref = 0;
    float nearest[3];
    dtCrowdAgentParams params = paramsFor(m, a.speed, true);
    query_->findNearestPoly(p.v, ext, crowd_->getFilter(params.queryFilterType), &ref, nearest);
    if (!ref) {
        if (!m.toldOffMesh)
            log_.error(a.describeForLog() + ": not on the navigation mesh (no walkable ground within " +
                       std::to_string(settings_.snapHorizontal) + " m); the agent stays where it is");
        m.toldOffMesh = true;
        return false;
    }
    int slot = crowd_->addAgent(nearest, &params);
    if (slot < 0) {
        if (!m.toldFull)
            log_.error(a.describeForLog() + ": the crowd already holds " +
                       std::to_string(settings_.maxAgents) +
                       " agents (NavBuildSettings::maxAgents); the agent stays where it is");
        m.toldFull = true;
        return false;
    }
    m.slot = slot;
    m.toldNoMesh = m.toldOffMesh = m.toldFull = false;
    a.onMesh_ = true;
    a.object().setPosition(vec(nearest) + Vec3{0, a.baseOffset, 0});
    // Read back from the object rather than computed, so update() compares like with like and does
    // not take this write for a teleport.
    m.written = a.object().position();
    return true;
}

void NavCrowd::unplace(Member& m) {
    if (crowd_ && m.slot >= 0) crowd_->removeAgent(m.slot);
    m.slot = -1;
    m.agent->onMesh_ = false;
    m.agent->velocity_ = {};
}

// Snaps the destination to the mesh and hands it to the crowd. If no polygon is within reach or
// the crowd refuses, the destination is dropped, so a later placement or resume() does not ask
// again.
bool NavCrowd::request(Member& m) {
    NavAgent& a = *m.agent;
    if (!crowd_ || m.slot < 0) return false;
    Arr3 t = arr(a.destination_);
    float ext[3] = {settings_.snapHorizontal, settings_.snapVertical, settings_.snapHorizontal};
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(t.v, ext, crowd_->getFilter(filterFor(a.areaMask)), &ref, nearest);
    if (!ref || !crowd_->requestMoveTarget(m.slot, ref, nearest)) {
        a.hasDestination_ = false;
        halt(m, false);
        return false;
    }
    a.arrived_ = false;
    a.partial_ = false;
    return true;
}

// Takes away the crowd's target. Without zeroVelocity the agent keeps its speed and the crowd
// slows it over the next steps; on arrival the velocities are zeroed so that it stands at once.
void NavCrowd::halt(Member& m, bool zeroVelocity) {
    if (!crowd_ || m.slot < 0) return;
    crowd_->resetMoveTarget(m.slot);
    if (zeroVelocity)
        if (dtCrowdAgent* ag = crowd_->getEditableAgent(m.slot)) {
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
        }
    m.agent->remaining_ = 0;
}

// A false result does not always lose the goal: an agent that has no place on the mesh keeps its
// destination, and update() requests it once placing succeeds. A target that is itself off the
// mesh is dropped.
bool NavCrowd::setDestination(NavAgent& a, Vec3 target) {
    a.destination_ = target;
    a.hasDestination_ = true;
    a.arrived_ = false;
    a.partial_ = false;
    Member* m = find(a);
    if (!m || (m->slot < 0 && !place(*m))) return false;
    if (a.stopped_) {
        // Kept for resume(); still tell the caller whether it lies on the mesh.
        Arr3 t = arr(target);
        float ext[3] = {settings_.snapHorizontal, settings_.snapVertical, settings_.snapHorizontal};
        dtPolyRef ref = 0;
        float nearest[3];
        query_->findNearestPoly(t.v, ext, crowd_->getFilter(filterFor(a.areaMask)), &ref, nearest);
        if (!ref) a.hasDestination_ = false;
        return ref != 0;
    }
    return request(*m);
}

void NavCrowd::stop(NavAgent& a) {
    a.stopped_ = true;
    if (Member* m = find(a)) halt(*m, false);  // brakes at its acceleration
}

void NavCrowd::resume(NavAgent& a) {
    a.stopped_ = false;
    Member* m = find(a);
    // halt() cleared the crowd's target, so the kept destination has to be requested afresh.
    if (m && m->slot >= 0 && a.hasDestination_ && !a.arrived_) request(*m);
}

void NavCrowd::resetPath(NavAgent& a) {
    a.hasDestination_ = false;
    a.arrived_ = false;
    a.partial_ = false;
    if (Member* m = find(a)) halt(*m, false);
}

// The object moves first because place() reads its position; if placing fails, it stays exactly
// where it was put.
void NavCrowd::warp(NavAgent& a, Vec3 position) {
    a.object().setPosition(position);
    Member* m = find(a);
    if (!m) return;
    unplace(*m);
    if (place(*m) && a.hasDestination_ && !a.stopped_ && !a.arrived_) request(*m);
}

// Placing and parameters are handled even when dt is 0, so new agents still get onto the mesh;
// just the step is skipped.
void NavCrowd::update(float dt) {
    for (auto& m : members_) {
        NavAgent& a = *m.agent;
        if (m.slot >= 0 && distance(a.object().position(), m.written) > kTeleportThreshold) unplace(m);
        if (m.slot < 0) {
            if (!place(m)) continue;
            if (a.hasDestination_ && !a.stopped_ && !a.arrived_) request(m);
        }
        // Brake so as to come to rest at the stopping distance. On the last stretch the
        // agent stops keeping its distance from others, or neighbours standing on
        // both sides would hold it short of its spot.
        float maxSpeed = std::max(0.0f, a.speed);
        bool separate = true;
        const dtCrowdAgent* ag = crowd_->getAgent(m.slot);
        // remaining_ covers the whole way only once the last known corner is the path's end;
        // braking on it earlier would slow the agent at bends.
        if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            float left = std::max(0.0f, a.remaining_ - std::max(0.0f, a.stoppingDistance));
            // The cap is sqrt(2 * acceleration * distance): at acceleration 4 it is 4 m/s with 2 m
            // left and 2 m/s with 0.5 m left. The floor of 0.2 keeps the agent creeping forward,
            // since a cap near zero would leave it short of its spot.
            maxSpeed =
                std::min(maxSpeed, std::max(0.2f, std::sqrt(2.0f * std::max(0.0f, a.acceleration) * left)));
            separate = left > 2.0f * a.radius;
        }
        dtCrowdAgentParams params = paramsFor(m, maxSpeed, separate);
        crowd_->updateAgentParameters(m.slot, &params);
    }
    // An empty crowd has nothing to step (Detour would still walk every slot).
    if (!crowd_ || dt <= 0 || members_.empty()) return;
    crowd_->update(dt, nullptr);
    for (auto& m : members_)
        if (m.slot >= 0) afterStep(m, dt);
}

void NavCrowd::afterStep(Member& m, float dt) {
    NavAgent& a = *m.agent;
    dtCrowdAgent* ag = crowd_->getEditableAgent(m.slot);
    if (!ag || !ag->active) return;
    Vec3 pos = vec(ag->npos);
    a.velocity_ = vec(ag->vel);
    a.object().setPosition(pos + Vec3{0, a.baseOffset, 0});
    m.written = a.object().position();

    float speed = horizontalLength(a.velocity_);
    if (a.angularSpeed > 0 && speed > 0.05f) {
        Vec3 f = a.object().forward();
        float yaw = std::atan2(f.x, f.z);
        float want = std::atan2(a.velocity_.x, a.velocity_.z);
        // remainder() folds the difference into -pi..pi, so the agent turns the short way: from
        // 170 to -170 degrees is +20, not -340. At 120 degrees a second and a dt of 0.05, this
        // step turns it by 6 degrees at most.
        float turn = std::remainder(want - yaw, 2 * kPi);
        float step = a.angularSpeed * kPi / 180.0f * dt;
        yaw += std::clamp(turn, -step, step);
        a.object().setRotation(Quat::lookRotation({std::sin(yaw), 0, std::cos(yaw)}));
    }

    // The crowd has no path to follow yet, or no target, so the straight-line distance stands in
    // for the path length.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        a.remaining_ = a.hasDestination_ && !a.arrived_ ? distance(pos, a.destination_) : 0;
        return;
    }
    a.partial_ = ag->partial;
    // The crowd keeps just the next few corners, so the sum below may stop at a bend. Without this
    // check an agent close to a bend would count as arrived. Having no corners counts as being at
    // the end.
    bool endInView = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    float left = 0;
    Vec3 from = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c = vec(&ag->cornerVerts[3 * i]);
        left += distance(from, c);
        from = c;
    }
    a.remaining_ = left;
    if (endInView && left <= std::max(0.0f, a.stoppingDistance) + kArriveSlack) {
        a.arrived_ = true;
        a.velocity_ = {};
        halt(m, true);
    }
}

}  // namespace furrow
