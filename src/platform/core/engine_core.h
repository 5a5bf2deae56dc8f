#pragma once
// The engine core: owns the objects of the running game and their components'
// lifecycle, the clock, the scheduler, the log and the services. The Engine
// (platform/engine/engine.h) builds on it and adds the parts a game needs.
//
// A frame's steps here: starts, fixed steps (fixedUpdate then services'
// physics), updates, timed sequences, late updates, services' late work,
// end-of-frame waits, destruction of objects marked for it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/host.h"
#include "platform/core/instances.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace furrow {

class Engine;

// Engine-wide machinery that is not a scene object (physics, audio output, drawing).
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void frameStart() {}
    virtual void fixedStep() {}
    virtual void lateFrame() {}
    // Called before the objects of the old scene are destroyed.
    virtual void sceneUnloading() {}
    // The application went to the background (true) or came back (false).
    virtual void applicationPaused(bool /*paused*/) {}
};

struct EngineConfig {
    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir;  // empty: the per-user data folder (tests always set one)
    bool echoLog = true;
    // Off: the work the engine would hand to threads of its own (the analytics check and
    // commits, the navigation build's workers) runs on the frame thread.
    bool useThreads = kHostHasThreads;
};

class EngineCore {
public:
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    // The full engine this core belongs to.
    Engine& engine() const { return *engine_; }
    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Log& log() { return log_; }
    // The instances and per-run settings this engine keeps by type.
    Instances& instances() { return instances_; }

    // The engine whose work runs on this thread now: the innermost frame, hook,
    // sequence, bound call or listener being run, or a Running scope. When none
    // runs, the only engine alive on this thread; with several, nullptr.
    static Engine* running();
    // Makes `core` the running engine of this thread until the scope ends.
    class Running {
    public:
        explicit Running(EngineCore& core);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        EngineCore* previous_;
    };

    // Objects.
    Object& createObject(std::string name, Object* parent = nullptr);
    // A copy of `original` with its children and components; references inside the
    // copied subtree point at the copies. The copy is active as `original` is.
    Object& instantiate(const Object& original, Object* parent = nullptr);
    // Destruction takes effect at the end of the frame.
    void destroy(Object& object);
    void destroy(Component& component);

    Object* find(std::string_view path) const;
    std::size_t rootCount() const { return roots_.size(); }
    Object* root(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) collect<T>(*r, includeInactive, out);
        return out;
    }

    // Services.
    template <class T>
    T& addService(std::unique_ptr<T> service) {
        T& ref = *service;
        serviceIndex_[std::type_index(typeid(T))] = service.get();
        services_.push_back(std::move(service));
        return ref;
    }
    template <class T>
    T* service() const {
        auto it = serviceIndex_.find(std::type_index(typeid(T)));
        return it == serviceIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    const std::vector<std::unique_ptr<EngineService>>& services() const { return services_; }

    // Number of components receiving per-frame hooks now.
    std::size_t liveComponents() const;

    // Used by objects, components and scene loading.
    void componentAttached(Component& c);
    void refreshComponent(Component& c);
    void objectActivityChanged(Object& o, bool active);
    void adoptRoot(std::unique_ptr<Object> object);
    std::unique_ptr<Object> releaseRoot(Object& object);
    std::unique_ptr<Object> createDetached(std::string name);
    // Puts `child` under `parent` without activity changes (for subtrees built off-stage).
    void adoptChild(Object& parent, std::unique_ptr<Object> child);
    // Every awake and onEnable arising inside an activation batch runs when the
    // outermost batch closes, sorted by execution order.
    void beginActivationBatch() { ++batchDepth_; }
    void endActivationBatch();
    // Destroys every root object not marked to survive scene loads, at once.
    void destroySceneObjects();
    // A scene has finished loading; the engine above the core adds its own quiet-moment work.
    virtual void afterSceneLoaded() { time_.markSceneLoaded(); }
    // The one place the error policy is applied (docs/architecture.md): runs a hook,
    // bound call or listener of `c` as this engine's work, and turns any failure
    // inside it into one error line "<c> <hook>: <message>"; the step stops, the frame goes on.
    template <class F>
    void guarded(const Component& c, const char* hook, F&& f);

protected:
    EngineCore(Engine& engine, EngineConfig config);
    virtual ~EngineCore();
    // The frame's steps from the first starts to the end-of-frame destruction.
    void stepFrame();
    // Tells services the objects go, then destroys every object and service (once).
    void teardown();

private:
    template <class T>
    static void collect(Object& o, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (T* t : o.getComponents<T>()) out.push_back(t);
        for (std::size_t i = 0; i < o.childCount(); ++i) collect<T>(*o.child(i), includeInactive, out);
    }

    static bool runsBefore(const Ref<Component>& a, const Ref<Component>& b);
    void runStarts();
    template <class F>
    void forEachLive(F&& f);
    void mergePendingLive();
    void removeLive(Component& c);
    void flushDestroys();
    void destroyNow(Object& object);
    void destroyComponentNow(Component& c);
    void wake(Component& c);

    Engine* engine_;
    EngineConfig config_;
    Instances instances_;
    Log log_;
    Time time_;
    Scheduler scheduler_;

    std::vector<std::unique_ptr<Object>> roots_;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextCreationOrder_ = 1;

    // Components receiving per-frame hooks, sorted by (execution order, creation order).
    std::vector<Component*> live_;
    std::vector<Component*> pendingLive_;
    bool liveHasHoles_ = false;
    int iterating_ = 0;

    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> activationBatch_;
    int batchDepth_ = 0;

    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;

    std::vector<std::unique_ptr<EngineService>> services_;
    std::unordered_map<std::type_index, EngineService*> serviceIndex_;
};

template <class F>
void EngineCore::guarded(const Component& c, const char* hook, F&& f) {
    Running in(*this);
    try {
        f();
    } catch (const std::exception& e) {
        log_.error(c.describeForLog() + " " + hook + ": " + e.what());
    } catch (...) {
        log_.error(c.describeForLog() + " " + hook + ": unknown error");
    }
}

}  // namespace furrow
