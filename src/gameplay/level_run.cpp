/*
 * Carries a level from scene start to the next scene load. Waking sets the vehicle controls and
 * the clock speed; beginning picks the mode's level group, lists its levels, switches the chosen
 * one on and starts the loading screen. The mode comes from the registry and the level number from
 * the store, while the results are kept on the GamePlayManager, which also runs the sequences. The
 * arm functions set the one level timer from the level's own data.
 */
#include "gameplay/level_run.h"

#include "ads/ads_manager.h"
#include "game_core/game_controller.h"
#include "game_core/saved_keys.h"
#include "game_core/sound_manager.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_services.h"
#include "gameplay/timer_script.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/kits/vehicle_input.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "world/level_meta.h"
#include "world/level_meta_tug_of_war.h"

namespace furrow {

namespace {
// An empty Ref is passed over, so a scene may leave a panel unbound.
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}
}  // namespace

void LevelRun::wake() {
    Engine& engine = gpm_.engine();
    auto& input = VehicleInputSettings::of(engine);
    input.controller = ControllerKind::Mobile;
    input.mobileInput = MobileInputKind::TouchButtons;
    // A phone player expects the handbrake in every mode; mode 2 switches it on again.
    input.handbrakeButton = true;
    // The pedal kit reports every press; a press of GAS starts a tug-of-war pull.
    vehicleKitOf(engine).addPressListener(tugOfWarPedalPressed, &gpm_);
    // Outside development runs the controller stays Mobile, whatever ref_VehicleControl holds.
    if (engine.app().developmentRun)
        input.controller = gpm_.ref_VehicleControl == VehicleControl::Keyboard ? ControllerKind::Keyboard
                                                                               : ControllerKind::Mobile;
    // Undoes a slowed clock, such as the 0.01 that a lost level sets.
    gpm_.time().setTimeScale(1);
}

void LevelRun::begin() {
    if (AdsManager* ads = services_.ads()) ads->HideAllBanners();
    Store& store = gpm_.engine().store();
    // The mode and the unlock key come from the registry, so it is required here, while missing
    // adverts or sound are just skipped.
    Game_Controller& gc = services_.registry();

    // Test switch of development runs: play a chosen mode and level straight from the scene.
    if (gpm_.engine().app().developmentRun && gpm_.TestGamePlay) {
        show(gpm_.coinStoreManager, true);
        store.setInt(saved_keys::CurrentMode, gpm_.selectedMode);
        if (gpm_.selectedMode == 3)
            gc.Mode = ModeType::Mode_3;
        else if (gpm_.selectedMode == 2)
            gc.Mode = ModeType::Mode_2;
        else if (gpm_.selectedMode == 1)
            gc.Mode = ModeType::Mode_1;
        // Goes through the store because selectedLevel is read back from there further down.
        store.setInt(saved_keys::SelectedLevel, gpm_.selectedLevel);
    }
    show(gpm_.envoirment, true);
    gpm_.soundSlider->setValue(store.getFloat(saved_keys::SFXVol, 1, 0, 1));
    gpm_.musicSlider->setValue(store.getFloat(saved_keys::MusicVol, 1, 0, 1));
    // Has to run before the level list is built: it chooses currentLevelsParent, whose children
    // become allLevels in child order, child 0 being level 0.
    modeCheck();

    gpm_.selectedLevel = store.getInt(saved_keys::SelectedLevel, 0);
    gpm_.allLevels.clear();
    if (Object* parent = gpm_.currentLevelsParent.get())
        for (std::size_t i = 0; i < parent->childCount(); ++i) gpm_.allLevels.push_back(parent->child(i));
    gpm_.totalLevelsUnlocked = store.getInt(gc.totalUnlockedLevelsPref, 0);

    if (SoundManager* sm = services_.sound()) sm->playGameplayBGSounds(1.0f);
    if (store.getInt(saved_keys::ComingFromGP, 0) == 0) store.setInt(saved_keys::ComingFromGP, 1);
    gpm_.updateCoins();
    activateLevel();
    gpm_.startSequence(loadingScreenSequence());
}

void LevelRun::modeCheck() {
    Game_Controller& gc = services_.registry();
    Store& store = gpm_.engine().store();
    auto& groups = gpm_.allModesLevelsParent;
    switch (gc.Mode) {
        case ModeType::Mode_1:
            // Playing mode 1 counts as having taken the try-new-mode offer, so tryNewModeDue no
            // longer makes it in mode 2.
            if (store.getInt(saved_keys::TryNewMode, 0) != 1) store.setInt(saved_keys::TryNewMode, 1);
            if (!groups.empty()) gpm_.currentLevelsParent = groups[0];
            break;
        case ModeType::Mode_2:
            // Zero scale makes the buttons vanish while their objects stay active.
            for (auto& b : gpm_.mode1_Btns)
                if (Object* o = b.get()) o->setLocalScale({0, 0, 0});
            if (groups.size() > 1) gpm_.currentLevelsParent = groups[1];
            VehicleInputSettings::of(gpm_.engine()).mobileInput = MobileInputKind::TouchButtons;
            VehicleInputSettings::of(gpm_.engine()).handbrakeButton = true;
            break;
        case ModeType::Mode_3:
            if (groups.size() > 2) gpm_.currentLevelsParent = groups[2];
            break;
        // The level group stays as the scene bound it.
        case ModeType::Mode_4:
            break;
    }
}

void LevelRun::activateLevel() {
    auto& levels = gpm_.allLevels;
    if (levels.empty()) {
        gpm_.log().error("GamePlayManager: the level group of this mode has no levels");
        return;
    }
    // Broken progress must not take the game down: play the mode's first level instead.
    int& selected = gpm_.selectedLevel;
    // With 10 levels the valid numbers are 0 to 9, so a stored 10 falls back to 0. The sign is
    // tested first because the cast would turn -1 into a huge index.
    if (selected < 0 || static_cast<std::size_t>(selected) >= levels.size()) {
        gpm_.log().error("GamePlayManager: stored level " + std::to_string(selected) + " is outside the " +
                         std::to_string(levels.size()) + " levels of this mode; playing level 0");
        selected = 0;
    }
    show(levels[static_cast<std::size_t>(selected)], true);
}

// The level is already active behind the panel, since begin activates it before starting this
// sequence.
Task LevelRun::loadingScreenSequence() {
    show(gpm_.loadingPanel, true);
    co_await Seconds{gpm_.loadingScreenDisplayTime};
    show(gpm_.loadingPanel, false);
}

TimerScript* LevelRun::levelTimer() {
    if (!gpm_.timerScript) gpm_.timerScript = gpm_.object().getComponent<TimerScript>();
    return gpm_.timerScript.get();
}

// A level sets its length on the timer of the controller's object as it starts.
void LevelRun::setLevelTime(float seconds) {
    if (TimerScript* t = gpm_.object().getComponent<TimerScript>()) t->time = seconds;
}

void LevelRun::armTimer(bool timed, float seconds) {
    // Called to fill gpm_.timerScript, which the lines below use directly, so the controller needs
    // a timer by now.
    levelTimer();
    Ref<TimerScript>& timer = gpm_.timerScript;
    timer->time = seconds;
    if (timed) {
        timer->stopTimer = false;
        show(timer->timeBar, true);
    } else {
        timer->stopTimer = true;
        timer->stopSpinner = true;
        show(timer->timeBar, false);
    }
}

// The registry must already hold the level's LevelMeta when this is called.
void LevelRun::armCropLevelTimer() {
    LevelMeta& level = *services_.registry().ref_LevelMeta;
    armTimer(level.isTimeOn, level.timeAlotedPerLevel);
}

void LevelRun::armTugOfWarTimer() {
    LevelMeta_TugOfWar& level = *services_.registry().ref_LevelMeta_TugOfWar;
    armTimer(level.isTimeOn, level.timeAlotedPerLevel);
}

void LevelRun::restart() {
    gpm_.playButtonSound();
    show(gpm_.loadingPanel, true);
    gpm_.time().setTimeScale(1);
    gpm_.startSequence(reloadSequence());
}

// Loads the active scene again and reports progress once a frame. The next-level and try-new-mode
// paths store the level number before they come here, and begin reads it in the reloaded scene.
Task LevelRun::reloadSequence() {
    show(gpm_.loadingPanel, true);
    Scenes& scenes = gpm_.engine().scenes();
    std::shared_ptr<AsyncLoad> load = scenes.loadAsync(scenes.activeName());
    while (!load->isDone()) {
        gpm_.hud().showLoadProgress(load->progress());
        co_await NextFrame{};
    }
}

void LevelRun::home() {
    gpm_.playButtonSound();
    show(gpm_.loadingPanel, true);
    gpm_.time().setTimeScale(1);
    // The load handle is not kept, so no progress is reported here, unlike in reloadSequence.
    gpm_.engine().scenes().loadAsync(1);
}

}  // namespace furrow
