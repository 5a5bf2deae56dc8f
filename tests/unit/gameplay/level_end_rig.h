/*
 * Assembles a small scene by hand around a GamePlayManager and a TimerScript on one shared object,
 * so tests can drive a level's end without the real scene. A test calls build() once, which
 * creates the wallet, levels, panels and texts, wires them into the two components and runs a
 * frame; the component and panel pointers are null until then. Tests then call the controller or
 * arm() the countdown, and read the outcome from the panels, texts and store.
 */
#pragma once
// A gameplay controller with just what its start-up and level end need: the volume
// sliders, a coin display, a wallet, a mode's levels, the level-end panels and the
// level timer with its revive panel.

#include <string>

#include "game_core/game_controller.h"
#include "game_core/store_script_handler.h"
#include "game_fixture.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/timer_script.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow::testing {

class LevelEndRig : public GameFixture {
protected:
    GamePlayManager* gpm = nullptr;
    TimerScript* timer = nullptr;
    StoreScriptHandler* wallet = nullptr;
    Text* rewardText = nullptr;
    Text* totalText = nullptr;
    Text* timerText = nullptr;
    Image* spinner = nullptr;
    Object* victory = nullptr;
    Object* complete = nullptr;
    Object* failed = nullptr;
    Object* newMode = nullptr;
    Object* revivePanel = nullptr;
    Object* stars = nullptr;

    // Starts hidden, so finding it active later shows that the code under test opened it.
    Object& panel(const std::string& name) {
        Object& o = engine().createObject(name);
        o.setActive(false);
        return o;
    }

    // Builds the rig with `levels` levels in the mode and starts it (one frame).
    void build(int levels = 5, std::vector<int> rewards = {100, 130, 200, 250, 300}) {
        Object& w = engine().createObject("Wallet");
        wallet = &w.addComponent<StoreScriptHandler>();
        wallet->rewardPerLevels = std::move(rewards);

        Object& ui = engine().createObject("UI");
        Object& parent = engine().createObject("Levels");
        for (int i = 0; i < levels; ++i)
            engine().createObject("Level " + std::to_string(i + 1), &parent).setActive(false);
        victory = &panel("Victory");
        complete = &panel("Complete");
        failed = &panel("Failed");
        newMode = &panel("NewMode");
        revivePanel = &panel("Revive");
        stars = &panel("Stars");
        Object& uiCamera = panel("UICamera");

        Object& gm = engine().createObject("GameManager");
        // Stays inactive while the components are added and wired; switching it on at the end lets
        // their start-up see complete fields.
        gm.setActive(false);
        gpm = &gm.addComponent<GamePlayManager>();
        timer = &gm.addComponent<TimerScript>();
        gpm->soundSlider = &engine().createObject("Sound", &ui).addComponent<Slider>();
        gpm->musicSlider = &engine().createObject("Music", &ui).addComponent<Slider>();
        gpm->gameOverAllCoins = &engine().createObject("Coins", &ui).addComponent<Text>();
        gpm->uiCanvas = &ui.addComponent<Canvas>();
        gpm->uiCamera = &uiCamera;
        gpm->currentLevelsParent = &parent;
        // With no loading screen to sit through, the single frame at the end of build() is enough.
        gpm->isLoading = false;
        gpm->loadingScreenDisplayTime = 0;
        gpm->victoryScreen = victory;
        gpm->completeScreen = complete;
        gpm->failedScreen = failed;
        gpm->newModePanel = newMode;
        gpm->completeStarAnimations = stars;
        rewardText = &engine().createObject("Reward", &ui).addComponent<Text>();
        totalText = &engine().createObject("Total", &ui).addComponent<Text>();
        gpm->levelRewardEarned = rewardText;
        gpm->totalCoinsEarned = totalText;

        timerText = &engine().createObject("TimerText", &ui).addComponent<Text>();
        spinner = &engine().createObject("Spinner", revivePanel).addComponent<Image>();
        timer->timerText = timerText;
        timer->spinnerImage = spinner;
        timer->rewardedAd = revivePanel;
        // A revive adds this to the time left, so 0.4 s becomes 30.4 s.
        timer->timeToBeAlotedAfterRewardedVideo = 30;
        gm.setActive(true);
        engine().runFrames(1);
    }

    // Dereferences the instance unchecked, so it needs the Game_Controller asset that GameFixture
    // writes in SetUp.
    Game_Controller& gc() { return *Game_Controller::Instance(); }

    // Arms the countdown as the controller does for a timed level.
    void arm(float seconds) {
        // The time is set before the stop flag is cleared, so the countdown never runs on an old
        // value. Time-out comes at 0.5 s left, so arm(0.6f) lasts about six frames at 60 a second.
        timer->time = seconds;
        timer->stopTimer = false;
    }
};

}  // namespace furrow::testing
