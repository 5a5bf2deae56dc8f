#pragma once
// A view that scrolls its content sideways; its position runs from 0 (left
// edge) to 1 (right edge).

#include <algorithm>

#include "platform/scene/class_registry.h"

namespace furrow {

class ScrollView : public Component {
public:
    Ref<Object> content;

    float horizontalPosition() const { return position_; }
    void setHorizontalPosition(float p) { position_ = std::clamp(p, 0.f, 1.f); }

    void awake() override { setHorizontalPosition(position_); }

    static void describe(ClassBuilder<ScrollView>& c) {
        c.field("content", &ScrollView::content).field("horizontalPosition", &ScrollView::position_);
    }

private:
    float position_ = 0;
};

}  // namespace furrow
