// What a spawner keeps making goes again after its time, so the number out stays bounded.
#include "world/timed_removal.h"

#include <gtest/gtest.h>

#include "../gameplay/game_fixture.h"
#include "platform/core/object.h"
#include "world/spawner.h"

namespace furrow {
namespace {

class TimedRemovalTest : public testing::GameFixture {};

TEST_F(TimedRemovalTest, TheObjectGoesAfterItsSecondsOfGameTimeAndNotWhileTimeStandsStill) {
    Object& hen = engine().createObject("Hen");
    hen.addComponent<TimedRemoval>().seconds = 2;
    Ref<Object> ref = &hen;
    engine().run(1.9);
    ASSERT_TRUE(ref);
    engine().time().setTimeScale(0);
    engine().run(10);
    ASSERT_TRUE(ref) << "frozen time does not age it";
    engine().time().setTimeScale(1);
    engine().run(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(TimedRemovalTest, ASpawnersCopiesNeverOutnumberItsRateTimesTheirTime) {
    Object& templ = engine().createObject("Hen");
    templ.addComponent<TimedRemoval>().seconds = 10;
    templ.setActive(false);
    auto& spawner = engine().createObject("Coop Door").addComponent<Spawner>();
    spawner.spawnTemplate = &templ;
    spawner.timeToSpawn = 3;
    std::size_t most = 0, least = 100;
    for (int second = 0; second < 120; ++second) {
        engine().run(1);
        std::size_t out = engine().rootCount() - 2;  // all but the template and the spawner
        most = std::max(most, out);
        if (second > 15) least = std::min(least, out);
    }
    EXPECT_LE(most, 4u);   // a copy every 3 s, each out for 10 s
    EXPECT_GE(least, 3u);  // and the coop never runs dry
    EXPECT_TRUE(templ.getComponent<TimedRemoval>() && !templ.activeSelf());
}

}  // namespace
}  // namespace furrow
