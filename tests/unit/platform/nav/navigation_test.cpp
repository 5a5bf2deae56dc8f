// The navigation mesh and its queries: paths around fences, pens that cannot be
// entered, point sampling, random points, and rebuilding when markers change.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "nav_test_support.h"

namespace furrow::navtest {
namespace {

using NavMeshTest = EngineTest;

// Where the segment a-b crosses the line z = 0, if it does.
bool crossesFenceLine(Vec3 a, Vec3 b, float& x) {
    // A point at exactly z = 0 counts as being on the positive side. Past this check the two z
    // values differ, so the division below cannot be by zero.
    if ((a.z < 0) == (b.z < 0)) return false;
    // The share of the way from a to b at which z reaches 0. From z = -20 to z = 20 it is -20 /
    // -40 = 0.5, the midpoint.
    float t = a.z / (a.z - b.z);
    x = a.x + (b.x - a.x) * t;
    return true;
}

// The fence runs from x = -50 to x = 30 and the field ends at x = 50, so the way through is the 20
// m gap past the fence's end. Start and end both lie at x = 0, where the straight line is blocked.
TEST_F(NavMeshTest, PathAcrossFencedFieldGoesAroundTheFenceEnd) {
    fencedField();
    NavPath path = nav().findPath({0, 0, -20}, {0, 0, 20});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start, end and at least one turn between them; two corners would mean a straight walk
    // through the fence.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(horizontalDistance(path.corners.front(), {0, 0, -20}), 0.1f);
    EXPECT_LT(horizontalDistance(path.corners.back(), {0, 0, 20}), 0.1f);

    // Checks the segments between corners, since two corners clear of the fence can still be
    // joined by a line through it. Exactly one crossing also rules out a route that weaves back
    // over the line.
    int crossings = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        float x = 0;
        if (!crossesFenceLine(path.corners[i - 1], path.corners[i], x)) continue;
        ++crossings;
        EXPECT_GT(x, kFenceEnd) << "the route crosses the fence line through the fence";
    }
    EXPECT_EQ(crossings, 1);
    // The turn hugs the fence's end, kept off it by the walker's radius.
    bool turnsAtEnd = false;
    for (Vec3 c : path.corners)
        if (c.x > kFenceEnd && c.x < kFenceEnd + 2.0f && std::fabs(c.z) < 2.0f) turnsAtEnd = true;
    EXPECT_TRUE(turnsAtEnd);
    // Around the end: about twice the hypotenuse of 30 by 20 metres, far more than the straight 40.
    EXPECT_NEAR(path.length(), 2 * std::hypot(kFenceEnd, 20.0f), 3.0f);
    // The field's top is at y = 0; the tolerance leaves room for the mesh lying slightly off the
    // real surface.
    for (Vec3 c : path.corners) EXPECT_NEAR(c.y, 0.0f, 0.3f);
}

// Both Partial and Invalid are accepted here. What must not happen is a Complete path through the
// pen's walls, in either direction.
TEST_F(NavMeshTest, PathIntoClosedPenIsNotComplete) {
    fencedField();
    NavPath path = nav().findPath({0, 0, 20}, kPenCenter);
    ASSERT_NE(path.status, NavPathStatus::Complete);
    if (path.status == NavPathStatus::Partial) {
        ASSERT_FALSE(path.corners.empty());
        // It ends outside the pen, at the reachable point nearest the inside.
        EXPECT_GT(horizontalDistance(path.corners.back(), kPenCenter), 5.0f);
        // The walls' outer faces are 5.1 m from the centre, so this bound allows 2.4 m more for
        // the walker's radius and the mesh's coarseness. A path that gave up far from the pen
        // would fail it.
        EXPECT_LT(horizontalDistance(path.corners.back(), kPenCenter), 7.5f);
    }
    // From inside the pen the way out is closed too.
    EXPECT_NE(nav().findPath(kPenCenter, {0, 0, 20}).status, NavPathStatus::Complete);
}

// The first query runs before a surface exists and must fail quietly with no corners. The field is
// then added with no explicit rebuild, so the later queries also show that the mesh is made on
// demand.
TEST_F(NavMeshTest, PathOffTheMeshOrWithoutMeshIsInvalid) {
    NavPath none = nav().findPath({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(none.status, NavPathStatus::Invalid);
    EXPECT_TRUE(none.corners.empty());
    EXPECT_FALSE(nav().hasMesh());

    ground({0, 0, 0}, {20, 1, 20});
    struct Case {
        const char* what;
        Vec3 from, to;
    } cases[] = {
        {"start far beside the field", {60, 0, 0}, {0, 0, 0}},
        {"end far beside the field", {0, 0, 0}, {0, 0, 60}},
        {"end high above the field", {0, 0, 0}, {0, 30, 0}},
    };
    // The field reaches 10 m from the origin, so the points at 60 lie 50 m past its edge. An
    // endpoint that far away must be refused, not pulled to the nearest edge.
    for (auto& c : cases) {
        NavPath p = nav().findPath(c.from, c.to);
        EXPECT_EQ(p.status, NavPathStatus::Invalid) << c.what;
        EXPECT_TRUE(p.corners.empty()) << c.what;
    }
    // The control case: the mesh does exist, so the failures above come from the endpoints.
    EXPECT_EQ(nav().findPath({-5, 0, -5}, {5, 0, 5}).status, NavPathStatus::Complete);
}

// The two surfaces span x = -10 to 10 and x = 20 to 40. The gap keeps a masked-out sample from
// landing on the other area within its 1 m limit. The mask has one bit per area, so 1 << 3 admits
// area 3 and nothing else.
TEST_F(NavMeshTest, SamplePositionReportsHitsAndMisses) {
    ground({0, 0, 0}, {20, 1, 20}, 0);
    ground({30, 0, 0}, {20, 1, 20}, 3);  // a road strip of area 3
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec3 p;
        float maxDistance;
        int mask;
        bool hit;
        int area;
    } cases[] = {
        {"just above the ground", {2, 0.5f, 2}, 1.0f, kAllNavAreas, true, 0},
        {"on the road", {30, 0.2f, 0}, 1.0f, kAllNavAreas, true, 3},
        {"far beside the field", {0, 0, 60}, 2.0f, kAllNavAreas, false, -1},
        {"above, beyond the distance", {0, 5, 0}, 2.0f, kAllNavAreas, false, -1},
        {"on the road, road masked out", {30, 0.2f, 0}, 1.0f, 1 << 0, false, -1},
        {"on the ground, only roads wanted", {0, 0.2f, 0}, 1.0f, 1 << 3, false, -1},
        {"negative distance", {0, 0, 0}, -1.0f, kAllNavAreas, false, -1},
    };
    // One table covers both outcomes. A hit must lie almost straight below the sampled point and
    // carry the surface's area; a miss must give positive infinity in x, y and z and area -1, so
    // that it cannot pass for a real position.
    for (auto& c : cases) {
        NavHit h = nav().samplePosition(c.p, c.maxDistance, c.mask);
        EXPECT_EQ(h.hit, c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(h.area, c.area) << c.what;
            EXPECT_LE(h.distance, c.maxDistance) << c.what;
            EXPECT_NEAR(h.position.y, 0.0f, 0.3f) << c.what;
            EXPECT_LT(horizontalDistance(h.position, c.p), 0.2f) << c.what;
        } else {
            EXPECT_EQ(h.position.x, inf) << c.what;
            EXPECT_EQ(h.position.y, inf) << c.what;
            EXPECT_EQ(h.position.z, inf) << c.what;
            EXPECT_EQ(h.area, -1) << c.what;
        }
    }
}

// A generous distance does not help when there is no mesh. The sign is checked too, because isinf
// also accepts negative infinity.
TEST_F(NavMeshTest, SampleWithoutMeshIsMiss) {
    NavHit h = nav().samplePosition({0, 0, 0}, 100.0f);
    EXPECT_FALSE(h.hit);
    EXPECT_TRUE(std::isinf(h.position.x) && h.position.x > 0);
    EXPECT_TRUE(std::isinf(h.position.y) && h.position.y > 0);
    EXPECT_TRUE(std::isinf(h.position.z) && h.position.z > 0);
}

TEST_F(NavMeshTest, RandomPointsStayWithinRadiusOnReachableGround) {
    fencedField();
    const Vec3 center{-30, 0, 18};  // just outside the pen's south side
    const float radius = 15;
    // The circle spans z = 3 to 33 and the pen starts at z = 25, so they overlap by about 77 of
    // 707 square metres. If points were drawn evenly without regard to reachability, about one in
    // nine would land in the pen, and 200 draws would hardly miss it.
    for (int i = 0; i < 200; ++i) {
        Vec3 p;
        ASSERT_TRUE(nav().randomPointAround(center, radius, p));
        EXPECT_LE(horizontalDistance(p, center), radius + 1e-3f);
        EXPECT_TRUE(nav().samplePosition(p, 0.3f).hit) << "not on the mesh";
        // Inside the pen is within the radius but cannot be walked to.
        EXPECT_FALSE(std::fabs(p.x - kPenCenter.x) < 5 && std::fabs(p.z - kPenCenter.z) < 5)
            << "a point inside the closed pen: " << p.x << ", " << p.z;
        EXPECT_GT(p.z, 0.0f) << "a point beyond the fence";
    }
    // The field ends at z = 50, 150 m short of this centre, so there is no ground within the
    // radius and the call must return false.
    Vec3 off;
    EXPECT_FALSE(nav().randomPointAround({0, 0, 200}, radius, off));
}

TEST_F(NavMeshTest, RandomPointsRepeatForTheSameSeed) {
    ground({0, 0, 0}, {60, 1, 60});
    // Reseeds before drawing, so a sequence depends on the seed and not on earlier draws. It
    // returns 40 floats, x and z for 20 points. The check inside is an EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value.
    auto draw = [&](std::uint64_t seed) {
        nav().setSeed(seed);
        std::vector<float> xs;
        for (int i = 0; i < 20; ++i) {
            Vec3 p;
            EXPECT_TRUE(nav().randomPointAround({0, 0, 0}, 20, p));
            xs.push_back(p.x);
            xs.push_back(p.z);
        }
        return xs;
    };
    auto a = draw(7), b = draw(7), c = draw(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Spread out, not stuck on one spot.
    EXPECT_GT(std::set<float>(a.begin(), a.end()).size(), 30u);
}

TEST_F(NavMeshTest, MeshRebuildsWhenMarkersChange) {
    EXPECT_FALSE(nav().hasMesh());
    // Built without the pen, so the fence is the one obstacle and removing it must bring the
    // obstacle count to 0.
    fencedField(false);
    NavPath around = nav().findPath({0, 0, -20}, {0, 0, 20});
    ASSERT_EQ(around.status, NavPathStatus::Complete);
    EXPECT_GT(around.corners.size(), 2u);
    std::uint64_t version = nav().meshVersion();

    // Take the fence down: the next query walks straight across.
    for (NavObstacle* o : engine().findAll<NavObstacle>()) engine().destroy(o->object());
    // One frame passes before the next query. Unlike the moved marker in the next test, nothing
    // here calls markDirty: removing a marker must be noticed by itself.
    engine().runFrames(1);
    NavPath straight = nav().findPath({0, 0, -20}, {0, 0, 20});
    ASSERT_EQ(straight.status, NavPathStatus::Complete);
    // Just the start and the end: no turn is left once the fence is gone.
    EXPECT_EQ(straight.corners.size(), 2u);
    EXPECT_NEAR(straight.length(), 40.0f, 0.2f);
    // Compared for difference alone; the test does not rely on how versions are numbered.
    EXPECT_NE(nav().meshVersion(), version);
    EXPECT_EQ(nav().lastBuild().obstacles, 0);
    EXPECT_EQ(nav().lastBuild().surfaces, 1);
    EXPECT_TRUE(engine().log().contains("Navigation mesh: "));
}

TEST_F(NavMeshTest, MovedMarkerNeedsMarkDirty) {
    ground({0, 0, 0}, {20, 1, 20});
    Object& w = wall({0, 0, 0}, {30, 1.5f, 0.2f});  // across the whole field
    EXPECT_NE(nav().findPath({0, 0, -5}, {0, 0, 5}).status, NavPathStatus::Complete);
    // The position is the box's centre, so y is half of the 1.5 m height. At z = 50 the wall is 40
    // m past the field's edge.
    w.setPosition({0, 0.75f, 50});  // moved off the field
    nav().markDirty();
    EXPECT_EQ(nav().findPath({0, 0, -5}, {0, 0, 5}).status, NavPathStatus::Complete);
}

// The two paths tell a turned wall from an unturned one. If the yaw were ignored, the wall would
// lie along x at z = 0, and the west-to-east path would be open while the one along x = -5 would
// be blocked.
TEST_F(NavMeshTest, TurnedObstacleBlocksAlongItsOwnAxes) {
    ground({0, 0, 0}, {40, 1, 40});
    // A wall turned 90 degrees runs along z: it splits the field west from east.
    wall({0, 0, 0}, {60, 2, 0.4f}, 90);
    EXPECT_NE(nav().findPath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Complete);
    EXPECT_EQ(nav().findPath({-5, 0, -5}, {-5, 0, 5}).status, NavPathStatus::Complete);
}

// The step covers x = 6 to 14 and the dock x = -14 to -6, with the given heights at their tops.
// The field lies under both, so height alone decides whether they can be reached.
TEST_F(NavMeshTest, RaisedPlatformReachedOnlyWhereItIsLowEnough) {
    ground({0, 0, 0}, {40, 1, 40});
    ground({10, 0.3f, 0}, {8, 1, 8}, 1);   // a low step up
    ground({-10, 2.0f, 0}, {8, 1, 8}, 2);  // a loading dock too high to climb
    EXPECT_EQ(nav().findPath({0, 0, 10}, {10, 0.3f, 0}).status, NavPathStatus::Complete);
    NavPath dock = nav().findPath({0, 0, 10}, {-10, 2.0f, 0});
    EXPECT_NE(dock.status, NavPathStatus::Complete);
    // The dock has mesh of its own even though no path leads there: sampling does not ask about
    // reachability. The field is 2.2 m below, outside the 0.5 m limit, so a hit must be the dock.
    NavHit top = nav().samplePosition({-10, 2.2f, 0}, 0.5f);
    ASSERT_TRUE(top.hit);
    EXPECT_EQ(top.area, 2);
}

TEST_F(NavMeshTest, PlaneSurfaceAndSceneFileMarkers) {
    writeContent("build.json", R"({"scenes": [{"name": "Yard", "file": "yard.json"}]})");
    writeContent("yard.json", R"({"objects": [
        {"name": "Ground", "position": [0, 0, 0],
         "components": [{"type": "NavSurface", "fields": {"shape": "Plane", "size": [50, 0, 50]}}]},
        {"name": "Barn", "position": [0, 2, 0],
         "components": [{"type": "NavObstacle", "fields": {"size": [10, 4, 10]}}]}]})");
    // The build list must be read first, as byName is dereferenced without a check.
    ASSERT_TRUE(engine().scenes().readBuildList());
    ASSERT_TRUE(engine().scenes().loadNow(*engine().scenes().byName("Yard")))
        << engine().scenes().lastRefusal();
    // The build is inspected after one frame and before a query has been made, so loading the
    // scene must trigger it.
    engine().runFrames(1);
    EXPECT_TRUE(nav().lastBuild().built);
    EXPECT_EQ(nav().lastBuild().surfaces, 1);
    EXPECT_EQ(nav().lastBuild().obstacles, 1);
    EXPECT_FALSE(nav().samplePosition({0, 0, 0}, 1.0f).hit) << "inside the barn";
    NavPath p = nav().findPath({0, 0, -15}, {0, 0, 15});
    ASSERT_EQ(p.status, NavPathStatus::Complete);
    EXPECT_GT(p.corners.size(), 2u);
    // Tests the corners, not the segments between them, against the barn's 10 by 10 m footprint.
    for (Vec3 c : p.corners) EXPECT_FALSE(std::fabs(c.x) < 5 && std::fabs(c.z) < 5);
}

// Scene B has no surface. The mesh of A must be gone as soon as loadNow returns, with no frame run
// in between; otherwise queries would find paths over ground that has left.
TEST_F(NavMeshTest, SceneUnloadDropsTheMesh) {
    writeContent("build.json",
                 R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "B", "file": "b.json"}]})");
    writeContent("a.json", R"({"objects": [{"name": "Ground",
        "components": [{"type": "NavSurface", "fields": {"size": [30, 1, 30]}}]}]})");
    writeContent("b.json", R"({"objects": [{"name": "Empty"}]})");
    ASSERT_TRUE(engine().scenes().readBuildList());
    ASSERT_TRUE(engine().scenes().loadNow(*engine().scenes().byName("A")));
    EXPECT_TRUE(nav().hasMesh());
    ASSERT_TRUE(engine().scenes().loadNow(*engine().scenes().byName("B")));
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_EQ(nav().findPath({0, 0, 0}, {5, 0, 5}).status, NavPathStatus::Invalid);
}

}  // namespace
}  // namespace furrow::navtest
