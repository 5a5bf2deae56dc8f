#include "gameplay/revive_timer_starter.h"

#include "game_core/sound_manager.h"
#include "gameplay/gameplay_script_handler.h"

namespace furrow {

// An open-world level counts on its own timer: that is the one whose time ran out.
TimerScript* ReviveTimerStarter::runOutTimer() {
    if (GameplayScript_Handler* open = GameplayScript_Handler::gsh())
        if (LevelModel_Handler* model = open->returnLevelModelHandler())
            if (TimerScript* t = model->timerScript.get()) return t;
    return timer.get();
}

void ReviveTimerStarter::onEnable() {
    if (TimerScript* t = runOutTimer()) t->StartReviveTimer();
}

void ReviveTimerStarter::NoThanks() {
    if (SoundManager* sm = SoundManager::_SoundManager()) sm->playButtonClickSound();
    if (TimerScript* t = runOutTimer()) t->DeclineRevive();
}

}  // namespace furrow
