/*
 * Makes the banner adverts and the app-open advert, and puts them up or takes them down on
 * request. Each script's start() begins a sequence that waits for its switch and the network's
 * start-up, copies its ad unit from the facade and then makes its first advert. The members
 * holding the adverts are null until then and again after a destroy, so each show or hide call
 * tests them first. The simple and rectangle banners load hidden and wait for a show call, the
 * adaptive banner appears by itself, and the app-open advert is loaded but stays unseen until
 * ShowAppOpenAd().
 */
#include "ads/banner_scripts.h"

#include "ads/ads_manager.h"
#include "ads/full_screen_log.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"

namespace furrow {

namespace {
// Waits, a frame at a time, for a switch of the facade and then for the network's start-up.
Task waitForSwitchAndStartUp(Component& c, bool AdsManager::*enabled) {
    // The facade is looked up afresh at each check and a missing one counts as not ready, so the
    // wait simply goes on. The pointer to member lets this one wait serve each script's own
    // switch.
    co_await Until{[&c, enabled] {
        AdsManager* m = AdsManager::owning(c);
        return m && m->*enabled;
    }};
    // The switch is not read again here: turning it off once the first wait has passed does not
    // stop the advert from being made.
    co_await Until{[&c] {
        AdsManager* m = AdsManager::owning(c);
        return m && m->IsAdsIntitialized;
    }};
}

// Takes the caller's own pointer by reference, so the member itself becomes null and later show or
// hide calls skip it.
void destroyView(std::shared_ptr<BannerView>& view) {
    if (!view) return;
    view->destroy();
    view.reset();
}
}  // namespace

// ---- simple banners ---------------------------------------------------------------

void BannerScript::describe(ClassBuilder<BannerScript>& c) {
    c.method("ShowSimpleBanner", &BannerScript::ShowSimpleBanner)
        .method("HideSimpleBanner", &BannerScript::HideSimpleBanner)
        .method("DestroyBannerAd", &BannerScript::DestroyBannerAd);
}

// With no facade at this moment the sequence is never begun, and start() does not try again later.
void BannerScript::start() {
    if (!AdsManager::owning(*this)) return;
    startSequence(startUp());
}

Task BannerScript::startUp() {
    co_await waitForSwitchAndStartUp(*this, &AdsManager::show_Banner);
    // Fetched only after the wait, which can span many frames; the facade may have gone in the
    // meantime.
    AdsManager* m = AdsManager::owning(*this);
    if (!m) co_return;
    // The ad units must be copied before the views are made, because createView() reads them from
    // these members.
    _adUnitId_1 = m->AdUnit_Banner_1;
    _adUnitId_2 = m->AdUnit_Banner_2;
    // On this first run both members are null, so making banner 2 does not set off the teardown in
    // createView() that would take banner 1 with it.
    CreateBanner_1_View(AdSize::Banner(), m->bannerAdPosition_1);
    CreateBanner_2_View(AdSize::Banner(), m->bannerAdPosition_2);
}

void BannerScript::CreateBanner_1_View(AdSize _adSize, AdPosition adPosition) {
    createView(1, _adSize, adPosition);
}

void BannerScript::CreateBanner_2_View(AdSize _adSize, AdPosition adPosition) {
    createView(2, _adSize, adPosition);
}

void BannerScript::createView(int n, AdSize size, AdPosition position) {
    log().info(n == 1 ? "Creating banner 1 view" : "Creating banner 2 view");
    // A reference to the member, not a copy: DestroyBannerAd() may null it below, and the new view
    // is then stored in the same member.
    std::shared_ptr<BannerView>& view = n == 1 ? _bannerView_1 : _bannerView_2;
    // Either banner made again takes both down first; only this one is made anew.
    if (view) DestroyBannerAd();
    AdsManager& m = require(AdsManager::owning(*this), "the advertising facade");
    view = m.network().createBanner(n == 1 ? _adUnitId_1 : _adUnitId_2, size, position);
    view->load(standardAdRequest(this));
    // Hidden straight after the load is asked for, so nothing appears before ShowSimpleBanner().
    // This hides both banners, so making one while the other is on screen hides that one too.
    HideSimpleBanner();
}

void BannerScript::ShowSimpleBanner() {
    AdsManager* m = AdsManager::owning(*this);
    if (_bannerView_1) {
        _bannerView_1->show();
        // The place is read from the facade at each show, so a position changed after the banner
        // was made takes effect here. Without a facade the banner stays where it was.
        if (m) _bannerView_1->setPosition(m->bannerAdPosition_1);
    }
    if (_bannerView_2) {
        _bannerView_2->show();
        if (m) _bannerView_2->setPosition(m->bannerAdPosition_2);
    }
}

void BannerScript::HideSimpleBanner() {
    if (_bannerView_1) _bannerView_1->hide();
    if (_bannerView_2) _bannerView_2->hide();
}

// Each view is tested by itself, so this works with one banner, both or none, and a second call
// does nothing.
void BannerScript::DestroyBannerAd() {
    if (_bannerView_1) {
        log().info("Destroying banner 1  ad.");
        destroyView(_bannerView_1);
    }
    if (_bannerView_2) {
        log().info("Destroying banner 2 ad.");
        destroyView(_bannerView_2);
    }
}

// ---- medium rectangle -------------------------------------------------------------

void RectBannerScript::describe(ClassBuilder<RectBannerScript>& c) {
    c.method("ShowRectBanner", &RectBannerScript::ShowRectBanner)
        .method("HideRectBanner", &RectBannerScript::HideRectBanner)
        .method("DestroyRectBannerAd", &RectBannerScript::DestroyRectBannerAd);
}

void RectBannerScript::start() {
    if (!AdsManager::owning(*this)) return;
    startSequence(startUp());
}

Task RectBannerScript::startUp() {
    // This waits on the rectangle's own switch, so it can be on while the simple banners are off.
    co_await waitForSwitchAndStartUp(*this, &AdsManager::show_RectBanner);
    AdsManager* m = AdsManager::owning(*this);
    if (!m) co_return;
    _adUnitId = m->AdUnit_RectBanner;
    CreateBannerView(AdSize::MediumRectangle(), m->rectBannerAdPosition);
}

void RectBannerScript::CreateBannerView(AdSize _adSize, AdPosition adPosition) {
    log().info("Creating banner view");
    // The old view is destroyed before its pointer is overwritten; otherwise the script would lose
    // its handle on it without having called destroy().
    if (_bannerView) DestroyRectBannerAd();
    AdsManager& m = require(AdsManager::owning(*this), "the advertising facade");
    _bannerView = m.network().createBanner(_adUnitId, _adSize, adPosition);
    _bannerView->load(standardAdRequest(this));
    _bannerView->hide();
}

void RectBannerScript::ShowRectBanner() {
    if (_bannerView) _bannerView->show();
}

void RectBannerScript::HideRectBanner() {
    if (_bannerView) _bannerView->hide();
}

void RectBannerScript::DestroyRectBannerAd() {
    if (!_bannerView) return;
    log().info("Destroying banner ad.");
    destroyView(_bannerView);
}

// ---- adaptive banner --------------------------------------------------------------

void AnchoredBanner::describe(ClassBuilder<AnchoredBanner>& c) {
    c.method("CreateBannerView", &AnchoredBanner::CreateBannerView)
        .method("ShowAnchoredBanner", &AnchoredBanner::ShowAnchoredBanner)
        .method("HideAnchoredBanner", &AnchoredBanner::HideAnchoredBanner)
        .method("DestroyAnchoredAd", &AnchoredBanner::DestroyAnchoredAd);
}

void AnchoredBanner::start() {
    if (!AdsManager::owning(*this)) return;
    startSequence(startUp());
}

Task AnchoredBanner::startUp() {
    co_await waitForSwitchAndStartUp(*this, &AdsManager::show_AdaptiveBanner);
    AdsManager* m = AdsManager::owning(*this);
    if (!m) co_return;
    _adUnitId = m->AdUnit_AdaptiveBanner;
    log().error("Time To Show Adaptive Banner");
    CreateBannerView();
}

// Uses the ad unit that startUp() copied, so a call by the registered name belongs after that
// sequence has run. A view already held is destroyed and replaced.
void AnchoredBanner::CreateBannerView() {
    if (_bannerView) destroyView(_bannerView);
    AdsManager& m = require(AdsManager::owning(*this), "the advertising facade");
    _bannerView =
        m.network().createBanner(_adUnitId, AdSize::AdaptiveFullWidth(), m.adaptiveBannerAdPosition);
    // The view can outlive this script or answer late, so the callback holds a Ref and checks it
    // instead of capturing `this`. It is set before load() so that an early failure is still
    // reported.
    Ref<AnchoredBanner> self(this);
    _bannerView->events.onLoadFailed = [self](const AdError& e) {
        if (AnchoredBanner* b = self.get()) b->OnBannerAdLoadFailed(e);
    };
    // Not hidden: it shows as soon as it has loaded.
    _bannerView->load(standardAdRequest(this));
}

// Only logs: the view is kept and no new load is asked for here.
void AnchoredBanner::OnBannerAdLoadFailed(const AdError& error) {
    log().error("Banner view failed to load an ad with error : " + error.text());
}

void AnchoredBanner::ShowAnchoredBanner() {
    if (_bannerView) _bannerView->show();
}

void AnchoredBanner::HideAnchoredBanner() {
    if (_bannerView) _bannerView->hide();
}

void AnchoredBanner::DestroyAnchoredAd() {
    if (!_bannerView) return;
    log().info("Destroying banner ad.");
    destroyView(_bannerView);
}

// ---- app-open advert --------------------------------------------------------------

void AppOpen::describe(ClassBuilder<AppOpen>& c) {
    c.method("LoadAppOpenAd", &AppOpen::LoadAppOpenAd)
        .method("OnLoadAds", &AppOpen::OnLoadAds)
        .method("ShowAppOpenAd", &AppOpen::ShowAppOpenAd);
}

void AppOpen::start() {
    if (!AdsManager::owning(*this)) return;
    startSequence(startUp());
}

Task AppOpen::startUp() {
    co_await waitForSwitchAndStartUp(*this, &AdsManager::show_AppOpen);
    co_await EndOfFrame{};
    // Looked up after the last wait, since the facade could go during any of them.
    AdsManager* m = AdsManager::owning(*this);
    if (!m) co_return;
    _adUnitId = m->AdUnit_AppOpen;
    LoadAppOpenAd();
}

void AppOpen::LoadAppOpenAd() {
    // Tested before the held advert is touched, so a call made offline leaves one loaded earlier
    // ready to show.
    if (engine().app().reachability() == Reachability::NotReachable) {
        log().info("Error. Check internet connection!");
        return;
    }
    // From here until a load succeeds there is no advert held, and ShowAppOpenAd() only logs that
    // it is not ready.
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    log().info("Loading the app open ad.");
    AdsManager& m = require(AdsManager::owning(*this), "the advertising facade");
    Ref<AppOpen> self(this);
    m.network().loadAppOpen(_adUnitId, AppOpenOrientation::LandscapeLeft, standardAdRequest(this),
                            [self](AdLoadResult<AppOpenAd> r) {
                                AppOpen* s = self.get();
                                if (!s) return;
                                // A missing advert and a reported error both count as failure, so
                                // past this test `r.ad` is not null.
                                if (!r.ad || r.error) {
                                    s->log().error("app open ad failed to load an ad with error : " +
                                                   (r.error ? r.error->text() : ""));
                                    return;
                                }
                                s->log().info("App open ad loaded with response : " + r.ad->responseInfo());
                                s->appOpenAd = r.ad;
                                s->RegisterEventHandlers(*r.ad);
                            });
}

// Neither showing nor closing fetches the next advert; that takes another LoadAppOpenAd().
void AppOpen::ShowAppOpenAd() {
    if (!appOpenAd || !appOpenAd->canShow()) {
        log().error("App open ad is not ready yet.");
        return;
    }
    log().info("Showing app open ad.");
    appOpenAd->show();
}

void AppOpen::RegisterEventHandlers(AppOpenAd& ad) {
    Ref<AppOpen> self(this);
    // Sets the paid, impression, clicked and opened handlers; closing and failing to open are left
    // to each script and set below.
    logFullScreenEvents(ad.events, *this, "App open ad");
    ad.events.onClosed = [self] {
        if (AppOpen* s = self.get()) s->log().info("App open ad full screen content closed.");
    };
    ad.events.onFailedToOpen = [self](const AdError& e) {
        if (AppOpen* s = self.get())
            s->log().error("App open ad failed to open full screen content with error : " + e.text());
    };
}

}  // namespace furrow
