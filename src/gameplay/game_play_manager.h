#pragma once
// The controller of the gameplay scene: it works out the mode being played,
// activates the chosen level behind the loading screen, shows the coin balance
// and the objective, shows and hides the in-play controls, and handles pause,
// resume, restart and the way home.

#include <string>
#include <vector>

#include "gameplay/enums.h"
#include "gameplay/timer_script.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace furrow {

class GamePlayManager : public Component {
public:
    bool TestGamePlay = false;
    int selectedMode = 1;
    int selectedLevel = 0;
    Ref<Object> coinStoreManager;
    Ref<Object> envoirment;
    Ref<Object> duplicateEnv;  // the world copy a tug-of-war level shows instead of envoirment
    VehicleControl ref_VehicleControl = VehicleControl::Buttons;
    Ref<Object> currentLevelsParent;
    std::vector<Ref<Object>> allModesLevelsParent;
    std::vector<Ref<Object>> allLevels;
    std::vector<Ref<Object>> gpButtons;
    Ref<Text> objText;
    Ref<Text> instructionText;
    Ref<Object> objDialoug;
    Ref<Text> gameOverAllCoins;
    std::vector<Ref<Object>> mode1_Btns;
    Ref<Object> joystick, joyStickArrow;  // the joystick hint of a level that starts on foot
    Ref<Object> coinsTopBar;
    Ref<Object> pauseScreen;
    Ref<Canvas> uiCanvas;
    Ref<Object> uiCamera;
    Ref<Object> _minimapRoutes;  // the level script points its route at the next checkpoint
    Ref<Slider> soundSlider, musicSlider;
    bool isLoading = true;
    Ref<Slider> LoadingSlider;
    Ref<Text> loading_Text;
    Ref<Object> loadingPanel;
    float loadingScreenDisplayTime = 3;
    bool primaryObjectives = false;
    int totalLevelsUnlocked = 0;  // read back by the level-end unlock
    Ref<TimerScript> timerScript;
    // Set by the level-end flow and the level timer, which read them too.
    bool GameOver = false;
    bool GameCompleted = false;
    // Level end.
    Ref<Text> levelRewardEarned, totalCoinsEarned;
    // Bound calls run as the reward starts counting up (the coin burst).
    Event onRewardCounting;
    Ref<Object> completeStarAnimations;
    Ref<Object> failedScreen, completeScreen, victoryScreen, rateUsScreen, newModePanel;
    int levelRewardCoins = 0;
    int totalCoins = 0;
    // Every this many levels, while the player has not rated, the rate-us screen comes
    // before the completion dialog; 0: never.
    int rateUsEveryLevels = 3;
    // Getting in and out of the tractor, its tool and the seed shop.
    Ref<Object> resetBtn;
    Ref<Object> rideTractorBtn, dismountTractorBtn;
    Ref<Object> attachToolBtn, releaseToolBtn;
    Ref<Object> shopPanel;
    Ref<Object> notEnoughCoinsPanel;
    // Rewarded offers: each button hides itself once its reward is granted.
    Ref<Object> doubleRewardBtn, skipLevelBtn;

    // The live gameplay controller, or nullptr.
    static GamePlayManager* Ins();

    void updateCoins();
    void SetInstructionText(std::string instruction);
    void ObjectiveDialoug();
    void DisableObjectivePanel();
    void playButtonSound();
    void hideButtons();
    void ShowControls();
    void HandleTimer();
    void HandleTimerTugOfWar();
    void HandleSound();
    void HandleMusic();
    void pauseGameDialoug();
    void resumeGameplay();
    void restartGame();
    void home();
    void ChangeCanvasToScreenSpaceOverLay();
    void ChangeCanvasToScreenSpaceCamera();
    // In-game music controls.
    void PlayOrPauseGPSongsTrack(Toggle* handleMusicToggle);
    void PlayNextGPSongsTrack();
    void PlayPreviousGPSongsTrack();
    // Level end.
    // `temp`: 0 the level is lost, anything else it is won (a win is ignored once the level is lost).
    void levelFail_CompleteStatusEvent(int temp);
    void LevelCompleted();
    void levelCompleteDialoug();
    void StartCompletePanelAnimations();
    void next();
    void OpenMoreapps(std::string url);
    void RateNow();
    void RateCancleBtnPressed();
    void TryNewModeWithAd();
    void TryNewModeNow();
    void NewModePanelCloseBtnPressed();
    void ShowReviveRewardedVideo();
    void ReviveReward();
    // Rewarded offers.
    void ShowDoubleCoinsRewardVideo();
    void ShowDoubleCoinsRewardVideoOnBtn();
    void ShowSkipLevelRewardedVideo();
    void ShowRewardedCoinsVideo();
    void DoubleTheReward();
    void SkipLevelReward();
    void RewardFreeCoins();
    // The ride, dismount, tool and shop sequences.
    void RideTractor();
    void DismountTractor();
    void ResetCurrentVehicle();
    void PlayAttachAnim();
    void PlayDettachAnim();
    // `status`: 1 hitches the level's tool, 0 unhitches it; others only fade and show the controls.
    void AttachDettachTool(int status);
    void EnableTool();
    void DisableTool();
    void OpenShopPanel();
    void BuySeedBtnClicked();
    void NotEnoughCoins();
    void DisableNotEnoughPanel();

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    static void describe(ClassBuilder<GamePlayManager>& c);

private:
    // Hides the objective dialogs and the instruction panel, quietly, as the level ends.
    void putObjectivesAway();
    void modeCheck();
    void activateLevel();
    void armTimer(bool timed, float seconds);
    Task loadingScreenSequence();
    Task reloadSequence();
    static void describeLevelEnd(ClassBuilder<GamePlayManager>& c);
    static void describeVehicle(ClassBuilder<GamePlayManager>& c);
    static void describeOffers(ClassBuilder<GamePlayManager>& c);
    Task rideSequence();
    Task dismountSequence();
    Task attachSequence();
    Task shopOpenSequence();
    Task buySeedSequence();
    Task notEnoughCoinsSequence();
    TimerScript* levelTimer();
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

    TaskHandle rateSequence_;
    bool rewardDoubled_ = false;  // this completion dialog's reward has been doubled
    bool rateUsAfterReward_ = false;  // the rate-us card follows once the reward is counted
    bool skipGranted_ = false;
};

// The small music-player component: the same controls, with the toggle read the other way round.
class GamePlayMusicPlayer : public Component {
public:
    void PlayOrPauseGPSongsTrack(Toggle* handleMusicToggle);
    void PlayNextGPSongsTrack();
    void PlayPreviousGPSongsTrack();

    static void describe(ClassBuilder<GamePlayMusicPlayer>& c) {
        c.method("PlayOrPauseGPSongsTrack", &GamePlayMusicPlayer::PlayOrPauseGPSongsTrack)
            .method("PlayNextGPSongsTrack", &GamePlayMusicPlayer::PlayNextGPSongsTrack)
            .method("PlayPreviousGPSongsTrack", &GamePlayMusicPlayer::PlayPreviousGPSongsTrack);
    }
};

}  // namespace furrow
