/*
 * Turns elapsed real time into a fill fraction that wraps below one: 0.9 plus a step of 0.2 shows
 * as 0.1.
 */
#include "world/loading_spinner.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace furrow {

void LoadingSpinner::onEnable() {
    turn_ = 0;
    if (Image* r = ring.get()) r->setFillAmount(0);
}

void LoadingSpinner::update() {
    if (secondsPerTurn <= 0) return;
    turn_ = std::fmod(turn_ + time().unscaledDelta() / secondsPerTurn, 1.f);
    if (Image* r = ring.get()) r->setFillAmount(turn_);
}

}  // namespace furrow
