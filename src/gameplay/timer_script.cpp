#include "gameplay/timer_script.h"

#include <cmath>
#include <cstdio>

#include "game_core/game_controller.h"
#include "game_core/sound_manager.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_script_handler.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "world/instruction_manager_crop_mode.h"
#include "world/kept_instance.h"

namespace furrow {

namespace {
// Below 0.5 the display rounds to 00:00, so the countdown ends about when zero appears.
constexpr float kTimeOut = 0.5f;
constexpr float kRedBelow = 10;
// From 0, passing 0.99 takes about 330 frames, some 5.5 seconds at 60 frames per second.
constexpr float kSpinnerStep = 0.003f;  // per frame, whatever the time scale
constexpr float kSpinnerFull = 0.99f;

void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

bool open(const Ref<Object>& o) {
    const Object* p = o.get();
    return p && p->activeInHierarchy();
}
}  // namespace

bool TimerScript::dialogOpen() {
    if (GamePlayManager* gpm = GamePlayManager::Ins())
        if (open(gpm->objDialoug) || open(gpm->pauseScreen)) return true;
    if (GameplayScript_Handler* gsh = GameplayScript_Handler::gsh())
        if (open(gsh->objDialoug) || open(gsh->pauseScreen)) return true;
    // Every instruction of the crop modes covers the controls while it is read.
    if (Game_Controller* gc = Game_Controller::Instance())
        if (InstructionManager_CropMode* im = gc->ref_InstructionManager_CropMode.get())
            if (open(im->instrctionPanel)) return true;
    return false;
}

std::string TimerScript::formatTime(float seconds) {
    int minutes = static_cast<int>(std::floor(seconds / 60));
    int secs = static_cast<int>(std::round(std::fmod(seconds, 60.f)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
    return buf;
}

Color TimerScript::timeColor(float seconds) {
    return seconds < kRedBelow ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
}

SoundManager* TimerScript::sound() {
    return kept(sound_, engine().instances());
}

void TimerScript::lateUpdate() {
    GamePlayManager* gpm = kept(gpm_, engine().instances());
    if (gpm && gpm->GameCompleted && gpm->GameOver) return;

    if (!stopTimer) {
        // The player is reading an instruction or the objective, or has paused: the clock waits.
        if (!dialogOpen()) time -= Component::time().delta();
        if (Text* t = timerText.get()) {
            t->text = formatTime(time);
            t->color = timeColor(time);
        }
        if (time <= kTimeOut) {
            stopTimer = true;
            if (SoundManager* sm = sound()) {
                sm->PauseGamePlaySongsTrack();
                sm->playReviveSound();
            }
            show(rewardedAd, true);
            if (Image* s = spinnerImage.get()) s->setFillAmount(0);
        }
    } else if (!stopSpinner) {
        // Frozen (time scale 0) means the revive video is loading or on screen: the offer
        // must not run out under it, or a video watched to its end would revive a lost level.
        // Slowed (the pause, 0.01) the spinner fills as fast as ever.
        if (Component::time().timeScale() <= 0) return;
        Image* s = spinnerImage.get();
        float fill = (s ? s->fillAmount() : 0) + kSpinnerStep;
        if (s) s->setFillAmount(fill);
        if (fill > kSpinnerFull) reviveRunsOut();
    }
}

void TimerScript::reviveRunsOut() {
    stopSpinner = true;
    show(rewardedAd, false);
    if (SoundManager* sm = sound()) sm->StoplevelFail_Complete_Revive_Sounds();
    if (GamePlayManager* gpm = kept(gpm_, engine().instances())) {
        gpm->GameOver = true;
        gpm->levelFail_CompleteStatusEvent(0);
    }
}

void TimerScript::DeclineRevive() {
    // Only an offer on screen can be turned down; a revived or won level plays on.
    if (stopTimer && open(rewardedAd)) reviveRunsOut();
}

void TimerScript::StartReviveTimer() {
    stopSpinner = false;
}

void TimerScript::VideoRewarded() {
    if (Image* s = spinnerImage.get()) s->setFillAmount(0);
    stopTimer = false;
    stopSpinner = true;
    time += timeToBeAlotedAfterRewardedVideo;
    if (SoundManager* sm = sound()) {
        sm->ResumeGamePlaySongsTrack();
        sm->StoplevelFail_Complete_Revive_Sounds();
    }
    show(rewardedAd, false);
}

}  // namespace furrow
