// Rigid bodies: drag as Bullet applies it, kinematic bodies, resting contact,
// teleports, rotation locks, the centre of mass, faults, leaving the world and
// determinism.

#include <cmath>

#include "physics_fixture.h"

namespace furrow::physicstest {
namespace {

// Bullet keeps (1 - d)^dt of the speed each step, with d = 1 - e^-drag: the speed falls
// by r = e^(-drag * dt) per step and the body then moves v * dt. From v0 the steps
// add up to v0 * dt * r / (1 - r).
double coastDistance(double v0, double drag, double dt) {
    // The inner terms cancel to e^-drag, so r is e^(-drag * dt). With drag 5 and dt 0.02, r =
    // 0.9048 and 10 m/s coasts 0.181 / 0.0952 = 1.90 m. The drag must be above zero: at zero r is
    // 1 and the division below fails.
    double r = std::pow(1.0 - (1.0 - std::exp(-drag)), dt);
    return v0 * dt * r / (1.0 - r);
}

// The label becomes the test's name suffix and is also how the fixture's PrintTo shows a failing
// case.
struct DragCase {
    const char* label;
    float drag;
    int steps;
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

// Gravity is off and the box hangs at y = 10, so damping alone changes its speed. The settings
// take a step to apply before the velocity is set, and the start position is read after that step.
TEST_P(DragTest, ACoastingBodyCoversTheDistanceBulletsDampingPredicts) {
    RigidBody* body = nullptr;
    Object& box = boxBody("Tractor", {0, 10, 0}, {1, 1, 1}, 1200, &body);
    body->useGravity = false;
    body->drag = GetParam().drag;
    steps(1);
    const float v0 = 10;
    body->setVelocity({0, 0, v0});
    double start = box.position().z;
    steps(GetParam().steps);
    double dt = 0.02;
    // Over n steps: v0 * dt * (r + r^2 + ... + r^n).
    double r = std::exp(-GetParam().drag * dt);
    // Without drag r is 1 and the series formula would be 0 / 0, so that case uses plain v * t: 10
    // * 0.02 * 50 = 10 m. The released case comes to about 19.8 m in 100 steps.
    double predicted =
        r < 1 ? v0 * dt * r * (1 - std::pow(r, GetParam().steps)) / (1 - r) : v0 * dt * GetParam().steps;
    double moved = box.position().z - start;
    EXPECT_NEAR(moved, predicted, predicted * 0.005) << "drag " << GetParam().drag;
    double speedNow = v0 * std::pow(r, GetParam().steps);
    // After 300 steps at drag 5 the predicted speed is 10 * e^-30, practically zero. A relative
    // tolerance alone would vanish there, hence the fixed 0.01.
    EXPECT_NEAR(body->velocity().z, speedNow, 0.01 + speedNow * 0.005);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{"braked", 5, 300}, DragCase{"released", 0.01f, 100},
                                           DragCase{"none", 0, 50}),
                         [](const auto& test) { return std::string(test.param.label); });

// Ten seconds at drag 5 leave practically no speed, so the body should have covered nearly the
// whole infinite sum without passing it. The box starts at z = 0, so its z is the distance itself.
TEST_F(PhysicsTest, ABrakedBodyStopsWithinTheWholeCoastingDistance) {
    RigidBody* body = nullptr;
    Object& box = boxBody("Tractor", {0, 10, 0}, {1, 1, 1}, 1200, &body);
    body->useGravity = false;
    body->drag = 5;
    steps(1);
    body->setVelocity({0, 0, 10});
    steps(500);
    double total = coastDistance(10, 5, 0.02);
    EXPECT_NEAR(total, 1.9016, 0.001);  // about 2 m from 10 m/s
    EXPECT_LE(box.position().z, total + 1e-3);
    EXPECT_GT(box.position().z, total * 0.995);
    EXPECT_LT(body->velocity().length(), 1e-3f);
}

TEST_F(PhysicsTest, AKinematicBodyHoldsStillUnderGravityWhileADynamicOneFalls) {
    RigidBody *parked = nullptr, *loose = nullptr;
    Object& a = boxBody("Parked", {0, 5, 0}, {1, 1, 1}, 1000, &parked);
    Object& b = boxBody("Loose", {5, 5, 0}, {1, 1, 1}, 1000, &loose);
    parked->isKinematic = true;
    steps(50);
    // Compared exactly: a kinematic body's pose must not pick up even rounding drift from the
    // simulation.
    EXPECT_EQ(a.position(), (Vec3{0, 5, 0}));
    // One second of free fall from rest: about 4.9 m.
    EXPECT_NEAR(b.position().y, 5 - 0.5 * 9.81, 0.15);
    EXPECT_EQ(physics().counts().kinematicBodies, 1u);
}

// The box is 2 m tall, so its underside starts 2 m up and its centre should settle at 1 m. The
// fall takes about 0.64 s of the 3 s; the rest is time to settle and fall asleep, which the last
// check needs.
TEST_F(PhysicsTest, ABodyComesToRestOnTheGround) {
    ground(0);
    Object& box = boxBody("Crate", {0, 3, 0}, {1, 2, 1});
    steps(150);
    EXPECT_NEAR(box.position().y, 1.0f, 0.02f);
    // Landing flat at 6 m/s leaves it where it fell, upright.
    EXPECT_NEAR(box.position().x, 0, 0.01f);
    EXPECT_NEAR(box.position().z, 0, 0.01f);
    EXPECT_GT(box.up().y, 0.9999f);
    EXPECT_TRUE(box.getComponent<RigidBody>()->sleeping());
}

TEST_F(PhysicsTest, MovingTheObjectOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
    ground(0);
    RigidBody* body = nullptr;
    Object& tractor = boxBody("Tractor", {0, 0.5f, 0}, {1, 1, 1}, 1, &body);
    steps(20);
    ASSERT_NEAR(tractor.position().y, 0.5f, 0.02f);
    // A reset lifts it by 2 units.
    tractor.setPosition(tractor.position() + Vec3{0, 2, 0});
    steps(1);
    // One step of falling from the lifted height of about 2.5 costs only a few millimetres. A body
    // that ignored the move would have put the object back at 0.5.
    EXPECT_GT(tractor.position().y, 2.4f);
    steps(100);
    EXPECT_NEAR(tractor.position().y, 0.5f, 0.02f);

    // Moved while sliding: it carries on from the new spot.
    body->useGravity = false;
    // Raised well clear of the ground, so that friction cannot slow the slide.
    tractor.setPosition({0, 5, 0});
    steps(1);
    body->setVelocity({3, 0, 0});
    steps(1);
    tractor.setPosition({20, 5, 0});
    steps(10);
    // Ten steps at 3 m/s from the new spot give 20.6. The 0.06 m covered before the move is not
    // carried over.
    EXPECT_NEAR(tractor.position().x, 20 + 3 * 0.02f * 10, 0.01f);
}

// The ray casts ask the physics world where the body is, not the object. There is no ground here,
// so the second ray must hit nothing: the body has left its old place.
TEST_F(PhysicsTest, MovingTheObjectOfAKinematicBodyMovesTheBody) {
    RigidBody* body = nullptr;
    Object& gate = boxBody("Gate", {0, 0, 0}, {1, 1, 1}, 1, &body);
    body->isKinematic = true;
    steps(1);
    gate.setPosition({10, 0, 0});
    steps(1);
    RayHit hit;
    ASSERT_TRUE(physics().raycast({10, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object, &gate);
    EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
}

// The centres start 1.6 m apart and the boxes touch at 1 m, so contact comes after about 15 of the
// 50 moves. The blade ends at x = 2.
TEST_F(PhysicsTest, AKinematicBodyPushesDynamicOnes) {
    ground(0);
    RigidBody* pusher = nullptr;
    Object& blade = boxBody("Blade", {0, 0.5f, 0}, {1, 1, 3}, 1, &pusher);
    pusher->isKinematic = true;
    Object& crate = boxBody("Crate", {1.6f, 0.5f, 0});
    steps(10);
    for (int i = 0; i < 50; ++i) {
        blade.translate({0.04f, 0, 0});
        steps(1);
    }
    // Touching boxes are 1 m apart, so 0.9 allows a little overlap but not the blade passing
    // through the crate.
    EXPECT_GT(crate.position().x, blade.position().x + 0.9f);
    EXPECT_GT(crate.position().x, 2.5f);
}

struct FreezeCase {
    const char* label;
    bool x, y, z;
};

class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// Gravity and angular drag are off, so spin is lost to the locks alone.
TEST_P(FreezeTest, FrozenAxesDoNotTurn) {
    RigidBody* body = nullptr;
    Object& box = boxBody("Cow", {0, 5, 0}, {1, 1, 1}, 1, &body);
    body->useGravity = false;
    body->angularDrag = 0;
    body->freezeRotationX = GetParam().x;
    body->freezeRotationY = GetParam().y;
    body->freezeRotationZ = GetParam().z;
    steps(1);
    body->setAngularVelocity({1, 1, 1});
    steps(10);
    Vec3 w = body->angularVelocity();
    // Checked both ways: a frozen axis must read exactly zero and a free one must still turn.
    EXPECT_EQ(w.x == 0, GetParam().x);
    EXPECT_EQ(w.y == 0, GetParam().y);
    EXPECT_EQ(w.z == 0, GetParam().z);
    if (GetParam().x && GetParam().z && !GetParam().y) {
        // Only yaw is free: it stays upright.
        EXPECT_NEAR(box.up().y, 1, 1e-5f);
        // Ten steps at 1 rad/s turn the box by 0.2 rad, which gives forward an x of about 0.2.
        EXPECT_GT(std::fabs(box.forward().x), 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, FreezeTest,
                         ::testing::Values(FreezeCase{"none", false, false, false},
                                           FreezeCase{"upright", true, false, true},
                                           FreezeCase{"all", true, true, true},
                                           FreezeCase{"y", false, true, false}),
                         [](const auto& test) { return std::string(test.param.label); });

// The centre of mass is set 1 m ahead of the origin. The body must turn about that point, which
// stays put while the origin circles it.
TEST_F(PhysicsTest, ABodyTurnsAboutItsCentreOfMass) {
    RigidBody* body = nullptr;
    Object& tractor = boxBody("Tractor", {0, 5, 0}, {2, 1, 4}, 1, &body);
    body->useGravity = false;
    body->angularDrag = 0;
    body->centerOfMass = {0, 0, 1};
    steps(1);
    EXPECT_EQ(tractor.position(), (Vec3{0, 5, 0}));  // setting it does not move the object
    Vec3 pivot = body->worldCenterOfMass();
    EXPECT_TRUE(nearlyEqual(pivot, {0, 5, 1}, 1e-5f));
    body->setAngularVelocity({0, 1.5f, 0});
    steps(50);
    EXPECT_TRUE(nearlyEqual(body->worldCenterOfMass(), pivot, 2e-3f));
    // The object's origin swings round the centre of mass, 1 m away.
    EXPECT_NEAR(distance(tractor.position(), pivot), 1, 2e-3f);
    // Fifty steps at 1.5 rad/s make 1.5 rad, so the origin ends about 2 * sin(0.75) = 1.36 m from
    // where it began.
    EXPECT_GT(distance(tractor.position(), {0, 5, 0}), 0.5f);
}

TEST_F(PhysicsTest, ABodyWithoutAColliderSaysSoAndTouchesNothing) {
    ground(0);
    Object& ghost = engine.createObject("Ghost");
    ghost.setPosition({0, 2, 0});
    auto& body = ghost.addComponent<RigidBody>();
    steps(50);
    EXPECT_TRUE(engine.log().contains("Ghost (RigidBody): the body has no collider"));
    // About 4.9 m of free fall from y = 2. It still moves as a body; it just has nothing to
    // collide with.
    EXPECT_LT(ghost.position().y, -1.5f);  // fell through the ground
    RayHit hit;
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Ground");
    // A collider added later gives it a shape.
    ghost.setPosition({0, 2, 0});
    // Clears the speed of roughly 10 m/s gathered in the fall, which a moved body would otherwise
    // keep.
    body.setVelocity({});
    ghost.addComponent<BoxCollider>();
    steps(100);
    EXPECT_NEAR(ghost.position().y, 0.5f, 0.02f);
}

// The shelf's top is at 2.1, so the crate rests with its centre at 2.6. Taking the shelf away must
// set the resting crate falling again, not leave it hanging.
TEST_F(PhysicsTest, DeactivatedOrDestroyedBodiesAndCollidersLeaveTheWorld) {
    ground(0);
    Object& shelf = staticBox("Shelf", {0, 2, 0}, {2, 0.2f, 2});
    Object& crate = boxBody("Crate", {0, 2.6f, 0});
    steps(50);
    ASSERT_NEAR(crate.position().y, 2.6f, 0.02f);
    shelf.setActive(false);
    steps(100);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    crate.setActive(false);
    // Read straight after setActive, with no step between: switching off and on takes effect at
    // once. For destroy, a step is run first.
    EXPECT_EQ(physics().counts().dynamicBodies, 0u);
    crate.setActive(true);
    EXPECT_EQ(physics().counts().dynamicBodies, 1u);
    engine.destroy(crate);
    steps(1);
    EXPECT_EQ(physics().counts().dynamicBodies, 0u);
    EXPECT_EQ(physics().counts().staticColliders, 1u);  // the ground
}

TEST_F(PhysicsTest, ColliderOnAChildIsPartOfTheParentsBodyAndFollowsTheChild) {
    ground(0);
    RigidBody* body = nullptr;
    Object& lifter = boxBody("Lifter", {0, 0.5f, 0}, {1, 1, 1}, 100, &body);
    Object& fork = engine.createObject("Fork", &lifter);
    fork.setLocalPosition({0, 0, 1.5f});
    fork.addComponent<BoxCollider>().size = {1, 0.1f, 1};
    steps(20);
    // The fork has no RigidBody, so its collider joins the one on its parent. The static count
    // stays at 1, the ground, which shows that it was not added as a separate static shape.
    EXPECT_EQ(fork.getComponent<BoxCollider>()->attachedBody(), body);
    EXPECT_EQ(physics().counts().staticColliders, 1u);
    RayHit hit;
    ASSERT_TRUE(physics().raycast({0, 3, 1.5f}, {0, -1, 0}, 5, hit));
    // A hit names the object that carries the collider, while its body is the one the collider
    // belongs to. The ray at z = 1.5 misses the lifter's own box, which ends at z = 0.5.
    EXPECT_EQ(hit.object, &fork);
    EXPECT_EQ(hit.body, body);
    // The game raises the fork: the collider goes with it.
    fork.setLocalPosition({0, 1.5f, 1.5f});
    steps(1);
    ASSERT_TRUE(physics().raycast({0, 3, 1.5f}, {0, -1, 0}, 5, hit));
    EXPECT_EQ(hit.object, &fork);
    // The fork's centre is 1.5 above the lifter's and half its thickness adds 0.05.
    EXPECT_NEAR(hit.point.y, lifter.position().y + 1.55f, 0.02f);
}

// Runs the same little yard in a fresh engine and returns where everything ended up.
std::vector<Vec3> runYard(int seedSteps) {
    // A new engine for each run, so no state can pass from one to the next. Despite its name,
    // seedSteps is just the number of frames to run.
    EngineConfig c;
    c.echoLog = false;
    Engine e(c);
    Object& g = e.createObject("Ground");
    g.addComponent<GroundCollider>();
    std::vector<Object*> boxes;
    // Boxes 1.1 m apart in height, shifted, turned and of different masses, so they collide in an
    // uneven heap. That makes the result sensitive to small differences in order or rounding.
    for (int i = 0; i < 12; ++i) {
        Object& o = e.createObject("Box");
        o.setPose({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                   0.2f * static_cast<float>(i % 2)},
                  Quat::euler(0, 13.f * static_cast<float>(i), 5));
        o.addComponent<RigidBody>().mass = 1 + static_cast<float>(i);
        o.addComponent<BoxCollider>();
        boxes.push_back(&o);
    }
    e.runFrames(seedSteps, 0.02);
    std::vector<Vec3> out;
    // Two entries per box: its position at index 2i and the x, y, z of its rotation at 2i + 1.
    for (Object* o : boxes) {
        out.push_back(o->position());
        Quat q = o->rotation();
        out.push_back({q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, TheSameSceneAndInputGiveTheSameResult) {
    std::vector<Vec3> a = runYard(200), b = runYard(200);
    ASSERT_EQ(a.size(), b.size());
    // Exact equality on purpose, since a tolerance would hide a small divergence. Entry 22,
    // checked below, is the position of the last box, which starts at y = 13.1.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
    // And the stack did fall over and move (otherwise the check above says little).
    EXPECT_LT(a[22].y, 12.f);
}

}  // namespace
}  // namespace furrow::physicstest
