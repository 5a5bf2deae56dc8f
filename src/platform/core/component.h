#pragma once
// Behaviour attached to a scene object. The engine calls the hooks below in one
// documented order:
//
//   awake        once, when the object is first active in the hierarchy
//   onEnable     each time the component becomes enabled on an active object
//   start        once, before the first fixed step or frame update after enabling
//   fixedUpdate  every fixed step (0.02 s of game time)
//   update       every frame
//   lateUpdate   every frame, after all updates and timed sequences
//   onDisable    when the component is disabled or its object deactivated
//   onDestroy    when the component or its object is destroyed (end of frame)
//
// For the objects of a newly loaded or newly activated subtree every awake and
// onEnable runs before any start, ordered by executionOrder() (lower first).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/core/scheduler.h"

namespace furrow {

class Engine;
class EngineCore;
class Object;
class Time;
class Log;
struct ComponentClass;

class Component : public Living {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Object& object() const { return *object_; }
    Engine& engine() const;
    EngineCore& core() const;
    Time& time() const;
    Log& log() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool activeAndEnabled() const { return live_; }

    // Components with a lower order run their hooks first; ties keep creation order.
    virtual int executionOrder() const { return 0; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Object& /*other*/) {}
    virtual void onTriggerExit(Object& /*other*/) {}

    // Timed sequences owned by this component. They stop when its object is
    // deactivated or destroyed. Starting one on an inactive object logs an error.
    TaskHandle startSequence(Task task);
    void stopSequence(TaskHandle handle);
    void stopAllSequences();
    bool sequenceRunning(TaskHandle handle) const;

    // Delayed calls of one of this component's operations by name (scaled time).
    // They are dropped when the component is destroyed.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float interval);
    void cancelInvoke(std::string_view operation = {});
    bool isInvoking(std::string_view operation = {}) const;
    // A delayed call of any function, in scaled or real time, owned by this component.
    void callLater(Clock clock, float delay, std::function<void()> fn);

    // The registered class of this component, or nullptr for unregistered ones.
    const ComponentClass* componentClass() const { return class_; }
    std::string className() const;
    // "Object/Path (ClassName)", for log lines.
    std::string describeForLog() const;

    bool destroyPending() const { return destroyPending_; }

private:
    friend class Object;
    friend class EngineCore;
    friend class Scheduler;
    friend class ClassRegistry;

    Object* object_ = nullptr;
    const ComponentClass* class_ = nullptr;
    std::uint64_t creationOrder_ = 0;
    int order_ = 0;  // executionOrder(), read once when attached
    std::uint32_t scheduleHead_ = UINT32_MAX;
    std::uint32_t listIndex_ = UINT32_MAX;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyPending_ = false;
    bool queuedForActivation_ = false;
};

}  // namespace furrow
