#pragma once
// The controller of the gameplay scene. It holds what the scene binds (the panels,
// the buttons' calls, the level groups) and hands the work to its parts: the HUD
// and panels, the level's life, the ride and tool sequences, and the level end with
// its rewards. To the level it plays it is the LevelHost.

#include <string>
#include <vector>

#include "game_core/enums.h"
#include "gameplay/gameplay_hud.h"
#include "gameplay/gameplay_services.h"
#include "gameplay/level_end_flow.h"
#include "gameplay/level_run.h"
#include "gameplay/ride_sequences.h"
#include "gameplay/timer_script.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "world/level_host.h"

namespace furrow {

class GamePlayManager : public LevelHost {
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

    GameplayHud& hud() { return hud_; }
    LevelRun& run() { return run_; }
    RideSequences& ride() { return ride_; }
    LevelEndFlow& levelEnd() { return end_; }

    // What the scene's buttons and the other scripts call, each handed to its part.
    void updateCoins() { hud_.updateCoins(); }
    void SetInstructionText(std::string instruction) { hud_.setInstruction(std::move(instruction)); }
    void ObjectiveDialoug() { hud_.showObjective(); }
    void DisableObjectivePanel() { hud_.closeObjective(); }
    void playButtonSound() { hud_.clickSound(); }
    void hideButtons() { hud_.hideButtons(); }
    void ShowControls() { hud_.showButtons(); }
    void HandleTimer() { run_.armCropLevelTimer(); }
    void HandleTimerTugOfWar() { run_.armTugOfWarTimer(); }
    void HandleSound() { hud_.applySoundSlider(); }
    void HandleMusic() { hud_.applyMusicSlider(); }
    void pauseGameDialoug() { hud_.pause(); }
    void resumeGameplay() { hud_.resume(); }
    void restartGame() { run_.restart(); }
    void home() { run_.home(); }
    void ChangeCanvasToScreenSpaceOverLay() { hud_.canvasToOverlay(); }
    void ChangeCanvasToScreenSpaceCamera() { hud_.canvasToCamera(); }
    // In-game music controls.
    void PlayOrPauseGPSongsTrack(Toggle* handleMusicToggle) { hud_.playOrPauseSongs(handleMusicToggle); }
    void PlayNextGPSongsTrack() { hud_.nextSong(); }
    void PlayPreviousGPSongsTrack() { hud_.previousSong(); }
    // Level end.
    // `temp`: 0 the level is lost, anything else it is won (a win is ignored once the level is lost).
    void levelFail_CompleteStatusEvent(int temp) { end_.statusReported(temp); }
    void LevelCompleted() { end_.completeDialog(); }
    void levelCompleteDialoug() { end_.completeDialog(); }
    void StartCompletePanelAnimations() { end_.startStars(); }
    void next() { end_.next(); }
    void OpenMoreapps(std::string url) { end_.openMoreApps(std::move(url)); }
    void RateNow() { end_.rateNow(); }
    void RateCancleBtnPressed() { end_.rateLater(); }
    void TryNewModeWithAd() { end_.tryNewModeWithAd(); }
    void TryNewModeNow() { end_.tryNewModeNow(); }
    void NewModePanelCloseBtnPressed() { end_.closeNewModePanel(); }
    void ShowReviveRewardedVideo() { end_.showReviveVideo(); }
    void ReviveReward() { end_.revive(); }
    // Rewarded offers.
    void ShowDoubleCoinsRewardVideo() { end_.showDoubleRewardVideo(); }
    void ShowDoubleCoinsRewardVideoOnBtn() { end_.showDoubleRewardVideoOnButton(); }
    void ShowSkipLevelRewardedVideo() { end_.showSkipLevelVideo(); }
    void ShowRewardedCoinsVideo() { end_.showFreeCoinsVideo(); }
    void DoubleTheReward() { end_.doubleReward(); }
    void SkipLevelReward() { end_.skipLevel(); }
    void RewardFreeCoins() { end_.freeCoins(); }
    // The ride, dismount, tool and shop sequences.
    void RideTractor() { ride_.ride(); }
    void DismountTractor() { ride_.dismount(); }
    void ResetCurrentVehicle() { ride_.resetVehicle(); }
    void PlayAttachAnim() { ride_.attachPressed(); }
    void PlayDettachAnim() { ride_.releasePressed(); }
    // `status`: 1 hitches the level's tool, 0 unhitches it; others only fade and show the controls.
    void AttachDettachTool(int status) { ride_.attachOrDetach(status); }
    void EnableTool() { ride_.enableTool(); }
    void DisableTool() { ride_.disableTool(); }
    void OpenShopPanel() { ride_.openShop(); }
    void BuySeedBtnClicked() { ride_.buySeeds(); }
    void NotEnoughCoins() { ride_.notEnoughCoins(); }
    void DisableNotEnoughPanel() { ride_.closeNotEnoughCoins(); }

    // LevelHost: what the level being played may ask.
    void hideLoadingScreen() override;
    void showControls() override { hud_.showButtons(); }
    void hideControls() override { hud_.hideButtons(); }
    void hideOpenWorldControls() override { hud_.hideOpenWorldButtons(); }
    void showInstruction(const std::string& text) override { hud_.setInstruction(text); }
    void showRideButton(bool on) override;
    void showToolButton(bool attach) override;
    void showJoystickHint(bool on) override { hud_.showJoystickHint(on); }
    void setLevelTime(float seconds) override { run_.setLevelTime(seconds); }
    void armCropLevelTimer() override { run_.armCropLevelTimer(); }
    void armTugOfWarTimer() override { run_.armTugOfWarTimer(); }
    Object* minimapRoutes() override { return _minimapRoutes.get(); }
    Object* world() override { return envoirment.get(); }
    Object* worldCopy() override { return duplicateEnv.get(); }
    void openSeedShop() override { ride_.openShop(); }
    Object* seedShop() override { return shopPanel.get(); }
    void seedsBought() override { ride_.buySeeds(); }
    void notEnoughCoins() override { ride_.notEnoughCoins(); }
    void refreshCoins() override;
    void clickSound() override { hud_.clickSound(); }
    void endLevel(bool won) override { end_.statusReported(won ? 1 : 0); }

    void awake() override;
    void start() override;
    void fixedUpdate() override { hud_.fillLoadingBar(); }

    static void describe(ClassBuilder<GamePlayManager>& c);

private:
    static void describeLevelEnd(ClassBuilder<GamePlayManager>& c);
    static void describeVehicle(ClassBuilder<GamePlayManager>& c);
    static void describeOffers(ClassBuilder<GamePlayManager>& c);

    GameplayServices services_{*this};
    GameplayHud hud_{*this, services_};
    LevelRun run_{*this, services_};
    RideSequences ride_{*this, services_};
    LevelEndFlow end_{*this, services_};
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

private:
    SoundManager* sound();

    Ref<SoundManager> sound_;
};

}  // namespace furrow
