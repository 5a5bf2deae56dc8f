/*
 * Moves a ScrollView for as long as one of two flags is set. The button handlers only set or clear
 * a flag; update does the moving, so the view keeps travelling until the matching handler clears
 * it.
 */
#pragma once
// Scrolls a sideways scroll view while one of its arrow buttons is held: a hundredth
// of the range each frame.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/scroll_view.h"

namespace furrow {

class ScrollRectScript : public Component {
public:
    Ref<ScrollView> scrollRect;
    bool mouseDown = false;
    bool buttonDown = false;
    bool buttonUp = false;

    void RightUp() { buttonDown = true; }
    void RightDown() { buttonDown = false; }
    void LeftUp() { buttonUp = true; }
    void LeftDown() { buttonUp = false; }

    // The view has to sit on this component's own object; without one, update does nothing.
    void start() override { scrollRect = object().getComponent<ScrollView>(); }
    void update() override {
        ScrollView* view = scrollRect.get();
        if (!view) return;
        // buttonDown wins when both flags are set. From 0.50, one update gives 0.49, or 0.51 for
        // buttonUp.
        if (buttonDown)
            view->setHorizontalPosition(view->horizontalPosition() - 0.01f);
        else if (buttonUp)
            view->setHorizontalPosition(view->horizontalPosition() + 0.01f);
    }

    static void describe(ClassBuilder<ScrollRectScript>& c) {
        c.field("mouseDown", &ScrollRectScript::mouseDown)
            .field("buttonDown", &ScrollRectScript::buttonDown)
            .field("buttonUp", &ScrollRectScript::buttonUp)
            .method("RightUp", &ScrollRectScript::RightUp)
            .method("RightDown", &ScrollRectScript::RightDown)
            .method("LeftUp", &ScrollRectScript::LeftUp)
            .method("LeftDown", &ScrollRectScript::LeftDown);
    }
};

}  // namespace furrow
