#include "world/spawner.h"

#include "platform/core/engine_core.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/nav/navigation.h"

namespace furrow {

void Spawner::update() {
    timer += time().delta();
    if (timer < timeToSpawn) return;
    // What ran over the interval is dropped, not carried into the next one.
    timer = 0;
    spawnOne();
}

Object* Spawner::spawnOne() {
    if (!spawnTemplate) return nullptr;
    // The game's one seeded source, so a scripted run spawns at the same points every time.
    SeededRandom& rnd = navigationOf(engine()).random();
    Vec3 r;
    do {
        r = {rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f)};
    } while (dot(r, r) > 1.0f);
    Object& copy = engine().instantiate(*spawnTemplate);
    copy.setPose(object().position() + r * randomRange, object().rotation());
    copy.setActive(true);
    return &copy;
}

}  // namespace furrow
