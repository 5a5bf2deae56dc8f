// The crop and transport levels of modes 1-3 and the open world's levels of mode 4 as the
// gameplay scene holds them: every level
// can be finished, every leg of it has a route on the farm's navigation mesh, the player is
// told what to do at the start, and the wallet has a reward for every level of a mode.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "game_core/store_script_handler.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_script_handler.h"
#include "gameplay/timer_script.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/nav/navigation.h"
#include "platform/scene/scenes.h"
#include "world/level_end_trigger.h"
#include "world/level_meta.h"
#include "world/level_meta_tug_of_war.h"
#include "world/open_world_start.h"
#include "world/tool_pick_and_drop.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Checks the authored levels as data: a fresh engine loads the Gameplay scene, and the tests walk
// the level groups that GamePlayManager and GameplayScript_Handler refer to, without playing them.
// SetUp uses fatal checks throughout because Google Test skips the test body after one, so
// manager_ can be used there without another null check. endsLevel is the common measure of a
// finishing zone, applied to the task lists of modes 1-3 and to the goals of the open world.
// Routes are searched on the engine's navigation between positions taken from the loaded scene.
class LevelSetTest : public testing::GameContentTest {
protected:
    // The scene runs for a tenth of a second before GameManager is looked up, so the tests see it
    // after its first frames and not as it was just loaded.
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-levelset-");
        const SceneEntry* gameplay = engine_->scenes().byName("Gameplay");
        ASSERT_NE(gameplay, nullptr);
        ASSERT_TRUE(engine_->scenes().loadNow(*gameplay)) << engine_->scenes().lastRefusal();
        engine_->run(0.1);
        Object* gm = engine_->find("GameManager");
        ASSERT_NE(gm, nullptr);
        manager_ = gm->getComponent<GamePlayManager>();
        ASSERT_NE(manager_, nullptr);
        // The tests index groups 0, 1 and 2 directly, so fewer than three must stop them here.
        ASSERT_GE(manager_->allModesLevelsParent.size(), 3u);
    }

    // A zone that ends the level when the tractor reaches it.
    static bool endsLevel(Object* task) {
        // A LevelEndTrigger is enough by itself, while a ToolPickAndDrop counts only with endLevel
        // set. A task with neither component gives false.
        if (task->getComponent<LevelEndTrigger>()) return true;
        ToolPickAndDrop* zone = task->getComponent<ToolPickAndDrop>();
        return zone && zone->endLevel;
    }

    // Owned by the scene's GameManager object and only borrowed here; null until SetUp has found
    // it.
    GamePlayManager* manager_ = nullptr;
};

TEST_F(LevelSetTest, EveryLevelEndsAtItsLastTaskAndNoSooner) {
    // The index is one less than the mode's number: 0 to 2 are modes 1 to 3.
    for (std::size_t mode = 0; mode < 3; ++mode) {
        Object* group = manager_->allModesLevelsParent[mode].get();
        ASSERT_NE(group, nullptr);
        ASSERT_GT(group->childCount(), 0u);
        for (std::size_t i = 0; i < group->childCount(); ++i) {
            Object* level = group->child(i);
            SCOPED_TRACE(level->path());
            if (level->getComponent<LevelMeta_TugOfWar>()) continue;  // no tasks: two tractors and a chain
            LevelMeta* meta = level->getComponent<LevelMeta>();
            ASSERT_NE(meta, nullptr);
            const std::size_t n = meta->levelTaskTriggers.size();
            ASSERT_GT(n, 0u);
            // The arrow and destination lists run parallel to the task list: entry k of each
            // belongs to task k, which is how the loop below reads them.
            EXPECT_EQ(meta->levelTaskArrowPaths.size(), n);
            EXPECT_EQ(meta->triggers_Map_DesPoint.size(), n);
            for (std::size_t k = 0; k < n; ++k) {
                Object* task = meta->levelTaskTriggers[k].get();
                ASSERT_NE(task, nullptr) << "task " << k;
                // The first task is exempt, since it may be showing from the start.
                if (k > 0) {
                    EXPECT_FALSE(task->activeSelf()) << "task " << k << " is shown before its turn";
                }
                EXPECT_TRUE(meta->levelTaskArrowPaths[k].alive()) << "arrow " << k;
                EXPECT_TRUE(meta->triggers_Map_DesPoint[k].alive()) << "destination " << k;
                // Compares two booleans, so it fails both for a last task that does not end the
                // level and for an earlier one that does. With three tasks the expected values are
                // false, false, true.
                EXPECT_EQ(endsLevel(task), k + 1 == n) << "task " << k;
            }
            EXPECT_FALSE(meta->dialogue(0).empty());
            // The time is checked only when the clock is in use; an untimed level may hold any
            // value.
            if (meta->isTimeOn) {
                EXPECT_GT(meta->timeAlotedPerLevel, 30.f);
            }
        }
    }
}

// Follows each level as a chain: from the starting pose to destination 0, from there to
// destination 1, and so on. Three destinations mean three searches.
TEST_F(LevelSetTest, EveryLegOfEveryLevelHasARouteOnTheFarm) {
    Navigation& nav = navigationOf(*engine_);
    for (std::size_t mode = 0; mode < 3; ++mode) {
        Object* group = manager_->allModesLevelsParent[mode].get();
        for (std::size_t i = 0; i < group->childCount(); ++i) {
            Object* level = group->child(i);
            if (level->getComponent<LevelMeta_TugOfWar>()) continue;  // played where it stands
            LevelMeta* meta = level->getComponent<LevelMeta>();
            ASSERT_NE(meta, nullptr);
            // The first leg begins where the player does: at tpPos when the level is played on
            // foot, otherwise at truckPos.
            Object* from =
                meta->controlType == ControlType::TP_Control ? meta->tpPos.get() : meta->truckPos.get();
            ASSERT_NE(from, nullptr) << level->path();
            for (std::size_t k = 0; k < meta->triggers_Map_DesPoint.size(); ++k) {
                Object* to = meta->triggers_Map_DesPoint[k].get();
                ASSERT_NE(to, nullptr);
                NavPath path = nav.findPath(from->position(), to->position());
                // Any status but Complete fails. The check is not fatal, so the remaining legs are
                // still searched and one run reports every broken one.
                EXPECT_EQ(path.status, NavPathStatus::Complete)
                    << level->path() << ": no route from " << from->path() << " to " << to->path();
                // The point just reached becomes the start of the next leg.
                from = to;
            }
        }
    }
}

// Mode 4: the open world's controller lists every level of its group, in order (the group
// GamePlayManager keeps as authored in mode 4), and each is won by driving from its start to
// its goal.
TEST_F(LevelSetTest, EveryOpenWorldLevelHasAnObjectiveAClockAGoalAndARouteToIt) {
    GameplayScript_Handler* open = engine_->findFirst<GameplayScript_Handler>(true);
    ASSERT_NE(open, nullptr);
    ASSERT_FALSE(open->Levels.empty());
    ASSERT_TRUE(open->Levels[0].alive());
    // The group is reached through its first level, so that entry has to be alive before its
    // parent is asked for.
    Object* group = open->Levels[0]->parent();
    ASSERT_NE(group, nullptr);
    // Equal sizes let one index serve both the handler's list and the group's children below.
    ASSERT_EQ(open->Levels.size(), group->childCount());
    Navigation& nav = navigationOf(*engine_);
    int timed = 0, cutScenes = 0;
    for (std::size_t i = 0; i < group->childCount(); ++i) {
        Object* level = group->child(i);
        SCOPED_TRACE(level->path());
        // Compares identity and not just count: a list with the right levels in another order
        // fails.
        EXPECT_EQ(open->Levels[i].get(), level);
        EXPECT_FALSE(level->activeSelf());
        LevelModel_Handler* model = level->getComponent<LevelModel_Handler>();
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(model->primaryObjective.empty());
        TimerScript* timer = model->timerScript.get();
        ASSERT_NE(timer, nullptr);
        EXPECT_NE(&timer->object(), level) << "an untimed level switches its clock's object off";
        if (model->isTimeOn) {
            ++timed;
            EXPECT_GT(model->timeAloted, 30.f);
        }
        if (model->containsCutScene) {
            // Counted so that the checks after the loop can tell that this conditional branch was
            // really taken.
            ++cutScenes;
            EXPECT_GT(model->cutSceneDuration, 0.f);
            ASSERT_TRUE(model->cutSceneCamera.alive());
            EXPECT_FALSE(model->cutSceneCamera->activeSelf());
        }
        OpenWorldStart* start = level->getComponent<OpenWorldStart>();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->tractorStart.alive());
        Object* goal = start->routeTarget.get();
        ASSERT_NE(goal, nullptr);
        EXPECT_TRUE(goal->activeSelf()) << "nothing in the open world switches a zone on";
        // Only a finishing zone will do as a goal; a reachable object that does not end the level
        // is not enough.
        EXPECT_TRUE(endsLevel(goal));
        NavPath path = nav.findPath(start->tractorStart->position(), goal->position());
        EXPECT_EQ(path.status, NavPathStatus::Complete) << "no route to " << goal->path();
    }
    // Lower bounds on what the loop has seen. Without them the timed and cut-scene checks would
    // pass unnoticed if no level had a clock or a cut scene.
    EXPECT_GE(group->childCount(), 6u);
    EXPECT_GE(timed, 2);
    EXPECT_GE(cutScenes, 2);
}

// One reward list serves all the modes, so it must be at least as long as the longest of them;
// spare entries at its end are allowed. The rewards must also rise strictly, so two equal
// neighbours fail.
TEST_F(LevelSetTest, TheWalletPaysForEveryLevelOfEveryMode) {
    StoreScriptHandler* wallet = engine_->findFirst<StoreScriptHandler>(true);
    ASSERT_NE(wallet, nullptr);
    for (std::size_t mode = 0; mode < 3; ++mode) {
        Object* group = manager_->allModesLevelsParent[mode].get();
        EXPECT_LE(group->childCount(), wallet->rewardPerLevels.size()) << group->path();
    }
    GameplayScript_Handler* open = engine_->findFirst<GameplayScript_Handler>(true);
    ASSERT_NE(open, nullptr);
    EXPECT_LE(open->Levels.size(), wallet->rewardPerLevels.size());
    // The harder levels later in a mode pay more.
    for (std::size_t i = 1; i < wallet->rewardPerLevels.size(); ++i)
        EXPECT_GT(wallet->rewardPerLevels[i], wallet->rewardPerLevels[i - 1]) << "level " << i;
}

}  // namespace
}  // namespace furrow
