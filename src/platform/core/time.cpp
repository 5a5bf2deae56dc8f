#include "platform/core/time.h"

#include <algorithm>

namespace furrow {

void Time::beginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime_ += realSeconds;
    unscaledDelta_ = std::min(realSeconds, kMaxFrameStep);
    delta_ = unscaledDelta_ * timeScale_;
    gameTime_ += delta_;
    ++frameCount_;
}

bool Time::nextFixedStep() {
    // A tiny tolerance keeps 50 steps a second exact despite float sums of frame times.
    if (fixedTime_ + kFixedStep > gameTime_ + 1e-9) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += kFixedStep;
    inFixedStep_ = true;
    return true;
}

}  // namespace furrow
