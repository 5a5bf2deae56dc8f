// Commands over the local ad network: the device's connection, how adverts fill, and
// checks on the adverts shown and the requests sent.
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/script/script_commands.h"
#include "platform/engine/engine.h"
#include "platform/sdk/ads/local_ad_network.h"

namespace furrow {

namespace {

using P = ParamKind;

// The word for an empty screen. It is accepted as a FORMAT and also returned by onScreen, so a
// script expects or waits for no advert through the same string comparison as for a format.
constexpr const char* kNone = "none";

// These spellings have to agree with adFormatName, because the words accepted here are later
// compared with its result. A word that differed would pass the check and then match no advert or
// request. showTestAdvert compares against the same words too.
const char* formats[] = {"interstitial", "rewarded", "rewarded-interstitial", "app-open"};

// The comparison is exact, so "Rewarded" is refused while "rewarded" passes. The text in why is
// written on failure only.
bool knownFormat(ScriptArgs& args, std::string& why) {
    const std::string& f = args[0].text;
    if (f == kNone) return true;
    for (const char* name : formats)
        if (f == name) return true;
    why = "FORMAT: expected interstitial, rewarded, rewarded-interstitial, app-open or none, got " +
          inQuotes(f);
    return false;
}

// The format is asked for only while something is showing, so what fullScreenFormat returns on an
// empty screen does not matter.
std::string onScreen(LocalAdNetwork& n) {
    return n.showingFullScreen() ? adFormatName(n.fullScreenFormat()) : kNone;
}

// What the script's own adverts need to live on through the run.
struct ScriptAdverts {
    // The commands here only append to these lists. Each entry shares ownership, so an advert,
    // banner or form stays alive after the command that made it has returned, for as long as the
    // engine keeps this state.
    std::vector<std::shared_ptr<FullScreenAd>> adverts;
    std::vector<std::shared_ptr<BannerView>> banners;
    std::vector<std::shared_ptr<ConsentForm>> forms;
};

// Compares against adPositionName, so the spellings live in one place. When no position matches,
// out keeps the value it had; callers must test the result or set out beforehand.
bool positionFromName(const std::string& name, AdPosition& out) {
    for (AdPosition p : {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
                         AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center})
        if (name == adPositionName(p)) {
            out = p;
            return true;
        }
    return false;
}

// As with positionFromName, out is left alone on an unknown word. The names are matched literally:
// "320x50" is read, "320 x 50" is not.
bool sizeFromName(const std::string& name, AdSize& out) {
    if (name == "320x50")
        out = AdSize::Banner();
    else if (name == "300x250")
        out = AdSize::MediumRectangle();
    else if (name == "adaptive")
        out = AdSize::AdaptiveFullWidth();
    else
        return false;
    return true;
}

// Only tests the words: the parsed position and size are dropped, and ad-banner parses them again
// when it runs. POSITION is tested first, so when both words are wrong the message speaks of
// POSITION alone.
bool knownBanner(ScriptArgs& args, std::string& why) {
    AdPosition p;
    AdSize s;
    if (!positionFromName(args[0].text, p)) {
        why = "POSITION: expected Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight or Center, got " +
              inQuotes(args[0].text);
        return false;
    }
    if (!sizeFromName(args[1].text, s)) {
        why = "SIZE: expected 320x50, 300x250 or adaptive, got " + inQuotes(args[1].text);
        return false;
    }
    return true;
}

// The four loadable formats, without "none", since that names nothing to load. For an unknown word
// knownFormat has already written a why that offers "none"; it is overwritten here so that the
// message lists only what ad-show takes.
bool fullScreenFormat(ScriptArgs& args, std::string& why) {
    if (args[0].text != kNone && knownFormat(args, why)) return true;
    why = "FORMAT: expected interstitial, rewarded, rewarded-interstitial or app-open, got " +
          inQuotes(args[0].text);
    return false;
}

// Loads a test advert of that kind and shows it once it has loaded. The answer may come
// after the wait has given up, so what it fills lives on its own.
bool showTestAdvert(ScriptContext& c, const std::string& format) {
    LocalAdNetwork& n = LocalAdNetwork::of(c.engine);
    struct Answer {
        bool answered = false;
        std::shared_ptr<FullScreenAd> ad;
        std::string error;
    };
    // Shared with the callback, which captures the pointer by value. Capturing a local by
    // reference would leave a late callback writing into a stack frame that is gone.
    auto answer = std::make_shared<Answer>();
    // Generic because the four load calls take callbacks with result types of their own. Each
    // result's advert is stored as the common FullScreenAd base, which lets the code below treat
    // them alike until the moment of showing.
    auto done = [answer](auto result) {
        answer->answered = true;
        answer->ad = result.ad;
        if (result.error) answer->error = result.error->text();
    };
    AdRequest request;
    if (format == "interstitial")
        n.loadInterstitial(n.testAdUnit(AdFormat::Interstitial), request, done);
    else if (format == "rewarded")
        n.loadRewarded(n.testAdUnit(AdFormat::Rewarded), request, done);
    else if (format == "rewarded-interstitial")
        n.loadRewardedInterstitial(n.testAdUnit(AdFormat::RewardedInterstitial), request, done);
    else
        n.loadAppOpen(n.testAdUnit(AdFormat::AppOpen), AppOpenOrientation::LandscapeLeft, request, done);
    // The wait ends as soon as the callback has run, whether the load worked or not. The 10 s
    // limit therefore covers only a missing answer; a load that failed is reported by the next
    // test with its own error text.
    if (!c.waitReal([&] { return answer->answered; }, 10))
        return c.fail("the advert did not load within 10 real s");
    std::shared_ptr<FullScreenAd> ad = answer->ad;
    if (!ad) return c.fail("the advert did not load: " + answer->error);
    // Stored before it is shown, because ad and answer are local and would otherwise drop their
    // references when the function returns.
    c.engine.instances().state<ScriptAdverts>().adverts.push_back(ad);
    // The type of the object that came back picks the call, not the format word, since each kind
    // has its own show.
    if (auto* i = dynamic_cast<InterstitialAd*>(ad.get()))
        i->show();
    else if (auto* r = dynamic_cast<RewardedAd*>(ad.get()))
        r->show(nullptr);
    else if (auto* o = dynamic_cast<AppOpenAd*>(ad.get()))
        o->show();
    // What is on screen is not checked here; expect-ad and wait-until-ad do that.
    return true;
}

// Updates the consent information and shows the form once it has loaded.
bool showConsentForm(ScriptContext& c) {
    LocalAdNetwork& n = LocalAdNetwork::of(c.engine);
    // One record serves both steps, so each step has its own flag. The error is shared: the second
    // callback overwrites what the first one left.
    struct Answer {
        bool updated = false, loaded = false;
        std::optional<AdError> error;
        std::shared_ptr<ConsentForm> form;
    };
    auto answer = std::make_shared<Answer>();
    n.requestConsentInfoUpdate({}, [answer](std::optional<AdError> e) {
        answer->error = e;
        answer->updated = true;
    });
    // The form is requested only after the update has answered without an error, so the two steps
    // never overlap. Each wait has its own 10 s, which makes about 20 s the longest this command
    // waits.
    if (!c.waitReal([&] { return answer->updated; }, 10)) return c.fail("the consent update did not answer");
    if (answer->error) return c.fail("the consent update failed: " + answer->error->text());
    n.loadConsentForm([answer](std::shared_ptr<ConsentForm> f, std::optional<AdError> e) {
        answer->form = f;
        answer->error = e;
        answer->loaded = true;
    });
    if (!c.waitReal([&] { return answer->loaded; }, 10)) return c.fail("the consent form did not load");
    // The form decides, not the error: a form that arrives together with an error is still shown.
    // With neither, the message simply ends after the colon.
    if (!answer->form)
        return c.fail("the consent form did not load: " +
                      (answer->error ? answer->error->text() : std::string()));
    // Kept before show is called, for the same reason as an advert: answer is local to this
    // function and its callbacks.
    c.engine.instances().state<ScriptAdverts>().forms.push_back(answer->form);
    answer->form->show(nullptr);
    return true;
}

// "banner" or one of the full-screen formats.
bool knownRequestFormat(ScriptArgs& args, std::string& why) {
    // Tests the second word, since the first is the count. Leaving it out is valid and means
    // requests of every format. "none" is refused here, because a request always has a format.
    if (!args[1].given || args[1].text == adFormatName(AdFormat::Banner)) return true;
    for (const char* name : formats)
        if (args[1].text == name) return true;
    why = "FORMAT: expected banner, interstitial, rewarded, rewarded-interstitial or app-open, got " +
          inQuotes(args[1].text);
    return false;
}

}  // namespace

// Each row gives the command's word, its parameters (name, kind, whether it may be left out,
// allowed range), the action and, in some rows, a check of the words that explains a refusal in
// why. An action returns true on success, otherwise the result of c.fail with a message for the
// script's author.
std::vector<ScriptCommand> scriptAdCommands() {
    return {
        {"offline",
         {},
         [](ScriptContext& c, const ScriptArgs&) {
             LocalAdNetwork::of(c.engine).setOffline(true);
             return true;
         }},
        {"online",
         {},
         [](ScriptContext& c, const ScriptArgs&) {
             LocalAdNetwork::of(c.engine).setOffline(false);
             return true;
         }},
        {"ad-fill",
         {{"RATE", P::Number, false, {0, 1}}, {"AD_UNIT", P::Text, true}},
         [](ScriptContext& c, const ScriptArgs& a) {
             LocalAdNetwork& n = LocalAdNetwork::of(c.engine);
             // With AD_UNIT the rate is set for that unit by name; without it the overload that
             // takes only a rate is used. RATE is a fraction, so 0.25 and not 25.
             if (a[1].given)
                 n.setFillRate(a[1].text, static_cast<float>(a[0].number));
             else
                 n.setFillRate(static_cast<float>(a[0].number));
             return true;
         }},
        {"ad-latency",
         {{"SECONDS", P::Number, false, {0, kMaxScriptSeconds}}},
         [](ScriptContext& c, const ScriptArgs& a) {
             LocalAdNetwork::of(c.engine).setLatency(static_cast<float>(a[0].number));
             return true;
         }},
        {"expect-ad",
         {{"FORMAT"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             // Read once, so that the comparison and the message speak of the same moment. Nothing
             // is waited for here: an advert that is still loading makes this fail, where
             // wait-until-ad would allow it time.
             const std::string now = onScreen(LocalAdNetwork::of(c.engine));
             if (now == a[0].text) return true;
             return c.fail("expected " + a[0].text + " on screen, got " + now);
         },
         knownFormat},
        {"wait-until-ad",
         {{"FORMAT"}, {"MAX_SECONDS", P::Number, true, {0, kMaxScriptSeconds}}},
         [](ScriptContext& c, const ScriptArgs& a) {
             LocalAdNetwork& n = LocalAdNetwork::of(c.engine);
             const double limit = numberOr(a[1], 10);
             // onScreen is asked again at each test of the condition, so the wait can end on any
             // change, including to "none". The message reads it once more, after the time has run
             // out.
             if (c.waitReal([&] { return onScreen(n) == a[0].text; }, limit)) return true;
             return c.fail("expected " + a[0].text + " on screen within " + shortNumber(limit) +
                           " real s, got " + onScreen(n));
         },
         knownFormat},
        {"ad-show",
         {{"FORMAT"}},
         [](ScriptContext& c, const ScriptArgs& a) { return showTestAdvert(c, a[0].text); },
         fullScreenFormat},
        {"ad-banner",
         {{"POSITION"}, {"SIZE"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             AdPosition p = AdPosition::Bottom;
             AdSize s;
             // Both results can be ignored because knownBanner, this row's check, accepts only
             // words that these two functions can read.
             positionFromName(a[0].text, p);
             sizeFromName(a[1].text, s);
             LocalAdNetwork& n = LocalAdNetwork::of(c.engine);
             auto banner = n.createBanner(n.testAdUnit(AdFormat::Banner), s, p);
             // Unlike ad-show, this does not wait for an answer: the command succeeds once the
             // load has been started, so a banner that fails to load does not fail this line.
             banner->load(AdRequest{});
             c.engine.instances().state<ScriptAdverts>().banners.push_back(banner);
             return true;
         },
         knownBanner},
        {"ad-consent-form", {}, [](ScriptContext& c, const ScriptArgs&) { return showConsentForm(c); }},
        {"clear-ad-requests",
         {},
         [](ScriptContext& c, const ScriptArgs&) {
             LocalAdNetwork::of(c.engine).clearRequests();
             return true;
         }},
        {"expect-ad-requests",
         {{"N", P::Whole, false, {0, INT_MAX}}, {"FORMAT", P::Text, true}},
         [](ScriptContext& c, const ScriptArgs& a) {
             const auto& log = LocalAdNetwork::of(c.engine).requests();
             long long n = 0;
             std::string seen;
             for (const AdRequestRecord& r : log) {
                 // Without FORMAT every record counts. With two rewarded requests and one banner
                 // in the log, "expect-ad-requests 2 rewarded" counts 2 and passes, while
                 // "expect-ad-requests 2" counts 3 and fails, listing all three with their ad
                 // units.
                 if (a[1].given && a[1].text != adFormatName(r.format)) continue;
                 ++n;
                 if (!seen.empty()) seen += ", ";
                 seen += std::string(adFormatName(r.format)) + " " + inQuotes(r.adUnitId);
             }
             // The count must match exactly, not at least, so an N of 0 checks that no such
             // request was made. The log runs on from earlier steps unless clear-ad-requests is
             // called first.
             if (n == a[0].whole) return true;
             return c.fail("expected " + a[0].text + (a[1].given ? " " + a[1].text : std::string()) +
                           " requests, got " + std::to_string(n) + (seen.empty() ? "" : ": " + seen));
         },
         knownRequestFormat},
        {"expect-ad-extra",
         {{"KEY"}, {"VALUE"}},
         [](ScriptContext& c, const ScriptArgs& a) {
             const auto& log = LocalAdNetwork::of(c.engine).requests();
             // Without this test an empty log would pass, since the loop below looks for a request
             // that breaks the rule and would find none.
             if (log.empty()) return c.fail("no advert request was made");
             for (const AdRequestRecord& r : log) {
                 const std::string* found = nullptr;
                 // Bound by reference because found keeps the address of v after the loop; a copy
                 // would be gone by then. There is no early exit, so if a key occurred twice the
                 // later value would count.
                 for (const auto& [k, v] : r.extras)
                     if (k == a[0].text) found = &v;
                 // Every request in the log must carry the extra with this exact value. The first
                 // one that lacks it or differs ends the check and is named in the message.
                 if (!found || *found != a[1].text)
                     return c.fail("the " + std::string(adFormatName(r.format)) + " request for " +
                                   inQuotes(r.adUnitId) + " carried " +
                                   (found ? inQuotes(*found) : "no such extra"));
             }
             return true;
         }},
    };
}

}  // namespace furrow
