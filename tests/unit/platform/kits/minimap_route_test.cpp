// The minimap route: the way from the player to the destination over the
// navigation mesh, kept up to date as the player drives, and the straight line
// when there is no mesh or no way.
#include <gtest/gtest.h>

#include "../nav/nav_test_support.h"
#include "platform/kits/minimap_route.h"

namespace furrow::navtest {
namespace {

using MinimapRouteTest = EngineTest;

struct Rig {
    Object* tractor;
    MinimapRoute* route;
};

Rig rig(Engine& e, Vec3 at) {
    Object& tractor = e.createObject("Tractor");
    tractor.setPosition(at);
    auto& route = e.createObject("Minimap").addComponent<MinimapRoute>();
    route.player = &tractor;
    return {&tractor, &route};
}

TEST_F(MinimapRouteTest, FollowsTheMeshAroundTheFence) {
    fencedField();
    Rig r = rig(engine(), {0, 0, -20});
    engine().runFrames(1);
    r.route->setDestination({0, 0, 20});
    const auto& pts = r.route->points;
    ASSERT_GE(pts.size(), 3u) << "filled at once";
    EXPECT_EQ(r.route->routeStatus(), NavPathStatus::Complete);
    EXPECT_EQ(pts.front(), r.tractor->position());
    EXPECT_LT(horizontalDistance(pts.back(), {0, 0, 20}), 0.5f);
    bool aroundEnd = false;
    for (Vec3 p : pts)
        if (p.x > kFenceEnd && std::fabs(p.z) < 2) aroundEnd = true;
    EXPECT_TRUE(aroundEnd);

    // Small moves only drag the first point along.
    std::vector<Vec3> before = pts;
    r.tractor->setPosition({0.3f, 0, -20});
    engine().runFrames(1);
    EXPECT_EQ(pts.front(), (Vec3{0.3f, 0, -20}));
    ASSERT_EQ(pts.size(), before.size());
    for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_EQ(pts[i], before[i]);

    // Past the fence end the way is straight.
    r.tractor->setPosition({40, 0, 10});
    engine().runFrames(1);
    EXPECT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts.front(), (Vec3{40, 0, 10}));
}

TEST_F(MinimapRouteTest, StraightLineWithoutMeshOrWay) {
    Rig r = rig(engine(), {5, 0, 5});
    engine().runFrames(1);
    r.route->setDestination({50, 0, 80});
    engine().runFrames(1);
    ASSERT_EQ(r.route->points.size(), 2u);
    EXPECT_EQ(r.route->points[0], (Vec3{5, 0, 5}));
    EXPECT_EQ(r.route->points[1], (Vec3{50, 0, 80}));
    EXPECT_EQ(r.route->routeStatus(), NavPathStatus::Invalid);

    // Ground appears later (the level finished loading): the route follows it.
    fencedField(false);
    r.tractor->setPosition({0, 0, -20});
    r.route->setDestination({0, 0, 20});
    engine().runFrames(1);
    EXPECT_GT(r.route->points.size(), 2u);

    // A destination off the mesh: the straight line again.
    r.route->setDestination({0, 0, 400});
    engine().runFrames(1);
    ASSERT_EQ(r.route->points.size(), 2u);
    EXPECT_EQ(r.route->points[1], (Vec3{0, 0, 400}));
}

TEST_F(MinimapRouteTest, UnreachableDestinationEndsWithStraightLeg) {
    fencedField();
    Rig r = rig(engine(), {0, 0, 20});
    engine().runFrames(1);
    r.route->setDestination(kPenCenter);
    engine().runFrames(1);
    const auto& pts = r.route->points;
    EXPECT_EQ(r.route->routeStatus(), NavPathStatus::Partial);
    ASSERT_GE(pts.size(), 3u);
    EXPECT_EQ(pts.back(), kPenCenter);
    EXPECT_GT(horizontalDistance(pts[pts.size() - 2], kPenCenter), 5.0f)
        << "the mesh part stops outside the pen";
}

TEST_F(MinimapRouteTest, EmptyWhenClearedHiddenOrWithoutPlayer) {
    ground({0, 0, 0}, {50, 1, 50});
    Rig r = rig(engine(), {0, 0, 0});
    engine().runFrames(1);
    r.route->setDestination({10, 0, 10});
    engine().runFrames(1);
    EXPECT_FALSE(r.route->points.empty());
    r.route->clearDestination();
    EXPECT_TRUE(r.route->points.empty());
    EXPECT_FALSE(r.route->hasDestination());
    engine().runFrames(1);
    EXPECT_TRUE(r.route->points.empty());

    r.route->setDestination({10, 0, 10});
    r.route->showRoute = false;
    engine().runFrames(1);
    EXPECT_TRUE(r.route->points.empty());
    r.route->showRoute = true;
    engine().runFrames(1);
    EXPECT_FALSE(r.route->points.empty());

    engine().destroy(*r.tractor);  // the player switched vehicles
    engine().runFrames(2);
    EXPECT_TRUE(r.route->points.empty());
}

}  // namespace
}  // namespace furrow::navtest
