#pragma once
// Runs the calls bound in content at four moments of its object's life: once
// before the first frame, each enable, each disable, and when it is destroyed.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class OnEvent : public Component {
public:
    // Named "start", "onEnable", "onDisable" and "onDestroy" in scene files; the hooks
    // of the same names run them.
    Event startCalls;
    Event onEnableCalls;
    Event onDisableCalls;
    Event onDestroyCalls;

    void start() override { startCalls.invoke(*this); }
    void onEnable() override { onEnableCalls.invoke(*this); }
    void onDisable() override { onDisableCalls.invoke(*this); }
    void onDestroy() override { onDestroyCalls.invoke(*this); }

    static void describe(ClassBuilder<OnEvent>& c) {
        c.field("start", &OnEvent::startCalls)
            .field("onEnable", &OnEvent::onEnableCalls)
            .field("onDisable", &OnEvent::onDisableCalls)
            .field("onDestroy", &OnEvent::onDestroyCalls);
    }
};

}  // namespace furrow
