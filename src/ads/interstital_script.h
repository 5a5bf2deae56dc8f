#pragma once
// Three interstitial slots, each with its own ad unit. A slot fetches its advert when a
// screen asks for it through the facade and shows it as soon as it has loaded. The game
// pushes these on its own, so one that fails closes the loading panel and says nothing.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/sdk/ads/ad_network.h"

namespace furrow {

class AdsManager;

class InterstitalScript : public Component {
public:
    std::string _adUnitId_1, _adUnitId_2, _adUnitId_3;
    std::shared_ptr<InterstitialAd> interstitialAd_1, interstitialAd_2, interstitialAd_3;
    bool Is_Inter_1_Loaded = false, Is_Inter_2_Loaded = false, Is_Inter_3_Loaded = false;

    void LoadInterstitial_1_AD() { loadInterstitial(1); }
    void LoadInterstitial_2_AD() { loadInterstitial(2); }
    void LoadInterstitial_3_AD() { loadInterstitial(3); }
    void ShowInter_1_Ads() { showInter(1); }
    void ShowInter_2_Ads() { showInter(2); }
    void ShowInter_3_Ads() { showInter(3); }
    void DestroyInterstitial_1() { destroyInterstitial(1); }
    void DestroyInterstitial_2() { destroyInterstitial(2); }
    void DestroyInterstitial_3() { destroyInterstitial(3); }
    void NoAds();

    void start() override;

    static void describe(ClassBuilder<InterstitalScript>& c);

private:
    // `n` (here and below) is the interstitial slot 1, 2 or 3; another value is taken as slot 3.
    std::shared_ptr<InterstitialAd>& slotAd(int n);
    bool& slotLoaded(int n);
    const std::string& slotUnit(int n);
    void loadInterstitial(int n);
    void showInter(int n);
    void destroyInterstitial(int n);
    void LoadAd(int n);
    void clearLoadedFlags();
    void RegisterEventHandlers(InterstitialAd& ad);
    Task startUp();
    Task ShowInterstitialWithDelay(int n, double wait);
    Task ResetLoadingPanel_Inter(int n);
};

}  // namespace furrow
