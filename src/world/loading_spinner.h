#pragma once
// A busy ring for waiting overlays: the radial fill of its image runs round and
// round in real time, so it keeps turning while the game is slowed.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/image.h"

namespace furrow {

class LoadingSpinner : public Component {
public:
    Ref<Image> ring;
    float secondsPerTurn = 1.2f;

    void onEnable() override;
    void update() override;

    static void describe(ClassBuilder<LoadingSpinner>& c) {
        c.field("ring", &LoadingSpinner::ring).field("secondsPerTurn", &LoadingSpinner::secondsPerTurn);
    }

private:
    float turn_ = 0;
};

}  // namespace furrow
