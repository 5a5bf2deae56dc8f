#pragma once
// The revive panel's show event: when the panel appears, the level timer's spinner
// starts filling, so an unanswered offer runs out on its own; NO THANKS ends it at once.

#include "gameplay/timer_script.h"
#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class ReviveTimerStarter : public Component {
public:
    Ref<TimerScript> timer;

    void onEnable() override;
    void NoThanks();

    static void describe(ClassBuilder<ReviveTimerStarter>& c) {
        c.field("timer", &ReviveTimerStarter::timer).method("NoThanks", &ReviveTimerStarter::NoThanks);
    }

private:
    TimerScript* runOutTimer();
};

}  // namespace furrow
