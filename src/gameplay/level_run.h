#pragma once
// The life of the level being played: the mode's level group, the chosen level
// switched on behind the loading screen, the level timer armed from the level's
// settings, and the reload that restarts it, moves on or goes home.

#include "platform/core/task.h"

namespace furrow {

class GamePlayManager;
class GameplayServices;
class TimerScript;

class LevelRun {
public:
    LevelRun(GamePlayManager& gpm, GameplayServices& services) : gpm_(gpm), services_(services) {}
    LevelRun(const LevelRun&) = delete;  // it belongs to one controller

    // Input settings of a phone player, before anything starts.
    void wake();
    // The mode, the level and the loading screen.
    void begin();
    void setLevelTime(float seconds);
    void armCropLevelTimer();
    void armTugOfWarTimer();
    // The controller's timer, found on its object when no scene named it.
    TimerScript* levelTimer();
    void restart();
    void home();
    // Loads the scene again behind the loading bar.
    Task reloadSequence();

private:
    void modeCheck();
    void activateLevel();
    void armTimer(bool timed, float seconds);
    Task loadingScreenSequence();

    GamePlayManager& gpm_;
    GameplayServices& services_;
};

}  // namespace furrow
