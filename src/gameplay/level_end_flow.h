#pragma once
// The level end: victory banner or failure dialog, the unlock of the next level,
// the counted coin reward, next level, the rate link, the try-new-mode offer of
// mode 2, the revive offer of a timed level, and the rewarded offers (double the
// reward, skip the level, free coins).

#include <string>

#include "platform/core/scheduler.h"

namespace furrow {

class GamePlayManager;
class GameplayServices;

class LevelEndFlow {
public:
    LevelEndFlow(GamePlayManager& gpm, GameplayServices& services) : gpm_(gpm), services_(services) {}
    LevelEndFlow(const LevelEndFlow&) = delete;  // it belongs to one controller

    // 1: won, 0: lost.
    void statusReported(int status);
    void completeDialog();
    void startStars();
    void next();
    void openMoreApps(std::string url);
    void rateNow();
    void rateLater();
    void tryNewModeWithAd();
    void tryNewModeNow();
    void closeNewModePanel();
    void showReviveVideo();
    void revive();
    // Rewarded offers.
    void showDoubleRewardVideo();
    void showDoubleRewardVideoOnButton();
    void showSkipLevelVideo();
    void showFreeCoinsVideo();
    void doubleReward();
    void skipLevel();
    void freeCoins();

private:
    bool tryNewModeDue();
    bool rateUsDue();
    void leaveRateUs();
    Task rateUsOnceResultSeen();
    void unlockNextLevel();
    bool payLevelReward();
    Task endSequence(bool won);
    Task starSequence();
    Task levelRewardCounter();
    Task totalCounter();
    Task rateSequence();
    Task tryNewModeSequence();

    GamePlayManager& gpm_;
    GameplayServices& services_;
    TaskHandle rateSequence_;
    bool rewardDoubled_ = false;      // this completion dialog's reward has been doubled
    bool rateUsAfterReward_ = false;  // the rate-us card follows once the reward is counted
    bool skipGranted_ = false;
};

}  // namespace furrow
