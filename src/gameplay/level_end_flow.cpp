// The gameplay controller's level end: victory banner or failure dialog, the unlock of
// the next level, the counted coin reward, next level, the rate link, the try-new-mode
// offer of mode 2, and the revive offer of a timed level.
#include <utility>

#include "ads/ads_manager.h"
#include "frontend/sound_manager.h"
#include "gameplay/advert_up.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_script_handler.h"
#include "gameplay/store_script_handler.h"
#include "platform/app/app.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"
#include "world/instruction_manager_crop_mode.h"

namespace furrow {

namespace {
constexpr const char* kSelectedLevelKey = "SelectedLevel";
constexpr const char* kTryNewModeKey = "TryNewMode";
constexpr const char* kCurrentModeKey = "CurrentMode";
constexpr const char* kRateUsKey = "RateUs";

constexpr const char* kRateLinkBase = "https://play.google.com/store/apps/details?id=";
constexpr int kCounterStep = 25;
constexpr double kCounterTick = 0.01;
constexpr int kTryNewModeEvery = 5;
constexpr double kRateUsAfterResult = 1.5;  // real seconds of the result in sight before the rate-us card

void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

Game_Controller& registry() {
    return require(Game_Controller::Instance(), "the Game_Controller registry");
}
}  // namespace

void GamePlayManager::describeLevelEnd(ClassBuilder<GamePlayManager>& c) {
    c.field("levelRewardEarned", &GamePlayManager::levelRewardEarned)
        .field("totalCoinsEarned", &GamePlayManager::totalCoinsEarned)
        .field("onRewardCounting", &GamePlayManager::onRewardCounting)
        .field("completeStarAnimations", &GamePlayManager::completeStarAnimations)
        .field("failedScreen", &GamePlayManager::failedScreen)
        .field("completeScreen", &GamePlayManager::completeScreen)
        .field("victoryScreen", &GamePlayManager::victoryScreen)
        .field("rateUsScreen", &GamePlayManager::rateUsScreen)
        .field("newModePanel", &GamePlayManager::newModePanel)
        .field("levelRewardCoins", &GamePlayManager::levelRewardCoins)
        .field("totalCoins", &GamePlayManager::totalCoins)
        .field("rateUsEveryLevels", &GamePlayManager::rateUsEveryLevels)
        .method("levelFail_CompleteStatusEvent", &GamePlayManager::levelFail_CompleteStatusEvent)
        .method("LevelCompleted", &GamePlayManager::LevelCompleted)
        .method("levelCompleteDialoug", &GamePlayManager::levelCompleteDialoug)
        .method("StartCompletePanelAnimations", &GamePlayManager::StartCompletePanelAnimations)
        .method("next", &GamePlayManager::next)
        .method("OpenMoreapps", &GamePlayManager::OpenMoreapps)
        .method("RateNow", &GamePlayManager::RateNow)
        .method("RateCancleBtnPressed", &GamePlayManager::RateCancleBtnPressed)
        .method("TryNewModeWithAd", &GamePlayManager::TryNewModeWithAd)
        .method("TryNewModeNow", &GamePlayManager::TryNewModeNow)
        .method("NewModePanelCloseBtnPressed", &GamePlayManager::NewModePanelCloseBtnPressed)
        .method("ShowReviveRewardedVideo", &GamePlayManager::ShowReviveRewardedVideo)
        .method("ReviveReward", &GamePlayManager::ReviveReward);
}

TimerScript* GamePlayManager::levelTimer() {
    if (!timerScript) timerScript = object().getComponent<TimerScript>();
    return timerScript.get();
}

void GamePlayManager::levelFail_CompleteStatusEvent(int temp) {
    bool won = temp != 0;
    // A level that is lost stays lost: the tractor can still be driven behind the failure
    // dialog (slowly, or by keyboard), and reaching the end zone then must not pay a reward.
    if (won && GameOver) {
        log().info("GamePlayManager: the level is already lost; its end zone reports no win");
        return;
    }
    if (won) {
        // A win ends the countdown and the revive spinner at once, so that neither a
        // time-out nor a filling spinner can turn it into a loss.
        if (TimerScript* t = levelTimer()) {
            t->stopTimer = true;
            t->stopSpinner = true;
            show(t->rewardedAd, false);
        }
    }
    hideButtons();
    putObjectivesAway();
    startSequence(endSequence(won));
}

// The level's objective and instructions have no place over its end: the dialogs come
// over the world, not over a text that has stopped meaning anything.
void GamePlayManager::putObjectivesAway() {
    show(objDialoug, false);
    if (Game_Controller* gc = Game_Controller::Instance())
        if (InstructionManager_CropMode* panel = gc->ref_InstructionManager_CropMode.get())
            panel->HideInstructionPanel();
    if (GameplayScript_Handler* open = GameplayScript_Handler::gsh()) show(open->objDialoug, false);
}

Task GamePlayManager::endSequence(bool won) {
    co_await Seconds{0.1};
    SoundManager* sm = SoundManager::_SoundManager();
    if (!won) {
        GameOver = true;
        if (sm) {
            sm->PauseGamePlaySongsTrack();
            sm->playLevelFailedSound();
        }
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstital_3_Ads(3);
        show(failedScreen, true);
        time().setTimeScale(0.01f);
        co_return;
    }
    GameCompleted = true;
    if (TimerScript* t = levelTimer()) t->stopTimer = true;
    show(victoryScreen, true);
    if (sm) {
        sm->PauseGamePlaySongsTrack();
        sm->playLevelCompleteSound();
    }
    co_await RealSeconds{3};
    if (tryNewModeDue()) {
        co_await RealSeconds{0.03};
        show(victoryScreen, false);
        show(newModePanel, true);
        engine().store().setInt(kTryNewModeKey, 1);
        co_return;
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstital_3_Ads(3);
    co_await RealSeconds{0.03};
    show(victoryScreen, false);
    // The result comes first: the rate-us card waits until the reward has been counted.
    rateUsAfterReward_ = rateUsDue();
    levelCompleteDialoug();
}

bool GamePlayManager::tryNewModeDue() {
    Store& store = engine().store();
    int level = store.getInt(kSelectedLevelKey, 0);
    // In 64 bits: a damaged save may hold the largest int.
    return store.getInt(kTryNewModeKey, 0) != 1 && level >= 0 && (level + 1LL) % kTryNewModeEvery == 0 &&
           registry().Mode == ModeType::Mode_2;
}

bool GamePlayManager::rateUsDue() {
    Store& store = engine().store();
    int level = store.getInt(kSelectedLevelKey, 0);
    return rateUsScreen && rateUsEveryLevels > 0 && store.getInt(kRateUsKey, 0) != 1 && level >= 0 &&
           (level + 1LL) % rateUsEveryLevels == 0;
}

void GamePlayManager::LevelCompleted() {
    levelCompleteDialoug();
}

void GamePlayManager::levelCompleteDialoug() {
    rewardDoubled_ = false;
    putObjectivesAway();
    show(completeScreen, true);
    unlockNextLevel();
    if (payLevelReward()) startSequence(starSequence());
}

// Only winning the highest unlocked level, and not the last one of the mode, unlocks the next.
void GamePlayManager::unlockNextLevel() {
    Store& store = engine().store();
    const std::string& key = registry().totalUnlockedLevelsPref;
    int level = store.getInt(kSelectedLevelKey, 0);
    if (level == totalLevelsUnlocked &&
        static_cast<long long>(level) < static_cast<long long>(allLevels.size()) - 1) {
        store.setInt(key, totalLevelsUnlocked + 1);
        totalLevelsUnlocked = store.getInt(key, 0);
    }
}

// Without a wallet nothing is paid; a level without a reward entry stops the caller here.
bool GamePlayManager::payLevelReward() {
    StoreScriptHandler* wallet = StoreScriptHandler::storeScript();
    if (!wallet) return false;
    levelRewardCoins = wallet->getRewardOfLevel(selectedLevel);
    totalCoins = wallet->addCoins(levelRewardCoins);
    // The coin bar must not contradict the dialog's total.
    if (gameOverAllCoins) updateCoins();
    return true;
}

void GamePlayManager::StartCompletePanelAnimations() {
    startSequence(starSequence());
}

Task GamePlayManager::starSequence() {
    ChangeCanvasToScreenSpaceCamera();
    co_await Seconds{0.5};
    show(completeStarAnimations, true);
    co_await Seconds{2};
    startSequence(levelRewardCounter());
}

// Counts 0, 25, 50 ... up to the largest multiple of 25 not above the reward.
Task GamePlayManager::levelRewardCounter() {
    onRewardCounting.invoke(*this);
    for (long long counter = 0;; counter += kCounterStep) {
        if (counter > levelRewardCoins) {
            startSequence(totalCounter());
            co_return;
        }
        co_await Seconds{kCounterTick};
        if (Text* t = levelRewardEarned.get()) t->text = std::to_string(counter);
    }
}

Task GamePlayManager::totalCounter() {
    for (long long counter = 0; counter <= totalCoins; counter += kCounterStep) {
        co_await Seconds{kCounterTick};
        if (Text* t = totalCoinsEarned.get()) t->text = std::to_string(counter);
    }
    if (std::exchange(rateUsAfterReward_, false)) startSequence(rateUsOnceResultSeen());
}

// The player has the result and its reward in sight for a moment, no advert over them,
// before being asked for a rating.
Task GamePlayManager::rateUsOnceResultSeen() {
    do {
        co_await Until{[] { return !advertOnItsWayOrUp(); }};
        co_await RealSeconds{kRateUsAfterResult};
    } while (advertOnItsWayOrUp());
    if (completeScreen && completeScreen->activeSelf()) show(rateUsScreen, true);
}

// Closing the rate-us card goes back to the completion dialog it came over, paid once.
void GamePlayManager::leaveRateUs() {
    show(rateUsScreen, false);
    if (!completeScreen || !completeScreen->activeSelf()) levelCompleteDialoug();
}

void GamePlayManager::next() {
    time().setTimeScale(1);
    playButtonSound();
    show(loadingPanel, true);
    Store& store = engine().store();
    int level = store.getInt(kSelectedLevelKey, 0);
    bool last = static_cast<long long>(level) >= static_cast<long long>(allLevels.size()) - 1;
    store.setInt(kSelectedLevelKey, last ? 0 : level + 1);
    startSequence(reloadSequence());
}

void GamePlayManager::OpenMoreapps(std::string url) {
    playButtonSound();
    engine().app().openUrl(url);
}

void GamePlayManager::RateNow() {
    // A second press while the first is on its way would enter the completion dialog twice.
    if (sequenceRunning(rateSequence_)) return;
    playButtonSound();
    engine().app().openUrl(kRateLinkBase + engine().app().identifier);
    engine().store().setInt(kRateUsKey, 1);
    rateSequence_ = startSequence(rateSequence());
}

Task GamePlayManager::rateSequence() {
    co_await RealSeconds{0.2};
    leaveRateUs();
}

void GamePlayManager::RateCancleBtnPressed() {
    if (sequenceRunning(rateSequence_)) return;
    playButtonSound();
    leaveRateUs();
}

void GamePlayManager::TryNewModeWithAd() {
    Ref<GamePlayManager> self(this);
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowRewardedAds(
            [self] {
                if (GamePlayManager* g = self.get()) g->TryNewModeNow();
            },
            "ENJOY YOUR NEW MODE", 6);
}

void GamePlayManager::TryNewModeNow() {
    playButtonSound();
    engine().store().setInt(kTryNewModeKey, 1);
    unlockNextLevel();
    payLevelReward();
    startSequence(tryNewModeSequence());
}

Task GamePlayManager::tryNewModeSequence() {
    co_await RealSeconds{0.2};
    time().setTimeScale(1);
    show(loadingPanel, true);
    show(newModePanel, false);
    Store& store = engine().store();
    store.setInt(kSelectedLevelKey, 0);
    store.setInt(kCurrentModeKey, 1);
    registry().Mode = ModeType::Mode_1;
    co_await reloadSequence();
}

void GamePlayManager::NewModePanelCloseBtnPressed() {
    playButtonSound();
    show(newModePanel, false);
    levelCompleteDialoug();
}

void GamePlayManager::ShowReviveRewardedVideo() {
    playButtonSound();
    if (!AdsManager::Instance()) return;
    Ref<GamePlayManager> self(this);
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowRewardedAds(
            [self] {
                if (GamePlayManager* g = self.get()) g->ReviveReward();
            },
            "YOU ARE REWARDED WITH BONUS TIME", 0);
}

void GamePlayManager::ReviveReward() {
    // An open-world level counts on its own timer, which its controller revives.
    if (GameplayScript_Handler* open = GameplayScript_Handler::gsh()) {
        open->VideoRewarded();
        return;
    }
    if (TimerScript* t = levelTimer()) t->VideoRewarded();
}

}  // namespace furrow
