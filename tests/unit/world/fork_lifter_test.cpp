// The fork lifter on the virtual clock: the fork and mast stops, the automatic
// lift after a pick-up, the crop displays, the crop zones and the hand-over of
// the controls between the parked tractor and the lifter.
#include <gtest/gtest.h>

#include "level_rig.h"
#include "platform/input/input.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/hold_button.h"
#include "world/fork_controller.h"
#include "world/fork_lifter_handover.h"
#include "world/load_crop_trigger.h"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;  // one physics step at speedTranslate 1
// The mast's top, 1.2, is also the fork height above which the mast moves along. From there the
// fork has 1.3 left and the mast 1.2, so a raise from the bottom brings both to their stops.
const Vec3 kMinY{0, 0.1f, 1}, kMaxY{0, 2.5f, 1}, kMinYmast{0, 0, 0.9f}, kMaxYmast{0, 1.2f, 0.9f};

class ForkLifterTest : public testing::LevelRig {
protected:
    void SetUp() override {
        LevelRig::SetUp();
        buildLevel();
        buildLifter();
    }

    void buildLifter(bool active = true) {
        // Built switched off and activated at the end, so the controller already has its stops,
        // fork and mast when it is enabled.
        lifterObject = &make("ForkLifter", nullptr, false);
        lifterBody = &lifterObject->addComponent<RigidBody>();
        lifterBody->useGravity = false;
        lifter = &lifterObject->addComponent<ForkController>();
        lifter->speedTranslate = 1;
        lifter->minY = kMinY;
        lifter->maxY = kMaxY;
        lifter->minYmast = kMinYmast;
        lifter->maxYmast = kMaxYmast;
        mast = &make("Mast", lifterObject);
        mast->setLocalPosition(kMinYmast);
        forkObject = &make("Fork", lifterObject);
        forkObject->setTag("Fork");
        forkObject->setLocalPosition(kMinY);
        lifter->fork = forkObject;
        lifter->mast = mast;
        // The position in loadedCrop is the crop number given to Load_UnloadCrop. The crops vector
        // is only appended to, so a test that builds a second lifter must clear it first or its
        // indices would still mean the old displays.
        for (int i = 0; i < 3; ++i) {
            crops.push_back(&make("Crop " + std::to_string(i), forkObject, false));
            lifter->loadedCrop.push_back(crops.back());
        }
        lifterObject->setActive(active);
    }

    // Puts the fork and the mast where a case starts and runs one physics step.
    void stepFrom(float forkY, float mastY) {
        forkObject->setLocalPosition({0, forkY, kMinY.z});
        mast->setLocalPosition({0, mastY, kMinYmast.z});
        // Called directly, so exactly one step runs and the clock stands still. The direction
        // flags must be set beforehand.
        lifter->fixedUpdate();
    }
    float forkY() const { return forkObject->localPosition().y; }
    float mastY() const { return mast->localPosition().y; }
    Input& input() { return engine().input(); }

    Object* lifterObject = nullptr;
    RigidBody* lifterBody = nullptr;
    ForkController* lifter = nullptr;
    Object* forkObject = nullptr;
    Object* mast = nullptr;
    std::vector<Object*> crops;
};

// The heights are those before and after a single step, with raise choosing the direction.
struct StepCase {
    const char* what;
    float forkY, mastY;
    bool raise;
    float forkAfter, mastAfter;
};

TEST_F(ForkLifterTest, OneStepOfTheForkAndTheMastStopsExactlyAtTheirEndsAndTheMastMovesOnlyAboveItsTop) {
    const float top = kMaxY.y, bottom = kMinY.y, mastTop = kMaxYmast.y;
    // With a step of 0.02, raising from exactly 1.2 takes the fork to 1.22 and leaves the mast at
    // 0, while from 1.21 the fork reaches 1.23 and the mast goes from 0.01 to 0.03. Lowering from
    // 2.5 gives 2.48 with the mast still at 1.2; from 2.49 both move, to 2.47 and 1.17.
    for (StepCase c : {
             StepCase{"raise at the top stop", top, mastTop, true, top, mastTop},
             StepCase{"lower at the bottom stop", bottom, 0, false, bottom, 0},
             StepCase{"raise with the fork exactly at the mast's top", mastTop, 0, true, mastTop + kStep, 0},
             StepCase{"raise just above the mast's top", mastTop + 0.01f, 0.01f, true, mastTop + 0.03f,
                      0.03f},
             StepCase{"raise a little short of the top", top - 0.01f, mastTop - 0.01f, true, top, mastTop},
             StepCase{"lower from the top stop", top, mastTop, false, top - kStep, mastTop},
             StepCase{"lower just under the top", top - 0.01f, mastTop - 0.01f, false, top - 0.03f,
                      mastTop - 0.03f},
             StepCase{"lower a little above the bottom", bottom + 0.01f, 0, false, bottom, 0},
         }) {
        SCOPED_TRACE(c.what);
        // One flag is set and the other cleared, so nothing of the previous case's direction
        // carries over.
        pm->moveLifterUp = c.raise;
        pm->moveLifterDown = !c.raise;
        stepFrom(c.forkY, c.mastY);
        EXPECT_NEAR(forkY(), c.forkAfter, 1e-5f);
        EXPECT_NEAR(mastY(), c.mastAfter, 1e-5f);
        // The comparisons above allow a small error, but the stops themselves are exact limits
        // that rounding may not cross.
        EXPECT_LE(forkY(), top);
        EXPECT_GE(forkY(), bottom);
    }
}

TEST_F(ForkLifterTest, PageUpRaisesTheForkAloneThenWithTheMastToTheTopAndPageDownBringsBothBack) {
    input().pressKey(Key::PageUp);
    engine().run(1);
    // One second at speed 1 lifts the fork from 0.1 to about 1.1, just below 1.2, so the mast must
    // not have moved at all. The tolerance of 0.03 covers one step more or less.
    EXPECT_NEAR(forkY(), kMinY.y + 1.0f, 0.03f);
    EXPECT_EQ(mastY(), kMinYmast.y);  // still under the mast's top
    engine().run(2);
    // The fork needs 2.4 s for its whole travel and has had 3 s. Equality is exact because the end
    // positions are the stops, not a sum of steps.
    EXPECT_EQ(forkObject->localPosition(), kMaxY);
    EXPECT_EQ(mast->localPosition(), kMaxYmast);
    input().releaseKey(Key::PageUp);
    input().pressKey(Key::PageDown);
    engine().run(0.5);
    EXPECT_NEAR(forkY(), kMaxY.y - 0.5f, 0.03f);
    EXPECT_NEAR(mastY(), kMaxYmast.y - 0.5f + kStep, 0.03f);  // it sat out the first step, at the top stop
    engine().run(3);
    EXPECT_EQ(forkObject->localPosition(), kMinY);
    EXPECT_EQ(mast->localPosition(), kMinYmast);
    input().releaseKey(Key::PageDown);
}

TEST_F(ForkLifterTest, PageDownDuringTheAutomaticLiftHoldsTheForkButAtTheTopStopTakesItOneStepDown) {
    forkObject->setLocalPosition({0, 0.6f, kMinY.z});
    input().pressKey(Key::PageDown);
    lifter->Load_UnloadCrop(0, true);
    // Rising and lowering cancel out within a step, plus 0.02 and minus 0.02, so the fork stays at
    // 0.6 although the lift is still running.
    engine().run(2);
    EXPECT_NEAR(forkY(), 0.6f, 1e-4f);
    EXPECT_TRUE(pm->moveLifterUp);

    forkObject->setLocalPosition(kMaxY);
    // This makes 3 s in total, still inside the 4 s of the automatic lift, so both movements are
    // active.
    engine().run(1);
    // Each step the rise climbs back to the stop and the lowering takes one step off it.
    EXPECT_NEAR(forkY(), kMaxY.y - kStep, 1e-5f);
    input().releaseKey(Key::PageDown);
}

TEST_F(ForkLifterTest, TheAutomaticLiftHoldsTheLifterStillForExactly4sWithTheDrivingButtonsOnScreen) {
    // Switched on beforehand, so the checks below show that the lift leaves the buttons alone from
    // start to end.
    tractorControls->setActive(true);
    lifter->Load_UnloadCrop(2, true);
    EXPECT_TRUE(pm->moveLifterUp);
    EXPECT_TRUE(lifterBody->isKinematic);
    EXPECT_TRUE(tractorControls->activeSelf());
    // 3.95 s and then another 0.1 s bracket the 4 s mark, so a lift that ends noticeably early or
    // late fails.
    engine().run(3.95);
    // The fork topped out long ago; the lift still holds.
    EXPECT_EQ(forkObject->localPosition(), kMaxY);
    EXPECT_TRUE(pm->moveLifterUp);
    EXPECT_TRUE(lifterBody->isKinematic);
    EXPECT_TRUE(tractorControls->activeSelf());
    engine().run(0.1);
    EXPECT_FALSE(pm->moveLifterUp);
    EXPECT_FALSE(lifterBody->isKinematic);
    EXPECT_TRUE(tractorControls->activeSelf());
}

TEST_F(ForkLifterTest, TheRaiseButtonReleasedDuringTheLiftStopsItEarlyAndTheLiftEndsItEvenWhileHeld) {
    Object& buttonObject = make("Raise");
    HoldButton& raise = buttonObject.addComponent<HoldButton>();
    // Pressing and releasing act on the same flag that the automatic lift sets, which is how a
    // button can interfere with it.
    raise.onPress.addListener([this] { pm->LiftForkUp(true); });
    raise.onRelease.addListener([this] { pm->LiftForkUp(false); });

    lifter->Load_UnloadCrop(0, true);
    engine().run(0.5);
    raise.pointerDown();
    // The press changes nothing, since the flag is already set; the release clears it, and the
    // fork stops where it is.
    raise.pointerUp();
    float stoppedAt = forkY();
    EXPECT_FALSE(pm->moveLifterUp);
    engine().run(1);
    EXPECT_EQ(forkY(), stoppedAt);
    EXPECT_TRUE(lifterBody->isKinematic);  // still held still until the 4 s are over

    // Brings the total to 4.5 s, so the first lift has ended before the second begins.
    engine().run(3);
    lifter->Load_UnloadCrop(0, true);
    raise.pointerDown();
    engine().run(4.05);
    // The button is still down but the fork no longer rises: the press set the flag once, and the
    // end of the lift cleared it.
    EXPECT_TRUE(raise.pressed());
    EXPECT_FALSE(pm->moveLifterUp);
    // Hiding the held button lets go of it.
    pm->moveLifterUp = true;
    // The flag was set by hand just before because the lift had already cleared it; otherwise the
    // release caused by hiding could not be seen.
    buttonObject.setActive(false);
    EXPECT_FALSE(pm->moveLifterUp);
}

TEST_F(ForkLifterTest, ShowingCrop1LeavesTheOtherDisplaysAsTheyWereAndHidingItStartsNoLift) {
    crops[0]->setActive(true);
    lifter->Load_UnloadCrop(1, true);
    EXPECT_TRUE(crops[0]->activeSelf());
    EXPECT_TRUE(crops[1]->activeSelf());
    EXPECT_FALSE(crops[2]->activeSelf());
    // Lets the lift started by showing the crop run out, so a flag found set afterwards could only
    // come from hiding it.
    engine().run(4.1);
    lifter->Load_UnloadCrop(1, false);
    EXPECT_FALSE(crops[1]->activeSelf());
    EXPECT_TRUE(crops[0]->activeSelf());
    EXPECT_FALSE(pm->moveLifterUp);
    EXPECT_FALSE(lifterBody->isKinematic);
}

TEST_F(ForkLifterTest, ACropTheForkHasNoLookForIsLoggedAndTheLiftStillRuns) {
    // The displays are numbered 0 to 2, so 3 is the first number past the end.
    lifter->Load_UnloadCrop(3, true);
    EXPECT_TRUE(pm->moveLifterUp);
    for (Object* c : crops) EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(engine().log().contains("no crop 3"));
}

TEST_F(ForkLifterTest, EnablingTheLifterSetsTheChaseCameraTo6By2Point5) {
    // Starts from values other than the expected ones, so the check cannot pass without a change.
    chaseCam->distance = 12;
    chaseCam->height = 3.5f;
    // The fixture has already activated the lifter, so it must be switched off first for the next
    // line to enable it anew.
    lifterObject->setActive(false);
    lifterObject->setActive(true);
    EXPECT_EQ(chaseCam->distance, 6.f);
    EXPECT_EQ(chaseCam->height, 2.5f);
}

// ---- the crop zones

class CropZoneTest : public ForkLifterTest {
protected:
    LoadCropTrigger& zone(const char* role) {
        Object& o = make(std::string(role) + "Zone");
        // The role serves as the tag, and the tag is what sets a loading zone apart from an
        // unloading one here, since both get the same component.
        o.setTag(role);
        LoadCropTrigger& z = o.addComponent<LoadCropTrigger>();
        z.cropToLoad = &make("Pile");
        return z;
    }
    // Takes a time counted from the start of the test, not a duration: after runTo(0.95),
    // runTo(1.05) runs 0.1 s. Time run directly on the engine is not counted in elapsed, so mixing
    // the two would shift later marks.
    void runTo(double t) {
        engine().run(t - elapsed);
        elapsed = t;
    }
    double elapsed = 0;
};

// Modes count from 1 and crops from 0, so mode 2 goes with crop 1.
struct PickUpCase {
    ModeType mode;
    int storedMode;
    int crop;
};

TEST_F(CropZoneTest, TheForkAtAPilePicksUpTheCropOfTheStoredModeAndRemovesThePileAndTheZone) {
    for (PickUpCase c : {PickUpCase{ModeType::Mode_2, 2, 1}, PickUpCase{ModeType::Mode_1, 1, 0},
                         PickUpCase{ModeType::Mode_3, 3, 2}}) {
        SCOPED_TRACE(c.storedMode);
        // The lifter is built anew for the case, and emptying the list makes indices 0 to 2 refer
        // to its own displays.
        crops.clear();
        buildLifter();
        gc().Mode = c.mode;
        store().setInt("CurrentMode", c.storedMode);
        LoadCropTrigger& pickUp = zone("LoadCrop");
        // The zone is told of the contact directly, so the result does not depend on the physics
        // finding an overlap.
        pickUp.onTriggerEnter(*forkObject);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(crops[std::size_t(i)]->activeSelf(), i == c.crop) << i;
        EXPECT_FALSE(pickUp.cropToLoad->activeSelf());
        EXPECT_FALSE(pickUp.object().activeSelf());
        EXPECT_TRUE(pm->moveLifterUp);
        EXPECT_TRUE(lifterBody->isKinematic);
        // Lets the 4 s lift finish. A flag still set from this case would make the next one's
        // check pass without a pick-up.
        engine().run(4.1);
    }
}

TEST_F(CropZoneTest, APileIgnoresTheOpenModeAndBodiesThatAreNotTheFork) {
    // The mode is kept in two places, the stored number and the controller's field, and the tests
    // change them together.
    store().setInt("CurrentMode", 4);
    gc().Mode = ModeType::Mode_4;
    LoadCropTrigger& pickUp = zone("LoadCrop");
    pickUp.onTriggerEnter(*forkObject);
    // Back to a mode in which the fork would pick up, so what is refused from here on is refused
    // for the body alone.
    gc().Mode = ModeType::Mode_1;
    store().setInt("CurrentMode", 1);
    pickUp.onTriggerEnter(*lifterObject);  // the lifter's own chassis
    pickUp.onTriggerEnter(tagged("Tractor"));
    for (Object* c : crops) EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(pickUp.cropToLoad->activeSelf());
    EXPECT_TRUE(pickUp.object().activeSelf());
    EXPECT_FALSE(pm->moveLifterUp);
    EXPECT_FALSE(lifterBody->isKinematic);
}

TEST_F(CropZoneTest, DeliveringPutsTheLoadedTractorBackAtTheLoadingSpotAndMovesTheLevelOnAfter1s) {
    store().setInt("CurrentMode", 3);
    drive();
    pm->InitilizeIdleTractor(level->tractorSpawnPosToLoad.get());
    // Moved off the loading spot, so finding it at x -20 and z 15 later proves that the delivery
    // put it back.
    current().object->setPosition({-18, 0, 12});  // nudged by the lifter meanwhile
    LoadCropTrigger& delivery = zone("UnloadCrop");
    delivery.onTriggerEnter(*forkObject);
    // Just before the 1 s mark the screen is nearly black, yet the tractor is still held and the
    // level has not moved on. The changes must come while the player cannot see them.
    runTo(0.95);
    EXPECT_GT(darkness(), 0.9f);
    EXPECT_TRUE(current().body->isKinematic);
    EXPECT_EQ(level->checkPointnum, 0);
    runTo(1.05);
    EXPECT_FALSE(current().body->isKinematic);
    EXPECT_TRUE(current().controller->enabled());
    EXPECT_EQ(current().object->position().x, -20.f);
    EXPECT_EQ(current().object->position().z, 15.f);
    // Stored mode 3 shows load number 2 on both cart and trolley, and its neighbour stays hidden.
    EXPECT_TRUE(current().tools->cartItemLoaded[2]->activeSelf());
    EXPECT_TRUE(current().tools->trollyItemLoaded[2]->activeSelf());
    EXPECT_FALSE(current().tools->trollyItemLoaded[1]->activeSelf());
    EXPECT_EQ(chaseCam->distance, 12.f);
    EXPECT_EQ(chaseCam->height, 3.5f);
    EXPECT_TRUE(tractorControls->activeSelf());
    EXPECT_EQ(bar->text, level->dialogues[3]);
    expectCheckpoint(1);
    EXPECT_TRUE(delivery.object().activeSelf());  // a delivery zone never switches itself off
    // About a second after the switch the screen must be fully clear again.
    runTo(2.05);
    EXPECT_EQ(darkness(), 0.f);
}

TEST_F(CropZoneTest, DeliveringInTheOpenModeOnlyHandsTheTractorBackWhereItStands) {
    gc().Mode = ModeType::Mode_4;
    store().setInt("CurrentMode", 4);
    drive();
    pm->InitilizeIdleTractor(dests[1]);
    // The lifter's own camera values. They must still be there after the delivery, since this mode
    // does not set the view back to 12 by 3.5.
    chaseCam->distance = 6;
    chaseCam->height = 2.5f;
    std::string shown = bar->text;
    LoadCropTrigger& delivery = zone("UnloadCrop");
    delivery.onTriggerEnter(*forkObject);
    delivery.onTriggerEnter(tagged("Tractor"));  // not the fork: no second sequence
    runTo(1.05);
    EXPECT_FALSE(current().body->isKinematic);
    EXPECT_TRUE(current().controller->enabled());
    EXPECT_FALSE(current().zone->activeSelf());
    EXPECT_TRUE(nearlyEqual(current().object->position(), dests[1]->position()));
    // None of the seven loads may show on either vehicle part, because nothing is carried on in
    // this mode.
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(current().tools->cartItemLoaded[std::size_t(i)]->activeSelf()) << i;
        EXPECT_FALSE(current().tools->trollyItemLoaded[std::size_t(i)]->activeSelf()) << i;
    }
    EXPECT_EQ(chaseCam->distance, 6.f);
    EXPECT_EQ(bar->text, shown);
    expectCheckpoint(0);
    runTo(2.05);
    EXPECT_EQ(darkness(), 0.f);
}

// ---- handing the driving over

TEST_F(ForkLifterTest, TheLifterTakesTheDrivingWhenItAppearsAndShowsItsButtonsOnlyWhileDriven) {
    store().setInt("CurrentMode", 1);
    drive();
    pm->InitilizeIdleTractor(level->tractorSpawnPosToLoad.get());
    Object& buttons = make("ForkButtons", nullptr, false);
    Object& getOut = make("GetOut");
    Object& neverShown = make("NeverShown", nullptr, false);
    // Switched off while the components are added, so the handover has its buttons and its list
    // before it is first enabled.
    lifterObject->setActive(false);
    VehicleController& lifterDrive = lifterObject->addComponent<VehicleController>();
    ForkLifterHandover& handover = lifterObject->addComponent<ForkLifterHandover>();
    handover.controls = &buttons;
    // One object is visible and the other already hidden. When the tractor takes over, only the
    // first may come back, so the handover has to tell what it hid itself from what was hidden
    // before.
    handover.hiddenWhileDriven = {&getOut, &neverShown};
    lifterObject->setActive(true);
    EXPECT_TRUE(lifterDrive.isActiveVehicle());
    EXPECT_TRUE(buttons.activeSelf());
    EXPECT_FALSE(getOut.activeSelf());
    EXPECT_EQ(chaseCam->followed(), lifterObject);
    // The marker is given 0.6 s to change over, while the driving, the buttons and the camera were
    // checked with no time passing.
    engine().run(0.6);
    EXPECT_EQ(marker->parent(), lifterObject);

    pm->AfterCropLoaded();  // the tractor is driven again
    engine().runFrames(1);
    EXPECT_TRUE(current().controller->isActiveVehicle());
    EXPECT_FALSE(buttons.activeSelf());
    EXPECT_TRUE(getOut.activeSelf());  // back with the tractor
    EXPECT_FALSE(neverShown.activeSelf());
    EXPECT_EQ(chaseCam->followed(), current().object);
    // Switching the lifter off while the tractor is driven must not disturb the hand-over: its
    // buttons stay hidden and the marker still ends up on the tractor.
    lifterObject->setActive(false);
    EXPECT_FALSE(buttons.activeSelf());
    engine().run(0.6);
    EXPECT_EQ(marker->parent(), current().object);
}

}  // namespace
}  // namespace furrow
