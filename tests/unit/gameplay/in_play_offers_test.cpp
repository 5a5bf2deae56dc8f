// The gameplay controller's rewarded offers: what each asks the facade for, and what
// its reward grants when, and only when, the video pays out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ads/ads_stand_in.h"
#include "level_end_rig.h"

namespace furrow {
namespace {

// Keeps each request instead of playing a video, so a test decides when, and how often, the payout
// happens by running the stored action. The kind records which of the two entry points was called.
struct PayingFacade : testing::AdsStandIn {
    struct Request {
        std::string kind, text;
        int banner;
        std::function<void()> action;
    };
    std::vector<Request> requests;
    void ShowRewardedAds(std::function<void()> action, std::string rewardText, int bannerAvailable) override {
        requests.push_back({"rewarded", std::move(rewardText), bannerAvailable, std::move(action)});
    }
    void LevelCompleteAdController(std::function<void()> action, std::string rewardText,
                                   int bannerAvailable) override {
        requests.push_back({"countdown", std::move(rewardText), bannerAvailable, std::move(action)});
    }
};

class InPlayOffersTest : public testing::LevelEndRig {
protected:
    PayingFacade& facade() {
        if (!facade_) facade_ = &testing::installAdsStandIn<PayingFacade>(engine());
        return *facade_;
    }
    PayingFacade* facade_ = nullptr;
};

// One way of asking for the doubled reward, with the kind of request the facade should then have
// recorded.
struct DoublingOffer {
    const char* kind;
    std::function<void(GamePlayManager&)> offer;
};

class DoublingAReward : public InPlayOffersTest, public ::testing::WithParamInterface<DoublingOffer> {};

TEST_P(DoublingAReward, DoublingAReward150PaysItAgainCountsTo300AndHidesTheButtonOnce) {
    const DoublingOffer& c = GetParam();
    // Selected level 0 picks the first reward, 150, which differs from the rig's default of 100.
    build(5, {150, 200, 250, 300, 350});
    PayingFacade& ads = facade();
    store().setInt("TotalCoinsEarned", 1000);
    store().setInt("SelectedLevel", 0);
    Object& button = engine().createObject("DoubleReward");
    gpm->doubleRewardBtn = &button;
    // The dialog itself pays the 150, taking 1000 to 1150; the offers below add to that.
    gpm->levelCompleteDialoug();
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 1150);

    c.offer(*gpm);
    ASSERT_EQ(ads.requests.size(), 1u);
    EXPECT_EQ(ads.requests[0].kind, c.kind);
    EXPECT_EQ(ads.requests[0].text, "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD");
    EXPECT_EQ(ads.requests[0].banner, 3);
    // Nothing is granted before the video pays out.
    engine().run(1);
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 1150);
    EXPECT_TRUE(button.activeSelf());

    ads.requests[0].action();
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 1300);
    EXPECT_EQ(gpm->levelRewardCoins, 300);
    EXPECT_EQ(gpm->totalCoins, 1300);
    EXPECT_FALSE(button.activeSelf());
    // The stored values are final as soon as the action runs, but the text counts up over time and
    // needs the clock to reach 300.
    engine().run(12);
    EXPECT_EQ(rewardText->text, "300");

    // A second video from the same dialog doubles nothing more.
    c.offer(*gpm);
    // Runs the newest action and the first one again. Should the second offer make no request,
    // back() is the first action too, so the check holds either way.
    ads.requests.back().action();
    ads.requests[0].action();
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 1300);
    EXPECT_EQ(gpm->levelRewardCoins, 300);

    // The next completion dialog can be doubled again.
    gpm->levelCompleteDialoug();
    c.offer(*gpm);
    ads.requests.back().action();
    // The new dialog pays 150 and its doubling another 150, for 1600 in all.
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 1300 + 150 + 150);
}

// The kind also names the test, so it must be unique here and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    InPlayOffers, DoublingAReward,
    ::testing::Values(DoublingOffer{"countdown", [](GamePlayManager& g) { g.ShowDoubleCoinsRewardVideo(); }},
                      DoublingOffer{"rewarded",
                                    [](GamePlayManager& g) { g.ShowDoubleCoinsRewardVideoOnBtn(); }}),
    [](const auto& test) { return std::string(test.param.kind); });

// Levels count from 0, so with the rig's five levels the last is 4. The After values are what the
// store holds once the video has paid.
struct SkipCase {
    int level, unlocked;
    int unlockedAfter, selectedAfter;
};

class SkippingALevel : public InPlayOffersTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkippingALevel, SkippingUnlocksOnlyFromTheHighestUnlockedLevelThatIsNotTheLast) {
    const SkipCase c = GetParam();
    store().setInt("SelectedLevel", c.level);
    store().setInt("TotalLevelsUnlockedMode1", c.unlocked);
    build();
    PayingFacade& ads = facade();
    Object& button = engine().createObject("Skip");
    gpm->skipLevelBtn = &button;
    gpm->ShowSkipLevelRewardedVideo();
    ASSERT_EQ(ads.requests.size(), 1u);
    EXPECT_EQ(ads.requests[0].text, "");
    EXPECT_EQ(ads.requests[0].banner, 3);
    EXPECT_EQ(store().getInt("SelectedLevel"), c.level);

    ads.requests[0].action();
    EXPECT_EQ(store().getInt("TotalLevelsUnlockedMode1"), c.unlockedAfter);
    EXPECT_EQ(store().getInt("SelectedLevel"), c.selectedAfter);
    EXPECT_FALSE(button.activeSelf());
    // A second payout while the scene reloads skips no further.
    ads.requests[0].action();
    EXPECT_EQ(store().getInt("SelectedLevel"), c.selectedAfter);
    EXPECT_EQ(store().getInt("TotalLevelsUnlockedMode1"), c.unlockedAfter);
}

// From 2 with 2 unlocked, both move to 3. From 1 with 3 unlocked, only the selection moves, to 2.
// From the last level, 4, the unlocked value stays and the selection wraps to 0.
INSTANTIATE_TEST_SUITE_P(InPlayOffers, SkippingALevel,
                         ::testing::Values(SkipCase{2, 2, 3, 3}, SkipCase{1, 3, 3, 2}, SkipCase{4, 4, 4, 0}),
                         [](const ::testing::TestParamInfo<SkipCase>& test) {
                             return "level_" + std::to_string(test.param.level) + "_of_" +
                                    std::to_string(test.param.unlocked) + "_unlocked";
                         });

TEST_F(InPlayOffersTest, FreeCoinsAnnounceTheWalletsAmountAndPayItOnEveryPayout) {
    build();
    // Set before the offer, since the announcement carries this amount; each payout adds it: 40,
    // 240, 440.
    wallet->rewardPerVideo = 200;
    store().setInt("TotalCoinsEarned", 40);
    PayingFacade& ads = facade();
    gpm->ShowRewardedCoinsVideo();
    ASSERT_EQ(ads.requests.size(), 1u);
    EXPECT_EQ(ads.requests[0].text, "YOU GOT 200 COINS");
    EXPECT_EQ(ads.requests[0].banner, 0);
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 40);
    ads.requests[0].action();
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 240);
    // No frame has run since the payout, so the coin display is refreshed by the reward itself.
    EXPECT_EQ(gpm->gameOverAllCoins->text, "240");
    // The offer can be taken again.
    gpm->ShowRewardedCoinsVideo();
    ads.requests.back().action();
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 440);
}

TEST_F(InPlayOffersTest, WithoutAFacadeTheOffersAskForNothingAndGrantNothing) {
    store().setInt("TotalCoinsEarned", 40);
    store().setInt("SelectedLevel", 1);
    build();
    gpm->ShowRewardedCoinsVideo();
    gpm->ShowSkipLevelRewardedVideo();
    gpm->ShowDoubleCoinsRewardVideo();
    gpm->ShowDoubleCoinsRewardVideoOnBtn();
    // Leaves time for a delayed grant to show up before the totals are checked.
    engine().run(8);
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 40);
    EXPECT_EQ(store().getInt("SelectedLevel"), 1);
}

TEST_F(InPlayOffersTest, ARewardPaidAfterTheControllerIsGoneGrantsNothingAndDoesNotCrash) {
    build();
    wallet->rewardPerVideo = 200;
    store().setInt("TotalCoinsEarned", 10);
    PayingFacade& ads = facade();
    gpm->ShowRewardedCoinsVideo();
    gpm->ShowSkipLevelRewardedVideo();
    // The requests outlive the controller, so their actions run after its object is gone; paid
    // free coins would have turned the 10 into 210.
    engine().destroy(gpm->object());
    engine().runFrames(1);
    for (auto& r : ads.requests) r.action();
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 10);
}

}  // namespace
}  // namespace furrow
