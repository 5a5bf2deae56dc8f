/*
 * Runs the purchase around three pieces of state: the chosen index, the buy button's interactable
 * flag and the door in openedBy. Enabling the panel writes the prices, unlocks the button and
 * selects a bag again. Buying pays, locks the button and passes on to the host, while closing
 * returns the controls, releases the brake and lets the door re-arm.
 */
#include "world/seed_shop_panel.h"

#include <algorithm>
#include <string>

#include "game_core/store_script_handler.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/kept_instance.h"
#include "world/player_manager.h"
#include "world/shop_trigger.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

void SeedShopPanel::onEnable() {
    // Stops at the shorter list, so surplus texts keep what they had.
    for (std::size_t i = 0; i < seedPriceTexts.size() && i < seedPrices.size(); ++i)
        if (Text* t = seedPriceTexts[i].get()) t->text = std::to_string(seedPrices[i]);
    if (Button* b = buyButton.get()) b->interactable = true;
    // Opens on the bag chosen last time; a shop without bags just shows the balance.
    if (!seedPrices.empty()) SelectSeed(std::clamp(selectedSeed, 0, static_cast<int>(seedPrices.size()) - 1));
    showBalance();
}

void SeedShopPanel::SelectSeed(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= seedPrices.size())
        throw TableLookupError("no seed bag " + std::to_string(index) + " in the shop");
    selectedSeed = index;
    for (std::size_t i = 0; i < seedBags.size(); ++i)
        if (Image* card = seedBags[i].get())
            card->color = static_cast<int>(i) == index ? chosenBagColor : bagColor;
}

void SeedShopPanel::BuySelectedSeed() {
    Button* buy = buyButton.get();
    // The purchase takes a few seconds; a second press must not buy (or pay) twice.
    if (buy && !buy->interactable) return;
    // Checked again because selectedSeed is a public field that can be set without going through
    // SelectSeed.
    if (selectedSeed < 0 || static_cast<std::size_t>(selectedSeed) >= seedPrices.size())
        throw TableLookupError("no seed bag " + std::to_string(selectedSeed) + " in the shop");
    // Resolved before paying, so a missing controller stops the purchase with the coins still in
    // the wallet.
    LevelHost& h = require(host(), "the gameplay controller");
    int price = seedPrices[static_cast<std::size_t>(selectedSeed)];
    if (StoreScriptHandler* wallet = this->wallet()) {
        int balance = wallet->getTotalEarnedCoins();
        // An exact balance is enough: 50 coins buy a bag at 50 and leave 0, while 49 bring up the
        // notice and leave the button usable.
        if (balance < price) {
            h.notEnoughCoins();
            return;
        }
        wallet->setTotalEarnedCoins(balance - price);
        h.refreshCoins();
    }
    showBalance();
    // Stays locked until onEnable runs again.
    if (buy) buy->interactable = false;
    // Forgetting the door means a later CloseShop does not re-arm it after a purchase.
    openedBy = nullptr;
    h.seedsBought();
}

void SeedShopPanel::CloseShop() {
    if (LevelHost* h = host()) h->clickSound();
    object().setActive(false);
    if (PlayerManager* pm = registry().ref_PlayerManager.get()) {
        show(pm->tractorControls, true);
        releaseBrake(pm->currentTractor.get());
    }
    if (ShopTrigger* door = openedBy.get()) door->ReArmWhenAway();
    openedBy = nullptr;
}

void SeedShopPanel::showBalance() {
    Text* t = coinsText.get();
    StoreScriptHandler* wallet = this->wallet();
    if (t && wallet) t->text = std::to_string(wallet->getTotalEarnedCoins());
}

StoreScriptHandler* SeedShopPanel::wallet() {
    return kept(wallet_, engine().instances());
}

}  // namespace furrow
