/*
 * Adds the screen fader and the revive timer starter to the caller's class registry.
 */
#include "gameplay/level_end_classes.h"

#include "gameplay/revive_timer_starter.h"
#include "world/ui_fader.h"

namespace furrow {

void registerLevelEndClasses(ClassRegistry& r) {
    r.add<UIFader>("UIFader");
    r.add<ReviveTimerStarter>("ReviveTimerStarter");
}

}  // namespace furrow
