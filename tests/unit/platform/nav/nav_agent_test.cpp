// Agents on the navigation mesh: walking to a destination and stopping there,
// stopping and resuming, teleports, and what happens with no mesh under them.
#include <gtest/gtest.h>

#include <cmath>

#include "nav_test_support.h"

namespace furrow::navtest {
namespace {

using NavAgentTest = EngineTest;

// Makes an object with an agent on it, to be walked over a mesh and checked for where and how it
// stops. Tests run one frame after this before giving orders, so that the agent has joined the
// mesh; setDestination then reports whether the order was accepted, and engine time does the
// walking. The returned reference is to a component of the new object, so it must not be used once
// that object is destroyed.
NavAgent& animal(Engine& e, Vec3 at, const char* name = "Cow") {
    Object& o = e.createObject(name);
    o.setPosition(at);
    return o.addComponent<NavAgent>();
}

TEST_F(NavAgentTest, WalksToDestinationAndStopsThere) {
    ground({0, 0, 0}, {60, 1, 60});
    NavAgent& cow = animal(engine(), {0, 0, 0});
    cow.stoppingDistance = 0.5f;
    engine().runFrames(1);
    ASSERT_TRUE(cow.onMesh());
    const Vec3 target{12, 0, 6};
    ASSERT_TRUE(cow.setDestination(target));
    // The target is about 13.4 away, so after one second the cow is still under way and its
    // velocity can be checked.
    engine().run(1.0);
    EXPECT_FALSE(cow.arrived());
    EXPECT_GT(horizontalDistance(cow.velocity(), {}), 1.0f) << "walking";
    EXPECT_LE(horizontalDistance(cow.velocity(), {}), cow.speed + 0.05f);
    engine().run(8.0);
    ASSERT_TRUE(cow.arrived());
    Vec3 end = cow.object().position();
    EXPECT_LE(horizontalDistance(end, target), cow.stoppingDistance + 0.15f);
    // With a stopping distance of 0.5 the cow must end between 0.2 and 0.65 from the target: it
    // stops short of the point, not on it.
    EXPECT_GE(horizontalDistance(end, target), cow.stoppingDistance - 0.3f) << "overshot the stopping point";
    // Exactly zero, not just small: an arrived agent must report no leftover drift.
    EXPECT_EQ(cow.velocity(), Vec3{});
    // It faces the way it walked.
    Vec3 f = cow.object().forward();
    EXPECT_GT(dot(Vec3{f.x, 0, f.z}.normalized(), (target - Vec3{}).normalized()), 0.9f);
    engine().run(1.0);
    EXPECT_LT(distance(cow.object().position(), end), 1e-3f) << "moved after arriving";
}

TEST_F(NavAgentTest, WalksAroundTheFence) {
    fencedField(false);
    NavAgent& sheep = animal(engine(), {0, 0, -10}, "Sheep");
    engine().runFrames(1);
    ASSERT_TRUE(sheep.setDestination({0, 0, 10}));
    Vec3 last = sheep.object().position();
    // Steps one frame at a time so that no crossing is missed. The cap of 2400 frames keeps a
    // stuck sheep from hanging the test, and the arrived check after the loop tells the two
    // endings apart.
    for (int i = 0; i < 60 * 40 && !sheep.arrived(); ++i) {
        engine().runFrames(1);
        Vec3 now = sheep.object().position();
        // The fence runs along z = 0, so a change of sign between two frames is a crossing: from z
        // = -0.05 to 0.03, for instance. It is allowed only beyond the fence's end in x.
        if ((last.z < 0) != (now.z < 0)) {
            EXPECT_GT(now.x, kFenceEnd) << "went through the fence at x = " << now.x;
        }
        last = now;
    }
    EXPECT_TRUE(sheep.arrived());
    EXPECT_LT(horizontalDistance(sheep.object().position(), {0, 0, 10}), sheep.stoppingDistance + 0.15f);
}

TEST_F(NavAgentTest, StopHaltsAndResumeWalksOn) {
    ground({0, 0, 0}, {60, 1, 60});
    NavAgent& cow = animal(engine(), {-20, 0, 0});
    engine().runFrames(1);
    ASSERT_TRUE(cow.setDestination({20, 0, 0}));
    engine().run(1.5);
    cow.stop();
    EXPECT_TRUE(cow.isStopped());
    engine().run(1.0);  // brakes
    Vec3 halted = cow.object().position();
    EXPECT_LT(horizontalDistance(cow.velocity(), {}), 0.01f);
    engine().run(2.0);
    EXPECT_LT(distance(cow.object().position(), halted), 1e-3f) << "moved while stopped";
    // Stopping is a pause, not a cancellation: the destination is kept and the agent does not
    // count as arrived.
    EXPECT_TRUE(cow.hasDestination());
    EXPECT_FALSE(cow.arrived());

    // A new destination while stopped is kept for later; it does not set off.
    ASSERT_TRUE(cow.setDestination({20, 0, 10}));
    engine().run(1.0);
    EXPECT_LT(distance(cow.object().position(), halted), 1e-3f);

    // Takes up the destination given during the stop, so the cow must end at z = 10 and not at the
    // first target's z = 0.
    cow.resume();
    EXPECT_FALSE(cow.isStopped());
    engine().run(15.0);
    EXPECT_TRUE(cow.arrived());
    EXPECT_LT(horizontalDistance(cow.object().position(), {20, 0, 10}), cow.stoppingDistance + 0.15f);
}

TEST_F(NavAgentTest, WithoutMeshLogsOnceAndStaysPut) {
    NavAgent& cow = animal(engine(), {3, 0, 4});
    engine().runFrames(1);
    // Returns false because there is no mesh yet, but the destination is remembered: the cow walks
    // to it further down without being told again.
    EXPECT_FALSE(cow.setDestination({10, 0, 10}));
    engine().run(2.0);
    EXPECT_FALSE(cow.onMesh());
    EXPECT_EQ(cow.object().position(), (Vec3{3, 0, 4}));
    // Two seconds of frames without a mesh must still give a single line, not one per frame.
    EXPECT_EQ(countLogLines(engine(), "Cow (NavAgent): no navigation mesh"), 1);

    // Once ground exists it walks on to the destination it was given.
    ground({0, 0, 0}, {40, 1, 40});
    engine().run(8.0);
    EXPECT_TRUE(cow.onMesh());
    EXPECT_TRUE(cow.arrived());
    EXPECT_LT(horizontalDistance(cow.object().position(), {10, 0, 10}), cow.stoppingDistance + 0.15f);
}

// The first agent of a scene may come long after its mesh was built.
TEST_F(NavAgentTest, FirstAgentJoiningABuiltMeshWalks) {
    ground({0, 0, 0}, {40, 1, 40});
    engine().run(1.0);
    // Makes sure the mesh stands before any agent exists, which is the order this test is about.
    ASSERT_TRUE(nav().hasMesh());
    NavAgent& cow = animal(engine(), {0, 0, 0});
    engine().runFrames(1);
    ASSERT_TRUE(cow.onMesh());
    ASSERT_TRUE(cow.setDestination({10, 0, 5}));
    engine().run(8.0);
    EXPECT_TRUE(cow.arrived());
    EXPECT_LT(horizontalDistance(cow.object().position(), {10, 0, 5}), cow.stoppingDistance + 0.15f);

    // Alone again after it leaves, the crowd takes the next one as well.
    engine().destroy(cow.object());
    // The destroyed agent needs a frame to leave before the calf is made; otherwise the calf would
    // not be joining an empty crowd.
    engine().runFrames(1);
    NavAgent& calf = animal(engine(), {-5, 0, 0}, "Calf");
    engine().runFrames(1);
    ASSERT_TRUE(calf.onMesh());
    ASSERT_TRUE(calf.setDestination({-5, 0, 10}));
    engine().run(8.0);
    EXPECT_TRUE(calf.arrived());
}

TEST_F(NavAgentTest, OffTheMeshLogsAndStaysPut) {
    ground({0, 0, 0}, {20, 1, 20});
    NavAgent& stray = animal(engine(), {80, 0, 0}, "Stray");
    engine().runFrames(1);
    EXPECT_FALSE(stray.setDestination({0, 0, 0}));
    engine().run(1.0);
    EXPECT_EQ(stray.object().position(), (Vec3{80, 0, 0}));
    // A mesh exists here but not under the agent, so the message differs from the one for no mesh
    // at all.
    EXPECT_EQ(countLogLines(engine(), "Stray (NavAgent): not on the navigation mesh"), 1);

    // A destination off the mesh is refused, and the agent stays where it was.
    NavAgent& cow = animal(engine(), {0, 0, 0});
    engine().runFrames(1);
    EXPECT_FALSE(cow.setDestination({0, 0, 50}));
    // Unlike an order given before any mesh exists, a refused point off the mesh is not kept for
    // later.
    EXPECT_FALSE(cow.hasDestination());
    engine().run(1.0);
    EXPECT_LT(horizontalDistance(cow.object().position(), {0, 0, 0}), 1e-3f);
}

TEST_F(NavAgentTest, UnreachableDestinationEndsNearestToIt) {
    fencedField();
    NavAgent& cow = animal(engine(), {-30, 0, 15});
    engine().runFrames(1);
    // Accepted although the pen is closed: the centre lies on the mesh, and the agent goes as near
    // as it can.
    ASSERT_TRUE(cow.setDestination(kPenCenter));
    engine().run(10.0);
    EXPECT_TRUE(cow.arrived());
    // arrived() is true for a partial path as well, so a caller that needs the real target must
    // also ask pathPartial().
    EXPECT_TRUE(cow.pathPartial());
    Vec3 at = cow.object().position();
    EXPECT_GT(horizontalDistance(at, kPenCenter), 5.0f) << "got into the closed pen";
    EXPECT_LT(horizontalDistance(at, kPenCenter), 7.5f);
}

TEST_F(NavAgentTest, MovedByCodeItContinuesFromThere) {
    ground({0, 0, 0}, {60, 1, 60});
    NavAgent& cow = animal(engine(), {-20, 0, 0});
    engine().runFrames(1);
    ASSERT_TRUE(cow.setDestination({20, 0, 0}));
    engine().run(1.0);
    // Moves the object directly, not through warp(), so the agent has to notice the jump, keep its
    // destination and plan again from the new place.
    cow.object().setPosition({0, 0, 20});  // picked up and dropped elsewhere
    engine().runFrames(1);
    // The frame just run may already include a little walking, hence 0.2 and not an exact match.
    EXPECT_LT(horizontalDistance(cow.object().position(), {0, 0, 20}), 0.2f);
    engine().run(15.0);
    EXPECT_TRUE(cow.arrived());
    EXPECT_LT(horizontalDistance(cow.object().position(), {20, 0, 0}), cow.stoppingDistance + 0.15f);

    cow.warp({-10, 0, -10});
    // No frame is run before this check: warp() must move the object at once.
    EXPECT_LT(horizontalDistance(cow.object().position(), {-10, 0, -10}), 1e-3f);
    engine().run(0.5);
    EXPECT_LT(horizontalDistance(cow.object().position(), {-10, 0, -10}), 1e-3f) << "arrived agents stay";
}

TEST_F(NavAgentTest, PausedGameFreezesAgents) {
    ground({0, 0, 0}, {60, 1, 60});
    NavAgent& cow = animal(engine(), {0, 0, 0});
    engine().runFrames(1);
    ASSERT_TRUE(cow.setDestination({20, 0, 0}));
    engine().run(0.5);
    engine().time().setTimeScale(0);
    // Read after the time scale is set to zero, so the two seconds that follow must leave the
    // position exactly equal.
    Vec3 paused = cow.object().position();
    engine().run(2.0);
    EXPECT_EQ(cow.object().position(), paused);
    engine().time().setTimeScale(1);
    engine().run(10.0);
    EXPECT_TRUE(cow.arrived());
}

TEST_F(NavAgentTest, HerdReachesItsDestinationsAndRebuildsKeepThem) {
    ground({0, 0, 0}, {80, 1, 80});
    std::vector<NavAgent*> herd;
    // Twelve agents 5 apart, from x = -30 to x = 25, each sent straight across to the same x, so
    // that their paths run side by side.
    for (int i = 0; i < 12; ++i)
        herd.push_back(&animal(engine(), {-30.0f + 5.0f * static_cast<float>(i), 0, -30}));
    engine().runFrames(1);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(herd[i]->setDestination({-30.0f + 5.0f * static_cast<float>(i), 0, 30}));
    // Lets the herd get under way first, so that the rebuild catches the agents in the middle of
    // their paths.
    engine().run(2.0);
    // A fence going up elsewhere rebuilds the mesh; the herd keeps its destinations.
    wall({0, 0, 38}, {10, 1.5f, 0.2f});
    engine().run(25.0);
    // Proves that the mesh was really rebuilt with the new wall; without it the test could pass on
    // the old mesh.
    EXPECT_EQ(nav().lastBuild().obstacles, 1);
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(herd[i]->arrived()) << i << ": " << herd[i]->remainingDistance() << " m short";
        EXPECT_LT(
            horizontalDistance(herd[i]->object().position(), {-30.0f + 5.0f * static_cast<float>(i), 0, 30}),
            0.5f)
            << i;
    }
    EXPECT_EQ(nav().agentCount(), 12u);
    // herd[0] dangles once its object is gone; only the agent count is looked at after this.
    engine().destroy(herd[0]->object());
    engine().runFrames(1);
    EXPECT_EQ(nav().agentCount(), 11u);
}

TEST_F(NavAgentTest, RoamsToRandomReachablePoints) {
    fencedField();
    NavAgent& cow = animal(engine(), {-30, 0, 15});
    engine().runFrames(1);
    for (int leg = 0; leg < 5; ++leg) {
        Vec3 p;
        // Each leg starts where the last one ended, and the point is written to p only for use
        // when the call succeeds.
        ASSERT_TRUE(nav().randomPointAround(cow.object().position(), 10, p));
        ASSERT_TRUE(cow.setDestination(p));
        engine().run(12.0);
        EXPECT_TRUE(cow.arrived()) << "leg " << leg;
        // A random point must be fully reachable: one inside the closed pen would give a partial
        // path.
        EXPECT_FALSE(cow.pathPartial()) << "leg " << leg;
    }
}

}  // namespace
}  // namespace furrow::navtest
