/*
 * Simulates an advert network and a consent service inside the game, settling loads from settings,
 * script overrides and seeded random draws. A full-screen load is logged by record, decided by
 * plan at the moment of the request, and delivered later by post, which drops the answer once the
 * network or the request's owner has gone. The advert given to the game carries its own AdState
 * and a weak link to the network, and showing it claims the single `showing` slot. Consent runs
 * beside this on the same Impl: an information update has to finish before a form can be loaded,
 * and the answer is read from a small JSON file.
 */
#include "platform/sdk/ads/local_ad_network.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/scene/assets.h"
#include "platform/scene/class_registry.h"
#include "platform/sdk/ads/local_ad_impl.h"

namespace furrow {

namespace {

constexpr const char* kNetworkDomain = "local-ad-network";
constexpr const char* kConsentDomain = "local-consent";
// The player's consent answer, kept in the data folder between runs.
constexpr const char* kConsentFile = "ad_consent.json";
// The request log keeps this many of the latest requests.
constexpr std::size_t kRequestLogLimit = 10000;

AdError networkError(AdErrorCode code, std::string message) {
    return {code, kNetworkDomain, std::move(message)};
}

std::string messageFor(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::InternalError:
            return "Internal error.";
        case AdErrorCode::InvalidRequest:
            return "Invalid request.";
        case AdErrorCode::NetworkError:
            return "Network error: the device is offline.";
        case AdErrorCode::NoFill:
            return "No fill.";
        case AdErrorCode::Timeout:
            return "Timeout: the network did not answer in time.";
        case AdErrorCode::AlreadyShown:
            return "The ad has already been shown.";
        case AdErrorCode::NotReady:
            return "The ad is not ready to be shown.";
        case AdErrorCode::FormUnavailable:
            return "No consent form is available.";
    }
    // Covers a value that matches no case; plan casts a number from an ad unit's rule to this
    // type.
    return "Internal error.";
}

// A null owner gives a null Lifetime, which post takes as "nobody to wait for", so the callback
// then depends on the network alone.
std::shared_ptr<Lifetime> lifeOf(const Living* owner) {
    return owner ? owner->lifetime() : nullptr;
}

// A full-screen advert as the game holds it.
template <class Base>
class LocalAd : public Base, public std::enable_shared_from_this<LocalAd<Base>> {
public:
    // The link to the network is weak, so an advert the game still holds never keeps the network
    // alive. Each method locks it first, and once the network has gone canShow is false and a show
    // does nothing, with no event raised.
    LocalAd(std::weak_ptr<LocalAdNetwork::Impl> network, AdState state)
        : network_(std::move(network)), state_(std::move(state)) {}

    AdFormat format() const override { return state_.format; }
    const std::string& adUnitId() const override { return state_.adUnitId; }
    // Mirrors the refusals in Impl::show except failToShow: an advert under such a rule says it
    // can be shown, and the game learns of the failure only through onFailedToOpen.
    bool canShow() const override {
        auto n = network_.lock();
        return n && !state_.destroyed && !state_.shown && !expiredNow() && !n->showing;
    }
    std::string responseInfo() const override { return state_.response; }
    // Goes through the network so that an advert on screen is also taken down. Without a network
    // there is no screen to clear, and marking the state is enough.
    void destroy() override {
        if (auto n = network_.lock())
            n->destroyAd(state_);
        else
            state_.destroyed = true;
    }
    bool destroyed() const override { return state_.destroyed; }

protected:
    // Only app open adverts age. The limit itself counts as expired: loaded at 100 with an expiry
    // of 60 seconds, the advert is good at 159.9 and expired at 160. An expiry of 0 means it is
    // expired on arrival.
    bool expiredNow() const {
        if (state_.format != AdFormat::AppOpen) return false;
        auto n = network_.lock();
        return n && n->now() - state_.loadedAt >= n->settings().appOpenExpirySeconds;
    }
    void showWith(std::function<void(const AdReward&)> onEarned) {
        // shared_from_this needs the advert to be held by a shared_ptr already, which
        // loadFullScreen ensures with make_shared. The network keeps that pointer while the advert
        // is on screen, so the reference to state_ passed here stays valid even if the game lets
        // go of its own.
        if (auto n = network_.lock()) n->show(this->shared_from_this(), state_, std::move(onEarned));
    }
    const AdState& state() const { return state_; }

private:
    std::weak_ptr<LocalAdNetwork::Impl> network_;
    AdState state_;
};

class LocalInterstitial final : public LocalAd<InterstitialAd> {
public:
    using LocalAd::LocalAd;
    void show() override { showWith(nullptr); }
};

class LocalRewarded final : public LocalAd<RewardedAd> {
public:
    using LocalAd::LocalAd;
    AdReward reward() const override { return state().reward; }
    void show(std::function<void(const AdReward&)> onEarned) override { showWith(std::move(onEarned)); }
};

class LocalRewardedInterstitial final : public LocalAd<RewardedInterstitialAd> {
public:
    using LocalAd::LocalAd;
    AdReward reward() const override { return state().reward; }
    void show(std::function<void(const AdReward&)> onEarned) override { showWith(std::move(onEarned)); }
};

class LocalAppOpen final : public LocalAd<AppOpenAd> {
public:
    using LocalAd::LocalAd;
    bool expired() const override { return expiredNow(); }
    void show() override { showWith(nullptr); }
};

class LocalConsentForm final : public ConsentForm {
public:
    explicit LocalConsentForm(std::weak_ptr<LocalAdNetwork::Impl> network) : network_(std::move(network)) {}
    // A set formDismissed means a form is on screen, so a second show is refused with NotReady.
    // The refusal is posted instead of called here, so the caller never gets its callback from
    // inside its own show call.
    void show(std::function<void(std::optional<AdError>)> dismissed) override {
        auto n = network_.lock();
        if (!n) return;
        if (n->formDismissed) {
            n->post(0, n->consentOwner, [dismissed] {
                if (dismissed)
                    dismissed(AdError{AdErrorCode::NotReady, kConsentDomain,
                                      "A consent form is already on screen."});
            });
            return;
        }
        n->showConsentForm(std::move(dismissed));
    }

private:
    std::weak_ptr<LocalAdNetwork::Impl> network_;
};

}  // namespace

// --- names ---------------------------------------------------------------------------

std::string AdError::text() const {
    return "Code: " + std::to_string(static_cast<int>(code)) + ", Domain: " + domain +
           ", Message: " + message;
}

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded-interstitial";
        case AdFormat::AppOpen:
            return "app-open";
    }
    return "banner";
}

const char* adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "Bottom";
}

const char* consentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

// --- settings ------------------------------------------------------------------------

namespace {
// A share of loads, and a time in seconds: what the rules file may state.
const NumberLimits kShare{0, 1, {}};
const NumberLimits kSeconds{0, std::numeric_limits<double>::infinity(), {}};
// An ad unit's rule may say -1 to keep the network's value.
constexpr double kKeep = -1;
const NumberLimits kUnitShare{0, 1, kKeep};
const NumberLimits kUnitSeconds{0, std::numeric_limits<double>::infinity(), kKeep};
// The top of the range is FormUnavailable, and plan clamps to the same value. An error code
// numbered above it would need both places changed before a rule could ask for it.
const NumberLimits kUnitErrorCode{0, static_cast<double>(AdErrorCode::FormUnavailable), kKeep};
}  // namespace

// The limits built with kKeep let -1 through for the numeric fields. plan tests each of them with
// >= 0, so a negative number leaves the network's own value in force, while 0 is a real setting: a
// fillRate of 0 means the unit never fills.
void AdUnitRule::describe(StructFields<AdUnitRule>& s) {
    s.field("adUnitId", &AdUnitRule::adUnitId)
        .field("fillRate", &AdUnitRule::fillRate, kUnitShare)
        .field("latencySeconds", &AdUnitRule::latencySeconds, kUnitSeconds)
        .field("countdownSeconds", &AdUnitRule::countdownSeconds, kUnitSeconds)
        .field("errorCode", &AdUnitRule::errorCode, kUnitErrorCode)
        .field("failToShow", &AdUnitRule::failToShow);
}

void AdapterRule::describe(StructFields<AdapterRule>& s) {
    s.field("name", &AdapterRule::name).field("ready", &AdapterRule::ready);
}

void LocalAdNetworkSettings::describe(ClassBuilder<LocalAdNetworkSettings>& c) {
    c.field("initializeSeconds", &LocalAdNetworkSettings::initializeSeconds, kSeconds)
        .field("adapters", &LocalAdNetworkSettings::adapters)
        .field("fillRate", &LocalAdNetworkSettings::fillRate, kShare)
        .field("latencySeconds", &LocalAdNetworkSettings::latencySeconds, kSeconds)
        .field("latencyJitterSeconds", &LocalAdNetworkSettings::latencyJitterSeconds, kSeconds)
        .field("timeoutSeconds", &LocalAdNetworkSettings::timeoutSeconds, kSeconds)
        .field("interstitialCountdownSeconds", &LocalAdNetworkSettings::interstitialCountdownSeconds,
               kSeconds)
        .field("rewardedCountdownSeconds", &LocalAdNetworkSettings::rewardedCountdownSeconds, kSeconds)
        .field("appOpenCountdownSeconds", &LocalAdNetworkSettings::appOpenCountdownSeconds, kSeconds)
        .field("appOpenExpirySeconds", &LocalAdNetworkSettings::appOpenExpirySeconds, kSeconds)
        .field("autoCloseSeconds", &LocalAdNetworkSettings::autoCloseSeconds, kSeconds)
        .field("seed", &LocalAdNetworkSettings::seed)
        .field("units", &LocalAdNetworkSettings::units)
        .field("consentRegion", &LocalAdNetworkSettings::consentRegion)
        .field("consentFormAvailable", &LocalAdNetworkSettings::consentFormAvailable)
        .field("deviceHashedId", &LocalAdNetworkSettings::deviceHashedId)
        .field("consentSeconds", &LocalAdNetworkSettings::consentSeconds, kSeconds);
}

// --- the network's machinery -----------------------------------------------------------

const LocalAdNetworkSettings& LocalAdNetwork::Impl::settings() {
    // The asset is looked up once, and not before an engine is known. Until then callers get the
    // defaults without using up the lookup; after a lookup that found nothing the defaults stay
    // for good.
    if (!settingsLooked && engine) {
        settingsLooked = true;
        loadedSettings = engine->assets().load<LocalAdNetworkSettings>("LocalAdNetworkSettings");
    }
    return loadedSettings ? *loadedSettings : defaults;
}

double LocalAdNetwork::Impl::now() const {
    return engine ? engine->time().realTime() : 0;
}

double LocalAdNetwork::Impl::draw() {
    // Seeding waits for the first draw because the seed comes from the settings, which need the
    // engine. Changing the seed after that has no effect on the running sequence.
    if (!seeded) {
        seeded = true;
        rng =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(settings().seed)) * 0x9E3779B97F4A7C15ull +
            1;
    }
    // splitmix64: the same sequence on every machine for the same seed.
    std::uint64_t z = (rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits are kept, as many as a double holds exactly, and divided by 2^53. The
    // largest result is (2^53 - 1) / 2^53, so 1 is never returned, and plan relies on that for a
    // fill rate of 1.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

// A delay of 0 still goes through the scheduler, so callers can finish their own work before `fn`
// runs. The real clock is used, which matches now(). With no engine the call is dropped and `fn`
// never runs.
void LocalAdNetwork::Impl::post(double delay, std::shared_ptr<Lifetime> owner, std::function<void()> fn) {
    if (!engine) return;
    std::weak_ptr<Impl> self = weak_from_this();
    engine->scheduler().call(nullptr, {}, Clock::Real, std::max(0.0, delay), 0,
                             [self, owner = std::move(owner), fn = std::move(fn)] {
                                 // Callbacks in this file capture a raw `this`, and this test is
                                 // what makes that valid: the weak pointer does not hold the
                                 // network, and `fn` is skipped once it has gone. The owner is
                                 // tested here too, at the time of firing, since it may die during
                                 // the delay.
                                 if (self.expired()) return;
                                 if (owner && !owner->alive) return;
                                 fn();
                             });
}

void LocalAdNetwork::Impl::record(AdFormat format, const std::string& adUnitId, const AdRequest& request) {
    // At the limit the oldest entry is dropped before the new one goes in, so the log stays in
    // request order and never exceeds 10000.
    if (requests.size() >= kRequestLogLimit) requests.erase(requests.begin());
    requests.push_back({format, adUnitId, request.extras, now()});
}

// The first matching unit wins, so a later duplicate is ignored. The pointer leads into the
// settings' own list and is meant for use straight away; null means the unit has no rule.
const AdUnitRule* LocalAdNetwork::Impl::rule(const std::string& adUnitId) {
    for (const AdUnitRule& r : settings().units)
        if (r.adUnitId == adUnitId) return &r;
    return nullptr;
}

// Everything is decided when the load is requested, not when it is answered. Going offline or
// changing an override during the delay therefore leaves a pending load as it was.
LocalAdNetwork::Impl::LoadPlan LocalAdNetwork::Impl::plan(AdFormat format, const std::string& adUnitId) {
    const LocalAdNetworkSettings& s = settings();
    const AdUnitRule* r = rule(adUnitId);
    // Both draws are made for every load, so one load's outcome never shifts the next one's.
    const double uLatency = draw(), uFill = draw();
    LoadPlan p;
    switch (format) {
        case AdFormat::Rewarded:
        case AdFormat::RewardedInterstitial:
            p.countdown = s.rewardedCountdownSeconds;
            break;
        case AdFormat::AppOpen:
            p.countdown = s.appOpenCountdownSeconds;
            break;
        default:
            p.countdown = s.interstitialCountdownSeconds;
            break;
    }
    if (r && r->countdownSeconds >= 0) p.countdown = r->countdownSeconds;
    p.countdown = std::max(0.0, p.countdown);
    p.failToShow = r && r->failToShow;

    // Later lines override earlier ones: the network's latency plus jitter, then the unit's rule,
    // then the script. With a latency of 1, a jitter of 0.5 and a draw of 0.4 the load takes 1.2
    // seconds. A rule or override replaces the whole sum, jitter included. An infinite or NaN
    // result becomes 0, so the load is still answered.
    double latency = s.latencySeconds + s.latencyJitterSeconds * uLatency;
    if (r && r->latencySeconds >= 0) latency = r->latencySeconds;
    if (latencyOverride) latency = *latencyOverride;
    if (!std::isfinite(latency) || latency < 0) latency = 0;

    // The same order holds for fill, with the script's rate for one unit above its rate for all.
    // With 0.8 in the settings, 0.5 in the rule and an override of 0 for all units, a unit
    // override of 1 still makes that unit fill.
    double fill = s.fillRate;
    if (r && r->fillRate >= 0) fill = r->fillRate;
    if (fillOverride) fill = *fillOverride;
    if (auto it = unitFillOverride.find(adUnitId); it != unitFillOverride.end()) fill = it->second;

    p.delay = latency;
    // The order of these tests decides which error is reported when several apply. Being offline
    // comes first and answers within 0.1 seconds, whatever the latency. Then come an empty
    // identifier, a rule's forced error, the timeout and last the fill draw, so a fill rate of 1
    // cannot hide any of the others.
    if (!engine || engine->app().reachability() == Reachability::NotReachable) {
        p.delay = std::min(latency, 0.1);
        p.error = networkError(AdErrorCode::NetworkError, messageFor(AdErrorCode::NetworkError));
    } else if (adUnitId.empty()) {
        p.error =
            networkError(AdErrorCode::InvalidRequest, "Invalid request: the ad unit identifier is empty.");
    } else if (r && r->errorCode >= 0) {
        const int code = std::min(r->errorCode, static_cast<int>(AdErrorCode::FormUnavailable));
        p.error = networkError(static_cast<AdErrorCode>(code), messageFor(static_cast<AdErrorCode>(code)));
    } else if (s.timeoutSeconds > 0 && latency > s.timeoutSeconds) {
        p.delay = s.timeoutSeconds;
        p.error = networkError(AdErrorCode::Timeout, messageFor(AdErrorCode::Timeout));
    } else if (!(uFill < fill)) {
        p.error = networkError(AdErrorCode::NoFill, messageFor(AdErrorCode::NoFill));
    }
    return p;
}

void LocalAdNetwork::Impl::show(std::shared_ptr<FullScreenAd> ad, AdState& state,
                                std::function<void(const AdReward&)> onEarned) {
    // The first reason that applies is the one reported, so a destroyed advert says so even if it
    // was shown as well. A refused advert keeps `shown` false: one turned away because the screen
    // was busy can be shown later.
    std::optional<AdError> refused;
    if (state.destroyed)
        refused = networkError(AdErrorCode::NotReady, "The ad was destroyed.");
    else if (state.shown)
        refused = networkError(AdErrorCode::AlreadyShown, messageFor(AdErrorCode::AlreadyShown));
    else if (state.format == AdFormat::AppOpen && now() - state.loadedAt >= settings().appOpenExpirySeconds)
        refused = networkError(AdErrorCode::NotReady, "The app open ad has expired.");
    else if (showing)
        refused = networkError(AdErrorCode::NotReady, "Another ad is on screen.");
    else if (state.failToShow)
        refused = networkError(AdErrorCode::InternalError, "The ad could not be shown.");
    if (refused) {
        // The callback holds the advert, so the event still reaches the game if it drops its own
        // pointer right after the call. The handler is read when the event fires, so one set just
        // after show is still used.
        post(0, state.owner, [ad, error = *refused] {
            if (ad->events.onFailedToOpen) ad->events.onFailedToOpen(error);
        });
        return;
    }
    state.shown = true;
    // The screen is taken now, so a second show in the same frame is refused.
    showing = Showing{ad, &state, now(), false, false, std::move(onEarned)};
    // Opening waits for a later frame. By then the advert may have been destroyed and the slot
    // emptied or given to another, so the slot must still hold this same advert before anything
    // opens.
    post(0, nullptr, [this, ad] {
        if (!showing || showing->ad != ad) return;
        open();
    });
}

void LocalAdNetwork::Impl::destroyAd(AdState& state) {
    state.destroyed = true;
    // Adverts are told apart by the address of their state, so destroying one that is merely
    // loaded leaves the one on screen alone.
    if (showing && showing->state == &state) takeDown();
}

// --- the consent answer on disk ------------------------------------------------------------

void LocalAdNetwork::Impl::readConsent() {
    if (consentRead || !engine) return;
    // Set before the file is looked at, so a missing or unreadable file is not tried again. It
    // also keeps a later read from overwriting an answer given during this run.
    consentRead = true;
    const std::filesystem::path file = engine->app().dataFolder() / kConsentFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file);
    // Parsing with exceptions off turns bad text into a discarded value, which is not an object
    // and so fails the next test. The boolean checks come before get<bool>, which would throw on
    // another type.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("answered") || !j["answered"].is_boolean() ||
        !j.contains("personalised") || !j["personalised"].is_boolean()) {
        engine->log().error(std::string("ads: ") + file.generic_string() +
                            " is not a consent answer; the player will be asked again");
        return;
    }
    consentAnswered = j["answered"].get<bool>();
    // Permission counts only together with an answer: a file saying answered false and
    // personalised true gives no permission.
    personalised = consentAnswered && j["personalised"].get<bool>();
}

void LocalAdNetwork::Impl::writeConsent() {
    if (!engine) return;
    const std::filesystem::path folder = engine->app().dataFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kConsentFile,
                                part = folder / (std::string(kConsentFile) + ".part");
    {
        std::ofstream out(part, std::ios::trunc);
        out << nlohmann::json{{"answered", consentAnswered}, {"personalised", personalised}}.dump() << "\n";
        if (!out.flush()) {
            engine->log().error("ads: the consent answer could not be written to " + part.generic_string());
            return;
        }
    }
    // Replaced whole, so a crash mid-write never leaves half an answer.
    std::filesystem::rename(part, file, ec);
    if (ec)
        engine->log().error("ads: the consent answer could not be kept in " + file.generic_string() + ": " +
                            ec.message());
}

// --- the service -----------------------------------------------------------------------

LocalAdNetwork& LocalAdNetwork::of(Engine& engine) {
    // adNetwork and consentService both come through here and get the same object, so adverts and
    // consent share one state. The engine is set on each call, before the caller can reach
    // settings, clock or scheduler.
    LocalAdNetwork& n = engine.instances().state<LocalAdNetwork>();
    n.impl_->engine = &engine;
    return n;
}

LocalAdNetwork::LocalAdNetwork() : impl_(std::make_shared<Impl>()) {}
LocalAdNetwork::~LocalAdNetwork() = default;

AdNetwork& adNetwork(Engine& engine) {
    return LocalAdNetwork::of(engine);
}

ConsentService& consentService(Engine& engine) {
    return LocalAdNetwork::of(engine);
}

// Callers that arrive while initialisation is running are queued and answered together with the
// first. After it has finished, a call gets the stored statuses on a later frame and nothing is
// worked out again.
void LocalAdNetwork::initialize(std::function<void(const AdapterStatusMap&)> done) {
    Impl& n = *impl_;
    if (n.initialized) {
        n.post(0, nullptr, [this, done] {
            if (done) done(impl_->adapterStatus);
        });
        return;
    }
    if (done) n.waiting.push_back(std::move(done));
    if (n.initializing) return;
    n.initializing = true;
    const LocalAdNetworkSettings& s = n.settings();
    n.post(std::max(0.0f, s.initializeSeconds), nullptr, [this] {
        Impl& m = *impl_;
        const bool reachable = online();
        m.adapterStatus.clear();
        for (const AdapterRule& a : m.settings().adapters) {
            AdapterStatus st;
            st.name = a.name;
            // Being offline does not fail initialisation, it only leaves the adapters NotReady. An
            // adapter whose rule is not ready is described as switched off even when the network
            // is also unreachable.
            st.state = a.ready && reachable ? AdapterState::Ready : AdapterState::NotReady;
            st.description = !a.ready    ? "The adapter is switched off."
                             : reachable ? ""
                                         : "No network connection.";
            st.latencySeconds = m.settings().initializeSeconds;
            m.adapterStatus.push_back(st);
        }
        // The flags change and the list is moved out before any callback runs. A callback that
        // calls initialize again then takes the finished path and cannot alter the list being
        // walked.
        m.initialized = true;
        m.initializing = false;
        auto waiting = std::move(m.waiting);
        m.waiting.clear();
        for (auto& w : waiting) w(m.adapterStatus);
    });
}

bool LocalAdNetwork::initialized() const {
    return impl_->initialized;
}

bool LocalAdNetwork::online() const {
    return impl_->engine && impl_->engine->app().reachability() != Reachability::NotReachable;
}

namespace {

// One load of a full-screen advert of type Ad (made as Made).
template <class Made, class Ad>
void loadFullScreen(const std::shared_ptr<LocalAdNetwork::Impl>& n, AdFormat format,
                    const std::string& adUnitId, const AdRequest& request,
                    std::function<void(AdLoadResult<Ad>)> done) {
    // Logged before the outcome is known, so loads that fail appear among the requests too.
    n->record(format, adUnitId, request);
    LocalAdNetwork::Impl::LoadPlan p = n->plan(format, adUnitId);
    std::shared_ptr<Lifetime> owner = lifeOf(request.owner);
    std::weak_ptr<LocalAdNetwork::Impl> weak = n;
    n->post(p.delay, owner, [weak, format, adUnitId, p, owner, done = std::move(done)] {
        auto net = weak.lock();
        AdLoadResult<Ad> result;
        if (p.error || !net) {
            result.error =
                p.error ? *p.error
                        : networkError(AdErrorCode::InternalError, messageFor(AdErrorCode::InternalError));
        } else {
            AdState st;
            st.format = format;
            st.adUnitId = adUnitId;
            // Response numbers are taken on delivery and only by loads that fill, so they follow
            // the order in which adverts arrive, not the order of the requests.
            st.response = "LocalNetwork response " + std::to_string(net->nextResponse++) + " (" +
                          adFormatName(format) + ", ad unit " + adUnitId + ")";
            st.owner = owner;
            // Age is counted from delivery, so a slow load does not shorten an app open advert's
            // life.
            st.loadedAt = net->now();
            st.countdown = p.countdown;
            st.failToShow = p.failToShow;
            st.reward = {"coins", 1};
            result.ad = std::make_shared<Made>(weak, std::move(st));
        }
        if (done) done(std::move(result));
    });
}

}  // namespace

void LocalAdNetwork::loadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                      std::function<void(AdLoadResult<InterstitialAd>)> done) {
    loadFullScreen<LocalInterstitial>(impl_, AdFormat::Interstitial, adUnitId, request, std::move(done));
}

void LocalAdNetwork::loadRewarded(const std::string& adUnitId, const AdRequest& request,
                                  std::function<void(AdLoadResult<RewardedAd>)> done) {
    loadFullScreen<LocalRewarded>(impl_, AdFormat::Rewarded, adUnitId, request, std::move(done));
}

void LocalAdNetwork::loadRewardedInterstitial(
    const std::string& adUnitId, const AdRequest& request,
    std::function<void(AdLoadResult<RewardedInterstitialAd>)> done) {
    loadFullScreen<LocalRewardedInterstitial>(impl_, AdFormat::RewardedInterstitial, adUnitId, request,
                                              std::move(done));
}

void LocalAdNetwork::loadAppOpen(const std::string& adUnitId, AppOpenOrientation /*orientation*/,
                                 const AdRequest& request,
                                 std::function<void(AdLoadResult<AppOpenAd>)> done) {
    // The advert screen fills whatever the screen is; the orientation only goes with the request.
    loadFullScreen<LocalAppOpen>(impl_, AdFormat::AppOpen, adUnitId, request, std::move(done));
}

std::string LocalAdNetwork::testAdUnit(AdFormat format) const {
    // For example "local-test/rewarded". The name is an ordinary unit identifier to plan, so rules
    // and overrides can be set for it.
    return std::string("local-test/") + adFormatName(format);
}

// --- consent ---------------------------------------------------------------------------

void LocalAdNetwork::requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              std::function<void(std::optional<AdError>)> done) {
    Impl& n = *impl_;
    std::shared_ptr<Lifetime> owner = lifeOf(parameters.owner);
    n.consentOwner = owner;
    const LocalAdNetworkSettings& s = n.settings();
    // The debug geography is honoured only when the settings name a device id and the game lists
    // that same id. Otherwise it is treated as Disabled and the region in the settings decides.
    const bool listed = !s.deviceHashedId.empty() &&
                        std::find(parameters.debugSettings.testDeviceHashedIds.begin(),
                                  parameters.debugSettings.testDeviceHashedIds.end(),
                                  s.deviceHashedId) != parameters.debugSettings.testDeviceHashedIds.end();
    const DebugGeography geography = listed ? parameters.debugSettings.geography : DebugGeography::Disabled;
    n.post(std::max(0.0f, s.consentSeconds), owner, [this, geography, done = std::move(done)] {
        Impl& m = *impl_;
        // An update that fails offline leaves the earlier status and form availability as they
        // were.
        if (!online()) {
            if (done)
                done(AdError{AdErrorCode::NetworkError, kConsentDomain,
                             messageFor(AdErrorCode::NetworkError)});
            return;
        }
        // The stored answer has to be read before the status is chosen, since it separates
        // Obtained from Required.
        m.readConsent();
        const LocalAdNetworkSettings& st = m.settings();
        // A listed device set to EEA counts as inside whatever the settings say, and one set to a
        // geography other than EEA or Disabled counts as outside. Obtained means only that the
        // player answered: an answer of no to personalised adverts still gives Obtained, with
        // personalisedAdsAllowed false.
        m.inEea = geography == DebugGeography::EEA ||
                  (geography == DebugGeography::Disabled && st.consentRegion == "EEA");
        m.formAvailable = st.consentFormAvailable;
        m.consent = !m.inEea            ? ConsentStatus::NotRequired
                    : m.consentAnswered ? ConsentStatus::Obtained
                                        : ConsentStatus::Required;
        if (done) done(std::nullopt);
    });
}

ConsentStatus LocalAdNetwork::consentStatus() const {
    return impl_->consent;
}

bool LocalAdNetwork::isConsentFormAvailable() const {
    return impl_->consent != ConsentStatus::Unknown && impl_->formAvailable;
}

bool LocalAdNetwork::canRequestAds() const {
    // False until an update has succeeded, because the status starts as Unknown. The full-screen
    // loads do not consult this, so honouring it is up to the caller.
    return impl_->consent == ConsentStatus::Obtained || impl_->consent == ConsentStatus::NotRequired;
}

void LocalAdNetwork::loadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done) {
    Impl& n = *impl_;
    std::weak_ptr<Impl> weak = impl_;
    // The owner is the one given to the latest consent update, as this call has none of its own.
    // The checks run after the delay, so an update that finishes in the meantime still counts.
    n.post(std::max(0.0f, n.settings().consentSeconds), n.consentOwner, [this, weak, done = std::move(done)] {
        Impl& m = *impl_;
        std::optional<AdError> error;
        if (!online())
            error = AdError{AdErrorCode::NetworkError, kConsentDomain, messageFor(AdErrorCode::NetworkError)};
        else if (m.consent == ConsentStatus::Unknown)
            error = AdError{AdErrorCode::InternalError, kConsentDomain,
                            "The consent information has not been updated yet."};
        else if (!m.formAvailable)
            error = AdError{AdErrorCode::FormUnavailable, kConsentDomain,
                            messageFor(AdErrorCode::FormUnavailable)};
        if (!done) return;
        if (error)
            done(nullptr, error);
        else
            done(std::make_shared<LocalConsentForm>(weak), std::nullopt);
    });
}

void LocalAdNetwork::reset() {
    Impl& n = *impl_;
    n.consent = ConsentStatus::Unknown;
    n.consentAnswered = false;
    n.personalised = false;
    n.formAvailable = false;
    // Marked as read so that the next update does not go back to the disk: the player counts as
    // not having answered for the rest of this run even if the file could not be removed.
    n.consentRead = true;
    if (n.engine) {
        std::error_code ec;
        std::filesystem::remove(n.engine->app().dataFolder() / kConsentFile, ec);
    }
}

bool LocalAdNetwork::personalisedAdsAllowed() const {
    return impl_->personalised;
}

// --- controls ----------------------------------------------------------------------------

void LocalAdNetwork::setOffline(bool offline) {
    // Changes the app's own reachability, so anything else that asks the app sees it as well.
    // Loads already under way keep their outcome, while initialisation and consent calls look
    // again when their delay ends.
    if (impl_->engine)
        impl_->engine->app().setReachability(offline ? Reachability::NotReachable
                                                     : Reachability::ViaLocalArea);
}

const std::vector<AdRequestRecord>& LocalAdNetwork::requests() const {
    return impl_->requests;
}

void LocalAdNetwork::clearRequests() {
    impl_->requests.clear();
}

void LocalAdNetwork::setFillRate(float rate) {
    impl_->fillOverride = std::clamp(rate, 0.0f, 1.0f);
}

void LocalAdNetwork::setFillRate(const std::string& adUnitId, float rate) {
    impl_->unitFillOverride[adUnitId] = std::clamp(rate, 0.0f, 1.0f);
}

void LocalAdNetwork::setLatency(float seconds) {
    impl_->latencyOverride = std::max(0.0f, seconds);
}

void LocalAdNetwork::clearOverrides() {
    impl_->fillOverride.reset();
    impl_->unitFillOverride.clear();
    impl_->latencyOverride.reset();
}

bool LocalAdNetwork::showingFullScreen() const {
    // The slot is taken as soon as show accepts an advert, but this stays false until it has
    // opened. In between, canShow is already false for the other adverts.
    return impl_->showing && impl_->showing->opened;
}

AdFormat LocalAdNetwork::fullScreenFormat() const {
    return showingFullScreen() ? impl_->showing->state->format : AdFormat::Interstitial;
}

double LocalAdNetwork::countdownLeft() const {
    const Impl& n = *impl_;
    if (!showingFullScreen()) return 0;
    // Opened at 100 with a countdown of 5, it gives 2 at 103 and 0 from 105 on. The state pointer
    // is valid here because the slot also holds the advert that contains it.
    return std::max(0.0, n.showing->state->countdown - (n.now() - n.showing->openedAt));
}

}  // namespace furrow
