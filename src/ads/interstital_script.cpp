/*
 * Fetches and shows interstitials for three slots, with one set of routines that picks the slot's
 * members by number. A request goes to loadInterstitial(), which either loads an advert or, if the
 * slot is flagged as loaded, goes straight to the delayed show; both ways end in showInter(). The
 * start-up sequence only copies the ad units and loads nothing, so it has to finish before the
 * first request. The loaded flags are set when a load succeeds and cleared together when an advert
 * closes or fails to open.
 */
#include "ads/interstital_script.h"

#include "ads/ad_events.h"
#include "ads/ads_manager.h"
#include "ads/full_screen_log.h"
#include "platform/engine/engine.h"

namespace furrow {

void InterstitalScript::describe(ClassBuilder<InterstitalScript>& c) {
    c.method("LoadInterstitial_1_AD", &InterstitalScript::LoadInterstitial_1_AD)
        .method("LoadInterstitial_2_AD", &InterstitalScript::LoadInterstitial_2_AD)
        .method("LoadInterstitial_3_AD", &InterstitalScript::LoadInterstitial_3_AD)
        .method("ShowInter_1_Ads", &InterstitalScript::ShowInter_1_Ads)
        .method("ShowInter_2_Ads", &InterstitalScript::ShowInter_2_Ads)
        .method("ShowInter_3_Ads", &InterstitalScript::ShowInter_3_Ads)
        .method("DestroyInterstitial_1", &InterstitalScript::DestroyInterstitial_1)
        .method("DestroyInterstitial_2", &InterstitalScript::DestroyInterstitial_2)
        .method("DestroyInterstitial_3", &InterstitalScript::DestroyInterstitial_3)
        .method("NoAds", &InterstitalScript::NoAds);
}

// Returns a reference to the slot's own member, so callers can assign to it or reset it;
// slotLoaded() does the same for the flag.
std::shared_ptr<InterstitialAd>& InterstitalScript::slotAd(int n) {
    return n == 1 ? interstitialAd_1 : n == 2 ? interstitialAd_2 : interstitialAd_3;
}

bool& InterstitalScript::slotLoaded(int n) {
    return n == 1 ? Is_Inter_1_Loaded : n == 2 ? Is_Inter_2_Loaded : Is_Inter_3_Loaded;
}

const std::string& InterstitalScript::slotUnit(int n) {
    return n == 1 ? _adUnitId_1 : n == 2 ? _adUnitId_2 : _adUnitId_3;
}

void InterstitalScript::start() {
    if (!AdsManager::owning(*this)) return;
    startSequence(startUp());
}

Task InterstitalScript::startUp() {
    co_await Until{[this] {
        AdsManager* m = AdsManager::owning(*this);
        return m && m->show_Interstital;
    }};
    co_await Until{[this] {
        AdsManager* m = AdsManager::owning(*this);
        return m && m->IsAdsIntitialized;
    }};
    AdsManager& m = require(AdsManager::owning(*this), "the advertising facade");
    _adUnitId_1 = m.AdUnit_Interstital_1;
    _adUnitId_2 = m.AdUnit_Interstital_2;
    _adUnitId_3 = m.AdUnit_Interstital_3;
    co_await EndOfFrame{};
}

// For slot 2 already flagged as loaded, this waits 2 real seconds and calls showInter(2).
// Unflagged, it calls LoadAd(2), which shows the advert 0.5 seconds after it arrives.
void InterstitalScript::loadInterstitial(int n) {
    if (slotLoaded(n))
        startSequence(ShowInterstitialWithDelay(n, 2));
    else
        LoadAd(n);
}

void InterstitalScript::destroyInterstitial(int n) {
    if (auto& ad = slotAd(n)) {
        ad->destroy();
        ad.reset();
    }
}

// Nobody asked for an interstitial: one that cannot be shown goes without a word.
void InterstitalScript::NoAds() {
    if (AdsManager* m = AdsManager::owning(*this)) m->handleLoadingwithDelay(false);
}

void InterstitalScript::LoadAd(int n) {
    // The slot is emptied before the new request, so while the load runs showInter() finds no
    // advert there and ends in NoAds().
    if (slotAd(n)) destroyInterstitial(n);
    log().info(n == 1 ? "load interstitial ads" : "load interstitial 2 ads");
    AdsManager& m = require(AdsManager::owning(*this), "the advertising facade");
    // The answer may come after the script is gone, so the callback checks this Ref before
    // touching a member.
    Ref<InterstitalScript> self(this);
    m.network().loadInterstitial(
        slotUnit(n), standardAdRequest(this), [self, n](AdLoadResult<InterstitialAd> r) {
            InterstitalScript* s = self.get();
            if (!s) return;
            if (!r.ad || r.error) {
                s->startSequence(s->ResetLoadingPanel_Inter(n));
                s->log().error("interstitial ad failed to load an ad with error : " +
                               (r.error ? r.error->text() : ""));
                return;
            }
            s->log().info("Interstitial ad loaded with response : " + r.ad->responseInfo());
            s->slotAd(n) = r.ad;
            s->RegisterEventHandlers(*r.ad);
            // Set before the half-second wait, so a second request for this slot in that time
            // waits for the same advert instead of destroying it and loading another.
            s->slotLoaded(n) = true;
            adEventsOf(s->core()).interstitialLoaded();
            s->startSequence(s->ShowInterstitialWithDelay(n, 0.5));
        });
}

Task InterstitalScript::ShowInterstitialWithDelay(int n, double wait) {
    co_await RealSeconds{wait};
    // The slot is examined when the wait ends, not when it began, so showInter() acts on whatever
    // the slot holds by then.
    showInter(n);
}

void InterstitalScript::showInter(int n) {
    AdsManager& m = require(AdsManager::owning(*this), "the advertising facade");
    if (!m.online()) {
        // The advert is not shown, and the loading state the request opened must not stay.
        m.rewardedFailedCanvasPopup(kCheckInternet);
        return;
    }
    auto& ad = slotAd(n);
    if (ad && ad->canShow()) {
        // The loading state is told to close before the advert is shown; the onClosed handler asks
        // for the same again.
        m.handleLoadingwithDelay(false);
        ad->show();
        return;
    }
    NoAds();
}

Task InterstitalScript::ResetLoadingPanel_Inter(int n) {
    // After the request's own delayed opening of the loading state, so that it stays shut.
    co_await RealSeconds{0.15};
    destroyInterstitial(n);
    AdsManager* m = AdsManager::owning(*this);
    // A panel that is already shut is left alone.
    if (m && m->loadingShown()) m->handleLoadingCanvas(false);
}

// Clears all three flags whichever slot's advert ended. If slot 1 closes while slot 2 holds a
// loaded advert, the next request for slot 2 goes through LoadAd(), which destroys that advert and
// fetches a new one.
void InterstitalScript::clearLoadedFlags() {
    Is_Inter_1_Loaded = Is_Inter_2_Loaded = Is_Inter_3_Loaded = false;
}

void InterstitalScript::RegisterEventHandlers(InterstitialAd& ad) {
    Ref<InterstitalScript> self(this);
    logFullScreenEvents(ad.events, *this, "Interstitial ad");
    ad.events.onClosed = [self] {
        InterstitalScript* s = self.get();
        if (!s) return;
        s->log().info("Interstitial ad full screen content closed.");
        if (AdsManager* m = AdsManager::owning(*s)) m->handleLoadingwithDelay(false);
        s->clearLoadedFlags();
    };
    ad.events.onFailedToOpen = [self](const AdError& e) {
        InterstitalScript* s = self.get();
        if (!s) return;
        // Cleared so that the next request loads a new advert rather than waiting to show the one
        // that failed.
        s->clearLoadedFlags();
        s->log().error("Interstitial ad failed to open full screen content with error : " + e.text());
        s->NoAds();
    };
}

}  // namespace furrow
