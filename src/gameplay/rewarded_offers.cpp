// The level end's rewarded offers: double the level reward, skip the level, free coins
// (the revive offer sits with the rest of the level end). Each asks the advertising
// facade for a video and names the operation that grants the reward when it pays out.
#include <climits>
#include <functional>

#include "ads/ads_manager.h"
#include "game_core/game_controller.h"
#include "game_core/saved_keys.h"
#include "game_core/store_script_handler.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_services.h"
#include "gameplay/level_end_flow.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace furrow {

namespace {
constexpr const char* kDoubledText = "YOU HAVE DOUBLED YOUR CURRENT LEVEL REWARD";

void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

// An offer's completion action: the reward, granted only if the controller that asked
// for the video still lives when it pays out.
std::function<void()> rewardIfAlive(GamePlayManager& gm, void (GamePlayManager::*reward)()) {
    return [self = Ref<GamePlayManager>(&gm), reward] {
        if (GamePlayManager* g = self.get()) (g->*reward)();
    };
}
}  // namespace

void LevelEndFlow::showDoubleRewardVideo() {
    gpm_.playButtonSound();
    AdsManager* ads = services_.ads();
    if (!ads) return;
    ads->LevelCompleteAdController(rewardIfAlive(gpm_, &GamePlayManager::DoubleTheReward), kDoubledText, 3);
}

void LevelEndFlow::showDoubleRewardVideoOnButton() {
    gpm_.playButtonSound();
    AdsManager* ads = services_.ads();
    if (!ads) return;
    ads->ShowRewardedAds(rewardIfAlive(gpm_, &GamePlayManager::DoubleTheReward), kDoubledText, 3);
}

void LevelEndFlow::showSkipLevelVideo() {
    gpm_.playButtonSound();
    AdsManager* ads = services_.ads();
    if (!ads) return;
    ads->ShowRewardedAds(rewardIfAlive(gpm_, &GamePlayManager::SkipLevelReward), "", 3);
}

void LevelEndFlow::showFreeCoinsVideo() {
    gpm_.playButtonSound();
    AdsManager* ads = services_.ads();
    if (!ads) return;
    StoreScriptHandler* wallet = services_.wallet();
    int amount = wallet ? wallet->rewardPerVideo : 0;
    ads->ShowRewardedAds(rewardIfAlive(gpm_, &GamePlayManager::RewardFreeCoins),
                         "YOU GOT " + std::to_string(amount) + " COINS", 0);
}

void LevelEndFlow::doubleReward() {
    StoreScriptHandler* wallet = services_.wallet();
    if (!wallet) return;
    // Two videos started from one dialog (the countdown and the button, or two taps)
    // must not double the reward twice.
    if (rewardDoubled_) return;
    rewardDoubled_ = true;
    show(gpm_.doubleRewardBtn, false);
    int& reward = gpm_.levelRewardCoins;
    gpm_.totalCoins = wallet->addCoins(reward);
    reward = reward > INT_MAX / 2 ? INT_MAX : reward * 2;
    gpm_.startSequence(levelRewardCounter());
}

void LevelEndFlow::skipLevel() {
    // The level is left for the next one once; a second payout while the scene reloads skips nothing more.
    if (skipGranted_) return;
    skipGranted_ = true;
    Store& store = gpm_.engine().store();
    const std::string& key = services_.registry().totalUnlockedLevelsPref;
    int level = store.getInt(saved_keys::SelectedLevel, 0);
    if (level == gpm_.totalLevelsUnlocked &&
        static_cast<long long>(level) < static_cast<long long>(gpm_.allLevels.size()) - 1) {
        store.setInt(key, store.getInt(key, 0) + 1);
        gpm_.totalLevelsUnlocked = store.getInt(key, 0);
    }
    show(gpm_.skipLevelBtn, false);
    gpm_.next();
}

void LevelEndFlow::freeCoins() {
    if (StoreScriptHandler* wallet = services_.wallet()) wallet->AddRewardedCoins();
    gpm_.updateCoins();
}

// What the scene binds of the rewarded offers.
void GamePlayManager::describeOffers(ClassBuilder<GamePlayManager>& c) {
    c.field("doubleRewardBtn", &GamePlayManager::doubleRewardBtn)
        .field("skipLevelBtn", &GamePlayManager::skipLevelBtn)
        .method("ShowDoubleCoinsRewardVideo", &GamePlayManager::ShowDoubleCoinsRewardVideo)
        .method("ShowDoubleCoinsRewardVideoOnBtn", &GamePlayManager::ShowDoubleCoinsRewardVideoOnBtn)
        .method("ShowSkipLevelRewardedVideo", &GamePlayManager::ShowSkipLevelRewardedVideo)
        .method("ShowRewardedCoinsVideo", &GamePlayManager::ShowRewardedCoinsVideo)
        .method("DoubleTheReward", &GamePlayManager::DoubleTheReward)
        .method("SkipLevelReward", &GamePlayManager::SkipLevelReward)
        .method("RewardFreeCoins", &GamePlayManager::RewardFreeCoins);
}

}  // namespace furrow
