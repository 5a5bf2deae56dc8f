/*
 * Describes the advertising settings asset to the class system and checks two kinds of text found
 * in it. Position names become AdPosition values through adPositionNamed, which the facade calls
 * while copying the settings. isHashedDeviceId tests only the form of a device hash.
 */
#include "ads/ads_settings.h"

#include <cctype>

namespace furrow {

// Each string is the key under which the asset's data supplies that member, so renaming one cuts
// existing settings off from it.
void AdsSettings::describe(ClassBuilder<AdsSettings>& c) {
    c.field("Test_ads", &AdsSettings::Test_ads)
        .field("show_AppOpen", &AdsSettings::show_AppOpen)
        .field("AdUnit_AppOpen", &AdsSettings::AdUnit_AppOpen)
        .field("show_Banner", &AdsSettings::show_Banner)
        .field("AdUnit_Banner_1", &AdsSettings::AdUnit_Banner_1)
        .field("AdUnit_Banner_2", &AdsSettings::AdUnit_Banner_2)
        .field("show_RectBanner", &AdsSettings::show_RectBanner)
        .field("AdUnit_RectBanner", &AdsSettings::AdUnit_RectBanner)
        .field("show_AdaptiveBanner", &AdsSettings::show_AdaptiveBanner)
        .field("AdUnit_AdaptiveBanner", &AdsSettings::AdUnit_AdaptiveBanner)
        .field("show_Interstital", &AdsSettings::show_Interstital)
        .field("AdUnit_Interstital_1", &AdsSettings::AdUnit_Interstital_1)
        .field("AdUnit_Interstital_2", &AdsSettings::AdUnit_Interstital_2)
        .field("AdUnit_Interstital_3", &AdsSettings::AdUnit_Interstital_3)
        .field("show_RewardedAds", &AdsSettings::show_RewardedAds)
        .field("AdUnit_RewardedAds", &AdsSettings::AdUnit_RewardedAds)
        .field("show_RewardedInterstital", &AdsSettings::show_RewardedInterstital)
        .field("AdUnit_RewardedInterstital", &AdsSettings::AdUnit_RewardedInterstital)
        .field("bannerAdPosition_1", &AdsSettings::bannerAdPosition_1)
        .field("bannerAdPosition_2", &AdsSettings::bannerAdPosition_2)
        .field("adaptiveBannerAdPosition", &AdsSettings::adaptiveBannerAdPosition)
        .field("rectBannerAdPosition", &AdsSettings::rectBannerAdPosition)
        .field("testDeviceId", &AdsSettings::testDeviceId)
        .field("testDeviceHashedId", &AdsSettings::testDeviceHashedId);
}

// Compares with adPositionName, so the spelling lives in one place. The match is case-sensitive:
// "Top" is found, "top" gives nullopt. A new position must join this list to be recognised.
std::optional<AdPosition> adPositionNamed(const std::string& name) {
    for (AdPosition p : {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
                         AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center})
        if (name == adPositionName(p)) return p;
    return std::nullopt;
}

bool isHashedDeviceId(const std::string& id) {
    // An empty identifier fails here, as does one of 31 digits.
    if (id.size() != 32) return false;
    // The unsigned type matters, because std::isxdigit is undefined for negative char values.
    // Upper and lower case both pass.
    for (unsigned char ch : id)
        if (!std::isxdigit(ch)) return false;
    return true;
}

}  // namespace furrow
