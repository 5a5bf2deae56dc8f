// Hooks that throw: the failure is logged with the object's path and the
// component's class, and every other component still gets its hook.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scene/class_registry.h"
#include "recorder.h"

namespace furrow::coretest {
namespace {

using Strings = std::vector<std::string>;

// The order is relied on: throwCaseName() uses the value as an index into its list of names.
enum class Failure { Runtime, DeadReference, NotAnException };

// Fails in exactly one chosen hook and does nothing in the others, so each error line can be
// traced to that hook.
class CoreTestThrower : public Component {
public:
    // While this is empty no hook matches and nothing throws. It can only be set after the
    // component is made, so the object must be inactive until then.
    std::string hook;  // the hook that throws
    Failure failure = Failure::Runtime;
    Ref<Object> dead;  // a reference to an object already destroyed

    void awake() override { maybeThrow("awake"); }
    void onEnable() override { maybeThrow("onEnable"); }
    void start() override { maybeThrow("start"); }
    void fixedUpdate() override { maybeThrow("fixedUpdate"); }
    void update() override { maybeThrow("update"); }
    void lateUpdate() override { maybeThrow("lateUpdate"); }
    void onDisable() override { maybeThrow("onDisable"); }
    void onDestroy() override { maybeThrow("onDestroy"); }

private:
    void maybeThrow(const char* now) {
        if (hook != now) return;
        switch (failure) {
            case Failure::Runtime:
                throw std::runtime_error("tractor fell over");
            case Failure::DeadReference:
                (void)dead->name();
                break;  // throws MissingReference
            case Failure::NotAnException:
                // An int does not derive from std::exception, so only a catch-all handler can stop
                // it, and there is no message to log.
                throw 42;
        }
    }
};

// Every parameterised case calls this, but the function-local static makes the registration happen
// once in the whole run.
void registerThrower() {
    static const ComponentClass& cls = ClassRegistry::global().add<CoreTestThrower>("CoreTestThrower");
    (void)cls;
}

struct ThrowCase {
    std::string hook;
    Failure failure;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints a case as, for example, "update/1"
// instead of raw bytes.
void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.hook << "/" << static_cast<int>(c.failure);
}

class CoreHookThrows : public EngineTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(CoreHookThrows, IsLoggedWithPathAndClassAndOthersStillRun) {
    registerThrower();
    const ThrowCase& tc = GetParam();
    Object& gone = engine.createObject("Gone");
    Ref<Object> deadRef(&gone);
    // The object is really gone only after the step below, which the assertion on deadRef confirms
    // before the reference is used.
    engine.destroy(gone);
    step();
    ASSERT_FALSE(deadRef.alive());
    // Clears what the preparation left behind, so the counts below belong to the thrower and its
    // neighbours alone.
    engine.log().clear();
    journal.clear();

    Object& farm = engine.createObject("Farm");
    rec(farm, "before").recordFixed = true;
    // Starts inactive so that awake and onEnable wait for setActive(true), by which time the
    // thrower knows which hook to fail in.
    Object& tractor = inactive("Tractor", &farm);
    auto& thrower = tractor.addComponent<CoreTestThrower>();
    thrower.hook = tc.hook;
    thrower.failure = tc.failure;
    thrower.dead = deadRef;
    // Added after the thrower on the same object: if the failure broke off the round of hooks,
    // this is the recorder that would miss its own. The other two sit on the parent and on an
    // unrelated object.
    rec(tractor, "sibling").recordFixed = true;
    rec(engine.createObject("Other"), "other");

    tractor.setActive(true);
    steps(2, 0.02);  // one fixed step a frame
    // Destruction waits for the end of the next frame. The tractor therefore still gets its
    // per-frame hooks in that third frame, which is why they are expected three times and not
    // twice.
    engine.destroy(tractor);
    step(0.02);

    // Exactly one error line for hooks that run once, naming where it happened.
    bool found = false;
    for (auto& line : engine.log().lines()) {
        if (line.level != LogLevel::Error) continue;
        EXPECT_NE(line.text.find("Farm/Tractor"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("CoreTestThrower"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(tc.hook), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(tc.message), std::string::npos) << line.text;
        found = true;
    }
    EXPECT_TRUE(found) << "no error logged";
    bool perFrame = tc.hook == "update" || tc.hook == "lateUpdate" || tc.hook == "fixedUpdate";
    EXPECT_EQ(errorCount(engine.log()), perFrame ? 3u : 1u);

    // The others got every hook, including the one that failed for the thrower.
    bool teardown = tc.hook == "onDisable" || tc.hook == "onDestroy";
    int expected = perFrame ? 3 : 1;
    EXPECT_EQ(countOf(hooksOf(journal, "sibling"), tc.hook), expected) << ::testing::PrintToString(journal);
    // This recorder sits on the farm, which is never destroyed or disabled here, so it gets no
    // teardown hooks.
    EXPECT_EQ(countOf(hooksOf(journal, "before"), tc.hook), teardown ? 0 : expected);
    EXPECT_EQ(countOf(hooksOf(journal, "other"), "update"), 3);
    EXPECT_EQ(countOf(hooksOf(journal, "sibling"), "onDestroy"), 1);
}

// Eight hooks with three kinds of failure make 24 cases. Each carries a piece of the text its
// error line must contain.
std::vector<ThrowCase> throwCases() {
    std::vector<ThrowCase> out;
    for (const char* hook :
         {"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate", "onDisable", "onDestroy"}) {
        out.push_back({hook, Failure::Runtime, "tractor fell over"});
        out.push_back({hook, Failure::DeadReference, "destroyed"});
        out.push_back({hook, Failure::NotAnException, "unknown"});
    }
    return out;
}

// GoogleTest allows only letters, digits and underscores in these names and needs them to be
// unique; the first case becomes "awake_runtime".
std::string throwCaseName(const ::testing::TestParamInfo<ThrowCase>& info) {
    static const char* const kinds[] = {"runtime", "dead_ref", "not_exception"};
    return info.param.hook + "_" + kinds[static_cast<int>(info.param.failure)];
}

INSTANTIATE_TEST_SUITE_P(Core, CoreHookThrows, ::testing::ValuesIn(throwCases()), throwCaseName);

class CoreHooksTest : public EngineTest {};

TEST_F(CoreHooksTest, UnregisteredClassIsNamedByItsTypeInTheLog) {
    Object& o = engine.createObject("Barn");
    Recorder& r = rec(o, "r");
    r.on("update", [](Recorder&) { throw std::runtime_error("hay on fire"); });
    rec(o, "next");
    step();
    ASSERT_EQ(errorCount(engine.log()), 1u);
    // The throw comes in update and nothing is logged after it, so the last line is the one to
    // read.
    const std::string& text = engine.log().lines().back().text;
    EXPECT_NE(text.find("Barn"), std::string::npos) << text;
    EXPECT_NE(text.find("Recorder"), std::string::npos) << text;
    EXPECT_NE(text.find("update"), std::string::npos) << text;
    EXPECT_NE(text.find("hay on fire"), std::string::npos) << text;
    EXPECT_EQ(countOf(hooksOf(journal, "next"), "update"), 1);
    EXPECT_EQ(countOf(hooksOf(journal, "r"), "lateUpdate"), 1) << "the thrower itself goes on";
}

TEST_F(CoreHooksTest, DelayedCallThatThrowsSomethingElseIsLogged) {
    Object& o = engine.createObject("Barn");
    Recorder& r = rec(o, "r");
    int later = 0;
    // Both calls fall due in the same frame. The first throws something that is not an exception
    // object, and the second must still be made.
    r.callLater(Clock::Scaled, 0.05f, [] { throw 7; });
    r.callLater(Clock::Scaled, 0.05f, [&] { ++later; });
    engine.run(0.2);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(errorCount(engine.log()), 1u);
    // 0.2 s at 60 frames a second is 12 frames, so neither the failed call nor its logging cost
    // the component a frame.
    EXPECT_EQ(countOf(hooksOf(journal, "r"), "lateUpdate"), 12);
}

}  // namespace
}  // namespace furrow::coretest
