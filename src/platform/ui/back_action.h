#pragma once
// What the back key does on a closable panel. Escape, the phone's back key and a
// gamepad's B all arrive as the back key; the topmost active panel with a
// BackAction runs its calls (the pause panel resumes, a dialog closes) and no
// other panel sees that press. Where no such panel is open, back does nothing.

#include "platform/core/component.h"
#include "platform/engine/engine.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class BackAction : public Component {
public:
    Event onBack;

    void awake() override;

    static void describe(ClassBuilder<BackAction>& c) { c.field("onBack", &BackAction::onBack); }
};

// Hands each press of the back key to the topmost active BackAction, before the
// frame's updates. Added to an engine by the first BackAction that wakes.
class BackKeyService : public EngineService {
public:
    explicit BackKeyService(Engine& engine) : engine_(engine) {}
    void frameStart() override;

private:
    Engine& engine_;
};

BackKeyService& backKeyOf(Engine& engine);

// The BackAction a back press reaches now: the last in the interface's draw order
// whose object is active, or nullptr.
BackAction* topmostBackAction(Engine& engine);

}  // namespace furrow
