// The order in which the engine calls component hooks.

#include <gtest/gtest.h>

#include "recorder.h"

namespace furrow::coretest {
namespace {

using Strings = std::vector<std::string>;

// Runs an engine frame by frame and checks which component hooks run, when and in what order.
// Recorder components write "name:hook" lines into the fixture's journal, each step adds a
// "frame:N" line, and helpers filter the journal by hook or by component. Hooks caused by a change
// of activity land in the journal at once, while start, the per-frame hooks and the teardown after
// destroy() wait for a step, so a test has to read or clear the journal on the right side of each
// step. Parameterised suites repeat one body over several orders, hooks or ways of disabling.
class LifecycleTest : public EngineTest {};

// ---- a subtree activated together ----

struct OrderCase {
    const char* label;
    std::vector<int> orders;  // executionOrder() of components c0, c1, ... in creation order
    Strings expected;         // expected awake (and onEnable, start) order
};

class LifecycleSubtreeOrder : public EngineTest, public ::testing::WithParamInterface<OrderCase> {};

// The recorders sit on two objects but are sorted as one list, by ascending executionOrder() with
// ties in creation order. Each gets awake and straight after it onEnable, before the next one's
// awake, so the expected lines come in pairs.
TEST_P(LifecycleSubtreeOrder, AwakeAndEnableSortedThenStartsSortedBeforeAnyUpdate) {
    const OrderCase& tc = GetParam();
    // Root (c0, c2, ...) with Child (c1, c3, ...), built inactive then activated at once.
    Object& root = inactive("Root");
    Object& child = engine.createObject("Child", &root);
    // Even indices go on Root and odd ones on Child, so creation order alternates between the
    // objects. With all orders 0 the expected c0, c1, c2, c3 thus differs from an object by object
    // walk, which would give c0, c2, c1, c3. recordFixed supplies the fixedUpdate lines compared
    // below.
    for (std::size_t i = 0; i < tc.orders.size(); ++i)
        rec(i % 2 == 0 ? root : child, "c" + std::to_string(i), tc.orders[i]).recordFixed = true;
    ASSERT_TRUE(journal.empty()) << "nothing runs on an inactive subtree";

    root.setActive(true);
    Strings expectedPairs;
    for (auto& n : tc.expected) {
        expectedPairs.push_back(n + ":awake");
        expectedPairs.push_back(n + ":onEnable");
    }
    EXPECT_EQ(journal, expectedPairs) << "awake and onEnable run at activation, sorted";

    journal.clear();
    steps(3, 0.03);  // 0.03 s frames: a fixed step in each
    Strings starts = linesWithHook(journal, "start");
    Strings expectedStarts;
    for (auto& n : tc.expected) expectedStarts.push_back(n + ":start");
    EXPECT_EQ(starts, expectedStarts);
    // The last start of the whole group has to precede the first per-frame hook of the group, not
    // just that of its own component.
    int lastStart = lastIndexWithHook(journal, "start");
    EXPECT_LT(lastStart, firstIndexWithHook(journal, "fixedUpdate"));
    EXPECT_LT(lastStart, firstIndexWithHook(journal, "update"));
    EXPECT_LT(lastStart, firstIndexWithHook(journal, "lateUpdate"));
    // Per-frame hooks follow the same order.
    Strings updates = linesWithHook(journal, "update");
    // Four components over three frames give 12 lines. The loop below then indexes the first four,
    // which are the first frame's.
    ASSERT_EQ(updates.size(), tc.expected.size() * 3);
    for (std::size_t i = 0; i < tc.expected.size(); ++i) EXPECT_EQ(updates[i], tc.expected[i] + ":update");
}

// In lower_first the orders 5, -5, 0, 1 belong to c0 to c3, so sorting gives c1 (-5), c2 (0), c3
// (1), c0 (5). In mixed_ties c1 and c3 share 0, c0 and c2 share 1, and each pair keeps its
// creation order.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, LifecycleSubtreeOrder,
    ::testing::Values(OrderCase{"ties_keep_creation_order", {0, 0, 0, 0}, {"c0", "c1", "c2", "c3"}},
                      OrderCase{"lower_first", {5, -5, 0, 1}, {"c1", "c2", "c3", "c0"}},
                      OrderCase{"mixed_ties", {1, 0, 1, 0}, {"c1", "c3", "c0", "c2"}},
                      OrderCase{"registrar_last_created", {0, 0, 0, -100}, {"c3", "c0", "c1", "c2"}}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(LifecycleTest, EveryFrameRunsFixedUpdatesThenUpdateThenLateUpdate) {
    Object& o = engine.createObject("O");
    rec(o, "a").recordFixed = true;
    rec(o, "b").recordFixed = true;
    // The fixed step is 0.02 s. This frame covers 0.02 and 0.04 and leaves 0.01 s over, which is
    // why the next frame of equal length gets three steps.
    step(0.05);  // 2 fixed steps
    step(0.05);  // 3 fixed steps (0.06, 0.08, 0.10)
    // awake and onEnable stand before frame:1 because the object is already active when the
    // components are added. start appears in the first frame alone, and each fixed step visits a
    // and b before the next step begins.
    Strings expected = {"a:awake",       "a:onEnable",    "b:awake",       "b:onEnable",    "frame:1",
                        "a:start",       "b:start",       "a:fixedUpdate", "b:fixedUpdate", "a:fixedUpdate",
                        "b:fixedUpdate", "a:update",      "b:update",      "a:lateUpdate",  "b:lateUpdate",
                        "frame:2",       "a:fixedUpdate", "b:fixedUpdate", "a:fixedUpdate", "b:fixedUpdate",
                        "a:fixedUpdate", "b:fixedUpdate", "a:update",      "b:update",      "a:lateUpdate",
                        "b:lateUpdate"};
    EXPECT_EQ(journal, expected);
}

// ---- execution order across separate creation ----

class Registrar : public Recorder {
public:
    using Recorder::Recorder;
    int executionOrder() const override { return -100; }
    bool registered = false;
    void start() override {
        Recorder::start();
        registered = true;
    }
};

class LevelScript : public Recorder {
public:
    // Takes the address of the caller's pointer because the Registrar does not exist yet when the
    // scripts are built. The caller fills the pointer in before the first step, when start() reads
    // it.
    LevelScript(Journal* j, std::string name, Registrar** registrar)
        : Recorder(j, std::move(name)), r_(registrar) {}
    bool sawRegistration = false;
    void start() override {
        Recorder::start();
        sawRegistration = *r_ && (*r_)->registered;
    }

private:
    Registrar** r_;
};

// The components sit on active objects and are awoken as they are added, but their starts wait for
// step(). The engine can then sort the waiting starts across objects, and registrar (-100) comes
// first although it was added last.
TEST_F(LifecycleTest, LowerExecutionOrderClassStartsFirstEvenIfCreatedLater) {
    Registrar* registrar = nullptr;
    Object& level = engine.createObject("Level");
    auto& s1 = level.addComponent<LevelScript>(&journal, "level1", &registrar);
    auto& s2 = engine.createObject("Other").addComponent<LevelScript>(&journal, "level2", &registrar);
    registrar = &engine.createObject("Registrar").addComponent<Registrar>(&journal, "registrar");
    step();
    EXPECT_EQ(linesWithHook(journal, "start"), (Strings{"registrar:start", "level1:start", "level2:start"}));
    EXPECT_TRUE(s1.sawRegistration);
    EXPECT_TRUE(s2.sawRegistration);
    EXPECT_EQ(linesWithHook(journal, "update"),
              (Strings{"registrar:update", "level1:update", "level2:update"}));
}

// The Registrar sits on a child and was added last, yet it is awoken before the parent's script:
// the sort covers the whole activated subtree. Scene has to be inactive while it is built, or each
// component would be awoken as it is added.
TEST_F(LifecycleTest, ExecutionOrderAlsoSortsAwakeInsideOneActivation) {
    Registrar* registrar = nullptr;
    Object& scene = inactive("Scene");
    scene.addComponent<LevelScript>(&journal, "level", &registrar);
    registrar = &engine.createObject("Registrar", &scene).addComponent<Registrar>(&journal, "registrar");
    scene.setActive(true);
    EXPECT_EQ(journal, (Strings{"registrar:awake", "registrar:onEnable", "level:awake", "level:onEnable"}));
}

// ---- start before the first per-frame hook, whenever a component comes alive ----

struct SpawnCase {
    const char* label;
    const char* hook;  // hook of the spawner during which the new component is added
};

class LifecycleSpawnedMidFrame : public EngineTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(LifecycleSpawnedMidFrame, StartsBeforeItsFirstFixedUpdateUpdateOrLateUpdate) {
    Object& spawner = engine.createObject("Spawner");
    Recorder& s = rec(spawner, "spawner");
    bool spawned = false;
    s.on(GetParam().hook, [&](Recorder& self) {
        // The hook runs again in later frames or fixed steps; without this flag further components
        // named "new" would mix their lines into those checked below.
        if (spawned) return;
        spawned = true;
        Object& o = self.engine().createObject("Spawned");
        rec(o, "new").recordFixed = true;
    });
    // 1/60 s is shorter than the 0.02 s fixed step, so no fixedUpdate runs here and the
    // fixedUpdate case spawns in the next frame. By the end of that one about 0.087 s have passed,
    // enough for four fixed steps, and those after the spawn must not reach "new" before its
    // start.
    step(1.0 / 60);
    step(0.07);  // several fixed steps: the spawn can happen in the first of them
    step(0.07);
    step(1.0 / 60);
    ASSERT_TRUE(spawned);
    Strings hooks = hooksOf(journal, "new");
    ASSERT_GE(hooks.size(), 3u);
    EXPECT_EQ(hooks[0], "awake");
    EXPECT_EQ(hooks[1], "onEnable");
    EXPECT_EQ(hooks[2], "start") << "first hooks of the new component: " << ::testing::PrintToString(hooks);
    EXPECT_EQ(countOf(hooks, "start"), 1);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleSpawnedMidFrame,
                         ::testing::Values(SpawnCase{"in_fixedUpdate", "fixedUpdate"},
                                           SpawnCase{"in_update", "update"},
                                           SpawnCase{"in_lateUpdate", "lateUpdate"},
                                           SpawnCase{"in_start", "start"}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(LifecycleTest, SpawnedFromATimedSequenceStartsBeforeItsFirstLateUpdate) {
    Object& host = engine.createObject("Host");
    Recorder& h = rec(host, "host");
    step();
    // The pointers are passed as parameters because those are copied into the coroutine's frame.
    // The lambda object is a temporary that is gone after this statement, so captures would dangle
    // once the sequence resumes after co_await.
    h.startSequence([](Recorder* self, Journal* j) -> Task {
        co_await NextFrame{};
        self->engine().createObject("Spawned").addComponent<Recorder>(j, "new").recordFixed = true;
    }(&h, &journal));
    steps(3);
    Strings hooks = hooksOf(journal, "new");
    ASSERT_GE(hooks.size(), 3u);
    EXPECT_EQ((Strings{hooks[0], hooks[1], hooks[2]}), (Strings{"awake", "onEnable", "start"}))
        << ::testing::PrintToString(hooks);
}

// ---- enabling and disabling ----

struct DisableCase {
    const char* label;
    // Called with on false and later with on true. The second call has to undo the first, so that
    // the component ends up active again.
    std::function<void(Object& parent, Object& self, Recorder& r, bool on)> toggle;
};

class LifecycleDisable : public EngineTest, public ::testing::WithParamInterface<DisableCase> {};

TEST_P(LifecycleDisable, OnDisableThenOnEnableAgainWithoutSecondAwakeOrStart) {
    Object& grand = engine.createObject("Grand");
    Object& parent = engine.createObject("Parent", &grand);
    Object& self = engine.createObject("Self", &parent);
    Recorder& r = rec(self, "r");
    steps(2);
    ASSERT_EQ(hooksOf(journal, "r")[0], "awake");

    journal.clear();
    GetParam().toggle(parent, self, r, false);
    EXPECT_EQ(journal, (Strings{"r:onDisable"}));
    EXPECT_FALSE(r.activeAndEnabled());
    journal.clear();
    steps(3);
    EXPECT_TRUE(hooksOf(journal, "r").empty()) << "no per-frame hooks while disabled";
    // r is the sole component this test adds, so the count drops to zero even when the cause lies
    // on an ancestor and r itself is still enabled.
    EXPECT_EQ(engine.liveComponents(), 0u);

    journal.clear();
    GetParam().toggle(parent, self, r, true);
    EXPECT_EQ(journal, (Strings{"r:onEnable"}));
    EXPECT_TRUE(r.activeAndEnabled());
    steps(2);
    Strings hooks = hooksOf(journal, "r");
    EXPECT_EQ(countOf(hooks, "awake"), 0);
    EXPECT_EQ(countOf(hooks, "start"), 0);
    EXPECT_EQ(countOf(hooks, "update"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, LifecycleDisable,
    ::testing::Values(
        DisableCase{"object", [](Object&, Object& self, Recorder&, bool on) { self.setActive(on); }},
        DisableCase{"parent", [](Object& p, Object&, Recorder&, bool on) { p.setActive(on); }},
        DisableCase{"grandparent", [](Object& p, Object&, Recorder&, bool on) { p.parent()->setActive(on); }},
        DisableCase{"component", [](Object&, Object&, Recorder& r, bool on) { r.setEnabled(on); }},
        DisableCase{"reparent_under_inactive",
                    [](Object& p, Object& self, Recorder&, bool on) {
                        if (!on) {
                            Object& holder = p.engine().createObject("Holder");
                            // Holder is switched off before the move, so it is the move that makes
                            // self inactive. Having no components, Holder adds no lines to the
                            // journal.
                            holder.setActive(false);
                            self.setParent(&holder);
                        } else {
                            self.setParent(&p);
                        }
                    }}),
    [](const auto& test) { return std::string(test.param.label); });

// Hooks follow activity in the hierarchy, not the calls to setActive(). self is already off, so
// switching its parent off and on changes nothing for it.
TEST_F(LifecycleTest, DisablingAnInactiveObjectsParentCallsNothing) {
    Object& parent = engine.createObject("Parent");
    Object& self = engine.createObject("Self", &parent);
    rec(self, "r");
    step();
    self.setActive(false);
    journal.clear();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(self.activeInHierarchy());
}

// awake needs an active object, while onEnable and start also need the component enabled. Three
// frames therefore bring no start, and enabling it later gives onEnable at once and start in the
// following frame.
TEST_F(LifecycleTest, DisabledComponentOnActiveObjectGetsAwakeOnly) {
    Object& o = inactive("O");
    Recorder& r = rec(o, "r");
    r.setEnabled(false);
    o.setActive(true);
    steps(3);
    EXPECT_EQ(hooksOf(journal, "r"), (Strings{"awake"}));

    journal.clear();
    r.setEnabled(true);
    EXPECT_EQ(journal, (Strings{"r:onEnable"}));
    step();
    EXPECT_EQ(hooksOf(journal, "r"), (Strings{"onEnable", "start", "update", "lateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectGetsNothingUntilActivated) {
    Object& o = inactive("O");
    rec(o, "r");
    steps(2);
    EXPECT_TRUE(hooksOf(journal, "r").empty());
    o.setActive(true);
    EXPECT_EQ(hooksOf(journal, "r"), (Strings{"awake", "onEnable"}));
}

TEST_F(LifecycleTest, AddComponentToActiveObjectAwakesAndEnablesAtOnceAndStartsNextFrame) {
    Object& o = engine.createObject("O");
    step();
    Recorder& r = rec(o, "r");
    // The hooks follow frame:1 with no second marker, so they ran inside addComponent() and not in
    // a frame.
    EXPECT_EQ(journal, (Strings{"frame:1", "r:awake", "r:onEnable"}));
    EXPECT_TRUE(r.activeAndEnabled());
    step();
    EXPECT_EQ(hooksOf(journal, "r"), (Strings{"awake", "onEnable", "start", "update", "lateUpdate"}));
}

// ---- destruction ----

TEST_F(LifecycleTest, OnDestroyRunsAtEndOfTheFrameOfDestroyForComponentsAndChildren) {
    Object& o = engine.createObject("O");
    Object& child = engine.createObject("Child", &o);
    Object& grandChild = engine.createObject("GrandChild", &child);
    Recorder& killer = rec(o, "killer");
    rec(o, "other");
    rec(child, "child");
    rec(grandChild, "grand");
    Recorder& bystander = rec(engine.createObject("Bystander"), "bystander");
    step();
    step();
    bool destroyed = false;
    killer.on("update", [&](Recorder& self) {
        if (destroyed) return;
        destroyed = true;
        // destroy() marks the object here and the teardown follows at the end of the frame, so
        // self stays usable for the rest of this hook.
        self.engine().destroy(self.object());
        EXPECT_TRUE(self.object().destroyPending());
        EXPECT_TRUE(self.alive()) << "still alive until the end of the frame";
    });
    journal.clear();
    step();
    // Everything still ran this frame, then the teardown came at its end.
    int lastLate = lastIndexWithHook(journal, "lateUpdate");
    int firstDestroy = firstIndexWithHook(journal, "onDestroy");
    ASSERT_GE(firstDestroy, 0);
    EXPECT_GT(firstDestroy, lastLate);
    EXPECT_EQ(countOf(hooksOf(journal, "killer"), "lateUpdate"), 1);
    // Destroying O takes along its other component, its child and its grandchild, each disabled
    // once and ending with onDestroy.
    for (const char* n : {"killer", "other", "child", "grand"}) {
        Strings h = hooksOf(journal, n);
        EXPECT_EQ(countOf(h, "onDisable"), 1) << n;
        EXPECT_EQ(countOf(h, "onDestroy"), 1) << n;
        EXPECT_EQ(h.back(), "onDestroy") << n;
    }
    EXPECT_TRUE(hooksOf(journal, "bystander") == (Strings{"update", "lateUpdate"}));
    EXPECT_EQ(engine.find("O"), nullptr);
    EXPECT_EQ(engine.rootCount(), 1u);
    EXPECT_TRUE(bystander.alive());

    journal.clear();
    step();
    EXPECT_EQ(journal, (Strings{"frame:4", "bystander:update", "bystander:lateUpdate"}));
}

TEST_F(LifecycleTest, DestroyBetweenFramesTakesEffectAtTheEndOfTheNextFrame) {
    Object& o = engine.createObject("O");
    Recorder& r = rec(o, "r");
    // Asked in place of r after the second step, when the component is gone and r dangles.
    Ref<Recorder> ref(&r);
    step();
    engine.destroy(o);
    EXPECT_TRUE(ref.alive());
    EXPECT_EQ(countOf(hooksOf(journal, "r"), "onDestroy"), 0);
    step();
    EXPECT_FALSE(ref.alive());
    // Two update and lateUpdate pairs: the destroy came between frames, so the component lives
    // through one more whole frame before its teardown.
    EXPECT_EQ(hooksOf(journal, "r"), (Strings{"awake", "onEnable", "start", "update", "lateUpdate", "update",
                                              "lateUpdate", "onDisable", "onDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    Object& o = engine.createObject("O");
    Recorder& a = rec(o, "a");
    rec(o, "b");
    step();
    engine.destroy(a);
    engine.destroy(a);  // twice is harmless
    EXPECT_EQ(o.componentCount(), 2u);
    step();
    EXPECT_EQ(o.componentCount(), 1u);
    EXPECT_EQ(countOf(hooksOf(journal, "a"), "onDestroy"), 1);
    EXPECT_EQ(countOf(hooksOf(journal, "b"), "onDestroy"), 0);
    journal.clear();
    step();
    EXPECT_EQ(journal, (Strings{"frame:3", "b:update", "b:lateUpdate"}));
}

// onDestroy is the counterpart of awake: a component that has had no awake is removed silently,
// while its object still goes.
TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
    Object& o = inactive("O");
    rec(o, "r");
    engine.destroy(o);
    step();
    EXPECT_TRUE(hooksOf(journal, "r").empty());
    EXPECT_EQ(engine.rootCount(), 0u);
}

// onDisable was already given by setEnabled(false) and cleared from the journal, so the destroy
// must not send a second one.
TEST_F(LifecycleTest, DisabledComponentGetsOnDestroyButNoOnDisable) {
    Object& o = engine.createObject("O");
    Recorder& r = rec(o, "r");
    step();
    r.setEnabled(false);
    journal.clear();
    engine.destroy(o);
    step();
    EXPECT_EQ(hooksOf(journal, "r"), (Strings{"onDestroy"}));
}

TEST_F(LifecycleTest, DestroyFromOnDestroyIsHandledInTheSameFlush) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B");
    // Runs during the end-of-frame teardown of a. b is queued in the middle of that pass and has
    // to go in the same one, not a frame later.
    rec(a, "a").on("onDestroy", [&](Recorder& self) { self.engine().destroy(b); });
    rec(b, "b");
    step();
    engine.destroy(a);
    step();
    EXPECT_EQ(engine.rootCount(), 0u);
    EXPECT_EQ(countOf(hooksOf(journal, "b"), "onDestroy"), 1);
}

// a's awake switches its own object off in mid-activation, so a's onEnable and both hooks of b are
// held back until the object is active again.
TEST_F(LifecycleTest, AwakeThatDeactivatesItsObjectHoldsBackTheRest) {
    Object& o = inactive("O");
    rec(o, "a").on("awake", [](Recorder& self) { self.object().setActive(false); });
    rec(o, "b");
    o.setActive(true);
    EXPECT_EQ(journal, (Strings{"a:awake"}));
    steps(2);
    // One a:awake and two frame markers make 3.
    EXPECT_EQ(journal.size(), 3u) << "only frame markers: " << ::testing::PrintToString(journal);
    journal.clear();
    o.setActive(true);  // awake is not run again, so nothing holds it back now
    EXPECT_EQ(journal, (Strings{"a:onEnable", "b:awake", "b:onEnable"}));
}

struct TeardownAddCase {
    const char* label;
    const char* hook;
    bool destroy;  // destroy the object rather than deactivate it
};

class LifecycleHookAddsComponent : public EngineTest,
                                   public ::testing::WithParamInterface<TeardownAddCase> {};

// The hook of a adds eight components to the same object while the engine is taking that object
// down, so the set of components changes during the pass. b must still get exactly one onDisable.
TEST_P(LifecycleHookAddsComponent, WhileItsObjectGoesAway) {
    const TeardownAddCase& tc = GetParam();
    Object& o = engine.createObject("O");
    Recorder& a = rec(o, "a");
    rec(o, "b");
    bool added = false;
    a.on(tc.hook, [&](Recorder& self) {
        // Keeps the additions to one batch if the hook runs again, so the count below stays at 2 +
        // 8 = 10.
        if (added) return;
        added = true;
        for (int i = 0; i < 8; ++i)
            self.object().addComponent<Recorder>(&journal, "late" + std::to_string(i));
    });
    step();
    if (tc.destroy)
        engine.destroy(o);
    else
        o.setActive(false);
    step();
    EXPECT_TRUE(added);
    EXPECT_EQ(countOf(hooksOf(journal, "b"), "onDisable"), 1);
    // After a destroy, o is gone by now, so it may be touched in the deactivation case alone.
    if (!tc.destroy) {
        EXPECT_EQ(o.componentCount(), 10u);
        o.setActive(true);
        EXPECT_EQ(countOf(hooksOf(journal, "late7"), "awake"), 1);
        // The engine's teardown disables `a` again after this body has returned.
        a.on(tc.hook, [](Recorder&) {});
    }
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, LifecycleHookAddsComponent,
                         ::testing::Values(TeardownAddCase{"onDisable_on_deactivation", "onDisable", false},
                                           TeardownAddCase{"onDisable_on_destroy", "onDisable", true},
                                           TeardownAddCase{"onDestroy", "onDestroy", true}),
                         [](const auto& test) { return std::string(test.param.label); });

// b is added during a's awake but is not awoken inside that call: a finishes its own pair first,
// then b gets its pair within the same setActive().
TEST_F(LifecycleTest, ComponentAddedByAwakeOfAnotherIsAwokenInTheSameActivation) {
    Object& o = inactive("O");
    rec(o, "a").on("awake", [&](Recorder& self) { self.object().addComponent<Recorder>(&journal, "b"); });
    o.setActive(true);
    EXPECT_EQ(journal, (Strings{"a:awake", "a:onEnable", "b:awake", "b:onEnable"}));
    step();
    EXPECT_EQ(linesWithHook(journal, "start").size(), 2u);
}

}  // namespace
}  // namespace furrow::coretest
