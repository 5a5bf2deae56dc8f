// Every leg of a crop or transport level starts with the tractor facing the way its route
// line leads: from the level's tractor start and from each tool zone's handling spot, the
// route over the farm's navigation mesh to the next task must set off within 45 degrees of
// where the tractor's nose points, or GAS takes the player away from the line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "gameplay/game_play_manager.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/nav/navigation.h"
#include "platform/scene/scenes.h"
#include "world/level_meta.h"
#include "world/level_meta_tug_of_war.h"
#include "world/tool_pick_and_drop.h"

namespace furrow {
namespace {

constexpr float kTurnLimit = 45;
constexpr float kPi = 3.14159265f;

float yawOf(Vec3 d) {
    return std::atan2(d.x, d.z) * 180 / kPi;
}

float turnBetween(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.f);
    return d > 180 ? 360 - d : d;
}

// Where the route first heads from `from`: its first corner a couple of metres out.
bool firstHeading(Navigation& nav, Vec3 from, Vec3 to, float& yaw) {
    NavPath path = nav.findPath(from, to);
    if (path.status != NavPathStatus::Complete) return false;
    for (Vec3 c : path.corners) {
        Vec3 d{c.x - from.x, 0, c.z - from.z};
        if (d.length() > 2) {
            yaw = yawOf(d);
            return true;
        }
    }
    return false;
}

class LegHeadingTest : public testing::GameContentTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-legs-");
        const SceneEntry* gameplay = engine_->scenes().byName("Gameplay");
        ASSERT_NE(gameplay, nullptr);
        ASSERT_TRUE(engine_->scenes().loadNow(*gameplay)) << engine_->scenes().lastRefusal();
        engine_->run(0.1);
        Object* gm = engine_->find("GameManager");
        ASSERT_NE(gm, nullptr);
        manager_ = gm->getComponent<GamePlayManager>();
        ASSERT_NE(manager_, nullptr);
        ASSERT_GE(manager_->allModesLevelsParent.size(), 3u);
    }

    GamePlayManager* manager_ = nullptr;
};

TEST_F(LegHeadingTest, EveryLegStartsWithTheTractorFacingItsRoute) {
    Navigation& nav = navigationOf(*engine_);
    int legs = 0;
    for (std::size_t mode = 0; mode < 3; ++mode) {
        Object* group = manager_->allModesLevelsParent[mode].get();
        ASSERT_NE(group, nullptr);
        for (std::size_t i = 0; i < group->childCount(); ++i) {
            Object* level = group->child(i);
            if (level->getComponent<LevelMeta_TugOfWar>()) continue;
            LevelMeta* meta = level->getComponent<LevelMeta>();
            ASSERT_NE(meta, nullptr) << level->path();
            const auto& tasks = meta->levelTaskTriggers;
            const auto& targets = meta->triggers_Map_DesPoint;
            ASSERT_EQ(tasks.size(), targets.size()) << level->path();
            auto check = [&](Object* from, std::size_t next) {
                ASSERT_NE(from, nullptr);
                Object* to = targets[next].get();
                ASSERT_NE(to, nullptr);
                float route = 0;
                ASSERT_TRUE(firstHeading(nav, from->position(), to->position(), route))
                    << level->path() << ": no route from " << from->path() << " to " << to->path();
                float nose = yawOf(from->forward());
                EXPECT_LE(turnBetween(nose, route), kTurnLimit)
                    << level->path() << ": the leg from " << from->path() << " to " << to->path()
                    << " starts facing " << nose << " degrees, its route sets off at " << route;
                ++legs;
            };
            // The tractor's start leads to the first task after the ride.
            std::size_t first = meta->controlType == ControlType::TP_Control ? 1 : 0;
            if (first < tasks.size()) check(meta->truckPos.get(), first);
            for (std::size_t k = 0; k + 1 < tasks.size(); ++k) {
                Object* task = tasks[k].get();
                ASSERT_NE(task, nullptr);
                if (ToolPickAndDrop* zone = task->getComponent<ToolPickAndDrop>())
                    check(zone->toolHandlingPosition.get(), k + 1);
            }
        }
    }
    EXPECT_GT(legs, 0) << "no leg was looked at";
}

}  // namespace
}  // namespace furrow
