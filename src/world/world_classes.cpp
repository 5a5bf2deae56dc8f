/*
 * Enters the world's classes in the registry through one call: two level data classes directly,
 * the others through a function for each group.
 */
#include "world/world_classes.h"

#include "platform/core/classes.h"
#include "world/avatar_classes.h"
#include "world/fork_classes.h"
#include "world/level_classes.h"
#include "world/level_meta.h"
#include "world/level_meta_tug_of_war.h"

namespace furrow {

void registerWorldClasses(ClassRegistry& r) {
    FURROW_CLASS(r, LevelMeta);
    FURROW_CLASS(r, LevelMeta_TugOfWar);
    registerAvatarClasses(r);
    registerLevelClasses(r);
    registerForkClasses(r);
}

}  // namespace furrow
