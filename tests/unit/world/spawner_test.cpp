// The periodic spawner: when copies appear, where, and in what state.
#include "world/spawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../gameplay/game_fixture.h"
#include "platform/core/object.h"
#include "world/timed_removal.h"

namespace furrow {
namespace {

class SpawnerTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Object& t = engine().createObject("Hen");
        t.setPosition({40, 0, -40});
        templ = &t;
        Object& s = engine().createObject("Coop Door");
        s.setPose({3, 1, -7}, Quat::euler(0, 90, 0));
        spawner = &s.addComponent<Spawner>();
        spawner->spawnTemplate = templ;
    }
    // Every copy made so far: root objects named as the template, other than the template.
    std::vector<Object*> copies() {
        std::vector<Object*> out;
        for (std::size_t i = 0; i < engine().rootCount(); ++i)
            if (Object* o = engine().root(i); o != templ && o->name() == "Hen") out.push_back(o);
        return out;
    }
    // Runs frames of `step` until the number of copies changes; returns the game time then.
    double untilNextCopy(double step = 1.0 / 60.0, double limit = 30) {
        std::size_t before = copies().size();
        const double start = engine().time().gameTime();
        while (copies().size() == before && engine().time().gameTime() - start < limit)
            engine().runFrames(1, step);
        return engine().time().gameTime();
    }

    Object* templ = nullptr;
    Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, DefaultsAreAHalfMetreRangeEveryFourSeconds) {
    Spawner fresh;
    EXPECT_EQ(fresh.randomRange, 0.5f);
    EXPECT_EQ(fresh.timeToSpawn, 4.f);
    EXPECT_EQ(fresh.timer, 0.f);
}

TEST_F(SpawnerTest, FirstCopyOnTheFirstFrameAtOrAfterFourSecondsThenOneEveryFour) {
    const double frame = 1.0 / 60.0;
    engine().runFrames(1);  // the spawner's first frame
    const double t0 = engine().time().gameTime() - frame;
    double previous = t0;
    for (int n = 1; n <= 4; ++n) {
        double at = untilNextCopy();
        ASSERT_EQ(copies().size(), static_cast<std::size_t>(n));
        // Four seconds of frames from the last copy, give or take the frame that crossed the line.
        EXPECT_GE(at - previous, 4.0 - 1e-4) << "copy " << n;
        EXPECT_LE(at - previous, 4.0 + frame + 1e-4) << "copy " << n;
        previous = at;
    }
}

TEST_F(SpawnerTest, TimeOverTheIntervalIsDroppedNotCarried) {
    // 0.3 s frames: the timer reaches 4.2 on the 14th frame; what is over 4 is not
    // carried, so the next copy again needs 14 frames (4.2 s), not 13 (3.9 s).
    const double a = untilNextCopy(0.3);
    const double b = untilNextCopy(0.3);
    const double c = untilNextCopy(0.3);
    EXPECT_NEAR(a, 4.2, 1e-6);
    EXPECT_NEAR(b - a, 4.2, 1e-6);
    EXPECT_NEAR(c - b, 4.2, 1e-6);
}

TEST_F(SpawnerTest, ZeroRangePutsEveryCopyExactlyOnTheSpawnerWithItsRotationAndNoParent) {
    spawner->randomRange = 0;
    spawner->timeToSpawn = 0.5f;
    engine().run(3.1);
    auto made = copies();
    ASSERT_EQ(made.size(), 6u);
    for (Object* c : made) {
        EXPECT_EQ(c->parent(), nullptr);
        EXPECT_EQ(c->position(), spawner->object().position());
        Quat q = c->rotation(), s = spawner->object().rotation();
        EXPECT_NEAR(std::abs(q.x * s.x + q.y * s.y + q.z * s.z + q.w * s.w), 1.0f, 1e-5f);
    }
}

TEST_F(SpawnerTest, CopiesFallInsideTheSphereAndSpreadThroughIt) {
    spawner->randomRange = 2;
    spawner->timeToSpawn = 0.05f;
    engine().run(20);
    auto made = copies();
    ASSERT_GT(made.size(), 200u);
    const Vec3 centre = spawner->object().position();
    Vec3 mean{};
    float farthest = 0, below = 0, above = 0;
    for (Object* c : made) {
        Vec3 d = c->position() - centre;
        farthest = std::max(farthest, std::sqrt(dot(d, d)));
        mean = mean + d * (1.0f / static_cast<float>(made.size()));
        (d.y < 0 ? below : above) += 1;
    }
    EXPECT_LE(farthest, 2.0f + 1e-4f);
    EXPECT_GT(farthest, 1.5f);  // not squeezed to the middle
    // Centred on the spawner: no side favoured.
    EXPECT_LT(std::sqrt(dot(mean, mean)), 0.3f);
    EXPECT_GT(below, static_cast<float>(made.size()) * 0.35f);
    EXPECT_GT(above, static_cast<float>(made.size()) * 0.35f);
}

TEST_F(SpawnerTest, AnInactiveTemplateYieldsActiveCopiesThatRun) {
    // The template leaves after a second once it runs; only its copies do.
    auto& leave = templ->addComponent<TimedRemoval>();
    leave.seconds = 1;
    templ->setActive(false);
    spawner->timeToSpawn = 2;
    engine().run(2.05);
    auto made = copies();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->activeInHierarchy());
    EXPECT_FALSE(templ->activeSelf());
    const Ref<Object> first = made[0];
    engine().run(1.1);
    EXPECT_FALSE(first) << "the copy ran its removal";
    EXPECT_TRUE(copies().empty());
    engine().run(30);
    EXPECT_FALSE(templ->activeSelf());
    EXPECT_EQ(templ->getComponent<TimedRemoval>()->age, 0.f);
    // At most one copy is out at a time: each goes a second after it came.
    EXPECT_LE(copies().size(), 1u);
}

TEST_F(SpawnerTest, TimeScaleZeroMakesNothingAndTheTimerStandsStill) {
    engine().run(3);
    const float before = spawner->timer;
    const double paused = engine().time().gameTime();
    engine().time().setTimeScale(0);
    engine().run(30);
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(spawner->timer, before);
    // Back at full speed it goes on from where it stood: one more second.
    engine().time().setTimeScale(1);
    const double at = untilNextCopy();
    EXPECT_EQ(copies().size(), 1u);
    EXPECT_NEAR(at - paused, 1.0, 2.0 / 60.0);
}

TEST_F(SpawnerTest, WithoutATemplateNothingIsMade) {
    spawner->spawnTemplate = nullptr;
    const std::size_t roots = engine().rootCount();
    engine().run(9);
    EXPECT_EQ(engine().rootCount(), roots);
}

TEST_F(SpawnerTest, ASpawnerSwitchedOffStopsCounting) {
    engine().run(3);
    spawner->object().setActive(false);
    engine().run(10);
    EXPECT_TRUE(copies().empty());
    spawner->object().setActive(true);
    const double at = untilNextCopy();
    EXPECT_NEAR(at - 13, 1.0, 2.0 / 60.0);
}

}  // namespace
}  // namespace furrow
