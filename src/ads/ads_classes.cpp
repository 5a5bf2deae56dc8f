/*
 * Binds the advertising components and their settings asset to text names in a ClassRegistry, so
 * that data can refer to a class by name.
 */
#include "ads/ads_classes.h"

#include "ads/ads_manager.h"
#include "ads/ads_settings.h"
#include "ads/banner_scripts.h"
#include "ads/gdpr_consent.h"
#include "ads/interstital_script.h"
#include "ads/panel_hooks.h"
#include "ads/rewarded_scripts.h"

namespace furrow {

// A class left out of this list is not registered here. Each string repeats its type's spelling
// exactly, odd spellings included, and changing one breaks data that uses it.
void registerAdsClasses(ClassRegistry& r) {
    r.add<AdsSettings>("AdsSettings");
    r.add<AdsManager>("AdsManager");
    r.add<InterstitalScript>("InterstitalScript");
    r.add<RewardedAdsScript>("RewardedAdsScript");
    r.add<RewardedInterstitialAdsScript>("RewardedInterstitialAdsScript");
    r.add<BannerScript>("BannerScript");
    r.add<RectBannerScript>("RectBannerScript");
    r.add<AnchoredBanner>("AnchoredBanner");
    r.add<AppOpen>("AppOpen");
    r.add<GDPRConsent>("GDPRConsent");
    r.add<CrossPromotions>("CrossPromotions");
    r.add<ShowInterstiitialAtPanel>("ShowInterstiitialAtPanel");
    r.add<ShowHideMreact>("ShowHideMreact");
    r.add<Ads_Handler>("Ads_Handler");
}

}  // namespace furrow
