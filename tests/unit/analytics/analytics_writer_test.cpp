// The events sent are committed beside the frame and reported once committed.
#include <gmock/gmock.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics_fixture.h"

namespace furrow::testing {
namespace {

using ::testing::ElementsAre;

// The save file as read from outside the game, without waiting for the writer.
std::vector<std::string> namesOnDisk(const std::filesystem::path& data) {
    std::string error;
    std::vector<StoredEvent> events;
    std::vector<std::string> names;
    auto table = EventTable::openToRead(Store::fileIn(data), error);
    // A file that cannot be opened gives an empty list, so the caller's comparison fails instead
    // of a null table being used.
    if (!table) return names;
    EXPECT_TRUE(table->readAll(events, error)) << error;
    for (auto& e : events) names.push_back(e.name);
    return names;
}

TEST_F(AnalyticsTest, AnEventIsReportedSentTheNextFrameAndIsThenOnDisk) {
    AnalyticsService& s = readyService();
    {
        // Unlike press(), this runs no frame afterwards, which leaves the moment between sending
        // and reporting open to the check below.
        Engine::Running in(engine());
        s.LogEvent("first_event");
    }
    // Handed to the writer: not reported yet.
    EXPECT_FALSE(engine().log().contains("analytics: sent 'first_event'"));
    engine().runFrames(1);
    // The login took id 1, so this event is number 2; storedThisRun() counts both.
    EXPECT_TRUE(engine().log().contains("analytics: sent 'first_event' (event 2)"));
    EXPECT_THAT(namesOnDisk(root_ / "data"), ElementsAre("login", "first_event"));
    EXPECT_EQ(LocalAnalytics::of(engine()).storedThisRun(), 2);
}

TEST_F(AnalyticsTest, ManyEventsInOneFrameAreStoredInOrderAndEachReportedOnce) {
    readyService();
    LocalAnalytics& a = LocalAnalytics::of(engine());
    // Starts with the login so that its indexes line up with the rows read from the file.
    std::vector<std::string> sent{"login"};
    {
        Engine::Running in(engine());
        for (int i = 0; i < 200; ++i) {
            sent.push_back("burst_" + std::to_string(i));
            EXPECT_TRUE(a.logEvent(sent.back()));
        }
    }
    engine().runFrames(1);
    EXPECT_EQ(namesOnDisk(root_ / "data"), sent);
    auto events = stored();
    // Ids must rise strictly: equal or falling ones would mean the writer mixed up the order of
    // the burst.
    for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LT(events[i - 1].id, events[i].id);
    for (std::size_t i = 1; i < sent.size(); ++i) {
        std::string line = "analytics: sent '" + sent[i] + "' (event " + std::to_string(events[i].id) + ")";
        EXPECT_TRUE(engine().log().contains(line)) << line;
    }
    // One login and 200 burst events.
    EXPECT_EQ(a.storedThisRun(), 201);
    // Nothing is left to report: no call waits for the next frame.
    engine().runFrames(2);
    EXPECT_EQ(engine().scheduler().pendingCalls(), 0u);
}

TEST_F(AnalyticsTest, AResetKeepsItsPlaceAmongTheEventsOfItsFrame) {
    AnalyticsService& s = readyService();
    press([&] {
        s.LogEvent("before_reset");
        s.ResetAnalyticsData();
        s.LogEvent("after_reset");
    });
    // The reset takes its turn between the two events: it removes the login and "before_reset",
    // while "after_reset", sent later in the same frame, stays.
    EXPECT_THAT(namesOnDisk(root_ / "data"), ElementsAre("after_reset"));
    EXPECT_TRUE(engine().log().contains("analytics: cleared every event stored on this device"));
}

TEST_F(AnalyticsTest, EventsOfTheLastFrameAreKeptWhenTheGameCloses) {
    AnalyticsService& s = readyService();
    {
        Engine::Running in(engine());
        s.LogEvent("last_words");
        s.LogEvent("with_value", "coins", 3);
    }
    // No frame has run since the two events were sent, so closing the old engine has to commit
    // them itself.
    makeEngine();
    EXPECT_THAT(namesOnDisk(root_ / "data"), ElementsAre("login", "last_words", "with_value"));
}

// Destroyed after the service when the game closes (objects go last made, first
// gone); keeps the engine's log as it then stands.
struct LastLogReader : Component {
    // Borrowed: the string list must outlive the engine, and out must be set before the object is
    // destroyed because onDestroy uses it unchecked.
    std::vector<std::string>* out = nullptr;
    void onDestroy() override {
        for (auto& l : engine().log().lines()) out->push_back(l.text);
    }
};

TEST_F(AnalyticsTest, ClosingTheGameReportsWhatWasSentInItsLastFrame) {
    std::vector<std::string> finalLog;
    {
        // Made before the service, so it is destroyed after it and sees the lines the service's
        // closing adds to the log.
        Engine::Running in(engine());
        engine().createObject("Reader").addComponent<LastLogReader>().out = &finalLog;
    }
    AnalyticsService& s = readyService();
    {
        Engine::Running in(engine());
        s.LogEvent("at_the_door");
    }
    // Closes the game inside the test, while finalLog is still alive to be filled and searched.
    engine_.reset();
    auto reported = std::find_if(finalLog.begin(), finalLog.end(), [](const std::string& l) {
        return l.find("analytics: sent 'at_the_door'") != std::string::npos;
    });
    EXPECT_NE(reported, finalLog.end());
}

TEST_F(AnalyticsTest, AnEventThatCannotBeCommittedIsNotReportedSent) {
    AnalyticsService& s = readyService();
    // Another writer holds the save file's write lock for longer than the game waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Store::fileIn(root_ / "data").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the game's
    // commits are refused while it can still read.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    press([&] { s.LogEvent("blocked_one"); });
    press([&] { s.LogEvent("blocked_two"); });
    // The first failure of a streak is logged with its event's name; the second adds no line of
    // its own.
    EXPECT_TRUE(engine().log().contains("analytics: event 'blocked_one' was not stored"));
    // One line for the streak.
    EXPECT_FALSE(engine().log().contains("analytics: event 'blocked_two' was not stored"));
    EXPECT_FALSE(engine().log().contains("analytics: sent 'blocked"));
    // Releases the lock and leaves the file unchanged.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    press([&] { s.LogEvent("free_again"); });
    EXPECT_TRUE(engine().log().contains("analytics: sent 'free_again'"));
    // The blocked events are lost, not retried: after the lock is freed just the new event joins
    // the login.
    EXPECT_THAT(storedNames(), ElementsAre("login", "free_again"));
}

}  // namespace
}  // namespace furrow::testing
