// The gameplay controller's ride, dismount, hitch, unhitch, reset and seed-shop
// sequences on the virtual clock: what happens while the screen is dark, and when.
#include <algorithm>
#include <cmath>

#include "level_rig.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"

namespace furrow {
namespace {

class VehicleSequencesTest : public testing::LevelRig {
protected:
    // Counts the entries that are set and active; empty references are skipped, so a list with
    // gaps can be passed.
    int shown(const std::vector<Ref<Object>>& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(),
                                              [](const Ref<Object>& o) { return o && o->activeSelf(); }));
    }
    // Starts the level with the player already in the tractor. The item number 2 is what the seed
    // shop test later finds loaded at index 2.
    void tractorStart(ToolType tool) {
        buildLevel([&](LevelMeta& l) {
            l.controlType = ControlType::Tractor_Control;
            l.toolType = tool;
            l.itemToLoad = 2;
        });
    }
    // Takes a time since the start of the sequence, not a duration, and runs the difference. Times
    // must therefore rise from call to call: runTo(0.95) and then runTo(1.05) runs 0.1 s.
    void runTo(double t) {
        engine().run(t - elapsed);
        elapsed = t;
    }
    double elapsed = 0;
};

TEST_F(VehicleSequencesTest, RideKeepsTheScreenDarkForItsSecondAndSwapsUnderTheFadeIn) {
    buildLevel();
    rideButton->setActive(true);
    gpm->RideTractor();
    EXPECT_FALSE(rideButton->activeSelf());
    float darkest = 1;
    for (int f = 0; f < 58; ++f) {
        engine().runFrames(1);
        // Darkness is sampled at the last of the 58 frames, at about 0.97 s, because the earlier
        // ones are still fading out. The other checks hold for each frame, so the swap cannot
        // happen early.
        if (f >= 57) darkest = std::min(darkest, darkness());
        EXPECT_TRUE(farmer->activeSelf()) << f;
        EXPECT_FALSE(current().controller->enabled()) << f;
        EXPECT_EQ(level->checkPointnum, 0);
    }
    EXPECT_GT(darkest, 0.9f);
    // The frames above did not go through runTo(), so the clock is set by hand; the next call then
    // runs about 0.06 s.
    elapsed = 58.0 / 60;
    runTo(1.03);
    EXPECT_GT(darkness(), 0.9f);  // the fade-in has only begun
    EXPECT_FALSE(farmer->activeSelf());
    EXPECT_TRUE(current().controller->enabled());
    EXPECT_FALSE(current().body->isKinematic);
    EXPECT_EQ(pm->currentTractor->position().x, 10.f);
    expectCheckpoint(1);
    EXPECT_EQ(bar->text, level->dialogues[1]);
    runTo(2.05);
    EXPECT_EQ(darkness(), 0.f);
}

TEST_F(VehicleSequencesTest, DismountPutsTheFarmerAtTheRespawnSpotOfTheTractorLeftIdle) {
    tractorStart(ToolType::None);
    Object& respawn = pose("Respawn", {14, 0, -3}, 30);
    current().tools->farmerRespawnPos = &respawn;
    dismountButton->setActive(true);
    gpm->DismountTractor();
    EXPECT_FALSE(dismountButton->activeSelf());
    // The spot is handed to the player manager in the call itself, though the farmer appears there
    // a second later.
    EXPECT_EQ(pm->tpPos.get(), &respawn);
    runTo(0.95);
    EXPECT_FALSE(farmer->activeSelf());
    runTo(1.05);
    EXPECT_TRUE(farmer->activeSelf());
    EXPECT_EQ(farmer->position().x, 14.f);
    EXPECT_EQ(farmer->position().z, -3.f);
    // The tractor stays in the scene where it was left, but kinematic and with its controller off,
    // so it can neither roll away nor be driven.
    EXPECT_TRUE(current().object->activeSelf());
    EXPECT_TRUE(current().body->isKinematic);
    EXPECT_FALSE(current().controller->enabled());
    EXPECT_EQ(current().object->position().x, 10.f);
}

TEST_F(VehicleSequencesTest, HitchingToolThreeRemovesEveryToolAtOnceAndMountsItASecondLater) {
    tractorStart(ToolType::Hull);
    const testing::RigTractor& t = current();
    ASSERT_TRUE(t.tools->tractorTools[0]->activeSelf());
    // Put idle by hand first, so that the checks after the mounting prove that hitching gives the
    // tractor back to the player.
    t.body->isKinematic = true;
    t.controller->setEnabled(false);
    gc().toolNum = 3;
    attachButton->setActive(true);
    gpm->PlayAttachAnim();
    EXPECT_EQ(shown(t.tools->tractorTools), 0);
    EXPECT_FALSE(attachButton->activeSelf());
    runTo(0.95);
    EXPECT_EQ(shown(t.tools->tractorTools), 0);
    EXPECT_EQ(level->checkPointnum, 0);
    runTo(1.05);
    // One tool shown in total and the one at index 3 active: together they rule out a leftover
    // tool.
    EXPECT_EQ(shown(t.tools->tractorTools), 1);
    EXPECT_TRUE(t.tools->tractorTools[3]->activeSelf());
    EXPECT_FALSE(t.body->isKinematic);
    EXPECT_TRUE(t.controller->enabled());
    expectCheckpoint(1);
    EXPECT_EQ(bar->text, level->dialogues[1]);
    EXPECT_GT(darkness(), 0.9f);
    // The fade-in begins at about 1 s and takes 2 s, so the screen is clear by 3.1 s.
    runTo(3.1);
    EXPECT_EQ(darkness(), 0.f);
}

TEST_F(VehicleSequencesTest, UnhitchingStartsATwoSecondFadeInAtOnce) {
    tractorStart(ToolType::Seeder);
    const testing::RigTractor& t = current();
    releaseButton->setActive(true);
    gpm->PlayDettachAnim();
    EXPECT_FALSE(releaseButton->activeSelf());
    EXPECT_EQ(shown(t.tools->tractorTools), 0);
    expectCheckpoint(1);
    EXPECT_EQ(bar->text, level->dialogues[3]);
    engine().runFrames(1);
    EXPECT_EQ(darkness(), 1.f);
    elapsed = 1.0 / 60;
    // At 1.5 s of a 2 s fade-in about a quarter of the darkness is left, which lies between the
    // two bounds. A 1 s fade would already have reached 0.
    runTo(1.5);
    EXPECT_GT(darkness(), 0.f);
    EXPECT_LT(darkness(), 0.5f);
    runTo(2.05);
    EXPECT_EQ(darkness(), 0.f);
    EXPECT_FALSE(overlay->enabled());
}

TEST_F(VehicleSequencesTest,
       ResetLiftsTheDrivenTractorByTwoWithoutTurningItAndLocksTheButtonForHalfARealSecond) {
    // Uses the second tractor, so a reset that simply took the first one would fail.
    store().setInt("currentSelectedPlayer", 1);
    tractorStart(ToolType::None);
    const testing::RigTractor& t = current();
    ASSERT_EQ(t.object, rig[1].object);
    Quat onItsSide = Quat::euler(0, 40, 90);
    t.object->setPose({3, 1, 4}, onItsSide);
    // At a hundredth of normal speed, half a second of game time would take 50 s. The button
    // coming back within 0.55 s proves that the lock runs on real time.
    engine().time().setTimeScale(0.01f);
    gpm->ResetCurrentVehicle();
    EXPECT_EQ(t.object->position().x, 3.f);
    EXPECT_EQ(t.object->position().y, 3.f);
    EXPECT_EQ(t.object->position().z, 4.f);
    Quat r = t.object->rotation();
    // The absolute dot product is 1 for equal rotations: the tractor is still lying on its side
    // after the lift from y = 1 to y = 3.
    EXPECT_NEAR(std::fabs(r.x * onItsSide.x + r.y * onItsSide.y + r.z * onItsSide.z + r.w * onItsSide.w), 1.f,
                1e-5f);
    EXPECT_FALSE(resetButton->interactable);
    engine().run(0.45);
    EXPECT_FALSE(resetButton->interactable);
    engine().run(0.1);
    EXPECT_TRUE(resetButton->interactable);
}

TEST_F(VehicleSequencesTest, TheSeedShopChangesNoCoinsAndEndsWithTheSeedLoaded) {
    store().setInt("TotalCoinsEarned", 700);
    tractorStart(ToolType::Seeder);
    const testing::RigTractor& t = current();
    tractorControls->setActive(true);
    gpm->OpenShopPanel();
    // The drag follows the phases of the visit: 5 at once as a brake, 1 while the shop is open,
    // and 0.01 when the tractor may drive again.
    EXPECT_EQ(t.body->drag, 5.f);
    EXPECT_FALSE(tractorControls->activeSelf());
    runTo(1.05);
    EXPECT_EQ(t.body->drag, 1.f);
    EXPECT_TRUE(shop->activeSelf());
    gpm->BuySeedBtnClicked();
    // The purchase is made at 1.05 s and takes 5 s more, so the shop is checked just before and
    // just after 6.05 s.
    runTo(1.05 + 4.98);
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_EQ(level->checkPointnum, 0);
    runTo(1.05 + 5.06);
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_TRUE(tractorControls->activeSelf());
    EXPECT_EQ(t.body->drag, 0.01f);
    expectCheckpoint(1);
    EXPECT_EQ(bar->text, level->dialogues[1]);
    EXPECT_TRUE(t.tools->cartItemLoaded[2]->activeSelf());
    EXPECT_TRUE(t.tools->trollyItemLoaded[2]->activeSelf());
    // The default of -1 would expose a missing entry, so this shows that the coins are both kept
    // and unchanged.
    EXPECT_EQ(store().getInt("TotalCoinsEarned", -1), 700);
}

}  // namespace
}  // namespace furrow
