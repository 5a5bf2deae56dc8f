/*
 * Hooks itself to the panel's claim callback on awake and adds each claim's coins to the balance,
 * capped at the int limit.
 */
#include "gameplay/daily_reward_payout.h"

#include <algorithm>
#include <climits>

#include "game_core/saved_keys.h"
#include "game_core/store_script_handler.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace furrow {

void DailyRewardPayout::awake() {
    if (!rewards) rewards = object().getComponent<DailyRewards>();
    // The callback holds a Ref and checks it on each claim, so a claim made after this component
    // is gone pays nothing.
    Ref<DailyRewardPayout> self(this);
    require(rewards.get(), "the daily-rewards panel").onClaim = [self](const DailyClaim& claim) {
        if (DailyRewardPayout* p = self.get()) p->pay(claim.coins);
    };
}

void DailyRewardPayout::pay(int coins) {
    StoreScriptHandler* wallet = engine().instances().get<StoreScriptHandler>();
    long long balance =
        wallet ? wallet->getTotalEarnedCoins() : engine().store().getInt(saved_keys::TotalCoinsEarned, 0);
    // Adding in 64 bits lets the cap work: 2147483600 + 100 becomes 2147483647 instead of
    // wrapping.
    int total = static_cast<int>(std::min<long long>(balance + coins, INT_MAX));
    if (wallet)
        wallet->setTotalEarnedCoins(total);
    else
        engine().store().setInt(saved_keys::TotalCoinsEarned, total);
}

}  // namespace furrow
