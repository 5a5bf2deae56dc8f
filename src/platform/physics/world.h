#pragma once
// Private to the physics layer and the kits built on it: the Bullet world and
// the records that tie components to Bullet objects. Never included by game code.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/engine/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace furrow {

class FixedJoint;

namespace physics_detail {

inline btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat{q.x(), q.y(), q.z(), q.w()}.normalized();
}
inline btTransform bt(Vec3 p, Quat q) {
    return btTransform(bt(q), bt(p));
}

// Broadphase groups. Triggers pair with nothing in Bullet; the world tests them itself.
enum Group : int { kStatic = 1, kBody = 2, kTrigger = 4, kDebris = 8, kAnimal = 16 };
// btCollisionObject user index: what the user pointer is.
enum Owner : int { kOwnerNone = 0, kOwnerStatic = 1, kOwnerBody = 2, kOwnerTrigger = 3 };

struct BodyRec;

struct ColliderRec {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    enum class Kind { Unplaced, Static, Trigger, Child } kind = Kind::Unplaced;
    BodyRec* body = nullptr;  // Child: the body it is part of; Trigger: the body carrying it
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Static (a btRigidBody) or Trigger
    // Child: pose relative to the body's object, unscaled.
    Vec3 localPos;
    Quat localRot;
    // Static and Trigger: the pose last given to Bullet.
    Vec3 lastPos;
    Quat lastRot;
    bool refreshWanted = false;
    bool faultLogged = false;
};

struct BodyRec {
    RigidBody* component = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> children;
    bool shapeDirty = true;
    bool inWorld = false;
    // Settings as last given to Bullet.
    float mass = -1, drag = -1, angularDrag = -1;
    bool kinematic = false, gravity = true, fx = false, fy = false, fz = false;
    Vec3 com;
    BodyLayer layer = BodyLayer::Default;
    // Local pose of the object as last written by the world.
    Vec3 writtenPos;
    Quat writtenRot;
    bool written = false;
    bool noColliderLogged = false;
    // Vehicle chassis: they never sleep, and their drag acts on the horizontal speed only
    // (the world applies it), since Bullet's damping of the vertical speed at high drag
    // outweighs the raycast suspension and sinks the vehicle into the ground.
    bool neverSleeps = false;
};

// The Bullet damping for a drag (a decay rate per second).
float dampingFor(float drag);

enum class JointKind { Fixed, Point };

struct JointRec {
    JointKind kind = JointKind::Fixed;
    FixedJoint* fixed = nullptr;  // re-read every step when set
    Ref<RigidBody> a, b;          // b empty: the world
    // Point: pivots in each object's frame. Fixed: b's pose in a's frame, captured once.
    Vec3 pivotA, pivotB;
    Vec3 relPos;
    Quat relRot;
    bool captured = false;
    float breakForce = 0;
    bool broken = false;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* builtA = nullptr;
    BodyRec* builtB = nullptr;
    bool faultLogged = false;
};

// How a raycast vehicle is put together; filled in by the vehicle kit.
struct VehicleLayout {
    struct Wheel {
        Ref<Object> object;  // sits where the wheel centre is at rest; turned and spun to show the wheel
        bool steers = false;
        float radius = 0.4f;
    };
    std::vector<Wheel> wheels;
    float restLength = 0.3f;
    float stiffness = 20, compression = 4.4f, damping = 2.3f;
    float frictionSlip = 2, rollInfluence = 0.1f, maxSuspensionForce = 1e5f;
};

struct WheelRec {
    Ref<Object> object;
    Vec3 restPos;  // wheel centre at rest, in the chassis object's frame
    float radius = 0.4f;
};

class Raycaster;

struct VehicleRec {
    Ref<Component> owner;
    VehicleLayout layout;
    BodyRec* chassis = nullptr;
    std::unique_ptr<Raycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool inWorld = false;
    bool rebuild = true;
    Vec3 builtCom;  // the chassis centre of mass the wheels were placed for
    std::vector<WheelRec> wheels;
    // Per wheel, set by the controller before each step.
    std::vector<float> engineForce, brakeImpulse, steerRadians;
    ~VehicleRec();
};

class World {
public:
    explicit World(Engine& engine);
    ~World();

    Engine& engine() { return engine_; }
    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

    // Components.
    void add(RigidBody& b);
    void remove(RigidBody& b);
    void add(Collider& c);
    void remove(Collider& c);
    void refresh(Collider& c);
    JointRec* addJoint(std::unique_ptr<JointRec> j);
    void removeJoint(JointRec* j);
    VehicleRec* addVehicle(Component& owner, VehicleLayout layout);
    void removeVehicle(VehicleRec* v);

    // Brings Bullet up to date with the components (cheap when nothing changed).
    void ensureBuilt();
    void step();
    void setUnloading(bool u) { unloading_ = u; }

    // Queries.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, const QueryFilter& filter);
    bool sweepCapsule(Vec3 from, Vec3 to, float radius, float height, SweepHit& hit,
                      const QueryFilter& filter);
    Vec3 separateCapsule(Vec3 center, float radius, float height, const QueryFilter& filter);
    bool sweepSphere(Vec3 from, Vec3 to, float radius, SweepHit& hit, const QueryFilter& filter);
    Object* solidAt(Vec3 center, float radius, const QueryFilter& filter, float slack);
    std::vector<const RigidBody*> joinedBodies(const RigidBody& body) const;
    // Which collider and body a Bullet object (and compound child) stands for.
    ColliderRec* colliderFor(const btCollisionObject* o, int childIndex) const;
    BodyRec* bodyFor(const btCollisionObject* o) const;
    // The Bullet objects a filter passes through.
    using Ignored = std::vector<const btCollisionObject*>;
    static Ignored ignoredBy(const QueryFilter& filter);
    static bool passes(const btBroadphaseProxy* proxy, const QueryFilter& filter, const Ignored& ignored);

    PhysicsCounts counts();
    std::uint64_t steps() const { return steps_; }

    // Body pose helpers (the body frame sits at the centre of mass).
    static btTransform bodyTransformOf(const BodyRec& b);
    void teleport(BodyRec& b);

private:
    void reassign();
    void place(ColliderRec& c, ColliderRec::Kind kind, BodyRec* body);
    void unplace(ColliderRec& c);
    bool makeShape(ColliderRec& c);
    void buildBody(BodyRec& b);
    void addToWorld(BodyRec& b);
    void removeFromWorld(BodyRec& b);
    void syncSettings(BodyRec& b);
    void syncBefore();
    void writeBack();
    void syncJoints();
    void buildJoint(JointRec& j);
    void dropJoint(JointRec& j);
    void syncVehicles();
    void buildVehicle(VehicleRec& v);
    void dropVehicle(VehicleRec& v);
    void writeWheels(VehicleRec& v);
    void dropBodyDependents(BodyRec& b);
    void updateTriggers();
    void leave(ColliderRec& c, bool report);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<std::unique_ptr<JointRec>> joints_;
    std::vector<std::unique_ptr<VehicleRec>> vehicles_;
    std::vector<ColliderRec*> triggers_;
    // Overlapping pairs by collider serials (smaller first).
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<ColliderRec*, ColliderRec*>> pairs_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t steps_ = 0;
    bool dirty_ = false;
    bool unloading_ = false;
};

}  // namespace physics_detail
}  // namespace furrow
