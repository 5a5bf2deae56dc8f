// The Bullet world behind the physics components: registration, building
// bodies from their colliders, per-step settings and pose sync, writing poses back.

#include "platform/physics/world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/physics/fixed_joint.h"

namespace furrow::physics_detail {

// Bullet's damping keeps (1 - d)^dt of the speed per step; drag is a decay rate per second.
float dampingFor(float drag) {
    // Solving (1 - d)^dt = e^(-drag * dt) gives d = 1 - e^-drag. Drag 5 gives d = 0.9933, and a
    // 0.02 s step then keeps e^-0.1, about 0.905 of the speed. Negative drag counts as 0, so it
    // cannot speed a body up.
    return std::clamp(1.f - std::exp(-std::max(drag, 0.f)), 0.f, 1.f);
}

namespace {

// Mirrored objects have negative scale; shape sizes need the magnitude only.
Vec3 absScale(const Object& o) {
    Vec3 s = o.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// For a neverSleeps body, step() applies the linear drag itself and only sideways. Damping in
// Bullet as well would slow it twice and also brake its vertical motion.
float linearDampingFor(const BodyRec& b) {
    return b.neverSleeps ? 0.f : dampingFor(b.drag);
}

// The search starts at the collider's own object and goes up. A body without a record is passed
// over, so its colliders go to the next registered body above, or to the static world when this
// returns null.
RigidBody* registeredBodyAbove(const Collider& c) {
    for (const Object* o = &c.object(); o; o = o->parent())
        for (RigidBody* b : o->getComponents<RigidBody>())
            if (b->record()) return b;
    return nullptr;
}

// Erasing destroys the record, so Bullet, the child lists and the component must have let go of
// the pointer before this call.
template <class T>
void eraseRec(std::vector<std::unique_ptr<T>>& v, const T* p) {
    auto it = std::find_if(v.begin(), v.end(), [p](const std::unique_ptr<T>& u) { return u.get() == p; });
    if (it != v.end()) v.erase(it);
}

}  // namespace

World::World(Engine& engine) : engine_(engine) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    // A box landing on the ground touches it with a whole face, not one corner at a time
    // (one point per step makes it spin as it lands).
    config_->setPlaneConvexMultipointIterations(3, 3);
    // The dynamics world keeps plain pointers to the dispatcher, broadphase, solver and
    // configuration, so it is created last and they have to outlive it.
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
}

// Vehicles and joints go first because they refer to bodies. Components can outlive the world, so
// their record pointers are cleared; a later remove() then finds null and returns. Bodies are
// freed before colliders because their compounds point at shapes the collider records own.
World::~World() {
    for (auto& v : vehicles_) dropVehicle(*v);
    for (auto& j : joints_) {
        dropJoint(*j);
        if (j->fixed) j->fixed->rec_ = nullptr;
    }
    for (auto& b : bodies_) {
        removeFromWorld(*b);
        b->component->rec_ = nullptr;
        b->component->registered_ = false;
    }
    for (auto& c : colliders_) {
        if (c->kind == ColliderRec::Kind::Static || c->kind == ColliderRec::Kind::Trigger)
            dynamics_->removeCollisionObject(c->object.get());
        c->collider->rec_ = nullptr;
        c->collider->registered_ = false;
    }
    vehicles_.clear();
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

// ---- registration ----

void World::add(RigidBody& b) {
    // Only the record is made here; the Bullet body follows in ensureBuilt(). Records sit behind
    // unique_ptr, so the raw pointers to them stay valid when the vector grows.
    auto rec = std::make_unique<BodyRec>();
    rec->component = &b;
    rec->serial = nextSerial_++;
    b.rec_ = rec.get();
    bodies_.push_back(std::move(rec));
    dirty_ = true;
}

void World::remove(RigidBody& b) {
    BodyRec* rec = b.rec_;
    if (!rec) return;
    // Joints, vehicles and colliders hold pointers to this record, so they are detached before it
    // is freed. Its former colliders are placed again by the next reassign(), under a higher body
    // or in the static world.
    dropBodyDependents(*rec);
    removeFromWorld(*rec);
    b.rec_ = nullptr;
    eraseRec(bodies_, rec);
    dirty_ = true;
}

void World::add(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->serial = nextSerial_++;
    c.rec_ = rec.get();
    colliders_.push_back(std::move(rec));
    dirty_ = true;
}

void World::remove(Collider& c) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    // Only an object leaving the game is heard by the others; a volume switched off is not.
    leave(*rec, !c.object().activeInHierarchy() && !unloading_);
    // Bullet holds plain pointers to the record's object and shape, so both must leave the world
    // before eraseRec() frees them.
    unplace(*rec);
    c.rec_ = nullptr;
    eraseRec(colliders_, rec);
    dirty_ = true;
}

void World::refresh(Collider& c) {
    if (!c.rec_) return;
    c.rec_->refreshWanted = true;
    // Clearing the flag lets a shape that is still broken be tried, and logged, once more. The
    // rebuild itself waits for the next reassign().
    c.rec_->faultLogged = false;
    dirty_ = true;
}

void World::dropBodyDependents(BodyRec& b) {
    for (auto& j : joints_)
        if (j->builtA == &b || j->builtB == &b) dropJoint(*j);
    for (auto& v : vehicles_)
        if (v->chassis == &b) dropVehicle(*v);
    // Iterates over a copy because unplace() erases each collider from b.children.
    for (ColliderRec* c : std::vector<ColliderRec*>(b.children)) unplace(*c);
    // Triggers stay in the world and only lose their owner; reassign() looks for a new one.
    for (ColliderRec* t : triggers_)
        if (t->body == &b) t->body = nullptr;
    dirty_ = true;
}

// ---- assigning colliders to bodies ----

void World::reassign() {
    // Cleared before the loop, not after it, because unplace() sets it again when a collider
    // leaves a body, and that mark must survive this pass.
    dirty_ = false;
    for (auto& recPtr : colliders_) {
        ColliderRec& rec = *recPtr;
        Collider& c = *rec.collider;
        RigidBody* owner = registeredBodyAbove(c);
        BodyRec* body = owner ? owner->rec_ : nullptr;
        // Being a trigger outranks having a body: a trigger on a body never joins its compound
        // shape, but still records that body as its owner.
        ColliderRec::Kind kind = c.isTrigger ? ColliderRec::Kind::Trigger
                                             : (body ? ColliderRec::Kind::Child : ColliderRec::Kind::Static);
        if (rec.kind == kind && rec.body == body && !rec.refreshWanted) continue;
        if (rec.kind == ColliderRec::Kind::Unplaced && rec.faultLogged && !rec.refreshWanted &&
            rec.body == body)
            continue;  // a broken shape stays out until refreshed
        unplace(rec);
        rec.refreshWanted = false;
        place(rec, kind, body);
    }
    // Bodies are built only after all colliders are sorted, so a body that gains five colliders
    // here is rebuilt once, not five times.
    for (auto& b : bodies_)
        if (b->shapeDirty) buildBody(*b);
}

// Builds the Bullet shape with the object's scale baked in. A size that gives no volume returns
// false and is logged once until refresh() clears faultLogged.
bool World::makeShape(ColliderRec& rec) {
    Collider& c = *rec.collider;
    ShapeInfo info = c.shape();
    Vec3 s = absScale(c.object());
    auto fault = [&](const std::string& why) {
        if (!rec.faultLogged) engine_.log().error(c.describeForLog() + ": " + why);
        rec.faultLogged = true;
        return false;
    };
    switch (info.kind) {
        case ShapeKind::Box: {
            // Bullet takes half edges: size (2, 1, 4) with scale (1, 2, 1) gives (1, 1, 2). The
            // negated test below also rejects NaN, which a plain "<= 0" would let through.
            Vec3 half = scale(info.size, s) * 0.5f;
            if (!(half.x > 0 && half.y > 0 && half.z > 0))
                return fault("the box has no volume (size " + std::to_string(info.size.x) + ", " +
                             std::to_string(info.size.y) + ", " + std::to_string(info.size.z) +
                             "); it touches and reports nothing");
            rec.shape = std::make_unique<btBoxShape>(bt(half));
            return true;
        }
        case ShapeKind::Sphere: {
            // A sphere cannot be stretched, so the largest scale wins: radius 0.5 with scale (1,
            // 3, 2) gives 1.5.
            float r = info.radius * std::max({s.x, s.y, s.z});
            if (!(r > 0)) return fault("the sphere has no volume (radius 0); it touches and reports nothing");
            rec.shape = std::make_unique<btSphereShape>(r);
            return true;
        }
        case ShapeKind::Capsule: {
            int axis = std::clamp(info.axis, 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
            float r = info.radius * across;
            float h = info.height * along;
            if (!(r > 0))
                return fault("the capsule has no volume (radius 0); it touches and reports nothing");
            // Bullet's capsule height leaves out the two round ends. Radius 0.5 and height 2 give
            // a cylinder of 1; a height below twice the radius gives 0, which is a sphere.
            float cylinder = std::max(0.f, h - 2 * r);
            if (axis == 0)
                rec.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                rec.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                rec.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return true;
        }
        case ShapeKind::Plane:
            // The plane is fixed in its local frame; the object's transform turns and moves it,
            // and scale has no effect on the shape.
            rec.shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
            return true;
    }
    return false;
}

void World::place(ColliderRec& rec, ColliderRec::Kind kind, BodyRec* body) {
    Collider& c = *rec.collider;
    // Stored before the checks that can fail, so reassign() can see that a broken shape was
    // already tried with this same owner and skip it.
    rec.body = body;
    if (c.shape().kind == ShapeKind::Plane && kind != ColliderRec::Kind::Static) {
        if (!rec.faultLogged)
            engine_.log().error(
                c.describeForLog() +
                ": a ground plane belongs to the static world, not to a body or a trigger; left out");
        rec.faultLogged = true;
        return;
    }
    if (!makeShape(rec)) return;
    Object& o = c.object();
    rec.lastPos = o.transformPoint(c.center);
    rec.lastRot = o.rotation();
    if (kind == ColliderRec::Kind::Static) {
        // Mass 0 makes the body immovable for Bullet.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec.shape.get(), btVector3(0, 0, 0));
        info.m_friction = c.friction;
        info.m_restitution = c.bounciness;
        info.m_startWorldTransform = bt(rec.lastPos, rec.lastRot);
        auto fixed = std::make_unique<btRigidBody>(info);
        fixed->setUserPointer(&rec);
        // The index tells what the user pointer leads to: a ColliderRec for static and trigger
        // objects, a BodyRec for bodies. The two must be set to match, or a cast would read the
        // wrong type.
        fixed->setUserIndex(kOwnerStatic);
        dynamics_->addRigidBody(fixed.get(), kStatic, kBody | kDebris);
        rec.object = std::move(fixed);
    } else if (kind == ColliderRec::Kind::Trigger) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(rec.shape.get());
        obj->setWorldTransform(bt(rec.lastPos, rec.lastRot));
        obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               btCollisionObject::CF_STATIC_OBJECT);
        obj->setUserPointer(&rec);
        obj->setUserIndex(kOwnerTrigger);
        // With mask 0 the broadphase pairs the trigger with nothing, so it causes no contacts and
        // its overlaps cannot be read from Bullet's contact list.
        dynamics_->addCollisionObject(obj.get(), kTrigger, 0);
        rec.object = std::move(obj);
        auto at = std::lower_bound(
            triggers_.begin(), triggers_.end(), &rec,
            [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
        triggers_.insert(at, &rec);
    } else {
        // Children are kept in order of registration, whatever order they were placed in, so the
        // compound is put together the same way on each run.
        auto at = std::lower_bound(
            body->children.begin(), body->children.end(), &rec,
            [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
        body->children.insert(at, &rec);
        body->shapeDirty = true;
    }
    // Set last: the early returns above leave the kind at Unplaced, so unplace() will not try to
    // remove something that was never added.
    rec.kind = kind;
}

void World::unplace(ColliderRec& rec) {
    switch (rec.kind) {
        case ColliderRec::Kind::Static:
            dynamics_->removeRigidBody(static_cast<btRigidBody*>(rec.object.get()));
            break;
        case ColliderRec::Kind::Trigger:
            dynamics_->removeCollisionObject(rec.object.get());
            std::erase(triggers_, &rec);
            break;
        case ColliderRec::Kind::Child:
            if (rec.body) {
                // The compound points at this shape, which is freed below. Removal can also shift
                // the other children, making their childIndex stale; shapeDirty forces a rebuild
                // before syncBefore() uses those indices.
                if (rec.body->compound) rec.body->compound->removeChildShape(rec.shape.get());
                std::erase(rec.body->children, &rec);
                rec.body->shapeDirty = true;
                dirty_ = true;
            }
            break;
        case ColliderRec::Kind::Unplaced:
            break;
    }
    rec.object.reset();
    rec.shape.reset();
    rec.kind = ColliderRec::Kind::Unplaced;
    rec.body = nullptr;
    rec.childIndex = -1;
}

// ---- bodies ----

btTransform World::bodyTransformOf(const BodyRec& b) {
    // Bullet places a body by its centre of mass, not by the object's origin. An unrotated object
    // at height 2 with centerOfMass (0, -0.5, 0) gives a body at 1.5. writeBack() does the
    // reverse.
    const Object& o = b.component->object();
    Quat r = o.rotation();
    return bt(o.position() + r * b.component->centerOfMass, r);
}

// Rebuilds the compound from the current children but reuses the btRigidBody, carrying its
// velocity over. The body leaves the world first, so that the broadphase and contacts hold nothing
// from the old shape, and joins again through addToWorld(), which applies all settings.
void World::buildBody(BodyRec& b) {
    b.shapeDirty = false;
    RigidBody& rb = *b.component;
    btVector3 linVel(0, 0, 0), angVel(0, 0, 0);
    if (b.body) {
        linVel = b.body->getLinearVelocity();
        angVel = b.body->getAngularVelocity();
    }
    removeFromWorld(b);

    const Object& o = rb.object();
    Quat rot = o.rotation();
    Quat inv = rot.inverse();
    Vec3 pos = o.position();
    b.com = rb.centerOfMass;
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderRec& c = *b.children[i];
        const Object& co = c.collider->object();
        // Offsets are in metres in the body object's rotated but unscaled frame, since the shapes
        // already contain their scale. Subtracting the centre of mass moves them to Bullet's
        // origin: a collider at height 1 with the centre at -0.25 ends up at 1.25.
        c.localPos = inv * (co.transformPoint(c.collider->center) - pos);
        c.localRot = (inv * co.rotation()).normalized();
        c.childIndex = static_cast<int>(i);
        compound->addChildShape(bt(c.localPos - b.com, c.localRot), c.shape.get());
    }
    if (b.children.empty() && !b.noColliderLogged) {
        engine_.log().error(rb.describeForLog() + ": the body has no collider; it moves but touches nothing");
        b.noColliderLogged = true;
    }
    if (!b.children.empty()) b.noColliderLogged = false;
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    btCollisionShape* shape =
        b.children.empty() ? b.empty.get() : static_cast<btCollisionShape*>(compound.get());

    if (!b.motion) b.motion = std::make_unique<btDefaultMotionState>();
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, b.motion.get(), shape, btVector3(1, 1, 1));
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kOwnerBody);
    } else {
        b.body->setCollisionShape(shape);
    }
    // The body already points at the new shape here, so the old compound can be freed by this
    // assignment.
    b.compound = std::move(compound);
    // A Bullet body has a single friction and restitution for its whole compound, so the largest
    // child value is used: 0.4 and 0.6 give 0.6.
    float friction = 0, bounce = 0;
    for (ColliderRec* c : b.children) {
        friction = std::max(friction, c->collider->friction);
        bounce = std::max(bounce, c->collider->bounciness);
    }
    b.body->setFriction(b.children.empty() ? 0.5f : friction);
    b.body->setRestitution(bounce);
    b.mass = -1;  // settings are applied again as the body joins the world
    b.written = false;
    addToWorld(b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(linVel);
        b.body->setAngularVelocity(angVel);
    }
}

void World::addToWorld(BodyRec& b) {
    if (b.inWorld || !b.body) return;
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.layer = rb.layer;
    // Mass 0 would mean an immovable body to Bullet, so zero and negative masses become a tiny
    // positive one.
    b.mass = std::max(rb.mass, 1e-4f);

    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(1, 1, 1);
        // With no collider there is no volume to work inertia out from, so it gets a stand-alone
        // value: mass 10 gives 1 about each axis.
        if (b.children.empty())
            inertia *= 0.1f * b.mass;
        else
            body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        body.setMassProps(b.mass, inertia);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    bool gravityOn = b.gravity && !b.kinematic;
    body.setFlags(gravityOn ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                            : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));

    btTransform t = bodyTransformOf(b);
    body.setWorldTransform(t);
    // The pose goes to the world transform, the interpolation transform and the motion state
    // alike. Bullet reads a kinematic body's pose from the motion state and derives its velocity
    // from the interpolation transform, so a stale one would show up as a sudden jump.
    body.setInterpolationWorldTransform(t);
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.motion->setWorldTransform(t);
    if (b.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }

    int group = b.layer == BodyLayer::Debris ? kDebris : b.layer == BodyLayer::Animal ? kAnimal : kBody;
    // Bullet pairs two objects only if each one's mask contains the other's group. Debris
    // therefore misses bodies even though static colliders accept it, and a kinematic body skips
    // static ground, which it could not be stopped by anyway. Mask 0 on the next line means no
    // contacts at all.
    int mask = b.layer == BodyLayer::Debris ? kStatic : (b.kinematic ? kBody : (kStatic | kBody));
    if (b.children.empty() || b.layer == BodyLayer::Animal) mask = 0;
    dynamics_->addRigidBody(&body, group, mask);
    // Has to come after setMassProps(), because Bullet stores gravity as a force, mass times
    // acceleration.
    body.setGravity(gravityOn ? dynamics_->getGravity() : btVector3(0, 0, 0));
    // The plain setter cannot leave DISABLE_DEACTIVATION, so a body that turns from kinematic to
    // dynamic could never sleep again without the forced one.
    body.forceActivationState(b.kinematic || b.neverSleeps ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.activate(true);

    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    body.setDamping(linearDampingFor(b), dampingFor(b.angularDrag));
    b.fx = rb.freezeRotationX;
    b.fy = rb.freezeRotationY;
    b.fz = rb.freezeRotationZ;
    body.setAngularFactor(btVector3(b.fx ? 0.f : 1.f, b.fy ? 0.f : 1.f, b.fz ? 0.f : 1.f));
    b.inWorld = true;
    const Object& o = rb.object();
    // Recorded so that syncBefore() does not take the pose the body has just joined with for a
    // move by the game.
    b.writtenPos = o.localPosition();
    b.writtenRot = o.localRotation();
    b.written = true;
}

void World::removeFromWorld(BodyRec& b) {
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void World::syncSettings(BodyRec& b) {
    RigidBody& rb = *b.component;
    // The offsets of all children are relative to the centre of mass, so a change needs a full
    // rebuild, which also applies every other setting.
    if (rb.centerOfMass != b.com) {
        b.shapeDirty = true;
        buildBody(b);
        return;
    }
    if (!b.inWorld) return;
    float mass = std::max(rb.mass, 1e-4f);
    // These settings decide mass, flags and collision masks, which are fixed on joining the world,
    // so the body leaves and joins again. A new mass on a kinematic body waits until it turns
    // dynamic.
    if (rb.isKinematic != b.kinematic || rb.useGravity != b.gravity || rb.layer != b.layer ||
        (!b.kinematic && mass != b.mass)) {
        bool toDynamic = b.kinematic && !rb.isKinematic;
        removeFromWorld(b);
        addToWorld(b);
        // Bullet gives a kinematic body a velocity from the way it was moved; without this reset
        // the body would fly off with it.
        if (toDynamic) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        return;
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.body->setDamping(linearDampingFor(b), dampingFor(b.angularDrag));
        b.body->activate(true);
    }
    if (rb.freezeRotationX != b.fx || rb.freezeRotationY != b.fy || rb.freezeRotationZ != b.fz) {
        b.fx = rb.freezeRotationX;
        b.fy = rb.freezeRotationY;
        b.fz = rb.freezeRotationZ;
        b.body->setAngularFactor(btVector3(b.fx ? 0.f : 1.f, b.fy ? 0.f : 1.f, b.fz ? 0.f : 1.f));
        // The factor limits only later changes, so spin already present on a locked axis is
        // removed here: (1, 2, 3) with y locked becomes (1, 0, 3).
        b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
    }
}

// Moves the body to its object's pose and leaves its velocity alone. The bounds are refreshed at
// once so that contacts are looked for at the new place.
void World::teleport(BodyRec& b) {
    btTransform t = bodyTransformOf(b);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.motion->setWorldTransform(t);
    b.body->activate(true);
    dynamics_->updateSingleAabb(b.body.get());
    const Object& o = b.component->object();
    b.writtenPos = o.localPosition();
    b.writtenRot = o.localRotation();
    b.written = true;
}

// Brings Bullet in line with the components. The order matters: colliders need their owners before
// bodies are built, and joints and vehicles need finished bodies.
void World::ensureBuilt() {
    if (dirty_) reassign();
    for (auto& b : bodies_) {
        if (b->shapeDirty) buildBody(*b);
        syncSettings(*b);
    }
    syncJoints();
    syncVehicles();
}

void World::syncBefore() {
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (!b.inWorld) continue;
        const Object& o = b.component->object();
        if (b.kinematic) {
            // Bullet fetches this pose during the step and works out a velocity from the move,
            // which lets the body push others.
            b.motion->setWorldTransform(bodyTransformOf(b));
        } else if (!b.written || o.localPosition() != b.writtenPos || o.localRotation() != b.writtenRot) {
            teleport(b);
        }
        // Colliders on child objects follow those objects (a raised fork, a moved part).
        const Object* bodyObject = &o;
        bool changed = false;
        Quat inv;
        Vec3 pos;
        bool have = false;
        for (ColliderRec* c : b.children) {
            const Object& co = c->collider->object();
            // A collider on the body's own object keeps its offset as the body moves; changes to
            // its centre or scale are picked up by refresh().
            if (&co == bodyObject) continue;
            if (!have) {
                inv = o.rotation().inverse();
                pos = o.position();
                have = true;
            }
            Vec3 lp = inv * (co.transformPoint(c->collider->center) - pos);
            Quat lr = (inv * co.rotation()).normalized();
            // The tolerances absorb rounding from the world-space round trip; without them a
            // resting body could be woken at every step.
            if (nearlyEqual(lp, c->localPos, 1e-5f) && nearlyEqual(lr.x, c->localRot.x, 1e-6f) &&
                nearlyEqual(lr.y, c->localRot.y, 1e-6f) && nearlyEqual(lr.z, c->localRot.z, 1e-6f) &&
                nearlyEqual(lr.w, c->localRot.w, 1e-6f))
                continue;
            c->localPos = lp;
            c->localRot = lr;
            // Passing false puts off the bounds until all children have moved. Inertia is not
            // recomputed here; it stays as it was when the body last joined the world.
            b.compound->updateChildTransform(c->childIndex, bt(lp - b.com, lr), false);
            changed = true;
        }
        if (changed) {
            b.compound->recalculateLocalAabb();
            b.body->activate(true);
            dynamics_->updateSingleAabb(b.body.get());
        }
    }
    for (auto& cp : colliders_) {
        ColliderRec& c = *cp;
        if (c.kind != ColliderRec::Kind::Static) continue;
        const Object& o = c.collider->object();
        Vec3 p = o.transformPoint(c.collider->center);
        Quat r = o.rotation();
        if (p == c.lastPos && r == c.lastRot) continue;
        c.lastPos = p;
        c.lastRot = r;
        // A static collider jumps to its new pose without a velocity, unlike a kinematic body.
        c.object->setWorldTransform(bt(p, r));
        dynamics_->updateSingleAabb(c.object.get());
    }
}

void World::writeBack() {
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        // Kinematic bodies take their pose from the object, and sleeping ones have not moved, so
        // neither is written.
        if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
        const btTransform& t = b.body->getWorldTransform();
        Quat r = fromBt(t.getRotation());
        Vec3 p = fromBt(t.getOrigin()) - r * b.com;
        Object& o = b.component->object();
        o.setPosition(p);
        o.setRotation(r);
        // Read back from the object instead of keeping p and r: converting to the parent's frame
        // rounds, and syncBefore() compares exactly.
        b.writtenPos = o.localPosition();
        b.writtenRot = o.localRotation();
        b.written = true;
    }
    for (auto& v : vehicles_)
        if (v->inWorld) writeWheels(*v);
}

void World::step() {
    ensureBuilt();
    syncBefore();
    // A vehicle's drag slows it along the ground, as Bullet's damping would, but leaves its
    // suspension to carry it up and down.
    for (auto& bp : bodies_) {
        BodyRec& b = *bp;
        if (!b.neverSleeps || !b.inWorld || b.kinematic || b.drag <= 0) continue;
        btVector3 v = b.body->getLinearVelocity();
        // Drag 0.5 keeps e^-0.01 per step, so 10 m/s becomes about 9.9 on x and z while y stays as
        // it is.
        btScalar keep = std::exp(-b.drag * static_cast<btScalar>(Time::kFixedStep));
        b.body->setLinearVelocity(btVector3(v.x() * keep, v.y(), v.z() * keep));
    }
    // With 0 substeps Bullet advances exactly once by the given time and does not interpolate, so
    // the transforms read afterwards are those of this step.
    dynamics_->stepSimulation(static_cast<btScalar>(Time::kFixedStep), 0);
    ++steps_;
    writeBack();
    // Bullet disables a constraint whose breaking limit was exceeded. It is noted and dropped only
    // now, when the solver is done with it.
    for (auto& j : joints_)
        if (j->constraint && !j->constraint->isEnabled()) {
            j->broken = true;
            dropJoint(*j);
        }
    // Runs after writeBack(), so objects already have their new poses when overlaps are worked
    // out.
    updateTriggers();
}

PhysicsCounts World::counts() {
    // Builds pending changes first, so components added since the last step are counted. Colliders
    // whose shape failed stay Unplaced and are left out.
    ensureBuilt();
    PhysicsCounts n;
    for (auto& b : bodies_)
        if (b->inWorld) (b->kinematic ? n.kinematicBodies : n.dynamicBodies)++;
    for (auto& c : colliders_)
        if (c->kind == ColliderRec::Kind::Static) ++n.staticColliders;
    n.triggers = triggers_.size();
    for (auto& j : joints_)
        if (j->constraint) ++n.joints;
    for (auto& v : vehicles_)
        if (v->inWorld) ++n.vehicles;
    return n;
}

}  // namespace furrow::physics_detail
