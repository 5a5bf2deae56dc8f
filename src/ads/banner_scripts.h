#pragma once
// The adverts that are not full-screen requests: two simple banners, a medium
// rectangle, an adaptive banner anchored to an edge, and the app-open advert. Each
// waits for its switch and the network's start-up, takes its ad unit from the facade
// and makes its advert once; screens show and hide banners through the facade.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/sdk/ads/ad_network.h"

namespace furrow {

class BannerScript : public Component {
public:
    std::string _adUnitId_1, _adUnitId_2;
    std::shared_ptr<BannerView> _bannerView_1, _bannerView_2;

    void CreateBanner_1_View(AdSize _adSize, AdPosition adPosition);
    void CreateBanner_2_View(AdSize _adSize, AdPosition adPosition);
    void ShowSimpleBanner();
    void HideSimpleBanner();
    void DestroyBannerAd();

    void start() override;

    static void describe(ClassBuilder<BannerScript>& c);

private:
    Task startUp();
    // `n`: 1 the first simple banner, 2 the second (another value is taken as the second).
    void createView(int n, AdSize size, AdPosition position);
};

class RectBannerScript : public Component {
public:
    std::string _adUnitId;
    std::shared_ptr<BannerView> _bannerView;

    void CreateBannerView(AdSize _adSize, AdPosition adPosition);
    void ShowRectBanner();
    void HideRectBanner();
    void DestroyRectBannerAd();

    void start() override;

    static void describe(ClassBuilder<RectBannerScript>& c);

private:
    Task startUp();
};

class AnchoredBanner : public Component {
public:
    std::string _adUnitId;
    std::shared_ptr<BannerView> _bannerView;

    void CreateBannerView();
    void ShowAnchoredBanner();
    void HideAnchoredBanner();
    void DestroyAnchoredAd();

    void start() override;

    static void describe(ClassBuilder<AnchoredBanner>& c);

private:
    Task startUp();
    void OnBannerAdLoadFailed(const AdError& error);
};

class AppOpen : public Component {
public:
    std::string _adUnitId;
    std::shared_ptr<AppOpenAd> appOpenAd;

    void LoadAppOpenAd();
    void OnLoadAds() { LoadAppOpenAd(); }
    void ShowAppOpenAd();

    void start() override;

    static void describe(ClassBuilder<AppOpen>& c);

private:
    Task startUp();
    void RegisterEventHandlers(AppOpenAd& ad);
};

}  // namespace furrow
