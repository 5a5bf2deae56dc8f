// Full-screen adverts on screen: their events, the countdown, the close button, the
// reward and the app-open advert's expiry.

#include <memory>
#include <string>
#include <vector>

#include "ad_network_fixture.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/back_action.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace furrow::testing {
namespace {

// Loaded adverts get handlers that append to one shared `events` list, so a test can compare the
// whole order of events, even across two adverts.
class ShowTest : public AdNetworkTest {
protected:
    // `load` receives the callback and passes it to the matching network call. The answer comes on
    // a later frame, so frames run until the advert is there, about 24 of them at the fixture's
    // 0.4 s latency. If none comes within 5 s the result is null.
    template <class Ad, class Load>
    std::shared_ptr<Ad> loaded(Load load) {
        std::shared_ptr<Ad> ad;
        load([&](AdLoadResult<Ad> r) { ad = r.ad; });
        runUntil([&] { return ad != nullptr; }, 5);
        // The handlers go on before the test receives the advert, so no event of a later show is
        // missed. A test may still replace one afterwards.
        if (ad) listen(*ad);
        return ad;
    }
    std::shared_ptr<InterstitialAd> interstitial(const std::string& unit = "unit-i") {
        return loaded<InterstitialAd>(
            [&](auto done) { net().loadInterstitial(unit, standardRequest(), done); });
    }
    std::shared_ptr<RewardedAd> rewarded(const std::string& unit = "unit-r") {
        return loaded<RewardedAd>([&](auto done) { net().loadRewarded(unit, standardRequest(), done); });
    }
    void listen(FullScreenAd& ad) {
        ad.events.onOpened = [this] { events.push_back("opened"); };
        ad.events.onImpression = [this] { events.push_back("impression"); };
        ad.events.onPaid = [this](const AdValue& v) {
            events.push_back("paid");
            paid = v;
        };
        ad.events.onClicked = [this] { events.push_back("clicked"); };
        ad.events.onClosed = [this] { events.push_back("closed"); };
        ad.events.onFailedToOpen = [this](const AdError& e) {
            events.push_back("failed");
            failure = e;
        };
    }
    std::string shownText(const std::string& path) {
        Object* o = engine().find(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::vector<std::string> events;
    AdValue paid;
    AdError failure;
};

TEST_F(ShowTest, AnInterstitialOpensOnALaterFrameAndClosesOnlyAfterItsCountdown) {
    settings();
    auto ad = interstitial();
    ASSERT_NE(ad, nullptr);
    // The show call only starts the opening: the events are delivered by the next frame, never
    // inside the call, so game code is not re-entered.
    ad->show();
    EXPECT_TRUE(events.empty()) << "an event inside the show call";
    engine().runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid"}));
    EXPECT_GT(paid.valueMicros, 0);
    EXPECT_EQ(paid.currencyCode, "USD");
    ASSERT_TRUE(net().showingFullScreen());
    EXPECT_EQ(net().fullScreenFormat(), AdFormat::Interstitial);
    EXPECT_TRUE(active("AdOverlay/FullScreenAd"));
    EXPECT_EQ(shownText("AdOverlay/FullScreenAd/Badge/Label"), "Test Ad");
    EXPECT_FALSE(ad->canShow());

    // During the countdown the close button takes no touch.
    engine().run(1);
    // One second of the 3 s countdown has gone, so about 2 s are left; the tolerance of 0.05
    // covers three frames of 1/60 s.
    EXPECT_NEAR(net().countdownLeft(), 2, 0.05);
    EXPECT_EQ(shownText("AdOverlay/FullScreenAd/Close/Label"), "Close in 2 s");
    // The press is delivered, as the button exists and is active, but the network ignores it. A
    // direct closeFullScreen() is refused in the same way.
    EXPECT_TRUE(press("AdOverlay/FullScreenAd/Close"));
    EXPECT_FALSE(net().closeFullScreen());
    engine().runFrames(2);
    EXPECT_TRUE(net().showingFullScreen());

    press("AdOverlay/FullScreenAd/Visit");
    engine().runFrames(1);
    EXPECT_EQ(events.back(), "clicked");

    // With the 1 s and three single frames already run, this makes about 3.1 s on screen, just
    // past the 3 s countdown.
    engine().run(2.05);
    EXPECT_DOUBLE_EQ(net().countdownLeft(), 0);
    EXPECT_TRUE(press("AdOverlay/FullScreenAd/Close"));
    // The advert leaves the screen within the press, but its closed event waits for the next
    // frame.
    EXPECT_FALSE(net().showingFullScreen());
    EXPECT_NE(events.back(), "closed") << "closed inside the press";
    engine().runFrames(1);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_FALSE(active("AdOverlay"));

    // Shown once: a second show fails to open, on a later frame.
    ad->show();
    engine().runFrames(1);
    EXPECT_EQ(events.back(), "failed");
    EXPECT_EQ(failure.code, AdErrorCode::AlreadyShown);
}

TEST_F(ShowTest, ARewardedAdvertPaysOnceAfterItsCountdownAndNotWhenLeftEarly) {
    settings();
    auto ad = rewarded();
    ASSERT_NE(ad, nullptr);
    int rewards = 0;
    AdReward got;
    // The reward comes through the callback given to show(), not through `events`, so it is
    // counted separately.
    ad->show([&](const AdReward& r) {
        ++rewards;
        got = r;
    });
    engine().run(4.9);
    EXPECT_EQ(rewards, 0);
    // About 0.1 s of the 5 s is left and the label still says 1, so the seconds shown are rounded
    // up.
    EXPECT_EQ(shownText("AdOverlay/FullScreenAd/Countdown"), "Reward in 1 s");
    // Takes the total to 5.1 s, just past the countdown.
    engine().run(0.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(got.type, ad->reward().type);
    EXPECT_GT(got.amount, 0);
    EXPECT_FALSE(active("AdOverlay/FullScreenAd/Leave"));  // nothing left to give up
    // The advert stays open with its countdown at zero; a reward paid on each such frame would
    // show up in the count.
    engine().run(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(net().closeFullScreen());
    engine().runFrames(1);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(rewards, 1);

    // A second rewarded advert, left before the end: closed, and nothing earned.
    auto second = rewarded("unit-r2");
    ASSERT_NE(second, nullptr);
    // Drops the first advert's events, since both adverts record into the same list.
    events.clear();
    int secondRewards = 0;
    second->show([&](const AdReward&) { ++secondRewards; });
    engine().run(2);
    EXPECT_TRUE(active("AdOverlay/FullScreenAd/Leave"));
    EXPECT_TRUE(press("AdOverlay/FullScreenAd/Leave"));
    // Runs to about 8 s after the show, well past the 5 s mark, so a countdown that survived
    // leaving would have paid by now.
    engine().run(6);
    EXPECT_EQ(secondRewards, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
}

TEST_F(ShowTest, TheRewardCountdownRunsWhileGameTimeIsFrozen) {
    settings();
    auto ad = rewarded();
    ASSERT_NE(ad, nullptr);
    // Frozen only after loading. runUntil measures real time, so its 8 s limit still works and
    // leaves room for the 5 s countdown.
    engine().time().setTimeScale(0);
    bool earned = false;
    ad->show([&](const AdReward&) { earned = true; });
    ASSERT_TRUE(runUntil([&] { return earned; }, 8));
    // The countdown stops at zero and does not run on below it.
    EXPECT_NEAR(net().countdownLeft(), 0, 1e-9);
}

TEST_F(ShowTest, AShowThatCannotHappenFailsToOpen) {
    // The unit loads normally and is refused only when shown, so the failure arrives as an event
    // and not as a null advert.
    settings(R"("units": [{"adUnitId": "broken", "failToShow": true}])");
    auto broken = interstitial("broken");
    ASSERT_NE(broken, nullptr);
    broken->show();
    engine().runFrames(1);
    ASSERT_EQ(events, std::vector<std::string>{"failed"});
    EXPECT_FALSE(net().showingFullScreen());

    // A second advert while one is on screen; a destroyed one.
    events.clear();
    // All three are loaded before any is shown, as loading runs frames and would otherwise use up
    // screen time of the first.
    auto first = interstitial("a");
    auto second = interstitial("b");
    auto third = interstitial("c");
    first->show();
    // Shown in the same frame as the first: the earlier call takes the screen and this one fails
    // with NotReady.
    second->show();
    engine().runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid", "failed"}));
    EXPECT_EQ(failure.code, AdErrorCode::NotReady);
    third->destroy();
    EXPECT_TRUE(third->destroyed());
    EXPECT_FALSE(third->canShow());
    // Showing a destroyed advert still reports through its handlers instead of being silently
    // ignored.
    third->show();
    engine().runFrames(1);
    EXPECT_EQ(events.back(), "failed");
}

TEST_F(ShowTest, DestroyingTheAdvertOnScreenTakesItDownWithoutEvents) {
    settings();
    auto ad = interstitial();
    ad->show();
    engine().runFrames(1);
    // Clears the opening events so that whatever is in the list at the end was caused by
    // destroy().
    events.clear();
    ad->destroy();
    EXPECT_FALSE(net().showingFullScreen());
    EXPECT_FALSE(active("AdOverlay/FullScreenAd"));
    // Longer than the 3 s countdown, so a late closed event would have been recorded.
    engine().run(5);
    EXPECT_TRUE(events.empty());
}

TEST_F(ShowTest, AutoCloseEndsAnAdvertThatNoOneCloses) {
    // The time counts from the end of the countdown: 3 s + 1 s puts the close at 4 s. At 3.5 s the
    // advert is still up, at 4.1 s it is gone.
    settings(R"("autoCloseSeconds": 1)");
    auto ad = interstitial();
    ad->show();
    engine().run(3.5);
    EXPECT_TRUE(net().showingFullScreen());
    engine().run(0.6);
    EXPECT_FALSE(net().showingFullScreen());
    engine().runFrames(1);
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(ShowTest, AnAppOpenAdvertExpires) {
    // The content file now holds this key twice, 60 from the defaults and then 10; the test relies
    // on the later value being used.
    settings(R"("appOpenExpirySeconds": 10)");
    auto ad = loaded<AppOpenAd>([&](auto done) {
        net().loadAppOpen("unit-ao", AppOpenOrientation::LandscapeLeft, standardRequest(), done);
    });
    ASSERT_NE(ad, nullptr);
    // The age counts from loading, without any show: 9.5 s is inside the 10 s, and the further 0.6
    // s makes 10.1 s.
    engine().run(9.5);
    EXPECT_FALSE(ad->expired());
    EXPECT_TRUE(ad->canShow());
    engine().run(0.6);
    EXPECT_TRUE(ad->expired());
    EXPECT_FALSE(ad->canShow());
    ad->show();
    engine().runFrames(1);
    // A lone failed event: an expired advert never reports that it opened.
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    EXPECT_EQ(failure.code, AdErrorCode::NotReady);
    EXPECT_FALSE(net().showingFullScreen());
}

TEST_F(ShowTest, AnAppOpenAdvertShownBeforeExpiryClosesAfterItsCountdown) {
    settings();
    auto ad = loaded<AppOpenAd>([&](auto done) {
        net().loadAppOpen("unit-ao", AppOpenOrientation::LandscapeLeft, standardRequest(), done);
    });
    ASSERT_NE(ad, nullptr);
    ad->show();
    engine().runFrames(1);
    EXPECT_EQ(net().fullScreenFormat(), AdFormat::AppOpen);
    EXPECT_FALSE(net().closeFullScreen());
    engine().run(2.05);
    EXPECT_TRUE(net().closeFullScreen());
    engine().runFrames(1);
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(ShowTest, TheBackKeyReachesTheAdvertNotTheGameBeneath) {
    settings();
    Object& pause = engine().createObject("Canvas");
    pause.addComponent<Canvas>();
    int gameBacks = 0;
    pause.addComponent<BackAction>().onBack.addListener([&] { ++gameBacks; });
    // The key is released and a frame is run, so that each call counts as a fresh press.
    auto back = [&] {
        engine().input().pressKey(Key::Escape);
        engine().runFrames(1);
        engine().input().releaseKey(Key::Escape);
        engine().runFrames(1);
    };
    auto ad = interstitial();
    ad->show();
    engine().runFrames(1);
    // During the countdown the key is swallowed: it neither closes the advert nor falls through to
    // the game's canvas.
    back();
    EXPECT_EQ(gameBacks, 0);
    EXPECT_TRUE(net().showingFullScreen());  // the countdown still runs
    engine().run(3);
    back();
    EXPECT_FALSE(net().showingFullScreen());
    EXPECT_EQ(gameBacks, 0);
    EXPECT_EQ(events.back(), "closed");
    back();
    EXPECT_EQ(gameBacks, 1);  // nothing of the network on screen: the game's panel has it
}

TEST_F(ShowTest, AnEventHandlerThatThrowsIsLoggedAndTheGameGoesOn) {
    settings();
    auto ad = interstitial();
    // Replaces the recorder that listen() set. The exception must be caught inside the frame, or
    // runFrames would throw into the test.
    ad->events.onOpened = [] { throw std::runtime_error("the screen is gone"); };
    ad->show();
    engine().runFrames(2);
    EXPECT_TRUE(engine().log().contains("the screen is gone"));
    // The advert is still on screen and can be closed.
    EXPECT_TRUE(net().showingFullScreen());
    // With the two frames above this passes the 3 s countdown, so the close is accepted.
    engine().run(3.1);
    EXPECT_TRUE(net().closeFullScreen());
}

}  // namespace
}  // namespace furrow::testing
