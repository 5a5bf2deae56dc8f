// The scheduler with many sleepers: due sequences still wake on time and the
// count of live sequences stays right. No timing assertions.

#include <gtest/gtest.h>

#include "recorder.h"

namespace furrow::coretest {
namespace {

// Loads the scheduler with a large number of far-off waits and checks that the few short ones
// still resume on the expected frame. Each sleeper holds a Guard inside its coroutine frame, so
// the guard count drops when that frame is destroyed, whether the sequence ended or was stopped.
// The tests compare that count with the scheduler's own count of live sequences, which shows that
// stopped work is really released. Short waits write their tag and frame number into the journal,
// which the tests search afterwards.
Task sleeper(double seconds, bool real, int* guards) {
    Guard g(guards);
    if (real)
        co_await RealSeconds{seconds};
    else
        co_await Seconds{seconds};
}

// Waits once in the way kind selects, then logs the frame on which it resumed. The tag is taken by
// value so that it lives in the coroutine frame; the pointers must stay valid until the wait is
// over.
Task due(Journal* j, std::string tag, int kind, bool* flag, Engine* e) {
    switch (kind) {
        case 0:
            co_await Seconds{0.5};
            break;
        case 1:
            co_await RealSeconds{0.25};
            break;
        case 2:
            co_await NextFrame{};
            break;
        case 3:
            co_await Until{[flag] { return *flag; }};
            break;
        default:
            co_await EndOfFrame{};
            break;
    }
    j->push_back(tag + "@" + std::to_string(e->time().frameCount()));
}

class SequenceSchedulerScale : public EngineTest {};

TEST_F(SequenceSchedulerScale, HundredThousandSleepersAndAFewDueOnes) {
    constexpr int kHosts = 100, kPerHost = 1000, kSleepers = kHosts * kPerHost;
    std::vector<Recorder*> hosts;
    Object& root = engine.createObject("Sleepers");
    for (int i = 0; i < kHosts; ++i) {
        Recorder& r = rec(engine.createObject("H" + std::to_string(i), &root), "h" + std::to_string(i));
        r.recordFixed = false;
        hosts.push_back(&r);
    }
    // Created outside root, so neither switching off the sleepers' hosts nor destroying root
    // touches the due sequences.
    Recorder& dueHost = rec(engine.createObject("Due"), "due");
    int guards = 0;
    // Frame 1 runs before any sequence starts, so due frames count from 1: 0.5 s is 30 frames of
    // 1/60 s, which gives frame 31.
    step();
    // 7919 shares no factor with 100000, so the delays are all different and arrive out of order:
    // i = 1 adds 7919, i = 13 adds 2947. The product stays below 800 million and fits an int.
    for (int i = 0; i < kSleepers; ++i)
        hosts[static_cast<std::size_t>(i % kHosts)]->startSequence(
            sleeper(1e6 + (i * 7919) % 100000, i % 10 == 0, &guards));
    // No frame has run since the sleepers were started, so startSequence itself must run each one
    // up to its first wait.
    EXPECT_EQ(guards, kSleepers);
    bool flag = false;
    dueHost.startSequence(due(&journal, "seconds", 0, &flag, &engine));       // frame 1 + 30
    dueHost.startSequence(due(&journal, "real", 1, &flag, &engine));          // frame 1 + 15
    dueHost.startSequence(due(&journal, "next", 2, &flag, &engine));          // frame 2
    dueHost.startSequence(due(&journal, "until", 3, &flag, &engine));         // when flag is set
    dueHost.startSequence(due(&journal, "end_of_frame", 4, &flag, &engine));  // end of frame 2
    EXPECT_EQ(engine.scheduler().liveSequences(), static_cast<std::size_t>(kSleepers + 5));

    journal.clear();
    steps(10);  // frames 2..11
    EXPECT_GE(indexOf(journal, "next@2"), 0);
    EXPECT_GE(indexOf(journal, "end_of_frame@2"), 0);
    // Only the next-frame and end-of-frame waits are over by frame 11; the two timed ones and the
    // condition remain.
    EXPECT_EQ(engine.scheduler().liveSequences(), static_cast<std::size_t>(kSleepers + 3));
    flag = true;
    step();  // frame 12
    EXPECT_GE(indexOf(journal, "until@12"), 0);
    steps(30);  // to frame 42
    EXPECT_GE(indexOf(journal, "real@16"), 0) << ::testing::PrintToString(journal.size());
    EXPECT_GE(indexOf(journal, "seconds@31"), 0);
    EXPECT_EQ(engine.scheduler().liveSequences(), static_cast<std::size_t>(kSleepers));
    EXPECT_EQ(guards, kSleepers);

    // Stop nine tenths of the sleepers: stale heap entries pile up and get compacted.
    for (int i = 0; i < kHosts * 9 / 10; ++i) hosts[static_cast<std::size_t>(i)]->object().setActive(false);
    // 90 of the 100 hosts are now inactive, which leaves 10 x 1000 sleepers. Both counts are read
    // before another frame, so deactivating must end the sequences immediately.
    EXPECT_EQ(engine.scheduler().liveSequences(), static_cast<std::size_t>(kSleepers / 10));
    EXPECT_EQ(guards, kSleepers / 10);

    // Fresh due ones still wake on time among the survivors.
    std::int64_t now = engine.time().frameCount();
    dueHost.startSequence(due(&journal, "again", 0, &flag, &engine));
    dueHost.startSequence(due(&journal, "again_next", 2, &flag, &engine));
    // The 0.5 s wait is due 30 frames after now, so 31 steps leave one to spare.
    steps(31);
    EXPECT_GE(indexOf(journal, "again_next@" + std::to_string(now + 1)), 0);
    EXPECT_GE(indexOf(journal, "again@" + std::to_string(now + 30)), 0);
    EXPECT_EQ(engine.scheduler().liveSequences(), static_cast<std::size_t>(kSleepers / 10));

    // Reactivating does not bring stopped ones back; destroying ends the rest.
    for (int i = 0; i < kHosts; ++i) hosts[static_cast<std::size_t>(i)]->object().setActive(true);
    EXPECT_EQ(engine.scheduler().liveSequences(), static_cast<std::size_t>(kSleepers / 10));
    // Destroying the parent has to end the sleepers of its children too. They hold a pointer to
    // the local guards, so none may outlive this test body.
    engine.destroy(root);
    step();
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
    EXPECT_EQ(guards, 0);
}

TEST_F(SequenceSchedulerScale, ManyDelayedCallsAndSleepersOnOneComponent) {
    Recorder& host = rec(engine.createObject("Host"), "host");
    int guards = 0, fired = 0;
    constexpr int kCount = 20000;
    std::vector<TaskHandle> handles;
    for (int i = 0; i < kCount; ++i) {
        handles.push_back(host.startSequence(sleeper(1e5 + i, false, &guards)));
        host.callLater(Clock::Scaled, 1e5f, [&] { ++fired; });
    }
    // The only call due within the 0.2 s run below; the other 20000 are set 100000 s ahead.
    host.callLater(Clock::Scaled, 0.1f, [&] { ++fired; });
    EXPECT_EQ(engine.scheduler().pendingCalls(), static_cast<std::size_t>(kCount + 1));
    // Stops the even indices only, so the loop below expects exactly the odd handles to be running
    // still. The delayed calls are not affected.
    for (int i = 0; i < kCount; i += 2) host.stopSequence(handles[static_cast<std::size_t>(i)]);
    EXPECT_EQ(engine.scheduler().liveSequences(), static_cast<std::size_t>(kCount / 2));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(host.sequenceRunning(handles[static_cast<std::size_t>(i)]), i % 2 == 1) << i;
    engine.run(0.2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(engine.scheduler().pendingCalls(), static_cast<std::size_t>(kCount));
    // Destroys the component rather than its object; that alone must drop its calls as well as its
    // sequences.
    engine.destroy(host);
    step();
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
    EXPECT_EQ(engine.scheduler().liveSequences(), 0u);
    EXPECT_EQ(guards, 0);
}

}  // namespace
}  // namespace furrow::coretest
