#pragma once
// A busy mark over the screen fader's veil: its images follow the veil's opacity,
// so while the screen is dark for a ride, a tool or a level end the player sees the
// game at work instead of a flat black screen.

#include <vector>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/image.h"

namespace furrow {

class FadeMark : public Component {
public:
    Ref<Image> veil;                 // the fader's overlay
    std::vector<Ref<Image>> images;  // drawn over it, each at its own colour times the veil's opacity

    void lateUpdate() override;

    static void describe(ClassBuilder<FadeMark>& c) {
        c.field("veil", &FadeMark::veil).field("images", &FadeMark::images);
    }

private:
    std::vector<float> alphas_;  // each image's own opacity, as the scene set it
};

}  // namespace furrow
