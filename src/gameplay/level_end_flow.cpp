// The level end: victory banner or failure dialog, the unlock of the next level, the
// counted coin reward, next level, the rate link, the try-new-mode offer of mode 2,
// and the revive offer of a timed level.
#include "gameplay/level_end_flow.h"

#include <utility>

#include "ads/ads_manager.h"
#include "game_core/game_controller.h"
#include "game_core/sound_manager.h"
#include "game_core/store_script_handler.h"
#include "gameplay/advert_up.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_script_handler.h"
#include "gameplay/gameplay_services.h"
#include "gameplay/timer_script.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/store/store.h"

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
}  // namespace

void LevelEndFlow::statusReported(int status) {
    bool won = status != 0;
    // A level that is lost stays lost: the tractor can still be driven behind the failure
    // dialog (slowly, or by keyboard), and reaching the end zone then must not pay a reward.
    if (won && gpm_.GameOver) {
        gpm_.log().info("GamePlayManager: the level is already lost; its end zone reports no win");
        return;
    }
    if (won) {
        // A win ends the countdown and the revive spinner at once, so that neither a
        // time-out nor a filling spinner can turn it into a loss.
        if (TimerScript* t = gpm_.run().levelTimer()) {
            t->stopTimer = true;
            t->stopSpinner = true;
            show(t->rewardedAd, false);
        }
    }
    gpm_.hideButtons();
    gpm_.hud().putObjectivesAway();
    gpm_.startSequence(endSequence(won));
}

Task LevelEndFlow::endSequence(bool won) {
    co_await Seconds{0.1};
    SoundManager* sm = services_.sound();
    if (!won) {
        gpm_.GameOver = true;
        if (sm) {
            sm->PauseGamePlaySongsTrack();
            sm->playLevelFailedSound();
        }
        if (AdsManager* ads = services_.ads()) ads->ShowInterstital_3_Ads(3);
        show(gpm_.failedScreen, true);
        gpm_.time().setTimeScale(0.01f);
        co_return;
    }
    gpm_.GameCompleted = true;
    if (TimerScript* t = gpm_.run().levelTimer()) t->stopTimer = true;
    show(gpm_.victoryScreen, true);
    if (sm) {
        sm->PauseGamePlaySongsTrack();
        sm->playLevelCompleteSound();
    }
    co_await RealSeconds{3};
    if (tryNewModeDue()) {
        co_await RealSeconds{0.03};
        show(gpm_.victoryScreen, false);
        show(gpm_.newModePanel, true);
        gpm_.engine().store().setInt(kTryNewModeKey, 1);
        co_return;
    }
    if (AdsManager* ads = services_.ads()) ads->ShowInterstital_3_Ads(3);
    co_await RealSeconds{0.03};
    show(gpm_.victoryScreen, false);
    // The result comes first: the rate-us card waits until the reward has been counted.
    rateUsAfterReward_ = rateUsDue();
    completeDialog();
}

bool LevelEndFlow::tryNewModeDue() {
    Store& store = gpm_.engine().store();
    int level = store.getInt(kSelectedLevelKey, 0);
    // In 64 bits: a damaged save may hold the largest int.
    return store.getInt(kTryNewModeKey, 0) != 1 && level >= 0 && (level + 1LL) % kTryNewModeEvery == 0 &&
           services_.registry().Mode == ModeType::Mode_2;
}

bool LevelEndFlow::rateUsDue() {
    Store& store = gpm_.engine().store();
    int level = store.getInt(kSelectedLevelKey, 0);
    int every = gpm_.rateUsEveryLevels;
    return gpm_.rateUsScreen && every > 0 && store.getInt(kRateUsKey, 0) != 1 && level >= 0 &&
           (level + 1LL) % every == 0;
}

void LevelEndFlow::completeDialog() {
    rewardDoubled_ = false;
    gpm_.hud().putObjectivesAway();
    show(gpm_.completeScreen, true);
    unlockNextLevel();
    if (payLevelReward()) gpm_.startSequence(starSequence());
}

// Only winning the highest unlocked level, and not the last one of the mode, unlocks the next.
void LevelEndFlow::unlockNextLevel() {
    Store& store = gpm_.engine().store();
    const std::string& key = services_.registry().totalUnlockedLevelsPref;
    int level = store.getInt(kSelectedLevelKey, 0);
    if (level == gpm_.totalLevelsUnlocked &&
        static_cast<long long>(level) < static_cast<long long>(gpm_.allLevels.size()) - 1) {
        store.setInt(key, gpm_.totalLevelsUnlocked + 1);
        gpm_.totalLevelsUnlocked = store.getInt(key, 0);
    }
}

// Without a wallet nothing is paid; a level without a reward entry stops the caller here.
bool LevelEndFlow::payLevelReward() {
    StoreScriptHandler* wallet = services_.wallet();
    if (!wallet) return false;
    gpm_.levelRewardCoins = wallet->getRewardOfLevel(gpm_.selectedLevel);
    gpm_.totalCoins = wallet->addCoins(gpm_.levelRewardCoins);
    // The coin bar must not contradict the dialog's total.
    if (gpm_.gameOverAllCoins) gpm_.updateCoins();
    return true;
}

void LevelEndFlow::startStars() {
    gpm_.startSequence(starSequence());
}

Task LevelEndFlow::starSequence() {
    gpm_.ChangeCanvasToScreenSpaceCamera();
    co_await Seconds{0.5};
    show(gpm_.completeStarAnimations, true);
    co_await Seconds{2};
    gpm_.startSequence(levelRewardCounter());
}

// Counts 0, 25, 50 ... up to the largest multiple of 25 not above the reward.
Task LevelEndFlow::levelRewardCounter() {
    gpm_.onRewardCounting.invoke(gpm_);
    for (long long counter = 0;; counter += kCounterStep) {
        if (counter > gpm_.levelRewardCoins) {
            gpm_.startSequence(totalCounter());
            co_return;
        }
        co_await Seconds{kCounterTick};
        if (Text* t = gpm_.levelRewardEarned.get()) t->text = std::to_string(counter);
    }
}

Task LevelEndFlow::totalCounter() {
    for (long long counter = 0; counter <= gpm_.totalCoins; counter += kCounterStep) {
        co_await Seconds{kCounterTick};
        if (Text* t = gpm_.totalCoinsEarned.get()) t->text = std::to_string(counter);
    }
    if (std::exchange(rateUsAfterReward_, false)) gpm_.startSequence(rateUsOnceResultSeen());
}

// The player has the result and its reward in sight for a moment, no advert over them,
// before being asked for a rating.
Task LevelEndFlow::rateUsOnceResultSeen() {
    do {
        co_await Until{[] { return !advertOnItsWayOrUp(); }};
        co_await RealSeconds{kRateUsAfterResult};
    } while (advertOnItsWayOrUp());
    if (gpm_.completeScreen && gpm_.completeScreen->activeSelf()) show(gpm_.rateUsScreen, true);
}

// Closing the rate-us card goes back to the completion dialog it came over, paid once.
void LevelEndFlow::leaveRateUs() {
    show(gpm_.rateUsScreen, false);
    if (!gpm_.completeScreen || !gpm_.completeScreen->activeSelf()) completeDialog();
}

void LevelEndFlow::next() {
    gpm_.time().setTimeScale(1);
    gpm_.playButtonSound();
    show(gpm_.loadingPanel, true);
    Store& store = gpm_.engine().store();
    int level = store.getInt(kSelectedLevelKey, 0);
    bool last = static_cast<long long>(level) >= static_cast<long long>(gpm_.allLevels.size()) - 1;
    store.setInt(kSelectedLevelKey, last ? 0 : level + 1);
    gpm_.startSequence(gpm_.run().reloadSequence());
}

void LevelEndFlow::openMoreApps(std::string url) {
    gpm_.playButtonSound();
    gpm_.engine().app().openUrl(url);
}

void LevelEndFlow::rateNow() {
    // A second press while the first is on its way would enter the completion dialog twice.
    if (gpm_.sequenceRunning(rateSequence_)) return;
    gpm_.playButtonSound();
    App& app = gpm_.engine().app();
    app.openUrl(kRateLinkBase + app.identifier);
    gpm_.engine().store().setInt(kRateUsKey, 1);
    rateSequence_ = gpm_.startSequence(rateSequence());
}

Task LevelEndFlow::rateSequence() {
    co_await RealSeconds{0.2};
    leaveRateUs();
}

void LevelEndFlow::rateLater() {
    if (gpm_.sequenceRunning(rateSequence_)) return;
    gpm_.playButtonSound();
    leaveRateUs();
}

void LevelEndFlow::tryNewModeWithAd() {
    Ref<GamePlayManager> self(&gpm_);
    if (AdsManager* ads = services_.ads())
        ads->ShowRewardedAds(
            [self] {
                if (GamePlayManager* g = self.get()) g->TryNewModeNow();
            },
            "ENJOY YOUR NEW MODE", 6);
}

void LevelEndFlow::tryNewModeNow() {
    gpm_.playButtonSound();
    gpm_.engine().store().setInt(kTryNewModeKey, 1);
    unlockNextLevel();
    payLevelReward();
    gpm_.startSequence(tryNewModeSequence());
}

Task LevelEndFlow::tryNewModeSequence() {
    co_await RealSeconds{0.2};
    gpm_.time().setTimeScale(1);
    show(gpm_.loadingPanel, true);
    show(gpm_.newModePanel, false);
    Store& store = gpm_.engine().store();
    store.setInt(kSelectedLevelKey, 0);
    store.setInt(kCurrentModeKey, 1);
    services_.registry().Mode = ModeType::Mode_1;
    co_await gpm_.run().reloadSequence();
}

void LevelEndFlow::closeNewModePanel() {
    gpm_.playButtonSound();
    show(gpm_.newModePanel, false);
    completeDialog();
}

void LevelEndFlow::showReviveVideo() {
    gpm_.playButtonSound();
    Ref<GamePlayManager> self(&gpm_);
    if (AdsManager* ads = services_.ads())
        ads->ShowRewardedAds(
            [self] {
                if (GamePlayManager* g = self.get()) g->ReviveReward();
            },
            "YOU ARE REWARDED WITH BONUS TIME", 0);
}

void LevelEndFlow::revive() {
    // An open-world level counts on its own timer, which its controller revives.
    if (GameplayScript_Handler* open = GameplayScript_Handler::gsh()) {
        open->VideoRewarded();
        return;
    }
    if (TimerScript* t = gpm_.run().levelTimer()) t->VideoRewarded();
}

// What the scene binds of the level end.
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

}  // namespace furrow
