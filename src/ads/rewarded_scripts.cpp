/*
 * Runs the two kinds of advert that pay the player: the rewarded video and the rewarded
 * interstitial. A request stores the reward action and its text, loads an advert and shows it once
 * it has arrived; the network's reward callback then leads to GetReward(), which runs the stored
 * action. Both share watchLoading() for the loading panel, but the video starts it only after a
 * failed load, while the interstitial starts it with each load and also slows the game until the
 * advert arrives. The ad unit is copied once the network has started, so requests belong after
 * that.
 */
#include "ads/rewarded_scripts.h"

#include "ads/ads_manager.h"
#include "ads/full_screen_log.h"
#include "game_core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/store/store.h"

namespace furrow {

namespace {
// Waits for the network's start-up alone; unlike the banners, no switch of the facade is consulted
// here.
Task waitForInitialisation(Component& c) {
    co_await Until{[&c] {
        AdsManager* m = AdsManager::owning(c);
        return m && m->IsAdsIntitialized;
    }};
}

// Gives a rewarded request up: the loading panel shut, `ad` (when there is one) let
// go, and the player told no advert is available.
void giveUp(AdsManager& m, FullScreenAd* ad) {
    // The panel is shut before the message is put up. `ad` may be null when the script holds no
    // advert.
    m.handleLoadingCanvas(false);
    if (ad) ad->destroy();
    m.rewardedFailedCanvasPopup(kAdsNotAvailable);
}

// The loading panel of a rewarded request, run by its script: opened a moment after the
// request and, still up after `patience` real seconds, given up on the advert the script
// holds by then (`ad` is one of the script's own members).
template <class Ad>
Task watchLoading(Component& script, double patience, const std::shared_ptr<Ad>& ad) {
    co_await RealSeconds{0.1};
    AdsManager* m = AdsManager::owning(script);
    if (!m) co_return;
    m->handleLoadingCanvas(true);
    co_await RealSeconds{patience};
    // Looked up again because the facade seen before the wait may be gone. A panel already shut
    // means the request has ended some other way, so nothing is given up. With a patience of 10,
    // this point comes about 10.1 seconds after the start.
    m = AdsManager::owning(script);
    if (!m || !m->loadingShown()) co_return;
    giveUp(*m, ad.get());
}
}  // namespace

// ---- rewarded video ---------------------------------------------------------------

void RewardedAdsScript::describe(ClassBuilder<RewardedAdsScript>& c) {
    c.method("LoadRewardedAd", &RewardedAdsScript::LoadRewardedAd)
        .method("ShowRewardedAds", &RewardedAdsScript::ShowRewardedAds)
        .method("NoAds", &RewardedAdsScript::NoAds);
}

void RewardedAdsScript::start() {
    if (!AdsManager::owning(*this)) return;
    startSequence(startUp());
}

Task RewardedAdsScript::startUp() {
    co_await waitForInitialisation(*this);
    _adUnitId = require(AdsManager::owning(*this), "the advertising facade").AdUnit_RewardedAds;
}

// Prefers an advert already in hand, shown after 2 real seconds, and loads one only when none is
// flagged as available; showAds() always loads afresh.
void RewardedAdsScript::LoadAds(std::function<void()> Action, std::string RewardText) {
    // A newer request replaces one that has not paid out yet.
    RewardedAction = std::move(Action);
    textHolder = std::move(RewardText);
    if (_isAdAvailable)
        startSequence(ShowRewardedAdWithDelay(2));
    else
        LoadRewardedAd();
}

void RewardedAdsScript::showAds(std::function<void()> Action, std::string RewardText) {
    RewardedAction = std::move(Action);
    textHolder = std::move(RewardText);
    LoadRewardedAd();
}

void RewardedAdsScript::LoadRewardedAd() {
    // The held advert is let go before the request, so a call to ShowRewardedAds() during the load
    // finds none and reports that no advert is available.
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    log().info("Loading the rewarded ad.");
    AdsManager& m = require(AdsManager::owning(*this), "the advertising facade");
    Ref<RewardedAdsScript> self(this);
    // Success stores the advert, marks it available and shows it half a second later; the caller
    // has nothing more to do. The Ref is checked first because the answer may arrive after the
    // script is gone.
    m.network().loadRewarded(_adUnitId, standardAdRequest(this), [self](AdLoadResult<RewardedAd> r) {
        RewardedAdsScript* s = self.get();
        if (!s) return;
        if (r.ad && !r.error) {
            s->log().info("Rewarded ad loaded with response : " + r.ad->responseInfo());
            s->rewardedAd = r.ad;
            s->_isAdAvailable = true;
            s->RegisterEventHandlers(*r.ad);
            s->startSequence(s->ShowRewardedAdWithDelay(0.5));
            return;
        }
        s->log().error("Rewarded ad failed to load an ad with error : " + (r.error ? r.error->text() : ""));
        s->log().error(
            "AD FAILED TO LOAD OR FILL. TRY THIS AD ON VPN. IF STILL NOT WORKING CHECK IMPLEMENTAIONS");
        // The player is not told at once: the watchdog opens the panel after 0.1 seconds, and if
        // it is still up 10 seconds later shuts it and shows the message.
        s->startSequence(s->ResetLoadingPanel());
        s->_isAdAvailable = false;
    });
}

Task RewardedAdsScript::ShowRewardedAdWithDelay(double wait) {
    co_await RealSeconds{wait};
    ShowRewardedAds();
}

void RewardedAdsScript::ShowRewardedAds() {
    // Both tests are needed. The pointer is null while a new load is running, and the flag is
    // false once an advert has closed or failed to open, although the pointer may still hold it.
    if (!rewardedAd || !_isAdAvailable) {
        NoAds();
        return;
    }
    Ref<RewardedAdsScript> self(this);
    rewardedAd->show([self](const AdReward&) {
        if (RewardedAdsScript* s = self.get()) s->GetReward();
    });
}

void RewardedAdsScript::NoAds() {
    if (AdsManager* m = AdsManager::owning(*this)) m->rewardedFailedCanvasPopup(kAdsNotAvailable);
}

void RewardedAdsScript::GetReward() {
    AdsManager* m = AdsManager::owning(*this);
    // With an empty text the popup is skipped, but the action below still runs.
    if (m && !textHolder.empty()) m->rewardedCanvasPopup(textHolder);
    if (m)
        if (Object* panel = m->ShowLoadingAdsPanel.get()) panel->setActive(false);
    // Taken before it runs: the reward is paid once, whatever shows or loads afterwards.
    std::function<void()> action = std::move(RewardedAction);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    // Running the local copy also lets the action store a new request without disturbing the one
    // being run.
    RewardedAction = nullptr;
    if (action) action();
}

Task RewardedAdsScript::ResetLoadingPanel() {
    // The member is passed by reference and read only after the waits, so the watchdog sees the
    // advert held at that time. It must be a member, since a temporary would be gone before the
    // sequence resumed.
    return watchLoading(*this, 10, rewardedAd);
}

void RewardedAdsScript::RegisterEventHandlers(RewardedAd& ad) {
    Ref<RewardedAdsScript> self(this);
    logFullScreenEvents(ad.events, *this, "Rewarded ad");
    ad.events.onClosed = [self] {
        RewardedAdsScript* s = self.get();
        if (!s) return;
        s->log().info("Rewarded ad full screen content closed.");
        // A closed advert is spent; clearing the flag makes the next LoadAds() fetch a new one.
        s->_isAdAvailable = false;
        if (AdsManager* m = AdsManager::owning(*s)) m->handleLoadingwithDelay(false);
    };
    ad.events.onFailedToOpen = [self](const AdError& e) {
        RewardedAdsScript* s = self.get();
        if (!s) return;
        s->log().error("Rewarded ad failed to open full screen content with error : " + e.text());
        s->_isAdAvailable = false;
        s->NoAds();
    };
}

// ---- rewarded interstitial --------------------------------------------------------

void RewardedInterstitialAdsScript::describe(ClassBuilder<RewardedInterstitialAdsScript>& c) {
    c.method("LoadRewardedAd", &RewardedInterstitialAdsScript::LoadRewardedAd)
        .method("ShowRewardedAds", &RewardedInterstitialAdsScript::ShowRewardedAds)
        .method("RewardedInterstitial_Coins", &RewardedInterstitialAdsScript::RewardedInterstitial_Coins)
        .method("NoAds", &RewardedInterstitialAdsScript::NoAds);
}

void RewardedInterstitialAdsScript::start() {
    if (!AdsManager::owning(*this)) return;
    startSequence(startUp());
}

Task RewardedInterstitialAdsScript::startUp() {
    co_await waitForInitialisation(*this);
    _adUnitId = require(AdsManager::owning(*this), "the advertising facade").AdUnit_RewardedInterstital;
}

void RewardedInterstitialAdsScript::showAds(std::function<void()> Action, std::string RewardText) {
    RewardedAction = std::move(Action);
    textHolder = std::move(RewardText);
    LoadRewardedAd();
}

void RewardedInterstitialAdsScript::LoadRewardedAd() {
    // Returns before the panel, the hold or the held advert is touched, so an offline request
    // changes nothing but the stored action and text.
    if (engine().app().reachability() == Reachability::NotReachable) {
        log().info("Error. Check internet connection!");
        return;
    }
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->destroy();
        rewardedInterstitialAd.reset();
    }
    // The advert that last paid out was kept alive until now; a new request is the point where it
    // is let go.
    paidOut_.reset();
    AdsManager& m = require(AdsManager::owning(*this), "the advertising facade");
    log().info("Loading the rewarded ad.");
    // The watchdog runs alongside the load, so the panel appears for slow loads too and not only
    // for failed ones.
    startSequence(ResetLoadingPanel());
    log().info("Loading the rewarded interstitial ad.");
    Ref<RewardedInterstitialAdsScript> self(this);
    m.network().loadRewardedInterstitial(
        _adUnitId, standardAdRequest(this), [self](AdLoadResult<RewardedInterstitialAd> r) {
            RewardedInterstitialAdsScript* s = self.get();
            if (!s) return;
            AdsManager* facade = AdsManager::owning(*s);
            if (!r.ad || r.error) {
                s->log().error("rewarded interstitial ad failed to load an ad with error : " +
                               (r.error ? r.error->text() : ""));
                // A failed load brought no advert to let go.
                if (facade) giveUp(*facade, nullptr);
                return;
            }
            s->log().info("Rewarded interstitial ad loaded with response : " + r.ad->responseInfo());
            s->rewardedInterstitialAd = r.ad;
            // The game runs on behind this advert, at the pace it had before it.
            if (facade) facade->setAdvertTimeScale(facade->heldTimeScale());
            // Shown at once, without the half-second wait the rewarded video has.
            s->ShowRewardedAds();
        });
    m.holdGame();
    // Very small but not zero: at this scale a minute of real time moves the game on by 0.00006
    // seconds. The watchdog counts real seconds, so it is not slowed.
    m.setAdvertTimeScale(0.000001f);
}

bool RewardedInterstitialAdsScript::CanShowRewardedInterstitialAd() const {
    return rewardedInterstitialAd && rewardedInterstitialAd->canShow();
}

void RewardedInterstitialAdsScript::ShowRewardedAds() {
    if (!CanShowRewardedInterstitialAd()) {
        NoAds();
        return;
    }
    Ref<RewardedInterstitialAdsScript> self(this);
    rewardedInterstitialAd->show([self](const AdReward&) {
        if (RewardedInterstitialAdsScript* s = self.get()) s->GetReward();
    });
}

// Puts up no message of its own, unlike the rewarded video; it asks the facade for an ordinary
// interstitial instead.
void RewardedInterstitialAdsScript::NoAds() {
    AdsManager* m = AdsManager::owning(*this);
    if (!m) return;
    m->DoubleRewardHandler(false, "");
    m->ShowInterstital_1_Ads(3);
}

void RewardedInterstitialAdsScript::GetReward() {
    if (AdsManager* m = AdsManager::owning(*this)) m->rewardedCanvasPopup(textHolder);
    std::function<void()> action = std::move(RewardedAction);
    RewardedAction = nullptr;
    // No longer held, so the watchdog leaves it be; kept alive while it is on screen.
    paidOut_ = std::move(rewardedInterstitialAd);
    // The watchdog reads this member, so once it is null giveUp() has no advert to destroy.
    rewardedInterstitialAd.reset();
    // Run last, when the members are settled, because the action may itself make a new request.
    if (action) action();
}

Task RewardedInterstitialAdsScript::ResetLoadingPanel() {
    return watchLoading(*this, 20, rewardedInterstitialAd);
}

// Evenness is tested first, so level 6 gives 750 although 3 divides it. Among odd levels, 3 and 9
// give 1000, while 1, 5 and 7 give 500. Level 0 counts as even and gives 750.
int rewardedInterstitialCoinsFor(int level) {
    if (level % 2 != 0) return level % 3 == 0 ? 1000 : 500;
    return 750;
}

// A missing level or coin count is read as 0, so an empty store ends up with 750 coins.
void RewardedInterstitialAdsScript::RewardedInterstitial_Coins() {
    Store& store = engine().store();
    int level = store.getInt(saved_keys::SelectedLevel, 0);
    // Added in 64 bits so that the sum cannot overflow before it is tested. With 2147483000 coins
    // and level 3 it is 2147484000, which is then stored as 2147483647.
    long long sum =
        static_cast<long long>(store.getInt(saved_keys::Coins, 0)) + rewardedInterstitialCoinsFor(level);
    // The counter saturates instead of wrapping past the largest stored int.
    if (sum > INT32_MAX) sum = INT32_MAX;
    store.setInt(saved_keys::Coins, static_cast<int>(sum));
}

}  // namespace furrow
