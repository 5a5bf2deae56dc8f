/*
 * Looks up the back key's target afresh on each press by laying out the interface, so no list of
 * open panels has to be kept.
 */
#include "platform/ui/back_action.h"

#include "platform/input/input.h"
#include "platform/ui/layout.h"

namespace furrow {

void BackAction::awake() {
    backKeyOf(engine());
}

BackKeyService& backKeyOf(Engine& engine) {
    if (BackKeyService* s = engine.service<BackKeyService>()) return *s;
    return engine.addService(std::make_unique<BackKeyService>(engine));
}

BackAction* topmostBackAction(Engine& engine) {
    std::vector<UiNode> nodes = layoutInterface(engine);
    // Walks from the node drawn last; an inactive BackAction is passed over and the search goes on
    // beneath it.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (BackAction* b : it->object->getComponents<BackAction>())
            if (b->activeAndEnabled()) return b;
    return nullptr;
}

void BackKeyService::frameStart() {
    if (!engine_.input().backPressed()) return;
    if (BackAction* b = topmostBackAction(engine_)) b->onBack.invoke(*b);
}

}  // namespace furrow
