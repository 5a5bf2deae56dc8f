/*
 * Enters the gameplay classes into the registry it is given, under which scene files know them,
 * and leaves the level-end classes to their own function, called last.
 */
#include "gameplay/gameplay_classes.h"

#include "gameplay/daily_reward_payout.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_script_handler.h"
#include "gameplay/level_end_classes.h"
#include "gameplay/timer_script.h"
#include "platform/core/classes.h"

namespace furrow {

void registerGameplayClasses(ClassRegistry& r) {
    FURROW_CLASS(r, GamePlayManager);
    FURROW_CLASS(r, GamePlayMusicPlayer);
    FURROW_CLASS(r, TimerScript);
    FURROW_CLASS(r, GameplayScript_Handler);
    FURROW_CLASS(r, LevelModel_Handler);
    FURROW_CLASS(r, ActiveInMode);
    FURROW_CLASS(r, DailyRewardPayout);
    registerLevelEndClasses(r);
}

}  // namespace furrow
