// The menu's free coins and the reward box pay only for an advert watched to the end.
#include <gtest/gtest.h>

#include "../ads/ads_stand_in.h"
#include "../gameplay/game_fixture.h"
#include "frontend/main_menu_manager.h"
#include "frontend/reward_box.h"
#include "game_core/saved_keys.h"
#include "game_core/store_script_handler.h"

namespace furrow {
namespace {

// A facade whose videos are watched to the end, or given up, as the test says.
class FakeAds : public testing::AdsStandIn {
public:
    bool watchToTheEnd = true;
    std::string lastText;
    // Starts at a value that no test expects, so a match shows that the facade was really called.
    int lastBanner = -1;
    void ShowInterstital_3_Ads(int) override {}
    // The text and banner are recorded before the outcome is decided, so a test can read them for
    // an abandoned video too. The action runs inside this call, which lets tests check the store
    // on the next line; when the video is given up, the action is simply dropped.
    void ShowRewardedAds(std::function<void()> action, std::string rewardText, int bannerAvailable) override {
        lastText = std::move(rewardText);
        lastBanner = bannerAvailable;
        if (watchToTheEnd) action();
    }
};

class RewardedOffersTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ads_ = &testing::installAdsStandIn<FakeAds>(engine());
    }
    void TearDown() override { GameFixture::TearDown(); }
    RewardBox& box() {
        Object& o = engine().createObject("Box");
        RewardBox& b = o.addComponent<RewardBox>();
        b.coinsText = &engine().createObject("Coins").addComponent<Text>();
        b.gemsText = &engine().createObject("Gems").addComponent<Text>();
        return b;
    }
    // Borrowed: the fixture keeps this pointer to steer the facade and never deletes it.
    FakeAds* ads_ = nullptr;
};

TEST_F(RewardedOffersTest, TheRewardBoxCountsItsOwnCoinsAndGemsApartFromTheBalance) {
    store().setInt(saved_keys::TotalCoinsEarned, 70);
    RewardBox& b = box();
    b.WatchForCoins();
    EXPECT_EQ(ads_->lastText, "You Got 50 Coins");
    b.WatchForGems();
    // The second video shows that the counter adds up, 5 and 5 making 10, and is not overwritten.
    b.WatchForGems();
    EXPECT_EQ(ads_->lastText, "You Got 5 Gems");
    EXPECT_EQ(store().getInt(saved_keys::RewardBox_Coins), 50);
    EXPECT_EQ(store().getInt(saved_keys::RewardBox_Gems), 10);
    EXPECT_EQ(b.coinsText->text, "50");
    EXPECT_EQ(b.gemsText->text, "10");
    EXPECT_EQ(store().getInt(saved_keys::TotalCoinsEarned), 70);

    // Given up this time, so the coins stay at 50 instead of reaching 100.
    ads_->watchToTheEnd = false;
    b.WatchForCoins();
    EXPECT_EQ(store().getInt(saved_keys::RewardBox_Coins), 50);
}

TEST_F(RewardedOffersTest, AFullCounterStaysFull) {
    // One below the largest 32-bit int. Adding 5 gems would overflow, so the counter has to stop
    // at 2147483647.
    store().setInt(saved_keys::RewardBox_Gems, 2147483646);
    box().WatchForGems();
    EXPECT_EQ(store().getInt(saved_keys::RewardBox_Gems), 2147483647);
}

TEST_F(RewardedOffersTest, FreeCoinsAnnounceTheWalletsAmountAndPayItWhenWatched) {
    StoreScriptHandler& wallet = engine().createObject("Wallet").addComponent<StoreScriptHandler>();
    // Differs from the reward box's 50, so the announced text shows that the menu takes its amount
    // from the wallet.
    wallet.rewardPerVideo = 300;
    store().setInt(saved_keys::TotalCoinsEarned, 5);
    Object& panel = engine().createObject("FreeCoins");
    MainMenu_Manager& menu = engine().createObject("Menu").addComponent<MainMenu_Manager>();
    menu.freeCoinsPanel = &panel;
    menu.UserCoinsText = &engine().createObject("Coins").addComponent<Text>();

    // An abandoned video still announces 300 coins, but the balance stays at 5 and the panel stays
    // open for another try.
    ads_->watchToTheEnd = false;
    menu.ShowCoinsRewardVideo();
    EXPECT_EQ(ads_->lastText, "You Got 300 Coins");
    EXPECT_EQ(ads_->lastBanner, 1);
    EXPECT_EQ(store().getInt(saved_keys::TotalCoinsEarned), 5);
    EXPECT_TRUE(panel.activeSelf());

    // Watched to the end, the same offer pays 5 + 300 = 305, refreshes the coin label and closes
    // the panel.
    ads_->watchToTheEnd = true;
    menu.ShowCoinsRewardVideo();
    EXPECT_EQ(store().getInt(saved_keys::TotalCoinsEarned), 305);
    EXPECT_EQ(menu.UserCoinsText->text, "305");
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace furrow
