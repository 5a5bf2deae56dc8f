// A level zone's link to the controller that hosts it: the controller is its engine's
// host, a zone that woke first still finds it, and a controller that has gone is
// replaced by the next one.

#include <gtest/gtest.h>

#include "../gameplay/game_fixture.h"
#include "gameplay/game_play_manager.h"
#include "platform/engine/engine.h"
#include "world/level_host.h"
#include "world/ride_tractor_trigger.h"

namespace furrow {
namespace {

class LevelHostTest : public testing::GameFixture {
protected:
    struct Controller {
        GamePlayManager* gpm;
        Object* rideButton;
    };
    // A controller woken with a hidden ride button of its own.
    Controller wakeController(const std::string& name) {
        Object& gm = engine().createObject(name);
        gm.setActive(false);
        GamePlayManager& gpm = gm.addComponent<GamePlayManager>();
        Object& button = engine().createObject(name + " RideButton");
        button.setActive(false);
        gpm.rideTractorBtn = &button;
        gm.setActive(true);
        return {&gpm, &button};
    }
    Object& farmer() {
        Object& o = engine().createObject("Farmer");
        o.setTag("Farmer");
        return o;
    }
};

TEST_F(LevelHostTest, TheWokenControllerIsItsEnginesHost) {
    EXPECT_EQ(engine().instances().get<LevelHost>(), nullptr);
    Controller c = wakeController("GameManager");
    EXPECT_EQ(engine().instances().get<LevelHost>(), c.gpm);
}

TEST_F(LevelHostTest, AZoneThatWokeBeforeTheControllerReachesItOnceItWakes) {
    RideTractorTrigger& zone = engine().createObject("RideZone").addComponent<RideTractorTrigger>();
    Object& walker = farmer();
    zone.onTriggerEnter(walker);  // no controller yet: the zone shows nothing, and says nothing
    zone.onTriggerExit(walker);
    Controller c = wakeController("GameManager");
    zone.onTriggerEnter(walker);
    EXPECT_TRUE(c.rideButton->activeSelf());
    zone.onTriggerExit(walker);
    EXPECT_FALSE(c.rideButton->activeSelf());
}

TEST_F(LevelHostTest, AZoneTurnsToTheNextControllerWhenItsOwnHasGone) {
    RideTractorTrigger& zone = engine().createObject("RideZone").addComponent<RideTractorTrigger>();
    Object& walker = farmer();
    Controller first = wakeController("GameManager");
    zone.onTriggerEnter(walker);
    EXPECT_TRUE(first.rideButton->activeSelf());
    first.rideButton->setActive(false);
    engine().destroy(first.gpm->object());
    engine().runFrames(1);
    Controller second = wakeController("GameManager 2");
    zone.onTriggerEnter(walker);
    EXPECT_TRUE(second.rideButton->activeSelf());
    EXPECT_FALSE(first.rideButton->activeSelf());
}

}  // namespace
}  // namespace furrow
