#pragma once
// The local ad network: the advertising and consent service of a game that has no real
// one. It fills adverts by the rules of content/assets/local_ad_network.json (fill rate,
// latency, countdowns, a seed, per-ad-unit rules, the consent region), records every
// request with its extras, and draws what a player would see in an overlay canvas of
// its own ("AdOverlay", kept across scene loads):
//
//   AdOverlay/FullScreenAd            the advert screen, with
//             .../Badge/Label          "Test Ad"
//             .../Countdown            the seconds left
//             .../Close                usable once the countdown has run out
//             .../Visit                a click on the advert
//             .../Leave                a rewarded advert only: leave before the reward
//   AdOverlay/Banners/Banner_N        one test banner per banner view (N from 1)
//   AdOverlay/ConsentForm             the consent form, with
//             .../Consent .../Manage   its two answers (consent, or only what is needed)
//             .../Close                closes it unanswered
//
// Loads, the countdown and the consent answers run on real time, so they go on while
// the game's time is frozen. The random draws (fill, latency) come from one generator
// seeded by the content file, so a headless run fills the same adverts every time.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/classes.h"
#include "platform/sdk/ads/ad_network.h"

namespace furrow {

class Engine;
class Object;
template <class T>
class ClassBuilder;
template <class S>
class StructFields;

// A rule for one ad unit; a number left at -1 keeps the network's value (a file may
// leave it out or write -1; other values outside a field's range are refused).
struct AdUnitRule {
    std::string adUnitId;
    float fillRate = -1;          // 0..1
    float latencySeconds = -1;    // real seconds until the load answers
    float countdownSeconds = -1;  // seconds before the close button works / the reward is earned
    int errorCode = -1;           // every load fails with this AdErrorCode
    bool failToShow = false;      // every show fails to open

    static void describe(StructFields<AdUnitRule>& s);
};

struct AdapterRule {
    std::string name = "LocalNetwork";
    bool ready = true;

    static void describe(StructFields<AdapterRule>& s);
};

// How the network behaves: content/assets/local_ad_network.json (asset "LocalAdNetworkSettings").
// Read at each request, so a script's set-field takes effect on the next one.
class LocalAdNetworkSettings : public Asset {
public:
    float initializeSeconds = 0.5f;  // real seconds until initialisation completes
    std::vector<AdapterRule> adapters{AdapterRule{}};
    float fillRate = 0.9f;
    float latencySeconds = 0.3f;        // the least time a load takes
    float latencyJitterSeconds = 0.5f;  // plus up to this much more, drawn per load
    float timeoutSeconds = 8.0f;        // a load slower than this fails with Timeout
    float interstitialCountdownSeconds = 3.0f;
    float rewardedCountdownSeconds = 5.0f;
    float appOpenCountdownSeconds = 2.0f;
    float appOpenExpirySeconds = 4 * 3600.0f;  // a loaded app-open advert expires after this
    // Closes a full-screen advert by itself this long after its countdown (0: only the
    // player's close does); for headless sessions that play on without a player.
    float autoCloseSeconds = 0;
    int seed = 12345;
    std::vector<AdUnitRule> units;

    // The player's region: "EEA" (a consent form is required) or "other" (not required).
    std::string consentRegion = "EEA";
    bool consentFormAvailable = true;
    // This device's hashed identifier: a request whose test devices list it gets its debug geography.
    std::string deviceHashedId;
    float consentSeconds = 0.3f;  // real seconds until an update or a form load answers

    static void describe(ClassBuilder<LocalAdNetworkSettings>& c);
};

// One request the network received, as the game sent it.
struct AdRequestRecord {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdExtras extras;
    double realTime = 0;  // the engine's real clock when it was made
};

class LocalAdNetwork final : public AdNetwork, public ConsentService {
public:
    // The network of that engine, made on first use.
    static LocalAdNetwork& of(Engine& engine);
    LocalAdNetwork();
    ~LocalAdNetwork() override;

    // AdNetwork
    void initialize(std::function<void(const AdapterStatusMap&)> done) override;
    bool initialized() const override;
    bool online() const override;
    void loadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          std::function<void(AdLoadResult<InterstitialAd>)> done) override;
    void loadRewarded(const std::string& adUnitId, const AdRequest& request,
                      std::function<void(AdLoadResult<RewardedAd>)> done) override;
    void loadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  std::function<void(AdLoadResult<RewardedInterstitialAd>)> done) override;
    void loadAppOpen(const std::string& adUnitId, AppOpenOrientation orientation, const AdRequest& request,
                     std::function<void(AdLoadResult<AppOpenAd>)> done) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::string testAdUnit(AdFormat format) const override;

    // ConsentService
    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  std::function<void(std::optional<AdError>)> done) override;
    ConsentStatus consentStatus() const override;
    bool isConsentFormAvailable() const override;
    bool canRequestAds() const override;
    void loadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done) override;
    void reset() override;

    // --- for tests, scripts and the command line ---
    // Offline sets the app's reachability to not reachable (--offline); online to the local area.
    void setOffline(bool offline);
    // Every request received since start or the last clear, oldest first.
    const std::vector<AdRequestRecord>& requests() const;
    void clearRequests();

    // The full-screen advert on screen now, if any.
    bool showingFullScreen() const;
    AdFormat fullScreenFormat() const;
    // Real seconds until its close button works (and a rewarded one pays out); 0 after.
    double countdownLeft() const;
    // The player's close: false (and nothing happens) while the countdown runs.
    bool closeFullScreen();
    // The player leaves a rewarded advert before its reward: no reward; false otherwise.
    bool leaveFullScreen();
    // The player's click on the advert.
    bool clickFullScreen();
    // The consent form on screen now, and the player's answers to it.
    bool showingConsentForm() const;
    bool answerConsentForm(bool consent);  // true: "Consent", false: "Manage" (no consent)
    bool closeConsentForm();               // unanswered: the status stays as it was
    // The player's answer: personalised adverts allowed (true only after "Consent").
    // An answer is kept between runs in the data folder (ad_consent.json).
    bool personalisedAdsAllowed() const;

    // Script and test controls over the content file's rules (in memory, for this run).
    void setFillRate(float rate);                               // every ad unit
    void setFillRate(const std::string& adUnitId, float rate);  // one ad unit
    void setLatency(float seconds);                             // every ad unit, no jitter
    void clearOverrides();
    // Every banner view the game holds that is not destroyed, oldest first.
    std::vector<const BannerView*> banners() const;
    // The overlay object (made on first use), or nullptr before the engine has a scene.
    Object* overlay() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace furrow
