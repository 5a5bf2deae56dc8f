// Sequences awaiting sequences several levels deep: the order things happen in, errors
// passed up, and stopping while an inner one waits. Built in both hand-over forms of
// task.h (furrow_tests and furrow_scheduler_resume_tests).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "recorder.h"

namespace furrow::coretest {
namespace {

using Strings = std::vector<std::string>;

std::string at(Engine* e) {
    return "@" + std::to_string(e->time().frameCount());
}

// What one level of a nest of sequences does around awaiting the next level.
struct Level {
    bool waitFirst = false;  // a frame's wait before anything else
    bool throws = false;     // throws after its child instead of ending
    bool catches = false;    // catches what its child throws
    bool waitAfter = false;  // a frame's wait after its child
    bool longWaits = false;  // its waits last ten seconds instead of a frame
};

// Level i (written "i+1:...") awaits level i+1; the last level awaits nothing.
Task nested(std::vector<Level> levels, std::size_t i, Journal* j, Engine* e, int* guards) {
    Guard g(guards);
    const Level level = levels[i];
    const std::string n = std::to_string(i + 1);
    j->push_back(n + ":begin" + at(e));
    if (level.waitFirst && level.longWaits) co_await Seconds{10};
    if (level.waitFirst && !level.longWaits) co_await NextFrame{};
    if (i + 1 < levels.size()) {
        if (level.catches) {
            try {
                co_await nested(levels, i + 1, j, e, guards);
            } catch (const std::exception& ex) {
                j->push_back(n + ":caught " + ex.what() + at(e));
            }
        } else {
            co_await nested(levels, i + 1, j, e, guards);
        }
    }
    if (level.throws) throw std::runtime_error("level " + n + " failed");
    if (level.waitAfter && level.longWaits) co_await Seconds{10};
    if (level.waitAfter && !level.longWaits) co_await NextFrame{};
    j->push_back(n + ":end" + at(e));
}

// The lines written by the levels, leaving out the frames and the host's hooks.
Strings levelLines(const Journal& j) {
    Strings out;
    for (const auto& l : j)
        if (!l.empty() && l[0] >= '1' && l[0] <= '9') out.push_back(l);
    return out;
}

class HandoverTest : public EngineTest {
protected:
    Object* hostObject = nullptr;
    Recorder* host = nullptr;
    void SetUp() override {
        hostObject = &engine.createObject("Host");
        host = &rec(*hostObject, "host");
        step();  // frame 1
    }
};

struct NestCase {
    const char* label;
    std::vector<Level> levels;
    Strings expected;            // the levels' lines once every level has ended
    std::size_t liveAfterStart;  // sequences still running right after the start
    const char* logged;          // an error line the root's end writes, or nullptr
};

class SequenceNest : public HandoverTest, public ::testing::WithParamInterface<NestCase> {};

TEST_P(SequenceNest, RunsInOrderAndEveryFrameEnds) {
    const NestCase& tc = GetParam();
    int guards = 0;
    TaskHandle h = host->startSequence(nested(tc.levels, 0, &journal, &engine, &guards));
    EXPECT_EQ(engine.scheduler().liveSequences(), tc.liveAfterStart);
    steps(5);
    EXPECT_EQ(levelLines(journal), tc.expected);
    EXPECT_EQ(guards, 0) << "every level's frame ended";
    EXPECT_FALSE(host->sequenceRunning(h));
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
    if (tc.logged)
        EXPECT_TRUE(engine.log().contains(tc.logged));
    else
        EXPECT_EQ(errorCount(engine.log()), 0u);
}

Level waitsFirst() {
    Level l;
    l.waitFirst = true;
    return l;
}
Level waitsAfter() {
    Level l;
    l.waitAfter = true;
    return l;
}
Level longer(Level l) {
    l.longWaits = true;
    return l;
}
Level throwsAfter(bool wait) {
    Level l;
    l.waitFirst = wait;
    l.throws = true;
    return l;
}
Level catchesThenWaits(bool wait) {
    Level l;
    l.catches = true;
    l.waitAfter = wait;
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    Handover, SequenceNest,
    ::testing::Values(
        NestCase{"three_levels_none_waits",
                 {Level{}, Level{}, Level{}},
                 {"1:begin@1", "2:begin@1", "3:begin@1", "3:end@1", "2:end@1", "1:end@1"},
                 0,
                 nullptr},
        NestCase{"innermost_waits_then_all_end_in_its_frame",
                 {Level{}, Level{}, waitsFirst()},
                 {"1:begin@1", "2:begin@1", "3:begin@1", "3:end@2", "2:end@2", "1:end@2"},
                 1,
                 nullptr},
        NestCase{"each_level_waits_after_its_child",
                 {waitsAfter(), waitsAfter(), waitsFirst()},
                 {"1:begin@1", "2:begin@1", "3:begin@1", "3:end@2", "2:end@3", "1:end@4"},
                 1,
                 nullptr},
        NestCase{"middle_waits_then_its_child_ends_at_once",
                 {Level{}, waitsFirst(), Level{}},
                 {"1:begin@1", "2:begin@1", "3:begin@2", "3:end@2", "2:end@2", "1:end@2"},
                 1,
                 nullptr},
        NestCase{"error_at_once_caught_two_levels_up",
                 {catchesThenWaits(false), Level{}, throwsAfter(false)},
                 {"1:begin@1", "2:begin@1", "3:begin@1", "1:caught level 3 failed@1", "1:end@1"},
                 0,
                 nullptr},
        NestCase{"error_after_a_wait_caught_two_levels_up",
                 {catchesThenWaits(true), Level{}, throwsAfter(true)},
                 {"1:begin@1", "2:begin@1", "3:begin@1", "1:caught level 3 failed@2", "1:end@3"},
                 1,
                 nullptr},
        NestCase{"error_after_a_wait_caught_by_the_parent",
                 {Level{}, catchesThenWaits(false), throwsAfter(true)},
                 {"1:begin@1", "2:begin@1", "3:begin@1", "2:caught level 3 failed@2", "2:end@2", "1:end@2"},
                 1,
                 nullptr},
        NestCase{"error_after_a_wait_never_caught_stops_the_root",
                 {Level{}, Level{}, throwsAfter(true)},
                 {"1:begin@1", "2:begin@1", "3:begin@1"},
                 1,
                 "level 3 failed"}),
    [](const auto& test) { return std::string(test.param.label); });

// Where the stack stands in the caller.
[[gnu::noinline]] std::uintptr_t stackMark() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

TEST_F(HandoverTest, ALongRunOfSubSequencesThatEndAtOnceEndsInTheStartingCall) {
    struct Marks {
        int runs = 0;
        std::uintptr_t low = UINTPTR_MAX, high = 0;
    };
    auto once = [](Marks* m) -> Task {
        ++m->runs;
        const std::uintptr_t here = stackMark();
        m->low = std::min(m->low, here);
        m->high = std::max(m->high, here);
        co_return;
    };
    auto many = [once](Marks* m, int* after) -> Task {
        for (int i = 0; i < 2000; ++i) co_await once(m);
        ++*after;
    };
    Marks marks;
    int after = 0;
    host->startSequence(many(&marks, &after));
    EXPECT_EQ(marks.runs, 2000);
    EXPECT_EQ(after, 1) << "the parent went on once after each";
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
#if !FURROW_SYMMETRIC_TRANSFER
    // Each ends inside the call that started it and the parent goes on from there, so
    // each starts at the same depth; resumed from the sub-sequence's end as well, the
    // parent would sink one call deeper per sub-sequence. (With tail calls the depth is
    // the compiler's to keep: GCC without optimisation lets it grow.)
    EXPECT_LT(marks.high - marks.low, 1024u) << "the stack grew by " << (marks.high - marks.low) << " bytes";
#endif
}

TEST_F(HandoverTest, SubSequencesThatEachWaitAFrameEndOnePerFrame) {
    auto oneFrame = [](int* n) -> Task {
        co_await NextFrame{};
        ++*n;
    };
    auto loop = [oneFrame](int* n, int* after) -> Task {
        for (int i = 0; i < 50; ++i) co_await oneFrame(n);
        ++*after;
    };
    int n = 0, after = 0;
    host->startSequence(loop(&n, &after));
    steps(10);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(after, 0);
    steps(40);
    EXPECT_EQ(n, 50);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

// ---- stopping while an inner level waits ----

struct StopNestCase {
    const char* label;
    std::vector<Level> levels;  // the one that waits long is where it is stopped
    int alive;                  // levels whose frames live when it is stopped
    std::function<void(Engine&, Object& host, Recorder& r, TaskHandle h)> act;
};

class SequenceNestStops : public HandoverTest, public ::testing::WithParamInterface<StopNestCase> {};

TEST_P(SequenceNestStops, EveryLevelsFrameEndsAndNoneGoesOn) {
    const StopNestCase& tc = GetParam();
    Object& self = engine.createObject("Self", hostObject);
    Recorder& r = rec(self, "r");
    int guards = 0;
    TaskHandle h = r.startSequence(nested(tc.levels, 0, &journal, &engine, &guards));
    step();
    ASSERT_TRUE(r.sequenceRunning(h));
    ASSERT_EQ(guards, tc.alive);
    const Strings before = levelLines(journal);
    tc.act(engine, self, r, h);
    step();  // a destroyed object goes at the end of the frame
    EXPECT_EQ(guards, 0);
    EXPECT_FALSE(engine.scheduler().running(h));
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
    steps(4);
    EXPECT_EQ(levelLines(journal), before) << "no level went on";
    EXPECT_EQ(errorCount(engine.log()), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Handover, SequenceNestStops,
    ::testing::Values(StopNestCase{"owner_destroyed_while_the_innermost_waits",
                                   {Level{}, Level{}, longer(waitsFirst())},
                                   3,
                                   [](Engine& e, Object& o, Recorder&, TaskHandle) { e.destroy(o); }},
                      StopNestCase{"owner_destroyed_while_the_middle_waits_after_its_child",
                                   {Level{}, longer(waitsAfter()), waitsFirst()},
                                   2,
                                   [](Engine& e, Object& o, Recorder&, TaskHandle) { e.destroy(o); }},
                      StopNestCase{"owner_deactivated_while_the_innermost_waits",
                                   {Level{}, Level{}, longer(waitsFirst())},
                                   3,
                                   [](Engine&, Object& o, Recorder&, TaskHandle) { o.setActive(false); }},
                      StopNestCase{
                          "scene_objects_destroyed_while_the_innermost_waits",
                          {Level{}, Level{}, longer(waitsFirst())},
                          3,
                          [](Engine& e, Object&, Recorder&, TaskHandle) { e.destroySceneObjects(); }},
                      StopNestCase{"root_stopped_by_its_handle_while_the_innermost_waits",
                                   {Level{}, Level{}, longer(waitsFirst())},
                                   3,
                                   [](Engine&, Object&, Recorder& r, TaskHandle h) { r.stopSequence(h); }}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(HandoverTest, OwnerDestroyedFromTheInnermostLevelAfterAWait) {
    // The innermost level ends its own root while the levels above it sit in their awaits.
    auto inner = [](Engine* e, Object* self, Journal* j, int* g) -> Task {
        Guard guard(g);
        co_await NextFrame{};
        j->push_back("3:destroying");
        e->destroy(*self);
        co_await NextFrame{};
        j->push_back("3:end");
    };
    auto middle = [inner](Engine* e, Object* self, Journal* j, int* g) -> Task {
        Guard guard(g);
        co_await inner(e, self, j, g);
        j->push_back("2:end");
    };
    auto outer = [middle](Engine* e, Object* self, Journal* j, int* g) -> Task {
        Guard guard(g);
        co_await middle(e, self, j, g);
        j->push_back("1:end");
    };
    Object& self = engine.createObject("Self", hostObject);
    Recorder& r = rec(self, "r");
    int guards = 0;
    r.startSequence(outer(&engine, &self, &journal, &guards));
    EXPECT_EQ(guards, 3);
    steps(4);
    EXPECT_EQ(levelLines(journal), (Strings{"3:destroying"}));
    EXPECT_EQ(guards, 0);
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
}

}  // namespace
}  // namespace furrow::coretest
