#pragma once
// The one place where gameplay code reaches the advertising facade. Until a facade is
// installed every request is skipped, as callers do when the facade is absent.

#include <functional>
#include <string>
#include <utility>

namespace furrow {

class AdsFacadeSeam {
public:
    virtual ~AdsFacadeSeam() = default;
    virtual void ShowInterstital_3_Ads(int bannerAvailable) = 0;
    // The front end's slot: a mode picked, a tractor chosen.
    virtual void ShowInterstital_2_Ads(int /*bannerAvailable*/) {}
    // `action` runs only when the video pays out.
    virtual void ShowRewardedAds(std::function<void()> action, std::string rewardText,
                                 int bannerAvailable) = 0;
};

// The installed facade, or nullptr. Not owned.
inline AdsFacadeSeam*& adsFacadeSlot() {
    static AdsFacadeSeam* facade = nullptr;
    return facade;
}
inline AdsFacadeSeam* adsFacade() {
    return adsFacadeSlot();
}
inline void setAdsFacade(AdsFacadeSeam* facade) {
    adsFacadeSlot() = facade;
}

inline void adsShowInterstitial(int bannerAvailable) {
    if (AdsFacadeSeam* f = adsFacade()) f->ShowInterstital_3_Ads(bannerAvailable);
}
inline void adsShowInterstitial2(int bannerAvailable) {
    if (AdsFacadeSeam* f = adsFacade()) f->ShowInterstital_2_Ads(bannerAvailable);
}
inline void adsShowRewarded(std::function<void()> action, std::string rewardText, int bannerAvailable) {
    if (AdsFacadeSeam* f = adsFacade())
        f->ShowRewardedAds(std::move(action), std::move(rewardText), bannerAvailable);
}

}  // namespace furrow
