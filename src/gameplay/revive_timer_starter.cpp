#include "gameplay/revive_timer_starter.h"

#include "gameplay/gameplay_script_handler.h"

namespace furrow {

void ReviveTimerStarter::onEnable() {
    // An open-world level counts on its own timer: that is the one whose time ran out.
    if (GameplayScript_Handler* open = GameplayScript_Handler::gsh())
        if (LevelModel_Handler* model = open->returnLevelModelHandler())
            if (TimerScript* t = model->timerScript.get()) {
                t->StartReviveTimer();
                return;
            }
    if (TimerScript* t = timer.get()) t->StartReviveTimer();
}

}  // namespace furrow
