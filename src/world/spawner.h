#pragma once
// Keeps producing copies of one template object, one every `timeToSpawn` seconds of
// game time, each at a random point within `randomRange` of the spawner: hens
// walking out of the coop, logs rolling onto a pile. It never removes its copies
// and has no limit of its own; whatever it feeds decides how long they stay.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class Spawner : public Component {
public:
    Ref<Object> spawnTemplate;  // may be inactive in the scene: its copies are switched on
    float randomRange = 0.5f;
    float timeToSpawn = 4;
    float timer = 0;

    void update() override;
    // Makes one copy now, as the timer does when it runs out. Null without a template.
    Object* spawnOne();

    static void describe(ClassBuilder<Spawner>& c) {
        c.field("spawnTemplate", &Spawner::spawnTemplate)
            .field("randomRange", &Spawner::randomRange)
            .field("timeToSpawn", &Spawner::timeToSpawn)
            .field("timer", &Spawner::timer);
    }
};

}  // namespace furrow
