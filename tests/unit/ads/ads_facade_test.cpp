// The advertising facade over the local ad network: the request gate, the loading
// state, banner handling around full-screen adverts, the watchdogs and the popups.
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../support/case_name.h"
#include "ads_fixture.h"

namespace furrow {
namespace {

using Action = std::function<void()>;
// One of the five gated requests, as a screen makes it.
struct Request {
    // Becomes part of the generated test name, so two requests must not share one.
    const char* name;
    // The interstitial entries ignore the Action they are handed; the two rewarded ones pass it on
    // as the reward callback. A test that checks the callback never ran therefore proves something
    // only for the rewarded kinds.
    std::function<void(AdsManager&, Action)> make;
};
// The list is built on the first call, so the parameter ranges, which need its size before a test
// body runs, and the test bodies read the same entries. Parameters are indices into it, so
// reordering entries renames and renumbers cases but breaks nothing. The last integer in each call
// is the banner code: the BannerCodes cases pin down 1 and 3, and 0 leaves nothing pending.
const std::vector<Request>& gatedRequests() {
    static const std::vector<Request> list{
        {"interstitial 1", [](AdsManager& a, Action) { a.ShowInterstital_1_Ads(0); }},
        {"interstitial 2", [](AdsManager& a, Action) { a.ShowInterstital_2_Ads(1); }},
        {"interstitial 3", [](AdsManager& a, Action) { a.ShowInterstital_3_Ads(3); }},
        {"rewarded",
         [](AdsManager& a, Action act) { a.ShowRewardedAds(std::move(act), "YOU GOT 200 COINS", 0); }},
        {"rewarded interstitial",
         [](AdsManager& a, Action act) { a.ShowRewaredInterstitaldAds(std::move(act), "DOUBLED", 3); }},
    };
    return list;
}

class AdsFacadeTest : public testing::AdsFixture {};

// The parameter is an index into gatedRequests().
class OfflineRequest : public AdsFacadeTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(OfflineRequest, OfflineEveryRequestSaysCheckInternetForThreeSecondsAndLeavesThePausedGameAsItWas) {
    const Request& r = gatedRequests()[GetParam()];
    AdsManager& a = ready();
    // Start-up makes requests of its own for banners and the app-open advert. Clearing them here
    // lets the final emptiness check speak for this request alone.
    net().clearRequests();
    // The connection goes down after ready(), so start-up ran online and the refusal comes from
    // the request itself.
    net().setOffline(true);
    // A paused game with its sound turned down asks for the advert.
    engine().time().setTimeScale(0.01f);
    // 0.3 is neither silence nor full volume, so a facade that muted and then reset to a default
    // of 1 would be caught.
    audioOf(engine()).setListenerVolume(0.3f);
    bool ran = false;
    r.make(a, [&] { ran = true; });
    engine().runFrames(1);
    EXPECT_TRUE(shown("RewardFailedPopup"));
    EXPECT_EQ(textOf("RewardFailedPopup/Card/FailText"), "Please Check Internet Connection !");
    // 2.9 seconds is just short of the three and the further 0.2 takes it past, to about 3.1. The
    // popup has to be timed in real seconds: at a scale of 0.01 those 3.1 seconds are only about
    // 0.03 seconds of game time.
    engine().run(2.9);
    EXPECT_TRUE(shown("RewardFailedPopup"));
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    engine().run(0.2);
    EXPECT_FALSE(shown("RewardFailedPopup"));
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(volume(), 0.3f);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(net().requests().empty());
}

INSTANTIATE_TEST_SUITE_P(AdsFacade, OfflineRequest, ::testing::Range<std::size_t>(0, gatedRequests().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& test) {
                             // The request names contain spaces, which GoogleTest does not accept
                             // in a parameterised test name, so they go through caseName().
                             return testing::caseName(gatedRequests()[test.param].name);
                         });

TEST_F(AdsFacadeTest, BeforeTheNetworkHasStartedARequestShowsNothingAndAsksItToStartAgain) {
    // The start-up delay has to be set before the facade opens. With four seconds to go, the
    // requests made half a second in land well inside the window where the network is not ready.
    netSettings().initializeSeconds = 4;
    openFacade();
    engine().run(0.5);
    AdsManager& a = ads();
    ASSERT_FALSE(a.IsAdsIntitialized);
    net().clearRequests();
    bool ran = false;
    // All five are made in the same frame, with no engine time between them, so none can profit
    // from a start that another one triggered.
    for (const Request& r : gatedRequests()) r.make(a, [&] { ran = true; });
    engine().run(0.5);
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_FALSE(shown("RewardFailedPopup"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
    // This brings the clock to about 6 seconds. The first start finishes at about 4 and those
    // asked for at 0.5 finish at about 4.5, so all the completions are in the log by now.
    engine().run(5);
    ASSERT_TRUE(a.IsAdsIntitialized);
    // Each dropped request started the network again: its completion came back once each.
    int completions = 0;
    // The comparison yields 0 or 1, so the sum counts the lines that match the text exactly. The
    // spelling has to stay the same as the logged message.
    for (const auto& l : engine().log().lines()) completions += l.text == "Mobile Ads Initilized";
    // One completion from opening the facade and one for each of the five requests, so 6 in total.
    EXPECT_EQ(completions, 1 + static_cast<int>(gatedRequests().size()));
    EXPECT_TRUE(logged("Adapter: LocalNetwork is initialized."));
    // A dropped request is not queued: its callback does not run even after the network has come
    // up.
    EXPECT_FALSE(ran);
    // Only the banners and the app-open advert, made once the network has started, asked for anything.
    for (const AdRequestRecord& r : net().requests())
        EXPECT_TRUE(r.format == AdFormat::Banner || r.format == AdFormat::AppOpen) << r.adUnitId;
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    // Once started, the same request goes through.
    a.ShowInterstital_1_Ads(0);
    engine().runFrames(1);
    EXPECT_EQ(requestsFor(a.AdUnit_Interstital_1), 1);
}

TEST_F(AdsFacadeTest, TheLoadingStateFreezesTimeAndMutesFromATenthOfASecondUntilTheAdvertIsOnScreen) {
    AdsManager& a = ready();
    // Two seconds of latency keeps the advert away while the loading state is examined: the checks
    // end at 0.05 + 0.1 + 1.5 = 1.65 seconds.
    netSettings().latencySeconds = 2;
    a.ShowInterstital_2_Ads(0);
    // Samples at 0.05 and then 0.15 seconds fall on either side of the tenth-of-a-second delay
    // before the loading state opens.
    engine().run(0.05);
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
    engine().run(0.1);
    EXPECT_TRUE(shown("LoadingAdsPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_FLOAT_EQ(volume(), 0);
    engine().run(1.5);
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_FALSE(net().showingFullScreen());
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    engine().run(0.15);
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_TRUE(net().showingFullScreen());
    // Closing it closes the loading state once more, a tenth of a second later.
    ASSERT_TRUE(runUntil([&] { return net().countdownLeft() <= 0; }, 10));
    engine().runFrames(1);
    ASSERT_TRUE(net().closeFullScreen());
    // The game's own pause, taken once the loading state has closed, is the game's to end.
    engine().time().setTimeScale(0.01f);
    // This runs past the second closing, a tenth of a second after the advert goes. If that
    // closing restored the saved values again, the scale would jump from 0.01 back to 1.
    engine().run(0.2);
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_TRUE(logged("Interstitial ad full screen content closed."));
}

// Whatever the game had set before the advert stopped and muted it comes back when the
// advert ends, for every kind of advert, filled or not: a paused game stays paused, a
// muted one muted. The pause sets its scale just after asking for its advert.
// What the game had set when it asked.
struct BeforeTheAdvert {
    const char* name;
    // Fill is the network's fill rate: 1 lets the advert arrive, 0 makes the load fail.
    float scale, volume, fill;
};
// Each row moves at least one value away from the defaults of 1, so putting back fixed defaults
// would fail. The 0.3 volume also tells a true restore apart from a plain unmute.
const BeforeTheAdvert kBeforeTheAdvert[] = {{"paused, filled", 0.01f, 1, 1},
                                            {"paused and muted, filled", 0.01f, 0, 1},
                                            {"running, filled", 1, 0.3f, 1},
                                            {"paused, no fill", 0.01f, 1, 0},
                                            {"muted, no fill", 1, 0, 0}};

// Every row of kBeforeTheAdvert is combined with every gated request, giving 5 x 5 = 25 cases. The
// second element of the tuple is an index into gatedRequests().
class AnEndedAdvert : public AdsFacadeTest,
                      public ::testing::WithParamInterface<std::tuple<BeforeTheAdvert, std::size_t>> {};

TEST_P(AnEndedAdvert, PutsBackTheTimeScaleAndVolumeOfBeforeIt) {
    const BeforeTheAdvert& c = std::get<0>(GetParam());
    const Request& r = gatedRequests()[std::get<1>(GetParam())];
    AdsManager& a = ready();
    netSettings().fillRate = c.fill;
    // The scale is 1 at the moment of the request and takes its real value only after it. In the
    // paused cases a facade that saved the scale inside the request call would put back 1 instead
    // of 0.01, so the saving has to happen when the loading state opens.
    engine().time().setTimeScale(1);
    audioOf(engine()).setListenerVolume(c.volume);
    r.make(a, [] {});
    engine().time().setTimeScale(c.scale);
    engine().run(0.15);
    EXPECT_TRUE(shown("LoadingAdsPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_FLOAT_EQ(volume(), 0);
    // Watched to the end and closed, or given up on: either way the flow is over.
    ASSERT_TRUE(runUntil(
        [&] {
            // The predicate also acts: it closes the advert as soon as its countdown is over, so
            // filled and unfilled cases share one loop. Without it a filled advert would stay up
            // until the 40 second limit.
            if (net().showingFullScreen() && net().countdownLeft() <= 0) net().closeFullScreen();
            // The popups are waited for too, because the flow goes on after the advert has left
            // the screen and a check made earlier could read a state that is still changing.
            return !net().showingFullScreen() && !shown("LoadingAdsPanel") && !shown("RewardPopup") &&
                   !shown("RewardFailedPopup") && !shown("TryingToDoublePanel");
        },
        40));
    engine().run(0.5);
    EXPECT_FLOAT_EQ(timeScale(), c.scale);
    EXPECT_FLOAT_EQ(volume(), c.volume);
    engine().run(21);  // the rewarded interstitial's watchdog has nothing more to end
    EXPECT_FLOAT_EQ(timeScale(), c.scale);
    EXPECT_FLOAT_EQ(volume(), c.volume);
}

INSTANTIATE_TEST_SUITE_P(AdsFacade, AnEndedAdvert,
                         ::testing::Combine(::testing::ValuesIn(kBeforeTheAdvert),
                                            ::testing::Range<std::size_t>(0, gatedRequests().size())),
                         [](const ::testing::TestParamInfo<AnEndedAdvert::ParamType>& test) {
                             return testing::caseName(std::string(std::get<0>(test.param).name) + ", " +
                                                      gatedRequests()[std::get<1>(test.param)].name);
                         });

// The banners an advert brings back belong to the screen that asked for it: a scene loaded
// before the advert ends drops them, and so does the screen closing its panel.
TEST_F(AdsFacadeTest, ThePendingBannerCodeGoesWithTheSceneAndWithThePanel) {
    AdsManager& a = ready();
    a.ShowSimpleBannerAds();
    engine().run(0.5);
    a.ShowInterstital_3_Ads(3);
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    engine().run(0.3);
    // Only the simple banners were asked for before the advert, yet the rectangle is visible now:
    // the code decides what comes back, not what was showing.
    EXPECT_TRUE(a._rectbannerScript->_bannerView->visible());
    ASSERT_TRUE(runUntil([&] { return net().countdownLeft() <= 0; }, 10));
    net().closeFullScreen();
    engine().run(0.3);

    // The panel closes while its next advert is still coming: nothing comes back after it.
    a.ShowRewardedAds([] {}, "", 3);
    engine().run(0.15);
    a.ClosePanelAdverts();
    // Checked without running a frame: closing the panel clears the pending code at once, not when
    // the advert ends.
    EXPECT_EQ(a.handleBanner, 0);
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    ASSERT_TRUE(runUntil([&] { return net().countdownLeft() <= 0; }, 10));
    net().closeFullScreen();
    engine().run(0.5);
    // The rectangle was visible before this request, which hid it. It stays hidden because the
    // code that would have brought it back is gone.
    EXPECT_FALSE(a._rectbannerScript->_bannerView->visible());
    EXPECT_FALSE(a._bannerScript->_bannerView_1->visible());

    // Another scene comes up while the advert is on screen.
    a.ShowRewardedAds([] {}, "", 3);
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    // Opening a second facade stands in for the scene load. The reference to the first stays
    // valid, since the newcomer is the one that removes itself, and what is checked below is the
    // first one's code being dropped.
    openFacade();
    ASSERT_TRUE(runUntil([&] { return net().countdownLeft() <= 0; }, 10));
    net().closeFullScreen();
    engine().run(0.5);
    EXPECT_EQ(a.handleBanner, 0);
    EXPECT_FALSE(a._rectbannerScript->_bannerView->visible());
    EXPECT_FALSE(a._bannerScript->_bannerView_1->visible());
    EXPECT_FALSE(a._bannerScript->_bannerView_2->visible());
}

struct BannerCode {
    // The value handed to the request, held in handleBanner until the banners are brought back or
    // the code is dropped.
    int code;
    bool simpleBack, rectBack;
};

class BannerCodes : public AdsFacadeTest, public ::testing::WithParamInterface<BannerCode> {};

TEST_P(BannerCodes, DecideWhichBannersComeBackAfterTheAdvert) {
    const BannerCode c = GetParam();
    // Set before ready(), because the banners are made during start-up.
    adsSettings().show_AdaptiveBanner = true;
    AdsManager& a = ready();
    engine().run(1);
    BannerScript& simple = *a._bannerScript;
    RectBannerScript& rect = *a._rectbannerScript;
    AnchoredBanner& adaptive = *a._adaptivebannerScript;
    ASSERT_TRUE(simple._bannerView_1 && simple._bannerView_2 && rect._bannerView && adaptive._bannerView);
    a.ShowSimpleBannerAds();
    a.ShowRectBannerAds();
    a.ShowAdaptiveBanner();
    engine().runFrames(1);
    ASSERT_TRUE(simple._bannerView_1->visible() && simple._bannerView_2->visible());
    ASSERT_TRUE(rect._bannerView->visible() && adaptive._bannerView->visible());
    // The bar comes with an explicit ShowAdaptiveBanner(); the banner appearing by itself after
    // loading does not bring it up.
    EXPECT_TRUE(shown("AdaptiveBannerBlackBar"));

    a.ShowInterstital_3_Ads(c.code);
    // No frame has run since the request, so the hiding must happen inside the call and not wait
    // for the loading state.
    EXPECT_FALSE(simple._bannerView_1->visible() || simple._bannerView_2->visible());
    EXPECT_FALSE(rect._bannerView->visible() || adaptive._bannerView->visible());
    EXPECT_FALSE(shown("AdaptiveBannerBlackBar"));
    // While the code is pending a screen cannot bring banners back.
    a.ShowSimpleBannerAds();
    a.ShowRectBannerAds();
    a.ShowAdaptiveBanner();
    EXPECT_FALSE(simple._bannerView_1->visible() || rect._bannerView->visible() ||
                 adaptive._bannerView->visible());

    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    ASSERT_TRUE(runUntil([&] { return !a.loadingShown(); }, 1));
    // The banners return shortly after the loading state closes. At 0.03 seconds they are still
    // hidden and at 0.03 + 0.04 = 0.07 they are back, so changing that delay means moving both
    // samples.
    engine().run(0.03);
    EXPECT_FALSE(simple._bannerView_1->visible());
    engine().run(0.04);
    EXPECT_EQ(simple._bannerView_1->visible(), c.simpleBack);
    EXPECT_EQ(simple._bannerView_2->visible(), c.simpleBack);
    EXPECT_EQ(rect._bannerView->visible(), c.rectBack);
    // Not brought back by any of the three codes tried, although it was showing before the advert.
    EXPECT_FALSE(adaptive._bannerView->visible());
    // The code is used once: it returns to 0, after which screens can show banners again.
    EXPECT_EQ(a.handleBanner, 0);
    watchToTheEndAndClose();
}

INSTANTIATE_TEST_SUITE_P(AdsFacade, BannerCodes,
                         ::testing::Values(BannerCode{3, true, true}, BannerCode{6, false, false},
                                           BannerCode{1, true, false}),
                         [](const ::testing::TestParamInfo<BannerCode>& test) {
                             return "code_" + std::to_string(test.param.code);
                         });

TEST_F(AdsFacadeTest, SimpleBannersComeBackAtTheirOwnPlacesEveryTimeTheyAreShown) {
    AdsManager& a = ready();
    engine().run(1);
    BannerScript& simple = *a._bannerScript;
    ASSERT_TRUE(simple._bannerView_1 && simple._bannerView_2);
    // Made hidden: the first sight of them is a screen's request.
    EXPECT_FALSE(simple._bannerView_1->visible() || simple._bannerView_2->visible());
    // The banner is moved away from its configured place first. The position check further down
    // can then pass only if showing it sets the position again.
    simple._bannerView_1->setPosition(AdPosition::Center);
    a.ShowSimpleBannerAds();
    EXPECT_TRUE(simple._bannerView_1->visible() && simple._bannerView_2->visible());
    EXPECT_EQ(simple._bannerView_1->position(), a.bannerAdPosition_1);
    EXPECT_EQ(simple._bannerView_2->position(), a.bannerAdPosition_2);
    EXPECT_EQ(simple._bannerView_1->size(), AdSize::Banner());
    EXPECT_EQ(a._rectbannerScript->_bannerView->size(), AdSize::MediumRectangle());
    a.HideAllBanners();
    EXPECT_FALSE(simple._bannerView_1->visible() || simple._bannerView_2->visible());
    // Making banner 2 again takes banner 1 down with it; only banner 2 is made anew.
    simple.CreateBanner_2_View(AdSize::Banner(), AdPosition::Bottom);
    // CreateBanner_2_View tears down both views but rebuilds one, so a pointer to the first view
    // kept across this call would dangle.
    EXPECT_EQ(simple._bannerView_1, nullptr);
    EXPECT_NE(simple._bannerView_2, nullptr);
    EXPECT_TRUE(logged("Destroying banner 1  ad."));
}

TEST_F(AdsFacadeTest, TheAdaptiveBannerShowsAsSoonAsItLoadsWithoutItsBlackBar) {
    adsSettings().show_AdaptiveBanner = true;
    AdsManager& a = ready();
    EXPECT_TRUE(logged("Time To Show Adaptive Banner"));
    ASSERT_TRUE(runUntil([&] { return a._adaptivebannerScript->_bannerView->visible(); }, 3));
    EXPECT_FALSE(shown("AdaptiveBannerBlackBar"));
    EXPECT_TRUE(a._adaptivebannerScript->_bannerView->size().adaptiveFullWidth);
    a.HideAdaptiveBanner();
    EXPECT_FALSE(a._adaptivebannerScript->_bannerView->visible());
}

TEST_F(AdsFacadeTest, WithBannersSwitchedOffNothingIsMadeAndTheBannerOperationsDoNothing) {
    adsSettings().show_Banner = false;
    adsSettings().show_RectBanner = false;
    AdsManager& a = ready();
    engine().run(1);
    a.ShowSimpleBannerAds();
    a.ShowRectBannerAds();
    a.HideAllBanners();
    // Hiding and removing run here with null views, so these operations have to check for null
    // themselves.
    a.RemoveAllLoadedAds();
    EXPECT_EQ(a._bannerScript->_bannerView_1, nullptr);
    EXPECT_EQ(a._rectbannerScript->_bannerView, nullptr);
    EXPECT_TRUE(net().banners().empty());
}

// Only a video the player asked for says "Ads Not Available"; interstitials fail quietly below.
TEST_F(AdsFacadeTest, AFailedLoadKeepsTheLoadingPanelTenSecondsThenSaysAdsNotAvailable) {
    struct Case {
        const char* name;
        std::function<void(AdsManager&, Action)> make;
    };
    for (Case c :
         {Case{"rewarded", [](AdsManager&a, Action act) { a.ShowRewardedAds(std::move(act), "X", 0); }}}) {
        SCOPED_TRACE(c.name);
        // Reuses the facade if an earlier case in the loop has opened one, since a second one
        // would only remove itself.
        AdsManager& a = facade() ? ads() : ready();
        netSettings().fillRate = 0;
        bool ran = false;
        c.make(a, [&] { ran = true; });
        ASSERT_TRUE(runUntil([&] { return logged("failed to load an ad"); }, 5));
        // Clearing the log after the failure keeps a later case from matching this one's message.
        engine().log().clear();
        // The popup is due between 10.0 and 10.2 seconds after the failure. The scale is 0
        // throughout, so this wait must count real time or it would never end and the game would
        // stay frozen.
        engine().run(10.0);
        EXPECT_TRUE(shown("LoadingAdsPanel"));
        EXPECT_FLOAT_EQ(timeScale(), 0);
        EXPECT_FALSE(shown("RewardFailedPopup"));
        engine().run(0.2);
        EXPECT_FALSE(shown("LoadingAdsPanel"));
        EXPECT_TRUE(shown("RewardFailedPopup"));
        EXPECT_EQ(textOf("RewardFailedPopup/Card/FailText"), "Ads Not Available");
        EXPECT_FLOAT_EQ(timeScale(), 1);
        EXPECT_FLOAT_EQ(volume(), 1);
        engine().run(3.1);
        EXPECT_FALSE(shown("RewardFailedPopup"));
        EXPECT_FALSE(ran);
        netSettings().fillRate = 1;
    }
}

struct UnfilledInterstitial {
    const char* name;
    // Picks one of the three interstitials, 1 to 3.
    int slot;
    float timeScale;  // what the game ran at when it asked
};

class AnInterstitialWithNoFill : public AdsFacadeTest,
                                 public ::testing::WithParamInterface<UnfilledInterstitial> {};

TEST_P(AnInterstitialWithNoFill, ClosesTheLoadingPanelAtOnceAndSaysNothing) {
    const UnfilledInterstitial& c = GetParam();
    AdsManager& a = ready();
    netSettings().fillRate = 0;
    engine().time().setTimeScale(c.timeScale);
    engine().log().clear();
    if (c.slot == 1) a.ShowInterstital_1_Ads(0);
    if (c.slot == 2) a.ShowInterstital_2_Ads(1);
    if (c.slot == 3) a.ShowInterstital_3_Ads(3);
    ASSERT_TRUE(runUntil([&] { return logged("interstitial ad failed to load"); }, 5));
    // 0.3 seconds is far below the ten that a failed rewarded video keeps the panel up, so the
    // interstitials cannot be sharing that wait.
    engine().run(0.3);
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_FALSE(shown("RewardFailedPopup"));
    EXPECT_FLOAT_EQ(timeScale(), c.timeScale);
    EXPECT_FLOAT_EQ(volume(), 1);
    // Runs past the ten-second mark at which the rewarded failure would speak, to show that
    // nothing was merely postponed.
    engine().run(12);
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_FALSE(shown("RewardFailedPopup"));
    EXPECT_FALSE(logged("rewardedFailedCanvasPopup"));
}

INSTANTIATE_TEST_SUITE_P(AdsFacade, AnInterstitialWithNoFill,
                         ::testing::Values(UnfilledInterstitial{"a mode picked", 2, 1},
                                           UnfilledInterstitial{"the pause", 3, 0.01f},
                                           UnfilledInterstitial{"consent", 1, 1}),
                         testing::NameOfCase());

TEST_F(AdsFacadeTest, AnotherAdvertClosingTheLoadingStateCallsOffTheFailurePopup) {
    AdsManager& a = ready();
    // The fill rate is set for this one unit, so interstitial 3 fails while interstitial 2 still
    // fills.
    net().setFillRate(a.AdUnit_Interstital_3, 0);
    a.ShowInterstital_3_Ads(0);
    ASSERT_TRUE(runUntil([&] { return logged("interstitial ad failed to load"); }, 5));
    a.ShowInterstital_2_Ads(0);
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    engine().run(11);
    EXPECT_FALSE(shown("RewardFailedPopup"));
    EXPECT_FALSE(logged("rewardedFailedCanvasPopup"));
}

TEST_F(AdsFacadeTest, ARewardedInterstitialStillUpTwentySecondsAfterItsRequestEndsInAdsNotAvailable) {
    AdsManager& a = ready();
    int paid = 0;
    a.ShowRewaredInterstitaldAds([&] { ++paid; }, "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD", 3);
    // The twenty seconds are measured from the request, not from the advert appearing, so the time
    // is taken before waiting for the screen.
    double asked = engine().time().realTime();
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    EXPECT_FLOAT_EQ(timeScale(), 1);  // the game runs behind it, muted
    // Here the loading panel stays up behind the advert, whereas a plain interstitial closes it
    // once on screen.
    EXPECT_TRUE(shown("LoadingAdsPanel"));
    ASSERT_TRUE(net().leaveFullScreen());
    // Stops just short of twenty seconds with everything still in place; the 0.4 that follows
    // carries it to about 20.3, past the watchdog.
    ASSERT_TRUE(runUntil([&] { return engine().time().realTime() - asked >= 19.9; }, 25));
    EXPECT_TRUE(shown("LoadingAdsPanel"));
    EXPECT_FALSE(shown("RewardFailedPopup"));
    engine().run(0.4);
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_TRUE(shown("RewardFailedPopup"));
    EXPECT_EQ(textOf("RewardFailedPopup/Card/FailText"), "Ads Not Available");
    engine().run(4);
    EXPECT_EQ(paid, 0);
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(AdsFacadeTest, ARewardedInterstitialThatDoesNotFillClosesTheLoadingStateAtOnce) {
    AdsManager& a = ready();
    netSettings().fillRate = 0;
    bool ran = false;
    a.ShowRewaredInterstitaldAds([&] { ran = true; }, "X", 3);
    ASSERT_TRUE(runUntil([&] { return logged("rewarded interstitial ad failed to load"); }, 5));
    // One frame is enough, unlike the ten-second wait after a rewarded video fails to load.
    engine().runFrames(1);
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_TRUE(shown("RewardFailedPopup"));
    EXPECT_EQ(textOf("RewardFailedPopup/Card/FailText"), "Ads Not Available");
    EXPECT_FLOAT_EQ(timeScale(), 1);
    // Outlasts the twenty-second watchdog, which must not reopen or repeat anything for a flow
    // that has already ended.
    engine().run(25);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(shown("LoadingAdsPanel"));
}

TEST_F(AdsFacadeTest, AConnectionLostWhileTheInterstitialLoadsStillClosesTheLoadingState) {
    AdsManager& a = ready();
    netSettings().latencySeconds = 1;
    a.ShowInterstital_3_Ads(0);
    ASSERT_TRUE(runUntil([&] { return a._interstitalScript->Is_Inter_3_Loaded; }, 5));
    // Loaded; the show follows half a second later, by when the device is offline.
    net().setOffline(true);
    engine().run(0.6);
    EXPECT_FALSE(net().showingFullScreen());
    EXPECT_TRUE(shown("RewardFailedPopup"));
    EXPECT_EQ(textOf("RewardFailedPopup/Card/FailText"), "Please Check Internet Connection !");
    // The loading state was already open when the connection dropped, so it stays up behind the
    // message and closes only once the three seconds are over. A request refused while offline
    // from the start never opens it.
    EXPECT_TRUE(shown("LoadingAdsPanel"));
    engine().run(3.1);
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FLOAT_EQ(volume(), 1);
}

TEST_F(AdsFacadeTest, TheDoubleRewardCountdownRunsSixSecondsOfGameTimeThenAsksForTheRewardedInterstitial) {
    AdsManager& a = ready();
    net().clearRequests();
    a.LevelCompleteAdController([] {}, "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD", 3);
    engine().run(0.1);
    EXPECT_TRUE(shown("TryingToDoublePanel"));
    EXPECT_EQ(textOf("TryingToDoublePanel/Text"), "Trying to Double Your Reward...");
    // Brings the total to 3.1 seconds, past the change of text halfway through the countdown.
    engine().run(3.0);
    EXPECT_EQ(textOf("TryingToDoublePanel/Text"), "IN PROGRESS...");
    // The total is now 0.1 + 3.0 + 2.75 = 5.85 seconds, just before the request; the next 0.2
    // makes 6.05, just after it.
    engine().run(2.75);
    EXPECT_EQ(requestsFor(a.AdUnit_RewardedInterstital), 0);
    engine().run(0.2);
    EXPECT_EQ(requestsFor(a.AdUnit_RewardedInterstital), 1);
    // The counter is back at its starting value, ready for the next level.
    EXPECT_EQ(a.rewInterTimer, 6);
    for (const char* n : {"5", "4", "3", "2", "1", "0"}) EXPECT_TRUE(logged(n));

    // With game time frozen it never gets there.
    engine().run(30);
    net().clearRequests();
    engine().time().setTimeScale(0);
    a.LevelCompleteAdController([] {}, "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD", 3);
    engine().run(10);
    EXPECT_EQ(requestsFor(a.AdUnit_RewardedInterstital), 0);
    EXPECT_TRUE(shown("TryingToDoublePanel"));
    // The first step, from 6 to 5, is taken before the first wait on game time, so a frozen clock
    // stops the countdown at 5 rather than 6.
    EXPECT_EQ(a.rewInterTimer, 5);
}

TEST_F(AdsFacadeTest, ASecondFacadeRemovesItselfAndTheFirstKeepsItsState) {
    AdsManager& first = ready();
    engine().run(1);
    // 4 differs from the resting value of 6, so a facade that reset its state would show.
    first.rewInterTimer = 4;
    std::size_t banners = net().banners().size();
    // With no banners at all the equality at the end would hold trivially, so there must be some
    // to begin with.
    ASSERT_GT(banners, 0u);
    openFacade();
    engine().run(2);
    EXPECT_EQ(facade(), &first);
    EXPECT_TRUE(first.IsAdsIntitialized);
    EXPECT_EQ(first.rewInterTimer, 4);
    EXPECT_EQ(net().banners().size(), banners);
}

TEST_F(AdsFacadeTest, TestModeTakesTheNetworksTestUnitsButLeavesTheRewardedInterstitialsOwn) {
    adsSettings().Test_ads = true;
    AdsManager& a = ready();
    EXPECT_EQ(a.AdUnit_Interstital_1, net().testAdUnit(AdFormat::Interstitial));
    EXPECT_EQ(a.AdUnit_Interstital_3, net().testAdUnit(AdFormat::Interstitial));
    EXPECT_EQ(a.AdUnit_Banner_2, net().testAdUnit(AdFormat::Banner));
    // The rectangle is a banner of another size, so it shares the banner test unit.
    EXPECT_EQ(a.AdUnit_RectBanner, net().testAdUnit(AdFormat::Banner));
    EXPECT_EQ(a.AdUnit_AppOpen, net().testAdUnit(AdFormat::AppOpen));
    EXPECT_EQ(a.AdUnit_RewardedAds, net().testAdUnit(AdFormat::Rewarded));
    // The one unit that test mode does not replace: it keeps the value from the settings.
    EXPECT_EQ(a.AdUnit_RewardedInterstital, adsSettings().AdUnit_RewardedInterstital);
    EXPECT_TRUE(shown("DebugWindow"));
    engine().time().setTimeScale(0.5f);
    engine().runFrames(1);
    EXPECT_EQ(textOf("DebugWindow/TimeScale"), "0.5");
}

TEST_F(AdsFacadeTest, EveryRequestCarriesThePrivacyExtra) {
    adsSettings().show_AdaptiveBanner = true;
    AdsManager& a = ready();
    engine().run(1);
    a.ShowInterstital_1_Ads(0);
    watchToTheEndAndClose();
    engine().run(0.5);
    a.ShowRewardedAds([] {}, "X", 0);
    watchToTheEndAndClose();
    engine().run(3.5);
    a.ShowRewaredInterstitaldAds([] {}, "X", 0);
    watchToTheEndAndClose();
    engine().run(3.5);
    std::set<AdFormat> formats;
    // The request record was not cleared, so it includes the banners and the app-open advert from
    // start-up along with the three adverts shown above.
    for (const AdRequestRecord& r : net().requests()) {
        formats.insert(r.format);
        int found = 0;
        for (const auto& [k, v] : r.extras) {
            EXPECT_EQ(k, "IABUSPrivacy_String");
            EXPECT_EQ(v, "IAB_STRING");
            ++found;
        }
        // Together with the key check in the loop, exactly one extra is allowed on a request, so
        // adding another will fail here.
        EXPECT_EQ(found, 1) << r.adUnitId;
    }
    // Guards the loop above: it proves that all five formats were really requested, and none
    // escaped the check by never being made.
    EXPECT_EQ(formats, (std::set<AdFormat>{AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                           AdFormat::RewardedInterstitial, AdFormat::AppOpen}));
}

TEST_F(AdsFacadeTest, TheAppOpenAdvertLoadsAtStartUpAndShowsOnlyOnRequest) {
    AdsManager& a = ready();
    engine().run(1);
    EXPECT_TRUE(logged("Loading the app open ad."));
    EXPECT_TRUE(logged("App open ad loaded with response : "));
    EXPECT_FALSE(net().showingFullScreen());
    a.ShowAppOpen();
    engine().runFrames(2);
    EXPECT_TRUE(logged("Showing app open ad."));
    EXPECT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 2));
    // It leaves the loading state, the time scale and the banners alone.
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(AdsFacadeTest, OfflineAtStartUpTheAppOpenAdvertIsNeverLoaded) {
    net().setOffline(true);
    AdsManager& a = ready();
    engine().run(1);
    EXPECT_TRUE(logged("Error. Check internet connection!"));
    a.ShowAppOpen();
    // Logged during the call itself, with no frame run in between: the advert is reported as not
    // ready rather than loaded on demand.
    EXPECT_TRUE(logged("App open ad is not ready yet."));
}

}  // namespace
}  // namespace furrow
