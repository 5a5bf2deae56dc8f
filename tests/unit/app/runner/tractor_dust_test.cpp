// Dust behind the tractor's rear wheels in the real gameplay scene, as the level bot
// plays mode 1 level 1: none while the tractor waits for its driver, some once it
// drives, and more the further it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "../../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "app/runner/autoplay.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/fx/particle_emitter.h"
#include "platform/scene/scenes.h"

namespace furrow {
namespace {

// Every particle the dust emitters of active objects have raised so far.
std::uint64_t dustRaised(Engine& engine) {
    std::uint64_t n = 0;
    for (ParticleEmitter* e : ParticleEmitters::of(engine).live)
        if (e->object().name().starts_with("Dust")) n += e->emittedTotal();
    return n;
}

class TractorDust : public testing::GameContentTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-dust-");
    }
};

TEST_F(TractorDust, RisesOnlyOnceTheTractorDrivesAndGrowsWithTheDistance) {
    Engine& engine = *engine_;
    std::ostringstream log;
    LevelBot bot(engine, {1, 1}, log);
    std::string error;
    ASSERT_TRUE(bot.begin(error)) << error;
    auto playFor = [&](double seconds) {
        double end = engine.time().gameTime() + seconds;
        while (engine.time().gameTime() < end && bot.step()) engine.frame(1.0 / 60.0);
    };
    // The farmer walks to the tractor first (it rides about five seconds in).
    playFor(3.0);
    EXPECT_EQ(dustRaised(engine), 0u) << "a parked tractor raises no dust";
    // Once it has driven its first few metres (after the ride and the instruction).
    Object* tractor = engine.find("Tractors/Tractor Red");
    ASSERT_NE(tractor, nullptr);
    Vec3 parked = tractor->position();
    double giveUp = engine.time().gameTime() + 15;
    while (engine.time().gameTime() < giveUp && (tractor->position() - parked).length() < 3 && bot.step())
        engine.frame(1.0 / 60.0);
    ASSERT_GE((tractor->position() - parked).length(), 3.f) << log.str();
    std::uint64_t early = dustRaised(engine);
    EXPECT_GT(early, 0u) << log.str();
    playFor(4.0);
    EXPECT_GT(dustRaised(engine), early + 10);
}

}  // namespace
}  // namespace furrow
