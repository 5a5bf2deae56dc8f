/*
 * Enters UIFader and ReviveTimerStarter in the class registry the caller passes in.
 */
#include "gameplay/level_end_classes.h"

#include "gameplay/revive_timer_starter.h"
#include "world/ui_fader.h"

namespace furrow {

void registerLevelEndClasses(ClassRegistry& r) {
    FURROW_CLASS(r, UIFader);
    FURROW_CLASS(r, ReviveTimerStarter);
}

}  // namespace furrow
