/*
 * Enters the advertising components and the settings asset into the class registry it is given, in
 * one pass and with no state of its own; a further advertising class that scene files should name
 * needs its own line here.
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

void registerAdsClasses(ClassRegistry& r) {
    FURROW_CLASS(r, AdsSettings);
    FURROW_CLASS(r, AdsManager);
    FURROW_CLASS(r, InterstitalScript);
    FURROW_CLASS(r, RewardedAdsScript);
    FURROW_CLASS(r, RewardedInterstitialAdsScript);
    FURROW_CLASS(r, BannerScript);
    FURROW_CLASS(r, RectBannerScript);
    FURROW_CLASS(r, AnchoredBanner);
    FURROW_CLASS(r, AppOpen);
    FURROW_CLASS(r, GDPRConsent);
    FURROW_CLASS(r, CrossPromotions);
    FURROW_CLASS(r, ShowInterstiitialAtPanel);
    FURROW_CLASS(r, ShowHideMreact);
    FURROW_CLASS(r, Ads_Handler);
}

}  // namespace furrow
