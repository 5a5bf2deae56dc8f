// Timed sequences: waits, sub-sequences, handles, stopping, errors.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "recorder.h"

namespace furrow::coretest {
namespace {

using Strings = std::vector<std::string>;

// Frame stamp for journal lines, "@3" while frameCount() is 3 and "@0" before the first step.
// Expected strings below are compared whole, stamp included, so changing this format changes what
// most tests look for.
std::string at(Engine* e) {
    return "@" + std::to_string(e->time().frameCount());
}

// Writes "tag:begin@F" and "tag:end@F" around one wait; keeps a Guard alive meanwhile.
template <class W>
Task awaitOnce(W wait, Journal* j, std::string tag, Engine* e, int* guards = nullptr) {
    // The guard is a local of the coroutine, so it lives exactly as long as the coroutine's frame.
    // The tests read *guards to see whether a frame has ended, by finishing or by being stopped.
    // With a null guards nothing is counted.
    std::optional<Guard> g;
    if (guards) g.emplace(guards);
    j->push_back(tag + ":begin" + at(e));
    // `wait` is a by-value parameter and so is kept in the coroutine's frame while it is
    // suspended; callers can pass a temporary. If the sequence is stopped here, the ":end" line is
    // never written.
    co_await wait;
    j->push_back(tag + ":end" + at(e));
}

// Gives each test one active object with one Recorder to own its sequences. No frame is run here,
// so a test body begins at frame 0, with the host's awake and onEnable lines already in the
// journal.
class SequenceTest : public EngineTest {
protected:
    Object* hostObject = nullptr;
    Recorder* host = nullptr;
    void SetUp() override {
        hostObject = &engine.createObject("Host");
        host = &rec(*hostObject, "host");
        // Some tests compare the whole journal, and their expected lists have no fixed-step lines.
        host->recordFixed = false;
    }
};

// ---- timed waits in scaled and real time ----

struct TimedCase {
    const char* label;
    bool real;  // RealSeconds instead of Seconds
    float scale;
    // Counted in the clock that `real` picks: game seconds for Seconds, real seconds for
    // RealSeconds.
    double wait;
    double expectReal;  // real seconds until it ends; < 0: never within runFor
    // Limit in real seconds. It has to lie beyond expectReal, or the loop gives up before the wait
    // can end; when the wait must never end, it is how long that is watched.
    double runFor;
};

class SequenceTimedWait : public SequenceTest, public ::testing::WithParamInterface<TimedCase> {};

// Steps the engine in frames of 1/60 real second until the body stores its end time or runFor is
// used up, then compares that real time with the expected one. The body reads realTime() in both
// modes, so scaled and real waits are measured with the same clock.
TEST_P(SequenceTimedWait, EndsAfterTheWaitInItsClock) {
    const TimedCase& tc = GetParam();
    // Set before the start, so the whole wait passes at one rate.
    engine.time().setTimeScale(tc.scale);
    // Negative means "not ended yet". Real time starts at 0 and grows, so the body can't store
    // such a value itself; the loop and both branches below rely on that.
    double endedAt = -1;
    // Everything the body needs comes in as a parameter, which the coroutine's frame copies.
    // Captures would stay in the lambda object, and a sequence resumed after that object is gone
    // would read dead memory.
    auto body = [](bool real, double wait, Engine* e, double* out) -> Task {
        if (real)
            co_await RealSeconds{wait};
        else
            co_await Seconds{wait};
        *out = e->time().realTime();
    };
    TaskHandle h = host->startSequence(body(tc.real, tc.wait, &engine, &endedAt));
    ASSERT_TRUE(h.valid());
    const double frameStep = 1.0 / 60;
    while (engine.time().realTime() < tc.runFor && endedAt < 0) engine.frame(frameStep);
    if (tc.expectReal < 0) {
        EXPECT_LT(endedAt, 0) << "the wait must not end";
        EXPECT_TRUE(host->sequenceRunning(h));
    } else {
        ASSERT_GE(endedAt, 0) << "the wait never ended";
        // The small margin is for rounding in the summed frame times only; ending a whole frame
        // early still fails.
        EXPECT_GE(endedAt, tc.expectReal - 1e-6) << "ended early";
        // A wait can end only when a frame runs, so it may be up to one frame late; the second
        // frame absorbs rounding. For an expected 0.5 the accepted range is about 0.5 to 0.533.
        EXPECT_LE(endedAt, tc.expectReal + 2 * frameStep) << "ended late";
        EXPECT_FALSE(host->sequenceRunning(h));
    }
}

// For scaled waits expectReal is wait / scale: 1 / 2 = 0.5 and 1 / 0.01 = 100, the latter with a
// runFor of 110 to leave room. At scale 0 game time stands still, so there is no end and -1 is
// given. The real waits expect 1.0 at every scale.
INSTANTIATE_TEST_SUITE_P(Sequence, SequenceTimedWait,
                         ::testing::Values(TimedCase{"scaled_scale1", false, 1.f, 1.0, 1.0, 5},
                                           TimedCase{"scaled_scale2", false, 2.f, 1.0, 0.5, 5},
                                           TimedCase{"scaled_scale_0_01", false, 0.01f, 1.0, 100.0, 110},
                                           TimedCase{"scaled_scale0_never", false, 0.f, 1.0, -1, 200},
                                           TimedCase{"real_scale1", true, 1.f, 1.0, 1.0, 5},
                                           TimedCase{"real_scale_0_01", true, 0.01f, 1.0, 1.0, 5},
                                           TimedCase{"real_scale0", true, 0.f, 1.0, 1.0, 5},
                                           TimedCase{"real_scale2", true, 2.f, 1.0, 1.0, 5}),
                         [](const auto& test) { return std::string(test.param.label); });

// Two sequences start together at real time 0 with the scale at 0. During the 30 seconds the real
// wait ends near 1.0 while the scaled one gains nothing. It then still needs its full game second,
// which puts its end near 30 + 1 = 31.
TEST_F(SequenceTest, ScaleZeroFreezesScaledWaitsWhileRealWaitsEndOnTime) {
    engine.time().setTimeScale(0);
    double scaledEnd = -1, realEnd = -1;
    auto scaled = [](Engine* e, double* out) -> Task {
        co_await Seconds{1};
        *out = e->time().realTime();
    };
    auto real = [](Engine* e, double* out) -> Task {
        co_await RealSeconds{1};
        *out = e->time().realTime();
    };
    host->startSequence(scaled(&engine, &scaledEnd));
    host->startSequence(real(&engine, &realEnd));
    engine.run(30);
    EXPECT_NEAR(realEnd, 1.0, 2.0 / 60);
    EXPECT_LT(scaledEnd, 0);
    engine.time().setTimeScale(1);
    // A tenth of a second more than the remaining wait, so the end falls inside this run.
    engine.run(1.1);
    EXPECT_NEAR(scaledEnd, 31.0, 2.0 / 60) << "resumes once game time moves again";
}

// ---- which frame a wait ends in ----

struct FrameCase {
    const char* label;
    // Builds the sequence on demand. The cases are created before any fixture exists, so the
    // journal and engine can only be handed over when the test runs.
    std::function<Task(Journal*, Engine*)> make;
    int frameOffset;  // frames after the one in which the sequence started
};

class SequenceFrameWait : public SequenceTest, public ::testing::WithParamInterface<FrameCase> {};

// Two steps bring the engine to frame 2, so the update hook starts the sequence in frame 3 and the
// end is looked for at 3 + frameOffset. A wait of three frames, for example, must write "w:end@6".
TEST_P(SequenceFrameWait, StartedInUpdateEndsInTheExpectedFrame) {
    steps(2);
    bool started = false;
    host->on("update", [&](Recorder& self) {
        // The hook is called in each later frame too; without this check every one of them would
        // start another sequence.
        if (started) return;
        started = true;
        // The body runs up to its wait inside this call, hence the begin line in frame 3.
        self.startSequence(GetParam().make(&journal, &engine));
    });
    // Covers frames 3 to 7; the latest end expected by a case is in frame 6.
    steps(5);
    EXPECT_EQ(countOf(journal, "w:begin@3"), 1);
    std::string end = "w:end@" + std::to_string(3 + GetParam().frameOffset);
    EXPECT_EQ(countOf(journal, end), 1) << ::testing::PrintToString(journal);
}

// Zero and negative times still cost one frame, just like NextFrame, so a loop around such a wait
// can't spin within a single frame. EndOfFrame and a condition that already holds end in the
// starting frame, offset 0.
INSTANTIATE_TEST_SUITE_P(
    Sequence, SequenceFrameWait,
    ::testing::Values(
        FrameCase{"next_frame", [](Journal* j, Engine* e) { return awaitOnce(NextFrame{}, j, "w", e); }, 1},
        FrameCase{"seconds_zero", [](Journal* j, Engine* e) { return awaitOnce(Seconds{0}, j, "w", e); }, 1},
        FrameCase{"seconds_negative", [](Journal* j, Engine* e) { return awaitOnce(Seconds{-1}, j, "w", e); },
                  1},
        FrameCase{"real_seconds_zero",
                  [](Journal* j, Engine* e) { return awaitOnce(RealSeconds{0}, j, "w", e); }, 1},
        FrameCase{"seconds_one_frame",
                  [](Journal* j, Engine* e) { return awaitOnce(Seconds{1.0 / 60}, j, "w", e); }, 1},
        FrameCase{"seconds_three_frames",
                  [](Journal* j, Engine* e) { return awaitOnce(Seconds{3.0 / 60}, j, "w", e); }, 3},
        FrameCase{"end_of_frame", [](Journal* j, Engine* e) { return awaitOnce(EndOfFrame{}, j, "w", e); },
                  0},
        FrameCase{"until_already_true",
                  [](Journal* j, Engine* e) { return awaitOnce(Until{[] { return true; }}, j, "w", e); }, 0}),
    [](const auto& test) { return std::string(test.param.label); });

// Started after frame 4 is over and before frame 5 begins. EndOfFrame therefore ends in frame 5,
// although the same wait started from an update hook ends in its own frame: the end of frame 4 has
// already passed.
TEST_F(SequenceTest, StartedBetweenFramesNextFrameAndZeroWaitsEndInTheNextFrame) {
    steps(4);
    host->startSequence(awaitOnce(NextFrame{}, &journal, "next", &engine));
    host->startSequence(awaitOnce(Seconds{0}, &journal, "zero", &engine));
    host->startSequence(awaitOnce(EndOfFrame{}, &journal, "eof", &engine));
    EXPECT_EQ(countOf(journal, "next:begin@4"), 1) << "runs at once up to its first wait";
    step();
    EXPECT_EQ(countOf(journal, "next:end@5"), 1);
    EXPECT_EQ(countOf(journal, "zero:end@5"), 1);
    EXPECT_EQ(countOf(journal, "eof:end@5"), 1);
}

// Pins where in the frame these waits are resumed: after the components' update and before their
// lateUpdate. Code in either hook may depend on that order.
TEST_F(SequenceTest, NextFrameResumesAfterUpdateAndBeforeLateUpdate) {
    step();
    host->startSequence(awaitOnce(NextFrame{}, &journal, "w", &engine));
    // Cleared after the start, so "w:begin@1" and the lines of frame 1 are gone and the comparison
    // covers frame 2 alone.
    journal.clear();
    step();
    EXPECT_EQ(journal, (Strings{"frame:2", "host:update", "w:end@2", "host:lateUpdate"}));
}

// The second object is created after the host and its hooks run after the host's. Seeing "w:end@3"
// behind "late:lateUpdate" shows that the wait lasts until every object's lateUpdate is done, not
// just the owner's.
TEST_F(SequenceTest, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
    Recorder& late = rec(engine.createObject("Late"), "late");
    steps(2);
    host->on("update", [&](Recorder& self) {
        self.startSequence(awaitOnce(EndOfFrame{}, &journal, "w", &engine));
        // Takes the hook off again, so a later update would not start a second sequence.
        self.on("update", nullptr);
    });
    journal.clear();
    step();
    (void)late;
    EXPECT_EQ(journal, (Strings{"frame:3", "host:update", "w:begin@3", "late:update", "host:lateUpdate",
                                "late:lateUpdate", "w:end@3"}));
}

// The second EndOfFrame begins while frame 2's end-of-frame waits are being resumed. It must be
// held over to frame 3; if it were served in the same round, a loop over EndOfFrame would never
// let the frame finish.
TEST_F(SequenceTest, EndOfFrameAwaitedTwiceEndsInConsecutiveFrames) {
    step();
    auto body = [](Journal* j, Engine* e) -> Task {
        co_await EndOfFrame{};
        j->push_back("first" + at(e));
        co_await EndOfFrame{};
        j->push_back("second" + at(e));
    };
    host->startSequence(body(&journal, &engine));
    steps(3);
    EXPECT_EQ(countOf(journal, "first@2"), 1);
    EXPECT_EQ(countOf(journal, "second@3"), 1);
}

// ---- Until ----

struct UntilCase {
    const char* label;
    const char* setIn;  // "between" (before frame 5), "update" or "lateUpdate" (of frame 5)
    // 6 for lateUpdate: by then the condition has already been tested in frame 5, so the change is
    // first seen one frame later.
    int expectedFrame;
};

class SequenceUntil : public SequenceTest, public ::testing::WithParamInterface<UntilCase> {};

// Frame 1 runs before the start, and frames 2 to 4 pass with the condition false. The flag is then
// set before or during frame 5, and two more steps cover both possible end frames, 5 and 6.
TEST_P(SequenceUntil, ResumesTheFirstFrameTheConditionHolds) {
    bool flag = false;
    int checks = 0;
    step();
    host->startSequence(awaitOnce(Until{[&] {
                                      ++checks;
                                      return flag;
                                  }},
                                  &journal, "w", &engine));
    steps(3);
    // A lower bound only, so extra checks, such as one at the start, are allowed.
    EXPECT_GE(checks, 3) << "checked every frame";
    for (auto& l : journal) EXPECT_FALSE(l.starts_with("w:end")) << l;
    // Apart from "between", this text is also the name of the host's hook that sets the flag, so a
    // new case has to use a hook name the Recorder calls.
    std::string setIn = GetParam().setIn;
    if (setIn == "between")
        flag = true;
    else
        host->on(setIn, [&](Recorder&) { flag = true; });
    steps(2);
    std::string expected = "w:end@" + std::to_string(GetParam().expectedFrame);
    // The frame is part of the text looked for, so ending a frame too early fails just as ending
    // too late does.
    EXPECT_EQ(countOf(journal, expected), 1) << ::testing::PrintToString(journal);
}

INSTANTIATE_TEST_SUITE_P(Sequence, SequenceUntil,
                         ::testing::Values(UntilCase{"set_between_frames", "between", 5},
                                           UntilCase{"set_in_update", "update", 5},
                                           UntilCase{"set_in_late_update", "lateUpdate", 6}),
                         [](const auto& test) { return std::string(test.param.label); });

// ---- awaiting another sequence ----

Task subSequence(Journal* j, Engine* e, int* guards, double wait) {
    // Counts into the same number as the parent's guard: 2 while a child waits inside its parent,
    // 1 between children, 0 once both frames are gone.
    Guard g(guards);
    j->push_back("sub:begin" + at(e));
    co_await Seconds{wait};
    j->push_back("sub:end" + at(e));
}

// Awaits one child that takes half a second and one with a zero wait. Started after frame 1, the
// first child ends in frame 31, the second begins in that same frame and ends in frame 32, and so
// does the parent.
Task parentSequence(Journal* j, Engine* e, int* guards) {
    Guard g(guards);
    j->push_back("parent:begin" + at(e));
    co_await subSequence(j, e, guards, 0.5);
    j->push_back("parent:after" + at(e));
    co_await subSequence(j, e, guards, 0);
    j->push_back("parent:end" + at(e));
}

TEST_F(SequenceTest, AwaitingASubSequenceContinuesRightAfterItEnds) {
    int guards = 0;
    step();
    TaskHandle h = host->startSequence(parentSequence(&journal, &engine, &guards));
    EXPECT_EQ(guards, 2) << "the sub-sequence runs at once, inside the parent";
    engine.run(2);
    // Keeps only the two sequences' lines and cuts off the frame stamps. This part checks the
    // order alone; the frame is checked separately below.
    Strings seq;
    for (auto& l : journal)
        if (l.starts_with("sub:") || l.starts_with("parent:")) seq.push_back(l.substr(0, l.find('@')));
    EXPECT_EQ(seq, (Strings{"parent:begin", "sub:begin", "sub:end", "parent:after", "sub:begin", "sub:end",
                            "parent:end"}));
    int subEnd = indexOf(journal, "sub:end@31");  // 0.5 s at 60 fps after frame 1
    // Has to stop the test here: with -1 the index below would wrap round to 0 and compare the
    // wrong line.
    ASSERT_GE(subEnd, 0) << ::testing::PrintToString(journal);
    // The very next journal line, so no hook and no other frame came between the child's end and
    // the parent going on.
    EXPECT_EQ(journal[static_cast<std::size_t>(subEnd) + 1], "parent:after@31");
    EXPECT_EQ(guards, 0);
    EXPECT_FALSE(host->sequenceRunning(h));
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

TEST_F(SequenceTest, SubSequenceWithoutWaitsCompletesInline) {
    auto inner = [](Journal* j) -> Task {
        j->push_back("inner");
        // Makes this lambda a coroutine although it awaits nothing. Without it, it would be an
        // ordinary function that reaches its end without returning a Task.
        co_return;
    };
    auto outer = [inner](Journal* j) -> Task {
        co_await inner(j);
        j->push_back("outer");
    };
    host->startSequence(outer(&journal));
    // The whole journal without a single step: both levels ran to their end inside startSequence,
    // after the two lines left by SetUp.
    EXPECT_EQ(journal, (Strings{"host:awake", "host:onEnable", "inner", "outer"}));
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

TEST_F(SequenceTest, ErrorInSubSequenceReachesTheParent) {
    auto inner = [](Journal* j) -> Task {
        co_await NextFrame{};
        j->push_back("inner");
        // Thrown after a wait, when the body is no longer running inside the parent's first call.
        // The error has to be kept and thrown again from the parent's co_await for the handler
        // below to see it.
        throw std::runtime_error("inner failed");
    };
    auto outer = [inner](Journal* j) -> Task {
        try {
            co_await inner(j);
        } catch (const std::exception& e) {
            j->push_back(std::string("caught:") + e.what());
        }
        // C++ allows no co_await inside a catch block, so the wait comes after it. It shows that
        // the parent can still be suspended and resumed after handling a child's error.
        co_await NextFrame{};
        j->push_back("outer:end");
    };
    host->startSequence(outer(&journal));
    steps(3);
    EXPECT_GE(indexOf(journal, "caught:inner failed"), 0);
    EXPECT_GE(indexOf(journal, "outer:end"), 0);
    EXPECT_FALSE(engine.log().contains("inner failed")) << "caught, so not logged";
}

// ---- handles ----

TEST_F(SequenceTest, StopSequenceEndsOneAndSequenceRunningReportsIt) {
    // One counter for each sequence, so the checks can tell which frame ended.
    int guardsA = 0, guardsB = 0;
    TaskHandle a = host->startSequence(awaitOnce(Seconds{1}, &journal, "a", &engine, &guardsA));
    TaskHandle b = host->startSequence(awaitOnce(Seconds{1}, &journal, "b", &engine, &guardsB));
    EXPECT_TRUE(host->sequenceRunning(a));
    EXPECT_TRUE(host->sequenceRunning(b));
    EXPECT_EQ(engine.scheduler().liveSequences(), 2u);
    host->stopSequence(a);
    EXPECT_FALSE(host->sequenceRunning(a));
    EXPECT_TRUE(host->sequenceRunning(b));
    EXPECT_EQ(guardsA, 0) << "the stopped sequence's frame ends at once";
    EXPECT_EQ(guardsB, 1);
    host->stopSequence(a);  // again: harmless
    engine.run(1.1);
    EXPECT_EQ(countOf(journal, "a:end@" + std::to_string(engine.time().frameCount())), 0);
    // Gathers the end lines of all frames with their stamps removed. A single "b:end" proves that
    // the stopped sequence went on in no frame at all.
    Strings ends;
    for (auto& l : journal)
        if (l.find(":end@") != std::string::npos) ends.push_back(l.substr(0, l.find('@')));
    EXPECT_EQ(ends, (Strings{"b:end"}));
    EXPECT_FALSE(host->sequenceRunning(b)) << "ended on its own";
    EXPECT_EQ(guardsB, 0);
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

// The first sequence ends in frame 1, which frees its place before the second one starts. Its
// handle must stay dead from then on: asking with it reports false, and stopping with it leaves
// the new sequence running.
TEST_F(SequenceTest, StaleHandleDoesNotReachANewSequenceInTheSameSlot) {
    TaskHandle old = host->startSequence(awaitOnce(NextFrame{}, &journal, "old", &engine));
    step();
    EXPECT_FALSE(host->sequenceRunning(old));
    TaskHandle fresh = host->startSequence(awaitOnce(Seconds{1}, &journal, "fresh", &engine));
    EXPECT_TRUE(host->sequenceRunning(fresh));
    EXPECT_FALSE(host->sequenceRunning(old));
    host->stopSequence(old);
    EXPECT_TRUE(host->sequenceRunning(fresh));
    // A default-made handle names no sequence; both asking and stopping must accept it quietly.
    EXPECT_FALSE(host->sequenceRunning(TaskHandle{}));
    host->stopSequence(TaskHandle{});
}

// The body is over before startSequence returns, so the caller gets its handle too late to find
// anything running. Callers must not take a returned handle as a sign that the sequence is alive.
TEST_F(SequenceTest, SequenceEndingInItsFirstRunReturnsAHandleThatIsNotRunning) {
    auto body = [](Journal* j) -> Task {
        j->push_back("ran");
        co_return;
    };
    TaskHandle h = host->startSequence(body(&journal));
    EXPECT_FALSE(host->sequenceRunning(h));
    EXPECT_GE(indexOf(journal, "ran"), 0);
}

// ---- sequences stop with their object ----

struct StopCase {
    const char* label;
    std::function<void(Engine&, Object& parent, Object& self, Recorder& r)> act;
    // False when the sequence must survive the act; then both frames have to be alive a frame
    // later.
    bool stops;
    // False where destroy() is used, because a destroyed object goes only at the end of the next
    // frame; the test then checks after one more step.
    bool immediately;  // stops before the next frame
};

class SequenceStops : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

// Brings a sequence to where it waits inside a sub-sequence, applies the case's act and checks
// that both frames end, at once or after a step. Then it switches everything on again and runs a
// second to see that nothing resumes.
TEST_P(SequenceStops, WithTheObjectOrAParent) {
    const StopCase& tc = GetParam();
    Object& parent = engine.createObject("Parent");
    Object& self = engine.createObject("Self", &parent);
    Recorder& r = rec(self, "r");
    rec(self, "sibling");
    int guards = 0;
    step();
    auto body = [](Journal* j, Engine* e, int* g) -> Task {
        Guard guard(g);
        co_await NextFrame{};
        j->push_back("seq:tick");
        // Far longer than the test runs, so the frames can't end by themselves and "seq:after"
        // could only come from a wrong resume.
        co_await subSequence(j, e, g, 100);
        j->push_back("seq:after");
    };
    TaskHandle h = r.startSequence(body(&journal, &engine, &guards));
    step();
    ASSERT_EQ(guards, 2) << "parent and sub-sequence frames alive";
    // Taken before the act, since it may destroy any of the three. Afterwards the plain references
    // may dangle, and only these can tell whether the target still exists.
    Ref<Object> parentRef(&parent), selfRef(&self);
    Ref<Recorder> rRef(&r);
    tc.act(engine, parent, self, r);
    if (tc.immediately) {
        EXPECT_EQ(guards, 0);
        EXPECT_FALSE(engine.scheduler().running(h));
    }
    step();
    if (tc.stops) {
        EXPECT_EQ(guards, 0) << "the coroutine frames really ended";
        EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
        EXPECT_FALSE(engine.scheduler().running(h));
    } else {
        EXPECT_EQ(guards, 2);
        EXPECT_TRUE(engine.scheduler().running(h));
    }
    // Coming back does not resume a stopped sequence.
    if (parentRef) parentRef->setActive(true);
    if (selfRef) selfRef->setActive(true);
    if (rRef) rRef->setEnabled(true);
    engine.run(1);
    EXPECT_EQ(countOf(journal, "seq:after"), 0);
    // In the case that keeps running, the sequence still waits here. Its frames have to end with
    // the scene's objects, while the local counter they write to still exists.
    engine.destroySceneObjects();
    EXPECT_EQ(guards, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, SequenceStops,
    ::testing::Values(
        StopCase{"deactivate_object", [](Engine&, Object&, Object& s, Recorder&) { s.setActive(false); },
                 true, true},
        StopCase{"deactivate_parent", [](Engine&, Object& p, Object&, Recorder&) { p.setActive(false); },
                 true, true},
        StopCase{"reparent_under_inactive",
                 [](Engine& e, Object&, Object& s, Recorder&) {
                     // The new parent is switched off before the object moves under it, so it is
                     // the move alone that makes the object inactive.
                     Object& holder = e.createObject("Holder");
                     holder.setActive(false);
                     s.setParent(&holder);
                 },
                 true, true},
        StopCase{"destroy_object", [](Engine& e, Object&, Object& s, Recorder&) { e.destroy(s); }, true,
                 false},
        StopCase{"destroy_parent", [](Engine& e, Object& p, Object&, Recorder&) { e.destroy(p); }, true,
                 false},
        StopCase{"destroy_component", [](Engine& e, Object&, Object&, Recorder& r) { e.destroy(r); }, true,
                 false},
        StopCase{"stop_all", [](Engine&, Object&, Object&, Recorder& r) { r.stopAllSequences(); }, true,
                 true},
        StopCase{"scene_objects_destroyed",
                 [](Engine& e, Object&, Object&, Recorder&) { e.destroySceneObjects(); }, true, true},
        StopCase{"disable_component_keeps_running",
                 [](Engine&, Object&, Object&, Recorder& r) { r.setEnabled(false); }, false, false}),
    [](const auto& test) { return std::string(test.param.label); });

// ---- a sequence stopping itself ----

struct SelfStopCase {
    const char* label;
    // Runs inside the sequence on its second segment; `h` is the sequence's own handle.
    std::function<Task(Recorder* r, TaskHandle* h, Journal* j, Engine* e, int* guards)> make;
};

Task thenAwaitLong(Journal* j, Engine* e, int* guards) {
    Guard g(guards);
    // Shorter than the 12 seconds the test runs at the end, so a sequence wrongly left alive would
    // get to write "after".
    co_await Seconds{10};
    j->push_back("after");
    (void)e;
}

class SequenceSelfStop : public SequenceTest, public ::testing::WithParamInterface<SelfStopCase> {};

// Every case stops its own sequence from inside. The body then goes on to its next wait or its
// end, and its frame must be gone after that. The late reactivation and long run check that
// nothing was left behind to resume.
TEST_P(SequenceSelfStop, DoesNotCrashAndTheFrameEnds) {
    int guards = 0;
    TaskHandle handle;
    // A child of the host, so that a case can also switch off the parent of its own object.
    Object& child = engine.createObject("Child", hostObject);
    Recorder& r = rec(child, "r");
    step();
    // The body runs up to its first wait before `handle` is assigned. A case that reads *h must
    // therefore wait at least once first, or it would see the empty handle.
    handle = r.startSequence(GetParam().make(&r, &handle, &journal, &engine, &guards));
    ASSERT_TRUE(handle.valid());
    // One case destroys the child, so it is reached only through this reference after the steps.
    Ref<Object> childRef(&child);
    // Frames 2 to 4. The slowest case waits 0.05 seconds, three frames of 1/60, and so reaches its
    // stopping point in the last of them; a longer first wait would need more steps.
    steps(3);
    EXPECT_EQ(guards, 0);
    EXPECT_FALSE(engine.scheduler().running(handle));
    EXPECT_EQ(countOf(journal, "after"), 0);
    // Without this, a body that never got as far as stopping itself could pass the other checks.
    EXPECT_GE(indexOf(journal, "stopping"), 0) << "the sequence reached its stopping point";
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
    hostObject->setActive(true);
    if (childRef) childRef->setActive(true);
    engine.run(12);
    EXPECT_EQ(countOf(journal, "after"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, SequenceSelfStop,
    ::testing::Values(SelfStopCase{"stop_own_handle_then_wait",
                                   [](Recorder* r, TaskHandle* h, Journal* j, Engine*, int* g) -> Task {
                                       Guard guard(g);
                                       co_await NextFrame{};
                                       j->push_back("stopping");
                                       r->stopSequence(*h);
                                       // The handle reports the stop at once, although the body it
                                       // belongs to is still executing.
                                       EXPECT_FALSE(r->sequenceRunning(*h));
                                       // A coroutine may be destroyed only while it is suspended,
                                       // so after stopping itself it has to reach this point
                                       // before its frame can go. The wait must not bring it back.
                                       co_await Seconds{1};
                                       j->push_back("after");
                                   }},
                      SelfStopCase{"stop_all_then_wait",
                                   [](Recorder* r, TaskHandle*, Journal* j, Engine*, int* g) -> Task {
                                       Guard guard(g);
                                       co_await NextFrame{};
                                       j->push_back("stopping");
                                       // Includes the sequence that makes the call.
                                       r->stopAllSequences();
                                       co_await NextFrame{};
                                       j->push_back("after");
                                   }},
                      SelfStopCase{"deactivate_own_object_then_wait",
                                   [](Recorder* r, TaskHandle*, Journal* j, Engine*, int* g) -> Task {
                                       Guard guard(g);
                                       co_await Seconds{0.05};
                                       j->push_back("stopping");
                                       r->object().setActive(false);
                                       // Awaited by a sequence that has already been stopped; it
                                       // must not be resumed at the end of this frame.
                                       co_await EndOfFrame{};
                                       j->push_back("after");
                                   }},
                      SelfStopCase{"deactivate_parent_then_wait_until",
                                   [](Recorder* r, TaskHandle*, Journal* j, Engine*, int* g) -> Task {
                                       Guard guard(g);
                                       co_await NextFrame{};
                                       j->push_back("stopping");
                                       r->object().parent()->setActive(false);
                                       // Never true, so if this wait were taken up in spite of the
                                       // stop, the frame would stay alive and the guard count
                                       // would show it.
                                       co_await Until{[] { return false; }};
                                       j->push_back("after");
                                   }},
                      SelfStopCase{"deactivate_then_return",
                                   [](Recorder* r, TaskHandle*, Journal* j, Engine*, int* g) -> Task {
                                       Guard guard(g);
                                       co_await NextFrame{};
                                       j->push_back("stopping");
                                       // Stopped and then finished without another wait. The two
                                       // endings meet here, and the frame must end exactly once:
                                       // twice would take the guard count below zero.
                                       r->object().setActive(false);
                                   }},
                      SelfStopCase{"deactivate_then_await_sub_sequence",
                                   [](Recorder* r, TaskHandle*, Journal* j, Engine* e, int* g) -> Task {
                                       Guard guard(g);
                                       co_await NextFrame{};
                                       j->push_back("stopping");
                                       r->object().setActive(false);
                                       // The child counts into the same guard number, so a frame
                                       // left over from either level would show.
                                       co_await thenAwaitLong(j, e, g);
                                       j->push_back("after");
                                   }},
                      SelfStopCase{"deactivate_inside_sub_sequence",
                                   [](Recorder* r, TaskHandle*, Journal* j, Engine* e, int* g) -> Task {
                                       Guard guard(g);
                                       auto inner = [](Recorder* r2, Journal* j2, int* g2) -> Task {
                                           Guard guard2(g2);
                                           co_await NextFrame{};
                                           j2->push_back("stopping");
                                           // The stop comes from the inner level while the outer
                                           // one sits in its co_await. Both frames have to end,
                                           // and neither "after" may be written.
                                           r2->object().setActive(false);
                                           co_await NextFrame{};
                                           j2->push_back("after");
                                       };
                                       co_await inner(r, j, g);
                                       j->push_back("after");
                                       (void)e;
                                   }},
                      SelfStopCase{"deactivate_then_throw",
                                   [](Recorder* r, TaskHandle*, Journal* j, Engine*, int* g) -> Task {
                                       Guard guard(g);
                                       co_await NextFrame{};
                                       j->push_back("stopping");
                                       r->object().setActive(false);
                                       // The error leaves a body that has already been stopped.
                                       // The frame must still end, and the exception must not
                                       // escape from the engine's step.
                                       throw std::runtime_error("after deactivation");
                                   }},
                      SelfStopCase{"destroy_own_object_then_wait",
                                   [](Recorder* r, TaskHandle*, Journal* j, Engine* e, int* g) -> Task {
                                       Guard guard(g);
                                       co_await NextFrame{};
                                       j->push_back("stopping");
                                       // Takes effect only at the end of the frame, so the wait
                                       // below begins while the object still exists and has to be
                                       // dropped together with it.
                                       e->destroy(r->object());
                                       co_await Seconds{1};
                                       j->push_back("after");
                                   }},
                      SelfStopCase{"stop_from_end_of_frame",
                                   [](Recorder* r, TaskHandle* h, Journal* j, Engine*, int* g) -> Task {
                                       Guard guard(g);
                                       co_await EndOfFrame{};
                                       j->push_back("stopping");
                                       // Stops the sequence while the end-of-frame waits are being
                                       // resumed; the next EndOfFrame must not be taken up again.
                                       r->stopSequence(*h);
                                       co_await EndOfFrame{};
                                       j->push_back("after");
                                   }}),
    [](const auto& test) { return std::string(test.param.label); });

// In frame 2 the body switches its object off, which stops it, and on again, which does not revive
// it. The new sequence starts in that same frame and ends in frame 3, while the old one never gets
// past its next wait.
TEST_F(SequenceTest, DeactivatingAndReactivatingItselfLetsANewSequenceRun) {
    step();
    auto body = [](Recorder* r, Journal* j) -> Task {
        co_await NextFrame{};
        r->object().setActive(false);
        r->object().setActive(true);
        // Accepted because the object is active again by now, even though the caller itself has
        // been stopped.
        r->startSequence(awaitOnce(NextFrame{}, j, "second", &r->engine()));
        co_await NextFrame{};
        j->push_back("first:after");
    };
    host->startSequence(body(host, &journal));
    steps(3);
    EXPECT_EQ(countOf(journal, "first:after"), 0);
    EXPECT_EQ(countOf(journal, "second:end@3"), 1) << ::testing::PrintToString(journal);
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

TEST_F(SequenceTest, SequenceWhoseOwnerIsDestroyedAtOnceWhileItRuns) {
    // Scene unloading tears objects down at once, even the owner of the sequence
    // that asked for it.
    int guards = 0;
    step();
    auto body = [](Engine* e, Journal* j, int* g) -> Task {
        Guard guard(g);
        co_await NextFrame{};
        j->push_back("unloading");
        // Unlike destroy(), this removes the objects before it returns, so the owner is gone while
        // the body still runs. From here on the body uses only the journal, engine and counter,
        // which belong to the test.
        e->destroySceneObjects();
        co_await NextFrame{};
        j->push_back("after");
    };
    host->startSequence(body(&engine, &journal, &guards));
    steps(3);
    EXPECT_GE(indexOf(journal, "unloading"), 0);
    EXPECT_EQ(countOf(journal, "after"), 0);
    EXPECT_EQ(guards, 0);
    EXPECT_EQ(engine.rootCount(), 0u);
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

// Stops another sequence when its own frame ends, as cleanup code in a sequence might.
struct StopOnExit {
    Component* owner;
    // Points at the handle instead of copying it, so the value is read when the frame ends. The
    // handle variable must outlive the sequence.
    TaskHandle* other;
    // Runs while the sequence's frame is being destroyed, so it calls back into the stopping code
    // before that has finished.
    ~StopOnExit() { owner->stopSequence(*other); }
};

// Four sequences stop in one call, and ending the third stops the second. Whichever way they are
// walked, b is either gone already or still to come when c ends; both must work, and none may be
// skipped or ended twice.
TEST_F(SequenceTest, SequenceWhoseCleanupStopsASiblingWhileAllAreStopped) {
    int guards = 0;
    TaskHandle b;
    auto plain = [](int* g) -> Task {
        Guard guard(g);
        co_await Seconds{100};
    };
    auto withCleanup = [](Component* owner, TaskHandle* other, int* g) -> Task {
        Guard guard(g);
        // Declared after the guard and so destroyed before it: b is stopped while c still counts
        // as alive.
        StopOnExit cleanup{owner, other};
        co_await Seconds{100};
    };
    host->startSequence(plain(&guards));                  // a
    // Assigned before c is started, so c's cleanup finds a real handle.
    b = host->startSequence(plain(&guards));              // b
    host->startSequence(withCleanup(host, &b, &guards));  // c: stops b as it ends
    host->startSequence(plain(&guards));                  // d
    ASSERT_EQ(guards, 4);
    hostObject->setActive(false);
    EXPECT_EQ(guards, 0) << "every sequence of the object stopped";
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

TEST_F(SequenceTest, OneSequenceStoppingAnotherThatWaits) {
    int guards = 0;
    TaskHandle victim = host->startSequence(awaitOnce(Seconds{5}, &journal, "victim", &engine, &guards));
    auto killer = [](Recorder* r, TaskHandle v) -> Task {
        co_await NextFrame{};
        r->stopSequence(v);
    };
    host->startSequence(killer(host, victim));
    // Two frames are far less than the victim's five seconds, so only the other sequence can have
    // ended it.
    steps(2);
    EXPECT_EQ(guards, 0);
    EXPECT_FALSE(host->sequenceRunning(victim));
}

// ---- errors ----

TEST_F(SequenceTest, ExceptionIsLoggedAndOtherSequencesGoOn) {
    // Goes up once in the starting call and once in each frame after that: 1 + 20 steps = 21.
    int ticks = 0;
    auto ticker = [](int* t) -> Task {
        for (;;) {
            ++*t;
            co_await NextFrame{};
        }
    };
    auto thrower = [](double wait) -> Task {
        co_await Seconds{wait};
        throw std::runtime_error("sequence went wrong");
    };
    auto throwsAtOnce = []() -> Task {
        throw MissingReference("reference to a destroyed object");
        // Never reached, but its presence makes the lambda a coroutine. Without it the exception
        // would be thrown by the call itself, before startSequence could deal with it.
        co_return;
    };
    TaskHandle t = host->startSequence(ticker(&ticks));
    TaskHandle bad = host->startSequence(thrower(0.1));
    TaskHandle badNow = host->startSequence(throwsAtOnce());
    // The body threw inside startSequence, yet the call returned normally, and the error is in the
    // log before any frame has run.
    EXPECT_FALSE(host->sequenceRunning(badNow));
    EXPECT_TRUE(engine.log().contains("reference to a destroyed object"));
    steps(20);
    EXPECT_TRUE(engine.log().contains("sequence went wrong"));
    EXPECT_TRUE(engine.log().contains("Host"));
    // The two checks above could be met by different lines. The loop asks for one error line that
    // holds both the message and the owner's name.
    bool found = false;
    for (auto& l : engine.log().lines())
        if (l.level == LogLevel::Error && l.text.find("sequence went wrong") != std::string::npos &&
            l.text.find("Host") != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << "the error line names the owner";
    EXPECT_FALSE(host->sequenceRunning(bad));
    EXPECT_TRUE(host->sequenceRunning(t));
    EXPECT_EQ(ticks, 21);
    // Only the ticker is left; both throwing sequences are gone.
    EXPECT_EQ(engine.scheduler().liveSequences(), 1u);
    EXPECT_EQ(hooksOf(journal, "host").back(), "lateUpdate") << "the component itself goes on";
}

class SequenceThrowingUntil : public SequenceTest, public ::testing::WithParamInterface<bool> {};

// The condition is called by the engine, not by the sequence's body, so its error has to be caught
// there as well. It ends the one sequence that waits on it, and its frame, while the host's other
// sequence goes on.
TEST_P(SequenceThrowingUntil, IsLoggedAndStopsOnlyThatSequence) {
    bool standardException = GetParam();
    int guards = 0;
    // Off at first, so the checks at the start and in the first frame pass and the error comes
    // from a later one.
    bool armed = false;
    host->startSequence(awaitOnce(Until{[&]() -> bool {
                                      if (armed && standardException)
                                          throw std::runtime_error("condition broke");
                                      // An int has no what() to report, so the log is expected to
                                      // say "unknown error" instead.
                                      if (armed) throw 3;
                                      return false;
                                  }},
                                  &journal, "w", &engine, &guards));
    TaskHandle other = host->startSequence(awaitOnce(Seconds{10}, &journal, "other", &engine));
    step();
    armed = true;
    step();
    EXPECT_EQ(errorCount(engine.log()), 1u);
    EXPECT_TRUE(engine.log().contains(standardException ? "condition broke" : "unknown error"));
    EXPECT_EQ(guards, 0);
    EXPECT_TRUE(host->sequenceRunning(other));
    // The count stays at one: the broken condition is not called again in later frames.
    steps(2);
    EXPECT_EQ(errorCount(engine.log()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sequence, SequenceThrowingUntil, ::testing::Bool(), [](const auto& test) {
    return test.param ? std::string("std_exception") : std::string("other_exception");
});

// ---- starting on an inactive object ----

struct InactiveCase {
    const char* label;
    // Picks which of the two is switched off. The child can't run sequences in either case, even
    // when only its parent is inactive.
    bool parentInactive;
};

class SequenceOnInactive : public EngineTest, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(SequenceOnInactive, LogsAnErrorAndReturnsAnInvalidHandle) {
    Object& parent = engine.createObject("Parent");
    Object& self = engine.createObject("Self", &parent);
    Recorder& r = rec(self, "r");
    (GetParam().parentInactive ? parent : self).setActive(false);
    int guards = 0;
    // Emptied so that the single error counted below can only come from the start.
    engine.log().clear();
    // Calling awaitOnce only makes the Task; its body waits for startSequence to run it. That is
    // why a refused start leaves no journal line and a guard count of 0.
    TaskHandle h = r.startSequence(awaitOnce(NextFrame{}, &journal, "w", &engine, &guards));
    EXPECT_FALSE(h.valid());
    EXPECT_FALSE(r.sequenceRunning(h));
    EXPECT_EQ(errorCount(engine.log()), 1u);
    // The message names the object by its path from the root, not just by its own name.
    EXPECT_TRUE(engine.log().contains("Parent/Self"));
    EXPECT_EQ(guards, 0) << "its body never ran";
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
    parent.setActive(true);
    self.setActive(true);
    steps(2);
    EXPECT_EQ(countOf(journal, "w:begin@0"), 0);
}

INSTANTIATE_TEST_SUITE_P(Sequence, SequenceOnInactive,
                         ::testing::Values(InactiveCase{"object_inactive", false},
                                           InactiveCase{"parent_inactive", true}),
                         [](const auto& test) { return std::string(test.param.label); });

// The hook is set while the object is inactive, because awake runs inside setActive(true). The
// object is then only partway through being activated, but a start from awake must already be
// accepted: the body begins in frame 0 and ends in frame 1.
TEST_F(SequenceTest, SequenceStartedInAwakeOfAnActivatingObjectRuns) {
    Object& o = inactive("O");
    Recorder& r = rec(o, "r");
    r.on("awake",
         [&](Recorder& self) { self.startSequence(awaitOnce(NextFrame{}, &journal, "w", &engine)); });
    o.setActive(true);
    EXPECT_EQ(countOf(journal, "w:begin@0"), 1);
    step();
    EXPECT_EQ(countOf(journal, "w:end@1"), 1);
}

}  // namespace
}  // namespace furrow::coretest
