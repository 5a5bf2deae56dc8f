/*
 * Keeps the coin balance in the store and answers questions about rewards and prices from authored
 * tables. The stored key is the authority: reads refresh totalEarnedCoins from it, and
 * setTotalEarnedCoins writes both. Table access goes through lookup, which throws for a bad index,
 * so a caller never gets a made-up price or reward.
 */
#include "game_core/store_script_handler.h"

#include <algorithm>
#include <climits>

#include "game_core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace furrow {

StoreScriptHandler* StoreScriptHandler::storeScript() {
    return runningInstance<StoreScriptHandler>();
}

void StoreScriptHandler::awake() {
    if (engine().instances().claim(this) != this) engine().destroy(object());
    object().keepAcrossSceneLoads();
}

int StoreScriptHandler::getTotalEarnedCoins() {
    totalEarnedCoins = engine().store().getInt(saved_keys::TotalCoinsEarned, 0);
    return totalEarnedCoins;
}

void StoreScriptHandler::setTotalEarnedCoins(int temp) {
    totalEarnedCoins = temp;
    engine().store().setInt(saved_keys::TotalCoinsEarned, temp);
}

void StoreScriptHandler::AddRewardedCoins() {
    // The cached balance is refreshed only by the next read.
    Store& store = engine().store();
    store.setInt(saved_keys::TotalCoinsEarned,
                 saturatingAdd(store.getInt(saved_keys::TotalCoinsEarned, 0), rewardPerVideo));
}

int StoreScriptHandler::saturatingAdd(int balance, int amount) {
    // The sum is taken in 64 bits, since an int sum could overflow before it was clamped. For
    // example, 2147483600 + 200 gives 2147483800, which is held at 2147483647.
    long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int StoreScriptHandler::addCoins(int amount) {
    // Reading through the getter matters because the cached field may be stale. If a video raised
    // the stored balance from 300 to 500, adding 50 gives 550, not 350.
    setTotalEarnedCoins(saturatingAdd(getTotalEarnedCoins(), amount));
    return totalEarnedCoins;
}

int StoreScriptHandler::lookup(const std::vector<int>& table, int index, const char* what) {
    // A table of 3 entries accepts 0 to 2; an empty table rejects every index.
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        // The engine's guard around the calling step logs it, once.
        throw TableLookupError(std::string("StoreScriptHandler: no ") + what + " for index " +
                               std::to_string(index) + " (the table has " + std::to_string(table.size()) +
                               " entries)");
    }
    return table[static_cast<std::size_t>(index)];
}

int StoreScriptHandler::getRewardOfLevel(int temp) {
    return lookup(rewardPerLevels, temp, "level reward");
}

int StoreScriptHandler::returnCostOfProduct(int temp) {
    return lookup(costOfProduct, temp, "tractor price");
}

bool StoreScriptHandler::buyCurrentProduct(int temp) {
    // The price is looked up first, so a bad index throws before the balance is read. A balance
    // equal to the price is enough.
    int price = lookup(costOfProduct, temp, "tractor price");
    return getTotalEarnedCoins() >= price;
}

void StoreScriptHandler::firstTimeComing(int temp) {
    Store& store = engine().store();
    if (store.getInt(saved_keys::FirstTimeComing_1, 0) != 0) return;
    // The flag is separate from the balance, so a player who has spent down to 0 is not granted
    // the starting coins again.
    store.setInt(saved_keys::FirstTimeComing_1, 1);
    setTotalEarnedCoins(temp);
}

}  // namespace furrow
