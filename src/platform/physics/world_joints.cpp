// Joints between bodies: rebuilt whenever one of their bodies rejoins the world.

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "platform/core/time.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/world.h"

namespace furrow::physics_detail {

// Holds the joint records and keeps a Bullet constraint for a record while the bodies it names are
// in the world. A record starts without a constraint; syncJoints compares it with its bodies and
// calls dropJoint or buildJoint as needed, and a dropped record stays listed so it can be built
// again. The builtA and builtB pointers tell syncJoints which body records the live constraint was
// made from. Records sit behind unique_ptr, so the pointer returned here survives growth of the
// list, until removeJoint.
JointRec* World::addJoint(std::unique_ptr<JointRec> j) {
    JointRec* p = j.get();
    joints_.push_back(std::move(j));
    return p;
}

void World::removeJoint(JointRec* j) {
    if (!j) return;
    dropJoint(*j);
    std::erase_if(joints_, [j](const std::unique_ptr<JointRec>& u) { return u.get() == j; });
}

void World::dropJoint(JointRec& j) {
    // Bullet keeps a raw pointer to the constraint, so it must leave the world before the reset
    // frees it.
    if (j.constraint) dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.builtA = j.builtB = nullptr;
}

void World::syncJoints() {
    for (auto& jp : joints_) {
        JointRec& j = *jp;
        if (j.fixed) {
            RigidBody* a = j.fixed->object().getComponent<RigidBody>();
            RigidBody* b = j.fixed->connectedBody.get();
            if (j.a.get() != a || j.b.get() != b) {
                // A new pair: hold them as they are now.
                dropJoint(j);
                j.a = a;
                j.b = b;
                // Makes the next build measure the new pair's pose instead of reusing the old
                // pair's.
                j.captured = false;
                j.broken = false;
            }
            j.breakForce = j.fixed->breakForce;
            if (!a && !j.faultLogged) {
                engine_.log().error(j.fixed->describeForLog() +
                                    ": no RigidBody on its object; the joint holds nothing");
                j.faultLogged = true;
            }
        }
        BodyRec* a = j.a ? j.a->record() : nullptr;
        BodyRec* b = j.b ? j.b->record() : nullptr;
        // An empty b stands for the world and needs no record, while a named b must itself be in
        // the world.
        bool ready = a && a->inWorld && (!j.b || (b && b->inWorld)) && a != b && !j.broken;
        if (j.constraint && (j.builtA != a || j.builtB != b || !ready)) dropJoint(j);
        if (!j.constraint && ready) buildJoint(j);
    }
}

void World::buildJoint(JointRec& j) {
    BodyRec* a = j.a->record();
    BodyRec* b = j.b ? j.b->record() : nullptr;
    const Object& oa = a->component->object();
    Vec3 comA = a->com;
    if (j.kind == JointKind::Fixed) {
        // Measured once, so a rebuild restores the first pose instead of freezing in any drift
        // since then.
        if (!j.captured) {
            Quat ra = oa.rotation();
            if (b) {
                const Object& ob = b->component->object();
                j.relPos = ra.inverse() * (ob.position() - oa.position());
                j.relRot = (ra.inverse() * ob.rotation()).normalized();
            } else {
                j.relPos = oa.position();
                j.relRot = ra;
            }
            j.captured = true;
        }
        std::unique_ptr<btFixedConstraint> c;
        if (b) {
            // Frame in A: where B's centre of mass sits, seen from A's centre of mass.
            btTransform frameA = btTransform(btQuaternion::getIdentity(), bt(-comA)) *
                                 bt(j.relPos, j.relRot) *
                                 btTransform(btQuaternion::getIdentity(), bt(b->com));
            // With no rotation, relPos (0, 0, -2), comA (0, 0.5, 0) and B's com (0, 0.2, 0),
            // frameA's origin is (0, -0.3, -2). B's own frame is identity because its Bullet
            // origin is its centre of mass.
            c = std::make_unique<btFixedConstraint>(*a->body, *b->body, frameA, btTransform::getIdentity());
        } else {
            btTransform frameWorld =
                bt(j.relPos, j.relRot) * btTransform(btQuaternion::getIdentity(), bt(comA));
            c = std::make_unique<btFixedConstraint>(*a->body, btTypedConstraint::getFixedBody(),
                                                    btTransform::getIdentity(), frameWorld);
        }
        // Stiff: a tool hitched 2 m behind a tractor must not sag under its weight.
        for (int axis = 0; axis < 6; ++axis) {
            c->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
            c->setParam(BT_CONSTRAINT_STOP_CFM, 0.f, axis);
        }
        j.constraint = std::move(c);
    } else {
        // Pivots are given in object space but Bullet measures from the centre of mass: pivot (0,
        // 1, 0) with com (0, 0.4, 0) becomes (0, 0.6, 0).
        btVector3 pivotA = bt(j.pivotA - comA);
        std::unique_ptr<btPoint2PointConstraint> p;
        if (b)
            p = std::make_unique<btPoint2PointConstraint>(*a->body, *b->body, pivotA, bt(j.pivotB - b->com));
        else
            p = std::make_unique<btPoint2PointConstraint>(*a->body, pivotA);
        // Chains of light links between heavy bodies stretch with the default softness.
        p->m_setting.m_tau = 0.8f;
        p->setOverrideNumSolverIterations(40);
        j.constraint = std::move(p);
    }
    // Bullet compares impulses, so the force is multiplied by the step time; zero or less leaves
    // Bullet's default threshold.
    if (j.breakForce > 0)
        j.constraint->setBreakingImpulseThreshold(static_cast<btScalar>(j.breakForce * Time::kFixedStep));
    // The true flag turns off collision between the two linked bodies.
    dynamics_->addConstraint(j.constraint.get(), true);
    a->body->activate(true);
    if (b) b->body->activate(true);
    j.builtA = a;
    j.builtB = b;
}

}  // namespace furrow::physics_detail
