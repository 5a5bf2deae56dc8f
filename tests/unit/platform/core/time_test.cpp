// Frame timing: fixed steps, deltas, frame count, time scale, scene load time.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "recorder.h"

namespace furrow::coretest {
namespace {

// Steps an engine through frames of chosen length and compares its clock with what a Recorder saw
// in its callbacks. A frame's real time is held between 0 and a third of a second, then multiplied
// by the time scale to give game time. Game time is paid out in fixed steps of 0.02, and what is
// left over carries into later frames. The same clock reads differently inside a fixed step, so
// some values are captured in callbacks and others read after the frame. A scale has to be set
// before the frames it should affect.
class TimeTest : public EngineTest {};

// expectedSteps is the number of whole 0.02 steps in realSeconds times scale, once overlong frames
// are cut: 2 s at scale 0.5 is 1 s of game time, so 50 steps.
struct FixedCase {
    const char* label;
    double frameStep;
    float scale;
    double realSeconds;
    int expectedSteps;
};

class TimeFixedSteps : public EngineTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(TimeFixedSteps, HappenEveryFixedStepOfGameTime) {
    const FixedCase& tc = GetParam();
    Recorder& r = rec(engine.createObject("O"), "r");
    r.recordFixed = false;
    std::vector<double> stepTimes;
    // Inside a step delta() is the fixed 0.02 whatever the scale or frame length. Step times are
    // collected here because gameTime() reads differently once the frame is over.
    r.on("fixedUpdate", [&](Recorder& self) {
        EXPECT_TRUE(self.time().inFixedStep());
        EXPECT_FLOAT_EQ(self.time().delta(), 0.02f);
        stepTimes.push_back(self.time().gameTime());
    });
    engine.time().setTimeScale(tc.scale);
    engine.run(tc.realSeconds, tc.frameStep);
    EXPECT_EQ(r.fixedUpdates, tc.expectedSteps);
    // The first step falls at 0.02, not at 0, and the times stay evenly spaced even when one frame
    // runs several steps.
    for (std::size_t i = 0; i < stepTimes.size(); ++i)
        EXPECT_NEAR(stepTimes[i], 0.02 * static_cast<double>(i + 1), 1e-9) << "step " << i;
}

// In stall_capped, four frames of 0.5 s count as a third of a second each: 1.333 s of game time
// holds 66 whole steps, not 100. The hundred-second case runs slightly longer because 0.01f is a
// little below 0.01, so exactly 100 s would end just short of the fiftieth step.
INSTANTIATE_TEST_SUITE_P(
    Time, TimeFixedSteps,
    ::testing::Values(FixedCase{"fps60", 1.0 / 60, 1.f, 1.0, 50}, FixedCase{"fps30", 1.0 / 30, 1.f, 1.0, 50},
                      FixedCase{"fps50", 0.02, 1.f, 1.0, 50}, FixedCase{"fps144", 1.0 / 144, 1.f, 1.0, 50},
                      FixedCase{"frame_0_1", 0.1, 1.f, 1.0, 50}, FixedCase{"frame_0_25", 0.25, 1.f, 1.0, 50},
                      FixedCase{"fps60_ten_seconds", 1.0 / 60, 1.f, 10.0, 500},
                      FixedCase{"scale_half", 1.0 / 60, 0.5f, 2.0, 50},
                      FixedCase{"scale_0_01_one_second", 1.0 / 60, 0.01f, 1.0, 0},
                      FixedCase{"scale_0_01_hundred_seconds", 1.0 / 60, 0.01f, 100.02, 50},
                      FixedCase{"scale_zero", 1.0 / 60, 0.f, 5.0, 0},
                      FixedCase{"stall_capped", 0.5, 1.f, 2.0, 66}),
    [](const auto& test) { return std::string(test.param.label); });

// 0.1 / 0.02 is exactly 5 on paper, so a rounding error in the carried remainder would show as a
// frame with 4 or 6 steps. Repeating the frame lets such an error build up.
TEST_F(TimeTest, FrameOfATenthRunsFiveFixedStepsInThatFrame) {
    Recorder& r = rec(engine.createObject("O"), "r");
    for (int i = 0; i < 5; ++i) {
        int before = r.fixedUpdates;
        engine.frame(0.1);
        EXPECT_EQ(r.fixedUpdates - before, 5) << "frame " << i;
    }
    // At 60 fps a fixed step falls in 5 of every 6 frames.
    int before = r.fixedUpdates;
    std::vector<int> perFrame;
    for (int i = 0; i < 6; ++i) {
        int b = r.fixedUpdates;
        engine.frame(1.0 / 60);
        perFrame.push_back(r.fixedUpdates - b);
    }
    EXPECT_EQ(r.fixedUpdates - before, 5);
    // A frame of 1/60 s is shorter than a step, so no frame may run two. The total of 5 alone
    // would also accept a burst in one frame.
    for (int n : perFrame) EXPECT_LE(n, 1);
}

// 1000 s at a hundredth is 10 s of game time, the same as the first run. One step of slack covers
// rounding over the many tiny frame deltas.
TEST_F(TimeTest, ScaleHundredthMakesFixedStepsHundredTimesRarer) {
    Recorder& r = rec(engine.createObject("O"), "r");
    engine.run(10);
    int normal = r.fixedUpdates;
    EXPECT_EQ(normal, 500);
    engine.time().setTimeScale(0.01f);
    int before = r.fixedUpdates;
    engine.run(1000);
    EXPECT_NEAR(r.fixedUpdates - before, normal, 1);
}

TEST_F(TimeTest, DeltaUnscaledDeltaAndClocks) {
    Time& t = engine.time();
    EXPECT_EQ(t.frameCount(), 0);
    t.setTimeScale(0.5f);
    // Starting at -1, which no clock here returns, makes a callback that never ran fail the checks
    // below.
    float updateDelta = -1, updateUnscaled = -1, fixedDelta = -1;
    double fixedGameTime = -1, fixedTime = -1;
    Recorder& r = rec(engine.createObject("O"), "r");
    r.on("update", [&](Recorder& self) {
        updateDelta = self.time().delta();
        updateUnscaled = self.time().unscaledDelta();
        EXPECT_FALSE(self.time().inFixedStep());
    });
    // Runs twice in the first frame, so the variables keep the values of the later step, at 0.04.
    r.on("fixedUpdate", [&](Recorder& self) {
        fixedDelta = self.time().delta();
        fixedGameTime = self.time().gameTime();
        fixedTime = self.time().fixedTime();
    });
    // 0.1 s at scale 0.5 is 0.05 of game time: steps at 0.02 and 0.04, with 0.01 carried over.
    // After the frame gameTime() is back at the full 0.05.
    engine.frame(0.1);
    EXPECT_EQ(t.frameCount(), 1);
    EXPECT_FLOAT_EQ(updateDelta, 0.05f);
    EXPECT_FLOAT_EQ(updateUnscaled, 0.1f);
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    EXPECT_NEAR(fixedGameTime, 0.04, 1e-9) << "inside a fixed step, game time is that step's time";
    EXPECT_NEAR(fixedTime, 0.04, 1e-9);
    EXPECT_NEAR(t.gameTime(), 0.05, 1e-7);
    EXPECT_NEAR(t.realTime(), 0.1, 1e-12);
    EXPECT_FLOAT_EQ(t.delta(), 0.05f);
    EXPECT_FLOAT_EQ(t.unscaledDelta(), 0.1f);
    EXPECT_FLOAT_EQ(t.fixedDelta(), 0.02f);

    // Adds 0.2 * 0.5 = 0.1 to the game clock, while the real clock takes the whole 0.2.
    engine.frame(0.2);
    EXPECT_EQ(t.frameCount(), 2);
    EXPECT_NEAR(t.realTime(), 0.3, 1e-12);
    EXPECT_NEAR(t.gameTime(), 0.15, 1e-7);
}

// unscaled is the real time after the cut at both ends, and delta is that times the scale.
struct DeltaCase {
    const char* label;
    double real;
    float scale;
    float delta, unscaled;
};

class TimeDelta : public EngineTest, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(TimeDelta, OfOneFrame) {
    const DeltaCase& tc = GetParam();
    engine.time().setTimeScale(tc.scale);
    engine.frame(tc.real);
    EXPECT_FLOAT_EQ(engine.time().delta(), tc.delta);
    EXPECT_FLOAT_EQ(engine.time().unscaledDelta(), tc.unscaled);
    // A frame of -1 s adds nothing, so the real clock does not run backwards, while a 2 s stall
    // adds its full 2 s here although both deltas stop at a third.
    EXPECT_NEAR(engine.time().realTime(), std::max(0.0, tc.real), 1e-12) << "real time is never capped";
}

INSTANTIATE_TEST_SUITE_P(Time, TimeDelta,
                         ::testing::Values(DeltaCase{"normal", 1.0 / 60, 1.f, 1.f / 60, 1.f / 60},
                                           DeltaCase{"scaled", 0.1, 2.f, 0.2f, 0.1f},
                                           DeltaCase{"paused", 0.1, 0.f, 0.f, 0.1f},
                                           DeltaCase{"stall_capped", 2.0, 1.f, 1.f / 3, 1.f / 3},
                                           DeltaCase{"negative_is_zero", -1.0, 1.f, 0.f, 0.f}),
                         [](const auto& test) { return std::string(test.param.label); });

// A negative scale pauses the game rather than keeping the scale it had. With a scale of 0 every
// frame adds exactly nothing, so the clock can be compared without a tolerance.
TEST_F(TimeTest, NegativeTimeScaleIsZero) {
    engine.time().setTimeScale(-2);
    EXPECT_EQ(engine.time().timeScale(), 0.f);
    engine.frame(0.5);
    EXPECT_EQ(engine.time().gameTime(), 0.0);
}

TEST_F(TimeTest, NegativeTimeScaleIsLoggedOnce) {
    engine.time().setTimeScale(-2);
    // Stops the test here if the log is empty, since the next line reads its first entry.
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_EQ(engine.log().lines()[0].text, "Time scale -2 is below 0: using 0");
}

// The scale has one upper limit; anything above it runs at the limit and says so once.
TEST_F(TimeTest, TimeScaleAboveTheLimitIsTheLimitWithOneLogLine) {
    // The limit itself is allowed and logs nothing; 101 is the first whole number that is cut. The
    // largest float is still a finite scale, so it is lowered to the limit and not refused.
    const struct {
        double asked;
        float got;
        std::size_t lines;
    } cases[] = {{Time::kMaxTimeScale, static_cast<float>(Time::kMaxTimeScale), 0},
                 {Time::kMaxTimeScale + 1, static_cast<float>(Time::kMaxTimeScale), 1},
                 {1e30, static_cast<float>(Time::kMaxTimeScale), 1},
                 {std::numeric_limits<float>::max(), static_cast<float>(Time::kMaxTimeScale), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // Each case counts only its own log lines.
        engine.log().clear();
        engine.time().setTimeScale(c.asked);
        EXPECT_EQ(engine.time().timeScale(), c.got);
        ASSERT_EQ(engine.log().lines().size(), c.lines);
        if (c.lines) {
            EXPECT_NE(engine.log().lines()[0].text.find("is above 100: using 100"), std::string::npos);
        }
    }
    // A frame at the limit advances game time by the limit times the frame.
    double before = engine.time().gameTime();
    engine.frame(0.1);
    EXPECT_NEAR(engine.time().gameTime() - before, Time::kMaxTimeScale * 0.1, 1e-6);
}

TEST_F(TimeTest, TimeScaleThatIsNoFiniteNumberIsRefusedWithOneLogLine) {
    // 1e39 is finite as a double but beyond the float range, which ends near 3.4e38, so it is
    // refused just like infinity.
    const double refused[] = {std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(), 1e39};
    // A scale that is neither the normal 1 nor 0 shows that a refusal keeps the current value
    // instead of resetting it.
    engine.time().setTimeScale(0.5f);
    for (double scale : refused) {
        SCOPED_TRACE(scale);
        engine.log().clear();
        engine.time().setTimeScale(scale);
        EXPECT_EQ(engine.time().timeScale(), 0.5f);
        ASSERT_EQ(engine.log().lines().size(), 1u);
        EXPECT_EQ(engine.log().lines()[0].level, LogLevel::Error);
        EXPECT_NE(engine.log().lines()[0].text.find("refused: it must be a finite number (it stays 0.5)"),
                  std::string::npos)
            << engine.log().lines()[0].text;
    }
}

// A huge time scale once made one frame run millions of fixed steps.
TEST_F(TimeTest, HugeTimeScaleRunsAtMostTheCappedFixedStepsAFrame) {
    Recorder& r = rec(engine.createObject("O"), "r");
    // Runs one frame and returns the fixed steps it took. It also checks that the game clock
    // moved, because the cap drops steps, not game time.
    auto stepsOfOneFrame = [&] {
        int before = r.fixedUpdates;
        double gameBefore = engine.time().gameTime();
        engine.frame(1.0 / 60);
        EXPECT_GT(engine.time().gameTime(), gameBefore) << "game time itself runs on";
        return r.fixedUpdates - before;
    };
    engine.time().setTimeScale(1e5);
    // 1e5 is cut to 100, so each frame brings about 1.67 s of game time, worth some 83 steps.
    // Repeating it shows that the unpaid steps don't raise the count of the next frame.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(stepsOfOneFrame(), Time::kMaxFixedStepsPerFrame);
    // Back at normal speed the dropped time is not owed: steps come at the usual rate.
    engine.time().setTimeScale(1);
    int before = r.fixedUpdates;
    engine.run(1);
    EXPECT_NEAR(r.fixedUpdates - before, 50, 1);

    for (float scale : {1e30f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(scale);
        engine.time().setTimeScale(scale);
        EXPECT_EQ(stepsOfOneFrame(), Time::kMaxFixedStepsPerFrame);
    }
}

// run() without a frame length uses 1/60 s, so one second adds 60 frames to the first 7.
TEST_F(TimeTest, FrameCountCountsFrames) {
    engine.runFrames(7);
    EXPECT_EQ(engine.time().frameCount(), 7);
    engine.run(1);
    EXPECT_EQ(engine.time().frameCount(), 67);
}

TEST_F(TimeTest, TimeSinceSceneLoadResetsWithAfterSceneLoaded) {
    engine.run(1);
    EXPECT_NEAR(engine.time().timeSinceSceneLoad(), 1.0, 1e-9);
    // Only the scene clock starts again; gameTime() keeps its count, which is why it ends at 1 +
    // 0.5 + 0.5 = 2 while the scene clock ends at 1.
    engine.afterSceneLoaded();
    EXPECT_NEAR(engine.time().timeSinceSceneLoad(), 0.0, 1e-12);
    engine.run(0.5);
    EXPECT_NEAR(engine.time().timeSinceSceneLoad(), 0.5, 1e-9);
    engine.time().setTimeScale(0.5f);
    engine.run(1);
    EXPECT_NEAR(engine.time().timeSinceSceneLoad(), 1.0, 1e-7) << "counts scaled game time";
    EXPECT_NEAR(engine.time().gameTime(), 2.0, 1e-7);
}

}  // namespace
}  // namespace furrow::coretest
