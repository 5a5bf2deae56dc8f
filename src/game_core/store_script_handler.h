#pragma once
// The coin wallet: the one keeper of the coin balance ("TotalCoinsEarned"), the
// coin reward of each level, the coins per rewarded video and the price of each
// tractor. The first wallet lives for the whole game; later copies remove themselves.

#include <stdexcept>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

// A level or tractor index outside the authored tables: the calling step stops here.
class TableLookupError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class StoreScriptHandler : public Component {
public:
    int totalEarnedCoins = 0;  // the balance as last read or written; the stored key is the truth
    int rewardPerVideo = 200;
    std::vector<int> rewardPerLevels;
    std::vector<int> costOfProduct;

    // The running engine's wallet, or nullptr.
    static StoreScriptHandler* storeScript();

    int getTotalEarnedCoins();
    // Sets and stores the coin balance: `temp` coins.
    void setTotalEarnedCoins(int temp);
    void AddRewardedCoins();
    // The coins level `temp` (zero-based) pays; an index outside rewardPerLevels throws TableLookupError.
    int getRewardOfLevel(int temp);
    // The price of tractor `temp` (zero-based); outside costOfProduct it throws TableLookupError.
    int returnCostOfProduct(int temp);
    // Whether the balance covers tractor `temp`'s price (takes nothing); throws as returnCostOfProduct.
    bool buyCurrentProduct(int temp);
    // On the very first run only, sets the balance to `temp` coins; later calls do nothing.
    void firstTimeComing(int temp);
    // Adds coins to the stored balance and returns the new balance. Every coin grant goes
    // through here so that a full wallet stays at the 32-bit limit instead of overflowing.
    int addCoins(int amount);
    // `balance` + `amount` coins, held at the largest int instead of wrapping.
    static int saturatingAdd(int balance, int amount);

    void awake() override;

    static void describe(ClassBuilder<StoreScriptHandler>& c) {
        c.field("totalEarnedCoins", &StoreScriptHandler::totalEarnedCoins)
            .field("rewardPerVideo", &StoreScriptHandler::rewardPerVideo)
            .field("rewardPerLevels", &StoreScriptHandler::rewardPerLevels)
            .field("costOfProduct", &StoreScriptHandler::costOfProduct)
            .method("AddRewardedCoins", &StoreScriptHandler::AddRewardedCoins)
            .method("firstTimeComing", &StoreScriptHandler::firstTimeComing);
    }

private:
    // `table[index]`; an index outside the table throws TableLookupError naming `what`.
    int lookup(const std::vector<int>& table, int index, const char* what);
};

}  // namespace furrow
