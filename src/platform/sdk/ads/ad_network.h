#pragma once
// The advertising service the game asks for adverts and for the player's advertising
// consent, behind a small interface so the game never sees how adverts are fetched or
// drawn. The one service here is the local ad network (local_ad_network.h): it fills
// adverts from a content file's rules and draws them in an overlay of its own.
//
// Everything runs on the frame thread. No callback ever runs inside the call that asked
// for it: completions and advert events are delivered on a later frame, on the engine's
// clock (real time, so a frozen game still gets its adverts). A callback whose owner
// (AdRequest::owner) has been destroyed is dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace furrow {

class Engine;
class Living;

// --- requests and results ---------------------------------------------------------

// Key-value extras sent with a request to the network, in the order they were added.
using AdExtras = std::vector<std::pair<std::string, std::string>>;

struct AdRequest {
    AdExtras extras;
    // When set, every callback of this request (and of the advert or banner it loads)
    // is dropped once this object or component has been destroyed.
    const Living* owner = nullptr;

    AdRequest& addExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    // The value of `key`, or nullptr.
    const std::string* extra(const std::string& key) const {
        for (const auto& [k, v] : extras)
            if (k == key) return &v;
        return nullptr;
    }
};

enum class AdErrorCode : int {
    InternalError = 0,
    InvalidRequest = 1,   // e.g. an empty ad-unit identifier
    NetworkError = 2,     // the device is offline
    NoFill = 3,           // the network had no advert for this request
    Timeout = 4,          // the network did not answer in time
    AlreadyShown = 5,     // show: this advert was shown before
    NotReady = 6,         // show: destroyed, expired, or another advert is on screen
    FormUnavailable = 7,  // consent: no form for this user
};

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string domain;   // "local-ad-network" or "local-consent"
    std::string message;  // readable, e.g. "No fill."
    // "Code: 3, Domain: local-ad-network, Message: No fill." for logs.
    std::string text() const;
};

// What a paid event reports: the advert's estimated earnings.
struct AdValue {
    std::int64_t valueMicros = 0;  // millionths of a currency unit
    std::string currencyCode;      // "USD"
    int precision = 0;             // 0 unknown, 1 estimated, 2 publisher-provided, 3 precise
};

struct AdReward {
    std::string type;  // "coins"
    double amount = 0;
};

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* adFormatName(AdFormat format);  // "banner", "interstitial", "rewarded", ...

// --- initialisation ------------------------------------------------------------------

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
    std::string name;  // "LocalNetwork"
    AdapterState state = AdapterState::NotReady;
    std::string description;  // why it is not ready, or empty
    double latencySeconds = 0;
};
// Adapters in the order the network reports them.
using AdapterStatusMap = std::vector<AdapterStatus>;

// --- full-screen adverts -------------------------------------------------------------

// What a full-screen advert reports while it is on screen. Set these after the load
// completes; the network calls them on the frame thread, each at most once per show.
struct FullScreenAdEvents {
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;  // the advert covers the screen
    std::function<void()> onClosed;  // the player closed it
    std::function<void(const AdError&)> onFailedToOpen;
};

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAdEvents events;

    virtual AdFormat format() const = 0;
    virtual const std::string& adUnitId() const = 0;
    // Not destroyed, not shown yet, not expired, and nothing else on screen.
    virtual bool canShow() const = 0;
    // A line describing the answer the advert came in, for logs.
    virtual std::string responseInfo() const = 0;
    // Takes the advert off screen if shown, and frees it: it can never show again.
    virtual void destroy() = 0;
    virtual bool destroyed() const = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    // Opens the advert on a later frame; a show that cannot happen reports onFailedToOpen.
    virtual void show() = 0;
};

// Rewarded video and rewarded interstitial: the reward is earned only when the
// advert's countdown has run out while it is on screen; leaving earlier earns nothing.
class RewardedAd : public FullScreenAd {
public:
    virtual AdReward reward() const = 0;
    // `onEarned` runs at most once, on the frame the countdown ends.
    virtual void show(std::function<void(const AdReward&)> onEarned) = 0;
};

class RewardedInterstitialAd : public RewardedAd {};

class AppOpenAd : public FullScreenAd {
public:
    // An app-open advert can be shown only for a while after it loaded (the content
    // file's expiry); after that canShow() is false and show() fails to open.
    virtual bool expired() const = 0;
    virtual void show() = 0;
};

template <class Ad>
struct AdLoadResult {
    std::shared_ptr<Ad> ad;        // set when the load filled
    std::optional<AdError> error;  // set when it did not
};

enum class AppOpenOrientation { Portrait, LandscapeLeft, LandscapeRight };

// --- banners -------------------------------------------------------------------------

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* adPositionName(AdPosition position);  // "Top", ..., "Center"

// In units of the 1280x720 reference screen, scaled with the interface.
struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptiveFullWidth = false;  // width and height worked out from the screen

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    // The anchored adaptive size for the current orientation at the full screen width.
    static AdSize AdaptiveFullWidth() { return {0, 0, true}; }
    bool operator==(const AdSize&) const = default;
};

// A banner on screen, in screen pixels with y growing upwards from the bottom edge
// (as the app's safe area and the interface layout).
struct AdRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const AdRect&) const = default;
};

struct BannerEvents {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
};

// A banner view is visible from its creation (it shows once it has loaded) until it
// is hidden; hidden views stay hidden until shown again. A view that has not loaded
// shows nothing.
class BannerView {
public:
    virtual ~BannerView() = default;
    BannerEvents events;

    virtual const std::string& adUnitId() const = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setPosition(AdPosition position) = 0;
    virtual void destroy() = 0;

    virtual bool loaded() const = 0;
    virtual bool visible() const = 0;  // shown, loaded and not destroyed
    virtual bool destroyed() const = 0;
    virtual AdPosition position() const = 0;
    virtual AdSize size() const = 0;  // adaptive: the size worked out for the screen
    // Where the banner sits now, inside the screen's safe area.
    virtual AdRect rect() const = 0;
};

// --- the service ---------------------------------------------------------------------

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the network. `done` runs once, later, with every adapter's state; a
    // second call before completion waits for the same completion, one after it is
    // answered on a later frame with the same states.
    virtual void initialize(std::function<void(const AdapterStatusMap&)> done) = 0;
    virtual bool initialized() const = 0;

    // The device's network reachability (the app's, see App::reachability).
    virtual bool online() const = 0;

    virtual void loadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  std::function<void(AdLoadResult<InterstitialAd>)> done) = 0;
    virtual void loadRewarded(const std::string& adUnitId, const AdRequest& request,
                              std::function<void(AdLoadResult<RewardedAd>)> done) = 0;
    virtual void loadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                          std::function<void(AdLoadResult<RewardedInterstitialAd>)> done) = 0;
    virtual void loadAppOpen(const std::string& adUnitId, AppOpenOrientation orientation,
                             const AdRequest& request, std::function<void(AdLoadResult<AppOpenAd>)> done) = 0;

    // A new banner view, not loaded yet; load() it with a request.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;

    // The network's published test ad units (used in test mode).
    virtual std::string testAdUnit(AdFormat format) const = 0;
};

// --- consent -------------------------------------------------------------------------

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* consentStatusName(ConsentStatus status);  // "Unknown", "Required", ...

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    // Hashed identifiers (32 hex digits) of the devices the debug geography applies to.
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
    const Living* owner = nullptr;  // as AdRequest::owner
};

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Puts the form on screen; `dismissed` runs once the player has answered it (with
    // no error) or when it could not be shown.
    virtual void show(std::function<void(std::optional<AdError>)> dismissed) = 0;
};

class ConsentService {
public:
    virtual ~ConsentService() = default;

    // Asks where the player is and what they have answered before; `done` runs later,
    // with an error when the update failed (offline, for one).
    virtual void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          std::function<void(std::optional<AdError>)> done) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual bool isConsentFormAvailable() const = 0;
    // Consent obtained or not required.
    virtual bool canRequestAds() const = 0;
    virtual void loadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done) = 0;
    // Forgets the answer given (for tests and the settings' reset).
    virtual void reset() = 0;
};

// The engine's services, made on first use (the local network and its consent service).
AdNetwork& adNetwork(Engine& engine);
ConsentService& consentService(Engine& engine);

}  // namespace furrow
