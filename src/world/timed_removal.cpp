/*
 * Ages its object by each frame's delta and has the engine destroy it at the limit.
 */
#include "world/timed_removal.h"

#include "platform/core/engine_core.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"

namespace furrow {

void TimedRemoval::update() {
    age += time().delta();
    if (age >= seconds) engine().destroy(object());
}

}  // namespace furrow
