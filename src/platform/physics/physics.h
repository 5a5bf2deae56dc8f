#pragma once
// The physics world of an engine: it steps with the engine's fixed step (0.02 s)
// after every component's fixedUpdate, writes body poses back to their objects,
// reports trigger overlaps, and answers ray and capsule queries. The same scene
// and input give the same result, step for step.
//
//   Physics& physics = physicsOf(engine);
//   RayHit hit;
//   if (physics.raycast(origin, Vec3{0, -1, 0}, 50, hit)) ground = hit.point;

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace furrow {

class Collider;
class RigidBody;

namespace physics_detail {
class World;
}

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Object* object = nullptr;  // the object of the collider hit
    Collider* collider = nullptr;
    RigidBody* body = nullptr;  // the body that collider belongs to, if any
};

struct SweepHit {
    Vec3 point;
    Vec3 normal;         // facing back towards the swept shape
    float fraction = 1;  // of the way from start to end
    Object* object = nullptr;
};

struct QueryFilter {
    bool hitTriggers = false;
    const RigidBody* ignore = nullptr;         // e.g. the caster's own body
    std::vector<const RigidBody*> ignoreAlso;  // more bodies passed through (what it tows)
    bool hitDebris = false;
    bool hitAnimals = false;  // bodies of the Animal layer
};

struct PhysicsCounts {
    std::size_t dynamicBodies = 0, kinematicBodies = 0, staticColliders = 0, triggers = 0, joints = 0,
                vehicles = 0;
};

class Physics : public EngineService {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // The nearest collider along the ray within maxDistance.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, const QueryFilter& filter = {});
    // The first thing a y-axis capsule (centre positions) meets between from and to.
    bool sweepCapsule(Vec3 from, Vec3 to, float radius, float height, SweepHit& hit,
                      const QueryFilter& filter = {});
    // The offset that moves a y-axis capsule at `center` out of what it overlaps.
    Vec3 separateCapsule(Vec3 center, float radius, float height, const QueryFilter& filter = {});
    // The first thing a sphere meets between from and to. A sphere that starts
    // inside something stops at once (fraction 0).
    bool sweepSphere(Vec3 from, Vec3 to, float radius, SweepHit& hit, const QueryFilter& filter = {});
    // The object of the collider a sphere at `center` sinks into deepest, or nullptr
    // when it touches nothing deeper than `slack`.
    Object* solidAt(Vec3 center, float radius, const QueryFilter& filter = {}, float slack = 0.01f);
    // The bodies held to `body` by fixed joints, directly or through others (a hitched tool).
    std::vector<const RigidBody*> joinedBodies(const RigidBody& body);

    PhysicsCounts counts();
    std::uint64_t stepCount() const;

    void frameStart() override;
    void fixedStep() override;
    void sceneUnloading() override;

    physics_detail::World& world() { return *world_; }

private:
    std::unique_ptr<physics_detail::World> world_;
};

// The engine's physics world, created on first use.
Physics& physicsOf(Engine& engine);

}  // namespace furrow
