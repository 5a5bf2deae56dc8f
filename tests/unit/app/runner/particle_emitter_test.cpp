// Particle emitters and self-destroying effects on the virtual clock: the same
// seed gives the same particles, bursts emit exactly their count, particles die
// at the end of their lives, nothing moves at time scale 0, the cap holds, and
// scene files bind the fields and report bad values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/scene/scene_test_support.h"
#include "../../support/temp_engine.h"
#include "app/runner/content_check.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/fx/effect_lifetime.h"
#include "platform/fx/particle_emitter.h"
#include "platform/platform_classes.h"
#include "platform/scene/scenes.h"

namespace furrow {
namespace {

// Gives each test its own engine with no emitters in it. Tests move time only through run,
// runFrames or a direct advance, so the moments they check do not depend on the machine's speed.
class ParticleTest : public testing::TempEngineTest {
protected:
    void SetUp() override {
        // The classes are registered before the engine starts, as in the scene fixture below.
        registerPlatformClasses();
        startEngine("furrow-fx-");
    }
    // An emitter on a new object, set up by `setup` before it is enabled.
    template <class F>
    ParticleEmitter& emitter(const std::string& name, F setup, Object* parent = nullptr) {
        Object& o = engine().createObject(name, parent);
        // Inactive while the component is added and filled in, so an emitter that plays on enable
        // starts with the fields from setup and not with its defaults.
        o.setActive(false);
        ParticleEmitter& e = o.addComponent<ParticleEmitter>();
        setup(e);
        o.setActive(true);
        // The component belongs to its object; the reference is good only while that object lives.
        return e;
    }
};

// A setup with a burst, a steady rate and random ranges for life, speed, size and spin, so that
// comparing two emitters covers many draws from the seed.
void confetti(ParticleEmitter& e) {
    e.bursts = {{Amount{0}, 40}};
    e.rate = Amount{30};
    e.duration = Amount{1};
    e.lifetime = {0.5f, 2.f};
    e.speed = {2, 6};
    e.spread = Amount{40};
    e.gravity = {0, -9.8f, 0};
    e.size = {0.1f, 0.3f};
    e.spin = {90, 360};
    e.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    e.seed = 7;
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    ParticleEmitter& a = emitter("A", confetti);
    ParticleEmitter& b = emitter("B", confetti);
    ParticleEmitter& other = emitter("C", [](ParticleEmitter& e) {
        confetti(e);
        e.seed = 8;
    });
    engine().run(0.7);
    // The burst gives only 40, so more than 40 alive means that particles from the rate are
    // compared too.
    ASSERT_GT(a.particles().size(), 40u);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    // Compared index by index and without tolerance: equal seeds must give the same values in the
    // same order, not merely a similar cloud.
    for (std::size_t i = 0; i < a.particles().size(); ++i) {
        const Particle &p = a.particles()[i], &q = b.particles()[i];
        EXPECT_EQ(p.position, q.position) << i;
        EXPECT_EQ(p.velocity, q.velocity) << i;
        EXPECT_EQ(p.life, q.life) << i;
        EXPECT_EQ(p.color, q.color) << i;
    }
    // Another seed scatters them otherwise.
    ASSERT_FALSE(other.particles().empty());
    EXPECT_NE(other.particles().front().velocity, a.particles().front().velocity);
}

TEST_F(ParticleTest, AReplayDrawsNewNumbersButTheSameForTheSameRun) {
    ParticleEmitter& a = emitter("A", confetti);
    engine().run(0.1);
    // Copied, because clear() drops the particle it comes from.
    Vec3 first = a.particles().front().velocity;
    a.clear();
    a.play();
    // The same 0.1 s as in the first run, so gravity has changed both velocities equally and a
    // difference can only come from the draws.
    engine().run(0.1);
    ASSERT_FALSE(a.particles().empty());
    EXPECT_NE(a.particles().front().velocity, first) << "a second run is not a copy of the first";
}

TEST_F(ParticleTest, BurstsEmitExactlyTheirCount) {
    // expected is checked against both the total emitted and the particles alive. The two agree
    // because lives of 5 s outlast each of these runs.
    struct Case {
        std::vector<ParticleBurst> bursts;
        std::uint32_t cap;
        double seconds;
        std::uint64_t expected;
    } cases[] = {
        {{{Amount{0}, 25}}, 256, 0.1, 25},
        {{{Amount{0}, 10}, {Amount{0.5f}, 15}}, 256, 0.4, 10},  // the second is still to come
        {{{Amount{0}, 10}, {Amount{0.5f}, 15}}, 256, 0.6, 25},
        {{{Amount{0}, 300}}, 120, 0.1, 120},  // the cap holds
        {{{Amount{0}, 50000}}, 50000, 0.1, ParticleEmitter::kHardCap},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new emitter for each case. Those of earlier cases stay in the engine and go on
        // running, but are not looked at again.
        ParticleEmitter& e = emitter("Burst" + std::to_string(n++), [&](ParticleEmitter& made) {
            made.bursts = c.bursts;
            made.maxParticles = c.cap;
            made.lifetime = {5, 5};
        });
        engine().run(c.seconds);
        // n has already moved on, so the messages count from 1: the emitter Burst0 is reported as
        // case 1.
        EXPECT_EQ(e.emittedTotal(), c.expected) << "case " << n;
        EXPECT_EQ(e.particles().size(), c.expected) << "case " << n;
    }
}

TEST_F(ParticleTest, ALoopingEmitterBurstsEveryCycleAndARateEmitsItsShare) {
    ParticleEmitter& e = emitter("Loop", [](ParticleEmitter& made) {
        made.looping = true;
        made.duration = Amount{0.5f};
        made.bursts = {{Amount{0}, 3}};
        made.lifetime = {10, 10};
    });
    // Stops just short of 2.0, where a fifth cycle would begin: four cycles of 3 make 12.
    engine().run(1.99);  // cycles start at 0, 0.5, 1.0, 1.5
    EXPECT_EQ(e.emittedTotal(), 12u);
    EXPECT_TRUE(e.emitting());

    ParticleEmitter& r = emitter("Rate", [](ParticleEmitter& made) {
        made.rate = Amount{60};
        made.duration = Amount{1};
        made.lifetime = {10, 10};
    });
    // Twice the duration, to show that the rate stops with the cycle: 60 per second for one second
    // is 60, not 120. The tolerance of one allows for where the frames fall.
    engine().run(2.0);
    EXPECT_NEAR(static_cast<double>(r.emittedTotal()), 60.0, 1.0) << "one cycle of one second";
    EXPECT_FALSE(r.emitting());
}

// One long step (a frame at a huge time scale) ends, and emits what its cycles owe.
TEST_F(ParticleTest, ALongStepEndsAndEmitsWhatItsCyclesOwe) {
    // A cycle that would begin exactly at the end of the step is not counted yet: 10 s of 0.5 s
    // cycles give 20 bursts of 3, or 60, and only 10.25 s brings the 21st. In the third case 8
    // bursts of 1 and 4 * 2 from the rate make 16. The last two cannot be walked cycle by cycle or
    // multiplied in floats: 1e30 / 1e-3 is 1e33 cycles, and 1e30 * 1e30 overflows a float. They
    // must stop at the hard cap.
    const struct {
        float duration;
        std::uint32_t burst;
        float rate;
        float seconds;
        std::uint64_t expected;
    } cases[] = {
        {0.5f, 3, 0, 10.f, 60},    // 20 whole cycles
        {0.5f, 3, 0, 10.25f, 63},  // and the start of the 21st
        {0.25f, 1, 4, 2.f, 16},    // 8 bursts and 2 s of the rate
        {1e-3f, 5, 0, 1e30f, ParticleEmitter::kHardCap},
        {1.f, 0, 1e30f, 1e30f, ParticleEmitter::kHardCap},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        ParticleEmitter& e = emitter("Long" + std::to_string(n++), [&](ParticleEmitter& made) {
            made.looping = true;
            // Playing is left to the test, which then calls advance itself: the step is exactly
            // c.seconds long and not split into engine frames.
            made.playOnEnable = false;
            made.duration = Amount{c.duration};
            made.bursts = {{Amount{0}, c.burst}};
            made.rate = Amount{c.rate};
            made.maxParticles = ParticleEmitter::kHardCap;
            made.lifetime = {1e9f, 1e9f};
        });
        // Must come before advance, since this emitter does not start by itself.
        e.play();
        e.advance(c.seconds);
        EXPECT_EQ(e.emittedTotal(), c.expected);
        EXPECT_TRUE(e.emitting()) << "a looping emitter goes on";
    }
}

TEST_F(ParticleTest, AHugeRateFillsTheCapAndNoMore) {
    ParticleEmitter& e = emitter("Flood", [](ParticleEmitter& made) {
        // Both ways of emitting get a rate far beyond the cap, and lives of 10 s keep places from
        // coming free during the test.
        made.rate = Amount{1e30f};
        made.ratePerMetre = Amount{1e30f};
        made.maxParticles = 500;
        made.lifetime = {10, 10};
    });
    engine().run(0.1);
    EXPECT_EQ(e.particles().size(), 500u);
    // Travels one metre, so the rate per metre now owes particles as well; with the cap already
    // full, none may be added.
    e.object().translate({0, 0, 1});
    engine().runFrames(1);
    EXPECT_EQ(e.particles().size(), 500u);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLives) {
    ParticleEmitter& e = emitter("Short", [](ParticleEmitter& made) {
        made.bursts = {{Amount{0}, 30}};
        made.lifetime = {0.5f, 1.0f};
        made.speed = {1, 1};
    });
    // The lives lie between 0.5 and 1.0 s and the checks fall at 0.45, 0.75 and 1.05 s: before the
    // first death, between the first and the last, and after the last.
    engine().run(0.45);
    EXPECT_EQ(e.particles().size(), 30u) << "none has lived its shortest life yet";
    engine().run(0.3);
    std::size_t midway = e.particles().size();
    EXPECT_LT(midway, 30u);
    EXPECT_GT(midway, 0u);
    // A particle is removed as soon as its age reaches its life, so no expired one may be seen
    // between frames.
    for (const Particle& p : e.particles()) EXPECT_LT(p.age, p.life);
    engine().run(0.3);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.alive());
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndTheObjectsAxes) {
    Object& holder = engine().createObject("Holder");
    holder.setPosition({10, 2, 0});
    // Turned 90 degrees about z: the emitter's up points along -x.
    holder.setRotation(Quat::euler(0, 0, 90));
    // With no spread and one fixed speed, the direction comes from the parent's rotation alone.
    // The emitter itself is not turned.
    ParticleEmitter& e = emitter(
        "Jet",
        [](ParticleEmitter& made) {
            made.bursts = {{Amount{0}, 1}};
            made.spread = Amount{0};
            made.speed = {4, 4};
            made.lifetime = {5, 5};
        },
        &holder);
    engine().runFrames(1);
    ASSERT_EQ(e.particles().size(), 1u);
    // After its first frame the particle is still at the emitter: it is not moved in the frame
    // that emits it. At speed 4 even one frame's travel, about 0.067, would exceed the tolerance.
    // The position is in world space, since it includes the parent's.
    EXPECT_TRUE(nearlyEqual(e.particles()[0].position, {10, 2, 0}, 1e-4f));
    engine().runFrames(60);  // one second
    const Particle& p = e.particles()[0];
    // One second at speed 4 along -x goes from 10 to 6, and the height stays as it was.
    EXPECT_NEAR(p.position.x, 10 - 4, 1e-3f);
    EXPECT_NEAR(p.position.y, 2, 1e-3f);

    ParticleEmitter& falling = emitter("Fall", [](ParticleEmitter& made) {
        made.bursts = {{Amount{0}, 1}};
        made.speed = {0, 0};
        made.gravity = {0, -10, 0};
        made.lifetime = {5, 5};
    });
    engine().runFrames(1);
    engine().runFrames(60);
    // Stepped frame by frame: close to half g t squared.
    EXPECT_NEAR(falling.particles()[0].position.y, -5.0f, 0.2f);
}

TEST_F(ParticleTest, NothingMovesOrIsEmittedAtTimeScaleZero) {
    ParticleEmitter& e = emitter("Frozen", [](ParticleEmitter& made) {
        made.looping = true;
        made.rate = Amount{50};
        made.lifetime = {0.5f, 0.5f};
        made.speed = {3, 3};
    });
    engine().run(0.3);
    // A copy, to compare against after the pause; particles() goes on showing the current state.
    std::vector<Particle> before = e.particles();
    std::uint64_t emitted = e.emittedTotal();
    ASSERT_FALSE(before.empty());
    engine().time().setTimeScale(0);
    // Four times the particles' life of 0.5 s: if they aged on unscaled time, all of the saved
    // ones would be gone.
    engine().run(2.0);
    EXPECT_EQ(e.emittedTotal(), emitted);
    ASSERT_EQ(e.particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(e.particles()[i].position, before[i].position);
        EXPECT_EQ(e.particles()[i].age, before[i].age);
    }
    engine().time().setTimeScale(1);
    // At 50 per second this owes about ten more, which shows that the emitter resumes after the
    // pause.
    engine().run(0.2);
    EXPECT_GT(e.emittedTotal(), emitted);
}

TEST_F(ParticleTest, DustFollowsTheDistanceTravelled) {
    Object& tractor = engine().createObject("Tractor");
    // The emitter hangs under the tractor and is never moved itself, so the distance must be taken
    // from where the parent carries it.
    ParticleEmitter& dust = emitter(
        "Dust",
        [](ParticleEmitter& e) {
            e.looping = true;
            e.ratePerMetre = Amount{4};
            e.lifetime = {0.2f, 0.2f};
        },
        &tractor);
    engine().run(1.0);
    EXPECT_EQ(dust.emittedTotal(), 0u) << "standing still raises no dust";
    for (int i = 0; i < 60; ++i) {  // 5 m in one second
        tractor.translate({0, 0, 5.f / 60.f});
        engine().runFrames(1);
    }
    // 4 per metre over 5 m is 20. The total is checked and not the living particles, because with
    // lives of 0.2 s most are gone by the end.
    EXPECT_NEAR(static_cast<double>(dust.emittedTotal()), 20.0, 1.0);
}

TEST_F(ParticleTest, AnEmitterShownAgainStartsAfreshAndOneNotPlayingCostsNothing) {
    ParticleEmitter& e = emitter("Panel", [](ParticleEmitter& made) {
        made.bursts = {{Amount{0}, 5}};
        made.lifetime = {3, 3};
    });
    engine().run(0.1);
    EXPECT_EQ(e.particles().size(), 5u);
    // live is the engine's list of emitters at work. Deactivating the object must take its emitter
    // off the list and drop its particles at once, with no frame in between.
    EXPECT_EQ(ParticleEmitters::of(engine()).live.size(), 1u);
    e.object().setActive(false);
    EXPECT_TRUE(ParticleEmitters::of(engine()).live.empty());
    EXPECT_TRUE(e.particles().empty());
    e.object().setActive(true);
    engine().run(0.1);
    EXPECT_EQ(e.particles().size(), 5u);
    // The total runs on across restarts: 5 from each showing.
    EXPECT_EQ(e.emittedTotal(), 10u);

    ParticleEmitter& idle = emitter("Idle", [](ParticleEmitter& made) {
        made.playOnEnable = false;
        made.bursts = {{Amount{0}, 5}};
    });
    engine().run(0.5);
    EXPECT_EQ(idle.emittedTotal(), 0u);
    // emit adds particles at once, without play() and without a frame; the burst set above has
    // still not fired.
    idle.emit(3);
    EXPECT_EQ(idle.particles().size(), 3u);
}

TEST_F(ParticleTest, AnEffectGoesAfterItsLastParticle) {
    Object& fx = engine().createObject("Sparkle");
    // Kept inactive until both emitters and the effect are in place, so they start together and
    // the times below count from one moment.
    fx.setActive(false);
    ParticleEmitter& e = fx.addComponent<ParticleEmitter>();
    e.bursts = {{Amount{0}, 8}};
    e.lifetime = {0.4f, 0.8f};
    Object& child = engine().createObject("Trail", &fx);
    ParticleEmitter& late = child.addComponent<ParticleEmitter>();
    late.startDelay = Amount{0.5f};
    late.bursts = {{Amount{0}, 4}};
    late.lifetime = {1, 1};
    // No lifetime is set, so the end is decided by the emitters, including the one on the child.
    fx.addComponent<SelfDestroyingEffect>();
    fx.setActive(true);
    // Turns false when the object is destroyed, so it can still be asked after fx itself no longer
    // may be used.
    Ref<Object> alive(&fx);

    // The parent's particles live 0.8 s at most and are gone. The child's burst came at 0.5 s and
    // lives 1 s, until 1.5 s, and must keep the whole effect alive at 0.9 and at 1.4 s.
    engine().run(0.9);
    ASSERT_TRUE(alive) << "the child's burst is still in the air";
    EXPECT_TRUE(e.particles().empty());
    EXPECT_EQ(late.particles().size(), 4u);
    engine().run(0.5);
    EXPECT_TRUE(alive);
    // The child's cycle and its last particle both end at 1.5 s.
    engine().run(0.15);
    EXPECT_FALSE(alive);
}

TEST_F(ParticleTest, AnEffectWithALifetimeGoesOnTimeAndWaitsWhilePaused) {
    Object& fx = engine().createObject("Smoke");
    ParticleEmitter& e = fx.addComponent<ParticleEmitter>();
    // A looping emitter never runs out by itself, so only the effect's lifetime can end this
    // object.
    e.looping = true;
    e.rate = Amount{20};
    fx.addComponent<SelfDestroyingEffect>().lifetime = Amount{1.0f};
    Ref<Object> alive(&fx);
    engine().run(0.5);
    engine().time().setTimeScale(0);
    engine().run(3.0);
    EXPECT_TRUE(alive) << "paused game time does not count";
    engine().time().setTimeScale(1);
    // Game time is now 0.95 s and the 3 s of pause are left out; the next step takes it to 1.05 s,
    // past the lifetime.
    engine().run(0.45);
    EXPECT_TRUE(alive);
    engine().run(0.1);
    EXPECT_FALSE(alive);
}

TEST_F(ParticleTest, AnEffectWaitsForAnEmitterThatHasNotPlayed) {
    Object& fx = engine().createObject("Waiting");
    fx.setActive(false);
    ParticleEmitter& e = fx.addComponent<ParticleEmitter>();
    // Before it plays, this emitter has no particles and emits nothing, just like one that has
    // finished. The effect has to tell the two apart, or it would be destroyed during the first
    // second.
    e.playOnEnable = false;
    e.duration = Amount{0.1f};
    e.bursts = {{Amount{0}, 2}};
    e.lifetime = {0.2f, 0.2f};
    fx.addComponent<SelfDestroyingEffect>();
    fx.setActive(true);
    Ref<Object> alive(&fx);
    engine().run(1.0);
    EXPECT_TRUE(alive);
    e.play();
    engine().run(0.1);
    EXPECT_TRUE(alive);
    // 0.4 s after play() both the cycle of 0.1 s and the particles' life of 0.2 s are over.
    engine().run(0.3);
    EXPECT_FALSE(alive);
}

TEST_F(ParticleTest, CurvesShapeSizeAndColourOverLife) {
    ParticleEmitter& e = emitter("Curves", [](ParticleEmitter& made) {
        made.bursts = {{Amount{0}, 1}};
        made.lifetime = {1, 1};
        made.size = {2, 2};
        // The keys are spread evenly over the life: 0 at birth, 1 at half, 0.5 at the end. They
        // multiply the particle's own size of 2.
        made.sizeOverLife.keys = {0, 1, 0.5f};
        made.colors = {{1, 0.5f, 1, 1}};
        made.colorOverLife = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    });
    // This frame emits the particle, so the half second that follows is its age and, with a life
    // of 1 s, half its life.
    engine().runFrames(1);
    engine().run(0.5);
    const Particle& p = e.particles().at(0);
    EXPECT_NEAR(e.sizeOf(p), 2.0f, 0.05f) << "at the middle key";
    EXPECT_NEAR(e.colorOf(p).a, 0.5f, 0.02f);
    // The green of the particle's own colour is multiplied by the curve's 1 and stays 0.5, while
    // alpha is halfway from 1 to 0.
    EXPECT_FLOAT_EQ(e.colorOf(p).g, 0.5f);
    engine().run(0.25);
    // At three quarters of the life the factor is halfway between 1 and 0.5, so 0.75 * 2 = 1.5.
    EXPECT_NEAR(e.sizeOf(e.particles().at(0)), 1.5f, 0.05f);
}

// Scene files: the fields bind by name, and bad values are listed by the content check.
class ParticleSceneTest : public ::testing::Test {
protected:
    void SetUp() override { registerPlatformClasses(); }
    // fields is a JSON object pasted into a one-emitter scene. Each call writes the scene again
    // and builds a new engine, so results do not carry over; the last engine stays in engine_ for
    // a test that wants to load the scene.
    std::vector<std::string> check(const std::string& fields) {
        content_.writeBuildList({{"Fx", "scenes/fx.json"}});
        content_.write("scenes/fx.json", R"({"objects": [{"name": "Confetti", "components": [
            {"type": "ParticleEmitter", "fields": )" +
                                             fields + R"(}]}]})");
        engine_ = std::make_unique<Engine>(scenetest::quietConfig(content_.dir()));
        return checkContent(*engine_);
    }
    // Declared before the engine and so destroyed after it: the content outlives the engine that
    // was set up on its folder.
    scenetest::TempContent content_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(ParticleSceneTest, FieldsBindFromTheSceneFile) {
    // Uses the different ways to write a field: a range as a pair or as one number, a colour as a
    // hex text or as a list.
    auto errors = check(R"({"bursts": [{"time": 0.25, "count": 70}], "lifetime": [1.5, 2.5],
        "speed": 300, "shape": "Confetti", "space": "Interface", "colors": ["#ff0000", [0, 1, 0, 1]],
        "sizeOverLife": [1, 0.5], "looping": true, "maxParticles": 90, "seed": 5})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    // byName finds a scene only once the build list is read, and its result is dereferenced
    // without a check.
    ASSERT_TRUE(engine_->scenes().readBuildList());
    ASSERT_TRUE(engine_->scenes().loadNow(*engine_->scenes().byName("Fx")));
    auto* e = engine_->find("Confetti")->getComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->bursts.size(), 1u);
    EXPECT_FLOAT_EQ(e->bursts[0].time, 0.25f);
    EXPECT_EQ(e->bursts[0].count, 70u);
    EXPECT_FLOAT_EQ(e->lifetime.min, 1.5f);
    EXPECT_FLOAT_EQ(e->lifetime.max, 2.5f);
    // A single number fills both ends of the range.
    EXPECT_FLOAT_EQ(e->speed.min, 300);
    EXPECT_FLOAT_EQ(e->speed.max, 300);
    EXPECT_EQ(e->shape, ParticleShape::Confetti);
    EXPECT_EQ(e->space, ParticleSpace::Interface);
    ASSERT_EQ(e->colors.size(), 2u);
    // A hex text without an alpha part gives an opaque colour.
    EXPECT_EQ(e->colors[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(e->sizeOverLife.keys, (std::vector<float>{1, 0.5f}));
    EXPECT_TRUE(e->looping);
    EXPECT_EQ(e->maxParticles, 90u);
    // Played on load: the burst comes a quarter second in, on the scene's clock.
    engine_->run(0.2);
    EXPECT_EQ(e->emittedTotal(), 0u);
    // Now 0.3 s in, past the burst at 0.25 s. The cap of 90 leaves room for all 70.
    engine_->run(0.1);
    EXPECT_EQ(e->emittedTotal(), 70u);
}

TEST_F(ParticleSceneTest, BadValuesAreReported) {
    // field is the name the message must contain. For a bad value inside a burst that is the inner
    // field, count, not bursts.
    struct Case {
        std::string fields, field, message;
    } cases[] = {
        {R"({"lifetime": -1})", "lifetime", "expected a number >= 0"},
        {R"({"lifetime": [3, 1]})", "lifetime", "min above its max"},
        {R"({"speed": [1, 2, 3]})", "speed", "expected [min, max]"},
        {R"({"rate": "lots"})", "rate", "expected a number >= 0"},
        {R"({"duration": -0.5})", "duration", "expected a number >= 0"},
        {R"({"sizeOverLife": [1, -2]})", "sizeOverLife", "expected a number >= 0"},
        {R"({"bursts": [{"time": 0, "count": -4}]})", "count", "whole number"},
        {R"({"shape": "Hexagon"})", "shape", "Confetti"},
        {R"({"space": "Screen"})", "space", "Interface"},
        {R"({"maxParticles": -1})", "maxParticles", "whole number"},
        {R"({"colors": ["#zz0000"]})", "colors", "#zz0000"},
    };
    for (const Case& c : cases) {
        auto errors = check(c.fields);
        // Exactly one line for each bad value: a second message about the same mistake fails the
        // test as well as none.
        ASSERT_EQ(errors.size(), 1u) << c.fields;
        EXPECT_TRUE(
            scenetest::lineHasAll(errors[0], {"fx.json", "Confetti", "ParticleEmitter", c.field, c.message}))
            << errors[0];
    }
}

}  // namespace
}  // namespace furrow
