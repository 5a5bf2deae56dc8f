// One herd for every level: the played level's spots put its animals in place
// and switch the rest off; the other levels' spots leave the herd alone.
#include "animals/herd_placement.h"

#include <gtest/gtest.h>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"

namespace furrow {
namespace {

// Switches a level on in its start, as the gameplay controller does with the stored level.
class LevelSwitch : public Component {
public:
    Ref<Object> level;
    void start() override {
        if (level) level->setActive(true);
    }
};

class HerdPlacementTest : public testing::TempEngineTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startEngine("furrow-herd-");
        Object& ground = engine().createObject("Ground");
        ground.setPosition({0, -0.5f, 0});
        ground.addComponent<NavSurface>().size = {200, 1, 200};

        Object& levels = engine().createObject("Levels");
        first = &engine().createObject("Level 1", &levels);
        second = &engine().createObject("Level 2", &levels);
        first->setActive(false);
        second->setActive(false);

        herd = &engine().createObject("Animals");
        cow = &member("Cow", {50, 0, 50}, true);
        sheep = &member("Sheep", {-50, 0, 50}, false);
        bull = &member("Bull", {50, 0, -50}, true);

        Object& spots = engine().createObject("Herd Spots");
        firstSpots = &spotsFor(spots, "Level 1", first, {{"Cow", {10, 0, 10}}, {"Sheep", {-5, 0, 3}}});
        spotsFor(spots, "Level 2", second, {{"Bull", {0, 0, -20}}, {"Cow", {-30, 0, -30}}});
    }
    Object& member(const char* name, Vec3 at, bool active) {
        Object& o = engine().createObject(name, herd);
        o.setPosition(at);
        o.addComponent<NavAgent>();
        o.setActive(active);
        return o;
    }
    HerdPlacement& spotsFor(Object& parent, const char* name, Object* level,
                            std::vector<std::pair<const char*, Vec3>> spots) {
        Object& o = engine().createObject(name, &parent);
        for (auto& [who, at] : spots) {
            Object& s = engine().createObject(who, &o);
            s.setPose(at, Quat::euler(0, 135, 0));
        }
        auto& p = o.addComponent<HerdPlacement>();
        p.level = level;
        p.herd = herd;
        return p;
    }
    // The gameplay controller of the scene picks `level` before the first frame.
    void play(Object* level) {
        engine().createObject("GamePlayManager").addComponent<LevelSwitch>().level = level;
        engine().runFrames(1);
    }

    Object *first = nullptr, *second = nullptr, *herd = nullptr;
    Object *cow = nullptr, *sheep = nullptr, *bull = nullptr;
    HerdPlacement* firstSpots = nullptr;
};

TEST_F(HerdPlacementTest, ThePlayedLevelPlacesItsAnimalsAndSwitchesTheOthersOff) {
    play(first);
    EXPECT_TRUE(cow->activeSelf());
    EXPECT_TRUE(sheep->activeSelf())
        << "a member switched off in the scene is switched on where it has a spot";
    EXPECT_FALSE(bull->activeSelf());
    EXPECT_NEAR(distance(cow->position(), {10, 0, 10}), 0, 0.2f);
    EXPECT_NEAR(distance(sheep->position(), {-5, 0, 3}), 0, 0.2f);
    Vec3 f = sheep->forward(), want = Quat::euler(0, 135, 0) * Vec3::forward();
    EXPECT_NEAR(dot(f, want), 1, 1e-4f);
}

TEST_F(HerdPlacementTest, AnAgentAlreadyOnTheMeshIsMovedWithItsAnimalAndStaysThere) {
    // The cow is on the mesh and walking before its level is picked.
    engine().runFrames(2);
    auto* agent = cow->getComponent<NavAgent>();
    ASSERT_TRUE(agent->onMesh());
    ASSERT_TRUE(agent->setDestination({60, 0, 60}));
    engine().runFrames(2);
    EXPECT_FALSE(firstSpots->placeIfPlayed()) << "its level is not played yet";
    first->setActive(true);
    ASSERT_TRUE(firstSpots->placeIfPlayed());
    EXPECT_NEAR(distance(cow->position(), {10, 0, 10}), 0, 0.15f);  // on the mesh's surface
    // Told to stand, it stands where it was put and does not slide back to its old place.
    agent->setDestination(cow->position());
    engine().run(1);
    EXPECT_NEAR(distance(cow->position(), {10, 0, 10}), 0, 0.5f);
}

TEST_F(HerdPlacementTest, AnotherLevelsSpotsLeaveTheHerdAsItIs) {
    play(second);
    EXPECT_TRUE(bull->activeSelf());
    EXPECT_TRUE(cow->activeSelf());
    EXPECT_FALSE(sheep->activeSelf());
    EXPECT_NEAR(distance(bull->position(), {0, 0, -20}), 0, 0.2f);
    EXPECT_NEAR(distance(cow->position(), {-30, 0, -30}), 0, 0.2f);
}

TEST_F(HerdPlacementTest, NoLevelPlayedLeavesTheHerdWhereTheSceneHasIt) {
    play(nullptr);
    EXPECT_TRUE(cow->activeSelf());
    EXPECT_FALSE(sheep->activeSelf());
    EXPECT_TRUE(bull->activeSelf());
    EXPECT_NEAR(distance(cow->position(), {50, 0, 50}), 0, 0.2f);
    EXPECT_NEAR(distance(bull->position(), {50, 0, -50}), 0, 0.2f);
}

}  // namespace
}  // namespace furrow
