// The tractor's tool set: one tool at a time, the chase-camera preset of each
// rig, load displays on the cart and trolley, and the idle and driven looks.
#include "world/tools_handler.h"

#include "avatar_fixture.h"
#include "game_core/game_controller.h"

namespace furrow {
namespace {

// Tests work on the rig at index 0, and the camera and player manager come from the base fixture.
class ToolsHandlerTest : public testing::AvatarFixture {
protected:
    void SetUp() override {
        AvatarFixture::SetUp();
        build(1);
        tools = rig[0].tools;
    }
    void expectCam(float distance, float height) {
        EXPECT_FLOAT_EQ(chaseCam->distance, distance);
        EXPECT_FLOAT_EQ(chaseCam->height, height);
    }
    // Counts by each tool's own active flag, so a tool still counts when a parent object is
    // inactive.
    int visibleTools() const {
        int n = 0;
        for (auto& t : tools->tractorTools) n += t->activeSelf() ? 1 : 0;
        return n;
    }
    ToolsHandler* tools = nullptr;
};

struct PresetCase {
    int tool;
    // Only a zero distance marks "left as it was"; the height is then ignored.
    float distance, height;  // 0: the camera is left as it was
};

TEST_F(ToolsHandlerTest, EachRigGetsItsCameraPresetAndTheOthersLeaveTheCameraAlone) {
    const PresetCase cases[] = {{0, 0, 0},     {1, 0, 0}, {2, 0, 0},  {3, 0, 0},
                                {4, 12, 3.5f}, {5, 0, 0}, {6, 12, 3}, {7, 14.5f, 4.3f}};
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.tool);
        tools->DisableAllTools();
        expectCam(6, 2.5f);
        // DisableAllTools has just set 6 / 2.5. Writing 1 / 1 over it tells a tool that leaves the
        // camera alone from one that sets the no-tool preset: tool 4 ends at 12 / 3.5, tool 5
        // stays at 1 / 1.
        chaseCam->distance = 1;
        chaseCam->height = 1;
        tools->EnableTractorTool(c.tool);
        EXPECT_EQ(tools->toolNum, c.tool);
        EXPECT_TRUE(tools->tractorTools[static_cast<std::size_t>(c.tool)]->activeSelf());
        // A count of one also shows that DisableAllTools hid the tool of the case before, because
        // enabling a tool does not hide the others.
        EXPECT_EQ(visibleTools(), 1);
        if (c.distance > 0)
            expectCam(c.distance, c.height);
        else
            expectCam(1, 1);
    }
}

// The camera goes from 14.5 / 4.3 for tool 7 to 6 / 2.5, and tool 5 has no preset to replace that.
TEST_F(ToolsHandlerTest, TheWaterTankAfterDisablingAllKeepsTheNoToolPreset) {
    tools->EnableTractorTool(7);
    tools->DisableAllTools();
    tools->EnableTractorTool(5);
    expectCam(6, 2.5f);
}

TEST_F(ToolsHandlerTest, EnablingWithoutDisablingFirstLeavesTheEarlierToolShown) {
    rig[0].object->setActive(true);
    tools->EnableTractorTool(1);
    tools->EnableTractorTool(4);
    EXPECT_TRUE(tools->tractorTools[1]->activeSelf());
    EXPECT_TRUE(tools->tractorTools[4]->activeSelf());
    EXPECT_EQ(visibleTools(), 2);
    // With two tools shown, the active one is the tool enabled last.
    EXPECT_EQ(tools->activeTool(), tools->tractorTools[4].get());
}

TEST_F(ToolsHandlerTest, ALoadShowsOnCartAndTrolleyAtTrolleyPresetAndOutlivesDisablingTheTools) {
    tools->DisableAllTools();
    tools->EnableTractorTool(6);  // the cart: 12 / 3
    // Both start in the opposite state to the one expected, so the checks below prove that the
    // loading call switches them.
    rig[0].loadZone->setActive(true);
    rig[0].driver->setActive(false);
    tools->SetTractorAfterLoadingCrop(4);
    // The cart and trolley presets share the distance 12, so only the height, 3 before and 3.5
    // now, proves the change.
    expectCam(12, 3.5f);
    EXPECT_EQ(tools->itemToLoad, 4);
    EXPECT_TRUE(tools->cartItemLoaded[4]->activeSelf());
    EXPECT_TRUE(tools->trollyItemLoaded[4]->activeSelf());
    EXPECT_TRUE(rig[0].driver->activeSelf());
    EXPECT_FALSE(rig[0].loadZone->activeSelf());

    tools->DisableAllTools();
    EXPECT_EQ(visibleTools(), 0);
    EXPECT_TRUE(tools->cartItemLoaded[4]->activeSelf());
    EXPECT_TRUE(tools->trollyItemLoaded[4]->activeSelf());

    // Completing an order clears the trolley's loads only; the cart keeps its own.
    tools->AfterOrderCompletion();
    for (auto& l : tools->trollyItemLoaded) EXPECT_FALSE(l->activeSelf());
    EXPECT_TRUE(tools->cartItemLoaded[4]->activeSelf());
}

TEST_F(ToolsHandlerTest, IdleAndDrivenLooksAndTheLoadPosition) {
    tools->SetIdleTractor(true);
    EXPECT_FALSE(rig[0].driver->activeSelf());
    EXPECT_TRUE(rig[0].zone->activeSelf());
    tools->SetIdleTractor(false);
    EXPECT_TRUE(rig[0].driver->activeSelf());
    EXPECT_FALSE(rig[0].zone->activeSelf());

    // Going idle first turns the zone on, so the load position has to hide it.
    tools->SetIdleTractor(true);
    tools->SetTractorInLoadPos();
    EXPECT_FALSE(rig[0].driver->activeSelf());
    EXPECT_FALSE(rig[0].zone->activeSelf());
    EXPECT_TRUE(rig[0].loadZone->activeSelf());
}

TEST_F(ToolsHandlerTest, NumbersOutsideTheRigShowNothingAndOnlyUnknownOnesAreLogged) {
    tools->EnableTractorTool(8);  // ToolType::None: no tool, no complaint
    EXPECT_EQ(visibleTools(), 0);
    // Checked before 12 and -1 are asked for, since their messages would match the same text.
    EXPECT_FALSE(engine().log().contains("no tool"));
    tools->EnableTractorTool(12);
    tools->EnableTractorTool(-1);
    EXPECT_EQ(visibleTools(), 0);
    EXPECT_TRUE(engine().log().contains("no tool 12"));
    EXPECT_EQ(tools->activeTool(), nullptr);
    tools->SetTractorAfterLoadingCrop(7);  // ItemToLoad::none
    for (auto& l : tools->cartItemLoaded) EXPECT_FALSE(l->activeSelf());
    EXPECT_TRUE(engine().log().contains("no cart load display 7"));
}

TEST_F(ToolsHandlerTest, WithoutAPlayerManagerThePresetsAreSkipped) {
    pm->object().setActive(false);
    Game_Controller::Instance()->ref_PlayerManager = nullptr;
    chaseCam->distance = 1;
    tools->EnableTractorTool(4);
    tools->DisableAllTools();
    // The marker distance survives both calls, so neither wrote a preset, while the tools
    // themselves still end up hidden.
    EXPECT_FLOAT_EQ(chaseCam->distance, 1);
    EXPECT_EQ(visibleTools(), 0);
}

}  // namespace
}  // namespace furrow
