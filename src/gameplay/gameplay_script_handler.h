#pragma once
// The open-world controller: a simpler gameplay controller for levels that carry a
// level model instead of a crop level script. It activates the chosen level from its
// own list, runs the loading screen and the level's cut scene, shows the objective,
// and offers pause (also on the back key), resume, restart, next level and home. It
// keeps its own unlock counter. The level end itself is reported to GamePlayManager
// by the zones and the level timer, in every mode.

#include <string>
#include <vector>

#include "game_core/enums.h"
#include "gameplay/gameplay_services.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

class GamePlayManager;
class LevelModel_Handler;
class TimerScript;

class GameplayScript_Handler : public Component {
public:
    Ref<Object> objDialoug;
    Ref<Text> objText;
    std::vector<Ref<Object>> gpButtons;
    Ref<Object> pauseScreen, failedScreen, completeScreen;
    std::vector<Ref<Object>> Levels;
    bool primaryObjectives = false;
    int selectedLevel = 0;
    int unlockedLevel = 0;
    Ref<Object> skipCutScene;
    Ref<Text> totalCoinsEarned;
    Ref<Text> timerText;
    Ref<LevelModel_Handler> currentLevelModel;
    int totalCoins = 0;
    Ref<Object> rewardedAd;
    Ref<Image> spinnerImage;
    float timeToBeAlotedAfterRewardedVideo = 30;
    Ref<Object> timeBar;
    bool Isloading = true;
    Ref<Slider> LoadingSlider;
    Ref<Text> loading_Text;
    Ref<Object> loadingScreen;
    float loadingScreenDisplayTime = 3;

    // The live open-world controller, or nullptr (it exists only while mode 4 plays).
    static GameplayScript_Handler* gsh();

    void hideButtons();
    void showButtons();
    LevelModel_Handler* returnLevelModelHandler() const { return currentLevelModel.get(); }
    void ObjectiveDialoug();
    void playButtonSound();
    void skipButtonPressed();
    // The skip button's second call: the current level's cut scene ends at once, with the
    // buttons and the objective (marking it skipped alone would leave them hidden).
    void skipCurrentCutScene();
    void displayTimerScript();
    void VideoRewarded();
    void pauseGameDialoug();
    void resumeGameplay();
    void restartGame();
    void home();
    // `temp`: 0 the level is lost (the failure screen), anything else it is won (the completion screen).
    void levelFail_CompleteStatusEvent(int temp);
    void next();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    static void describe(ClassBuilder<GameplayScript_Handler>& c);

private:
    Task loadingSequence();
    Task endSequence(bool won);
    Task balanceCounter();
    Task reloadSequence();
    void completionDialog();

    GamePlayManager* gameplay();

    bool levelEnded_ = false;  // GamePlayManager has ended the level
    GameplayServices services_{*this};
    Ref<GamePlayManager> gpm_;
};

// The level model on each open-world level: its objective, its cut scene and its clock.
class LevelModel_Handler : public Component {
public:
    std::string primaryObjective;
    std::vector<std::string> secondaryObjectives;
    bool containsCutScene = false;
    bool skipCutScene = false;
    float cutSceneDuration = 0;
    float timeAloted = 120;
    Ref<TimerScript> timerScript;
    bool isTimeOn = false;
    // The camera that flies over the level while the cut scene plays (scene data); it is
    // switched off when the cut scene ends or is skipped.
    Ref<Object> cutSceneCamera;

    // The cut-scene sequence: wait its duration, then the buttons and the objective unless skipped.
    void cutSceneCalled();
    // Skip at once: the buttons and the objective now.
    void skipCutSceneHandler();

    // After the timer on the same level, so that the timer's own start (which stops the
    // countdown) has run before the level arms it.
    int executionOrder() const override { return 100; }
    void start() override;

    static void describe(ClassBuilder<LevelModel_Handler>& c);

private:
    Task cutScene();
    void endCutSceneCamera();
};

// Switches its objects on when the given mode is played and leaves them as authored
// otherwise: the open-world controller and its interface exist only in mode 4.
class ActiveInMode : public Component {
public:
    ModeType mode = ModeType::Mode_4;
    std::vector<Ref<Object>> objects;

    void awake() override;

    static void describe(ClassBuilder<ActiveInMode>& c) {
        c.field("mode", &ActiveInMode::mode).field("objects", &ActiveInMode::objects);
    }
};

}  // namespace furrow
