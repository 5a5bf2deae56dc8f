// Ray casts, capsule sweeps and capsule separation against the world.

#include <vector>

#include "platform/physics/world.h"

namespace furrow::physics_detail {

namespace {

// Answers ray, capsule sweep and capsule overlap queries against the Bullet world. Each query
// calls ensureBuilt first, so pending component changes are seen, then runs a Bullet test with one
// of the callbacks here. The callbacks ask World::passes which objects count, and keep a pointer
// to the caller's filter, which must outlive the test. For rays and sweeps the closest object and
// its child index go through colliderFor, then bodyFor, to find the component that was hit.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    const QueryFilter* filter;
    const btCollisionObject* ignore;
    int childIndex = -1;

    RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& f, const btCollisionObject* ig)
        : ClosestRayResultCallback(from, to), filter(&f), ignore(ig) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return World::passes(proxy, *filter, ignore);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Compound children report their index as the "triangle".
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        // The index must change together with the closest hit, even to -1; otherwise a nearer
        // plain shape would keep the child index of a farther compound.
        if (m_collisionObject == r.m_collisionObject) childIndex = index;
        return f;
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const QueryFilter* filter;
    const btCollisionObject* ignore;
    int childIndex = -1;

    SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& f,
                  const btCollisionObject* ig)
        : ClosestConvexResultCallback(from, to), filter(&f), ignore(ig) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return World::passes(proxy, *filter, ignore);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        if (m_hitCollisionObject == r.m_hitCollisionObject) childIndex = index;
        return f;
    }
};

struct Penetrations : btCollisionWorld::ContactResultCallback {
    const QueryFilter* filter;
    const btCollisionObject* self;
    const btCollisionObject* ignore;
    // The deepest push per object, so one box touching in many points counts once.
    std::vector<std::pair<const btCollisionObject*, btVector3>> deepest;  // in the order found

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        return World::passes(proxy, *filter, ignore);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        btScalar d = cp.getDistance();
        // Bullet also reports points that are close but not overlapping; only a negative distance
        // is penetration.
        if (d >= 0) return 0;
        // The normal on B points from B towards A.
        bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        // Both cases push the probe away from the other object. At d = -0.1 the probe as A moves
        // 0.1 along the normal, and as B moves 0.1 against it, since the normal then points
        // towards the other object.
        btVector3 push = cp.m_normalWorldOnB * (selfIsA ? -d : d);
        for (auto& [o, p] : deepest)
            if (o == other) {
                // A compound body is one object here, so contacts on several of its children still
                // leave a single push.
                if (push.length2() > p.length2()) p = push;
                return 0;
            }
        deepest.emplace_back(other, push);
        return 0;
    }
};

}  // namespace

// Triggers and debris are decided by their own filter flags before the last line admits static and
// body groups; an object in none of these groups is rejected.
bool World::passes(const btBroadphaseProxy* proxy, const QueryFilter& filter,
                   const btCollisionObject* ignore) {
    if (ignore && proxy->m_clientObject == ignore) return false;
    int group = proxy->m_collisionFilterGroup;
    if (group & kTrigger) return filter.hitTriggers;
    if (group & kDebris) return filter.hitDebris;
    return (group & (kStatic | kBody)) != 0;
}

namespace {
// Null means nothing is ignored. Callers run ensureBuilt before this, so the pointer is read from
// the body as currently built.
const btCollisionObject* ignoredObject(const QueryFilter& f) {
    if (!f.ignore || !f.ignore->record()) return nullptr;
    return f.ignore->record()->body.get();
}
}  // namespace

bool World::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, const QueryFilter& filter) {
    ensureBuilt();
    Vec3 dir = direction.normalized();
    // A usable direction has length 1 by now, so the 0.5 cutoff catches a zero one. Writing the
    // distance test as a negation also rejects NaN.
    if (dir.length() < 0.5f || !(maxDistance > 0)) return false;
    btVector3 from = bt(origin), to = bt(origin + dir * maxDistance);
    RayCallback cb(from, to, filter, ignoredObject(filter));
    dynamics_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // Reset only on a hit, so a miss leaves the caller's value untouched and a hit carries no
    // stale fields.
    hit = RayHit{};
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    // The ray is maxDistance long because dir is a unit vector: fraction 0.25 of 40 gives 10.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    if (ColliderRec* c = colliderFor(cb.m_collisionObject, cb.childIndex)) {
        hit.collider = c->collider;
        hit.object = &c->collider->object();
        if (c->body) hit.body = c->body->component;
    } else if (BodyRec* b = bodyFor(cb.m_collisionObject)) {
        hit.body = b->component;
        hit.object = &b->component->object();
    }
    return true;
}

bool World::sweepCapsule(Vec3 from, Vec3 to, float radius, float height, SweepHit& hit,
                         const QueryFilter& filter) {
    ensureBuilt();
    // A sweep with almost no length reports no hit, even if the capsule already overlaps
    // something; separateCapsule covers that case.
    if (distance(from, to) < 1e-6f || !(radius > 0)) return false;
    // Bullet wants the length between the cap centres, while height includes both caps: height 1.8
    // and radius 0.4 give 1.0. A height below twice the radius becomes a sphere.
    btCapsuleShape shape(radius, std::max(0.f, height - 2 * radius));
    btTransform a = bt(from, Quat{}), b = bt(to, Quat{});
    SweepCallback cb(a.getOrigin(), b.getOrigin(), filter, ignoredObject(filter));
    dynamics_->convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.hasHit()) return false;
    hit = SweepHit{};
    // A fraction of the path, not a distance; the capsule's centre at contact is from + (to -
    // from) * fraction.
    hit.fraction = cb.m_closestHitFraction;
    hit.point = fromBt(cb.m_hitPointWorld);
    Vec3 n = fromBt(cb.m_hitNormalWorld).normalized();
    // Keeps the normal facing against the motion: moving along +z, a normal of (0, 0, 1) is turned
    // into (0, 0, -1).
    if (dot(n, to - from) > 0) n = -n;
    hit.normal = n;
    if (ColliderRec* c = colliderFor(cb.m_hitCollisionObject, cb.childIndex))
        hit.object = &c->collider->object();
    else if (BodyRec* body = bodyFor(cb.m_hitCollisionObject))
        hit.object = &body->component->object();
    return true;
}

Vec3 World::separateCapsule(Vec3 center, float radius, float height, const QueryFilter& filter) {
    ensureBuilt();
    if (!(radius > 0)) return {};
    btCapsuleShape shape(radius, std::max(0.f, height - 2 * radius));
    // The probe is never added to the world, so it and the shape it points to can live on the
    // stack for this one test.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(bt(center, Quat{}));
    Penetrations cb;
    cb.filter = &filter;
    cb.self = &probe;
    cb.ignore = ignoredObject(filter);
    dynamics_->contactTest(&probe, cb);
    btVector3 total(0, 0, 0);
    // Pushes from different objects add up: 0.1 along x from one wall and 0.2 along z from another
    // give (0.1, 0, 0.2). With no overlap the result is zero.
    for (auto& [obj, push] : cb.deepest) total += push;
    return fromBt(total);
}

}  // namespace furrow::physics_detail
