// The ride, tool and level-end zones on the virtual clock: what each does behind
// the fade, when it reports the level won, and what it hands on.
#include <gtest/gtest.h>

#include "../support/case_name.h"
#include "gameplay/gameplay_script_handler.h"
#include "level_rig.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "world/level_end_trigger.h"
#include "world/ride_tractor_trigger.h"
#include "world/tool_pick_and_drop.h"

namespace furrow {
namespace {

// Checks what a zone does to the tractor, the buttons, the screen and the level at set times after
// something enters it. A test builds the level, makes a zone, and calls onTriggerEnter by hand
// with a tagged object, so no physics contact is needed. It then steps the engine with runTo and
// looks just before and just after each expected moment, usually 0.05 s either side. The
// parameterised suites run the same steps for an early and a late ending, or for two game modes.
class ZonesTest : public testing::LevelRig {
protected:
    // The object is made inactive and switched on last, so the zone's start-up code finds its
    // fields already set. Callers rely on gc().toolNum holding the tool as soon as this returns,
    // without a frame being run.
    ToolPickAndDrop& toolZone(ToolType tool, bool endLevel, bool late) {
        Object& o = make("ToolZone", nullptr, false);
        o.addComponent<BoxTrigger>();
        ToolPickAndDrop& z = o.addComponent<ToolPickAndDrop>();
        z.toolType = tool;
        z.endLevel = endLevel;
        z.isLateGameOver = late;
        z.toolHandlingPosition = &pose("ToolSpot", {4, 0, -6}, 45);
        z.toolCam = &make("ToolCam", nullptr, false);
        z.confettiParticles = &make("Confetti", nullptr, false);
        o.setActive(true);
        return z;
    }
    // Runs to `t` seconds after the zone was entered.
    void runTo(double t) {
        // The engine takes a duration, so the time already run is subtracted: runTo(1.1) and then
        // runTo(3.65) runs 2.55 s. Times must therefore rise within a test.
        engine().run(t - elapsed);
        elapsed = t;
    }
    // Seconds run through runTo only. Frames run before the entry are not counted, so zero is the
    // moment of entry; a test that starts a new engine must reset it.
    double elapsed = 0;
};

struct ToolEndCase {
    const char* name;
    bool late;
    // Seconds from entry to the reported win.
    double doneAt;
};

class ToolZoneEnd : public ZonesTest, public ::testing::WithParamInterface<ToolEndCase> {};

TEST_P(ToolZoneEnd, AToolZoneThatEndsTheLevelReportsTheWinAt3Point7sOrLateAt7Point7sAfterConfetti) {
    const ToolEndCase c = GetParam();
    buildLevel();
    armTimer();
    drive();
    ToolPickAndDrop& zone = toolZone(ToolType::Hull, true, c.late);
    engine().runFrames(1);
    zone.onTriggerEnter(tagged("Tractor"));
    // Just past the 1 s fade to dark, when the camera, the arrows and the tractor have been
    // switched over.
    runTo(1.1);
    EXPECT_TRUE(zone.toolCam->activeSelf());
    EXPECT_FALSE(arrows[0]->activeSelf());  // the current arrow path is put away
    EXPECT_FALSE(pauseButton->activeSelf());
    EXPECT_TRUE(current().body->isKinematic);
    EXPECT_FALSE(current().controller->enabled());
    runTo(c.doneAt - 0.05);
    EXPECT_FALSE(completionReported());
    if (c.late) {
        EXPECT_TRUE(zone.confettiParticles->activeSelf());
        EXPECT_EQ(darkness(), 0.f);  // no second fade on a late end
    }
    runTo(c.doneAt + 0.05);
    EXPECT_TRUE(completionReported());
    if (!c.late) {
        // Completion comes while the second fade-in is under way.
        EXPECT_GT(darkness(), 0.5f);
        EXPECT_FALSE(zone.confettiParticles->activeSelf());
    }
}

// The late end comes 4 s after the plain one, 7.7 s against 3.7 s.
INSTANTIATE_TEST_SUITE_P(Zones, ToolZoneEnd,
                         ::testing::Values(ToolEndCase{"AtOnce", false, 3.7}, ToolEndCase{"Late", true, 7.7}),
                         testing::NameOfCase());

// Confetti comes 1 s after the moment a plain end would have reported, and 3 s before the late win
// at 7.7 s.
TEST_F(ZonesTest, TheLateToolZoneShowsConfettiAt4Point7s) {
    buildLevel();
    armTimer();
    drive();
    ToolPickAndDrop& zone = toolZone(ToolType::Hull, true, true);
    engine().runFrames(1);
    zone.onTriggerEnter(tagged("Tractor"));
    runTo(4.65);
    EXPECT_FALSE(zone.confettiParticles->activeSelf());
    runTo(4.75);
    EXPECT_TRUE(zone.confettiParticles->activeSelf());
    EXPECT_FALSE(completionReported());
}

struct ButtonCase {
    const char* tag;
    // The zone's attachTool before entry: true offers the attach button, false the release button.
    bool attach;
};

TEST_F(ZonesTest, AToolZoneOffersItsButtonAfter2Point7sFlipsAttachToolAndSwitchesItselfOff) {
    for (ButtonCase c :
         {ButtonCase{"Tractor", true}, ButtonCase{"BackCol", true}, ButtonCase{"BackCol", false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.attach ? " attach" : " release"));
        // Each case gets a fresh engine. The fixture's lists and elapsed outlive it, so they are
        // emptied before buildLevel fills the scene again; otherwise entries such as arrows[0]
        // could still belong to the previous case.
        makeEngine();
        rig.clear();
        tasks.clear();
        arrows.clear();
        dests.clear();
        elapsed = 0;
        buildLevel();
        armTimer();
        drive();
        ToolPickAndDrop& zone = toolZone(ToolType::cutter, false, false);
        // Set after the zone is active but before the entry, and it still decides which button is
        // offered.
        zone.attachTool = c.attach;
        EXPECT_EQ(gc().toolNum, static_cast<int>(ToolType::cutter));
        engine().runFrames(1);
        zone.onTriggerEnter(tagged(c.tag));
        // Switched off inside the handler, before any frame runs. Both the Tractor and the BackCol
        // tag start this zone, so a second collider of the same tractor cannot start it again.
        EXPECT_FALSE(zone.object().getComponent<BoxTrigger>()->enabled());
        Object* offered = c.attach ? attachButton : releaseButton;
        Object* other = c.attach ? releaseButton : attachButton;
        runTo(1.1);
        // The tractor now stands at ToolSpot, which toolZone placed at {4, 0, -6}.
        EXPECT_EQ(current().object->position().x, 4.f);
        EXPECT_EQ(current().object->position().z, -6.f);
        // 1 s dark, 0.5 s at the tool, 1 s of fade-in, 0.2 s more.
        runTo(2.65);
        EXPECT_FALSE(offered->activeSelf());
        EXPECT_TRUE(zone.object().activeSelf());
        runTo(2.75);
        EXPECT_TRUE(offered->activeSelf());
        EXPECT_FALSE(other->activeSelf());
        EXPECT_EQ(zone.attachTool, !c.attach);
        EXPECT_FALSE(zone.object().activeSelf());
        // Well past 3.7 s, when a zone with endLevel set would have reported.
        runTo(5);
        EXPECT_FALSE(completionReported());
    }
}

TEST_F(ZonesTest, AToolZoneWithNoToolLeavesTheToolNumberAsTheLastZoneSetIt) {
    buildLevel();
    toolZone(ToolType::SprayMachine, false, false);
    EXPECT_EQ(gc().toolNum, static_cast<int>(ToolType::SprayMachine));
    // The earlier zone set a real tool number first, so an overwrite by None would show here.
    toolZone(ToolType::None, false, false);
    EXPECT_EQ(gc().toolNum, static_cast<int>(ToolType::SprayMachine));
}

TEST_F(ZonesTest, ATractorParkedInTheRideZoneIsPutIdleAtTheLoadingSpotAndTheLevelMovesOnByOne) {
    buildLevel();
    drive();
    Object& zoneObject = make("RideZone");
    RideTractorTrigger& zone = zoneObject.addComponent<RideTractorTrigger>();
    engine().runFrames(1);
    zone.onTriggerEnter(tagged("Tractor"));
    // The high drag slows the tractor while the screen darkens; it is back to 0.01 once the
    // tractor has been moved.
    EXPECT_EQ(current().body->drag, 5.f);
    runTo(0.95);
    // The level must not move on while the player can still see the scene: at 0.95 s the fade is
    // nearly dark but the checkpoint is unchanged.
    EXPECT_EQ(level->checkPointnum, 0);
    EXPECT_GT(darkness(), 0.9f);
    runTo(1.05);
    expectCheckpoint(1);
    EXPECT_EQ(current().body->drag, 0.01f);
    EXPECT_EQ(current().object->position().x, -20.f);
    EXPECT_EQ(current().object->position().z, 15.f);
    EXPECT_TRUE(current().body->isKinematic);  // idle, waiting for the lifter
    EXPECT_EQ(bar->text, level->dialogues[2]);
    EXPECT_FALSE(zoneObject.activeSelf());
    // The fade-in takes the second from 1 s to 2 s, so a trace of darkness is left at 1.95 s and
    // none at 2.05 s.
    runTo(1.95);
    EXPECT_GT(darkness(), 0.f);
    runTo(2.05);
    EXPECT_EQ(darkness(), 0.f);
    EXPECT_EQ(typed->text, level->dialogues[2]);
    // One more second shows that the checkpoint advances once and not again.
    engine().run(1);
    expectCheckpoint(1);
}

class RideZone : public ZonesTest, public ::testing::WithParamInterface<ModeType> {};

TEST_P(RideZone, TheFarmerInTheRideZoneShowsTheRideButtonExceptInTheOpenMode) {
    const ModeType mode = GetParam();
    buildLevel();
    gc().Mode = mode;
    RideTractorTrigger& zone = make("RideZone").addComponent<RideTractorTrigger>();
    Object& farmerBody = tagged("Farmer");
    // No frame is run in this test: the button must change within the enter and exit calls
    // themselves.
    zone.onTriggerEnter(farmerBody);
    EXPECT_EQ(rideButton->activeSelf(), mode != ModeType::Mode_4);
    // Forced on so that the exit has something to hide in both modes. Mode_1 turns it off; Mode_4
    // leaves it alone, as it did on entry.
    rideButton->setActive(true);
    zone.onTriggerExit(farmerBody);
    EXPECT_EQ(rideButton->activeSelf(), mode == ModeType::Mode_4);
}

INSTANTIATE_TEST_SUITE_P(Zones, RideZone, ::testing::Values(ModeType::Mode_1, ModeType::Mode_4),
                         [](const auto& test) {
                             return test.param == ModeType::Mode_4 ? "Mode_4" : "Mode_1";
                         });

TEST_F(ZonesTest, InTheOpenModeTheToolZoneHidesTheOpenWorldsButtonsAndStillReportsTheWin) {
    buildLevel();
    armTimer();
    drive();
    gc().Mode = ModeType::Mode_4;
    gc().ref_mapPathCreator = nullptr;  // no route guidance in the scene
    Object& controller = make("OpenWorld", nullptr, false);
    GameplayScript_Handler& open = controller.addComponent<GameplayScript_Handler>();
    Object& openPause = make("OpenPause");
    // Filled while the controller is inactive, so the list is complete when it starts.
    open.gpButtons.push_back(&openPause);
    controller.setActive(true);
    // Both buttons are switched on after the controller starts, so whatever is off later was
    // hidden by the zone.
    openPause.setActive(true);
    pauseButton->setActive(true);
    ToolPickAndDrop& zone = toolZone(ToolType::None, true, false);
    engine().runFrames(1);
    zone.onTriggerEnter(tagged("Tractor"));
    runTo(1.1);
    EXPECT_FALSE(openPause.activeSelf());
    EXPECT_TRUE(pauseButton->activeSelf());  // GamePlayManager's own buttons are not this zone's to hide
    // The win keeps the 3.7 s timing of the other modes.
    runTo(3.75);
    EXPECT_TRUE(completionReported());
}

struct LevelEndCase {
    const char* name;
    bool late;
    double doneAt;
};

class LevelEndZone : public ZonesTest, public ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(LevelEndZone, TheLevelEndZoneReportsTheWinAfter1sOr5sAndIgnoresTheRearCollider) {
    const LevelEndCase c = GetParam();
    buildLevel();
    armTimer();
    drive();
    Object& o = make("LevelEnd");
    o.addComponent<BoxTrigger>();
    LevelEndTrigger& zone = o.addComponent<LevelEndTrigger>();
    zone.isLateGameOver = c.late;
    zone.particles = &make("Particles", nullptr, false);
    engine().runFrames(1);
    // Unlike the tool zone, this one ignores BackCol. Its trigger must stay on, or the tractor's
    // own entry next would be lost.
    zone.onTriggerEnter(tagged("BackCol"));
    EXPECT_TRUE(o.getComponent<BoxTrigger>()->enabled());
    zone.onTriggerEnter(tagged("Tractor"));
    runTo(c.doneAt - 0.05);
    EXPECT_FALSE(completionReported());
    // Sampled just before the win: the late case shows particles by 4.95 s, the plain one has none
    // at 0.95 s.
    EXPECT_EQ(zone.particles->activeSelf(), c.late);
    runTo(c.doneAt + 0.05);
    EXPECT_TRUE(completionReported());
    EXPECT_TRUE(current().body->isKinematic);
}

// As with the tool zone, a late end adds 4 s.
INSTANTIATE_TEST_SUITE_P(Zones, LevelEndZone,
                         ::testing::Values(LevelEndCase{"AtOnce", false, 1}, LevelEndCase{"Late", true, 5}),
                         testing::NameOfCase());

}  // namespace
}  // namespace furrow
