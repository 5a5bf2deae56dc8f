#pragma once
// The market spot: the tractor driving in is put on the stall's parking spot; the
// spot is marked and open again once the tractor has driven away.

#include "world/rearming_trigger.h"

namespace furrow {

class MarketTrigger : public RearmingTrigger {
public:
    void onTriggerEnter(Object& other) override;

    static void describe(ClassBuilder<MarketTrigger>& c) { describeBase(c); }
};

}  // namespace furrow
