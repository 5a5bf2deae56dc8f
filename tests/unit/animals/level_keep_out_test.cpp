// The circles a level keeps its animals out of: its tasks still to do, also while a tool
// zone that has taken the tractor over is switched off waiting for its button (the animals
// used to walk into the next circles then, and stood in them when they came back).
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "../gameplay/game_fixture.h"
#include "animals/animal_ai.h"
#include "game_core/game_controller.h"
#include "platform/core/object.h"
#include "world/level_meta.h"
#include "world/tool_pick_and_drop.h"

namespace furrow {
namespace {

class LevelKeepOutTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Object& level = engine().createObject("Level 1");
        meta = &level.addComponent<LevelMeta>();
        // A ride spot, then two tool zones.
        for (float x : {0.f, 20.f, 40.f}) {
            Object& t = engine().createObject("Task", &level);
            t.setPosition({x, 0, 5});
            t.setActive(false);
            if (x > 0) t.addComponent<ToolPickAndDrop>();
            tasks.push_back(&t);
            meta->levelTaskTriggers.push_back(&t);
        }
        Game_Controller* gc = Game_Controller::Instance();
        ASSERT_NE(gc, nullptr);
        gc->ref_LevelMeta = meta;
    }
    std::vector<float> keptAt() const {
        std::vector<float> xs;
        for (const Animal_AI::KeepOut& k : levelKeepOut()) xs.push_back(k.centre.x);
        return xs;
    }

    LevelMeta* meta = nullptr;
    std::vector<Object*> tasks;
};

struct KeptCase {
    const char* label;
    int checkpoint;
    int switchedOn;  // the task shown, -1 for none
    std::vector<float> kept;
};

std::ostream& operator<<(std::ostream& os, const KeptCase& c) {
    return os << c.label;
}

class LevelKeepOutCases : public LevelKeepOutTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(LevelKeepOutCases, KeepsTheTasksStillToDo) {
    const KeptCase& c = GetParam();
    meta->checkPointnum = c.checkpoint;
    if (c.switchedOn >= 0) tasks[static_cast<std::size_t>(c.switchedOn)]->setActive(true);
    EXPECT_EQ(keptAt(), c.kept) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, LevelKeepOutCases,
    ::testing::Values(KeptCase{"the second task shown", 1, 1, {20, 40}},
                      KeptCase{"the second task's zone holding the tractor, switched off", 1, -1, {20, 40}},
                      KeptCase{"the last task's zone holding the tractor", 2, -1, {40}},
                      KeptCase{"the first task shown", 0, 0, {0, 20, 40}},
                      KeptCase{"nothing shown at a task that is no zone (a fade playing): still to do",
                               0,
                               -1,
                               {0, 20, 40}}));

}  // namespace
}  // namespace furrow
