#pragma once
// Pays the daily-rewards panel's claims into the coin balance: through the wallet
// when the game has one, straight into the saved balance otherwise.

#include "platform/core/component.h"
#include "platform/kits/daily_rewards.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class DailyRewardPayout : public Component {
public:
    // The panel whose claims pay out; empty: the one on this object.
    Ref<DailyRewards> rewards;

    void awake() override;
    // Adds `coins` to the balance, stopping at the largest whole number.
    void pay(int coins);

    static void describe(ClassBuilder<DailyRewardPayout>& c) {
        c.field("rewards", &DailyRewardPayout::rewards);
    }
};

}  // namespace furrow
