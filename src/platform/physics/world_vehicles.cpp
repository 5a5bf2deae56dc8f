// Raycast vehicles: a chassis body on wheels that are rays with springs.

#include <cmath>
#include <numbers>

#include "platform/physics/world.h"

namespace furrow::physics_detail {

// Wheels stand on the static world and on bodies, never on triggers, rope links or their own chassis.
class Raycaster : public btVehicleRaycaster {
public:
    Raycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    // A null return tells the vehicle that this wheel has no ground under it.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* chassis;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* c)
                : ClosestRayResultCallback(a, b), chassis(c) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // Without this a wheel's ray could stop at the chassis it belongs to.
                if (proxy->m_clientObject == chassis) return false;
                return (proxy->m_collisionFilterGroup & (kStatic | kBody)) != 0;
            }
        } cb(from, to, &chassis_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        // Only rigid bodies can carry a wheel. If the nearest hit is another kind of collision
        // object, the ray counts as a miss, even with a body behind it.
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (!body) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
};

VehicleRec::~VehicleRec() = default;

// Only records the owner and layout; syncVehicles builds the Bullet vehicle later. Each record has
// its own allocation, so the returned pointer stays valid while the list grows, until
// removeVehicle.
VehicleRec* World::addVehicle(Component& owner, VehicleLayout layout) {
    auto v = std::make_unique<VehicleRec>();
    v->owner = &owner;
    v->layout = std::move(layout);
    VehicleRec* p = v.get();
    vehicles_.push_back(std::move(v));
    return p;
}

void World::removeVehicle(VehicleRec* v) {
    if (!v) return;
    dropVehicle(*v);
    std::erase_if(vehicles_, [v](const std::unique_ptr<VehicleRec>& u) { return u.get() == v; });
}

// Undoes buildVehicle and can be called on a record that was never built. The action leaves the
// world before the vehicle is destroyed, and the vehicle goes before the raycaster it points to.
// The chassis gets back the damping that follows from its drag.
void World::dropVehicle(VehicleRec& v) {
    if (v.inWorld) dynamics_->removeAction(v.vehicle.get());
    v.inWorld = false;
    v.vehicle.reset();
    v.raycaster.reset();
    if (v.chassis) {
        v.chassis->neverSleeps = false;
        if (v.chassis->body)
            v.chassis->body->setDamping(dampingFor(v.chassis->drag), v.chassis->body->getAngularDamping());
    }
    v.chassis = nullptr;
}

void World::syncVehicles() {
    for (auto& vp : vehicles_) {
        VehicleRec& v = *vp;
        Component* owner = v.owner.get();
        RigidBody* rb = owner ? owner->object().getComponent<RigidBody>() : nullptr;
        BodyRec* chassis = rb ? rb->record() : nullptr;
        // A built vehicle has a chassis, so if the owner's body is gone the first comparison is
        // already true and the null chassis is not read. A moved centre of mass forces a rebuild
        // because the wheel connections were measured from it.
        if (v.vehicle && (v.chassis != chassis || v.rebuild || chassis->com != v.builtCom)) dropVehicle(v);
        bool want = owner && owner->object().activeInHierarchy() && chassis && chassis->inWorld &&
                    !chassis->kinematic;
        if (want && !v.vehicle) {
            v.chassis = chassis;
            buildVehicle(v);
        }
        // A vehicle that is merely unwanted for now, for example while its chassis is kinematic,
        // leaves the world but stays built, and is added again later.
        if (v.vehicle && want != v.inWorld) {
            if (want)
                dynamics_->addAction(v.vehicle.get());
            else
                dynamics_->removeAction(v.vehicle.get());
            v.inWorld = want;
        }
        if (v.vehicle && v.inWorld) {
            for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
                auto k = static_cast<std::size_t>(i);
                // The arrays are indexed by Bullet's wheel number; buildVehicle gives them one
                // entry for each wheel it added.
                v.vehicle->applyEngineForce(v.engineForce[k], i);
                v.vehicle->setBrake(v.brakeImpulse[k], i);
                v.vehicle->setSteeringValue(v.steerRadians[k], i);
            }
        }
    }
}

void World::buildVehicle(VehicleRec& v) {
    v.rebuild = false;
    BodyRec& c = *v.chassis;
    c.neverSleeps = true;
    // Bullet does not move a sleeping body, so the chassis must stay awake for the wheel forces to
    // act.
    c.body->forceActivationState(DISABLE_DEACTIVATION);
    // Linear damping is off while the vehicle exists; dropVehicle restores it.
    c.body->setDamping(0, c.body->getAngularDamping());
    const VehicleLayout& s = v.layout;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = s.stiffness;
    tuning.m_suspensionCompression = s.compression;
    tuning.m_suspensionDamping = s.damping;
    // Bullet takes the travel in centimetres: a rest length of 0.3 m gives 30.
    tuning.m_maxSuspensionTravelCm = s.restLength * 100.f;
    tuning.m_frictionSlip = s.frictionSlip;
    tuning.m_maxSuspensionForce = s.maxSuspensionForce;
    v.raycaster = std::make_unique<Raycaster>(*dynamics_, *c.body);
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, c.body.get(), v.raycaster.get());
    // Axis numbers for right, up and forward: x, y and z.
    v.vehicle->setCoordinateSystem(0, 1, 2);
    const Object& chassisObject = c.component->object();
    Quat inv = chassisObject.rotation().inverse();
    v.wheels.clear();
    for (const VehicleLayout::Wheel& w : s.wheels) {
        Object* wo = w.object.get();
        // A missing wheel object is skipped, so wheel numbers count the wheels added, not the
        // layout's entries. If the second of four is gone, the last one is number 2.
        if (!wo) continue;
        WheelRec rec;
        rec.object = wo;
        rec.restPos = inv * (wo->position() - chassisObject.position());
        rec.radius = w.radius;
        // Bullet places wheels relative to the centre of mass, and the suspension hangs down from
        // the connection point. With the wheel resting at y -0.4, the centre of mass at 0 and a
        // rest length of 0.3, the connection lies at -0.1.
        btVector3 connection = bt(rec.restPos - c.com + Vec3::up() * s.restLength);
        btWheelInfo& info = v.vehicle->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                s.restLength, w.radius, tuning, w.steers);
        info.m_rollInfluence = s.rollInfluence;
        v.wheels.push_back(rec);
    }
    std::size_t n = v.wheels.size();
    v.engineForce.assign(n, 0);
    v.brakeImpulse.assign(n, 0);
    v.steerRadians.assign(n, 0);
    v.vehicle->resetSuspension();
    v.builtCom = c.com;
    v.inWorld = false;
}

// Needs a built vehicle, since both the chassis and the Bullet vehicle are used unchecked.
void World::writeWheels(VehicleRec& v) {
    const Object& chassis = v.chassis->component->object();
    Quat r = chassis.rotation();
    for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
        Object* wo = v.wheels[static_cast<std::size_t>(i)].object.get();
        if (!wo) continue;
        v.vehicle->updateWheelTransform(i, false);
        const btWheelInfo& info = v.vehicle->getWheelInfo(i);
        constexpr float kDeg = 180.f / std::numbers::pi_v<float>;
        Quat steer = Quat::axisAngle(Vec3::up(), info.m_steering * kDeg);
        // The roll angle keeps growing as the car drives; the remainder keeps it small, so 765
        // degrees becomes 45.
        Quat spin = Quat::axisAngle(Vec3::right(), std::fmod(info.m_rotation * kDeg, 360.f));
        wo->setPosition(fromBt(info.m_worldTransform.getOrigin()));
        // Read from the right: the wheel rolls about its axle, is then steered about the chassis's
        // up axis, and then follows the chassis. With steer and spin swapped, the steering axis
        // would turn with the rolling wheel.
        wo->setRotation(r * steer * spin);
    }
}

}  // namespace furrow::physics_detail
