/*
 * Runs the open world's level scene, from the loading screen to the end dialogs. Start picks the
 * stored level, switches it on and begins a timed sequence that leads either into the level's cut
 * scene or straight to its objective. The level model holds the level's data, sets up its timer
 * and plays the cut scene, then calls back to show the buttons and objective. Progress passes
 * between scene loads through the store: the next level is written there first and read again when
 * the scene starts. A small extra component switches objects on for one game mode.
 */
#include "gameplay/gameplay_script_handler.h"

#include "game_core/game_controller.h"
#include "game_core/saved_keys.h"
#include "game_core/sound_manager.h"
#include "game_core/store_script_handler.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/timer_script.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "world/kept_instance.h"

namespace furrow {

namespace {
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}
}  // namespace

// Gives nullptr when no open-world controller is running; the level model and the HUD both test
// for that.
GameplayScript_Handler* GameplayScript_Handler::gsh() {
    return runningInstance<GameplayScript_Handler>();
}

void GameplayScript_Handler::describe(ClassBuilder<GameplayScript_Handler>& c) {
    c.field("objDialoug", &GameplayScript_Handler::objDialoug)
        .field("objText", &GameplayScript_Handler::objText)
        .field("gpButtons", &GameplayScript_Handler::gpButtons)
        .field("pauseScreen", &GameplayScript_Handler::pauseScreen)
        .field("failedScreen", &GameplayScript_Handler::failedScreen)
        .field("completeScreen", &GameplayScript_Handler::completeScreen)
        .field("Levels", &GameplayScript_Handler::Levels)
        .field("skipCutScene", &GameplayScript_Handler::skipCutScene)
        .field("totalCoinsEarned", &GameplayScript_Handler::totalCoinsEarned)
        .field("timerText", &GameplayScript_Handler::timerText)
        .field("rewardedAd", &GameplayScript_Handler::rewardedAd)
        .field("spinnerImage", &GameplayScript_Handler::spinnerImage)
        .field("timeToBeAlotedAfterRewardedVideo", &GameplayScript_Handler::timeToBeAlotedAfterRewardedVideo)
        .field("timeBar", &GameplayScript_Handler::timeBar)
        .field("Isloading", &GameplayScript_Handler::Isloading)
        .field("LoadingSlider", &GameplayScript_Handler::LoadingSlider)
        .field("loading_Text", &GameplayScript_Handler::loading_Text)
        .field("loadingScreen", &GameplayScript_Handler::loadingScreen)
        .field("loadingScreenDisplayTime", &GameplayScript_Handler::loadingScreenDisplayTime)
        .method("hideButtons", &GameplayScript_Handler::hideButtons)
        .method("showButtons", &GameplayScript_Handler::showButtons)
        .method("ObjectiveDialoug", &GameplayScript_Handler::ObjectiveDialoug)
        .method("playButtonSound", &GameplayScript_Handler::playButtonSound)
        .method("skipButtonPressed", &GameplayScript_Handler::skipButtonPressed)
        .method("skipCurrentCutScene", &GameplayScript_Handler::skipCurrentCutScene)
        .method("displayTimerScript", &GameplayScript_Handler::displayTimerScript)
        .method("VideoRewarded", &GameplayScript_Handler::VideoRewarded)
        .method("pauseGameDialoug", &GameplayScript_Handler::pauseGameDialoug)
        .method("resumeGameplay", &GameplayScript_Handler::resumeGameplay)
        .method("restartGame", &GameplayScript_Handler::restartGame)
        .method("home", &GameplayScript_Handler::home)
        .method("levelFail_CompleteStatusEvent", &GameplayScript_Handler::levelFail_CompleteStatusEvent)
        .method("next", &GameplayScript_Handler::next);
}

void GameplayScript_Handler::awake() {
    // Clears any slow-down left by a pause or a failure screen before this scene's waits begin.
    time().setTimeScale(1);
    engine().instances().claim(this);
    hideButtons();
}

void GameplayScript_Handler::start() {
    Store& store = engine().store();
    selectedLevel = store.getInt(saved_keys::SelectedLevel, 0);
    unlockedLevel = store.getInt(saved_keys::TotalLevelsUnlocked, 0);
    if (SoundManager* sm = services_.sound()) sm->playGameplayBGSounds(0.65f);
    // Only an unset or zero flag is written; another stored value is left as it is.
    if (store.getInt(saved_keys::ComingFromGP, 0) == 0) store.setInt(saved_keys::ComingFromGP, 1);
    if (Levels.empty()) {
        log().error("GameplayScript_Handler: there are no levels to play");
        // Leaving here also skips the loading sequence, so neither a cut scene nor an objective is
        // started.
        return;
    }
    // Broken progress must not take the game down: play the first level instead.
    if (selectedLevel < 0 || static_cast<std::size_t>(selectedLevel) >= Levels.size()) {
        // The last valid index is one below the count: with 10 levels, a stored 9 is played, while
        // 10 or -1 falls back to level 0.
        log().error("GameplayScript_Handler: stored level " + std::to_string(selectedLevel) +
                    " is outside the " + std::to_string(Levels.size()) + " levels; playing level 0");
        selectedLevel = 0;
    }
    Object* level = Levels[static_cast<std::size_t>(selectedLevel)].get();
    if (level) {
        level->setActive(true);
        // Stays empty when the level has no model, which is why the methods below test it each
        // time.
        currentLevelModel = level->getComponent<LevelModel_Handler>();
    }
    startSequence(loadingSequence());
}

Task GameplayScript_Handler::loadingSequence() {
    show(loadingScreen, true);
    co_await Seconds{loadingScreenDisplayTime};
    show(loadingScreen, false);
    // Fetched after the wait, so the sequence works with the model as it is once the loading
    // screen has gone.
    LevelModel_Handler* model = currentLevelModel.get();
    if (model && model->containsCutScene) {
        hideButtons();
        model->cutSceneCalled();
        // The cut scene runs in its own sequence meanwhile. With a duration of 10 the skip button
        // appears after 5 seconds, and the model is fetched again because it may have gone during
        // the wait.
        co_await Seconds{model->cutSceneDuration / 2};
        // A cut scene skipped before half its length has no use for the skip button any more.
        if (LevelModel_Handler* m = currentLevelModel.get(); m && !m->skipCutScene) show(skipCutScene, true);
    } else {
        ObjectiveDialoug();
    }
}

GamePlayManager* GameplayScript_Handler::gameplay() {
    return kept(gpm_, engine().instances());
}

void GameplayScript_Handler::lateUpdate() {
    // The level end runs in GamePlayManager, which hides only its own buttons: once it has
    // the level, the open world's pause button and pedals go too, and the back key no longer
    // pauses over the victory, completion or failure panels.
    if (GamePlayManager* gpm = gameplay(); gpm && (gpm->GameOver || gpm->GameCompleted)) {
        // The buttons are hidden once, on the first frame that sees the end; the return below
        // keeps the back key out on each frame while the end lasts.
        if (!levelEnded_) hideButtons();
        levelEnded_ = true;
        return;
    }
    if (!engine().input().backPressed()) return;
    // Back closes the pause panel it opened, as on every other screen.
    Object* pause = pauseScreen.get();
    if (pause && pause->activeSelf())
        resumeGameplay();
    else
        pauseGameDialoug();
}

void GameplayScript_Handler::fixedUpdate() {
    if (!Isloading) return;
    Slider* slider = LoadingSlider.get();
    if (!slider) return;
    // From an empty bar it takes 167 steps: 166 make 0.996 and the next makes 1.002. Without a
    // slider the flag stays set and each step tries again.
    slider->setValue(slider->value() + 0.006f);
    if (slider->value() >= 1.f) Isloading = false;
}

void GameplayScript_Handler::hideButtons() {
    for (auto& b : gpButtons) show(b, false);
}

void GameplayScript_Handler::showButtons() {
    for (auto& b : gpButtons) show(b, true);
}

void GameplayScript_Handler::ObjectiveDialoug() {
    if (primaryObjectives) return;
    // Set before anything else, so the dialog opens once whether the loading sequence, the cut
    // scene's end or a skip gets here first.
    primaryObjectives = true;
    show(objDialoug, true);
    LevelModel_Handler* m = currentLevelModel.get();
    // Without a model the dialog is still open, but its text stays as the scene has it.
    if (!m) return;
    if (Text* t = objText.get()) t->text = m->primaryObjective;
    // The top bar keeps the objective in view once the dialog is closed.
    if (GamePlayManager* gpm = gameplay(); gpm && gpm->instructionText)
        gpm->SetInstructionText(m->primaryObjective);
}

void GameplayScript_Handler::playButtonSound() {
    if (SoundManager* sm = services_.sound()) sm->playButtonClickSound();
}

void GameplayScript_Handler::skipButtonPressed() {
    playButtonSound();
    // Only marks the skip: the flag keeps the skip button from appearing and the timed ending from
    // running. The camera and buttons are switched back by skipCurrentCutScene().
    if (LevelModel_Handler* m = currentLevelModel.get()) m->skipCutScene = true;
}

void GameplayScript_Handler::skipCurrentCutScene() {
    if (LevelModel_Handler* m = currentLevelModel.get()) m->skipCutSceneHandler();
}

void GameplayScript_Handler::displayTimerScript() {
    LevelModel_Handler* m = currentLevelModel.get();
    // A level without a time limit keeps its timer object off.
    if (!m || !m->isTimeOn) return;
    if (TimerScript* t = m->timerScript.get()) t->object().setActive(true);
}

void GameplayScript_Handler::VideoRewarded() {
    if (LevelModel_Handler* m = currentLevelModel.get())
        if (TimerScript* t = m->timerScript.get()) {
            t->stopTimer = false;
            t->stopSpinner = true;
            // The reward adds to what is left and does not replace it: 5 seconds left and 30
            // granted make 35. The two flags above set the clock going again and end the spinner.
            t->time += timeToBeAlotedAfterRewardedVideo;
        }
    // The offer closes even when the level has no timer to extend.
    show(rewardedAd, false);
    if (Image* s = spinnerImage.get()) s->setFillAmount(0);
}

void GameplayScript_Handler::pauseGameDialoug() {
    playButtonSound();
    show(pauseScreen, true);
    // Resume, restart, home and next each set the scale back to 1, so a new way out of this panel
    // must do so too.
    time().setTimeScale(0.01f);
}

void GameplayScript_Handler::resumeGameplay() {
    playButtonSound();
    show(pauseScreen, false);
    time().setTimeScale(1);
}

void GameplayScript_Handler::restartGame() {
    playButtonSound();
    show(loadingScreen, true);
    // A restart may come from the pause or failure panel, where time is nearly still.
    time().setTimeScale(1);
    startSequence(reloadSequence());
}

Task GameplayScript_Handler::reloadSequence() {
    // Loading the active scene again by name is the restart; start() then reads the same stored
    // level.
    std::shared_ptr<AsyncLoad> load = engine().scenes().loadAsync(engine().scenes().activeName());
    while (!load->isDone()) {
        if (Text* t = loading_Text.get())
            t->text = std::to_string(static_cast<int>(load->progress() * 100)) + "%";
        if (Slider* s = LoadingSlider.get()) s->setValue(load->progress());
        // Hands control back between looks at the load, so the bar and text can be drawn while it
        // goes on.
        co_await NextFrame{};
    }
}

void GameplayScript_Handler::home() {
    playButtonSound();
    show(loadingScreen, true);
    time().setTimeScale(1);
    // Goes by the scene's number, so this depends on the order in which the scenes are listed.
    engine().scenes().loadAsync(1);
}

void GameplayScript_Handler::levelFail_CompleteStatusEvent(int temp) {
    // The buttons go at once, while the verdict waits in endSequence(); 0 means lost and any other
    // value won.
    hideButtons();
    startSequence(endSequence(temp != 0));
}

Task GameplayScript_Handler::endSequence(bool won) {
    co_await Seconds{2};
    if (won) {
        completionDialog();
    } else {
        show(failedScreen, true);
        // Time slows only for a loss; after a win it runs on, and the coin counter still has its
        // waits to get through.
        time().setTimeScale(0.01f);
    }
}

void GameplayScript_Handler::completionDialog() {
    show(completeScreen, true);
    Store& store = engine().store();
    int level = store.getInt(saved_keys::SelectedLevel, 0);
    int unlocked = store.getInt(saved_keys::TotalLevelsUnlocked, 0);
    // Only a win on the newest open level opens another. With 10 levels and 3 stored as unlocked,
    // winning level 3 stores 4, replaying level 2 changes nothing, and at 9 there is no further
    // level to open.
    if (level == unlocked && unlocked < static_cast<int>(Levels.size()) - 1) {
        store.setInt(saved_keys::TotalLevelsUnlocked, unlocked + 1);
        unlockedLevel = store.getInt(saved_keys::TotalLevelsUnlocked, 0);
    }
    StoreScriptHandler* wallet = services_.wallet();
    // Without a wallet there is no reward and no count, but the unlock above has already been
    // stored.
    if (!wallet) return;
    // The balance saturates at the largest int instead of wrapping.
    totalCoins = wallet->addCoins(wallet->getRewardOfLevel(selectedLevel));
    startSequence(balanceCounter());
}

// Counts up in steps of 25 and stops below the balance: it never shows the balance itself.
Task GameplayScript_Handler::balanceCounter() {
    // A balance of 100 shows 0, 25, 50 and 75, and a balance of 0 shows nothing. The wide counter
    // matters at the largest int, where adding 25 to an int would overflow.
    for (long long shown = 0; shown < totalCoins; shown += 25) {
        co_await Seconds{0.01f};
        if (Text* t = totalCoinsEarned.get()) t->text = std::to_string(shown);
    }
}

void GameplayScript_Handler::next() {
    playButtonSound();
    time().setTimeScale(1);
    Store& store = engine().store();
    int level = store.getInt(saved_keys::SelectedLevel, 0);
    // The last level has no successor: with 10 levels, level 9 leads home and the stored level is
    // left alone.
    if (level >= static_cast<int>(Levels.size()) - 1) {
        home();
        return;
    }
    // Must be stored before the load, because the reloaded scene's start() picks its level from
    // this key.
    store.setInt(saved_keys::SelectedLevel, level + 1);
    engine().scenes().load(engine().scenes().activeName());
}

// ---- the level model

void LevelModel_Handler::describe(ClassBuilder<LevelModel_Handler>& c) {
    c.field("primaryObjective", &LevelModel_Handler::primaryObjective)
        .field("secondaryObjectives", &LevelModel_Handler::secondaryObjectives)
        .field("containsCutScene", &LevelModel_Handler::containsCutScene)
        .field("skipCutScene", &LevelModel_Handler::skipCutScene)
        .field("cutSceneDuration", &LevelModel_Handler::cutSceneDuration)
        .field("timeAloted", &LevelModel_Handler::timeAloted)
        .field("timerScript", &LevelModel_Handler::timerScript)
        .field("isTimeOn", &LevelModel_Handler::isTimeOn)
        .field("cutSceneCamera", &LevelModel_Handler::cutSceneCamera)
        .method("cutSceneCalled", &LevelModel_Handler::cutSceneCalled)
        .method("skipCutSceneHandler", &LevelModel_Handler::skipCutSceneHandler);
}

void LevelModel_Handler::start() {
    // The controller supplies the time text and the time bar. Without one the timer is still set
    // up, only without them.
    GameplayScript_Handler* controller = GameplayScript_Handler::gsh();
    TimerScript* timer = timerScript.get();
    if (!timer) {
        log().error("LevelModel_Handler: the level has no timer");
        return;
    }
    // The time is filled in before the object is switched on, so the clock starts from the level's
    // full allowance.
    timer->time = timeAloted;
    if (controller) timer->timerText = controller->timerText;
    timer->object().setActive(isTimeOn);
    // Both stop flags are the reverse of isTimeOn, so an untimed level has its clock and spinner
    // held as well as its object off.
    timer->stopTimer = !isTimeOn;
    timer->stopSpinner = !isTimeOn;
    if (controller) show(controller->timeBar, isTimeOn);
}

void LevelModel_Handler::cutSceneCalled() {
    show(cutSceneCamera, true);
    // The camera is on before the sequence starts, and the sequence's wait decides how long it
    // stays.
    startSequence(cutScene());
}

Task LevelModel_Handler::cutScene() {
    co_await Seconds{cutSceneDuration};
    // A skip is finished by skipCutSceneHandler(); running on would bring the buttons back a
    // second time, possibly in the middle of play.
    if (skipCutScene) co_return;
    endCutSceneCamera();
    if (GameplayScript_Handler* c = GameplayScript_Handler::gsh()) {
        show(c->skipCutScene, false);
        c->showButtons();
        c->ObjectiveDialoug();
    }
}

void LevelModel_Handler::skipCutSceneHandler() {
    // Set first, because cutScene() is still waiting and looks at this flag when it wakes.
    skipCutScene = true;
    endCutSceneCamera();
    if (GameplayScript_Handler* c = GameplayScript_Handler::gsh()) {
        show(c->skipCutScene, false);
        // The same handover as at the natural end of the cut scene; keep the two in step.
        c->showButtons();
        c->ObjectiveDialoug();
    }
}

void LevelModel_Handler::endCutSceneCamera() {
    show(cutSceneCamera, false);
}

// ---- mode switch

void ActiveInMode::awake() {
    Game_Controller* gc = Game_Controller::of(engine());
    // In another mode, or without a registry, the objects stay as the scene has them: this
    // component switches on and does not switch off.
    if (!gc || gc->Mode != mode) return;
    for (auto& o : objects) show(o, true);
}

}  // namespace furrow
