#pragma once
// The engine core: owns the objects of the running game, the clock, the
// scheduler, the log and the services, and runs one frame at a time.
//
// A frame: input, starts, fixed steps (fixedUpdate then services' physics),
// updates, timed sequences, late updates, services' late work, end-of-frame
// waits, destruction of objects marked for it, then any scene switch.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace furrow {

class ClassRegistry;
class Scenes;
class Store;
class Assets;
class Input;
class App;

// Engine-wide machinery that is not a scene object (physics, audio output, drawing).
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void frameStart() {}
    virtual void fixedStep() {}
    virtual void lateFrame() {}
    // Called before the objects of the old scene are destroyed.
    virtual void sceneUnloading() {}
};

struct EngineConfig {
    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir;  // empty: the per-user data folder (tests always set one)
    bool echoLog = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the last one created and still alive).
    static Engine* current();

    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Log& log() { return log_; }
    Scenes& scenes() { return *scenes_; }
    Assets& assets() { return *assets_; }
    Input& input() { return *input_; }
    App& app() { return *app_; }
    // The persistent store; opened on first use in the data folder.
    Store& store();
    bool hasStore() const { return store_ != nullptr; }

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

    // Frames.
    void frame(double realSeconds);
    // Runs frames of `frameStep` real seconds until `seconds` of real time have passed.
    void run(double seconds, double frameStep = 1.0 / 60.0);
    void runFrames(int count, double frameStep = 1.0 / 60.0);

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
    void afterSceneLoaded();
    // Runs a hook, turning any failure inside it into an error line.
    template <class F>
    void guarded(const Component& c, const char* hook, F&& f);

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

    EngineConfig config_;
    Log log_;
    Time time_;
    Scheduler scheduler_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<App> app_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Scenes> scenes_;
    bool storeTried_ = false;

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

    Engine* previousCurrent_ = nullptr;
};

template <class F>
void Engine::guarded(const Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log_.error(c.describeForLog() + " " + hook + ": " + e.what());
    } catch (...) {
        log_.error(c.describeForLog() + " " + hook + ": unknown error");
    }
}

}  // namespace furrow
