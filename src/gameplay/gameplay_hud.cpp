/*
 * Works the gameplay HUD on behalf of the controller that owns it. The panels, texts and sliders
 * stay in the controller and are reached through gpm_, while the wallet, sound, adverts and game
 * registry come from services_, so this class keeps no state of its own. Calls come in from scene
 * buttons, from the level through its host interface, and from the fixed update that moves the
 * loading bar. Pause and resume are a pair: what one changes in sound, panels and time, the other
 * puts back.
 */
#include "gameplay/gameplay_hud.h"

#include "ads/ads_manager.h"
#include "game_core/game_controller.h"
#include "game_core/sound_manager.h"
#include "game_core/store_script_handler.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_script_handler.h"
#include "gameplay/gameplay_services.h"
#include "platform/engine/engine.h"
#include "platform/kits/tween.h"
#include "platform/store/store.h"
#include "world/instruction_manager_crop_mode.h"

namespace furrow {

namespace {
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

std::string loadingText(float fraction) {
    // The percentage is cut, not rounded: 0.038 gives 3.8 and shows as 3%.
    return "LOADING...." + std::to_string(static_cast<int>(fraction * 100)) + "%";
}
}  // namespace

void GameplayHud::updateCoins() {
    // The coin text must be bound here; the controller's refreshCoins() checks that before it
    // calls.
    gpm_.gameOverAllCoins->text =
        std::to_string(require(services_.wallet(), "the coin wallet").getTotalEarnedCoins());
}

void GameplayHud::setInstruction(std::string text) {
    if (Text* t = gpm_.instructionText.get()) t->text = std::move(text);
}

void GameplayHud::showObjective() {
    // The flag lets the dialog open once: while it stays set, further calls change nothing.
    if (gpm_.primaryObjectives) return;
    gpm_.primaryObjectives = true;
    show(gpm_.objDialoug, true);
    gpm_.objText->text = "Take the Tractor Towards the Tools Area";
}

void GameplayHud::closeObjective() {
    clickSound();
    showButtons();
    // The crop mode's instruction panel belongs to the registry, not to this controller, so it is
    // closed separately, and skipped when there is no registry.
    if (Game_Controller* gc = services_.registryIfAny())
        if (InstructionManager_CropMode* panel = gc->ref_InstructionManager_CropMode.get())
            panel->CloseInstructionPanel();
    show(gpm_.objDialoug, false);
}

// The level's objective and instructions have no place over its end: the dialogs come
// over the world, not over a text that has stopped meaning anything.
void GameplayHud::putObjectivesAway() {
    show(gpm_.objDialoug, false);
    if (Game_Controller* gc = services_.registryIfAny())
        if (InstructionManager_CropMode* panel = gc->ref_InstructionManager_CropMode.get())
            panel->HideInstructionPanel();
    // The open world's controller has an objective dialog of its own, which would otherwise stay
    // up over the level's end.
    if (GameplayScript_Handler* open = GameplayScript_Handler::gsh()) show(open->objDialoug, false);
}

void GameplayHud::clickSound() {
    if (SoundManager* sm = services_.sound()) sm->playButtonClickSound();
}

void GameplayHud::hideButtons() {
    for (auto& b : gpm_.gpButtons) show(b, false);
}

void GameplayHud::showButtons() {
    for (auto& b : gpm_.gpButtons) show(b, true);
    // Mode 2's second button (RESET) goes for a tug of war only, where a reset would tear the
    // chained tractors apart; mode 2's crop levels keep it as every other mode does.
    Game_Controller& gc = services_.registry();
    // The loop above has just shown all the buttons, so this exception has to come after it. The
    // size check covers scenes that bind fewer than two.
    if (gc.Mode == ModeType::Mode_2 && gc.ref_LevelMeta_TugOfWar && gpm_.gpButtons.size() > 1)
        show(gpm_.gpButtons[1], false);
}

// The open world's controller keeps its own buttons.
void GameplayHud::hideOpenWorldButtons() {
    if (GameplayScript_Handler* g = GameplayScript_Handler::gsh()) g->hideButtons();
}

void GameplayHud::showJoystickHint(bool on) {
    // The tween and the arrow are handled apart: without a joystick or a tween on it, the arrow
    // still switches.
    if (Object* j = gpm_.joystick.get())
        if (Tween* hint = j->getComponent<Tween>()) {
            if (on)
                hint->play();
            else
                hint->stop();
        }
    show(gpm_.joyStickArrow, on);
}

void GameplayHud::applySoundSlider() {
    require(services_.sound(), "the sound manager").sfxVolumeChange(gpm_.soundSlider->value());
}

void GameplayHud::applyMusicSlider() {
    require(services_.sound(), "the sound manager").BgMusicVolumeChange(gpm_.musicSlider->value());
}

void GameplayHud::pause() {
    if (AdsManager* ads = services_.ads()) ads->ShowInterstital_3_Ads(3);
    if (SoundManager* sm = services_.sound()) {
        sm->playButtonClickSound();
        sm->PauseGamePlaySongsTrack();
        sm->playGameplayBGSounds();
    }
    show(gpm_.coinsTopBar, true);
    show(gpm_.pauseScreen, true);
    // Time is slowed, not stopped: at 0.01, one second of game time takes 100 real seconds.
    gpm_.time().setTimeScale(0.01f);
    if (gpm_.engine().hasStore()) gpm_.engine().store().quietMoment();
}

void GameplayHud::resume() {
    // The pause's adverts close with it, also those still waiting for their advert to end.
    if (AdsManager* ads = services_.ads()) ads->ClosePanelAdverts();
    if (SoundManager* sm = services_.sound()) {
        sm->playButtonClickSound();
        // Undoes pause() in sound: the background sounds it started stop, and the songs it paused
        // go on.
        sm->StopGameplayBGSounds();
        sm->ResumeGamePlaySongsTrack();
    }
    show(gpm_.coinsTopBar, false);
    show(gpm_.pauseScreen, false);
    gpm_.time().setTimeScale(1);
}

void GameplayHud::canvasToOverlay() {
    gpm_.uiCanvas->renderMode = CanvasRenderMode::ScreenOverlay;
    show(gpm_.uiCamera, false);
}

void GameplayHud::canvasToCamera() {
    // The canvas draws through this camera in camera mode, so its object is switched on before the
    // canvas is handed over to it.
    show(gpm_.uiCamera, true);
    gpm_.uiCanvas->renderMode = CanvasRenderMode::Camera;
    gpm_.uiCanvas->camera = gpm_.uiCamera;
}

// The music controls do nothing, not even click, without a sound manager.
void GameplayHud::playOrPauseSongs(Toggle* musicToggle) {
    if (SoundManager* sm = services_.sound()) {
        sm->playButtonClickSound();
        // On resumes here, the reverse of GamePlayMusicPlayer; a missing toggle counts as off and
        // pauses.
        if (musicToggle && musicToggle->isOn())
            sm->ResumeGamePlaySongsTrack();
        else
            sm->PauseGamePlaySongsTrack();
    }
}

void GameplayHud::nextSong() {
    if (SoundManager* sm = services_.sound()) {
        sm->playButtonClickSound();
        sm->playNextGamePlaySongTrack();
    }
}

void GameplayHud::previousSong() {
    if (SoundManager* sm = services_.sound()) {
        sm->playButtonClickSound();
        sm->playPreviousGamePlaySongTrack();
    }
}

void GameplayHud::fillLoadingBar() {
    if (!gpm_.isLoading || !gpm_.loadingPanel || !gpm_.loadingPanel->activeInHierarchy()) return;
    // Advanced past the end: 27 steps fill the bar.
    float next = gpm_.LoadingSlider->value() + 0.038f;
    // From an empty bar, 26 steps make 0.988 and the 27th makes 1.026. The text reads the slider
    // back, so it shows what the slider accepted, while the end is judged by the unread sum.
    gpm_.LoadingSlider->setValue(next);
    gpm_.loading_Text->text = loadingText(gpm_.LoadingSlider->value());
    if (next >= 1.f) gpm_.isLoading = false;
}

void GameplayHud::showLoadProgress(float fraction) {
    gpm_.loading_Text->text = loadingText(fraction);
    // The slider is optional here, but the text above must be bound.
    if (Slider* s = gpm_.LoadingSlider.get()) s->setValue(fraction);
}

}  // namespace furrow
