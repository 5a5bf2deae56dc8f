#pragma once
// The countdown of a timed level and its revive offer. It sits on the gameplay
// controller's object; the controller arms it from the level's time.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace furrow {

class TimerScript : public Component {
public:
    bool stopTimer = true;
    bool stopSpinner = true;
    float time = 1200;  // seconds left
    float timeToBeAlotedAfterRewardedVideo = 30;
    Ref<Text> timerText;
    Ref<Image> spinnerImage;
    Ref<Object> rewardedAd;
    Ref<Object> timeBar;

    // Nothing counts until the timer is armed.
    void start() override {
        stopTimer = true;
        stopSpinner = true;
    }

    static void describe(ClassBuilder<TimerScript>& c) {
        c.field("stopTimer", &TimerScript::stopTimer)
            .field("stopSpinner", &TimerScript::stopSpinner)
            .field("time", &TimerScript::time)
            .field("timeToBeAlotedAfterRewardedVideo", &TimerScript::timeToBeAlotedAfterRewardedVideo)
            .field("timerText", &TimerScript::timerText)
            .field("spinnerImage", &TimerScript::spinnerImage)
            .field("rewardedAd", &TimerScript::rewardedAd)
            .field("timeBar", &TimerScript::timeBar);
    }
};

}  // namespace furrow
