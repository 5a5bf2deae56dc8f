#include "world/level_host.h"

#include "platform/engine/engine.h"

namespace furrow {

LevelHost* hostOf(const Component& level, Ref<LevelHost>& cache) {
    return level.engine().instances().get(cache);
}

}  // namespace furrow
