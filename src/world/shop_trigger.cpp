/*
 * Parks an arriving tractor outside crop mode or opens the seed shop in crop mode, then disarms
 * the door.
 */
#include "world/shop_trigger.h"

#include "world/seed_shop_panel.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

void ShopTrigger::onTriggerEnter(Object& other) {
    if (!other.hasTag("Tractor") || !armed()) return;
    if (!cropMode()) {
        updateTriggerState = true;
        parkOnSpot(other);
    } else if (LevelHost* h = host()) {
        h->openSeedShop();
        // Gives the panel this door, so CloseShop can re-arm it.
        if (Object* panel = h->seedShop())
            if (SeedShopPanel* shop = panel->getComponent<SeedShopPanel>()) shop->openedBy = this;
    }
    disarm();
}

}  // namespace furrow
