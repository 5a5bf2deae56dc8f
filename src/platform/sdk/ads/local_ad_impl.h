#pragma once
// Inside the local ad network: its state, the adverts it hands out and its overlay.
// Only the network's own sources include this.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/sdk/ads/local_ad_network.h"

namespace furrow {

class Object;
class Button;
class Text;

// A full-screen advert as the network keeps it; the objects handed to the game wrap it.
struct AdState {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string response;
    std::shared_ptr<Lifetime> owner;  // the request's owner, or null
    double loadedAt = 0;              // real time
    double countdown = 0;
    bool failToShow = false;
    bool shown = false;
    bool destroyed = false;
    AdReward reward;
};

struct BannerState;

// Ticks the advert on screen; enabled only while one is, so an idle network costs no frame work.
class AdOverlayDriver : public Component {
public:
    std::weak_ptr<LocalAdNetwork::Impl> network;
    void update() override;
};

struct LocalAdNetwork::Impl : std::enable_shared_from_this<LocalAdNetwork::Impl> {
    Engine* engine = nullptr;

    // --- initialisation
    bool initialized = false;
    bool initializing = false;
    AdapterStatusMap adapterStatus;
    std::vector<std::function<void(const AdapterStatusMap&)>> waiting;

    // --- random draws
    bool seeded = false;
    std::uint64_t rng = 0;
    double draw();  // 0 <= u < 1

    // --- script overrides
    std::optional<float> fillOverride;
    std::map<std::string, float> unitFillOverride;
    std::optional<float> latencyOverride;

    std::vector<AdRequestRecord> requests;
    std::uint64_t nextResponse = 1;

    // --- what is on screen
    struct Showing {
        std::shared_ptr<FullScreenAd> ad;  // kept alive while on screen
        AdState* state = nullptr;
        double openedAt = 0;  // real time
        bool opened = false;
        bool earned = false;
        std::function<void(const AdReward&)> onEarned;
    };
    std::optional<Showing> showing;
    std::vector<std::weak_ptr<BannerState>> banners;
    int nextBanner = 1;

    // --- consent
    ConsentStatus consent = ConsentStatus::Unknown;
    bool consentAnswered = false;
    bool personalised = false;
    bool formAvailable = false;
    bool inEea = false;
    bool consentRead = false;  // the answer kept in the data folder has been read
    void readConsent();
    void writeConsent();
    std::shared_ptr<Lifetime> consentOwner;
    std::function<void(std::optional<AdError>)> formDismissed;  // set while the form is on screen

    // --- the overlay (made on first use)
    Ref<Object> overlay;
    Ref<Object> bannerLayer, fullScreen, consentForm;
    Ref<Text> title, kindText, countdownText, closeLabel;
    Ref<Object> progress;
    Ref<Text> consentBody1, consentBody2, manageLabel;
    bool managePage = false;
    Ref<Button> closeButton, leaveButton, visitButton;
    Ref<AdOverlayDriver> driver;

    const LocalAdNetworkSettings* loadedSettings = nullptr;
    bool settingsLooked = false;
    LocalAdNetworkSettings defaults;
    const LocalAdNetworkSettings& settings();
    double now() const;
    // Runs `fn` `delay` real seconds from now, on a later frame, unless the network or
    // the owner has gone by then.
    void post(double delay, std::shared_ptr<Lifetime> owner, std::function<void()> fn);
    void record(AdFormat format, const std::string& adUnitId, const AdRequest& request);

    // The outcome of one load, drawn now: nullopt on fill.
    struct LoadPlan {
        double delay = 0;
        std::optional<AdError> error;
        double countdown = 0;
        bool failToShow = false;
    };
    LoadPlan plan(AdFormat format, const std::string& adUnitId);
    const AdUnitRule* rule(const std::string& adUnitId);

    // Full-screen shows.
    void show(std::shared_ptr<FullScreenAd> ad, AdState& state,
              std::function<void(const AdReward&)> onEarned);
    void open();
    void tick();  // every frame while an advert is on screen
    void close(bool early);
    void takeDown();
    void destroyAd(AdState& state);

    // Overlay.
    Object& ensureOverlay();
    void refreshOverlay();
    void layoutBanner(BannerState& banner);
    void showConsentForm(std::function<void(std::optional<AdError>)> dismissed);
    void answerForm(std::optional<bool> consent);
};

struct BannerState {
    std::weak_ptr<LocalAdNetwork::Impl> network;
    int number = 0;
    std::string adUnitId;
    AdSize requested;
    AdPosition position = AdPosition::Bottom;
    std::shared_ptr<Lifetime> owner;
    bool loading = false;
    bool loaded = false;
    bool shown = true;  // not hidden
    bool destroyed = false;
    bool impressed = false;
    std::uint64_t loadGeneration = 0;
    Ref<Object> view;
    BannerView* banner = nullptr;  // the game's object
};

// Micro-units a shown advert of that kind is said to earn.
inline std::int64_t adValueMicros(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return 1200;
        case AdFormat::Interstitial:
            return 25000;
        case AdFormat::Rewarded:
            return 40000;
        case AdFormat::RewardedInterstitial:
            return 32000;
        case AdFormat::AppOpen:
            return 15000;
    }
    return 0;
}

// The banner's size and place, in canvas units of the 1280x720 reference and in screen pixels.
struct BannerPlacement {
    float x = 0, y = 0, width = 0, height = 0;  // canvas units, y up from the safe area's bottom
    AdRect screen;
};
BannerPlacement placeBanner(AdSize size, AdPosition position, float safeX, float safeY, float safeWidth,
                            float safeHeight);
// The adaptive banner's height for a canvas of that width and height (canvas units).
int adaptiveBannerHeight(float canvasWidth, float canvasHeight);

}  // namespace furrow
