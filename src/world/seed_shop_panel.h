#pragma once
// The seed shop's counter: a row of seed bags with their prices, the balance, a buy
// button and a close button. Buying pays the chosen bag from the coin wallet and
// hands over to the gameplay controller's purchase sequence; too few coins bring up
// the not-enough-coins notice instead.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/level_host.h"

namespace furrow {

class ShopTrigger;
class StoreScriptHandler;

class SeedShopPanel : public Component {
public:
    std::vector<int> seedPrices;
    std::vector<Ref<Image>> seedBags;       // the card of each bag, lit when chosen
    std::vector<Ref<Text>> seedPriceTexts;  // written from seedPrices when the shop opens
    Ref<Text> coinsText;
    Ref<Button> buyButton;
    Color bagColor{0.2f, 0.24f, 0.3f, 1};
    Color chosenBagColor{0.85f, 0.6f, 0.1f, 1};
    int selectedSeed = 0;

    // The door that opened the shop; closing without buying opens it again.
    Ref<ShopTrigger> openedBy;

    // Chooses seed bag `index` (zero-based, as seedPrices); one outside the shop throws TableLookupError.
    void SelectSeed(int index);
    void BuySelectedSeed();
    void CloseShop();

    void onEnable() override;

    static void describe(ClassBuilder<SeedShopPanel>& c) {
        c.field("seedPrices", &SeedShopPanel::seedPrices)
            .field("seedBags", &SeedShopPanel::seedBags)
            .field("seedPriceTexts", &SeedShopPanel::seedPriceTexts)
            .field("coinsText", &SeedShopPanel::coinsText)
            .field("buyButton", &SeedShopPanel::buyButton)
            .field("bagColor", &SeedShopPanel::bagColor)
            .field("chosenBagColor", &SeedShopPanel::chosenBagColor)
            .field("selectedSeed", &SeedShopPanel::selectedSeed)
            .method("SelectSeed", &SeedShopPanel::SelectSeed)
            .method("BuySelectedSeed", &SeedShopPanel::BuySelectedSeed)
            .method("CloseShop", &SeedShopPanel::CloseShop);
    }

private:
    void showBalance();
    StoreScriptHandler* wallet();
    LevelHost* host() { return hostOf(*this, host_); }
    Ref<LevelHost> host_;
    Ref<StoreScriptHandler> wallet_;
};

}  // namespace furrow
