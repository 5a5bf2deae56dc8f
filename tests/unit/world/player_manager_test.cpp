// The player manager: which tractor it picks, placing the farmer and the
// tractor, idle and driven tractors, who holds the camera and the controls,
// the minimap marker's hand-over and the fork lifter's delivery.
#include "world/player_manager.h"

#include <algorithm>
#include <optional>

#include "../support/case_name.h"
#include "avatar_fixture.h"
#include "game_core/game_controller.h"
#include "world/level_meta.h"

namespace furrow {
namespace {

// Drives the player manager through the hand-overs between a farmer on foot and a tractor, and
// judges them by scene state: active flags, poses, the tractor's body and controller, and the
// stored currentPlayerType key. Whatever the manager should find at its start, such as a saved
// tractor or the mode, is written before build(). A test then places the farmer or an idle tractor
// and calls the ride, crop or fork methods. The helpers count error lines in the engine's log and
// check that the farmer holds the camera and controls.
class PlayerManagerTest : public testing::AvatarFixture {
protected:
    // Counts lines at Error level that contain the fragment anywhere; the same text at another
    // level is ignored. A count lets the caller demand exactly one line, not just at least one.
    int errorLines(std::string_view fragment) {
        const auto& lines = engine().log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
            return l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos;
        }));
    }
    // Checks both sides of the hand-over, so switching the farmer's camera and controls on without
    // switching the tractor's off also fails.
    void expectFarmerInControl() {
        EXPECT_TRUE(farmer->activeSelf());
        EXPECT_TRUE(tpCam->activeSelf());
        EXPECT_TRUE(tpControls->activeSelf());
        EXPECT_FALSE(chaseCam->object().activeSelf());
        EXPECT_FALSE(tractorControls->activeSelf());
    }
};

// One saved index and the tractor that must come of it.
struct PickCase {
    const char* name;
    // Empty means the key is not written at all, which is a different case from a stored 0.
    std::optional<int> saved;
    // Index into the fixture's rig, which each case builds with three tractors.
    int picked;
    bool logged;
};

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second testing::Test base.
class SavedTractor : public PlayerManagerTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(SavedTractor, TheSavedTractorIsPickedAndABadIndexFallsBackToTheFirstWithOneLogLine) {
    const PickCase c = GetParam();
    // Has to come before build(), since the pick is already checked straight after it.
    if (c.saved) store().setInt("currentSelectedPlayer", *c.saved);
    build(3);
    EXPECT_EQ(pm->currentTractor.get(), rig[static_cast<std::size_t>(c.picked)].object);
    // A bad index must be logged exactly once, and a good or absent one not at all. For saved_3
    // this means rig[0] and one line.
    EXPECT_EQ(errorLines("using tractor 0"), c.logged ? 1 : 0);
    EXPECT_EQ(Game_Controller::Instance()->ref_PlayerManager.get(), pm);
    // Picking is all it does: the tractor stays as the scene left it.
    EXPECT_FALSE(pm->currentTractor->activeSelf());
}

// With three tractors the valid indices are 0 to 2, so 2 and 3 sit on either side of the upper
// limit and -1 lies just below the lower one. An absent key gives tractor 0 as well, but silently.
INSTANTIATE_TEST_SUITE_P(PlayerManager, SavedTractor,
                         ::testing::Values(PickCase{"absent", std::nullopt, 0, false},
                                           PickCase{"saved_0", 0, 0, false}, PickCase{"saved_2", 2, 2, false},
                                           PickCase{"saved_3", 3, 0, true},
                                           PickCase{"saved_minus_1", -1, 0, true},
                                           PickCase{"saved_99", 99, 0, true}),
                         testing::NameOfCase());

TEST_F(PlayerManagerTest, PlacingTheFarmerCopiesThePoseHandsHimTheControlsAndAlwaysWritesPlayerTypeZero) {
    build();
    Object& at = pose("FarmerStart", {3, 0, -4}, 90);
    pm->InitilizeFarmer(&at);
    // The fallback of -1 tells a key that was never written from one holding 0.
    EXPECT_EQ(store().getInt("currentPlayerType", -1), 0);
    EXPECT_LT(distance(farmer->position(), Vec3{3, 0, -4}), 1e-4f);
    // A yaw of 90 degrees turns the forward direction from +z to +x, so the dot product with +x
    // should be almost 1.
    EXPECT_GT(dot(farmer->forward(), Vec3{1, 0, 0}), 0.999f);
    expectFarmerInControl();

    // Already on foot: the key is written again, not skipped.
    store().setInt("currentPlayerType", 1);
    pm->InitilizeFarmer(&at);
    EXPECT_EQ(store().getInt("currentPlayerType", -1), 0);
}

TEST_F(PlayerManagerTest, AnIdleTractorIsParkedAndWaitsWithoutTouchingCamerasOrControls) {
    build();
    Object& farmerAt = pose("FarmerStart", {0, 0, 0}, 0);
    Object& truckAt = pose("TruckPos", {10, 0, 2}, 180);
    // The farmer goes first so that he already holds the camera and controls, and parking the
    // tractor has something to disturb.
    pm->InitilizeFarmer(&farmerAt);
    const testing::RigTractor& t = current();

    pm->InitilizeIdleTractor(&truckAt);
    EXPECT_TRUE(t.object->activeSelf());
    EXPECT_LT(distance(t.object->position(), Vec3{10, 0, 2}), 1e-4f);
    // A yaw of 180 degrees makes the tractor face -z.
    EXPECT_GT(dot(t.object->forward(), Vec3{0, 0, -1}), 0.999f);
    // The parked state: the body is kinematic, the controller is off, the driver is hidden and the
    // zone is shown. RideTractor reverses all four.
    EXPECT_TRUE(t.body->isKinematic);
    EXPECT_FALSE(t.controller->enabled());
    EXPECT_FALSE(t.driver->activeSelf());
    EXPECT_TRUE(t.zone->activeSelf());
    expectFarmerInControl();
    EXPECT_EQ(store().getInt("currentPlayerType", -1), 0);
}

// Riding takes two calls. InitilizeTractor moves the camera, controls and stored type over to the
// tractor, and RideTractor then hides the farmer and sets the tractor free to drive. The checks
// between them pin down which call does what.
TEST_F(PlayerManagerTest, RidingMakesTheTractorDrivenAndHandsItTheCameraAndControls) {
    build();
    Object& truckAt = pose("TruckPos", {10, 0, 2}, 0);
    pm->InitilizeFarmer(&truckAt);
    pm->InitilizeIdleTractor(&truckAt);
    const testing::RigTractor& t = current();

    // The ride: the tractor takes over where it stands, then is driven.
    pm->InitilizeTractor(t.object);
    EXPECT_EQ(store().getInt("currentPlayerType", -1), 1);
    EXPECT_TRUE(chaseCam->object().activeSelf());
    EXPECT_TRUE(tractorControls->activeSelf());
    EXPECT_FALSE(tpCam->activeSelf());
    EXPECT_FALSE(tpControls->activeSelf());
    // InitilizeTractor alone leaves the farmer and the parked body as they were.
    EXPECT_TRUE(farmer->activeSelf());
    EXPECT_TRUE(t.body->isKinematic);
    EXPECT_FALSE(t.controller->enabled());
    EXPECT_LT(distance(t.object->position(), Vec3{10, 0, 2}), 1e-4f);

    // Only now does the farmer disappear and the parked state end.
    pm->RideTractor();
    EXPECT_FALSE(farmer->activeSelf());
    EXPECT_FALSE(t.body->isKinematic);
    EXPECT_TRUE(t.controller->enabled());
    EXPECT_TRUE(t.driver->activeSelf());
    EXPECT_FALSE(t.zone->activeSelf());

    // Dismounting parks it again.
    pm->InitilizeFarmer(&truckAt);
    // Its own object is passed as the pose, so the tractor is parked where it stands.
    pm->InitilizeIdleTractor(t.object);
    EXPECT_TRUE(t.body->isKinematic);
    EXPECT_FALSE(t.controller->enabled());
    EXPECT_FALSE(t.driver->activeSelf());
    EXPECT_TRUE(t.zone->activeSelf());
    expectFarmerInControl();
}

TEST_F(PlayerManagerTest, TheMinimapMarkerKeepsItsWorldPoseForHalfASecondThenSitsAboveTheNewAvatar) {
    build();
    Object& truckAt = pose("TruckPos", {10, 0, 2}, 90);
    pm->InitilizeIdleTractor(&truckAt);
    Object* tractor = pm->currentTractor.get();
    pm->InitilizeTractor(tractor);
    EXPECT_EQ(marker->parent(), tractor);
    // The marker is already a child of the tractor at (10, 0, 2), yet its world position must
    // still be the old (5, 7, 9) just short of half a second.
    engine().run(0.45);
    EXPECT_LT(distance(marker->position(), Vec3{5, 7, 9}), 1e-3f);
    // Brings the total to 0.55 s, just past the half second.
    engine().run(0.1);
    EXPECT_LT(distance(marker->localPosition(), Vec3{0, 1, 0}), 1e-5f);
    EXPECT_EQ(marker->localRotation(), Quat::identity());
    // The tractor stands at (10, 0, 2), and one unit up gives (10, 1, 2). Its yaw of 90 degrees is
    // about the vertical and does not move that point.
    EXPECT_LT(distance(marker->position(), Vec3{10, 1, 2}), 1e-3f);
}

// The farmer's hand-over starts at 0 s and the tractor's at 0.2 s, so they fall due at about 0.5 s
// and 0.7 s. Running on to 1.2 s passes both, and the earlier one must not pull the marker back to
// the farmer.
TEST_F(PlayerManagerTest, OverlappingMarkerHandOversEndUnderTheLaterAvatar) {
    build();
    Object& farmerAt = pose("FarmerStart", {-6, 0, 0}, 0);
    Object& truckAt = pose("TruckPos", {10, 0, 2}, 0);
    pm->InitilizeIdleTractor(&truckAt);
    pm->InitilizeFarmer(&farmerAt);
    engine().run(0.2);
    pm->InitilizeTractor(pm->currentTractor.get());
    engine().run(1.0);
    EXPECT_EQ(marker->parent(), pm->currentTractor.get());
    EXPECT_LT(distance(marker->position(), Vec3{10, 1, 2}), 1e-3f);
}

TEST_F(PlayerManagerTest, CropLoadedInAModeOneToThreeShowsTheModesLoadOnTheCartAndTrolley) {
    // The mode is set in the controller and in the store, both before build(), so the two agree.
    Game_Controller::Instance()->Mode = ModeType::Mode_3;
    store().setInt("CurrentMode", 3);
    build();
    Object& level = make("Level");
    LevelMeta& meta = level.addComponent<LevelMeta>();
    Object& loadPos = pose("TractorSpawnPosToLoad", {4, 0, 30}, 0);
    meta.tractorSpawnPosToLoad = &loadPos;
    // AfterCropLoaded takes the new pose from this level's data: the tractor is parked at (10, 0,
    // 2) and must end at (4, 0, 30).
    Game_Controller::Instance()->ref_LevelMeta = &meta;
    Object& truckAt = pose("TruckPos", {10, 0, 2}, 0);
    pm->InitilizeFarmer(&truckAt);
    pm->InitilizeIdleTractor(&truckAt);
    const testing::RigTractor& t = current();

    pm->AfterCropLoaded();
    EXPECT_FALSE(farmer->activeSelf());
    EXPECT_TRUE(t.controller->enabled());
    EXPECT_LT(distance(t.object->position(), Vec3{4, 0, 30}), 1e-4f);
    EXPECT_TRUE(chaseCam->object().activeSelf());
    EXPECT_EQ(store().getInt("currentPlayerType", -1), 1);
    for (int i = 0; i < 7; ++i) {
        // Mode 3 selects load 2, one less than the mode's number. The other six stay hidden on
        // both the cart and the trolley.
        EXPECT_EQ(t.tools->cartItemLoaded[static_cast<std::size_t>(i)]->activeSelf(), i == 2) << i;
        EXPECT_EQ(t.tools->trollyItemLoaded[static_cast<std::size_t>(i)]->activeSelf(), i == 2) << i;
    }
    EXPECT_EQ(t.tools->itemToLoad, 2);
}

TEST_F(PlayerManagerTest, CropLoadedInModeFourOnlyRidesTheTractor) {
    Game_Controller::Instance()->Mode = ModeType::Mode_4;
    store().setInt("CurrentMode", 4);
    build();
    Object& farmerAt = pose("FarmerStart", {0, 0, 0}, 0);
    Object& truckAt = pose("TruckPos", {10, 0, 2}, 0);
    pm->InitilizeFarmer(&farmerAt);
    pm->InitilizeIdleTractor(&truckAt);
    // Lets the half second of the farmer's marker hand-over pass first, so none is still pending
    // when the crop is loaded.
    engine().run(0.6);
    const testing::RigTractor& t = current();

    pm->AfterCropLoaded();
    EXPECT_FALSE(farmer->activeSelf());
    EXPECT_FALSE(t.body->isKinematic);
    EXPECT_TRUE(t.controller->enabled());
    EXPECT_TRUE(t.driver->activeSelf());
    // Camera, controls, marker and loads stay as the farmer had them.
    EXPECT_TRUE(tpCam->activeSelf());
    EXPECT_TRUE(tpControls->activeSelf());
    EXPECT_FALSE(chaseCam->object().activeSelf());
    EXPECT_FALSE(tractorControls->activeSelf());
    EXPECT_EQ(marker->parent(), farmer);
    // The stored type stays 0 although the tractor is now driven; in mode 3 the same call leaves
    // it at 1.
    EXPECT_EQ(store().getInt("currentPlayerType", -1), 0);
    EXPECT_LT(distance(t.object->position(), Vec3{10, 0, 2}), 1e-4f);
    for (auto& load : t.tools->cartItemLoaded) EXPECT_FALSE(load->activeSelf());
    for (auto& load : t.tools->trollyItemLoaded) EXPECT_FALSE(load->activeSelf());
}

TEST_F(PlayerManagerTest, ForkButtonsSetTheirFlagsAndTheOpponentIsPlacedAtItsPose) {
    build();
    // The two flags are independent: both can be set at once, and releasing up leaves down as it
    // was.
    pm->LiftForkUp(true);
    pm->LetForkDown(true);
    EXPECT_TRUE(pm->moveLifterUp);
    EXPECT_TRUE(pm->moveLifterDown);
    pm->LiftForkUp(false);
    EXPECT_FALSE(pm->moveLifterUp);
    EXPECT_TRUE(pm->moveLifterDown);

    Object& opponent = make("Opponent", nullptr, false);
    Object& at = pose("OpponentPos", {0, 0, 40}, 180);
    pm->InitilizeRandomTractor(&opponent, &at);
    EXPECT_TRUE(opponent.activeSelf());
    EXPECT_LT(distance(opponent.position(), Vec3{0, 0, 40}), 1e-4f);
    // Placing the opponent must not wake the player's own tractor.
    EXPECT_FALSE(pm->currentTractor->activeSelf());

    const testing::RigTractor& t = current();
    // Shows load 5 first, so there is something to clear. Completing the order empties the trolley
    // only, and the cart keeps its load.
    t.tools->SetTractorAfterLoadingCrop(5);
    pm->AfterOrderCompletion();
    for (auto& load : t.tools->trollyItemLoaded) EXPECT_FALSE(load->activeSelf());
    EXPECT_TRUE(t.tools->cartItemLoaded[5]->activeSelf());
}

}  // namespace
}  // namespace furrow
