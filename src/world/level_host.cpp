/*
 * Looks up a level's host through its engine's instances and the caller's cache.
 */
#include "world/level_host.h"

#include "platform/engine/engine.h"
#include "world/kept_instance.h"

namespace furrow {

LevelHost* hostOf(const Component& level, Ref<LevelHost>& cache) {
    return kept(cache, level.engine().instances());
}

}  // namespace furrow
