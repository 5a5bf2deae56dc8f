/*
 * Puts one engine service in front of the Bullet world. Queries, counts and the fixed step pass
 * straight to World, while gravity is set on Bullet itself. physicsOf() creates the instance the
 * first time an engine is asked for it and returns the same one afterwards. sceneUnloading()
 * raises a flag in World that stays up until the next frameStart(); colliders removed in between
 * go without an exit report.
 */
#include "platform/physics/physics.h"

#include "platform/physics/world.h"

namespace furrow {

Physics::Physics(Engine& engine) : world_(std::make_unique<physics_detail::World>(engine)) {}
// Defined here because unique_ptr needs the complete World type to delete it, and the header only
// declares that type.
Physics::~Physics() = default;

Physics& physicsOf(Engine& engine) {
    if (Physics* p = engine.service<Physics>()) return *p;
    return engine.addService(std::make_unique<Physics>(engine));
}

Vec3 Physics::gravity() const {
    return physics_detail::fromBt(world_->dynamics().getGravity());
}

void Physics::setGravity(Vec3 g) {
    world_->dynamics().setGravity(physics_detail::bt(g));
    // Bodies take the world's gravity when they join it; tell the ones already in.
    auto& objects = world_->dynamics().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (btRigidBody* b = btRigidBody::upcast(objects[i]))
            if (!b->isStaticOrKinematicObject() && !(b->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
                b->setGravity(physics_detail::bt(g));
                // A sleeping body is not moved by gravity, so it would hang where it rests until
                // something else woke it.
                b->activate(true);
            }
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                      const QueryFilter& filter) {
    return world_->raycast(origin, direction, maxDistance, hit, filter);
}

bool Physics::sweepCapsule(Vec3 from, Vec3 to, float radius, float height, SweepHit& hit,
                           const QueryFilter& filter) {
    return world_->sweepCapsule(from, to, radius, height, hit, filter);
}

Vec3 Physics::separateCapsule(Vec3 center, float radius, float height, const QueryFilter& filter) {
    return world_->separateCapsule(center, radius, height, filter);
}

bool Physics::sweepSphere(Vec3 from, Vec3 to, float radius, SweepHit& hit, const QueryFilter& filter) {
    return world_->sweepSphere(from, to, radius, hit, filter);
}

Object* Physics::solidAt(Vec3 center, float radius, const QueryFilter& filter, float slack) {
    return world_->solidAt(center, radius, filter, slack);
}

std::vector<const RigidBody*> Physics::joinedBodies(const RigidBody& body) {
    return world_->joinedBodies(body);
}

PhysicsCounts Physics::counts() {
    return world_->counts();
}
std::uint64_t Physics::stepCount() const {
    return world_->steps();
}

void Physics::frameStart() {
    world_->setUnloading(false);
}
void Physics::fixedStep() {
    world_->step();
}
// The old scene's objects go without telling each other they left.
void Physics::sceneUnloading() {
    world_->setUnloading(true);
}

}  // namespace furrow
