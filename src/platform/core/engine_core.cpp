/*
 * Takes components through awake, onEnable, start, the per-frame hooks, onDisable and onDestroy,
 * and owns the object trees they sit in. A component due to wake joins the activation batch; when
 * the outermost batch closes it is woken, which puts it on the pending live list and in the start
 * queue, and the next pass over the live list merges it in by order. Destroy requests only mark
 * and queue; the end of the frame carries them out. Hooks may call back into this code, so queues
 * are moved out before they are walked, and the live list keeps its positions during a pass.
 */
#include "platform/core/engine_core.h"

#include <algorithm>

#include "platform/core/classes.h"

namespace furrow {

namespace {
// Both are per thread, so an engine must be destroyed on the thread that built it: the destructor
// erases it only from the list of the thread it runs on.
thread_local EngineCore* tRunning = nullptr;
thread_local std::vector<EngineCore*> tAlive;
}  // namespace

// time_ and scheduler_ are built from log_ and time_, so the header must keep declaring them in
// the order log_, time_, scheduler_.
EngineCore::EngineCore(Engine& engine, EngineConfig config)
    : engine_(&engine), config_(std::move(config)), time_(&log_), scheduler_(time_, log_) {
    log_.setEcho(config_.echoLog);
    tAlive.push_back(this);
}

EngineCore::~EngineCore() {
    // Finds nothing to do if a derived class has already torn down, as roots_ and services_ are
    // then empty.
    teardown();
    std::erase(tAlive, this);
}

Engine* EngineCore::running() {
    if (tRunning) return &tRunning->engine();
    // With no scope open, the answer must be unambiguous: one engine alive is returned, none or
    // two give nullptr.
    return tAlive.size() == 1 ? &tAlive.front()->engine() : nullptr;
}

// Saving the previous core lets scopes nest: if a hook of engine A steps engine B, B is running
// until that scope ends, then A again.
EngineCore::Running::Running(EngineCore& core) : previous_(tRunning) {
    tRunning = &core;
}

EngineCore::Running::~Running() {
    tRunning = previous_;
}

void EngineCore::teardown() {
    for (auto& s : services_) s->sceneUnloading();
    // Tests roots_ afresh each time, so a root created by an onDisable or onDestroy hook is
    // destroyed as well.
    while (!roots_.empty()) {
        Object& last = *roots_.back();
        destroyNow(last);
    }
    // Services go after the objects, so hooks run by the teardown can still look them up. The
    // index holds raw pointers into services_ and is emptied with it.
    services_.clear();
    serviceIndex_.clear();
}

// ---- objects ----

std::unique_ptr<Object> EngineCore::createDetached(std::string name) {
    return std::unique_ptr<Object>(new Object(*this, std::move(name), nextObjectId_++));
}

Object& EngineCore::createObject(std::string name, Object* parent) {
    auto o = createDetached(std::move(name));
    Object& ref = *o;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(o));
        // The batch holds back awake and onEnable until the activity of the new object has been
        // settled.
        beginActivationBatch();
        ref.refreshActivity(parent->activeInHierarchy());
        endActivationBatch();
    } else {
        adoptRoot(std::move(o));
    }
    return ref;
}

void EngineCore::adoptRoot(std::unique_ptr<Object> object) {
    Object& ref = *object;
    ref.parent_ = nullptr;
    ref.placed_ = true;
    roots_.push_back(std::move(object));
    beginActivationBatch();
    // A root has no parent to switch it off, so it is refreshed as if under an active one.
    ref.refreshActivity(true);
    endActivationBatch();
}

// Hands ownership to the caller without running hooks or changing activity; nullptr if the object
// is not a root.
std::unique_ptr<Object> EngineCore::releaseRoot(Object& object) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<Object> o = std::move(*it);
            roots_.erase(it);
            o->placed_ = false;
            return o;
        }
    }
    return nullptr;
}

Object* EngineCore::find(std::string_view path) const {
    while (path.starts_with('/')) path.remove_prefix(1);
    // "/Farm/Barn/Door" gives first "Farm" and rest "Barn/Door". If one root named Farm has no
    // such descendant, the search goes on to the next root of that name.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Prefer a root that is not about to be destroyed, then any.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& r : roots_)
            if (r->name() == first && (pass == 1 || !r->destroyPending()))
                if (Object* o = rest.empty() ? r.get() : r->find(rest)) return o;
    return nullptr;
}

namespace {
// Copies parent before children, recording each original and its copy in the map. It relies on the
// caller's open activation batch, so no hook sees a half-built tree.
std::unique_ptr<Object> copyTree(EngineCore& engine, const Object& original, RefRemap& map, Log& log,
                                 std::vector<Component*>& copied) {
    std::unique_ptr<Object> copy = engine.createDetached(original.name());
    map[&original] = copy.get();
    copy->setTag(original.tag());
    copy->setActive(original.activeSelf());
    copy->setLocalPosition(original.localPosition());
    copy->setLocalRotation(original.localRotation());
    copy->setLocalScale(original.localScale());
    for (std::size_t i = 0; i < original.componentCount(); ++i) {
        Component* c = original.component(i);
        const ComponentClass* cls = c->componentClass();
        if (!cls || !cls->makeComponent) {
            log.error("Copy of " + original.path() + ": " + c->className() +
                      " is not a registered class; left out");
            continue;
        }
        std::unique_ptr<Component> nc = cls->makeComponent();
        ClassRegistry::copyFields(*cls, *c, *nc);
        bool enabled = c->enabled();
        Component& added = copy->attach(std::move(nc));
        added.setEnabled(enabled);
        copied.push_back(&added);
    }
    for (std::size_t i = 0; i < original.childCount(); ++i)
        engine.adoptChild(*copy, copyTree(engine, *original.child(i), map, log, copied));
    return copy;
}
}  // namespace

Object& EngineCore::instantiate(const Object& original, Object* parent) {
    RefRemap map;
    std::vector<Component*> copied;
    // Held open until the copy is complete, remapped and placed, so that awake never sees a
    // reference into the original subtree that still awaits remapping.
    beginActivationBatch();
    std::unique_ptr<Object> copy = copyTree(*this, original, map, log_, copied);
    // Remapping waits for the whole tree, since a field may refer to an object copied later than
    // its own component.
    for (Component* c : copied)
        if (const ComponentClass* cls = c->componentClass())
            for (auto& f : cls->fields)
                if (f.remap) f.remap(*c, map);
    Object& ref = *copy;
    ref.setPosition(original.position());
    ref.setRotation(original.rotation());
    if (parent) {
        adoptChild(*parent, std::move(copy));
        // adoptChild leaves activity alone, so it is refreshed here; adoptRoot does this itself.
        ref.refreshActivity(parent->activeInHierarchy());
    } else {
        adoptRoot(std::move(copy));
    }
    endActivationBatch();
    return ref;
}

void EngineCore::adoptChild(Object& parent, std::unique_ptr<Object> child) {
    child->parent_ = &parent;
    parent.children_.push_back(std::move(child));
}

void EngineCore::destroy(Object& object) {
    // The flag keeps a second request in the same frame from queueing the object twice.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyObjects_.push_back(&object);
}

void EngineCore::destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyComponents_.push_back(&component);
}

void EngineCore::flushDestroys() {
    // Hooks run below may call destroy again. Those requests land in the emptied lists and are
    // handled by another round of this same flush.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto objects = std::move(destroyObjects_);
        auto components = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        for (auto& c : components)
            if (Component* p = c.get()) destroyComponentNow(*p);
        // The reference is empty if the object has already gone, for instance along with a parent
        // earlier in the list.
        for (auto& o : objects)
            if (Object* p = o.get()) destroyNow(*p);
    }
}

void EngineCore::destroyComponentNow(Component& c) {
    // Tear down without removing from the owner's list (used for whole objects too).
    scheduler_.forget(&c);
    // Only a live component gets onDisable, and only an awoken one gets onDestroy, so one that
    // never woke is removed without either hook.
    if (c.live_) {
        c.live_ = false;
        removeLive(c);
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
    if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    c.markDead();
    if (!c.destroyPending_) return;  // part of an object teardown
    Object& o = c.object();
    for (auto it = o.components_.begin(); it != o.components_.end(); ++it) {
        if (it->get() == &c) {
            o.components_.erase(it);
            break;
        }
    }
}

void EngineCore::destroyNow(Object& object) {
    // Children first, then this object's components, then free the subtree.
    std::vector<Object*> order;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
    }
    // The walk lists parents before their children, so reading it backwards puts children first.
    // For A with children B and C, and D under B, the order is A, C, B, D and teardown runs D, B,
    // C, A.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object* o = *it;
        // Cleared before the hooks, so a component they add to this object is not woken.
        o->activeInHierarchy_ = false;
        // By index: an onDisable or onDestroy may add components to this object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroyPending_ = false;  // removed with its object, not on its own
            destroyComponentNow(c);
        }
        o->markDead();
    }
    // Nothing in the subtree is freed until here, which keeps the raw pointers in order valid
    // throughout the loop.
    std::unique_ptr<Object> owned = object.detach();
    owned.reset();
}

void EngineCore::destroySceneObjects() {
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->sceneUnloading();
    // Collected first, because destroying a root changes roots_ while it would be walked.
    std::vector<Object*> doomed;
    for (auto& r : roots_)
        if (!r->survivesSceneLoad()) doomed.push_back(r.get());
    for (Object* o : doomed) destroyNow(*o);
}

// ---- lifecycle ----

bool EngineCore::runsBefore(const Ref<Component>& a, const Ref<Component>& b) {
    // Dead entries sort last; they are skipped anyway.
    const Component* x = a.get();
    const Component* y = b.get();
    // Two dead entries compare as equal, as the sort requires of a strict ordering.
    if (!x || !y) return x && !y;
    if (x->order_ != y->order_) return x->order_ < y->order_;
    return x->creationOrder_ < y->creationOrder_;
}

void EngineCore::objectActivityChanged(Object& o, bool active) {
    if (active) return;
    // Sequences end with their object's activity.
    for (auto& c : o.components_) scheduler_.stopAll(c.get());
}

void EngineCore::componentAttached(Component& c) {
    // Set before the component can be queued, because it breaks ties between equal execution
    // orders.
    c.creationOrder_ = nextCreationOrder_++;
    beginActivationBatch();
    refreshComponent(c);
    endActivationBatch();
}

// Waking is queued but disabling acts at once. A disabled component on an active object is queued
// too, while not yet awoken: it gets awake but not onEnable.
void EngineCore::refreshComponent(Component& c) {
    bool objectActive = c.object_->activeInHierarchy();
    bool wanted = objectActive && c.enabled_;
    if ((wanted && !c.live_) || (objectActive && !c.awoken_)) {
        if (!c.queuedForActivation_) {
            c.queuedForActivation_ = true;
            activationBatch_.push_back(&c);
        }
        if (batchDepth_ == 0) {
            beginActivationBatch();
            endActivationBatch();
        }
    } else if (!wanted && c.live_) {
        c.live_ = false;
        removeLive(c);
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

void EngineCore::endActivationBatch() {
    if (--batchDepth_ > 0) return;
    // Keeps the depth at 1 while draining, so batches opened by hooks do not drain recursively.
    // What they queue is picked up by the loop, sorted as a batch of its own.
    ++batchDepth_;
    while (!activationBatch_.empty()) {
        auto batch = std::move(activationBatch_);
        activationBatch_.clear();
        std::stable_sort(batch.begin(), batch.end(), runsBefore);
        for (auto& r : batch)
            if (Component* c = r.get()) {
                // Cleared before waking, so the component can be queued again from its own hooks.
                c->queuedForActivation_ = false;
                wake(*c);
            }
    }
    --batchDepth_;
}

void EngineCore::wake(Component& c) {
    if (!c.alive() || !c.object_->activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
    }
    // Checked again because awake may have disabled the component, deactivated its object or ended
    // its life.
    if (c.live_ || !c.enabled_ || !c.object_->activeInHierarchy() || !c.alive()) return;
    // Set before onEnable, so a component that disables itself there still gets its onDisable.
    c.live_ = true;
    pendingLive_.push_back(&c);
    guarded(c, "onEnable", [&] { c.onEnable(); });
    if (!c.started_) startQueue_.push_back(&c);
}

void EngineCore::runStarts() {
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        std::stable_sort(queue.begin(), queue.end(), runsBefore);
        for (auto& r : queue) {
            Component* c = r.get();
            // A component disabled before its start is skipped with started_ still false, so its
            // next enabling queues it again. Duplicate entries are caught by started_.
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
        }
    }
}

void EngineCore::removeLive(Component& c) {
    if (c.listIndex_ < live_.size() && live_[c.listIndex_] == &c) {
        // Leaves a hole instead of erasing, since a pass in forEachLive may be walking live_ by
        // index.
        live_[c.listIndex_] = nullptr;
        c.listIndex_ = UINT32_MAX;
        liveHasHoles_ = true;
        return;
    }
    auto it = std::find(pendingLive_.begin(), pendingLive_.end(), &c);
    if (it != pendingLive_.end()) pendingLive_.erase(it);
}

void EngineCore::mergePendingLive() {
    if (iterating_ > 0) return;
    bool changed = false;
    if (liveHasHoles_) {
        // Holes must go before the merge, whose comparison dereferences each entry.
        std::erase(live_, nullptr);
        liveHasHoles_ = false;
        changed = true;
    }
    if (!pendingLive_.empty()) {
        auto key = [](const Component* a, const Component* b) {
            if (a->order_ != b->order_) return a->order_ < b->order_;
            return a->creationOrder_ < b->creationOrder_;
        };
        std::sort(pendingLive_.begin(), pendingLive_.end(), key);
        std::vector<Component*> merged;
        merged.reserve(live_.size() + pendingLive_.size());
        // Both lists are sorted, so one linear pass suffices: orders 0 and 10 merged with a
        // pending 5 give 0, 5, 10.
        std::merge(live_.begin(), live_.end(), pendingLive_.begin(), pendingLive_.end(),
                   std::back_inserter(merged), key);
        live_ = std::move(merged);
        pendingLive_.clear();
        changed = true;
    }
    // Positions only move when the list changed; most frames it does not.
    if (changed)
        for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->listIndex_ = static_cast<std::uint32_t>(i);
}

template <class F>
void EngineCore::forEachLive(F&& f) {
    mergePendingLive();
    ++iterating_;
    std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        // One enabled mid-frame waits for its start (next frame) before any per-frame hook.
        if (c && c->live_ && c->started_) f(*c);
    }
    --iterating_;
}

std::size_t EngineCore::liveComponents() const {
    std::size_t n = pendingLive_.size();
    for (Component* c : live_)
        if (c) ++n;
    return n;
}

// ---- frames ----

void EngineCore::stepFrame() {
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->frameStart();
    runStarts();
    // May run several times in a frame or not at all.
    while (time_.nextFixedStep()) {
        forEachLive([this](Component& c) { guarded(c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->fixedStep();
    }
    time_.endFixedSteps();
    // Catches components woken during the fixed steps, so they can receive update in this frame.
    runStarts();
    forEachLive([this](Component& c) { guarded(c, "update", [&] { c.update(); }); });
    scheduler_.resumeDue();
    forEachLive([this](Component& c) { guarded(c, "lateUpdate", [&] { c.lateUpdate(); }); });
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->lateFrame();
    scheduler_.resumeEndOfFrame();
    // Comes last, so objects marked during the frame stay valid through late updates and
    // end-of-frame waits.
    flushDestroys();
}

}  // namespace furrow
