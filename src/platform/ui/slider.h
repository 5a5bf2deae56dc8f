#pragma once
// A value between a minimum and a maximum, set by dragging. Every change runs
// its change calls; code can also set it without them.

#include <algorithm>
#include <cmath>

#include "platform/scene/class_registry.h"
#include "platform/ui/selectable.h"

namespace furrow {

class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event onValueChanged;

    float value() const { return value_; }
    void setValue(float v) {
        float clamped = clampValue(v);
        if (clamped == value_) return;
        value_ = clamped;
        onValueChanged.invoke(*this);
    }
    void setValueWithoutNotify(float v) { value_ = clampValue(v); }
    // 0..1 across the range, as the front end draws the handle.
    float normalizedValue() const {
        return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.f;
    }
    // A drag of the handle to a point 0..1 across the slider.
    void dragTo(float fraction) {
        if (acceptsPointer()) setValue(minValue + std::clamp(fraction, 0.f, 1.f) * (maxValue - minValue));
    }

    void awake() override { value_ = clampValue(value_); }

    static void describe(ClassBuilder<Slider>& c) {
        c.field("interactable", &Slider::interactable)
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("value", &Slider::value_)
            .field("onValueChanged", &Slider::onValueChanged);
    }

private:
    float clampValue(float v) const {
        float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
        v = std::clamp(v, lo, hi);
        return wholeNumbers ? std::round(v) : v;
    }
    float value_ = 0;
};

}  // namespace furrow
