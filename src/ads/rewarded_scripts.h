#pragma once
// The adverts that pay the player: a rewarded video and a rewarded interstitial. Each
// keeps the one pending reward (the requesting screen's action and its message) and
// runs the action only when the network reports the reward as earned.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/sdk/ads/ad_network.h"

namespace furrow {

class RewardedAdsScript : public Component {
public:
    std::string _adUnitId;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::function<void()> RewardedAction;
    std::string textHolder;
    bool _isAdAvailable = false;

    void LoadAds(std::function<void()> Action, std::string RewardText);
    void showAds(std::function<void()> Action, std::string RewardText);
    void LoadRewardedAd();
    void ShowRewardedAds();
    void NoAds();

    void start() override;

    static void describe(ClassBuilder<RewardedAdsScript>& c);

private:
    Task startUp();
    Task ShowRewardedAdWithDelay(double wait);
    Task ResetLoadingPanel();
    void GetReward();
    void RegisterEventHandlers(RewardedAd& ad);
};

class RewardedInterstitialAdsScript : public Component {
public:
    std::string _adUnitId;
    std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
    std::function<void()> RewardedAction;
    std::string textHolder;

    void showAds(std::function<void()> Action, std::string RewardText);
    void LoadRewardedAd();
    void ShowRewardedAds();
    bool CanShowRewardedInterstitialAd() const;
    // Coins by level into the "Coins" counter: 1000, 500 or 750.
    void RewardedInterstitial_Coins();
    // Falls back to interstitial slot 1.
    void NoAds();

    void start() override;

    static void describe(ClassBuilder<RewardedInterstitialAdsScript>& c);

private:
    Task startUp();
    Task ResetLoadingPanel();
    void GetReward();

    // The advert that paid out: no longer held, but kept alive until the next load.
    std::shared_ptr<RewardedInterstitialAd> paidOut_;
};

// The coins RewardedInterstitial_Coins adds at that zero-based level index.
int rewardedInterstitialCoinsFor(int level);

}  // namespace furrow
