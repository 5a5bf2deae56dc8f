#pragma once
// The loading bay. The tractor driving in is braked under a waiting overlay while
// the goods go on; behind a short fade the goods leave the bay, appear on the
// tractor and the level moves on to its next task.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class LoadGoodsTrigger : public Component {
public:
    Ref<Object> loadingWaitCanvas;
    Ref<Object> itemToLoad;

    // True from the tractor's entry until its goods are on board.
    bool loading() const { return loading_; }

    void onTriggerEnter(Object& other) override;
    void onDisable() override;

    static void describe(ClassBuilder<LoadGoodsTrigger>& c) {
        c.field("loadingWaitCanvas", &LoadGoodsTrigger::loadingWaitCanvas)
            .field("itemToLoad", &LoadGoodsTrigger::itemToLoad);
    }

private:
    Task itemLoadDelay();

    // One load at a time: every collider of the tractor reports its own entry, and a
    // tractor nudged out and back in while it waits must not be loaded twice.
    bool loading_ = false;
};

}  // namespace furrow
