// Ray casts, capsule sweeps and capsule separation against the world.

#include <algorithm>
#include <vector>

#include "platform/physics/world.h"

namespace furrow::physics_detail {

namespace {

// Answers ray, sweep and overlap queries against the Bullet world. Each of them calls ensureBuilt
// first, so that Bullet matches the components, then hands Bullet a callback that applies the
// filter through World::passes. The ray and sweep callbacks keep the nearest hit, while the
// contact callbacks gather the deepest overlap per object or compound child. What Bullet struck is
// turned back into components through colliderFor, with bodyFor as the fallback. joinedBodies
// stands apart: it walks the joint records and does not ask Bullet.
const btCollisionObject* struck(const btCollisionWorld::ClosestRayResultCallback& c) {
    return c.m_collisionObject;
}
const btCollisionObject* struck(const btCollisionWorld::LocalRayResult& r) {
    return r.m_collisionObject;
}
const btCollisionObject* struck(const btCollisionWorld::ClosestConvexResultCallback& c) {
    return c.m_hitCollisionObject;
}
const btCollisionObject* struck(const btCollisionWorld::LocalConvexResult& r) {
    return r.m_hitCollisionObject;
}

// The closest hit of a ray or a sweep that passes the filter, and the compound child it struck.
template <class Closest, class Result>
struct ClosestHit : Closest {
    // Held by address, so the caller's filter must outlive the callback.
    const QueryFilter* filter;
    World::Ignored ignore;
    int childIndex = -1;

    ClosestHit(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : Closest(from, to), filter(&f), ignore(World::ignoredBy(f)) {}

    // Replaces Bullet's own group and mask test, so the filter alone decides what is hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return World::passes(proxy, *filter, ignore);
    }

    btScalar addSingleResult(Result& r, bool normalInWorldSpace) override {
        // Compound children report their index as the "triangle".
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        btScalar f = Closest::addSingleResult(r, normalInWorldSpace);
        // Bullet's base class has just stored the struck object. Writing the index with it, even
        // when it is -1, keeps a plain object from inheriting the child index of a farther
        // compound hit.
        if (struck(*this) == struck(r)) childIndex = index;
        return f;
    }
};

using RayCallback = ClosestHit<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback =
    ClosestHit<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// Collects how far the probe must move to leave each object. The fields must be set before
// contactTest: self is what tells the two sides of a contact apart.
struct Penetrations : btCollisionWorld::ContactResultCallback {
    const QueryFilter* filter;
    const btCollisionObject* self;
    World::Ignored ignore;
    // The deepest push per object, so one box touching in many points counts once.
    std::vector<std::pair<const btCollisionObject*, btVector3>> deepest;  // in the order found

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        return World::passes(proxy, *filter, ignore);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        btScalar d = cp.getDistance();
        // A negative distance is penetration; merely touching needs no push.
        if (d >= 0) return 0;
        // The normal on B points from B towards A.
        bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        // The push has to lead the probe out. With d = -0.2 the probe as A moves 0.2 along the
        // normal, away from B; as B it moves 0.2 against the normal, away from A.
        btVector3 push = cp.m_normalWorldOnB * (selfIsA ? -d : d);
        for (auto& [o, p] : deepest)
            if (o == other) {
                // Contacts 0.1 and 0.3 deep on one object leave a push of 0.3, not 0.4.
                if (push.length2() > p.length2()) p = push;
                return 0;
            }
        deepest.emplace_back(other, push);
        return 0;
    }
};

// The deepest overlap of a probe with each object (and compound child) it sinks into.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    struct Found {
        const btCollisionObject* object;
        int childIndex;
        float depth;
    };
    const QueryFilter* filter;
    const btCollisionObject* self;
    World::Ignored ignore;
    std::vector<Found> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        return World::passes(proxy, *filter, ignore);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        float depth = -cp.getDistance();
        if (depth <= 0) return 0;
        bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        // The child index is the one on the other object's side, since the probe may be either A
        // or B. Keeping it in the key lets solidAt name the collider within a compound body.
        int child = selfIsA ? index1 : index0;
        for (Found& f : found)
            if (f.object == other && f.childIndex == child) {
                f.depth = std::max(f.depth, depth);
                return 0;
            }
        found.push_back({other, child, depth});
        return 0;
    }
};

}  // namespace

// Turns the filter's bodies into Bullet objects once per query, so passes only compares pointers.
// Null entries and bodies without a Bullet object are skipped. The pointers are borrowed from the
// body records.
World::Ignored World::ignoredBy(const QueryFilter& filter) {
    Ignored out;
    auto add = [&](const RigidBody* b) {
        if (b && b->record() && b->record()->body) out.push_back(b->record()->body.get());
    };
    add(filter.ignore);
    for (const RigidBody* b : filter.ignoreAlso) add(b);
    return out;
}

// The ignored list wins over the flags. The special groups are tested before the solid ones, so a
// proxy that carries kDebris along with kBody still obeys hitDebris. A proxy in none of the groups
// is not hit.
bool World::passes(const btBroadphaseProxy* proxy, const QueryFilter& filter, const Ignored& ignored) {
    for (const btCollisionObject* o : ignored)
        if (proxy->m_clientObject == o) return false;
    int group = proxy->m_collisionFilterGroup;
    if (group & kTrigger) return filter.hitTriggers;
    if (group & kDebris) return filter.hitDebris;
    if (group & kAnimal) return filter.hitAnimals;
    return (group & (kStatic | kBody)) != 0;
}

bool World::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, const QueryFilter& filter) {
    ensureBuilt();
    Vec3 dir = direction.normalized();
    // A unit vector has length 1, so a length under 0.5 means the direction could not be
    // normalized. The negated comparison also turns away a NaN distance.
    if (dir.length() < 0.5f || !(maxDistance > 0)) return false;
    btVector3 from = bt(origin), to = bt(origin + dir * maxDistance);
    RayCallback cb(from, to, filter);
    dynamics_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // Written only once something was struck; on a miss the caller's hit stays as it was.
    hit = RayHit{};
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    // The fraction runs along the segment cast: 0.25 of a 40 unit ray is a distance of 10.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    // A compound hit whose child can't be told still reports its body and object, with
    // hit.collider left at its default.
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

namespace {
// Shared by the capsule and sphere sweeps. Both ends have the same rotation, so the shape slides
// without turning, and hit is left alone on a miss.
bool sweep(World& w, btDiscreteDynamicsWorld& dynamics, const btConvexShape& shape, Vec3 from, Vec3 to,
           SweepHit& hit, const QueryFilter& filter) {
    btTransform a = bt(from, Quat{}), b = bt(to, Quat{});
    SweepCallback cb(a.getOrigin(), b.getOrigin(), filter);
    dynamics.convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.hasHit()) return false;
    hit = SweepHit{};
    hit.fraction = cb.m_closestHitFraction;
    hit.point = fromBt(cb.m_hitPointWorld);
    Vec3 n = fromBt(cb.m_hitNormalWorld).normalized();
    // The normal must face against the motion. Moving along (1, 0, 0), a normal of (0.8, 0.6, 0)
    // has a positive dot product and becomes (-0.8, -0.6, 0).
    if (dot(n, to - from) > 0) n = -n;
    hit.normal = n;
    if (ColliderRec* c = w.colliderFor(cb.m_hitCollisionObject, cb.childIndex))
        hit.object = &c->collider->object();
    else if (BodyRec* body = w.bodyFor(cb.m_hitCollisionObject))
        hit.object = &body->component->object();
    return true;
}
}  // namespace

bool World::sweepCapsule(Vec3 from, Vec3 to, float radius, float height, SweepHit& hit,
                         const QueryFilter& filter) {
    ensureBuilt();
    if (distance(from, to) < 1e-6f || !(radius > 0)) return false;
    // Bullet measures a capsule between the centres of its end spheres. Height 1.8 with radius 0.4
    // gives 1.0, and a height below two radii gives 0, which is a sphere.
    btCapsuleShape shape(radius, std::max(0.f, height - 2 * radius));
    return sweep(*this, *dynamics_, shape, from, to, hit, filter);
}

bool World::sweepSphere(Vec3 from, Vec3 to, float radius, SweepHit& hit, const QueryFilter& filter) {
    ensureBuilt();
    if (!(radius > 0)) return false;
    // Bullet's sweep misses what the sphere starts in: that counts as a hit at the start.
    if (Object* inside = solidAt(from, radius, filter, 0)) {
        hit = SweepHit{};
        hit.fraction = 0;
        hit.point = from;
        // Without a direction of travel there is nothing to point back along, so up stands in.
        hit.normal = distance(from, to) > 1e-6f ? (from - to).normalized() : Vec3::up();
        hit.object = inside;
        return true;
    }
    // Comes after the overlap test, so a sweep that goes nowhere still reports what the sphere
    // sits in.
    if (distance(from, to) < 1e-6f) return false;
    btSphereShape shape(radius);
    return sweep(*this, *dynamics_, shape, from, to, hit, filter);
}

// Returns the offset that moves the capsule out of what it overlaps, or zero when it is free or
// the radius isn't positive. It moves nothing itself.
Vec3 World::separateCapsule(Vec3 center, float radius, float height, const QueryFilter& filter) {
    ensureBuilt();
    if (!(radius > 0)) return {};
    btCapsuleShape shape(radius, std::max(0.f, height - 2 * radius));
    // The probe is never added to the world; it and the shape it points to only have to live
    // through contactTest.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(bt(center, Quat{}));
    Penetrations cb;
    cb.filter = &filter;
    cb.self = &probe;
    cb.ignore = ignoredBy(filter);
    dynamics_->contactTest(&probe, cb);
    btVector3 total(0, 0, 0);
    // Pushes from different objects add up: 0.1 up from a floor and 0.2 sideways from a wall move
    // the capsule both ways at once.
    for (auto& [obj, push] : cb.deepest) total += push;
    return fromBt(total);
}

// Returns the object the sphere sinks into deepest, counting only overlaps deeper than slack: with
// slack 0.05, an overlap of 0.03 is passed over. Null means nothing qualified or the radius isn't
// positive.
Object* World::solidAt(Vec3 center, float radius, const QueryFilter& filter, float slack) {
    ensureBuilt();
    if (!(radius > 0)) return nullptr;
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(bt(center, Quat{}));
    Overlaps cb;
    cb.filter = &filter;
    cb.self = &probe;
    cb.ignore = ignoredBy(filter);
    dynamics_->contactTest(&probe, cb);
    // Points into cb.found, which no longer grows once contactTest has returned.
    const Overlaps::Found* deepest = nullptr;
    for (const Overlaps::Found& f : cb.found)
        if (f.depth > slack && (!deepest || f.depth > deepest->depth)) deepest = &f;
    if (!deepest) return nullptr;
    if (ColliderRec* c = colliderFor(deepest->object, deepest->childIndex)) return &c->collider->object();
    if (BodyRec* b = bodyFor(deepest->object)) return &b->component->object();
    return nullptr;
}

std::vector<const RigidBody*> World::joinedBodies(const RigidBody& body) const {
    std::vector<const RigidBody*> out{&body};
    // out is both the result and the queue, so size() is read anew each round. With A joined to B
    // and B to C, starting at A appends B, then C when B's turn comes.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (const auto& j : joints_) {
            // Fixed joints hitch tools; point joints make ropes, whose far end is not towed.
            if (j->kind != JointKind::Fixed || j->broken || !j->constraint) continue;
            const RigidBody *a = j->a.get(), *b = j->b.get();
            const RigidBody* other = a == out[i] ? b : b == out[i] ? a : nullptr;
            // other is null when neither end matches or the far end is the world. The search of
            // out keeps a ring of joints from looping forever.
            if (other && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
        }
    // The starting body was only the seed and is not part of the answer.
    out.erase(out.begin());
    return out;
}

}  // namespace furrow::physics_detail
