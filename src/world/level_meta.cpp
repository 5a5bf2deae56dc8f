#include "world/level_meta.h"

#include "gameplay/game_controller.h"
#include "gameplay/game_play_manager.h"

namespace furrow {

namespace {
// The level timer sits on the gameplay controller's object.
TimerScript* controllerTimer() {
    GamePlayManager* gpm = GamePlayManager::Ins();
    return gpm ? gpm->object().getComponent<TimerScript>() : nullptr;
}
}  // namespace

void LevelMeta::start() {
    if (Game_Controller* gc = Game_Controller::Instance()) gc->ref_LevelMeta = this;
    if (!timerScript) timerScript = controllerTimer();
    timerScript->time = timeAlotedPerLevel;
}

void LevelMeta_TugOfWar::start() {
    if (Game_Controller* gc = Game_Controller::Instance()) gc->ref_LevelMeta_TugOfWar = this;
    if (!timerScript) timerScript = controllerTimer();
    timerScript->time = timeAlotedPerLevel;
}

}  // namespace furrow
