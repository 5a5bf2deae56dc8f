// Rewarded adverts pay once, and only when the network reports the reward earned; the
// rewarded interstitial falls back to interstitial slot 1 when it cannot be shown.
#include <functional>
#include <string>
#include <vector>

#include "../support/case_name.h"
#include "ads_fixture.h"
#include "game_core/saved_keys.h"

namespace furrow {
namespace {

using Action = std::function<void()>;
// One row per advert kind, so the tests below run the same steps on both. The request passes an
// action and the popup text. The second callback must pass no action, because the test uses it to
// prove that the earlier one has been used up.
struct Kind {
    const char* name;
    std::function<void(AdsManager&, Action, std::string)> request;
    // Shows the same advert kind again with no new request from a screen.
    std::function<void(AdsManager&)> again;
    // The rewarded video takes its loading panel down at the payout; the rewarded
    // interstitial keeps it up behind the advert until its reward popup closes.
    bool panelDownAtPayout;
};
// The list is built on the first call and kept for the rest of the run, so its size is there when
// the tests are registered and the references the tests take into it stay valid.
const std::vector<Kind>& rewardedKinds() {
    static const std::vector<Kind> list{
        {"rewarded",
         [](AdsManager& a, Action act, std::string t) { a.ShowRewardedAds(std::move(act), t, 0); },
         [](AdsManager& a) { a._RewardedScript->LoadRewardedAd(); }, true},
        {"rewarded interstitial",
         [](AdsManager& a, Action act, std::string t) { a.ShowRewaredInterstitaldAds(std::move(act), t, 3); },
         [](AdsManager& a) { a.LoadRewardedIntersttitial(); }, false},
    };
    return list;
}

class AdsRewardsTest : public testing::AdsFixture {};

// Each test of this suite runs once per rewarded kind.
class RewardedKind : public AdsRewardsTest, public ::testing::WithParamInterface<std::size_t> {};
// The parameter is an index into the list, here 0 or 1, so a row added to the list is tested with
// no change here.
INSTANTIATE_TEST_SUITE_P(AdsRewards, RewardedKind, ::testing::Range<std::size_t>(0, rewardedKinds().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& test) {
                             // A googletest name may hold only letters, digits and underscores,
                             // and "rewarded interstitial" has a space, so the raw name cannot be
                             // used.
                             return testing::caseName(rewardedKinds()[test.param].name);
                         });

TEST_P(RewardedKind, TheRewardIsGrantedOnceAndOnlyWhenTheCountdownHasRunOut) {
    const Kind& k = rewardedKinds()[GetParam()];
    // Five seconds set the times below: at 4.5 s on screen nothing may be paid yet, and the payout
    // must come within the next 2 s.
    netSettings().rewardedCountdownSeconds = 5;
    AdsManager& a = ready();
    int paid = 0;
    k.request(
        a, [&] { ++paid; }, "YOU GOT 200 COINS");
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    engine().run(4.5);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(shown("RewardPopup"));
    ASSERT_TRUE(runUntil([&] { return paid > 0; }, 2));
    // Checked at the first frame with a payout, so a double call within that frame would already
    // read 2.
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(shown("RewardPopup"));
    EXPECT_EQ(textOf("RewardPopup/Card/RewardText"), "YOU GOT 200 COINS");
    EXPECT_EQ(shown("LoadingAdsPanel"), !k.panelDownAtPayout);
    engine().runFrames(1);
    ASSERT_TRUE(net().closeFullScreen());
    // The long run gives the popup and panel time to close and lets a late second payout show up
    // in the count.
    engine().run(25);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(shown("RewardPopup"));
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FLOAT_EQ(volume(), 1);

    // The same kind shown again without a new request pays the old action nothing.
    k.again(a);
    // This advert runs its full countdown too, so a count still at 1 means the first payout used
    // the action up, not that no reward was earned.
    watchToTheEndAndClose();
    engine().run(25);
    EXPECT_EQ(paid, 1);
}

// The player leaves one second into the advert. The 25 s that follow would reveal a late payout,
// and the last checks make sure that an unearned reward still ends with the panel down and the
// game running.
TEST_P(RewardedKind, AnAdvertLeftBeforeItsRewardGrantsNothing) {
    const Kind& k = rewardedKinds()[GetParam()];
    AdsManager& a = ready();
    int paid = 0;
    k.request(
        a, [&] { ++paid; }, "X");
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    engine().run(1);
    ASSERT_TRUE(net().leaveFullScreen());
    engine().run(25);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(shown("RewardPopup"));
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(AdsRewardsTest, ASecondRewardedRequestBeforeThePayoutReplacesTheAction) {
    AdsManager& a = ready();
    // The wait is lengthened only after the facade is ready. With a load of 1 s, the second
    // request at 0.5 s arrives while the first is still under way.
    netSettings().latencySeconds = 1;
    std::vector<char> granted;
    a.ShowRewardedAds([&] { granted.push_back('A'); }, "A", 0);
    engine().run(0.5);
    a.ShowRewardedAds([&] { granted.push_back('B'); }, "B", 0);
    ASSERT_TRUE(runUntil([&] { return !granted.empty(); }, 15));
    engine().run(1);
    // Comparing the whole list rules out three results at once: A paid, both paid, or B paid
    // twice.
    EXPECT_EQ(granted, std::vector<char>{'B'});
    EXPECT_EQ(textOf("RewardPopup/Card/RewardText"), "B");
}

// The two actions add different amounts, so the total tells which one ran: 1 is the first, 10 the
// second and 11 both.
TEST_F(AdsRewardsTest, ARewardedRequestWhileAnAdvertIsHeldUsesItInsteadOfLoadingAnother) {
    AdsManager& a = ready();
    netSettings().latencySeconds = 1;
    int paid = 0;
    a.ShowRewardedAds([&] { ++paid; }, "", 0);
    // Loaded, not yet shown (shown half a second after the load).
    ASSERT_TRUE(runUntil([&] { return a._RewardedScript->_isAdAvailable; }, 5));
    // Forgets the request that loaded the held advert, so the count at the end covers only what
    // the second call asked for.
    net().clearRequests();
    a.ShowRewardedAds([&] { paid += 10; }, "", 0);
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 3));
    ASSERT_TRUE(runUntil([&] { return paid > 0; }, 10));
    EXPECT_EQ(paid, 10);
    EXPECT_EQ(requestsFor(a.AdUnit_RewardedAds), 0);
}

TEST_F(AdsRewardsTest, SkipLevelsEmptyMessageShowsNoPopupAndTheActionRunsAtThePayout) {
    AdsManager& a = ready();
    bool ran = false;
    a.ShowRewardedAds([&] { ran = true; }, "", 3);
    ASSERT_TRUE(runUntil([&] { return ran; }, 15));
    EXPECT_FALSE(shown("RewardPopup"));
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    // Time and sound wait for the advert to close.
    EXPECT_FLOAT_EQ(timeScale(), 0);
    engine().runFrames(1);
    ASSERT_TRUE(net().closeFullScreen());
    // Time is still frozen 0.05 s after the close and runs again by 0.15 s, so the restore comes
    // after a short delay and not in the close itself.
    engine().run(0.05);
    EXPECT_FLOAT_EQ(timeScale(), 0);
    engine().run(0.1);
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FLOAT_EQ(volume(), 1);
}

// The opposite of the rewarded video, where an empty message shows no popup. The held advert must
// also be let go by the payout, so that it cannot be shown a second time.
TEST_F(AdsRewardsTest, TheRewardedInterstitialPopupShowsEvenWithAnEmptyMessage) {
    AdsManager& a = ready();
    int paid = 0;
    a.ShowRewaredInterstitaldAds([&] { ++paid; }, "", 3);
    ASSERT_TRUE(runUntil([&] { return paid > 0; }, 15));
    EXPECT_TRUE(shown("RewardPopup"));
    EXPECT_EQ(textOf("RewardPopup/Card/RewardText"), "");
    EXPECT_EQ(a._RewardedInterstitialScript->rewardedInterstitialAd, nullptr);
}

TEST_F(AdsRewardsTest, ARewardedInterstitialThatCannotBeShownFallsBackToInterstitialSlotOne) {
    AdsManager& a = ready();
    // An interstitial is on screen, so the rewarded interstitial cannot be.
    a.ShowInterstital_2_Ads(0);
    ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 5));
    // Drops the request for slot 2, which leaves only the requests made by the level-complete flow
    // to count.
    net().clearRequests();
    bool ran = false;
    a.LevelCompleteAdController([&] { ran = true; }, "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD", 3);
    // By 6.2 s the flow has asked for its rewarded interstitial exactly once. Only after that is
    // the request for slot 1 awaited, which keeps the order of the fallback under test.
    engine().run(6.2);
    ASSERT_EQ(requestsFor(a.AdUnit_RewardedInterstital), 1);
    ASSERT_TRUE(runUntil([&] { return requestsFor(a.AdUnit_Interstital_1) == 1; }, 5));
    engine().run(0.1);
    EXPECT_FALSE(shown("TryingToDoublePanel"));
    EXPECT_EQ(a.handleBanner, 3);
    engine().run(25);
    // The fallback is a plain interstitial, so the reward action must not run however long the
    // game goes on.
    EXPECT_FALSE(ran);
}

// A saved level index and the coins it must pay. The amount does not grow with the level: index 3
// pays 1000, 4 pays 750 and 5 pays 500.
struct LevelCoins {
    int level, coins;
};

class RewardedInterstitialCoins : public AdsRewardsTest, public ::testing::WithParamInterface<LevelCoins> {};

TEST_P(RewardedInterstitialCoins, TheRewardedInterstitialsCoinsGoToTheirOwnCounterByLevel) {
    const LevelCoins c = GetParam();
    AdsManager& a = ready();
    engine().store().setInt(saved_keys::SelectedLevel, c.level);
    engine().store().setInt(saved_keys::Coins, 100);
    // Both counters start above zero, so adding can be told from overwriting. For level 3, Coins
    // must go from 100 to 1100 while TotalCoinsEarned stays at 7.
    engine().store().setInt(saved_keys::TotalCoinsEarned, 7);
    a._RewardedInterstitialScript->RewardedInterstitial_Coins();
    EXPECT_EQ(engine().store().getInt(saved_keys::Coins), 100 + c.coins);
    EXPECT_EQ(engine().store().getInt(saved_keys::TotalCoinsEarned), 7);
}

INSTANTIATE_TEST_SUITE_P(AdsRewards, RewardedInterstitialCoins,
                         ::testing::Values(LevelCoins{3, 1000}, LevelCoins{5, 500}, LevelCoins{4, 750},
                                           LevelCoins{0, 750}, LevelCoins{1, 500}, LevelCoins{9, 1000}),
                         [](const ::testing::TestParamInfo<LevelCoins>& test) {
                             // The level alone names the case, so each level may appear only once
                             // in the table; googletest refuses duplicate names.
                             return "level_" + std::to_string(test.param.level);
                         });

TEST_F(AdsRewardsTest, TheRewardedInterstitialsCoinsArePaidOnceAtThePayout) {
    AdsManager& a = ready();
    // As the action of a rewarded interstitial it is paid once, at the payout.
    engine().store().setInt(saved_keys::SelectedLevel, 4);
    engine().store().setInt(saved_keys::Coins, 0);
    RewardedInterstitialAdsScript* ri = a._RewardedInterstitialScript.get();
    a.ShowRewaredInterstitaldAds([ri] { ri->RewardedInterstitial_Coins(); }, "750 COINS", 3);
    engine().run(3);
    // Three seconds after the request the coins are still unpaid, so asking for the advert pays
    // nothing by itself.
    EXPECT_EQ(engine().store().getInt(saved_keys::Coins), 0);
    watchToTheEndAndClose();
    engine().run(25);
    EXPECT_EQ(engine().store().getInt(saved_keys::Coins), 750);
}

}  // namespace
}  // namespace furrow
