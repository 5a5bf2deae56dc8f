/*
 * Sets up the gameplay controller and gives the scene the names it binds to. On awake the
 * controller claims its place among the engine's instances, which is how Ins() and the levels find
 * it, and then wakes the level run; start begins that run. Most calls are passed on to the parts
 * the controller owns, and what is left here switches single panels and buttons. A separate small
 * music player, which has no such parts, drives the sound manager directly.
 */
#include "gameplay/game_play_manager.h"

#include "game_core/sound_manager.h"
#include "platform/engine/engine.h"
#include "world/kept_instance.h"

namespace furrow {

// Gives nullptr when no controller is running, so callers test the result before using it.
GamePlayManager* GamePlayManager::Ins() {
    return runningInstance<GamePlayManager>();
}

namespace {
// A reference without an object is skipped, so a scene may leave a panel or button unbound.
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}
}  // namespace

// The quoted names are what a scene binds by, odd spellings included: changing one cuts off the
// scenes that still use it, even though the code goes on compiling.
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
    // The rest of the bindings are grouped by subject, and each helper adds to this same builder.
    describeLevelEnd(c);
    describeVehicle(c);
    describeOffers(c);
}

void GamePlayManager::awake() {
    engine().instances().claim(this);
    // Claimed a second time under the interface, because a level asks for a LevelHost and does not
    // know this class.
    engine().instances().claim<LevelHost>(this);
    run_.wake();
    // Play starts with the buttons hidden; showControls() or the end of a dialog brings them back.
    hud_.hideButtons();
}

void GamePlayManager::start() {
    run_.begin();
}

void GamePlayManager::hideLoadingScreen() {
    show(loadingPanel, false);
}

void GamePlayManager::showRideButton(bool on) {
    show(rideTractorBtn, on);
}

void GamePlayManager::showToolButton(bool attach) {
    // Shows one button and leaves the other as it is: true brings up attach, false brings up
    // release.
    show(attach ? attachToolBtn : releaseToolBtn, true);
}

void GamePlayManager::refreshCoins() {
    // updateCoins() writes straight into this text, so the check lets a level ask for a refresh in
    // a scene that has none.
    if (gameOverAllCoins) updateCoins();
}

namespace {
// The music controls do nothing, not even click, without a sound manager.
template <class F>
void withSoundManager(SoundManager* sm, F&& f) {
    if (sm) {
        // The click comes before the action, and the action gets a reference, so the callers below
        // need no null check of their own.
        sm->playButtonClickSound();
        f(*sm);
    }
}
}  // namespace

SoundManager* GamePlayMusicPlayer::sound() {
    // This component has no GameplayServices to ask, so it finds the sound manager through its own
    // sound_ reference.
    return kept(sound_, engine().instances());
}

// The player reads its toggle the other way round: on pauses.
void GamePlayMusicPlayer::PlayOrPauseGPSongsTrack(Toggle* handleMusicToggle) {
    withSoundManager(sound(), [&](SoundManager& sm) {
        // A missing toggle counts as off, and so resumes the songs.
        if (handleMusicToggle && handleMusicToggle->isOn())
            sm.PauseGamePlaySongsTrack();
        else
            sm.ResumeGamePlaySongsTrack();
    });
}

void GamePlayMusicPlayer::PlayNextGPSongsTrack() {
    withSoundManager(sound(), [](SoundManager& sm) { sm.playNextGamePlaySongTrack(); });
}

void GamePlayMusicPlayer::PlayPreviousGPSongsTrack() {
    withSoundManager(sound(), [](SoundManager& sm) { sm.playPreviousGamePlaySongTrack(); });
}

}  // namespace furrow
