// Ray casts against the ground and colliders, and fixed joints between bodies.

#include "physics_fixture.h"
#include "platform/physics/fixed_joint.h"

namespace furrow::physicstest {
namespace {

// No step is run before casting, so a new collider must be visible to rays at once. The ground has
// no RigidBody, which is why the hit's body is null.
TEST_F(PhysicsTest, ARayHitsTheGroundWithTheRightPointAndNormal) {
    Object& g = ground(1.5f);
    RayHit hit;
    ASSERT_TRUE(physics().raycast({3, 10, -4}, {0, -1, 0}, 100, hit));
    EXPECT_TRUE(nearlyEqual(hit.point, {3, 1.5f, -4}, 1e-4f));
    EXPECT_TRUE(nearlyEqual(hit.normal, {0, 1, 0}, 1e-5f));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    EXPECT_EQ(hit.object, &g);
    EXPECT_EQ(hit.body, nullptr);
    // A slanting ray meets the ground where the line does.
    ASSERT_TRUE(physics().raycast({0, 4.5f, 0}, {1, -1, 0}, 100, hit));
    // The direction is not of unit length. Falling 3 m from 4.5 to 1.5 also carries the ray 3 m
    // along x.
    EXPECT_TRUE(nearlyEqual(hit.point, {3, 1.5f, 0}, 1e-3f));
    // Too short, or pointing up: no hit.
    EXPECT_FALSE(physics().raycast({0, 10, 0}, {0, -1, 0}, 8, hit));
    // The ground is 8.5 m below the first ray's start, just past its 8 m reach.
    EXPECT_FALSE(physics().raycast({0, 10, 0}, {0, 1, 0}, 100, hit));
}

// The tilt turns the plane about its own origin, so the vertical ray through that point still
// meets it at height 0 and the normal alone changes.
TEST_F(PhysicsTest, ATiltedGroundFacesItsObjectsUp) {
    Object& g = ground(0);
    g.setRotation(Quat::euler(0, 0, 30));
    RayHit hit;
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_TRUE(nearlyEqual(hit.normal, g.up(), 1e-4f));
    EXPECT_TRUE(nearlyEqual(hit.point, {0, 0, 0}, 1e-3f));
}

// Along the ray the near faces are the gate's at z = 0.75, the cow's at 2.5 and the wall's at
// 4.75. The three casts pick out one each: triggers are skipped by default, and ignoring the cow's
// body exposes the wall.
TEST_F(PhysicsTest, ARayReportsTheNearestColliderAndItsBody) {
    ground(0);
    staticBox("Wall", {0, 1, 5}, {4, 2, 0.5f});
    RigidBody* body = nullptr;
    Object& cow = boxBody("Enemy", {0, 1, 3}, {1, 1, 1}, 1, &body);
    body->isKinematic = true;
    zone("Gate", {0, 1, 1}, {2, 2, 0.5f});
    RayHit hit;
    ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.object, &cow);
    EXPECT_EQ(hit.body, body);
    EXPECT_TRUE(nearlyEqual(hit.point, {0, 1, 2.5f}, 1e-3f));
    EXPECT_TRUE(nearlyEqual(hit.normal, {0, 0, -1}, 1e-4f));

    QueryFilter withTriggers;
    withTriggers.hitTriggers = true;
    ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 20, hit, withTriggers));
    EXPECT_EQ(hit.object->name(), "Gate");

    QueryFilter pastCow;
    pastCow.ignore = body;
    ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 20, hit, pastCow));
    EXPECT_EQ(hit.object->name(), "Wall");
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
}

TEST_F(PhysicsTest, AFixedJointHoldsTwoBodiesTogether) {
    ground(0);
    RigidBody *tractorBody = nullptr, *toolBody = nullptr;
    Object& tractor = boxBody("Tractor", {0, 0.5f, 0}, {1.5f, 1, 3}, 1200, &tractorBody);
    // The tool's underside is at 0.6 and a 0.2 m gap parts it from the tractor, so the joint alone
    // holds it up.
    Object& tool = boxBody("Plough", {0, 0.8f, -2.2f}, {1.5f, 0.4f, 1}, 150, &toolBody);
    auto& joint = tool.addComponent<FixedJoint>();
    joint.connectedBody = tractorBody;  // set after adding, as the game hitches a tool
    steps(1);
    EXPECT_EQ(physics().counts().joints, 1u);
    // Measured in the tractor's own frame, where it stays constant if the pair moves as one.
    Vec3 offset = tractor.inverseTransformPoint(tool.position());

    // The tool hangs in the air behind the tractor and is dragged along a curve.
    for (int i = 0; i < 150; ++i) {
        // Set anew before each step so that friction cannot slow the tractor and its velocity
        // follows its heading as it turns.
        tractorBody->setVelocity(tractor.forward() * 4);
        tractorBody->setAngularVelocity({0, 0.5f, 0});
        steps(1);
    }
    EXPECT_GT(distance(tractor.position(), {0, 0.5f, 0}), 4.f);
    EXPECT_TRUE(nearlyEqual(tractor.inverseTransformPoint(tool.position()), offset, 0.03f));
    Quat rel = tractor.rotation().inverse() * tool.rotation();
    // Both started unturned, so w should stay near 1; 0.999 allows about 5 degrees. The sign is
    // dropped because q and -q are the same rotation.
    EXPECT_GT(std::fabs(rel.w), 0.999f);
    EXPECT_GT(tool.position().y, 0.5f);  // held up, not lying on the ground

    // Unhitched, it drops.
    joint.setEnabled(false);
    // Counted before a step: disabling the joint removes it at once.
    EXPECT_EQ(physics().counts().joints, 0u);
    steps(100);
    EXPECT_NEAR(tool.position().y, 0.2f, 0.03f);
}

// Without the joint, 2 s of gravity would take the sign almost 20 m down.
TEST_F(PhysicsTest, AFixedJointWithoutAConnectedBodyHoldsItsBodyInTheWorld) {
    RigidBody* body = nullptr;
    Object& sign = boxBody("Sign", {2, 3, 0}, {1, 1, 0.1f}, 5, &body);
    sign.addComponent<FixedJoint>();
    steps(100);
    EXPECT_TRUE(nearlyEqual(sign.position(), {2, 3, 0}, 0.01f));
}

TEST_F(PhysicsTest, AJointPushedBeyondItsBreakForceGivesWayForGood) {
    RigidBody *anchor = nullptr, *load = nullptr;
    boxBody("Hook", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1, &anchor);
    anchor->isKinematic = true;
    Object& crate = boxBody("Crate", {0, 4, 0}, {1, 1, 1}, 10, &load);
    auto& joint = crate.addComponent<FixedJoint>();
    joint.connectedBody = anchor;
    joint.breakForce = 500;  // holds its own weight (98 N), not a heavy load
    steps(50);
    EXPECT_FALSE(joint.broken());
    EXPECT_NEAR(crate.position().y, 4, 0.02f);
    // At 100 kg the crate weighs 981 N, nearly twice the break force.
    load->mass = 100;
    steps(50);
    EXPECT_TRUE(joint.broken());
    EXPECT_LT(crate.position().y, 2.f);
    // A load the joint held before must not mend it.
    load->mass = 10;
    steps(10);
    EXPECT_TRUE(joint.broken());
}

// The fault is logged and no joint is created, so the world has nothing half-attached.
TEST_F(PhysicsTest, AJointWithoutItsOwnBodySaysSo) {
    Object& post = engine.createObject("Post");
    post.addComponent<FixedJoint>();
    steps(2);
    EXPECT_TRUE(engine.log().contains("Post (FixedJoint): no RigidBody on its object"));
    EXPECT_EQ(physics().counts().joints, 0u);
}

}  // namespace
}  // namespace furrow::physicstest
