#pragma once
// The installation's advertising settings (content/assets/ads_settings.json): which
// advert kinds are on, one ad-unit identifier per advert role, where the banners sit,
// test mode, and the test device the consent flow treats as being in the EEA.

#include <optional>
#include <string>

#include "platform/core/classes.h"
#include "platform/scene/class_registry.h"
#include "platform/sdk/ads/ad_network.h"

namespace furrow {

class AdsSettings : public Asset {
public:
    bool Test_ads = false;
    bool show_AppOpen = true;
    std::string AdUnit_AppOpen;
    bool show_Banner = true;
    std::string AdUnit_Banner_1, AdUnit_Banner_2;
    bool show_RectBanner = true;
    std::string AdUnit_RectBanner;
    bool show_AdaptiveBanner = false;
    std::string AdUnit_AdaptiveBanner;
    bool show_Interstital = true;
    std::string AdUnit_Interstital_1, AdUnit_Interstital_2, AdUnit_Interstital_3;
    bool show_RewardedAds = true;
    std::string AdUnit_RewardedAds;
    bool show_RewardedInterstital = true;
    std::string AdUnit_RewardedInterstital;
    // Banner places by the network's names: "Top", "Bottom", "TopLeft", "TopRight",
    // "BottomLeft", "BottomRight", "Center".
    std::string bannerAdPosition_1 = "Top";
    std::string bannerAdPosition_2 = "Bottom";
    std::string adaptiveBannerAdPosition = "Bottom";
    std::string rectBannerAdPosition = "BottomLeft";
    // The device whose consent requests are answered as if it were in the EEA: its
    // identifier as the device reports it, and the hash the consent service is given.
    std::string testDeviceId;
    std::string testDeviceHashedId;

    static void describe(ClassBuilder<AdsSettings>& c);
};

// The position of that name, or nothing for a name the network does not know.
std::optional<AdPosition> adPositionNamed(const std::string& name);

// 32 hexadecimal digits, as the consent service takes a hashed device identifier.
bool isHashedDeviceId(const std::string& id);

}  // namespace furrow
