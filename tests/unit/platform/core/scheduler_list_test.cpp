// The scheduler's list of what is waiting: owner, queue and time left on each clock.

#include <gtest/gtest.h>

#include "recorder.h"

namespace furrow::coretest {
namespace {

// Starts sequences and delayed calls, then compares the scheduler's list with what should still be
// waiting, both as ScheduledItem fields and as text from describe. SetUp makes one recorder
// component that owns the work, and one sequence is started without an owner to cover that case.
// The small coroutines each make a single wait of a different kind, so each shows up under its own
// queue. The expectations depend on list order: game-time entries come before real-time ones,
// whatever order they were started in.
class SchedulerListTest : public EngineTest {
protected:
    Object* hostObject = nullptr;
    Recorder* host = nullptr;
    void SetUp() override {
        hostObject = &engine.createObject("Host");
        host = &rec(*hostObject, "host");
    }
    std::vector<std::string> described() {
        std::vector<std::string> out;
        for (const ScheduledItem& item : engine.scheduler().list()) out.push_back(describe(item));
        return out;
    }
};

Task waitGame(double s) {
    co_await Seconds{s};
}
Task waitReal(double s) {
    co_await RealSeconds{s};
}
Task waitFrame() {
    co_await NextFrame{};
}
Task waitEnd() {
    co_await EndOfFrame{};
}
// The lambda captures the pointer, not the bool, so each check reads the caller's variable as it
// is at that moment.
Task waitFor(const bool* flag) {
    co_await Until{[flag] { return *flag; }};
}

TEST_F(SchedulerListTest, NamesTheOwnerAndWhatEachSequenceWaitsFor) {
    bool flag = false;
    // Half speed must not change the text below: a 1.5 s game-time wait is listed as 1.5 s, not as
    // the 3 real seconds it would take.
    engine.time().setTimeScale(0.5f);
    host->startSequence(waitReal(2));
    host->startSequence(waitGame(1.5));
    host->startSequence(waitFrame());
    host->startSequence(waitEnd());
    host->startSequence(waitFor(&flag));
    // A null owner is allowed; the entry is then described as belonging to the engine.
    engine.scheduler().start(waitGame(3), nullptr);

    std::vector<ScheduledItem> items = engine.scheduler().list();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].waitsIn, WaitQueue::ScaledTime);
    EXPECT_EQ(items[0].owner, host);
    EXPECT_EQ(items[1].waitsIn, WaitQueue::ScaledTime);
    EXPECT_EQ(items[1].owner, nullptr);
    EXPECT_EQ(items[2].waitsIn, WaitQueue::RealTime);
    EXPECT_EQ(items[3].waitsIn, WaitQueue::NextFrame);
    EXPECT_EQ(items[4].waitsIn, WaitQueue::EndOfFrame);
    EXPECT_EQ(items[5].waitsIn, WaitQueue::Condition);
    for (const ScheduledItem& item : items) EXPECT_EQ(item.kind, ScheduledItem::Kind::Sequence);

    const std::string seq = "sequence of " + host->describeForLog();
    EXPECT_EQ(described(), (std::vector<std::string>{
                               seq + ": 1.5 s of game time",
                               "sequence of engine: 3 s of game time",
                               seq + ": 2 real s",
                               seq + ": the next frame",
                               seq + ": the end of the frame",
                               seq + ": a condition",
                           }));
}

TEST_F(SchedulerListTest, TimeLeftFollowsEachClockAndEndedSequencesLeaveTheList) {
    engine.time().setTimeScale(0.5f);
    host->startSequence(waitGame(1));
    TaskHandle real = host->startSequence(waitReal(1));
    // Half a second of game time passes in one real second at half speed.
    engine.run(1.0);
    std::vector<ScheduledItem> items = engine.scheduler().list();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].waitsIn, WaitQueue::ScaledTime);
    EXPECT_NEAR(items[0].secondsLeft, 0.5, 0.02);
    EXPECT_FALSE(engine.scheduler().running(real));

    // The list is read with no frame in between, so a stopped sequence has to leave it at once.
    TaskHandle stopped = host->startSequence(waitFrame());
    host->stopSequence(stopped);
    EXPECT_EQ(engine.scheduler().list().size(), 1u);
    // At half speed 1.1 real seconds give 0.55 s of game time, just over the 0.5 s still left.
    engine.run(1.1);
    EXPECT_TRUE(engine.scheduler().list().empty());
}

TEST_F(SchedulerListTest, ListsDelayedCallsWithTheirNameAndInterval) {
    // The 0.25 is the first delay and the 2 is the repeat interval; an interval of 0 gives a call
    // with no "then every" part.
    engine.scheduler().call(host, "Blink", Clock::Real, 0.25, 2, [] {});
    engine.scheduler().call(host, "", Clock::Scaled, 1, 0, [] {});
    EXPECT_EQ(described(),
              (std::vector<std::string>{
                  "delayed call of " + host->describeForLog() + ": 1 s of game time",
                  "delayed call \"Blink\" of " + host->describeForLog() + ": 0.25 real s, then every 2 s",
              }));
    // A repeating call is listed again after it fires, with its next wait.
    engine.run(0.5);
    std::vector<ScheduledItem> items = engine.scheduler().list();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].callName, "Blink");
    // The call fires at 0.25 s and is next due at 2.25 s, so at 0.5 s it has 1.75 s left.
    EXPECT_NEAR(items[1].secondsLeft, 1.75, 0.02);
}

}  // namespace
}  // namespace furrow::coretest
