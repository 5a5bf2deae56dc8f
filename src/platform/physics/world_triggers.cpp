// Trigger overlaps: each step every trigger volume is tested against the world;
// pairs that begin or end are reported to the components of both objects.

#include <algorithm>

#include "platform/physics/world.h"

namespace furrow::physics_detail {

namespace {

// Finds what overlaps the trigger volumes and tells components when an overlap starts or stops.
// updateTriggers brings the triggers' Bullet objects to their colliders' poses, contact tests each
// one, and maps the hits to collider records through colliderFor. It compares the resulting pairs
// with pairs_ from the previous run, and the differences become Reports that send delivers after
// pairs_ is replaced. leave removes one collider's pairs from the same map. Reports hold Refs
// rather than records, so each target can be checked again at delivery.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const btCollisionObject* ownBody = nullptr;  // the body carrying the trigger, if any
    std::vector<std::pair<const btCollisionObject*, int>> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || o == ownBody) return false;
        int group = proxy->m_collisionFilterGroup;
        if (group & (kDebris | kAnimal)) return false;
        // A static zone has nothing to say about the static world.
        if (!ownBody && (group & kStatic)) return false;
        return (group & (kStatic | kBody | kTrigger)) != 0;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can report contacts that are still a small gap apart; only touching or
        // overlapping ones count.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        // The wrapper's index is the compound child, which colliderFor needs to pick the collider.
        // Repeated contacts are stored as they come and weeded out in updateTriggers.
        hits.emplace_back(other->getCollisionObject(), other->m_index);
        return 0;
    }
};

// True for a part of a body and for a trigger carried by one; false for static colliders and
// free-standing zones.
bool bodied(const ColliderRec& c) {
    return c.kind == ColliderRec::Kind::Child || c.body != nullptr;
}

struct Report {
    Ref<Object> receiver;      // the collider's object
    Ref<Object> receiverBody;  // the body's object when it differs
    Ref<Object> other;
    bool enter;
};

// Copies all that delivery needs out of the records. receiverBody stays empty when the collider
// sits on the body's own object, so that object isn't told twice.
Report reportFor(const ColliderRec& receiver, const ColliderRec& other, bool enter) {
    Report r;
    Object& own = receiver.collider->object();
    r.receiver = &own;
    if (receiver.body && &receiver.body->component->object() != &own)
        r.receiverBody = &receiver.body->component->object();
    r.other = &other.collider->object();
    r.enter = enter;
    return r;
}

// An empty receiverBody or a destroyed object gives null here and is skipped. An inactive receiver
// hears neither enters nor exits.
void send(Engine& engine, const Report& r) {
    for (const Ref<Object>& target : {r.receiver, r.receiverBody}) {
        Object* o = target.get();
        Object* other = r.other.get();
        if (!o || !other || !o->activeInHierarchy()) continue;
        // The list is copied first, so handlers that add or remove components don't disturb the
        // loop.
        std::vector<Ref<Component>> components;
        for (std::size_t i = 0; i < o->componentCount(); ++i) components.emplace_back(o->component(i));
        for (auto& ref : components) {
            Component* c = ref.get();
            // Read again for each component, as the handler before it may have destroyed the other
            // object.
            other = r.other.get();
            if (!c || !other || !c->activeAndEnabled()) continue;
            if (r.enter)
                engine.guarded(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*other); });
            else
                engine.guarded(*c, "onTriggerExit", [&] { c->onTriggerExit(*other); });
        }
    }
}

}  // namespace

ColliderRec* World::colliderFor(const btCollisionObject* o, int childIndex) const {
    if (!o) return nullptr;
    switch (o->getUserIndex()) {
        case kOwnerStatic:
        case kOwnerTrigger:
            return static_cast<ColliderRec*>(o->getUserPointer());
        case kOwnerBody: {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
                return b->children[static_cast<std::size_t>(childIndex)];
            // Without a usable index, a body with one child leaves no doubt; with several, the
            // collider is unknown and null is returned.
            return b->children.size() == 1 ? b->children[0] : nullptr;
        }
        default:
            return nullptr;
    }
}

BodyRec* World::bodyFor(const btCollisionObject* o) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kOwnerBody) return static_cast<BodyRec*>(o->getUserPointer());
    // Null for a trigger that no body carries.
    if (o->getUserIndex() == kOwnerTrigger) return static_cast<ColliderRec*>(o->getUserPointer())->body;
    return nullptr;
}

void World::updateTriggers() {
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<std::pair<Key, std::pair<ColliderRec*, ColliderRec*>>> now;
    // All triggers are moved before the first test, so two triggers that both moved are compared
    // at their new poses.
    for (ColliderRec* t : triggers_) {
        const Object& o = t->collider->object();
        Vec3 p = o.transformPoint(t->collider->center);
        Quat r = o.rotation();
        if (p != t->lastPos || r != t->lastRot) {
            t->lastPos = p;
            t->lastRot = r;
            t->object->setWorldTransform(bt(p, r));
            // Bullet finds candidates by bounding box, so a moved trigger needs its box refreshed
            // before contactTest.
            dynamics_->updateSingleAabb(t->object.get());
        }
    }
    for (ColliderRec* t : triggers_) {
        Overlaps found;
        found.self = t->object.get();
        found.ownBody = t->body ? t->body->body.get() : nullptr;
        dynamics_->contactTest(t->object.get(), found);
        for (auto& [obj, index] : found.hits) {
            ColliderRec* other = colliderFor(obj, index);
            if (!other || other == t) continue;
            // At least one side must belong to a body; two free-standing zones that overlap make
            // no pair.
            if (!bodied(*t) && !bodied(*other)) continue;
            if (t->body && t->body == other->body) continue;
            // Ordering by serial gives a pair one key whichever side finds it: serials 7 and 3
            // become (3, 7) both ways.
            ColliderRec* a = t->serial < other->serial ? t : other;
            ColliderRec* b = a == t ? other : t;
            now.push_back({{a->serial, b->serial}, {a, b}});
        }
    }
    // Sorting puts repeats side by side for unique and is also what binary_search below relies on.
    std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    now.erase(
        std::unique(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
        now.end());

    std::vector<Report> reports;
    // Exits first: something leaving one zone for another hears it in that order.
    for (auto& [key, pair] : pairs_) {
        bool still = std::binary_search(now.begin(), now.end(), std::make_pair(key, pair),
                                        [](const auto& x, const auto& y) { return x.first < y.first; });
        if (still) continue;
        // Each pair yields two reports, one for either side.
        reports.push_back(reportFor(*pair.first, *pair.second, false));
        reports.push_back(reportFor(*pair.second, *pair.first, false));
    }
    std::vector<Report> enters;
    for (auto& [key, pair] : now) {
        if (pairs_.contains(key)) continue;
        enters.push_back(reportFor(*pair.first, *pair.second, true));
        enters.push_back(reportFor(*pair.second, *pair.first, true));
    }
    // Replaced before anything is sent, so a handler that leads to leave finds the current pairs.
    pairs_.clear();
    for (auto& [key, pair] : now) pairs_.emplace(key, pair);
    reports.insert(reports.end(), enters.begin(), enters.end());
    for (const Report& r : reports) send(engine_, r);
}

// Forgets every pair that c is in. With report set, the other colliders hear an exit, but c's own
// object gets none for its side.
void World::leave(ColliderRec& c, bool report) {
    std::vector<ColliderRec*> others;
    // Scans the whole map, because c's serial can be either half of a key.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == c.serial || it->first.second == c.serial) {
            others.push_back(it->second.first == &c ? it->second.second : it->second.first);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    if (!report) return;
    std::vector<Report> reports;
    // All reports are built before the first is sent, so no collider record is read once handlers
    // run.
    for (ColliderRec* o : others) reports.push_back(reportFor(*o, c, false));
    for (const Report& r : reports) send(engine_, r);
}

}  // namespace furrow::physics_detail
