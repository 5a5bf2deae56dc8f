/*
 * Handles a tractor entering the armed door: outside crop mode it is parked and the zone set to
 * re-arm, in crop mode the shop opens and its panel decides about re-arming.
 */
#include "world/shop_trigger.h"

#include "gameplay/game_play_manager.h"
#include "world/seed_shop_panel.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

void ShopTrigger::onTriggerEnter(Object& other) {
    if (!other.hasTag("Tractor") || !armed()) return;
    if (!cropMode()) {
        updateTriggerState = true;
        parkOnSpot(other);
    } else if (GamePlayManager* gpm = GamePlayManager::Ins()) {
        gpm->OpenShopPanel();
        if (Object* panel = gpm->shopPanel.get())
            if (SeedShopPanel* shop = panel->getComponent<SeedShopPanel>()) shop->openedBy = this;
    }
    disarm();
}

}  // namespace furrow
