// Trigger volumes: entry and exit reported by tag to both objects, for dynamic
// and kinematic bodies, triggers on child objects, volumes switched off, and
// objects leaving the game while inside.

#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace furrow::physicstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Moves bodies into and out of trigger zones and compares what was heard on either side. A
// TriggerLog on an object adds a line such as enter:Tractor for each report, and the tests never
// clear it, so an expectation lists the whole history so far, in order. The usual pattern is to
// change something, step the simulation, then compare. Bodies have gravity switched off because
// they float without support and must stay where they are put.
struct MoverCase {
    const char* label;
    bool kinematic;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

// A body crosses a zone from one side to the other: the zone hears the body's tag
// going in and out, the body hears the zone's.
TEST_P(TriggerPassTest, ABodyCrossingAZoneIsReportedInAndOutToBothSides) {
    TriggerLog* zoneLog = nullptr;
    zone("Field", {0, 0, 0}, {4, 4, 4}, &zoneLog);
    RigidBody* body = nullptr;
    Object& tractor = boxBody("Tractor", {-6, 0, 0}, {1, 1, 1}, 1, &body);
    auto& tractorLog = tractor.addComponent<TriggerLog>();
    body->useGravity = false;
    body->isKinematic = GetParam().kinematic;

    std::vector<float> enterX, exitX;
    // 5 m/s along +x, driven by velocity or by moving the object.
    for (int i = 0; i < 150; ++i) {
        // A kinematic body is moved through its object, 0.1 m per step, which at 0.02 s a step
        // equals the 5 m/s of the dynamic case. Both travel 15 m, from x -6 to 9, and so pass
        // right through the zone.
        if (GetParam().kinematic)
            tractor.translate({0.1f, 0, 0});
        else
            body->setVelocity({5, 0, 0});
        // Comparing the size around the step tells in which step a line arrived, so the body's
        // position can be noted at that moment.
        std::size_t before = zoneLog->lines.size();
        steps(1);
        if (zoneLog->lines.size() > before) {
            (zoneLog->lines.back() == "enter:Tractor" ? enterX : exitX).push_back(tractor.position().x);
        }
    }
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Tractor", "exit:Tractor"));
    EXPECT_THAT(tractorLog.lines, ElementsAre("enter:Field", "exit:Field"));
    // The unit box touches the 4 m zone from x = -2.5 to 2.5.
    ASSERT_EQ(enterX.size(), 1u);
    ASSERT_EQ(exitX.size(), 1u);
    // The position is read after the step that reported the entry and may be up to one step, 0.1
    // m, past the edge; the tolerance allows for that.
    EXPECT_NEAR(enterX[0], -2.5f, 0.11f);
    EXPECT_NEAR(exitX[0], 2.5f, 0.11f);
}

// The labels become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bodies, TriggerPassTest,
                         ::testing::Values(MoverCase{"dynamic", false}, MoverCase{"kinematic", true}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(PhysicsTest, ATriggerOnAChildOfAVehicleReportsItsOwnTagAndTellsTheVehicleToo) {
    TriggerLog* zoneLog = nullptr;
    zone("Barn", {0, 0, 5}, {4, 4, 2}, &zoneLog);
    RigidBody* body = nullptr;
    Object& tractor = boxBody("Tractor", {0, 0, 0}, {1, 1, 1}, 1, &body);
    body->useGravity = false;
    auto& tractorLog = tractor.addComponent<TriggerLog>();
    Object& back = engine.createObject("BackCol", &tractor);
    back.setTag("BackCol");
    // The child trigger's front is at 2 + 0.25 = 2.25 from the tractor's origin, so it meets the
    // barn's face at z 4 when the tractor is at 1.75. The hull would need the tractor at 3.5.
    back.setLocalPosition({0, 0, 2});
    back.addComponent<BoxTrigger>().size = {0.5f, 0.5f, 0.5f};
    auto& backLog = back.addComponent<TriggerLog>();

    steps(1);
    EXPECT_THAT(zoneLog->lines, IsEmpty());
    // The child trigger reaches the barn (z 4..6) while the hull (z -0.5..0.5) stays out.
    body->setVelocity({0, 0, 2});
    // Stops at the first report, before the hull can get there too. At 0.04 m a step the meeting
    // comes after about 44 steps, and the limit of 100 ends the loop if nothing is reported.
    for (int i = 0; i < 100 && zoneLog->lines.empty(); ++i) steps(1);
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:BackCol"));
    EXPECT_THAT(backLog.lines, ElementsAre("enter:Barn"));
    // The tractor's hull is still outside, so this line can only have come through its child's
    // trigger.
    EXPECT_THAT(tractorLog.lines, ElementsAre("enter:Barn"));
    EXPECT_LT(tractor.position().z, 3.5f);
    // The vehicle's own hull never counts as something entering its child trigger.
    for (const auto& l : backLog.lines) EXPECT_NE(l, "enter:Tractor");
}

TEST_F(PhysicsTest, AKinematicTractorParkedInsideAZoneStaysInsideAndOneMovedInIsReported) {
    TriggerLog* zoneLog = nullptr;
    zone("Parking", {0, 0, 0}, {6, 4, 6}, &zoneLog);
    RigidBody* body = nullptr;
    Object& tractor = boxBody("Tractor", {0, 0, 0}, {1, 1, 1}, 1, &body);
    body->useGravity = false;
    steps(2);
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Tractor"));
    // Changing the kind of body while it is inside must cause neither an exit nor a second entry.
    body->isKinematic = true;  // parked
    steps(50);
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Tractor"));
    // Moved out and back in while parked.
    tractor.setPosition({10, 0, 0});
    steps(1);
    // The zone reaches from x -3 to 3, so the box is well inside again.
    tractor.setPosition({1, 0, 0});
    steps(1);
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Tractor", "exit:Tractor", "enter:Tractor"));
}

TEST_F(PhysicsTest, AVolumeSwitchedOffReportsNothingMoreUntilSwitchedOnAgain) {
    TriggerLog* zoneLog = nullptr;
    Object& field = zone("Field", {0, 0, 0}, {4, 4, 4}, &zoneLog);
    RigidBody* body = nullptr;
    Object& tractor = boxBody("Tractor", {0, 0, 0}, {1, 1, 1}, 1, &body);
    body->useGravity = false;
    auto& tractorLog = tractor.addComponent<TriggerLog>();
    steps(1);
    ASSERT_THAT(zoneLog->lines, ElementsAre("enter:Tractor"));

    // Only the trigger component is disabled. The object and its TriggerLog stay active, so
    // silence below is due to the volume and not to a log that cannot hear.
    field.getComponent<BoxTrigger>()->setEnabled(false);
    EXPECT_TRUE(field.activeInHierarchy());
    tractor.setPosition({10, 0, 0});
    steps(2);
    tractor.setPosition({0, 0, 0});
    steps(2);
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Tractor"));
    EXPECT_THAT(tractorLog.lines, ElementsAre("enter:Field"));

    field.getComponent<BoxTrigger>()->setEnabled(true);
    steps(1);
    // Two entries with no exit between them: switching off drops the occupants without a report,
    // and switching on finds them anew.
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Tractor", "enter:Tractor"));
}

struct LeaveCase {
    const char* label;
    bool destroy;
};

class TriggerLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// An object that leaves the game while inside a zone is reported as gone, once.
TEST_P(TriggerLeaveTest, AnObjectLeavingTheGameInsideAZoneIsReportedAsExited) {
    TriggerLog* zoneLog = nullptr;
    zone("Pen", {0, 0, 0}, {4, 4, 4}, &zoneLog);
    RigidBody* body = nullptr;
    Object& cow = boxBody("Enemy", {0, 0, 0}, {1, 1, 1}, 1, &body);
    body->useGravity = false;
    steps(1);
    ASSERT_THAT(zoneLog->lines, ElementsAre("enter:Enemy"));
    if (GetParam().destroy)
        engine.destroy(cow);
    else
        cow.setActive(false);
    // More than one step, so that an exit reported repeatedly would show up in the log.
    steps(3);
    // After a destroy the cow reference is no longer valid; the checks from here on use only the
    // zone's log and the counts.
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Enemy", "exit:Enemy"));
    EXPECT_EQ(physics().counts().dynamicBodies, 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeaveTest,
                         ::testing::Values(LeaveCase{"deactivated", false}, LeaveCase{"destroyed", true}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(PhysicsTest, AZoneLeavingTheGameTellsWhatWasInsideAndAReactivatedOneSeesItAgain) {
    TriggerLog* zoneLog = nullptr;
    Object& pen = zone("Pen", {0, 0, 0}, {4, 4, 4}, &zoneLog);
    RigidBody* body = nullptr;
    Object& farmer = boxBody("Farmer", {0, 0, 0}, {1, 1, 1}, 1, &body);
    body->useGravity = false;
    auto& farmerLog = farmer.addComponent<TriggerLog>();
    steps(1);
    pen.setActive(false);
    steps(2);
    // The farmer never moved; the exit is caused by the zone being deactivated around it.
    EXPECT_THAT(farmerLog.lines, ElementsAre("enter:Pen", "exit:Pen"));
    // The zone's own components are inactive and hear nothing.
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Farmer"));
    pen.setActive(true);
    steps(1);
    // One step after reactivation is enough for the zone to find the farmer still standing inside.
    EXPECT_THAT(farmerLog.lines, ElementsAre("enter:Pen", "exit:Pen", "enter:Pen"));
}

TEST_F(PhysicsTest, StaticThingsInsideAZoneAreNotReported) {
    TriggerLog* zoneLog = nullptr;
    zone("Field", {0, 0, 0}, {10, 2, 10}, &zoneLog);
    ground(0);
    // The fence spans x 0 to 2 and z 0.9 to 1.1, so it cuts into both zones, and the zones overlap
    // each other as well.
    staticBox("Fence", {1, 0, 1}, {2, 2, 0.2f});
    TriggerLog* otherLog = nullptr;
    zone("Overlapping", {2, 0, 0}, {2, 2, 2}, &otherLog);
    steps(10);
    EXPECT_THAT(zoneLog->lines, IsEmpty());
    EXPECT_THAT(otherLog->lines, IsEmpty());
}

TEST_F(PhysicsTest, TwoTriggersOfBodiesMeetingAreReported) {
    // The fork of a lifter reaching a crate's trigger: both are triggers on bodies.
    RigidBody *a = nullptr, *b = nullptr;
    Object& lifter = boxBody("Lifter", {0, 0, 0}, {1, 1, 1}, 1, &a);
    Object& crate = boxBody("Crate", {0, 0, 4}, {1, 1, 1}, 1, &b);
    a->useGravity = b->useGravity = false;
    Object& fork = engine.createObject("Fork", &lifter);
    fork.setTag("Fork");
    fork.setLocalPosition({0, 0, 1.5f});
    // The fork covers z 1 to 2 in front of the lifter and the slot covers 3.4 to 4.6. Moving the
    // lifter by 1.5 brings the fork to 3.5, an overlap of 0.1, while the lifter's own hull ends at
    // 2 and stays out.
    fork.addComponent<BoxTrigger>().size = {0.8f, 0.2f, 1};
    Object& slot = engine.createObject("Slot", &crate);
    slot.setTag("Slot");
    slot.addComponent<BoxTrigger>().size = {1.2f, 1.2f, 1.2f};
    auto& slotLog = slot.addComponent<TriggerLog>();
    steps(1);
    EXPECT_THAT(slotLog.lines, IsEmpty());
    lifter.setPosition({0, 0, 1.5f});
    steps(1);
    // The crate's hull fills much of the slot from the start but belongs to the slot's own body,
    // so only the fork is listed.
    EXPECT_THAT(slotLog.lines, ElementsAre("enter:Fork"));
}

TEST_F(PhysicsTest, ATriggerWithoutVolumeSaysSoAndReportsNothing) {
    TriggerLog* zoneLog = nullptr;
    // A height of 0 leaves the box flat; such a trigger is logged and not counted among the
    // triggers.
    Object& flat = zone("Flat", {0, 0, 0}, {4, 0, 4}, &zoneLog);
    RigidBody* body = nullptr;
    boxBody("Tractor", {0, 0, 0}, {1, 1, 1}, 1, &body);
    body->useGravity = false;
    steps(5);
    EXPECT_THAT(zoneLog->lines, IsEmpty());
    EXPECT_TRUE(engine.log().contains("Flat (BoxTrigger): the box has no volume"));
    EXPECT_EQ(physics().counts().triggers, 0u);
    // Given a size and refreshed, it works.
    flat.getComponent<BoxTrigger>()->size = {4, 4, 4};
    // The test calls refresh after writing the size, and the next step then reports the tractor
    // already inside.
    flat.getComponent<BoxTrigger>()->refresh();
    steps(1);
    EXPECT_THAT(zoneLog->lines, ElementsAre("enter:Tractor"));
}

}  // namespace
}  // namespace furrow::physicstest

namespace furrow::physicstest {
namespace {

TEST_F(PhysicsTest, UnloadingASceneReportsNoExitsToWhatSurvivesIt) {
    zone("Field", {0, 0, 0}, {4, 4, 4});
    RigidBody* body = nullptr;
    Object& farmer = boxBody("Farmer", {0, 0, 0}, {1, 1, 1}, 1, &body);
    body->useGravity = false;
    // The farmer outlives the unloading and the zone does not, which leaves a survivor that was
    // inside a vanished zone.
    farmer.keepAcrossSceneLoads();
    auto& log = farmer.addComponent<TriggerLog>();
    steps(1);
    ASSERT_THAT(log.lines, ElementsAre("enter:Field"));
    engine.destroySceneObjects();
    steps(2);
    // Unlike deactivating a zone, unloading the scene adds no exit line for the farmer.
    EXPECT_THAT(log.lines, ElementsAre("enter:Field"));
    // Afterwards, leaving is reported again as usual.
    TriggerLog* pen = nullptr;
    Object& penObject = zone("Pen", {0, 0, 0}, {4, 4, 4}, &pen);
    steps(1);
    penObject.setActive(false);
    // There is no step after setActive, so the exit has to be delivered during that call.
    EXPECT_THAT(log.lines, ElementsAre("enter:Field", "enter:Pen", "exit:Pen"));
}

}  // namespace
}  // namespace furrow::physicstest
