/*
 * Turns real frame durations into scaled game time and hands that out as fixed steps of 0.02 s.
 * beginFrame must run first in a frame: it advances the clocks and resets the step count that
 * nextFixedStep, called until it returns false, counts up. Each true return moves fixedTime_ one
 * step closer to gameTime_, and a remainder shorter than a step waits for later frames.
 */
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "platform/core/log.h"

namespace furrow {

namespace {
std::string text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

void Time::setTimeScale(double scale) {
    // Tested before the clamps, so infinity is refused rather than taken as the maximum.
    if (std::isnan(scale) || std::fabs(scale) > std::numeric_limits<float>::max()) {
        if (log_)
            log_->error("Time scale " + text(scale) + " refused: it must be a finite number (it stays " +
                        text(timeScale_) + ")");
        return;
    }
    if (scale < 0) {
        if (log_) log_->error("Time scale " + text(scale) + " is below 0: using 0");
        scale = 0;
    }
    if (scale > kMaxTimeScale) {
        if (log_)
            log_->error("Time scale " + text(scale) + " is above " + text(kMaxTimeScale) + ": using " +
                        text(kMaxTimeScale));
        scale = kMaxTimeScale;
    }
    timeScale_ = static_cast<float>(scale);
}

void Time::beginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime_ += realSeconds;
    // realTime_ has taken the whole duration: a 2 s stall adds 2 there, but only 1/3 to game time
    // at scale 1.
    unscaledDelta_ = std::min(realSeconds, kMaxFrameStep);
    delta_ = unscaledDelta_ * timeScale_;
    gameTime_ += delta_;
    fixedStepsThisFrame_ = 0;
    ++frameCount_;
}

bool Time::nextFixedStep() {
    // A tiny tolerance keeps 50 steps a second exact despite float sums of frame times.
    if (fixedTime_ + kFixedStep > gameTime_ + 1e-9) {
        inFixedStep_ = false;
        return false;
    }
    if (fixedStepsThisFrame_ == kMaxFixedStepsPerFrame) {
        // Catch up at once instead of owing the steps to later frames.
        fixedTime_ = gameTime_;
        inFixedStep_ = false;
        return false;
    }
    ++fixedStepsThisFrame_;
    fixedTime_ += kFixedStep;
    inFixedStep_ = true;
    return true;
}

}  // namespace furrow
