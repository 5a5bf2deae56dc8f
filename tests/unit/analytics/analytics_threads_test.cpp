// The analytics service and its writer with the engine's threads on and off
// (EngineConfig::useThreads): the same events stored in the same order, reported in
// the same frames, and nothing lost when the game closes.
#include <gmock/gmock.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_folder.h"
#include "analytics_fixture.h"
#include "platform/sdk/analytics/event_writer.h"

namespace furrow::testing {
namespace {

using ::testing::ElementsAre;

// One setting of the engine's threads; the label ends up in the test's name.
struct ThreadMode {
    const char* label;
    bool threads;
};
const auto kModes = ::testing::Values(ThreadMode{"threads_on", true}, ThreadMode{"threads_off", false});
// Gives each instance a readable suffix, threads_on or threads_off, in place of an index.
std::string modeName(const ::testing::TestParamInfo<ThreadMode>& info) {
    return info.param.label;
}

// Threads of this process now, as the kernel counts them.
std::size_t processThreads() {
    // Linux lists one entry per live thread in this folder, so counting entries counts threads.
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// The save file as read from outside the game, without waiting for the writer.
std::vector<std::string> namesOnDisk(const std::filesystem::path& data) {
    std::string error;
    std::vector<StoredEvent> events;
    std::vector<std::string> names;
    auto table = EventTable::openToRead(Store::fileIn(data), error);
    // A file that cannot be opened reads as no events; the caller's comparison of names then
    // fails, not this helper.
    if (!table) return names;
    EXPECT_TRUE(table->readAll(events, error)) << error;
    for (auto& e : events) names.push_back(e.name);
    return names;
}

class AnalyticsThreadModes : public AnalyticsTest, public ::testing::WithParamInterface<ThreadMode> {
protected:
    // The order matters: the mode must be set before the base starts the engine, and the threads
    // counted before the engine can add its own.
    void SetUp() override {
        useThreads_ = GetParam().threads;
        threadsBefore_ = processThreads();
        AnalyticsTest::SetUp();
    }
    std::size_t threadsBefore_ = 0;
};

TEST_P(AnalyticsThreadModes, TheCheckReportsAfterItsDelayOnTheRealClock) {
    settings(0.5, true);
    // The callback must run on the thread that steps the frames, whichever thread did the waiting.
    const auto frameThread = std::this_thread::get_id();
    std::thread::id reportedOn;
    int reports = 0;
    LocalAnalytics& a = LocalAnalytics::of(engine());
    a.checkDependencies([&](AnalyticsStatus s) {
        EXPECT_EQ(s, AnalyticsStatus::Available);
        reportedOn = std::this_thread::get_id();
        ++reports;
    });
    // With the time scale at 0 game time stands still, so a report can come only if the delay
    // ignores the scale. At 0.45 s of the 0.5 s nothing is reported; 0.1 s more passes it.
    engine().time().setTimeScale(0);
    engine().run(0.45);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(a.checked());
    engine().run(0.1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reportedOn, frameThread);
}

TEST_P(AnalyticsThreadModes, AnUnavailableServiceStoresNothing) {
    settings(0.1, false);
    AnalyticsService& s = service();
    // One second is well past the 0.1 s check, so the event below meets a service already known to
    // be unavailable, not one still waiting.
    engine().run(1);
    EXPECT_EQ(s.dependencyStatus, AnalyticsStatus::UnavailableDisabled);
    press([&] { s.LogEvent("direct"); });
    EXPECT_TRUE(stored().empty());
}

TEST_P(AnalyticsThreadModes, TheEventsOfAFrameAreOnDiskInOrderAndReportedTheNextFrame) {
    AnalyticsService& s = readyService();
    LocalAnalytics& a = LocalAnalytics::of(engine());
    // The login event is stored during start-up, so it heads the expected list.
    std::vector<std::string> sent{"login"};
    {
        Engine::Running in(engine());
        for (int i = 0; i < 50; ++i) {
            sent.push_back("burst_" + std::to_string(i));
            EXPECT_TRUE(a.logEvent(sent.back()));
        }
    }
    // Logging an event only hands it over: no line says it was sent until a frame has run.
    EXPECT_FALSE(engine().log().contains("analytics: sent 'burst_0'"));
    engine().runFrames(1);
    // Read straight from the file before stored() is called, because stored() flushes and would
    // hide events the frame had left uncommitted.
    EXPECT_EQ(namesOnDisk(root_ / "data"), sent);
    auto events = stored();
    ASSERT_EQ(events.size(), sent.size());
    // Starts at 1 to skip the login, which was reported during start-up. Each line must carry the
    // id the event has in the table.
    for (std::size_t i = 1; i < sent.size(); ++i) {
        std::string line = "analytics: sent '" + sent[i] + "' (event " + std::to_string(events[i].id) + ")";
        EXPECT_TRUE(engine().log().contains(line)) << line;
    }
    // The login and the 50 burst events make 51.
    EXPECT_EQ(a.storedThisRun(), 51);
    // All three calls fall in one frame, so the reset has to keep its place in the queue: it
    // removes what was logged before it, the burst included, and spares what came after.
    press([&] {
        s.LogEvent("before_reset");
        s.ResetAnalyticsData();
        s.LogEvent("after_reset");
    });
    EXPECT_THAT(namesOnDisk(root_ / "data"), ElementsAre("after_reset"));
    EXPECT_TRUE(engine().log().contains("analytics: cleared every event stored on this device"));
    engine().runFrames(2);
    // Once nothing is outstanding, no scheduled call may be left behind.
    EXPECT_EQ(engine().scheduler().pendingCalls(), 0u);
}

// The event is logged during the 0.2 s check and has to be held until it ends. The login still
// comes first in the file, although it is sent later than the early event was logged.
TEST_P(AnalyticsThreadModes, AnEventLoggedBeforeTheCheckEndsIsSentWithTheLogin) {
    settings(0.2, true);
    AnalyticsService& s = service();
    engine().runFrames(1);
    press([&] { s.LogEvent("early"); });
    engine().run(0.25);
    EXPECT_THAT(storedNames(), ElementsAre("login", "early"));
}

// Destroyed after the service when the game closes; keeps the engine's log as it then stands.
struct LastLogReader : Component {
    // Not owned; the vector must outlive the engine, since it is filled while the engine is being
    // destroyed.
    std::vector<std::string>* out = nullptr;
    void onDestroy() override {
        for (auto& l : engine().log().lines()) out->push_back(l.text);
    }
};

TEST_P(AnalyticsThreadModes, TheLastFramesEventsAreStoredAndReportedWhenTheGameCloses) {
    std::vector<std::string> finalLog;
    {
        Engine::Running in(engine());
        engine().createObject("Reader").addComponent<LastLogReader>().out = &finalLog;
    }
    AnalyticsService& s = readyService();
    {
        // No frame runs between these two events and the reset below, so closing the engine has to
        // commit and report them itself.
        Engine::Running in(engine());
        s.LogEvent("last_words");
        s.LogEvent("at_the_door", "coins", 3);
    }
    engine_.reset();
    EXPECT_THAT(namesOnDisk(root_ / "data"), ElementsAre("login", "last_words", "at_the_door"));
    EXPECT_NE(std::find_if(finalLog.begin(), finalLog.end(),
                           [](const std::string& l) {
                               return l.find("analytics: sent 'at_the_door'") != std::string::npos;
                           }),
              finalLog.end());
}

TEST_P(AnalyticsThreadModes, AnEventThatCannotBeCommittedIsNotReportedSent) {
    AnalyticsService& s = readyService();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Store::fileIn(root_ / "data").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the game's own connection cannot
    // commit while this one holds it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    press([&] { s.LogEvent("blocked"); });
    EXPECT_TRUE(engine().log().contains("analytics: event 'blocked' was not stored"));
    EXPECT_FALSE(engine().log().contains("analytics: sent 'blocked'"));
    // Rolling back releases the lock and leaves the file as it was.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    press([&] { s.LogEvent("free_again"); });
    EXPECT_TRUE(engine().log().contains("analytics: sent 'free_again'"));
    // The blocked event is missing for good: it is not kept and tried again once the lock is gone.
    EXPECT_THAT(storedNames(), ElementsAre("login", "free_again"));
}

TEST_P(AnalyticsThreadModes, StartsAWriterThreadOnlyWithThreadsOn) {
    AnalyticsService& s = readyService();
    press([&] { s.LogEvent("one"); });
    // With threads on the count need only be higher, as the engine may run other threads too; with
    // them off it must be exactly what it was before the engine started.
    if (GetParam().threads)
        EXPECT_GT(processThreads(), threadsBefore_) << "the writer's thread";
    else
        EXPECT_EQ(processThreads(), threadsBefore_);
    EXPECT_THAT(storedNames(), ElementsAre("login", "one"));
}

INSTANTIATE_TEST_SUITE_P(Analytics, AnalyticsThreadModes, kModes, modeName);

// ---- the writer alone ----

class EventWriterModes : public ::testing::TestWithParam<ThreadMode> {
protected:
    // Opens a table in the test's own folder and moves it into the writer, which owns it from then
    // on.
    std::unique_ptr<EventWriter> makeWriter() {
        std::string error;
        auto table = EventTable::open(Store::fileIn(dir_), error);
        EXPECT_TRUE(table) << error;
        return std::make_unique<EventWriter>(std::move(table), GetParam().threads);
    }
    // Must stay declared before dir_, which refers to the path inside it; members are initialised
    // in the order of declaration.
    TempFolder folder_{"furrow-writer-"};
    const std::filesystem::path& dir_ = folder_.path();
};

TEST_P(EventWriterModes, ResultsComeInPostingOrderWithAClearInItsPlace) {
    auto writer = makeWriter();
    writer->post(1.0, "a", "{}");
    writer->post(2.0, "b", "{}");
    writer->postClear();
    writer->post(3.0, "c", "{}");
    // Work counts as outstanding until its result is taken, even if it is already written, so this
    // holds in both modes.
    EXPECT_EQ(writer->outstanding(), 4u);
    std::vector<EventWriter::Result> results;
    // Passing true waits for all the posted work, so the four results can be checked at once.
    writer->take(results, true);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].name, "a");
    EXPECT_EQ(results[1].name, "b");
    EXPECT_TRUE(results[2].clear);
    EXPECT_TRUE(results[2].error.empty()) << results[2].error;
    EXPECT_EQ(results[3].name, "c");
    EXPECT_GT(results[0].id, 0);
    EXPECT_LT(results[0].id, results[1].id);
    // The id after the clear is only checked to be positive; it is not compared with the ids given
    // before it.
    EXPECT_GT(results[3].id, 0);
    EXPECT_EQ(writer->outstanding(), 0u);
    EXPECT_THAT(namesOnDisk(dir_), ElementsAre("c"));
}

// One event is taken first, so the writer has already been at work when it is destroyed with two
// more waiting. Destroying it must write those two, in order, though nobody takes their results.
TEST_P(EventWriterModes, WhatWaitsWhenItIsDestroyedIsCommitted) {
    auto writer = makeWriter();
    writer->post(1.0, "taken", "{}");
    std::vector<EventWriter::Result> results;
    writer->take(results, true);
    writer->post(2.0, "left_1", "{}");
    writer->post(3.0, "left_2", "{}");
    writer.reset();
    EXPECT_THAT(namesOnDisk(dir_), ElementsAre("taken", "left_1", "left_2"));
}

INSTANTIATE_TEST_SUITE_P(Analytics, EventWriterModes, kModes, modeName);

}  // namespace
}  // namespace furrow::testing
