/*
 * Reads the ads manager's current state: no manager means false, a visible loading panel means
 * true, and otherwise any loaded interstitial slot decides.
 */
#include "gameplay/advert_up.h"

#include "ads/ads_manager.h"
#include "ads/interstital_script.h"

namespace furrow {

bool advertOnItsWayOrUp() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return false;
    if (ads->loadingShown()) return true;
    const InterstitalScript* slots = ads->_interstitalScript.get();
    return slots && (slots->Is_Inter_1_Loaded || slots->Is_Inter_2_Loaded || slots->Is_Inter_3_Loaded);
}

}  // namespace furrow
