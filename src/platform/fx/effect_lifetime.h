#pragma once
// Removes a one-shot effect object once it has played out: when every emitter on
// it and below it has stopped emitting and its last particle has gone, or after
// `lifetime` seconds of game time when that is set. A looping emitter never ends
// by itself, so such an effect needs a lifetime.

#include "platform/core/component.h"
#include "platform/fx/particle_emitter.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class SelfDestroyingEffect : public Component {
public:
    // Seconds of game time before the object goes, whatever its emitters do; 0: when
    // they are done.
    Amount lifetime{0};

    float age() const { return age_; }
    // After the emitters, so it sees the particles they removed this frame.
    int executionOrder() const override { return 100; }

    void update() override;

    static void describe(ClassBuilder<SelfDestroyingEffect>& c) {
        c.field("lifetime", &SelfDestroyingEffect::lifetime);
    }

private:
    bool emittersDone() const;
    float age_ = 0;
};

}  // namespace furrow
