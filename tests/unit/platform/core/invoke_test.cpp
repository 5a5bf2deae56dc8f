// Delayed calls of a component's operations by name (invoke, invokeRepeating).

#include <gtest/gtest.h>

#include "platform/scene/class_registry.h"
#include "recorder.h"

namespace furrow::coretest {
namespace {

// Notes both clocks at each call of Op, so tests can check when it ran and not only how often.
class CoreTestInvokeTarget : public Component {
public:
    int ops = 0, others = 0;
    std::vector<double> opGameTimes, opRealTimes;
    std::function<void(CoreTestInvokeTarget&)> onOp;

    void Op() {
        ++ops;
        opGameTimes.push_back(time().gameTime());
        opRealTimes.push_back(time().realTime());
        // Runs last, after the call has been counted, so a callback that looks at ops sees the
        // current call included, and one that throws does not lose the count.
        if (onOp) onOp(*this);
    }
    void Other() { ++others; }
    // Registered like the others, but its parameter makes it impossible to call by name alone;
    // invoke() has to refuse it.
    void WithArg(int) {}

    // invoke() knows operations only by the strings given here, so a method left out could not be
    // called by name.
    static void describe(ClassBuilder<CoreTestInvokeTarget>& c) {
        c.method("Op", &CoreTestInvokeTarget::Op)
            .method("Other", &CoreTestInvokeTarget::Other)
            .method("WithArg", &CoreTestInvokeTarget::WithArg);
    }
};

// The static keeps the class from being registered again by each test's set-up.
void registerInvokeTarget() {
    static const ComponentClass& cls =
        ClassRegistry::global().add<CoreTestInvokeTarget>("CoreTestInvokeTarget");
    (void)cls;
}

class CoreInvokeTest : public EngineTest {
protected:
    Object* parent = nullptr;
    Object* object = nullptr;
    CoreTestInvokeTarget* target = nullptr;
    // The class is registered before the component is added, and the assertion checks that the
    // component found it. Without a class there would be no operations to look up.
    void SetUp() override {
        registerInvokeTarget();
        parent = &engine.createObject("Parent");
        object = &engine.createObject("Target", parent);
        target = &object->addComponent<CoreTestInvokeTarget>();
        ASSERT_NE(target->componentClass(), nullptr);
        EXPECT_EQ(target->className(), "CoreTestInvokeTarget");
    }
};

// ---- firing time ----

struct DelayCase {
    const char* label;
    // The delay counts in game time, so the real wait is delay / scale: 1 s at scale 0.5 takes 2
    // s, and 0.5 s at 0.01 takes 50 s.
    float scale;
    float delay;
    double expectReal;  // real time of the call; < 0: never within runFor
    double runFor;
};

class CoreInvokeDelay : public CoreInvokeTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(CoreInvokeDelay, FiresAfterTheScaledDelay) {
    const DelayCase& tc = GetParam();
    // The scale is set and one frame is run before the call is made, so the whole delay passes at
    // the scale under test.
    engine.time().setTimeScale(tc.scale);
    step();
    double startReal = engine.time().realTime();
    target->invoke("Op", tc.delay);
    EXPECT_TRUE(target->isInvoking("Op"));
    while (engine.time().realTime() - startReal < tc.runFor && target->ops == 0) step();
    // With the game clock standing still the call is neither made nor dropped: it is still pending
    // after 30 s.
    if (tc.expectReal < 0) {
        EXPECT_EQ(target->ops, 0);
        EXPECT_TRUE(target->isInvoking("Op"));
        return;
    }
    ASSERT_EQ(target->ops, 1);
    double took = target->opRealTimes[0] - startReal;
    EXPECT_GE(took, tc.expectReal - 1e-6) << "fired early";
    // Calls are made only in frames, so one can come up to a frame after it is due; the second
    // frame leaves room for rounding.
    EXPECT_LE(took, tc.expectReal + 2.0 / 60) << "fired late";
    EXPECT_FALSE(target->isInvoking("Op"));
    // Runs for the same length again, in which a call wrongly kept in the queue would fire a
    // second time.
    engine.run(tc.runFor);
    EXPECT_EQ(target->ops, 1) << "a single call fires once";
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreInvokeDelay,
                         ::testing::Values(DelayCase{"scale1", 1.f, 1.f, 1.0, 3},
                                           DelayCase{"scale_half", 0.5f, 1.f, 2.0, 5},
                                           DelayCase{"scale2", 2.f, 1.f, 0.5, 3},
                                           DelayCase{"scale_0_01", 0.01f, 0.5f, 50.0, 60},
                                           DelayCase{"zero_delay_next_frame", 1.f, 0.f, 1.0 / 60, 1},
                                           DelayCase{"scale0_never", 0.f, 0.1f, -1, 30}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(CoreInvokeTest, ZeroDelayFromInsideAFrameFiresInTheNextFrame) {
    step();
    Recorder& r = rec(*object, "r");
    r.on("update", [&](Recorder&) {
        // The first step was frame 1 and the four below are frames 2 to 5. A call asked for in
        // frame 3 with no delay is not squeezed into that frame but made in frame 4, at 4/60 s.
        if (engine.time().frameCount() == 3) target->invoke("Op", 0);
    });
    steps(4);
    ASSERT_EQ(target->ops, 1);
    EXPECT_NEAR(target->opGameTimes[0], 4.0 / 60, 1e-9);
}

// ---- cancelling and asking ----

TEST_F(CoreInvokeTest, CancelInvokeCancelsByNameOrAll) {
    target->invoke("Op", 0.5f);
    target->invoke("Other", 0.5f);
    EXPECT_TRUE(target->isInvoking("Op"));
    EXPECT_TRUE(target->isInvoking("Other"));
    EXPECT_TRUE(target->isInvoking());
    EXPECT_FALSE(target->isInvoking("WithArg"));
    // One entry for each operation; asking about WithArg, which was never invoked, adds nothing.
    EXPECT_EQ(engine.scheduler().pendingCalls(), 2u);

    target->cancelInvoke("Op");
    EXPECT_FALSE(target->isInvoking("Op"));
    EXPECT_TRUE(target->isInvoking("Other"));
    // Goes well past the 0.5 s at which both were due, so the cancelled call had its chance to
    // fire.
    engine.run(1);
    EXPECT_EQ(target->ops, 0);
    EXPECT_EQ(target->others, 1);
    EXPECT_FALSE(target->isInvoking());

    target->invoke("Op", 0.5f);
    target->invokeRepeating("Other", 0.5f, 0.5f);
    bool later = false;
    // This call has no name. isInvoking() does not see it, which is why that is false after the
    // cancel although the call is still waiting.
    target->callLater(Clock::Scaled, 0.5f, [&] { later = true; });
    EXPECT_TRUE(target->isInvoking());
    target->cancelInvoke();
    EXPECT_FALSE(target->isInvoking());
    EXPECT_FALSE(target->isInvoking("Op"));
    engine.run(2);
    EXPECT_EQ(target->ops, 0);
    // Still one, from the first half of the test: the repeat was cancelled before its first call.
    EXPECT_EQ(target->others, 1);
    EXPECT_TRUE(later) << "cancelInvoke() names only operations, not anonymous calls";
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

TEST_F(CoreInvokeTest, UnknownOperationOrOneWithArgumentsLogsAnError) {
    engine.log().clear();
    // Both are refused when asked for and not when due: each logs an error at once and leaves
    // nothing in the queue.
    target->invoke("NoSuchOp", 0.1f);
    target->invoke("WithArg", 0.1f);
    EXPECT_EQ(errorCount(engine.log()), 2u);
    EXPECT_TRUE(engine.log().contains("NoSuchOp"));
    EXPECT_TRUE(engine.log().contains("Parent/Target"));
    EXPECT_FALSE(target->isInvoking());
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

TEST_F(CoreInvokeTest, UnregisteredComponentCannotInvokeByName) {
    Recorder& r = rec(*object, "r");
    engine.log().clear();
    // The recorder's class is not registered, so even the name of a method it does have finds no
    // operation.
    r.invoke("update", 0.1f);
    EXPECT_EQ(errorCount(engine.log()), 1u);
    EXPECT_FALSE(r.isInvoking());
}

// ---- repeating ----

struct RepeatCase {
    const char* label;
    double frameStep;
    // The delay runs to the first call and the interval between later ones, so the first call does
    // not wait for an interval as well.
    float delay, interval;
    double runFor;
    // One call at the delay and one for each whole interval after it. For 1.6 s with 0.5 and 0.25
    // that is 1 + floor(1.1 / 0.25) = 5.
    int expected;
};

class CoreInvokeRepeat : public CoreInvokeTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(CoreInvokeRepeat, RepeatsAtItsInterval) {
    const RepeatCase& tc = GetParam();
    target->invokeRepeating("Op", tc.delay, tc.interval);
    engine.run(tc.runFor, tc.frameStep);
    EXPECT_EQ(target->ops, tc.expected) << ::testing::PrintToString(target->opGameTimes);
    EXPECT_TRUE(target->isInvoking("Op"));
    // Every call lands within a frame of its due time.
    for (std::size_t i = 0; i < target->opGameTimes.size(); ++i) {
        // Due times are counted from the start and not from the previous call. With frames of 0.1
        // s and an interval of 0.25 s the first call lands at 0.3 and the second is due at 0.5;
        // counting from 0.3 would make it 0.55, and the lag would grow with each call.
        double due = tc.delay + tc.interval * static_cast<double>(i);
        EXPECT_GE(target->opGameTimes[i], due - 1e-6) << i;
        EXPECT_LT(target->opGameTimes[i], due + tc.frameStep + 1e-6) << i;
    }
    target->cancelInvoke("Op");
    int before = target->ops;
    // Long enough for two more calls if the cancel had not worked.
    engine.run(2 * tc.interval + 0.1, tc.frameStep);
    EXPECT_EQ(target->ops, before);
}

INSTANTIATE_TEST_SUITE_P(
    Core, CoreInvokeRepeat,
    ::testing::Values(RepeatCase{"frames_divide_interval", 1.0 / 60, 0.5f, 0.25f, 1.6, 5},
                      RepeatCase{"interval_not_a_frame_multiple", 0.1, 0.25f, 0.25f, 3.1, 12},
                      RepeatCase{"sixty_fps_odd_interval", 1.0 / 60, 0.f, 0.07f, 7.03, 101},
                      RepeatCase{"long_run", 1.0 / 30, 1.f, 1.f, 60.5, 60}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(CoreInvokeTest, OperationCanCancelItsOwnRepeatOrInvokeItselfAgain) {
    target->onOp = [](CoreTestInvokeTarget& t) {
        // The repeat is cancelled from inside its own third call, so the scheduler must not put it
        // back in the queue when that call returns.
        if (t.ops == 3) t.cancelInvoke("Op");
    };
    target->invokeRepeating("Op", 0.1f, 0.1f);
    engine.run(2);
    EXPECT_EQ(target->ops, 3);
    EXPECT_FALSE(target->isInvoking("Op"));

    target->ops = 0;
    target->onOp = [](CoreTestInvokeTarget& t) {
        // Each call asks for the next one while it is running. The first three do so and the
        // fourth does not, which ends the chain with an empty queue.
        if (t.ops < 4) t.invoke("Op", 0.1f);
    };
    target->invoke("Op", 0.1f);
    engine.run(2);
    EXPECT_EQ(target->ops, 4);
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

// ---- lifetime ----

struct DropCase {
    const char* label;
    // Receives the whole chain from engine to component, and each case destroys it at a different
    // level.
    std::function<void(Engine&, Object& parent, Object& self, Component& c)> act;
};

class CoreInvokeDropped : public CoreInvokeTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(CoreInvokeDropped, WhenTheComponentOrObjectIsDestroyed) {
    target->invoke("Op", 0.5f);
    target->invokeRepeating("Other", 0.2f, 0.2f);
    // Together with the two above this covers a single, a repeating and an anonymous call, on both
    // clocks; all must go with the component.
    target->callLater(Clock::Real, 0.5f, [] { ADD_FAILURE() << "anonymous call after destruction"; });
    step();
    GetParam().act(engine, *parent, *object, *target);
    // The destruction requested above is complete after this frame, so only now must the queue be
    // empty.
    step();
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
    engine.run(2);  // nothing fires on freed components (ASan would see it)
}

INSTANTIATE_TEST_SUITE_P(
    Core, CoreInvokeDropped,
    ::testing::Values(DropCase{"component", [](Engine& e, Object&, Object&, Component& c) { e.destroy(c); }},
                      DropCase{"object", [](Engine& e, Object&, Object& o, Component&) { e.destroy(o); }},
                      DropCase{"parent", [](Engine& e, Object& p, Object&, Component&) { e.destroy(p); }},
                      DropCase{"scene_unload",
                               [](Engine& e, Object&, Object&, Component&) { e.destroySceneObjects(); }}),
    [](const auto& test) { return std::string(test.param.label); });

struct InactiveCase {
    const char* label;
    // Each case switches off one level: the component, its object or the parent.
    std::function<void(Object& parent, Object& self, Component& c)> act;
};

class CoreInvokeWhileInactive : public CoreInvokeTest, public ::testing::WithParamInterface<InactiveCase> {};

// Pending calls are tied to the component's life and not to whether it is active, so switching it
// off neither drops nor delays them.
TEST_P(CoreInvokeWhileInactive, StillFires) {
    target->invoke("Op", 0.5f);
    target->invokeRepeating("Other", 0.25f, 0.25f);
    GetParam().act(*parent, *object, *target);
    // The repeat is due at 0.25, 0.5, 0.75 and 1.0 s. The extra 0.05 s lets the fourth call land
    // safely without reaching a fifth.
    engine.run(1.05);
    EXPECT_EQ(target->ops, 1);
    EXPECT_EQ(target->others, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Core, CoreInvokeWhileInactive,
    ::testing::Values(
        InactiveCase{"object_inactive", [](Object&, Object& o, Component&) { o.setActive(false); }},
        InactiveCase{"parent_inactive", [](Object& p, Object&, Component&) { p.setActive(false); }},
        InactiveCase{"component_disabled", [](Object&, Object&, Component& c) { c.setEnabled(false); }}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(CoreInvokeTest, CallLaterInRealTimeIgnoresTheTimeScale) {
    engine.time().setTimeScale(0);
    // Both start at -1, a time no call can record, so a negative value afterwards means the call
    // was never made.
    double realAt = -1, scaledAt = -1;
    target->callLater(Clock::Real, 0.5f, [&] { realAt = engine.time().realTime(); });
    target->callLater(Clock::Scaled, 0.5f, [&] { scaledAt = engine.time().realTime(); });
    engine.run(5);
    EXPECT_NEAR(realAt, 0.5, 2.0 / 60);
    EXPECT_LT(scaledAt, 0);
}

TEST_F(CoreInvokeTest, ThrowingOperationIsLoggedAndOtherCallsStillFire) {
    // Op counts itself before it calls this, so ops shows every attempt, including those that
    // fail.
    target->onOp = [](CoreTestInvokeTarget&) { throw std::runtime_error("op failed"); };
    target->invokeRepeating("Op", 0.1f, 0.1f);
    target->invoke("Other", 0.3f);
    // Calls are due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which makes five. Other falls due in the
    // middle of them, at 0.3 s, between failures.
    engine.run(0.55);
    EXPECT_TRUE(engine.log().contains("op failed"));
    EXPECT_EQ(target->ops, 5) << "a repeating call goes on after a failure";
    EXPECT_EQ(target->others, 1);
}

}  // namespace
}  // namespace furrow::coretest
