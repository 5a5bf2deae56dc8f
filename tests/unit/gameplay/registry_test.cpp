// The game's context registry: loading by name, the tool index, registrations.
#include "game_core/game_controller.h"
#include "gameplay/timer_script.h"

#include "game_fixture.h"
#include "platform/scene/class_registry.h"
#include "world/level_meta.h"

namespace furrow {
namespace {

class RegistryTest : public testing::GameFixture {};

TEST_F(RegistryTest, LoadsTheAuthoredAssetOnceAndAgainAfterItsEngineIsGone) {
    Game_Controller* gc = Game_Controller::Instance();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->Mode, ModeType::Mode_1);
    EXPECT_EQ(gc->totalUnlockedLevelsPref, "TotalLevelsUnlockedMode1");
    // The changed mode is the marker: a second lookup must return the same object with Mode_3
    // still in it, which shows that the asset is not read again. makeEngine() then has to bring
    // back Mode_1 from the file.
    gc->Mode = ModeType::Mode_3;
    EXPECT_EQ(Game_Controller::Instance(), gc);
    EXPECT_EQ(Game_Controller::Instance()->Mode, ModeType::Mode_3);

    // A new run starts again from the authored values.
    makeEngine();
    Game_Controller* again = Game_Controller::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Mode, ModeType::Mode_1);
}

// A valid asset of the wrong type. It is registered below so that its type name is known, and the
// null result then comes from the type not matching rather than from an unknown name.
struct OtherAsset : Asset {
    int value = 0;
    static void describe(ClassBuilder<OtherAsset>& c) { c.field("value", &OtherAsset::value); }
};

TEST_F(RegistryTest, AbsentOrOfAnotherTypeIsABrokenBuild) {
    // A new engine follows the removal, because an asset already loaded would otherwise still be
    // returned.
    std::filesystem::remove(root_ / "content/assets/game_controller.json");
    makeEngine();
    EXPECT_EQ(Game_Controller::Instance(), nullptr);
    // Every access tries again while nothing could be loaded.
    writeContent("assets/game_controller.json", R"({"type": "Game_Controller", "name": "Game_Controller"})");
    EXPECT_NE(Game_Controller::Instance(), nullptr);

    ClassRegistry::global().add<OtherAsset>("TestRegistryOtherAsset");
    writeContent("assets/game_controller.json",
                 R"({"type": "TestRegistryOtherAsset", "name": "Game_Controller", "fields": {"value": 3}})");
    makeEngine();
    EXPECT_EQ(Game_Controller::Instance(), nullptr);
}

TEST_F(RegistryTest, ToolIndexFollowsTheToolKindAndNoneKeepsThePreviousOne) {
    Game_Controller& gc = *Game_Controller::Instance();
    for (auto [tool, index] : {std::pair{ToolType::Hull, 0},
                               {ToolType::Seeder, 1},
                               {ToolType::SprayMachine, 2},
                               {ToolType::cutter, 3},
                               {ToolType::Trolly, 4},
                               {ToolType::waterTank, 5},
                               {ToolType::cart, 6},
                               {ToolType::DamagedVehicle, 7}}) {
        gc.setToolFrom(tool);
        EXPECT_EQ(gc.toolNum, index);
    }
    // None must change nothing, so a known index is set first: cutter gives 3, and 3 has to
    // remain.
    gc.setToolFrom(ToolType::cutter);
    gc.setToolFrom(ToolType::None);
    EXPECT_EQ(gc.toolNum, 3);
}

TEST_F(RegistryTest, TheLastRegistrationWinsAndGoesDeadWithItsScene) {
    Game_Controller& gc = *Game_Controller::Instance();
    Object& gm = engine().createObject("GameManager");
    gm.addComponent<TimerScript>();
    engine().createObject("Level A").addComponent<LevelMeta>();
    LevelMeta& second = engine().createObject("Level B").addComponent<LevelMeta>();
    // Both levels register themselves by the end of this frame, Level B after Level A, so the
    // reference ends on `second`. Once the scene objects are destroyed the reference is dead but
    // not empty, and code using it has to ask alive().
    engine().runFrames(1);
    EXPECT_EQ(gc.ref_LevelMeta.get(), &second);
    engine().destroySceneObjects();
    EXPECT_FALSE(gc.ref_LevelMeta.alive());
    EXPECT_FALSE(gc.ref_LevelMeta.sameTarget(Ref<LevelMeta>()));  // it still names the old level
}

}  // namespace
}  // namespace furrow
