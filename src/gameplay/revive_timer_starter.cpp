#include "gameplay/revive_timer_starter.h"

namespace furrow {

void ReviveTimerStarter::onEnable() {
    if (TimerScript* t = timer.get()) t->StartReviveTimer();
}

}  // namespace furrow
