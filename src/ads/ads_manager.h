#pragma once
// The game's one advertising facade. Screens ask it for adverts; it checks the
// connection and the network's start-up, hides banners, opens the loading state
// (game time frozen, sound muted) and hands the request to the advert script of that
// kind, which calls back into the loading state and the popups below. It lives for
// the whole game; a later copy removes its own object.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/ui/text.h"

namespace furrow {

class AdsSettings;
class BannerScript;
class RectBannerScript;
class AnchoredBanner;
class InterstitalScript;
class RewardedAdsScript;
class RewardedInterstitialAdsScript;
class AppOpen;

// The banner handling a full-screen request carries: what happens to the banners
// once its loading state closes.
enum class BannersHandling : int {
    None = 0,
    SimpleBannerShowAfterAd = 1,
    RectBannerShowAfterAd = 2,
    BothBannerShowAfterAd = 3,
    SimpleBannerHideAfterAd = 4,
    RectBannerHideAfterAd = 5,
    BothBannerHideAfterAd = 6,
};

template <>
struct EnumNames<BannersHandling> {
    static const std::vector<std::pair<BannersHandling, const char*>>& list();
};

// The network extra that goes with every advert request.
inline constexpr const char* kPrivacyExtraKey = "IABUSPrivacy_String";
inline constexpr const char* kPrivacyExtraValue = "IAB_STRING";
// A request with the standard extra; callbacks die with `owner`.
AdRequest standardAdRequest(const Living* owner);

inline constexpr const char* kAdsNotAvailable = "Ads Not Available";
inline constexpr const char* kCheckInternet = "Please Check Internet Connection !";

class AdsManager : public Component {
public:
    // Settings, copied from the asset named by `settings` when the facade is created.
    std::string settings = "AdsSettings";
    bool IsAdsIntitialized = false;
    bool Test_ads = false;
    bool show_AppOpen = false;
    std::string AdUnit_AppOpen;
    bool show_Banner = false;
    std::string AdUnit_Banner_1, AdUnit_Banner_2;
    bool show_RectBanner = false;
    std::string AdUnit_RectBanner;
    bool show_AdaptiveBanner = false;
    std::string AdUnit_AdaptiveBanner;
    bool show_Interstital = false;
    std::string AdUnit_Interstital_1, AdUnit_Interstital_2, AdUnit_Interstital_3;
    bool show_RewardedAds = false;
    std::string AdUnit_RewardedAds;
    bool show_RewardedInterstital = false;
    std::string AdUnit_RewardedInterstital;

    Ref<BannerScript> _bannerScript;
    BannersHandling bannersHandling = BannersHandling::None;
    Ref<RectBannerScript> _rectbannerScript;
    Ref<AnchoredBanner> _adaptivebannerScript;
    Ref<InterstitalScript> _interstitalScript;
    Ref<RewardedAdsScript> _RewardedScript;
    Ref<RewardedInterstitialAdsScript> _RewardedInterstitialScript;
    Ref<AppOpen> _AppOpenScript;

    AdPosition bannerAdPosition_1 = AdPosition::Top;
    AdPosition bannerAdPosition_2 = AdPosition::Bottom;
    AdPosition adaptiveBannerAdPosition = AdPosition::Bottom;
    AdPosition rectBannerAdPosition = AdPosition::BottomLeft;

    Ref<Object> RewardCanvas, RewardFailedCanvas, ShowLoadingAdsPanel, AdaptiveBannerBlackBar,
        ShowInializationFailPanel, tryingToDoublePanal, debugWindow;
    Ref<Text> tryingToDoubleText, _rewardText, _rewardFailText, timescale;

    int handleBanner = 0;
    bool doRevive = false;  // cleared when a popup closes; nothing reads it
    int rewInterTimer = 6;

    // The running engine's facade, or nullptr.
    static AdsManager* Instance();
    // The facade whose object tree holds `c`, when that facade is the live one.
    static AdsManager* owning(const Component& c);

    AdNetwork& network();
    bool online();

    void Initizalization();
    // `bannerAvailable` (here and below): a BannersHandling value; 0 leaves the banners be.
    virtual void ShowInterstital_1_Ads(int bannerAvailable);
    virtual void ShowInterstital_2_Ads(int bannerAvailable);
    virtual void ShowInterstital_3_Ads(int bannerAvailable);
    // `action` runs once, when the player has earned the reward.
    virtual void ShowRewardedAds(std::function<void()> action, std::string rewardText, int bannerAvailable);
    virtual void ShowRewaredInterstitaldAds(std::function<void()> action, std::string rewardText,
                                            int bannerAvailable);
    // Six seconds of "Trying to Double Your Reward...", then a rewarded interstitial.
    virtual void LevelCompleteAdController(std::function<void()> action, std::string rewardText,
                                           int bannerAvailable);
    void LoadRewardedIntersttitial();
    void ShowAppOpen();
    void LoadAppOpen();
    virtual void ShowSimpleBannerAds();
    void HideSimpleBannerAds();
    void ShowRectBannerAds();
    virtual void HideRectBanner();
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    virtual void HideAllBanners();
    void RemoveAllLoadedAds();
    void rewardedCanvasPopup(std::string rewardText);
    void rewardedFailedCanvasPopup(std::string rewardFailText);
    void handleLoadingwithDelay(bool value);
    void handleLoadingCanvas(bool status);
    void DoubleRewardHandler(bool action, std::string txt);
    bool loadingShown() const;

    // Around an advert: the game's time scale and listener volume of before it are kept
    // once, when the advert first stops or mutes the game, and put back when it ends,
    // unless someone else has changed them since (a paused game stays paused, a muted
    // one muted). A scene loaded meanwhile runs at its own pace afterwards.
    void holdGame();
    void releaseGame();
    // Sets the time scale for the advert, remembering it as the advert's.
    void setAdvertTimeScale(float scale);
    // The time scale the game had before the advert (the present one when none is held).
    float heldTimeScale() const;
    // The panel the adverts came up around has closed: its banners go, and so does a
    // banner code still waiting for its advert to end.
    void ClosePanelAdverts();

    void awake() override;
    void start() override;
    void update() override;

    static void describe(ClassBuilder<AdsManager>& c);

private:
    void applySettings(const AdsSettings& s);
    // Online and started: keeps `bannerAvailable` (BannersHandling, 0 none), opens the loading state.
    bool requestGate(int bannerAvailable);
    Task initialiseLater();
    Task rewardedCanvasPopupSequence(std::string rewardText);
    Task rewardedFailedCanvasPopupSequence(std::string rewardFailText);
    Task loadingWithDelay(bool value);
    Task LoadingCloseDelay();
    Task LevelCompleteAd(std::function<void()> action, std::string rewardText, int bannerAvailable);
    Task DoubleRewardPanal(bool action, std::string txt);

    // A new scene drops what the old one's panels were waiting for.
    void noticeSceneChange();

    float shownTimeScale_ = -1;  // the value `timescale` shows, to write it only on change
    bool holding_ = false;
    float heldTimeScale_ = 1, heldVolume_ = 1;
    float advertTimeScale_ = 0;
    int scenesSeen_ = -1;
};

}  // namespace furrow
