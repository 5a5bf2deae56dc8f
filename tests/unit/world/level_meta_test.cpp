// The level script: checkpoints, the tractor-start set-up of tool and load, and
// the joystick hint of a farmer-start level.
#include "world/level_meta.h"

#include <algorithm>

#include "../support/case_name.h"
#include "level_rig.h"
#include "platform/input/input.h"

namespace furrow {
namespace {

// Adds counting helpers and a tractor-start set-up to the rig. Counts are compared with exact
// numbers, so an extra tool, load or log line fails a test as surely as a missing one.
class LevelMetaTest : public testing::LevelRig {
protected:
    // Looks through all lines the engine's log holds, not just those since the last call, and
    // counts error lines containing the fragment.
    int errorLines(std::string_view fragment) {
        const auto& lines = engine().log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
            return l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos;
        }));
    }
    // Empty entries in the list count as not shown.
    int shown(const std::vector<Ref<Object>>& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(),
                                              [](const Ref<Object>& o) { return o && o->activeSelf(); }));
    }
    // The values go in through the rig's callback, before the controller wakes, so the level
    // starts with them. The load type and the load number are separate inputs, and the tests give
    // them independently to see which one is kept.
    void tractorStart(ToolType tool, ItemToLoad load, bool loadCrop, int itemToLoad) {
        buildLevel([&](LevelMeta& l) {
            l.controlType = ControlType::Tractor_Control;
            l.toolType = tool;
            l.loadItemType = load;
            l.loadCrop = loadCrop;
            l.itemToLoad = itemToLoad;
        });
    }
};

TEST_F(LevelMetaTest, AfterNAdvancesExactlyCheckpointNIsActiveAndTheRoutePointsAtIt) {
    buildLevel();
    ASSERT_EQ(gc().ref_LevelMeta.get(), level);
    for (int n = 0; n < kCheckpoints; ++n) {
        SCOPED_TRACE(n);
        // Checkpoint 0 is active without an advance, so three checkpoints take two advances and
        // the loop never steps past the last.
        if (n > 0) level->UpdateLevelCheckpoint();
        expectCheckpoint(n);
        ASSERT_TRUE(route->hasDestination());
        EXPECT_EQ(route->destination().x, dests[std::size_t(n)]->position().x);
        EXPECT_EQ(route->destination().z, dests[std::size_t(n)]->position().z);
    }
    EXPECT_EQ(errorLines("no checkpoint after"), 0);
}

TEST_F(LevelMetaTest, AnAdvancePastTheLastCheckpointLogsOneErrorAndStaysOnIt) {
    buildLevel();
    level->UpdateLevelCheckpoint();
    level->UpdateLevelCheckpoint();
    // The destination is remembered at checkpoint 2, the last one, so that the failed advance can
    // be shown to leave the route alone.
    Vec3 target = route->destination();
    level->UpdateLevelCheckpoint();
    expectCheckpoint(kCheckpoints - 1);
    EXPECT_EQ(errorLines("no checkpoint after 2"), 1);
    EXPECT_EQ(route->destination().x, target.x);
    EXPECT_EQ(route->destination().z, target.z);
}

TEST_F(LevelMetaTest, ATractorStartWithNoToolMountsNothingAndShowsNoLoadEvenWithLoadCrop) {
    // A number set beforehand shows that a start without a tool leaves toolNum as it was, just as
    // the load number 2 stays in the level.
    gc().toolNum = 5;
    tractorStart(ToolType::None, ItemToLoad::SunflowerCrop, true, 2);
    const testing::RigTractor& t = current();
    EXPECT_TRUE(t.object->activeSelf());
    EXPECT_EQ(shown(t.tools->tractorTools), 0);
    EXPECT_EQ(shown(t.tools->cartItemLoaded), 0);
    EXPECT_EQ(shown(t.tools->trollyItemLoaded), 0);
    EXPECT_EQ(level->itemToLoad, 2);
    EXPECT_EQ(gc().toolNum, 5);
}

TEST_F(LevelMetaTest, ATractorStartWithAToolAndALoadButNoLoadCropTakesTheLoadNumberButShowsNoLoad) {
    // The load number 6 is there to be replaced: the level ends up with the number of the load
    // type, although loadCrop is false and no load is shown.
    tractorStart(ToolType::Trolly, ItemToLoad::SunflowerCrop, false, 6);
    const testing::RigTractor& t = current();
    EXPECT_EQ(gc().toolNum, static_cast<int>(ToolType::Trolly));
    EXPECT_EQ(level->itemToLoad, static_cast<int>(ItemToLoad::SunflowerCrop));
    // The tool type serves as index into tractorTools. The count of one together with the check of
    // that entry rules out a second mounted tool.
    EXPECT_EQ(shown(t.tools->tractorTools), 1);
    EXPECT_TRUE(t.tools->tractorTools[static_cast<std::size_t>(ToolType::Trolly)]->activeSelf());
    EXPECT_EQ(shown(t.tools->cartItemLoaded), 0);
    EXPECT_EQ(shown(t.tools->trollyItemLoaded), 0);
}

// The field saved is the stored tutorial value before the level starts, and shown is whether the
// arrow is expected after one second.
struct HintCase {
    const char* name;
    int saved;
    bool shown;
};

class JoystickHint : public LevelMetaTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(JoystickHint, TheJoystickHintShowsOneSecondInUnlessTheTutorialIsDone) {
    const HintCase c = GetParam();
    store().setInt("JoystickTutorial", c.saved);
    Object& arrow = make("JoystickArrow", nullptr, false);
    buildLevel();
    // The arrow is handed over once the level already runs. That is early enough, because the hint
    // waits a second before it appears.
    gpm->joyStickArrow = &arrow;
    // The two checks stand on either side of the one second mark, at 0.9 s and 1.1 s after the
    // set-up.
    engine().run(0.9);
    EXPECT_FALSE(arrow.activeSelf());
    engine().run(0.2);
    EXPECT_EQ(arrow.activeSelf(), c.shown);
    // Showing the hint must not mark the tutorial as done. The fallback of -1 would reveal a key
    // that had been removed.
    EXPECT_EQ(store().getInt("JoystickTutorial", -1), c.saved);
}

INSTANTIATE_TEST_SUITE_P(LevelMeta, JoystickHint,
                         ::testing::Values(HintCase{"TutorialNotDone", 0, true},
                                           HintCase{"TutorialDone", 1, false}),
                         testing::NameOfCase());

TEST_F(LevelMetaTest, BackwardInputKeepsTheJoystickHintAndForwardInputEndsItForGood) {
    Object& arrow = make("JoystickArrow", nullptr, false);
    buildLevel();
    gpm->joyStickArrow = &arrow;
    engine().run(1.1);
    ASSERT_TRUE(arrow.activeSelf());
    // Pulling back does not count as having learnt to walk, whereas half a push forward is enough
    // to hide the arrow and store 1.
    engine().input().setAxis("Vertical", -1);
    engine().runFrames(5);
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_EQ(store().getInt("JoystickTutorial", 0), 0);
    engine().input().setAxis("Vertical", 0.5f);
    engine().runFrames(2);
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_EQ(store().getInt("JoystickTutorial", -1), 1);
}

TEST_F(LevelMetaTest, APushThatDoesNotWalkTheFarmerKeepsTheJoystickHint) {
    Object& arrow = make("JoystickArrow", nullptr, false);
    buildLevel();
    gpm->joyStickArrow = &arrow;
    engine().run(1.1);
    ASSERT_TRUE(arrow.activeSelf());
    // In the tractor the stick drives it; the farmer has not taken a step.
    farmer->setActive(false);
    // Each axis is pushed and then released, so no input is left over when the farmer becomes
    // active again and ends the hint by himself.
    for (const char* axis : {"Vertical", "Horizontal"}) {
        engine().input().setAxis(axis, 1);
        engine().runFrames(3);
        engine().input().setAxis(axis, 0);
    }
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_EQ(store().getInt("JoystickTutorial", 0), 0);
    // Back on foot, the first step ends it.
    farmer->setActive(true);
    // A sideways push counts in the negative direction too, unlike the backward one on the
    // vertical axis.
    engine().input().setAxis("Horizontal", -1);
    engine().runFrames(2);
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_EQ(store().getInt("JoystickTutorial", -1), 1);
}

}  // namespace
}  // namespace furrow
