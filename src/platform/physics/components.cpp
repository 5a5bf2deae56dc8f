// The physics components' side: joining and leaving the world, and the body
// operations game code calls between steps.

#include "platform/physics/fixed_joint.h"
#include "platform/physics/world.h"

namespace furrow {

using physics_detail::bt;
using physics_detail::fromBt;

namespace {
// Forces and velocities given straight after enabling must not be lost, so a body not yet in the
// world is built on the spot. ensureBuilt() does all pending work, so the record is looked up
// again afterwards. Null means the component is not registered or its body is still out.
btRigidBody* builtBody(RigidBody& b) {
    if (!b.record()) return nullptr;
    if (!b.record()->inWorld) physicsOf(b.engine()).world().ensureBuilt();
    auto* rec = b.record();
    return rec && rec->inWorld ? rec->body.get() : nullptr;
}
// Reading never triggers a build: until a step, query or setter has built the body, velocity()
// gives zero and inWorld() gives false.
const btRigidBody* builtBody(const RigidBody& b) {
    auto* rec = b.record();
    return rec && rec->inWorld ? rec->body.get() : nullptr;
}
}  // namespace

// ---- RigidBody ----

void RigidBody::onEnable() {
    // Adding just makes a record and marks the world dirty. The Bullet body comes later, so
    // colliders on the same object may be enabled before or after it.
    physicsOf(engine()).world().add(*this);
    registered_ = true;
}

void RigidBody::onDisable() {
    // The world's destructor clears this flag too, so a component that outlives the world stops
    // here.
    if (!registered_) return;
    registered_ = false;
    // Looks the service up instead of calling physicsOf(), which would create a new world during
    // shutdown.
    if (Physics* p = engine().service<Physics>()) p->world().remove(*this);
}

Vec3 RigidBody::velocity() const {
    const btRigidBody* b = builtBody(*this);
    return b ? fromBt(b->getLinearVelocity()) : Vec3{};
}

void RigidBody::setVelocity(Vec3 v) {
    if (btRigidBody* b = builtBody(*this); b && !isKinematic) {
        b->setLinearVelocity(bt(v));
        // Bullet does not integrate a sleeping body, so a new velocity would have no effect
        // without waking it.
        b->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    const btRigidBody* b = builtBody(*this);
    return b ? fromBt(b->getAngularVelocity()) : Vec3{};
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (btRigidBody* b = builtBody(*this); b && !isKinematic) {
        // Locked axes stay still whatever is asked.
        b->setAngularVelocity(bt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

float RigidBody::forwardSpeed() const {
    return dot(velocity(), object().forward());
}

void RigidBody::addForce(Vec3 f, ForceMode mode) {
    btRigidBody* b = builtBody(*this);
    if (!b || isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(bt(f));
            break;
        case ForceMode::Acceleration:
            // Turns an acceleration into a force by F = m * a: mass 2 and acceleration 3 give a
            // force of 6. The floor on mass matches the one the world applies.
            b->applyCentralForce(bt(f * std::max(mass, 1e-4f)));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(bt(f));
            break;
        case ForceMode::VelocityChange:
            // Goes straight into the velocity, so mass plays no part.
            b->setLinearVelocity(b->getLinearVelocity() + bt(f));
            break;
    }
    b->activate(true);
}

void RigidBody::addForceAtPosition(Vec3 f, Vec3 worldPoint) {
    btRigidBody* b = builtBody(*this);
    if (!b || isKinematic) return;
    // Bullet wants the point as an offset from the centre of mass in world axes, and derives the
    // torque from that offset.
    b->applyForce(bt(f), bt(worldPoint) - b->getCenterOfMassPosition());
    b->activate(true);
}

void RigidBody::addTorque(Vec3 t) {
    btRigidBody* b = builtBody(*this);
    if (!b || isKinematic) return;
    b->applyTorque(bt(t));
    b->activate(true);
}

Vec3 RigidBody::worldCenterOfMass() const {
    // Rotated and added by hand rather than with transformPoint(), because centerOfMass is not
    // scaled by the object.
    return object().position() + object().rotation() * centerOfMass;
}

bool RigidBody::inWorld() const {
    return builtBody(*this) != nullptr;
}

bool RigidBody::sleeping() const {
    const btRigidBody* b = builtBody(*this);
    return b && !b->isActive();
}

void RigidBody::wakeUp() {
    if (btRigidBody* b = builtBody(*this)) b->activate(true);
}

// ---- Collider ----

void Collider::onEnable() {
    physicsOf(engine()).world().add(*this);
    registered_ = true;
}

void Collider::onDisable() {
    if (!registered_) return;
    registered_ = false;
    if (Physics* p = engine().service<Physics>()) p->world().remove(*this);
}

RigidBody* Collider::attachedBody() const {
    return rec_ && rec_->body ? rec_->body->component : nullptr;
}

void Collider::refresh() {
    if (registered_)
        if (Physics* p = engine().service<Physics>()) p->world().refresh(*this);
}

// ---- FixedJoint ----

void FixedJoint::onEnable() {
    // The world takes ownership of the record; the component keeps a plain pointer, which the
    // world's destructor resets to null.
    auto j = std::make_unique<physics_detail::JointRec>();
    j->kind = physics_detail::JointKind::Fixed;
    j->fixed = this;
    rec_ = physicsOf(engine()).world().addJoint(std::move(j));
}

void FixedJoint::onDisable() {
    if (!rec_) return;
    if (Physics* p = engine().service<Physics>()) p->world().removeJoint(rec_);
    rec_ = nullptr;
}

bool FixedJoint::broken() const {
    return rec_ && rec_->broken;
}

}  // namespace furrow
