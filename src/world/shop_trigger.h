#pragma once
// The seed shop's door. In the task-by-task modes the tractor driving in opens the
// seed shop, once; in the open-world mode it is parked at the door and the door
// opens again after the tractor has driven away.

#include "world/level_host.h"
#include "world/rearming_trigger.h"

namespace furrow {

class ShopTrigger : public RearmingTrigger {
public:
    void onTriggerEnter(Object& other) override;

    // The shop was left without buying: the door opens again once the tractor has
    // driven away, so the seed can still be bought.
    void ReArmWhenAway() { updateTriggerState = true; }

    static void describe(ClassBuilder<ShopTrigger>& c) {
        describeBase(c);
        c.method("ReArmWhenAway", &ShopTrigger::ReArmWhenAway);
    }

private:
    LevelHost* host() { return hostOf(*this, host_); }
    Ref<LevelHost> host_;
};

}  // namespace furrow
