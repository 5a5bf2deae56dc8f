// The level end: the victory banner on real time, the counted reward, the unlock, the
// try-new-mode offer of mode 2, the failure dialog and the advert requests.
#include <gtest/gtest.h>

#include <set>

#include "../ads/ads_stand_in.h"
#include "level_end_rig.h"

namespace furrow {
namespace {

// Stands in for the advert facade by recording requests instead of showing anything. Interstitials
// are only counted, while rewarded requests keep their text and banner argument in order.
struct FakeFacade : testing::AdsStandIn {
    int interstitials = 0;
    std::vector<std::pair<std::string, int>> rewarded;
    std::function<void()> lastAction;
    void ShowInterstital_3_Ads(int bannerAvailable) override {
        EXPECT_EQ(bannerAvailable, 3);
        ++interstitials;
    }
    void ShowRewardedAds(std::function<void()> action, std::string rewardText, int bannerAvailable) override {
        // Recording a request does not pay it out. The action is held in lastAction until a test
        // calls it, which plays the part of a video watched to its end.
        rewarded.emplace_back(rewardText, bannerAvailable);
        lastAction = std::move(action);
    }
};

class LevelEndFlowTest : public testing::LevelEndRig {
protected:
    void SetUp() override { LevelEndRig::SetUp(); }
    void TearDown() override { LevelEndRig::TearDown(); }
    // Steps one frame at a time, so it stops on the very frame the condition turns true and a
    // later measurement starts from there. The ASSERT leaves only this helper: the calling test
    // carries on after a failure.
    void runUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) engine().runFrames(1);
        ASSERT_TRUE(done());
    }
    const char* unlockKey = "TotalLevelsUnlockedMode1";
};

TEST_F(LevelEndFlowTest, TheVictoryBannerStaysThreeSecondsOfRealTimeWhateverTheTimeScale) {
    build();
    for (float scale : {1.f, 0.01f, 0.f}) {
        SCOPED_TRACE(scale);
        // The previous pass may have left the scale at 0.01, so each pass starts at full speed and
        // changes the scale only once the banner is up.
        engine().time().setTimeScale(1);
        complete->setActive(false);
        gpm->levelFail_CompleteStatusEvent(1);
        runUntil([&] { return victory->activeSelf(); });
        engine().time().setTimeScale(scale);
        // The two runs bracket the three seconds: 2.95 s is just short of them, 3.10 s just past.
        engine().run(2.95);
        EXPECT_TRUE(victory->activeSelf());
        EXPECT_FALSE(complete->activeSelf());
        engine().run(0.15);
        EXPECT_FALSE(victory->activeSelf());
        EXPECT_TRUE(complete->activeSelf());
    }
}

TEST_F(LevelEndFlowTest, TheRewardCountsInStepsOf25UpToTheLastMultipleNotAboveIt) {
    // Index 1 of the rig's default rewards {100, 130, 200, 250, 300}.
    store().setInt("SelectedLevel", 1);  // reward 130
    store().setInt("TotalCoinsEarned", 1000);
    build();
    gpm->levelFail_CompleteStatusEvent(1);
    std::set<std::string> rewardShown;
    // 720 frames at 60 a second are 12 s, enough for the 3 s banner, the waits of the dialog and
    // the whole count.
    for (int i = 0; i < 60 * 12; ++i) {
        engine().runFrames(1);
        // The set keeps each distinct text seen between frames, so a step of another size would
        // add a value. It starts with the empty text shown before the count.
        rewardShown.insert(rewardText->text);
    }
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 1130);
    EXPECT_EQ(gpm->levelRewardCoins, 130);
    EXPECT_EQ(gpm->totalCoins, 1130);
    // The display and the wallet differ on purpose here: 130 is paid in full, but steps of 25 stop
    // at 125, and likewise at 1125 for 1130.
    EXPECT_EQ(rewardText->text, "125");
    EXPECT_EQ(totalText->text, "1125");
    EXPECT_EQ(rewardShown, (std::set<std::string>{"", "0", "25", "50", "75", "100", "125"}));
    EXPECT_TRUE(stars->activeSelf());
}

TEST_F(LevelEndFlowTest, TheStarsAndCountersWaitHalfASecondAndTwoSeconds) {
    build();
    gpm->levelCompleteDialoug();
    // Time adds up over the runs: 0.45 and 0.55 s lie around the stars' half second, 2.45 and 2.65
    // s around the counters' start two seconds later.
    engine().run(0.45);
    EXPECT_FALSE(stars->activeSelf());
    engine().run(0.1);
    EXPECT_TRUE(stars->activeSelf());
    engine().run(1.9);
    EXPECT_EQ(rewardText->text, "");
    engine().run(0.2);
    EXPECT_NE(rewardText->text, "");
}

TEST_F(LevelEndFlowTest, OnlyTheHighestUnlockedLevelUnlocksAndNeverTheLastOne) {
    // Five levels give the indices 0 to 4, so level 4 is the last and has nothing after it to
    // unlock.
    build(5);
    struct Case {
        int level, unlocked, after;
    };
    // The highest, an earlier one, the last of the mode, the highest again once passed.
    for (Case c :
         {Case{0, 0, 1}, Case{1, 3, 3}, Case{3, 3, 4}, Case{4, 4, 4}, Case{2, 2, 3}, Case{2, 3, 3}}) {
        store().setInt("SelectedLevel", c.level);
        store().setInt(unlockKey, c.unlocked);
        // The controller keeps its own copy of the unlocked count, so both it and the store are
        // set before each case.
        gpm->totalLevelsUnlocked = c.unlocked;
        gpm->levelCompleteDialoug();
        EXPECT_EQ(store().getInt(unlockKey), c.after) << "level " << c.level << ", unlocked " << c.unlocked;
        EXPECT_EQ(gpm->totalLevelsUnlocked, c.after);
    }
}

TEST_F(LevelEndFlowTest, EachEntryIntoTheCompletionDialogPaysTheRewardAndAFullWalletSaturates) {
    build();
    // Adding 100 would pass the largest int by 53, so the sum has to stop at 2147483647 instead of
    // wrapping to a negative balance.
    store().setInt("TotalCoinsEarned", 2147483600);
    gpm->levelCompleteDialoug();  // level 0 pays 100
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 2147483647);
    EXPECT_EQ(gpm->totalCoins, 2147483647);
    store().setInt("TotalCoinsEarned", 10);
    // Nothing marks the reward as paid: two entries make 10 + 100 + 100 = 210. Whoever opens the
    // dialog must do so once per win.
    gpm->levelCompleteDialoug();
    gpm->levelCompleteDialoug();
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 210);
}

TEST_F(LevelEndFlowTest, TheTryNewModeOfferComesOnlyOnEveryFifthLevelOfMode2BeforeItWasShown) {
    // Twelve levels keep indices 4 and 9 valid and short of the last one, and twelve rewards give
    // each of them an entry.
    build(12, std::vector<int>(12, 100));
    FakeFacade& ads = testing::installAdsStandIn<FakeFacade>(engine());
    struct Case {
        ModeType mode;
        int level, tryNewMode;
        bool offer;
    };
    // Levels count from zero, so 4 and 9 are the fifth and tenth, while 5 is the sixth and gets no
    // offer.
    for (Case c : {Case{ModeType::Mode_2, 4, 0, true}, Case{ModeType::Mode_2, 9, 0, true},
                   Case{ModeType::Mode_2, 9, 1, false}, Case{ModeType::Mode_2, 3, 0, false},
                   Case{ModeType::Mode_2, 5, 0, false}, Case{ModeType::Mode_1, 4, 0, false},
                   Case{ModeType::Mode_3, 4, 0, false}, Case{ModeType::Mode_4, 9, 0, false}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " level " + std::to_string(c.level));
        gc().Mode = c.mode;
        store().setInt("SelectedLevel", c.level);
        store().setInt("TryNewMode", c.tryNewMode);
        complete->setActive(false);
        newMode->setActive(false);
        ads.interstitials = 0;
        gpm->levelFail_CompleteStatusEvent(1);
        engine().run(3.2);
        EXPECT_EQ(newMode->activeSelf(), c.offer);
        EXPECT_EQ(complete->activeSelf(), !c.offer);
        EXPECT_FALSE(victory->activeSelf());
        // The offer takes the place of the completion dialog, and the interstitial request goes
        // with that dialog, so an offer makes none.
        EXPECT_EQ(ads.interstitials, c.offer ? 0 : 1);
        EXPECT_EQ(store().getInt("TryNewMode"), c.offer ? 1 : c.tryNewMode);
    }
}

TEST_F(LevelEndFlowTest, ClosingTheOfferLeadsToTheCompletionDialogWithItsReward) {
    build();
    gpm->newModePanel->setActive(true);
    store().setInt("TotalCoinsEarned", 0);
    gpm->NewModePanelCloseBtnPressed();
    EXPECT_FALSE(newMode->activeSelf());
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 100);
}

TEST_F(LevelEndFlowTest, ALossShowsTheFailureDialogAndSlowsTheGame) {
    build();
    FakeFacade& ads = testing::installAdsStandIn<FakeFacade>(engine());
    gpm->levelFail_CompleteStatusEvent(0);
    // 0.05 s and then 0.15 s in all lie on either side of the 0.1 s delay before the failure
    // dialog.
    engine().run(0.05);
    EXPECT_FALSE(failed->activeSelf());
    engine().run(0.1);
    EXPECT_TRUE(failed->activeSelf());
    EXPECT_TRUE(gpm->GameOver);
    EXPECT_FALSE(gpm->GameCompleted);
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.01f);
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_FALSE(complete->activeSelf());
}

TEST_F(LevelEndFlowTest, AWinAfterTheLevelIsLostShowsNoVictoryAndPaysNothing) {
    build();
    store().setInt("TotalCoinsEarned", 1000);
    // Lost by the time-out (which marks the loss at once), then the end zone reached at
    // once and later, behind the failure dialog.
    gpm->GameOver = true;
    gpm->levelFail_CompleteStatusEvent(0);
    gpm->levelFail_CompleteStatusEvent(1);
    engine().run(0.2);
    EXPECT_TRUE(failed->activeSelf());
    // The second win report comes with the dialog already open, so the loss must still hold after
    // its own delay has passed.
    gpm->levelFail_CompleteStatusEvent(1);
    engine().run(4.0);  // past the banner's 3 s of real time
    EXPECT_FALSE(victory->activeSelf());
    EXPECT_FALSE(complete->activeSelf());
    EXPECT_FALSE(gpm->GameCompleted);
    EXPECT_TRUE(failed->activeSelf());
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 1000);
    EXPECT_EQ(store().getInt(unlockKey), 0);
}

TEST_F(LevelEndFlowTest, OffersAskTheFacadeAndDoNothingWithoutOne) {
    build();
    timer->time = 0.4f;
    timer->stopTimer = true;
    gpm->ShowReviveRewardedVideo();
    gpm->TryNewModeWithAd();
    EXPECT_FLOAT_EQ(timer->time, 0.4f);

    FakeFacade& ads = testing::installAdsStandIn<FakeFacade>(engine());
    gpm->ShowReviveRewardedVideo();
    ASSERT_EQ(ads.rewarded.size(), 1u);
    EXPECT_EQ(ads.rewarded[0], (std::pair<std::string, int>{"YOU ARE REWARDED WITH BONUS TIME", 0}));
    // Runs the stored action by hand: 0.4 s left plus the rig's 30 s bonus gives 30.4 s, and the
    // clock runs again.
    ads.lastAction();  // the video paid out
    EXPECT_FLOAT_EQ(timer->time, 30.4f);
    EXPECT_FALSE(timer->stopTimer);

    gpm->TryNewModeWithAd();
    ASSERT_EQ(ads.rewarded.size(), 2u);
    EXPECT_EQ(ads.rewarded[1], (std::pair<std::string, int>{"ENJOY YOUR NEW MODE", 6}));
}

}  // namespace
}  // namespace furrow
