// Sphere sweeps, the solid a point lies in, and the bodies hitched to a body.

#include "physics_fixture.h"
#include "platform/physics/fixed_joint.h"

namespace furrow::physicstest {
namespace {

// Checks physics queries against small scenes whose coordinates are known: which solid a point
// lies in, where a swept sphere first stops, and which bodies hang together through fixed joints.
// The scenes come mostly from the fixture's helpers, and the expected numbers follow from box
// faces and radii. A QueryFilter changes what a query sees, either by passing over given bodies or
// by adding animals. The point cases rebuild the whole scene for each point, so no case depends on
// another.
struct SolidCase {
    const char* label;
    Vec3 at;
    const char* inside;  // nullptr: in the open
};

class SolidAtTest : public PhysicsTest, public ::testing::WithParamInterface<SolidCase> {};

// The scene mixes ground, a static box, a static sphere, a dynamic body and a trigger, so an
// expected nullptr means that none of them claims the point.
TEST_P(SolidAtTest, NamesTheColliderAPointLiesIn) {
    ground(0);
    staticBox("Bale", {0, 0.7f, 5}, {1.4f, 1.4f, 1.4f});
    Object& tree = engine.createObject("Crown");
    tree.setPosition({6, 4, 0});
    tree.addComponent<SphereCollider>().radius = 1.8f;
    boxBody("Cow", {-5, 0.7f, 0}, {0.8f, 1.4f, 2}, 400);
    zone("Gate", {0, 1, -5}, {4, 2, 1});
    // The cow's box is 1.4 high and centred at 0.7, so it already stands on the ground and this
    // step leaves it around the tested point.
    steps(1);
    const SolidCase& c = GetParam();
    // The point has a radius of 0.05, which matters close to a face. The bale's near face is at z
    // 5 - 0.7 = 4.3: a point at 4.2 reaches only 4.25 and is outside, while one at 4.33 is inside.
    Object* found = physics().solidAt(c.at, 0.05f);
    if (!c.inside) {
        EXPECT_EQ(found, nullptr) << c.label << " found " << (found ? found->name() : "");
        return;
    }
    ASSERT_NE(found, nullptr) << c.label;
    EXPECT_EQ(found->name(), c.inside) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Places, SolidAtTest,
                         ::testing::Values(SolidCase{"open air", {0, 2, 0}, nullptr},
                                           SolidCase{
                                               "a hand's width above the ground", {3, 0.1f, 0}, nullptr},
                                           SolidCase{"under the ground", {0, -0.5f, 0}, "Ground"},
                                           SolidCase{"the middle of a bale", {0, 0.7f, 5}, "Bale"},
                                           SolidCase{"just inside a bale's face", {0, 0.7f, 4.33f}, "Bale"},
                                           SolidCase{"just outside a bale's face", {0, 0.7f, 4.2f}, nullptr},
                                           SolidCase{"deep in a tree's crown", {6, 4.2f, 0.3f}, "Crown"},
                                           SolidCase{"inside a cow", {-5, 1, 0.5f}, "Cow"},
                                           SolidCase{"inside a trigger only", {0, 1, -5}, nullptr}));

TEST_F(PhysicsTest, SolidAtPassesTheBodiesItIsToldToIgnore) {
    RigidBody *tractor = nullptr, *plough = nullptr;
    boxBody("Tractor", {0, 1, 0}, {2, 2, 3}, 1200, &tractor);
    boxBody("Plough", {0, 1, -3}, {2, 1, 1}, 150, &plough);
    // There is no ground in this test, so with gravity on both bodies would fall away from the
    // queried points.
    tractor->useGravity = plough->useGravity = false;
    steps(1);
    QueryFilter filter;
    filter.ignore = tractor;
    EXPECT_EQ(physics().solidAt({0, 1, 0}, 0.05f, filter), nullptr);
    // Ignoring the tractor must not hide the plough, which is a separate body with no joint to it.
    ASSERT_NE(physics().solidAt({0, 1, -3}, 0.05f, filter), nullptr);
    // ignoreAlso adds to ignore; the tractor stays ignored as well.
    filter.ignoreAlso = {plough};
    EXPECT_EQ(physics().solidAt({0, 1, -3}, 0.05f, filter), nullptr);
}

TEST_F(PhysicsTest, ASphereSweepStopsAtTheFirstSolidAndAtOnceWhenStartedInOne) {
    ground(0);
    staticBox("Wall", {0, 2, 6}, {6, 4, 1});
    staticBox("Far Wall", {0, 2, 9}, {6, 4, 1});
    SweepHit hit;
    // No step is taken first, so the sweep has to find walls that were only just created. The
    // centre stops one radius before the face, at z 5, half of the 10 m path, giving a fraction of
    // 0.5. The shorter sweep to 4.9 brings the front to 5.4 and misses by 0.1.
    ASSERT_TRUE(physics().sweepSphere({0, 2, 0}, {0, 2, 10}, 0.5f, hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    // The sphere's front touches the wall's face at z = 5.5.
    EXPECT_NEAR(hit.fraction * 10, 5.0f, 0.05f);
    // The normal points from the wall back towards the sphere, against the direction of travel.
    EXPECT_TRUE(nearlyEqual(hit.normal, {0, 0, -1}, 1e-3f));
    // Short of the wall: clear.
    EXPECT_FALSE(physics().sweepSphere({0, 2, 0}, {0, 2, 4.9f}, 0.5f, hit));
    // Begun inside the wall: stopped where it starts.
    ASSERT_TRUE(physics().sweepSphere({0, 2, 6}, {0, 2, 0}, 0.5f, hit));
    EXPECT_EQ(hit.fraction, 0);
    EXPECT_EQ(hit.object->name(), "Wall");
}

TEST_F(PhysicsTest, JoinedBodiesFollowFixedJointsThroughAChain) {
    ground(0);
    RigidBody *tractor = nullptr, *cart = nullptr, *trailer = nullptr, *cow = nullptr;
    boxBody("Tractor", {0, 0.5f, 0}, {1.5f, 1, 3}, 1200, &tractor);
    Object& cartObject = boxBody("Cart", {0, 0.5f, -2.5f}, {1.5f, 1, 1.5f}, 200, &cart);
    Object& trailerObject = boxBody("Trailer", {0, 0.5f, -4.5f}, {1.5f, 1, 1.5f}, 200, &trailer);
    boxBody("Cow", {5, 0.5f, 0}, {1, 1, 2}, 400, &cow);
    // Each joint sits on the towed object and points forward, so a search starting from the
    // tractor has to follow joints from the connected body back to their owner.
    cartObject.addComponent<FixedJoint>().connectedBody = tractor;
    auto& hitch = trailerObject.addComponent<FixedJoint>();
    hitch.connectedBody = cart;
    steps(1);
    auto joined = physics().joinedBodies(*tractor);
    // The tractor itself is not part of the result. The order of the two is left open, hence the
    // searches below.
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_NE(std::find(joined.begin(), joined.end(), cart), joined.end());
    EXPECT_NE(std::find(joined.begin(), joined.end(), trailer), joined.end());
    EXPECT_TRUE(physics().joinedBodies(*cow).empty());
    // Unhitched: the trailer is no longer towed.
    hitch.setEnabled(false);
    steps(1);
    joined = physics().joinedBodies(*tractor);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0], cart);
}

// An animal's body: seen by the queries that ask for animals, and by nothing else. A tractor
// drives through it, a body falls through it, wheels and zones take no notice.
TEST_F(PhysicsTest, AnAnimalBodyIsSeenOnlyByTheQueriesThatAskForAnimals) {
    ground(0);
    Object& cow = engine.createObject("Cow");
    cow.setTag("Cow");
    cow.setPosition({0, 0, 0});
    auto& body = cow.addComponent<RigidBody>();
    // Kinematic, so neither gravity nor the tractor and bale can move the cow from the place the
    // later queries expect.
    body.isKinematic = true;
    body.layer = BodyLayer::Animal;
    auto& capsule = cow.addComponent<CapsuleCollider>();
    capsule.radius = 0.8f;
    capsule.height = 2;
    capsule.center = {0, 1, 0};
    TriggerLog* zoneLog = nullptr;
    zone("Field", {0, 1, 0}, {6, 2, 6}, &zoneLog);
    RigidBody* tractor = nullptr;
    Object& tractorObject = boxBody("Tractor", {-4, 1, 0}, {1.5f, 1, 1.5f}, 1200, &tractor);
    tractor->useGravity = false;
    RigidBody* bale = nullptr;
    Object& baleObject = boxBody("Bale", {0, 4, 0}, {0.6f, 0.6f, 0.6f}, 50, &bale);
    for (int i = 0; i < 100; ++i) {
        // Set again before each step to hold the speed: 100 steps of 0.02 s at 4 m/s take x from
        // -4 to 4.
        tractor->setVelocity({4, 0, 0});
        steps(1);
    }
    // Driven 8 m straight through where the cow stands, and the bale fell onto the ground.
    EXPECT_NEAR(tractorObject.position().x, 4, 0.1f);
    EXPECT_NEAR(baleObject.position().y, 0.3f, 0.05f);
    // The zone heard the tractor and the bale, never the cow.
    for (const std::string& line : zoneLog->lines) EXPECT_EQ(line.find("Cow"), std::string::npos) << line;
    // Without this the loop above would also pass on an empty log.
    EXPECT_FALSE(zoneLog->lines.empty());

    SweepHit hit;
    QueryFilter animals;
    animals.hitAnimals = true;
    EXPECT_FALSE(physics().sweepSphere({0, 1, -5}, {0, 1, 5}, 0.3f, hit));
    ASSERT_TRUE(physics().sweepSphere({0, 1, -5}, {0, 1, 5}, 0.3f, hit, animals));
    EXPECT_EQ(hit.object, &cow);
    // The capsule's radius and the sphere's are both taken off the 5 m to the cow's axis, leaving
    // 3.9 m of travel.
    EXPECT_NEAR(hit.fraction * 10, 5 - 0.8f - 0.3f, 0.05f);
    EXPECT_EQ(physics().solidAt({0, 1, 0}, 0.1f), nullptr);
    EXPECT_EQ(physics().solidAt({0, 1, 0}, 0.1f, animals), &cow);
    // This capsule's centre is 0.5 m from the cow's axis, inside its 0.8 m radius, and still it
    // gets no push.
    EXPECT_EQ(physics().separateCapsule({0.5f, 1, 0}, 0.3f, 1.5f).length(), 0.f);
}

}  // namespace
}  // namespace furrow::physicstest
