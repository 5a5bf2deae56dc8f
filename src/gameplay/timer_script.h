#pragma once
// The countdown of a timed level and its revive offer. It sits on the gameplay
// controller's object; the controller arms it from the level's time. Once armed it
// counts down every frame on scaled game time and shows the time left; at zero it
// offers the revive panel, whose spinner fills while the player decides and, full,
// fails the level. A watched revive video adds bonus seconds and runs it again.

#include <string>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace furrow {

class GamePlayManager;
class SoundManager;

class TimerScript : public Component {
public:
    bool stopTimer = true;
    bool stopSpinner = true;                      // the revive spinner is not filling
    float time = 1200;                            // seconds left
    float timeToBeAlotedAfterRewardedVideo = 30;  // bonus seconds of one revive video
    Ref<Text> timerText;                          // the countdown display
    Ref<Image> spinnerImage;                      // the revive spinner's fill
    Ref<Object> rewardedAd;                       // the revive panel
    Ref<Object> timeBar;

    // Nothing counts until the timer is armed.
    void start() override {
        stopTimer = true;
        stopSpinner = true;
    }
    // Countdown or revive spinner, after the frame's updates.
    void lateUpdate() override;
    // The revive panel's show event: the spinner starts filling.
    void StartReviveTimer();
    // The revive video paid out: bonus time, and the countdown runs again.
    void VideoRewarded();
    // NO THANKS on the revive panel: the level is lost at once, as when the spinner fills.
    void DeclineRevive();

    // "MM:SS" for the time left: whole minutes, and the seconds rounded half away from zero.
    static std::string formatTime(float seconds);
    // Red in the last ten seconds, white before.
    static Color timeColor(float seconds);
    // A dialog the level waits behind is open: an instruction, the objective or the pause panel.
    static bool dialogOpen();

    static void describe(ClassBuilder<TimerScript>& c) {
        c.field("stopTimer", &TimerScript::stopTimer)
            .field("stopSpinner", &TimerScript::stopSpinner)
            .field("time", &TimerScript::time)
            .field("timeToBeAlotedAfterRewardedVideo", &TimerScript::timeToBeAlotedAfterRewardedVideo)
            .field("timerText", &TimerScript::timerText)
            .field("spinnerImage", &TimerScript::spinnerImage)
            .field("rewardedAd", &TimerScript::rewardedAd)
            .field("timeBar", &TimerScript::timeBar)
            .method("StartReviveTimer", &TimerScript::StartReviveTimer)
            .method("VideoRewarded", &TimerScript::VideoRewarded)
            .method("DeclineRevive", &TimerScript::DeclineRevive);
    }

private:
    void reviveRunsOut();
    SoundManager* sound();

    Ref<GamePlayManager> gpm_;
    Ref<SoundManager> sound_;
};

}  // namespace furrow
