// Route guidance: the two lines copied from the navigation path, the event once per
// target, the start and stop switches, and the arrow markers laid on the ground.
#include "world/map_path_creator.h"

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>

#include "../gameplay/game_fixture.h"
#include "game_core/game_controller.h"
#include "platform/core/object.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/colliders.h"

namespace furrow {
namespace {

// Tests the route component and the arrow markers on small scenes built in code. The route tests
// lay out a flat field with a start and a target, run a few frames, and compare the two lines and
// the number of events raised; SetTarget, ResetPath and StartCalculation are what change the
// result between runs. The listener list belongs to an engine, so one test runs a second engine
// beside the first. The arrow tests call RefreshDirection directly and compare rotations, for
// which the two near functions give the tolerances.
bool near(Vec3 a, Vec3 b, float tol = 1e-3f) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}
// Expects unit quaternions, whose dot product is the cosine of half the angle between them. The
// tolerance of 1e-4 therefore accepts turns that differ by up to about 1.6 degrees.
bool near(Quat a, Quat b) {
    // q and -q are the same turn.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(std::fabs(dot) - 1) < 1e-4f;
}

// A field with one route on it. The listener put in by SetUp captures this fixture, so it has to
// be gone before the fixture is.
class RouteGuidanceTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Object& g = engine().createObject("Field");
        // The surface is one unit thick and centred half a unit down, which puts its top at y = 0,
        // the height of the start and the target.
        g.setPosition({0, -0.5f, 0});
        g.addComponent<NavSurface>().size = {60, 1, 60};
        Object& o = engine().createObject("Route");
        // Kept inactive while its lines, ends and listener are put in place; the last step of
        // SetUp switches it on.
        o.setActive(false);
        route = &o.addComponent<mapPathCreator>();
        mini = &engine().createObject("MinimapLine", &o).addComponent<Polyline>();
        road = &engine().createObject("RoadLine", &o).addComponent<Polyline>();
        route->minimapLineRenderer = mini;
        route->onRoadLineRenderer = road;
        route->onRoadYPosition = 0.3f;
        start = &engine().createObject("Start");
        start->setPosition({-20, 0, -20});
        farmerStart = &engine().createObject("FarmerStart");
        tractorStart = &engine().createObject("TractorStart");
        target = &engine().createObject("Target");
        target->setPosition({20, 0, 15});
        nowhere = &engine().createObject("Nowhere");
        // Far outside the field, which reaches only 30 units from the origin, so no route can lead
        // there.
        nowhere->setPosition({500, 0, 500});
        route->StartTransform = start;
        route->EndTransform = target;
        route->tpStartPos = farmerStart;
        route->tractorStartPos = tractorStart;
        auto& listeners = mapPathCreator::pathCalculationStartedEvent(engine());
        // Leaves exactly one listener, so raised counts each event once.
        listeners.clear();
        listeners.push_back([this](bool started, Polyline* line) {
            ++raised;
            EXPECT_TRUE(started);
            EXPECT_EQ(line, road);
        });
        o.setActive(true);
    }
    // Clears the list while the engine still exists, before the base fixture takes its turn.
    void TearDown() override {
        mapPathCreator::pathCalculationStartedEvent(engine()).clear();
        GameFixture::TearDown();
    }

    mapPathCreator* route = nullptr;
    Polyline* mini = nullptr;
    Polyline* road = nullptr;
    Object *start = nullptr, *farmerStart = nullptr, *tractorStart = nullptr, *target = nullptr,
           *nowhere = nullptr;
    // Events seen by the listener since SetUp.
    int raised = 0;
};

TEST_F(RouteGuidanceTest, TheLinesFollowThePathAtTheirHeightsAndTheEventComesOncePerTarget) {
    EXPECT_EQ(Game_Controller::Instance()->ref_mapPathCreator.get(), route);
    EXPECT_EQ(mini->startWidth, 10.f);
    EXPECT_EQ(mini->endWidth, 10.f);
    EXPECT_EQ(road->startWidth, 5.f);
    EXPECT_EQ(road->endWidth, 5.f);
    engine().runFrames(3);
    ASSERT_GE(mini->pointCount(), 2u);
    ASSERT_EQ(road->pointCount(), mini->pointCount());
    // Both lines take x and z from the path, and only the height differs: -120 on the minimap, and
    // on the road the 0.3 given in SetUp.
    EXPECT_TRUE(near(mini->points().front(), {-20, -120, -20}, 0.5f));
    EXPECT_TRUE(near(mini->points().back(), {20, -120, 15}, 0.5f));
    for (std::size_t i = 0; i < mini->pointCount(); ++i) {
        EXPECT_EQ(mini->points()[i].y, -120.f);
        EXPECT_EQ(road->points()[i].y, 0.3f);
        EXPECT_EQ(road->points()[i].x, mini->points()[i].x);
    }
    EXPECT_EQ(route->wayPoint.size(), mini->pointCount());
    // Three frames have run, but the target was set once, so there is one event and not three.
    EXPECT_EQ(raised, 1);

    // No way to the new target: the lines keep the last route, the event still comes once.
    std::vector<Vec3> last = mini->points();
    route->SetTarget(nowhere);
    engine().runFrames(3);
    // Confirms the premise: fewer than two corners make no line to draw.
    ASSERT_LT(route->Drawpath.corners.size(), 2u);
    EXPECT_EQ(mini->points().size(), last.size());
    EXPECT_TRUE(near(mini->points().back(), last.back()));
    EXPECT_EQ(raised, 2);
}

TEST_F(RouteGuidanceTest, TheOnRoadLineLiesJustAboveTheStartWhereverTheRouteGoes) {
    route->showOnRoadLine = true;
    // With showOnRoadLine set, the road line's height comes from the start and not from
    // onRoadYPosition: 2.5 + 0.1 = 2.6 at each point, where the 0.3 from SetUp would otherwise
    // stand.
    start->setPosition({-20, 2.5f, -20});
    engine().runFrames(2);
    ASSERT_GE(road->pointCount(), 2u);
    ASSERT_EQ(road->pointCount(), mini->pointCount());
    for (std::size_t i = 0; i < road->pointCount(); ++i) {
        EXPECT_NEAR(road->points()[i].y, 2.6f, 1e-5f);
        EXPECT_EQ(road->points()[i].z, mini->points()[i].z);
    }
}

TEST_F(RouteGuidanceTest, ResetStopsAndClearsSetTargetRestartsAndStopCalculationStillShowsTheLines) {
    engine().runFrames(2);
    route->ResetPath();
    EXPECT_EQ(mini->pointCount(), 0u);
    EXPECT_EQ(road->pointCount(), 0u);
    // More frames must not bring the lines back: ResetPath stops the calculation as well as
    // emptying them.
    engine().runFrames(2);
    EXPECT_EQ(mini->pointCount(), 0u);

    // Switched off first, so that the checks below show SetTarget itself switching both lines on
    // again.
    route->EnablePathLine(false);
    route->SetTarget(target);
    EXPECT_TRUE(mini->enabled());
    EXPECT_TRUE(road->enabled());
    engine().runFrames(2);
    EXPECT_GE(mini->pointCount(), 2u);
    // Setting the same target again still counts as a new one, and a second event follows the
    // first.
    EXPECT_EQ(raised, 2);

    route->EnablePathLine(false);
    // Passing false stops the calculation but still enables both lines, which then show the last
    // route.
    route->StartCalculation(false);
    EXPECT_FALSE(route->startCalculation);
    EXPECT_TRUE(mini->enabled());
    EXPECT_TRUE(road->enabled());
    std::vector<Vec3> shown = mini->points();
    // Moves the target while the calculation is stopped: the line must still end at the old place,
    // and no event may come.
    target->setPosition({-10, 0, 20});
    engine().runFrames(2);
    EXPECT_TRUE(near(mini->points().back(), shown.back()));
    EXPECT_EQ(raised, 2);

    route->EnableOnRoadLineRenderer(false);
    EXPECT_FALSE(road->enabled());
    EXPECT_TRUE(mini->enabled());
}

TEST_F(RouteGuidanceTest, EachEngineTellsOnlyItsOwnListeners) {
    // A second game in the same process with a route guidance of its own.
    std::filesystem::path otherRoot =
        std::filesystem::temp_directory_path() / ("furrow-route-other-" + std::to_string(::getpid()));
    // The process id keeps runs side by side apart, and this removes what an earlier run with the
    // same id may have left.
    std::filesystem::remove_all(otherRoot);
    std::filesystem::create_directories(otherRoot / "content");
    EngineConfig config;
    config.contentDir = otherRoot / "content";
    config.dataDir = otherRoot / "data";
    config.echoLog = false;
    auto other = std::make_unique<Engine>(config);
    Object& o = other->createObject("Route");
    mapPathCreator& otherRoute = o.addComponent<mapPathCreator>();
    Polyline& otherRoad = other->createObject("RoadLine", &o).addComponent<Polyline>();
    otherRoute.onRoadLineRenderer = &otherRoad;
    otherRoute.StartTransform = &other->createObject("Start");
    otherRoute.EndTransform = &other->createObject("Target");
    int otherRaised = 0;
    mapPathCreator::pathCalculationStartedEvent(*other).push_back([&](bool started, Polyline* line) {
        ++otherRaised;
        EXPECT_TRUE(started);
        EXPECT_EQ(line, &otherRoad);
    });

    // The engines run in turn, so each count can be tied to the one that was just running.
    engine().runFrames(2);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(otherRaised, 0);
    other->runFrames(2);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(otherRaised, 1);

    // The other game gone, its listener goes with it: this one's list is as it was.
    other.reset();
    // The folder goes only after the engine that was using it.
    std::filesystem::remove_all(otherRoot);
    EXPECT_EQ(mapPathCreator::pathCalculationStartedEvent(engine()).size(), 1u);
    route->SetTarget(target);
    engine().runFrames(2);
    // Shows that the remaining listener still works, not merely that it is still listed.
    EXPECT_EQ(raised, 2);
}

// True picks the tractor's start and false the farmer's. Both calls are needed, since SetUp leaves
// a third object as the start.
TEST_F(RouteGuidanceTest, SetStartPicksTheTractorOrTheFarmerMarker) {
    route->SetStart(true);
    EXPECT_EQ(route->StartTransform.get(), tractorStart);
    route->SetStart(false);
    EXPECT_EQ(route->StartTransform.get(), farmerStart);
}

class DrawArrowTest : public testing::GameFixture {
protected:
    // Turns each marker by 33 degrees about the vertical, so a rotation that RefreshDirection
    // writes can be told from one it leaves alone.
    DrawArrow& arrows(std::vector<Vec3> at) {
        DrawArrow& d = engine().createObject("ArrowPath").addComponent<DrawArrow>();
        for (Vec3 p : at) {
            Object& m = engine().createObject("Arrow");
            m.setPosition(p);
            m.setRotation(Quat::euler(0, 33, 0));
            d.Points.push_back(&m);
        }
        return d;
    }
};

TEST_F(DrawArrowTest, FewerThanTwoMarkersAreLeftAsTheyAre) {
    // With no marker or just one there is no next marker to look at, and the call must return
    // without touching anything.
    for (std::size_t n : {0u, 1u}) {
        DrawArrow& d = arrows(std::vector<Vec3>(n, Vec3{0, 3, 0}));
        d.RefreshDirection();
        for (auto& m : d.Points) EXPECT_TRUE(near(m->rotation(), Quat::euler(0, 33, 0)));
    }
}

TEST_F(DrawArrowTest, AMarkerOverASlopeLiesFlatOnItAndOneWithNoGroundKeepsItsLookAt) {
    Object& slope = engine().createObject("Slope");
    slope.setRotation(Quat::euler(-20, 0, 0));
    slope.addComponent<BoxCollider>().size = {10, 1, 10};
    engine().runFrames(1);

    // The first pair stands above the slope and the second 300 units away with no ground below. In
    // each pair the second marker lies straight along +z from the first.
    DrawArrow& d = arrows({{0, 4, 0}, {0, 4, 4}, {300, 4, 0}, {300, 4, 8}});
    Quat lastBefore = d.Points[3]->rotation();
    d.RefreshDirection();
    Object& onSlope = *d.Points[0];
    EXPECT_TRUE(near(onSlope.up(), slope.up()));
    // It keeps its heading: still pointing along +z, seen from above.
    EXPECT_NEAR(onSlope.forward().x, 0.f, 1e-4f);
    // Lying on a 20 degree slope tilts the forward direction, leaving a z part of cos 20, about
    // 0.94.
    EXPECT_GT(onSlope.forward().z, 0.9f);
    EXPECT_TRUE(near(onSlope.position(), {0, 4, 0}));

    // The third looks across empty ground to the last; nothing below, so no correction.
    EXPECT_TRUE(near(d.Points[2]->rotation(), Quat::lookRotation({0, 0, 1})));
    // The last marker has no successor, so it keeps the rotation it came with.
    EXPECT_TRUE(near(d.Points[3]->rotation(), lastBefore));
}

}  // namespace
}  // namespace furrow
