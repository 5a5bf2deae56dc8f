// The completion panel's effects in the real gameplay scene, on the virtual clock:
// the confetti goes up as the panel opens, the star burst comes with the stars and
// the coin burst waits for the reward to start counting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "gameplay/game_play_manager.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/fx/particle_emitter.h"
#include "platform/scene/scenes.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

class LevelEndEffectsTest : public testing::GameContentTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-end-fx-");
        ASSERT_TRUE(engine_->scenes().loadNow(*engine_->scenes().byName("Gameplay")))
            << engine_->scenes().lastRefusal();
        engine_->run(3.5);  // past the loading screen
    }
    ParticleEmitter& emitter(const std::string& path) {
        Object* o = engine_->find(path);
        EXPECT_NE(o, nullptr) << path;
        ParticleEmitter* e = o ? o->getComponent<ParticleEmitter>() : nullptr;
        if (!e) throw std::runtime_error("no emitter on " + path);
        return *e;
    }
};

TEST_F(LevelEndEffectsTest, ConfettiStarsAndCoinsPlayInTurn) {
    const std::string panel = "Canvas/LevelCompletePanel";
    ParticleEmitter& rain = emitter(panel + "/ConfettiRain");
    EXPECT_EQ(rain.emittedTotal(), 0u) << "the hidden panel's confetti waits";
    GamePlayManager* gpm = GamePlayManager::Ins();
    ASSERT_NE(gpm, nullptr);
    gpm->levelCompleteDialoug();
    engine_->run(0.1);
    ParticleEmitter& left = emitter(panel + "/ConfettiCannonLeft");
    ParticleEmitter& right = emitter(panel + "/ConfettiCannonRight");
    EXPECT_GE(rain.emittedTotal(), 70u);
    EXPECT_EQ(left.emittedTotal(), 80u);
    EXPECT_EQ(right.emittedTotal(), 80u);
    ParticleEmitter& coins = emitter(panel + "/Card/RewardRow/CoinIcon/CoinBurst");
    EXPECT_EQ(coins.emittedTotal(), 0u);

    engine_->run(0.6);  // the stars are shown half a second in
    ParticleEmitter& stars = emitter(panel + "/Card/Stars");
    EXPECT_GT(stars.emittedTotal(), 0u);
    EXPECT_EQ(coins.emittedTotal(), 0u);

    engine_->run(2.0);  // the reward starts counting 2.5 s in
    EXPECT_GE(coins.emittedTotal(), 18u);
    EXPECT_FALSE(coins.particles().empty());

    // Leaving the panel drops what is still in the air.
    engine_->find(panel)->setActive(false);
    EXPECT_TRUE(rain.particles().empty());
    EXPECT_TRUE(coins.particles().empty());
}

void collect(Object& o, const std::string& name, std::vector<Object*>& out) {
    if (o.name() == name) out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), name, out);
}

// The confetti over a late win in a zone and over the tug-of-war's line bursts as it is shown.
TEST_F(LevelEndEffectsTest, EveryConfettiInTheLevelsBurstsWhenShown) {
    Object* levels = engine_->find("Levels");
    ASSERT_NE(levels, nullptr);
    std::vector<Object*> confetti;
    collect(*levels, "Confetti", confetti);
    ASSERT_FALSE(confetti.empty());
    for (Object* c : confetti) {
        SCOPED_TRACE(c->path());
        ParticleEmitter* e = c->getComponent<ParticleEmitter>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->emittedTotal(), 0u);
        EXPECT_EQ(e->space, ParticleSpace::World);
        // Shown with its level switched on, as the zone or the line shows it.
        for (Object* up = c; up; up = up->parent()) up->setActive(true);
        engine_->runFrames(2);
        EXPECT_GE(e->emittedTotal(), 140u);
        ASSERT_FALSE(e->particles().empty());
        EXPECT_LT((e->particles().front().position - c->position()).length(), 6.f)
            << "it bursts where it stands";
        c->setActive(false);
    }
}

}  // namespace
}  // namespace furrow
