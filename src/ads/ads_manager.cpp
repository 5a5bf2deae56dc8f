/*
 * Gates full-screen advert requests, freezes and mutes the game around them, and sets the banners
 * right afterwards. An interstitial or rewarded request passes requestGate, which keeps the banner
 * code and schedules the loading state, then goes to the script for its kind. Closing the loading
 * state releases the game and starts LoadingCloseDelay, which carries out the kept code.
 * handleBanner links these steps and holds back ordinary banner showing until it is cleared; the
 * held and advert values link holdGame with releaseGame. The timed steps are sequences that can
 * overlap, so they share this state.
 */
#include "ads/ads_manager.h"

#include <sstream>

#include "ads/ads_settings.h"
#include "ads/banner_scripts.h"
#include "ads/interstital_script.h"
#include "ads/rewarded_scripts.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/scene/assets.h"
#include "platform/scene/scenes.h"

namespace furrow {

const std::vector<std::pair<BannersHandling, const char*>>& EnumNames<BannersHandling>::list() {
    static const std::vector<std::pair<BannersHandling, const char*>> names{
        {BannersHandling::None, "None"},
        {BannersHandling::SimpleBannerShowAfterAd, "SimpleBannerShowAfterAd"},
        {BannersHandling::RectBannerShowAfterAd, "RectBannerShowAfterAd"},
        {BannersHandling::BothBannerShowAfterAd, "BothBannerShowAfterAd"},
        {BannersHandling::SimpleBannerHideAfterAd, "SimpleBannerHideAfterAd"},
        {BannersHandling::RectBannerHideAfterAd, "RectBannerHideAfterAd"},
        {BannersHandling::BothBannerHideAfterAd, "BothBannerHideAfterAd"}};
    return names;
}

AdRequest standardAdRequest(const Living* owner) {
    AdRequest r;
    r.addExtra(kPrivacyExtraKey, kPrivacyExtraValue);
    r.owner = owner;
    return r;
}

namespace {
// An empty reference, or one whose object is gone, is passed over, so a panel left unset in the
// scene costs nothing but its display.
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

// A misspelt name costs the banner its chosen place, not the banner itself: an unknown
// bannerAdPosition_1, for example, is logged and becomes Top.
AdPosition positionSetting(const std::string& name, AdPosition fallback, Log& log) {
    if (auto p = adPositionNamed(name)) return *p;
    log.error("AdsManager: \"" + name + "\" is not a banner position; using " + adPositionName(fallback));
    return fallback;
}
}  // namespace

// The quoted names are what outside data has to match, odd spellings included, so renaming a
// member in C++ must leave its string alone.
void AdsManager::describe(ClassBuilder<AdsManager>& c) {
    c.field("settings", &AdsManager::settings)
        .field("_bannerScript", &AdsManager::_bannerScript)
        .field("bannersHandling", &AdsManager::bannersHandling)
        .field("_rectbannerScript", &AdsManager::_rectbannerScript)
        .field("_adaptivebannerScript", &AdsManager::_adaptivebannerScript)
        .field("_interstitalScript", &AdsManager::_interstitalScript)
        .field("_RewardedScript", &AdsManager::_RewardedScript)
        .field("_RewardedInterstitialScript", &AdsManager::_RewardedInterstitialScript)
        .field("_AppOpenScript", &AdsManager::_AppOpenScript)
        .field("RewardCanvas", &AdsManager::RewardCanvas)
        .field("RewardFailedCanvas", &AdsManager::RewardFailedCanvas)
        .field("ShowLoadingAdsPanel", &AdsManager::ShowLoadingAdsPanel)
        .field("AdaptiveBannerBlackBar", &AdsManager::AdaptiveBannerBlackBar)
        .field("ShowInializationFailPanel", &AdsManager::ShowInializationFailPanel)
        .field("tryingToDoublePanal", &AdsManager::tryingToDoublePanal)
        .field("debugWindow", &AdsManager::debugWindow)
        .field("tryingToDoubleText", &AdsManager::tryingToDoubleText)
        .field("_rewardText", &AdsManager::_rewardText)
        .field("_rewardFailText", &AdsManager::_rewardFailText)
        .field("timescale", &AdsManager::timescale)
        .field("rewInterTimer", &AdsManager::rewInterTimer)
        .method("Initizalization", &AdsManager::Initizalization)
        .method("ShowInterstital_1_Ads", &AdsManager::ShowInterstital_1_Ads)
        .method("ShowInterstital_2_Ads", &AdsManager::ShowInterstital_2_Ads)
        .method("ShowInterstital_3_Ads", &AdsManager::ShowInterstital_3_Ads)
        .method("LoadRewardedIntersttitial", &AdsManager::LoadRewardedIntersttitial)
        .method("ShowAppOpen", &AdsManager::ShowAppOpen)
        .method("LoadAppOpen", &AdsManager::LoadAppOpen)
        .method("ShowSimpleBannerAds", &AdsManager::ShowSimpleBannerAds)
        .method("HideSimpleBannerAds", &AdsManager::HideSimpleBannerAds)
        .method("ShowRectBannerAds", &AdsManager::ShowRectBannerAds)
        .method("HideRectBanner", &AdsManager::HideRectBanner)
        .method("ShowAdaptiveBanner", &AdsManager::ShowAdaptiveBanner)
        .method("HideAdaptiveBanner", &AdsManager::HideAdaptiveBanner)
        .method("HideAllBanners", &AdsManager::HideAllBanners)
        .method("RemoveAllLoadedAds", &AdsManager::RemoveAllLoadedAds)
        .method("rewardedCanvasPopup", &AdsManager::rewardedCanvasPopup)
        .method("rewardedFailedCanvasPopup", &AdsManager::rewardedFailedCanvasPopup)
        .method("handleLoadingwithDelay", &AdsManager::handleLoadingwithDelay)
        .method("handleLoadingCanvas", &AdsManager::handleLoadingCanvas)
        .method("ClosePanelAdverts", &AdsManager::ClosePanelAdverts);
}

AdsManager* AdsManager::Instance() {
    return runningInstance<AdsManager>();
}

// Looks the facade up through the component's own engine and accepts its object or a descendant of
// it; a component under a copy that lost the claim gets nullptr.
AdsManager* AdsManager::owning(const Component& c) {
    AdsManager* m = c.engine().instances().get<AdsManager>();
    if (!m) return nullptr;
    Object& mine = m->object();
    return &c.object() == &mine || c.object().isChildOf(&mine) ? m : nullptr;
}

AdNetwork& AdsManager::network() {
    return adNetwork(engine());
}

bool AdsManager::online() {
    return engine().app().reachability() != Reachability::NotReachable;
}

// The first facade to claim the instance slot keeps it. A later copy schedules its own object for
// removal and returns before it touches settings or test units.
void AdsManager::awake() {
    if (engine().instances().claim(this) != this) {
        engine().destroy(object());
        return;
    }
    object().keepAcrossSceneLoads();
    // Without the asset the show_ flags keep their false defaults, which is what keeps the advert
    // kinds off.
    if (const AdsSettings* s = engine().assets().load<AdsSettings>(settings))
        applySettings(*s);
    else
        log().error("AdsManager: no advertising settings named \"" + settings +
                    "\"; every advert kind stays off");
    // Has to follow applySettings: Test_ads comes from there, and the copied unit ids would
    // otherwise overwrite the test ones.
    if (Test_ads) {
        AdNetwork& n = network();
        AdUnit_Banner_1 = AdUnit_Banner_2 = AdUnit_RectBanner = AdUnit_AdaptiveBanner =
            n.testAdUnit(AdFormat::Banner);
        AdUnit_AppOpen = n.testAdUnit(AdFormat::AppOpen);
        AdUnit_Interstital_1 = AdUnit_Interstital_2 = AdUnit_Interstital_3 =
            n.testAdUnit(AdFormat::Interstitial);
        AdUnit_RewardedAds = n.testAdUnit(AdFormat::Rewarded);
        show(debugWindow, true);
    }
}

// The values are copied once, from awake, so a later change to the asset does not reach the
// facade. Position names are turned into enum values here, each with its own fallback.
void AdsManager::applySettings(const AdsSettings& s) {
    Test_ads = s.Test_ads;
    show_AppOpen = s.show_AppOpen;
    AdUnit_AppOpen = s.AdUnit_AppOpen;
    show_Banner = s.show_Banner;
    AdUnit_Banner_1 = s.AdUnit_Banner_1;
    AdUnit_Banner_2 = s.AdUnit_Banner_2;
    show_RectBanner = s.show_RectBanner;
    AdUnit_RectBanner = s.AdUnit_RectBanner;
    show_AdaptiveBanner = s.show_AdaptiveBanner;
    AdUnit_AdaptiveBanner = s.AdUnit_AdaptiveBanner;
    show_Interstital = s.show_Interstital;
    AdUnit_Interstital_1 = s.AdUnit_Interstital_1;
    AdUnit_Interstital_2 = s.AdUnit_Interstital_2;
    AdUnit_Interstital_3 = s.AdUnit_Interstital_3;
    show_RewardedAds = s.show_RewardedAds;
    AdUnit_RewardedAds = s.AdUnit_RewardedAds;
    show_RewardedInterstital = s.show_RewardedInterstital;
    AdUnit_RewardedInterstital = s.AdUnit_RewardedInterstital;
    bannerAdPosition_1 = positionSetting(s.bannerAdPosition_1, AdPosition::Top, log());
    bannerAdPosition_2 = positionSetting(s.bannerAdPosition_2, AdPosition::Bottom, log());
    adaptiveBannerAdPosition = positionSetting(s.adaptiveBannerAdPosition, AdPosition::Bottom, log());
    rectBannerAdPosition = positionSetting(s.rectBannerAdPosition, AdPosition::BottomLeft, log());
}

// A copy that lost the claim in awake may still get this call and must not start the network a
// second time.
void AdsManager::start() {
    if (engine().instances().get<AdsManager>() != this) return;
    startSequence(initialiseLater());
}

Task AdsManager::initialiseLater() {
    co_await RealSeconds{0.3};
    Initizalization();
}

// Runs from the delayed start and again from each request that arrives before the network is
// ready. The callback holds a Ref, not a bare pointer, so an answer that comes after the facade is
// gone does nothing. IsAdsIntitialized turns true with the answer itself; an adapter that is not
// ready is only logged.
void AdsManager::Initizalization() {
    Ref<AdsManager> self(this);
    network().initialize([self](const AdapterStatusMap& adapters) {
        AdsManager* m = self.get();
        if (!m) return;
        for (const AdapterStatus& a : adapters)
            m->log().info("Adapter: " + a.name +
                          (a.state == AdapterState::Ready ? " is initialized." : " not ready."));
        m->log().info("Mobile Ads Initilized");
        m->IsAdsIntitialized = true;
    });
}

void AdsManager::update() {
    // Comes before the early returns, so a scene change is noticed each frame even when no time
    // scale text is set.
    noticeSceneChange();
    Text* t = timescale.get();
    if (!t) return;
    float scale = time().timeScale();
    if (scale == shownTimeScale_) return;
    shownTimeScale_ = scale;
    // The stream prints 1 as "1" and 0.5 as "0.5", where std::to_string would pad them with zeros.
    std::ostringstream s;
    s << scale;
    t->text = s.str();
}

// Decides whether a request may go on to its advert script. Offline, it shows the failure popup
// and refuses; before the network has answered, it asks for initialisation again and refuses
// without a popup. A refused request is not queued, so the caller has to ask again. With a code of
// 0 the banners, and a code kept earlier, stay as they are.
bool AdsManager::requestGate(int bannerAvailable) {
    if (!online()) {
        rewardedFailedCanvasPopup(kCheckInternet);
        return false;
    }
    if (!IsAdsIntitialized) {
        Initizalization();
        return false;
    }
    // While the code is kept, the ordinary Show banner methods do nothing, so no banner comes back
    // over the advert. With code 1, all three banners are hidden here and only the simple one
    // returns at the end.
    if (bannerAvailable > 0) {
        handleBanner = bannerAvailable;
        HideAllBanners();
    }
    // Only starts the delayed opening, so the advert script is called before the game is frozen
    // and muted.
    handleLoadingwithDelay(true);
    return true;
}

void AdsManager::ShowInterstital_1_Ads(int bannerAvailable) {
    if (requestGate(bannerAvailable))
        require(_interstitalScript.get(), "the interstitial script").LoadInterstitial_1_AD();
}

void AdsManager::ShowInterstital_2_Ads(int bannerAvailable) {
    if (requestGate(bannerAvailable))
        require(_interstitalScript.get(), "the interstitial script").LoadInterstitial_2_AD();
}

void AdsManager::ShowInterstital_3_Ads(int bannerAvailable) {
    if (requestGate(bannerAvailable))
        require(_interstitalScript.get(), "the interstitial script").LoadInterstitial_3_AD();
}

// When the gate refuses, the action is dropped along with the request and never runs.
void AdsManager::ShowRewardedAds(std::function<void()> action, std::string rewardText, int bannerAvailable) {
    if (requestGate(bannerAvailable))
        require(_RewardedScript.get(), "the rewarded script")
            .LoadAds(std::move(action), std::move(rewardText));
}

void AdsManager::ShowRewaredInterstitaldAds(std::function<void()> action, std::string rewardText,
                                            int bannerAvailable) {
    if (requestGate(bannerAvailable))
        require(_RewardedInterstitialScript.get(), "the rewarded interstitial script")
            .showAds(std::move(action), std::move(rewardText));
}

void AdsManager::LevelCompleteAdController(std::function<void()> action, std::string rewardText,
                                           int bannerAvailable) {
    startSequence(LevelCompleteAd(std::move(action), std::move(rewardText), bannerAvailable));
}

// Counts rewInterTimer down with a one-second wait per step, then makes the request. Running alone
// from 6, it changes the text after three waits, when the counter reads 3, and asks for the advert
// after six, at 0. The counter goes back to 6 on the way out so that the next countdown has its
// full length.
Task AdsManager::LevelCompleteAd(std::function<void()> action, std::string rewardText, int bannerAvailable) {
    log().info("----------------");
    startSequence(DoubleRewardPanal(true, "Trying to Double Your Reward..."));
    for (;;) {
        // The counter is shared: a second countdown running alongside takes from it too.
        if (rewInterTimer <= 0) {
            rewInterTimer = 6;
            co_return;
        }
        // Repeated on each pass, so the panel returns if a popup or the loading state has closed
        // it since the last one.
        show(tryingToDoublePanal, true);
        --rewInterTimer;
        co_await Seconds{1};
        log().info(std::to_string(rewInterTimer));
        if (rewInterTimer == 3) startSequence(DoubleRewardPanal(true, "IN PROGRESS..."));
        if (rewInterTimer == 0) {
            ShowRewaredInterstitaldAds(action, rewardText, bannerAvailable);
            rewInterTimer = 6;
            co_return;
        }
    }
}

void AdsManager::LoadRewardedIntersttitial() {
    require(_RewardedInterstitialScript.get(), "the rewarded interstitial script").LoadRewardedAd();
}

void AdsManager::ShowAppOpen() {
    require(_AppOpenScript.get(), "the app-open script").ShowAppOpenAd();
}

void AdsManager::LoadAppOpen() {
    require(_AppOpenScript.get(), "the app-open script").LoadAppOpenAd();
}

// A kept banner code wins over this call. LoadingCloseDelay goes to the banner script directly
// because the code is still set while it runs and would block it here.
void AdsManager::ShowSimpleBannerAds() {
    if (handleBanner <= 0) require(_bannerScript.get(), "the banner script").ShowSimpleBanner();
}

void AdsManager::HideSimpleBannerAds() {
    require(_bannerScript.get(), "the banner script").HideSimpleBanner();
}

void AdsManager::ShowRectBannerAds() {
    if (handleBanner > 0) return;
    // The script may hold no view yet; then there is nothing to show and the call has no effect.
    if (auto& view = require(_rectbannerScript.get(), "the rectangle banner script")._bannerView)
        view->show();
}

void AdsManager::HideRectBanner() {
    if (auto& view = require(_rectbannerScript.get(), "the rectangle banner script")._bannerView)
        view->hide();
}

void AdsManager::ShowAdaptiveBanner() {
    if (handleBanner > 0) return;
    show(AdaptiveBannerBlackBar, true);
    if (auto& view = require(_adaptivebannerScript.get(), "the adaptive banner script")._bannerView)
        view->show();
}

void AdsManager::HideAdaptiveBanner() {
    if (auto& view = require(_adaptivebannerScript.get(), "the adaptive banner script")._bannerView)
        view->hide();
    show(AdaptiveBannerBlackBar, false);
}

void AdsManager::HideAllBanners() {
    HideSimpleBannerAds();
    HideRectBanner();
    HideAdaptiveBanner();
}

void AdsManager::RemoveAllLoadedAds() {
    show(AdaptiveBannerBlackBar, false);
    require(_interstitalScript.get(), "the interstitial script").DestroyInterstitial_1();
    require(_adaptivebannerScript.get(), "the adaptive banner script").DestroyAnchoredAd();
    require(_rectbannerScript.get(), "the rectangle banner script").DestroyRectBannerAd();
    require(_bannerScript.get(), "the banner script").DestroyBannerAd();
}

void AdsManager::rewardedCanvasPopup(std::string rewardText) {
    startSequence(rewardedCanvasPopupSequence(std::move(rewardText)));
}

Task AdsManager::rewardedCanvasPopupSequence(std::string rewardText) {
    require(_rewardText.get(), "the reward text").text = rewardText;
    startSequence(DoubleRewardPanal(false, ""));
    show(RewardCanvas, true);
    // Must be real time: the loading state can hold the game at time scale 0 and is closed only
    // after this wait, so a wait in game time would never end.
    co_await RealSeconds{3};
    show(RewardCanvas, false);
    handleLoadingCanvas(false);
    doRevive = false;
}

void AdsManager::rewardedFailedCanvasPopup(std::string rewardFailText) {
    startSequence(rewardedFailedCanvasPopupSequence(std::move(rewardFailText)));
}

// Also reached from requestGate when offline, with no loading state open. The close at the end is
// harmless to the time scale and volume then, because releaseGame returns at once when nothing is
// held.
Task AdsManager::rewardedFailedCanvasPopupSequence(std::string rewardFailText) {
    require(_rewardFailText.get(), "the failure text").text = rewardFailText;
    show(RewardFailedCanvas, true);
    log().error("rewardedFailedCanvasPopup");
    co_await RealSeconds{3};
    show(RewardFailedCanvas, false);
    handleLoadingCanvas(false);
    doRevive = false;
}

void AdsManager::handleLoadingwithDelay(bool value) {
    startSequence(loadingWithDelay(value));
}

Task AdsManager::loadingWithDelay(bool value) {
    co_await RealSeconds{0.1};
    handleLoadingCanvas(value);
}

bool AdsManager::loadingShown() const {
    const Object* o = ShowLoadingAdsPanel.get();
    return o && o->activeSelf();
}

// Opens or closes the loading state; either way the double-reward panel is told to close. Closing
// more than once is allowed: the game is released only the first time, and the banner sequence
// starts only while a code is kept.
void AdsManager::handleLoadingCanvas(bool status) {
    startSequence(DoubleRewardPanal(false, ""));
    show(ShowLoadingAdsPanel, status);
    if (status) {
        // Must come before the freeze and the mute, since it records the values to put back;
        // afterwards it would record the advert's own zeros.
        holdGame();
        setAdvertTimeScale(0);
        audioOf(engine()).setListenerVolume(0);
        return;
    }
    releaseGame();
    if (handleBanner > 0) startSequence(LoadingCloseDelay());
}

// The first call records the game's time scale and volume. A call while already held updates them
// only where the game has changed them itself. For example, held at 1 and not yet frozen, a pause
// sets 0; the next call sees 0 against an advert scale of 1 and keeps 0, so the game is still
// paused after the advert.
void AdsManager::holdGame() {
    // Needs to run before the values are recorded, because a scene change resets heldTimeScale_ to
    // 1 and would wipe out a fresh one.
    noticeSceneChange();
    Audio& audio = audioOf(engine());
    if (!holding_) {
        holding_ = true;
        heldTimeScale_ = time().timeScale();
        heldVolume_ = audio.listenerVolume();
        // Until setAdvertTimeScale runs, the advert has changed nothing, so a later difference
        // from this value is the game's doing.
        advertTimeScale_ = heldTimeScale_;
        return;
    }
    // Held already, but the game has set its own since (a pause just after its request).
    if (time().timeScale() != advertTimeScale_) heldTimeScale_ = advertTimeScale_ = time().timeScale();
    // Zero may be the advert's own mute, so only a non-zero volume is taken as the game's new
    // setting.
    if (audio.listenerVolume() != 0) heldVolume_ = audio.listenerVolume();
}

// Puts a value back only if it still looks like the advert's. Held at 1 and frozen to 0, a scale
// still at 0 returns to 1, while one since set to 0.5 stays. The volume returns only from 0, and a
// game that was muted before gets its 0 back.
void AdsManager::releaseGame() {
    noticeSceneChange();
    if (!holding_) return;
    holding_ = false;
    if (time().timeScale() == advertTimeScale_) time().setTimeScale(heldTimeScale_);
    Audio& audio = audioOf(engine());
    if (audio.listenerVolume() == 0) audio.setListenerVolume(heldVolume_);
}

void AdsManager::setAdvertTimeScale(float scale) {
    time().setTimeScale(scale);
    // Read back rather than copied from the argument, so the exact comparisons in holdGame and
    // releaseGame still match if the clock stores another value than the one asked for.
    advertTimeScale_ = time().timeScale();
}

float AdsManager::heldTimeScale() const {
    return holding_ ? heldTimeScale_ : time().timeScale();
}

// Called before handleBanner or the held time scale is relied on, since a scene may have loaded
// after the last update. The first call, with scenesSeen_ at -1, only records the count. Later
// changes drop the kept banner code and set the held scale to 1, so an advert that began in a
// paused scene does not leave the next one paused. The held volume carries over.
void AdsManager::noticeSceneChange() {
    int now = engine().scenes().scenesActivated();
    if (now == scenesSeen_) return;
    bool first = scenesSeen_ < 0;
    scenesSeen_ = now;
    if (first) return;
    handleBanner = 0;
    heldTimeScale_ = 1;
}

void AdsManager::ClosePanelAdverts() {
    // A LoadingCloseDelay still in its wait then finds 0 and leaves the banners hidden.
    handleBanner = 0;
    HideAllBanners();
}

// Reads the code after the wait, not before, so a scene change or a closed panel in between
// cancels the banner work. Missing scripts are passed over here.
Task AdsManager::LoadingCloseDelay() {
    co_await RealSeconds{0.05};
    noticeSceneChange();
    BannerScript* simple = _bannerScript.get();
    RectBannerScript* rect = _rectbannerScript.get();
    auto showRect = [rect](bool on) {
        if (rect && rect->_bannerView) {
            if (on)
                rect->_bannerView->show();
            else
                rect->_bannerView->hide();
        }
    };
    // handleBanner is a plain int from the caller, so a value above 6 matches no case and falls
    // through to default, leaving the banners hidden by the gate.
    switch (static_cast<BannersHandling>(handleBanner)) {
        case BannersHandling::SimpleBannerShowAfterAd:
            if (simple) simple->ShowSimpleBanner();
            break;
        case BannersHandling::RectBannerShowAfterAd:
            showRect(true);
            break;
        case BannersHandling::BothBannerShowAfterAd:
            if (simple) simple->ShowSimpleBanner();
            showRect(true);
            break;
        case BannersHandling::SimpleBannerHideAfterAd:
            if (simple) simple->HideSimpleBanner();
            break;
        case BannersHandling::RectBannerHideAfterAd:
            showRect(false);
            break;
        case BannersHandling::BothBannerHideAfterAd:
            if (simple) simple->HideSimpleBanner();
            showRect(false);
            break;
        default:
            break;
    }
    // Cleared last; from here on the ordinary Show banner methods work again.
    handleBanner = 0;
}

void AdsManager::DoubleRewardHandler(bool action, std::string txt) {
    startSequence(DoubleRewardPanal(action, std::move(txt)));
}

// The text and the panel change after the wait, not on the call, so of two overlapping calls the
// one that resumes last decides what is shown.
Task AdsManager::DoubleRewardPanal(bool action, std::string txt) {
    co_await Seconds{0.01};
    require(tryingToDoubleText.get(), "the trying-to-double text").text = txt;
    show(tryingToDoublePanal, action);
}

}  // namespace furrow
