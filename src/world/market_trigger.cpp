#include "world/market_trigger.h"

namespace furrow {

void MarketTrigger::onTriggerEnter(Object& other) {
    // Several colliders of one tractor can report in the same step; the first one parks it.
    if (!other.hasTag("Tractor") || !armed()) return;
    parkOnSpot(other);
    disarm();
    updateTriggerState = true;
}

}  // namespace furrow
