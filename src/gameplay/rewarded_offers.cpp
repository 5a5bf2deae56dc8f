// The gameplay controller's rewarded offers: double the level reward, skip the level,
// free coins (the revive offer sits with the level end). Each asks the advertising
// facade for a video and names the operation that grants the reward when it pays out.
#include <climits>
#include <functional>

#include "ads/ads_manager.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/saved_keys.h"
#include "gameplay/store_script_handler.h"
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
std::function<void()> rewardIfAlive(GamePlayManager* gm, void (GamePlayManager::*reward)()) {
    return [self = Ref<GamePlayManager>(gm), reward] {
        if (GamePlayManager* g = self.get()) (g->*reward)();
    };
}
}  // namespace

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

void GamePlayManager::ShowDoubleCoinsRewardVideo() {
    playButtonSound();
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->LevelCompleteAdController(rewardIfAlive(this, &GamePlayManager::DoubleTheReward), kDoubledText, 3);
}

void GamePlayManager::ShowDoubleCoinsRewardVideoOnBtn() {
    playButtonSound();
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->ShowRewardedAds(rewardIfAlive(this, &GamePlayManager::DoubleTheReward), kDoubledText, 3);
}

void GamePlayManager::ShowSkipLevelRewardedVideo() {
    playButtonSound();
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->ShowRewardedAds(rewardIfAlive(this, &GamePlayManager::SkipLevelReward), "", 3);
}

void GamePlayManager::ShowRewardedCoinsVideo() {
    playButtonSound();
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    StoreScriptHandler* wallet = StoreScriptHandler::storeScript();
    int amount = wallet ? wallet->rewardPerVideo : 0;
    ads->ShowRewardedAds(rewardIfAlive(this, &GamePlayManager::RewardFreeCoins),
                         "YOU GOT " + std::to_string(amount) + " COINS", 0);
}

void GamePlayManager::DoubleTheReward() {
    StoreScriptHandler* wallet = StoreScriptHandler::storeScript();
    if (!wallet) return;
    // Two videos started from one dialog (the countdown and the button, or two taps)
    // must not double the reward twice.
    if (rewardDoubled_) return;
    rewardDoubled_ = true;
    show(doubleRewardBtn, false);
    totalCoins = wallet->addCoins(levelRewardCoins);
    levelRewardCoins = levelRewardCoins > INT_MAX / 2 ? INT_MAX : levelRewardCoins * 2;
    startSequence(levelRewardCounter());
}

void GamePlayManager::SkipLevelReward() {
    // The level is left for the next one once; a second payout while the scene reloads skips nothing more.
    if (skipGranted_) return;
    skipGranted_ = true;
    Store& store = engine().store();
    const std::string& key =
        require(Game_Controller::Instance(), "the Game_Controller registry").totalUnlockedLevelsPref;
    int level = store.getInt(saved_keys::SelectedLevel, 0);
    if (level == totalLevelsUnlocked &&
        static_cast<long long>(level) < static_cast<long long>(allLevels.size()) - 1) {
        store.setInt(key, store.getInt(key, 0) + 1);
        totalLevelsUnlocked = store.getInt(key, 0);
    }
    show(skipLevelBtn, false);
    next();
}

void GamePlayManager::RewardFreeCoins() {
    if (StoreScriptHandler* wallet = StoreScriptHandler::storeScript()) wallet->AddRewardedCoins();
    updateCoins();
}

}  // namespace furrow
