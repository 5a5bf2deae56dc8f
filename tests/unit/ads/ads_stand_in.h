#pragma once
// A stand-in advertising facade for tests of the screens that ask for adverts: it takes
// the engine's facade place (kept across scene loads, so a scene's own facade removes
// itself) and starts no network. Tests derive from it to record requests.

#include <functional>
#include <string>

#include "ads/ads_manager.h"
#include "platform/engine/engine.h"

namespace furrow::testing {

struct AdsStandIn : AdsManager {
    void awake() override {
        engine().instances().claim<AdsManager>(this);
        object().keepAcrossSceneLoads();
    }
    void start() override {}
    // Requests a test does not record are dropped, as a facade with no advert would.
    void ShowInterstital_1_Ads(int) override {}
    void ShowInterstital_2_Ads(int) override {}
    void ShowInterstital_3_Ads(int) override {}
    void ShowRewardedAds(std::function<void()>, std::string, int) override {}
    void ShowRewaredInterstitaldAds(std::function<void()>, std::string, int) override {}
    void LevelCompleteAdController(std::function<void()>, std::string, int) override {}
    void ShowSimpleBannerAds() override {}
    void HideRectBanner() override {}
    void HideAllBanners() override {}
};

template <class T>
T& installAdsStandIn(Engine& engine) {
    return engine.createObject("AdsStandIn").addComponent<T>();
}

}  // namespace furrow::testing
