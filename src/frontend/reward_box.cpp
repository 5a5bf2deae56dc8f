/*
 * Pays the player for a watched advert by adding to one of two saved counters. A button handler
 * gives watch() a payout method and a message; watch() wraps the method in a callback for the
 * advert manager, and the payout runs when that callback is called. The payout rewrites the stored
 * counter and calls Refresh(), which reads both totals back from the store, so the object holds no
 * total of its own.
 */
#include "frontend/reward_box.h"

#include "ads/ads_manager.h"
#include "game_core/saved_keys.h"
#include "game_core/store_script_handler.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace furrow {

int RewardBox::coins() const {
    return engine().store().getInt(saved_keys::RewardBox_Coins, 0);
}

int RewardBox::gems() const {
    return engine().store().getInt(saved_keys::RewardBox_Gems, 0);
}

void RewardBox::Refresh() {
    if (Text* t = coinsText.get()) t->text = std::to_string(coins());
    if (Text* t = gemsText.get()) t->text = std::to_string(gems());
}

AdsManager* RewardBox::ads() {
    return ads_.get(engine().instances());
}

void RewardBox::watch(void (RewardBox::*reward)(), const std::string& text) {
    AdsManager* a = ads();
    if (!a) {
        if (Text* t = statusText.get()) t->text = "No advert to watch right now";
        return;
    }
    if (Text* t = statusText.get()) t->text = "";
    // The callback goes through a Ref and checks it, so no payout is called on a box that has gone
    // by then.
    Ref<RewardBox> self(this);
    a->ShowRewardedAds(
        [self, reward] {
            if (RewardBox* box = self.get()) (box->*reward)();
        },
        text, 1);
}

void RewardBox::WatchForCoins() {
    watch(&RewardBox::RewardCoins, "You Got " + std::to_string(coinsPerAdvert) + " Coins");
}

void RewardBox::WatchForGems() {
    watch(&RewardBox::RewardGems, "You Got " + std::to_string(gemsPerAdvert) + " Gems");
}

void RewardBox::RewardCoins() {
    Store& store = engine().store();
    store.setInt(
        saved_keys::RewardBox_Coins,
        StoreScriptHandler::saturatingAdd(store.getInt(saved_keys::RewardBox_Coins, 0), coinsPerAdvert));
    Refresh();
}

void RewardBox::RewardGems() {
    Store& store = engine().store();
    store.setInt(saved_keys::RewardBox_Gems, StoreScriptHandler::saturatingAdd(
                                                 store.getInt(saved_keys::RewardBox_Gems, 0), gemsPerAdvert));
    Refresh();
}

}  // namespace furrow
