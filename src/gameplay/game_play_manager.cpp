#include "gameplay/game_play_manager.h"

#include "ads/ads_manager.h"
#include "frontend/sound_manager.h"
#include "gameplay/game_controller.h"
#include "gameplay/saved_keys.h"
#include "gameplay/store_script_handler.h"
#include "platform/app/app.h"
#include "platform/engine/engine.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/kits/vehicle_input.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "world/instruction_manager_crop_mode.h"
#include "world/level_meta.h"
#include "world/level_meta_tug_of_war.h"

namespace furrow {

GamePlayManager* GamePlayManager::Ins() {
    return runningInstance<GamePlayManager>();
}

namespace {
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

std::string loadingText(float fraction) {
    return "LOADING...." + std::to_string(static_cast<int>(fraction * 100)) + "%";
}
}  // namespace

void GamePlayManager::describe(ClassBuilder<GamePlayManager>& c) {
    c.field("TestGamePlay", &GamePlayManager::TestGamePlay)
        .field("selectedMode", &GamePlayManager::selectedMode)
        .field("selectedLevel", &GamePlayManager::selectedLevel)
        .field("coinStoreManager", &GamePlayManager::coinStoreManager)
        .field("envoirment", &GamePlayManager::envoirment)
        .field("duplicateEnv", &GamePlayManager::duplicateEnv)
        .field("ref_VehicleControl", &GamePlayManager::ref_VehicleControl)
        .field("currentLevelsParent", &GamePlayManager::currentLevelsParent)
        .field("allModesLevelsParent", &GamePlayManager::allModesLevelsParent)
        .field("gpButtons", &GamePlayManager::gpButtons)
        .field("objText", &GamePlayManager::objText)
        .field("instructionText", &GamePlayManager::instructionText)
        .field("objDialoug", &GamePlayManager::objDialoug)
        .field("gameOverAllCoins", &GamePlayManager::gameOverAllCoins)
        .field("mode1_Btns", &GamePlayManager::mode1_Btns)
        .field("joystick", &GamePlayManager::joystick)
        .field("joyStickArrow", &GamePlayManager::joyStickArrow)
        .field("coinsTopBar", &GamePlayManager::coinsTopBar)
        .field("pauseScreen", &GamePlayManager::pauseScreen)
        .field("uiCanvas", &GamePlayManager::uiCanvas)
        .field("uiCamera", &GamePlayManager::uiCamera)
        .field("_minimapRoutes", &GamePlayManager::_minimapRoutes)
        .field("soundSlider", &GamePlayManager::soundSlider)
        .field("musicSlider", &GamePlayManager::musicSlider)
        .field("isLoading", &GamePlayManager::isLoading)
        .field("LoadingSlider", &GamePlayManager::LoadingSlider)
        .field("loading_Text", &GamePlayManager::loading_Text)
        .field("loadingPanel", &GamePlayManager::loadingPanel)
        .field("loadingScreenDisplayTime", &GamePlayManager::loadingScreenDisplayTime)
        .field("timerScript", &GamePlayManager::timerScript)
        .method("updateCoins", &GamePlayManager::updateCoins)
        .method("SetInstructionText", &GamePlayManager::SetInstructionText)
        .method("ObjectiveDialoug", &GamePlayManager::ObjectiveDialoug)
        .method("DisableObjectivePanel", &GamePlayManager::DisableObjectivePanel)
        .method("playButtonSound", &GamePlayManager::playButtonSound)
        .method("hideButtons", &GamePlayManager::hideButtons)
        .method("ShowControls", &GamePlayManager::ShowControls)
        .method("HandleTimer", &GamePlayManager::HandleTimer)
        .method("HandleTimerTugOfWar", &GamePlayManager::HandleTimerTugOfWar)
        .method("HandleSound", &GamePlayManager::HandleSound)
        .method("HandleMusic", &GamePlayManager::HandleMusic)
        .method("pauseGameDialoug", &GamePlayManager::pauseGameDialoug)
        .method("resumeGameplay", &GamePlayManager::resumeGameplay)
        .method("restartGame", &GamePlayManager::restartGame)
        .method("home", &GamePlayManager::home)
        .method("ChangeCanvasToScreenSpaceOverLay", &GamePlayManager::ChangeCanvasToScreenSpaceOverLay)
        .method("ChangeCanvasToScreenSpaceCamera", &GamePlayManager::ChangeCanvasToScreenSpaceCamera)
        .method("PlayOrPauseGPSongsTrack", &GamePlayManager::PlayOrPauseGPSongsTrack)
        .method("PlayNextGPSongsTrack", &GamePlayManager::PlayNextGPSongsTrack)
        .method("PlayPreviousGPSongsTrack", &GamePlayManager::PlayPreviousGPSongsTrack);
    describeLevelEnd(c);
    describeVehicle(c);
    describeOffers(c);
}

void GamePlayManager::awake() {
    engine().instances().claim(this);
    auto& input = VehicleInputSettings::of(engine());
    input.controller = ControllerKind::Mobile;
    input.mobileInput = MobileInputKind::TouchButtons;
    // A phone player expects the handbrake in every mode; mode 2 switches it on again.
    input.handbrakeButton = true;
    // The pedal kit reports every press; a press of GAS starts a tug-of-war pull.
    vehicleKitOf(engine()).addPressListener(tugOfWarPedalPressed, this);
    if (engine().app().developmentRun)
        input.controller = ref_VehicleControl == VehicleControl::Keyboard ? ControllerKind::Keyboard
                                                                          : ControllerKind::Mobile;
    time().setTimeScale(1);
    hideButtons();
}

void GamePlayManager::start() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideAllBanners();
    Store& store = engine().store();
    Game_Controller& gc = require(Game_Controller::Instance(), "the Game_Controller registry");

    // Test switch of development runs: play a chosen mode and level straight from the scene.
    if (engine().app().developmentRun && TestGamePlay) {
        show(coinStoreManager, true);
        store.setInt(saved_keys::CurrentMode, selectedMode);
        if (selectedMode == 3)
            gc.Mode = ModeType::Mode_3;
        else if (selectedMode == 2)
            gc.Mode = ModeType::Mode_2;
        else if (selectedMode == 1)
            gc.Mode = ModeType::Mode_1;
        store.setInt(saved_keys::SelectedLevel, selectedLevel);
    }
    show(envoirment, true);
    soundSlider->setValue(store.getFloat(saved_keys::SFXVol, 1, 0, 1));
    musicSlider->setValue(store.getFloat(saved_keys::MusicVol, 1, 0, 1));
    modeCheck();

    selectedLevel = store.getInt(saved_keys::SelectedLevel, 0);
    allLevels.clear();
    if (Object* parent = currentLevelsParent.get())
        for (std::size_t i = 0; i < parent->childCount(); ++i) allLevels.push_back(parent->child(i));
    totalLevelsUnlocked = store.getInt(gc.totalUnlockedLevelsPref, 0);

    if (SoundManager* sm = SoundManager::_SoundManager()) sm->playGameplayBGSounds(1.0f);
    if (store.getInt(saved_keys::ComingFromGP, 0) == 0) store.setInt(saved_keys::ComingFromGP, 1);
    updateCoins();
    activateLevel();
    startSequence(loadingScreenSequence());
}

void GamePlayManager::modeCheck() {
    Game_Controller& gc = require(Game_Controller::Instance(), "the Game_Controller registry");
    Store& store = engine().store();
    switch (gc.Mode) {
        case ModeType::Mode_1:
            if (store.getInt(saved_keys::TryNewMode, 0) != 1) store.setInt(saved_keys::TryNewMode, 1);
            if (!allModesLevelsParent.empty()) currentLevelsParent = allModesLevelsParent[0];
            break;
        case ModeType::Mode_2:
            for (auto& b : mode1_Btns)
                if (Object* o = b.get()) o->setLocalScale({0, 0, 0});
            if (allModesLevelsParent.size() > 1) currentLevelsParent = allModesLevelsParent[1];
            VehicleInputSettings::of(engine()).mobileInput = MobileInputKind::TouchButtons;
            VehicleInputSettings::of(engine()).handbrakeButton = true;
            break;
        case ModeType::Mode_3:
            if (allModesLevelsParent.size() > 2) currentLevelsParent = allModesLevelsParent[2];
            break;
        case ModeType::Mode_4:
            break;
    }
}

void GamePlayManager::activateLevel() {
    if (allLevels.empty()) {
        log().error("GamePlayManager: the level group of this mode has no levels");
        return;
    }
    // Broken progress must not take the game down: play the mode's first level instead.
    if (selectedLevel < 0 || static_cast<std::size_t>(selectedLevel) >= allLevels.size()) {
        log().error("GamePlayManager: stored level " + std::to_string(selectedLevel) + " is outside the " +
                    std::to_string(allLevels.size()) + " levels of this mode; playing level 0");
        selectedLevel = 0;
    }
    show(allLevels[static_cast<std::size_t>(selectedLevel)], true);
}

Task GamePlayManager::loadingScreenSequence() {
    show(loadingPanel, true);
    co_await Seconds{loadingScreenDisplayTime};
    show(loadingPanel, false);
}

void GamePlayManager::fixedUpdate() {
    if (!isLoading || !loadingPanel || !loadingPanel->activeInHierarchy()) return;
    // Advanced past the end: 27 steps fill the bar.
    float next = LoadingSlider->value() + 0.038f;
    LoadingSlider->setValue(next);
    loading_Text->text = loadingText(LoadingSlider->value());
    if (next >= 1.f) isLoading = false;
}

void GamePlayManager::updateCoins() {
    gameOverAllCoins->text =
        std::to_string(require(StoreScriptHandler::storeScript(), "the coin wallet").getTotalEarnedCoins());
}

void GamePlayManager::SetInstructionText(std::string instruction) {
    if (Text* t = instructionText.get()) t->text = std::move(instruction);
}

void GamePlayManager::ObjectiveDialoug() {
    if (primaryObjectives) return;
    primaryObjectives = true;
    show(objDialoug, true);
    objText->text = "Take the Tractor Towards the Tools Area";
}

void GamePlayManager::DisableObjectivePanel() {
    playButtonSound();
    ShowControls();
    if (Game_Controller* gc = Game_Controller::Instance())
        if (InstructionManager_CropMode* panel = gc->ref_InstructionManager_CropMode.get())
            panel->CloseInstructionPanel();
    show(objDialoug, false);
}

void GamePlayManager::playButtonSound() {
    if (SoundManager* sm = SoundManager::_SoundManager()) sm->playButtonClickSound();
}

void GamePlayManager::hideButtons() {
    for (auto& b : gpButtons) show(b, false);
}

void GamePlayManager::ShowControls() {
    for (auto& b : gpButtons) show(b, true);
    // Mode 2's second button (RESET) goes for a tug of war only, where a reset would tear the
    // chained tractors apart; mode 2's crop levels keep it as every other mode does.
    Game_Controller& gc = require(Game_Controller::Instance(), "the Game_Controller registry");
    if (gc.Mode == ModeType::Mode_2 && gc.ref_LevelMeta_TugOfWar && gpButtons.size() > 1)
        show(gpButtons[1], false);
}

void GamePlayManager::armTimer(bool timed, float seconds) {
    if (!timerScript) timerScript = object().getComponent<TimerScript>();
    timerScript->time = seconds;
    if (timed) {
        timerScript->stopTimer = false;
        show(timerScript->timeBar, true);
    } else {
        timerScript->stopTimer = true;
        timerScript->stopSpinner = true;
        show(timerScript->timeBar, false);
    }
}

void GamePlayManager::HandleTimer() {
    LevelMeta& level = *require(Game_Controller::Instance(), "the Game_Controller registry").ref_LevelMeta;
    armTimer(level.isTimeOn, level.timeAlotedPerLevel);
}

void GamePlayManager::HandleTimerTugOfWar() {
    LevelMeta_TugOfWar& level =
        *require(Game_Controller::Instance(), "the Game_Controller registry").ref_LevelMeta_TugOfWar;
    armTimer(level.isTimeOn, level.timeAlotedPerLevel);
}

void GamePlayManager::HandleSound() {
    require(SoundManager::_SoundManager(), "the sound manager").sfxVolumeChange(soundSlider->value());
}

void GamePlayManager::HandleMusic() {
    require(SoundManager::_SoundManager(), "the sound manager").BgMusicVolumeChange(musicSlider->value());
}

void GamePlayManager::pauseGameDialoug() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstital_3_Ads(3);
    if (SoundManager* sm = SoundManager::_SoundManager()) {
        sm->playButtonClickSound();
        sm->PauseGamePlaySongsTrack();
        sm->playGameplayBGSounds();
    }
    show(coinsTopBar, true);
    show(pauseScreen, true);
    time().setTimeScale(0.01f);
    if (engine().hasStore()) engine().store().quietMoment();
}

void GamePlayManager::resumeGameplay() {
    // The pause's adverts close with it, also those still waiting for their advert to end.
    if (AdsManager* ads = AdsManager::Instance()) ads->ClosePanelAdverts();
    if (SoundManager* sm = SoundManager::_SoundManager()) {
        sm->playButtonClickSound();
        sm->StopGameplayBGSounds();
        sm->ResumeGamePlaySongsTrack();
    }
    show(coinsTopBar, false);
    show(pauseScreen, false);
    time().setTimeScale(1);
}

void GamePlayManager::restartGame() {
    playButtonSound();
    show(loadingPanel, true);
    time().setTimeScale(1);
    startSequence(reloadSequence());
}

Task GamePlayManager::reloadSequence() {
    show(loadingPanel, true);
    std::shared_ptr<AsyncLoad> load = engine().scenes().loadAsync(engine().scenes().activeName());
    while (!load->isDone()) {
        loading_Text->text = loadingText(load->progress());
        if (Slider* s = LoadingSlider.get()) s->setValue(load->progress());
        co_await NextFrame{};
    }
}

void GamePlayManager::home() {
    playButtonSound();
    show(loadingPanel, true);
    time().setTimeScale(1);
    engine().scenes().loadAsync(1);
}

void GamePlayManager::ChangeCanvasToScreenSpaceOverLay() {
    uiCanvas->renderMode = CanvasRenderMode::ScreenOverlay;
    show(uiCamera, false);
}

void GamePlayManager::ChangeCanvasToScreenSpaceCamera() {
    show(uiCamera, true);
    uiCanvas->renderMode = CanvasRenderMode::Camera;
    uiCanvas->camera = uiCamera;
}

namespace {
// The music controls do nothing, not even click, without a sound manager.
template <class F>
void withSoundManager(F&& f) {
    if (SoundManager* sm = SoundManager::_SoundManager()) {
        sm->playButtonClickSound();
        f(*sm);
    }
}
bool toggleOn(const Toggle* t) {
    return t && t->isOn();
}
}  // namespace

void GamePlayManager::PlayOrPauseGPSongsTrack(Toggle* handleMusicToggle) {
    withSoundManager([&](SoundManager& sm) {
        if (toggleOn(handleMusicToggle))
            sm.ResumeGamePlaySongsTrack();
        else
            sm.PauseGamePlaySongsTrack();
    });
}

void GamePlayManager::PlayNextGPSongsTrack() {
    withSoundManager([](SoundManager& sm) { sm.playNextGamePlaySongTrack(); });
}

void GamePlayManager::PlayPreviousGPSongsTrack() {
    withSoundManager([](SoundManager& sm) { sm.playPreviousGamePlaySongTrack(); });
}

// The player reads its toggle the other way round: on pauses.
void GamePlayMusicPlayer::PlayOrPauseGPSongsTrack(Toggle* handleMusicToggle) {
    withSoundManager([&](SoundManager& sm) {
        if (toggleOn(handleMusicToggle))
            sm.PauseGamePlaySongsTrack();
        else
            sm.ResumeGamePlaySongsTrack();
    });
}

void GamePlayMusicPlayer::PlayNextGPSongsTrack() {
    withSoundManager([](SoundManager& sm) { sm.playNextGamePlaySongTrack(); });
}

void GamePlayMusicPlayer::PlayPreviousGPSongsTrack() {
    withSoundManager([](SoundManager& sm) { sm.playPreviousGamePlaySongTrack(); });
}

}  // namespace furrow
