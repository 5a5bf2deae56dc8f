#pragma once
// Frame timing. The engine advances it once per frame with the real duration of
// that frame: a virtual clock headless, the wall clock on the desktop.

#include <cstdint>

namespace furrow {
class Log;
}

namespace furrow {

class Time {
public:
    static constexpr double kFixedStep = 0.02;
    // A frame never advances game time by more than this, so a stall does not
    // turn into a burst of physics steps.
    static constexpr double kMaxFrameStep = 1.0 / 3.0;
    // Nor more fixed steps than the longest frame needs at time scale 1: game time
    // beyond them (a time scale of thousands) is dropped from the fixed steps.
    static constexpr int kMaxFixedStepsPerFrame = 17;
    static_assert(kMaxFixedStepsPerFrame * kFixedStep >= kMaxFrameStep);
    // The fastest the game runs. Beyond it a frame's step would outgrow what the
    // fixed steps, the effects and the timed sequences can follow.
    static constexpr double kMaxTimeScale = 100;

    // Refused time scales are reported to `log` when one is given.
    explicit Time(Log* log = nullptr) : log_(log) {}

    // Scaled duration of the current frame (the fixed step inside a fixed update).
    float delta() const { return static_cast<float>(inFixedStep_ ? kFixedStep : delta_); }
    float unscaledDelta() const { return static_cast<float>(unscaledDelta_); }
    float fixedDelta() const { return static_cast<float>(kFixedStep); }

    // Scaled game time since start; inside a fixed update, the time of that step.
    double gameTime() const { return inFixedStep_ ? fixedTime_ : gameTime_; }
    double fixedTime() const { return fixedTime_; }
    // Real seconds since start, unaffected by the time scale.
    double realTime() const { return realTime_; }
    // Scaled game time since the active scene was loaded.
    double timeSinceSceneLoad() const { return gameTime_ - sceneLoadTime_; }

    float timeScale() const { return timeScale_; }
    // A negative scale is taken as 0 and one above kMaxTimeScale as kMaxTimeScale; one
    // that is not a finite float is refused and the scale stays as it was. Each is logged.
    void setTimeScale(double scale);

    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Engine side.
    void beginFrame(double realSeconds);
    bool nextFixedStep();  // true while another fixed step is due this frame
    void endFixedSteps() { inFixedStep_ = false; }
    void markSceneLoaded() { sceneLoadTime_ = gameTime_; }

private:
    double delta_ = 0, unscaledDelta_ = 0;
    double gameTime_ = 0, fixedTime_ = 0, realTime_ = 0, sceneLoadTime_ = 0;
    float timeScale_ = 1;
    int fixedStepsThisFrame_ = 0;
    Log* log_ = nullptr;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace furrow
