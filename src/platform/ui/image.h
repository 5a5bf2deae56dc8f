#pragma once
// A coloured rectangle, optionally showing a sprite, that can be partly filled
// (loading bars, the revive spinner).

#include <algorithm>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

enum class FillMethod { None, Horizontal, Vertical, Radial };

template <>
struct EnumNames<FillMethod> {
    static const std::vector<std::pair<FillMethod, const char*>>& list() {
        static const std::vector<std::pair<FillMethod, const char*>> names{
            {FillMethod::None, "None"},
            {FillMethod::Horizontal, "Horizontal"},
            {FillMethod::Vertical, "Vertical"},
            {FillMethod::Radial, "Radial"}};
        return names;
    }
};

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    std::string sprite;  // the name of a sprite; empty: a plain rectangle
    FillMethod fillMethod = FillMethod::None;
    // Whether the image catches touches (a full-screen overlay may let them through).
    bool catchesTouches = true;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }
    void setAlpha(float a) { color.a = a; }

    void awake() override { setFillAmount(fillAmount_); }

    static void describe(ClassBuilder<Image>& c) {
        c.field("color", &Image::color)
            .field("sprite", &Image::sprite)
            .field("fillMethod", &Image::fillMethod)
            .field("fillAmount", &Image::fillAmount_)
            .field("catchesTouches", &Image::catchesTouches);
    }

private:
    float fillAmount_ = 1;
};

}  // namespace furrow
