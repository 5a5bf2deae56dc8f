#pragma once
// Darkens and brightens the whole screen with one full-screen overlay image. Every
// change of the world inside a level hides behind it: fade out, change, fade in.
// It only animates the overlay's opacity; it neither blocks input nor waits.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/image.h"

namespace furrow {

class UIFader : public Component {
public:
    enum class FADE : std::int32_t { FadeIn = 0, FadeOut = 1 };

    Ref<Image> img;  // its colour comes from the scene; only the alpha is animated
    TaskHandle co;   // the fade started last

    // Registers before anything else in the scene starts.
    int executionOrder() const override { return -1000; }
    void awake() override;

    // FadeIn: opaque to clear, overlay switched off at the end. FadeOut: clear to opaque,
    // overlay stays on. Any other value, or no overlay: nothing. Returns at once.
    void Fade(FADE fadeDir, float fadeDuration, float StartDelay);
    Task FadeSequence(float From, float To, float Duration, float StartDelay, bool DisableOnFinish);

    static void describe(ClassBuilder<UIFader>& c) { c.field("img", &UIFader::img); }
};

}  // namespace furrow
