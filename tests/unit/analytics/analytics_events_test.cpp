/*
 * Follows an event from a screen's report to the local store. The listener builds a name from the
 * saved mode and level, the service sends or queues it, and the tests read back what was stored. A
 * test that needs a certain delay or outcome of the dependency check calls settings() before
 * service(); the others start from readyService(), where the login is already stored. That login
 * is why most expected lists begin with "login". Several tests depend on real time, which runs on
 * even when game time is frozen.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <thread>

#include "analytics_fixture.h"

namespace furrow::testing {
namespace {

using ::testing::ElementsAre;

// A saved state, the listener method to call and the exact name it must produce. A mode or level
// of -1 means the key is not written at all, so the default applies.
struct NameCase {
    const char* what;
    int mode;   // saved "CurrentMode", -1: absent
    int level;  // saved "SelectedLevel", -1: absent
    void (AnalyticsListener::*op)();
    const char* expected;
};

class AnalyticsNames : public AnalyticsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AnalyticsNames, SendsTheExactName) {
    const NameCase& c = GetParam();
    // The save is written before the listener is made, because many names use the mode and level
    // captured when it is enabled.
    if (c.mode >= 0) engine().store().setInt("CurrentMode", c.mode);
    if (c.level >= 0) engine().store().setInt("SelectedLevel", c.level);
    readyService();
    AnalyticsListener& l = listener();
    press([&] { (l.*c.op)(); });
    EXPECT_EQ(lastStored(), c.expected);
}

// Level numbers are the saved index plus one, so mode 2 with index 4 gives Mode_2_Level_5; with no
// keys saved the result is Mode_0_Level_1. In mode 4 the player selection names carry OpenWorld in
// place of the number. The comparison is exact, so case and every underscore count, and tidying a
// name breaks its row.
INSTANTIATE_TEST_SUITE_P(
    Listener, AnalyticsNames,
    ::testing::Values(
        NameCase{"NoKeysStarted", -1, -1, &AnalyticsListener::GamePlay_Scene_Opened,
                 "Mode_0_Level_1_Started"},
        NameCase{"Started", 2, 4, &AnalyticsListener::GamePlay_Scene_Opened, "Mode_2_Level_5_Started"},
        NameCase{"InterstitialRequested", 2, 4, &AnalyticsListener::Interstitial_AD_Requested,
                 "Mode_2Level_5_Interstitial_AD_Requested"},
        NameCase{"InterstitialClosed", 2, 4, &AnalyticsListener::Interstitial_AD_Loaded,
                 "Mode_2_Level_5_closed"},
        NameCase{"LevelSelectionOpen", 3, 0, &AnalyticsListener::LevelSelectionOpen,
                 "Mode_3_LevelSelection_Screen_Opened"},
        NameCase{"LevelSelectionClose", 1, 9, &AnalyticsListener::LevelSelectionClose,
                 "Mode_1_LevelSelection_Screen_Closed"},
        NameCase{"OpenWorldPlayerOpen", 4, 2, &AnalyticsListener::PlayerSelectionOpen,
                 "OpenWorld_Mode_PlayerSelection_Screen_Opened"},
        NameCase{"OpenWorldPlayerClose", 4, 2, &AnalyticsListener::PlayerSelectionClose,
                 "OpenWorld_Mode_PLayerSelection_Screen_Closed"},
        NameCase{"PlayerClose", 3, 0, &AnalyticsListener::PlayerSelectionClose,
                 "Mode_3_PLayerSelection_Screen_Closed"},
        NameCase{"PlayerOpen", 1, 0, &AnalyticsListener::PlayerSelectionOpen,
                 "Mode_1_PlayerSelection_Screen_Opened"},
        NameCase{"Paused", 2, 0, &AnalyticsListener::Pause_Panel_Opened, "Mode_2_Level_1_Paused"},
        NameCase{"PauseClosed", 2, 0, &AnalyticsListener::Pause_Panel_Closed, "Mode_2_Level_1_Paused_Closed"},
        NameCase{"Complete", 1, 11, &AnalyticsListener::LevelComplete_Panel_Opened,
                 "Mode_1_Level_12_Complete"},
        NameCase{"CompleteClosed", 1, 11, &AnalyticsListener::LevelComplete_Panel_Closed,
                 "Mode_1_Level_12_Complete_Panel_Close"},
        NameCase{"Failed", 3, 2, &AnalyticsListener::LevelFailed_Panel_Opened, "Mode_3_Level_3_Failed"},
        NameCase{"FailClosed", 3, 2, &AnalyticsListener::LevelFailed_Panel_Closed,
                 "Mode_3_Level_3_Fail_Panel_Close"},
        NameCase{"Menu", 1, 0, &AnalyticsListener::MenuScreenOpen, "MainMenu_Screen_Opened"},
        NameCase{"MenuClose", 1, 0, &AnalyticsListener::MenuScreenClose, "MainMenu_Screen_Closed"},
        NameCase{"Exit", 1, 0, &AnalyticsListener::Exit_Panel_Opened, "MainMenu_Exit_Panel_Opened"},
        NameCase{"ExitClose", 1, 0, &AnalyticsListener::Exit_Panel_Closed, "MainMenu_Exit_Panel_Closed"},
        NameCase{"Modes", 1, 0, &AnalyticsListener::ModeSelectionOpen, "ModeSelection_Screen_Opened"},
        NameCase{"ModesClose", 1, 0, &AnalyticsListener::ModeSelectionClose, "ModeSelection_Screen_Closed"}),
    [](const ::testing::TestParamInfo<NameCase>& test) { return std::string(test.param.what); });

TEST_F(AnalyticsTest, CapturedLevelStaysUntilTheListenerIsEnabledAgain) {
    engine().store().setInt("CurrentMode", 1);
    engine().store().setInt("SelectedLevel", 0);
    readyService();
    AnalyticsListener& l = listener();
    // Changes the save behind the enabled listener, so each name below shows whether it uses the
    // captured values (1 and 0) or the saved ones (4 and 6).
    engine().store().setInt("CurrentMode", 4);
    engine().store().setInt("SelectedLevel", 6);
    press([&] { l.Pause_Panel_Opened(); });
    EXPECT_EQ(lastStored(), "Mode_1_Level_1_Paused");
    press([&] { l.PlayerSelectionClose(); });
    // The saved mode is 4 by now, which would give an OpenWorld name; Mode_1 shows that this
    // method uses the captured mode.
    EXPECT_EQ(lastStored(), "Mode_1_PLayerSelection_Screen_Closed");
    // Read now: the level saved at this moment.
    press([&] { l.GamePlay_Scene_Opened(); });
    EXPECT_EQ(lastStored(), "Mode_4_Level_7_Started");
    // Switching the object off and on enables the listener again, which captures mode 4 and index
    // 6 for the next pause.
    l.object().setActive(false);
    l.object().setActive(true);
    press([&] { l.Pause_Panel_Opened(); });
    EXPECT_EQ(lastStored(), "Mode_4_Level_7_Paused");
}

// A damaged save: the level number is the saved index plus one for every int, the
// largest included, in the names read now and in those captured on enable.
TEST_F(AnalyticsTest, LevelNumberIsTheSavedIndexPlusOneForEveryInt) {
    // INT_MAX plus one is 2147483648, which a 32-bit int cannot hold, so the sum has to be made in
    // a wider type. Here -1 is a value really saved and gives level 0, unlike in NameCase, where
    // it means no key.
    const struct {
        int level;
        const char* started;
        const char* paused;
    } cases[] = {{INT_MAX, "Mode_2_Level_2147483648_Started", "Mode_2_Level_2147483648_Paused"},
                 {-1, "Mode_2_Level_0_Started", "Mode_2_Level_0_Paused"},
                 {INT_MIN, "Mode_2_Level_-2147483647_Started", "Mode_2_Level_-2147483647_Paused"}};
    engine().store().setInt("CurrentMode", 2);
    readyService();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        engine().store().setInt("SelectedLevel", c.level);
        // Taken after the level is saved, so the paused name is checked against the level of this
        // pass.
        AnalyticsListener& l = listener();
        press([&] { l.GamePlay_Scene_Opened(); });
        EXPECT_EQ(lastStored(), c.started);
        press([&] { l.Pause_Panel_Opened(); });
        EXPECT_EQ(lastStored(), c.paused);
    }
}

TEST_F(AnalyticsTest, SceneClosedSendsNothing) {
    readyService();
    AnalyticsListener& l = listener();
    // The list already holds the login, so the test compares before and after instead of expecting
    // an empty store. The empty queue then shows that nothing is waiting to be sent either.
    const auto before = storedNames();
    press([&] { l.GamePlay_Scene_Closed(); });
    engine().run(1);
    EXPECT_EQ(storedNames(), before);
    EXPECT_TRUE(service().logEvents.empty());
}

TEST_F(AnalyticsTest, StartUpSendsLoginOnceThenEveryEventAtOnce) {
    AnalyticsService& s = readyService();
    EXPECT_EQ(s.dependencyStatus, AnalyticsStatus::Available);
    EXPECT_TRUE(s.analyticsInitialized);
    AnalyticsListener& l = listener();
    press([&] { l.MenuScreenOpen(); });
    press([&] { l.ModeSelectionOpen(); });
    // ElementsAre checks order and length as well, so a second login or a late event would fail
    // here.
    EXPECT_THAT(storedNames(), ElementsAre("login", "MainMenu_Screen_Opened", "ModeSelection_Screen_Opened"));
}

// A listener event reported during the 0.5 s check is lost: it is not in the queue, and after
// start-up only the login is stored. Calls made straight to LogEvent are queued instead, as the
// drain test below shows.
TEST_F(AnalyticsTest, EventsBeforeStartUpAreDroppedNotQueued) {
    settings(0.5, true);
    AnalyticsService& s = service();
    AnalyticsListener& l = listener();
    engine().runFrames(1);
    press([&] { l.MenuScreenOpen(); });
    EXPECT_FALSE(s.InitSuccessful);
    EXPECT_TRUE(s.logEvents.empty());
    engine().run(1);
    ASSERT_TRUE(s.InitSuccessful);
    EXPECT_THAT(storedNames(), ElementsAre("login"));
}

TEST_F(AnalyticsTest, FailedDependencyCheckNeverSendsAnything) {
    settings(0.1, false);
    AnalyticsService& s = service();
    engine().run(1);
    EXPECT_FALSE(s.InitSuccessful);
    EXPECT_FALSE(s.analyticsInitialized);
    EXPECT_EQ(s.dependencyStatus, AnalyticsStatus::UnavailableDisabled);
    EXPECT_TRUE(engine().log().contains(
        "AnalyticsService: could not resolve all analytics dependencies: UnavailableDisabled"));
    AnalyticsListener& l = listener();
    // Tries each way in: the listener, LogEvent with and without a value, and the ready-made
    // events. None of them may reach the store, and the login must be missing too.
    press([&] {
        l.GamePlay_Scene_Opened();
        s.LogEvent("direct");
        s.LogEvent("with_value", "coins", 5);
        s.AnalyticsLogin();
        s.AnalyticsLevelUp();
    });
    engine().run(2);
    EXPECT_TRUE(stored().empty());
}

TEST_F(AnalyticsTest, UnavailableFromTheCommandLineOverridesTheContent) {
    settings(0.1, true);
    // Set before the service is made, so its check already sees the override, although the
    // settings say that analytics is available.
    LocalAnalytics::of(engine()).forceUnavailable();
    AnalyticsService& s = service();
    engine().run(1);
    EXPECT_FALSE(s.InitSuccessful);
    press([&] { s.LogEvent("with_value", "coins", 5); });
    EXPECT_TRUE(stored().empty());
}

TEST_F(AnalyticsTest, CheckReportsOnTheFrameThreadAfterItsDelay) {
    settings(0.5, true);
    // Remembered so that the callback's thread can be compared with it; the callback must not
    // arrive on a worker thread.
    const auto frameThread = std::this_thread::get_id();
    std::thread::id reportedOn;
    int reports = 0;
    LocalAnalytics& a = LocalAnalytics::of(engine());
    a.checkDependencies([&](AnalyticsStatus s) {
        EXPECT_EQ(s, AnalyticsStatus::Available);
        reportedOn = std::this_thread::get_id();
        ++reports;
    });
    // Real time runs on while the game is frozen.
    engine().time().setTimeScale(0);
    // The delay is 0.5 s: nothing may be reported at 0.45 s, and the report must be there at 0.55
    // s. The extra second at the end shows that it comes only once.
    engine().run(0.45);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(a.checked());
    engine().run(0.1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reportedOn, frameThread);
    engine().run(1);
    EXPECT_EQ(reports, 1);
}

TEST_F(AnalyticsTest, QueuedEventsDrainOneEveryTenthOfARealSecond) {
    settings(0.5, true);
    AnalyticsService& s = service();
    engine().runFrames(1);
    press([&] {
        s.LogEvent("first");
        s.LogEvent("second");
        s.LogEvent("third");
    });
    EXPECT_EQ(s.logEvents.size(), 3u);
    // Frozen game time does not hold the drain back: it waits real time.
    engine().time().setTimeScale(0);
    while (!s.InitSuccessful) engine().runFrames(1);
    // The loop above stops on the frame that completes start-up, so the times below count from
    // that moment.
    EXPECT_THAT(storedNames(), ElementsAre("login"));
    // The checks fall at 0.05, 0.15, 0.25 and 0.35 s, halfway between the sends due at 0.1, 0.2
    // and 0.3 s, so a frame more or less does not change the result.
    engine().run(0.05);
    EXPECT_THAT(storedNames(), ElementsAre("login"));
    engine().run(0.1);
    EXPECT_THAT(storedNames(), ElementsAre("login", "first"));
    engine().run(0.1);
    EXPECT_THAT(storedNames(), ElementsAre("login", "first", "second"));
    engine().run(0.1);
    EXPECT_THAT(storedNames(), ElementsAre("login", "first", "second", "third"));
    EXPECT_TRUE(s.logEvents.empty());
    engine().run(1);
    EXPECT_EQ(storedNames().size(), 4u);
    // The drain must end once the queue is empty and not keep polling.
    EXPECT_EQ(engine().scheduler().liveSequences(), 0u);
}

TEST_F(AnalyticsTest, OneQueuedEventIsSentWithTheLogin) {
    settings(0.2, true);
    AnalyticsService& s = service();
    engine().runFrames(1);
    press([&] { s.LogEvent("early"); });
    // The check ends at 0.2 s and this looks less than 0.1 s later, so a single waiting event goes
    // out without the tenth of a second that a longer queue waits.
    engine().run(0.25);
    EXPECT_THAT(storedNames(), ElementsAre("login", "early"));
}

TEST_F(AnalyticsTest, EventsWithParametersAreStoredWithThem) {
    AnalyticsService& s = readyService();
    press([&] {
        s.LogEvent("coins_added", "coins", 250);
        s.AnalyticsProgress();
        s.AnalyticsScore();
        s.AnalyticsGroupJoin();
        s.AnalyticsLevelUp();
    });
    auto events = stored();
    // The login comes first, at index 0, so the five calls above land at indexes 1 to 5.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1].name, "coins_added");
    EXPECT_EQ(events[1].params, R"({"coins":250})");
    EXPECT_EQ(events[2].params, R"({"percent":0.4})");
    EXPECT_EQ(events[3].name, "post_score");
    EXPECT_EQ(events[3].params, R"({"score":42})");
    EXPECT_EQ(events[4].params, R"({"group_id":"spoon_welders"})");
    EXPECT_EQ(events[5].name, "level_up");
    EXPECT_EQ(events[5].params, R"({"character":"mrspoon","hit_accuracy":3.14,"level":5})");
    EXPECT_EQ(events[0].params, "{}");
    std::string lines = eventsAsJsonLines(events);
    // The match stops at "time": because the value after it differs from run to run.
    EXPECT_NE(lines.find(R"("name":"coins_added","params":{"coins":250},"time":)"), std::string::npos)
        << lines;
    // One line break per event, the last one included: six events, six breaks.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 6);
}

TEST_F(AnalyticsTest, ResetForgetsTheStoredEvents) {
    AnalyticsService& s = readyService();
    press([&] { s.LogEvent("one"); });
    ASSERT_EQ(stored().size(), 2u);
    press([&] { s.ResetAnalyticsData(); });
    EXPECT_TRUE(stored().empty());
    press([&] { s.LogEvent("after"); });
    // The reset does not bring a new login; the next event stands alone in the store.
    EXPECT_THAT(storedNames(), ElementsAre("after"));
}

TEST_F(AnalyticsTest, CollectionOffStoresNothing) {
    readyService();
    LocalAnalytics& a = LocalAnalytics::of(engine());
    a.setCollectionEnabled(false);
    // The refusal is reported to the caller, and the event is dropped, not kept back: it must not
    // turn up once collection is on again.
    EXPECT_FALSE(a.logEvent("while_off"));
    a.setCollectionEnabled(true);
    EXPECT_TRUE(a.logEvent("while_on"));
    EXPECT_THAT(storedNames(), ElementsAre("login", "while_on"));
}

TEST_F(AnalyticsTest, StoredEventsAndSavedKeysOutliveARestart) {
    engine().store().setInt("CurrentMode", 3);
    AnalyticsService& s = readyService();
    press([&] { s.LogEvent("before_restart"); });
    // The second engine plays the part of the restarted game, so from here on the test uses the
    // new service and not the old reference.
    makeEngine();
    EXPECT_EQ(engine().store().getInt("CurrentMode"), 3);
    AnalyticsService& again = readyService();
    press([&] { again.LogEvent("after_restart"); });
    // Each start sends its own login, so there are two, each ahead of the event of its own run.
    EXPECT_THAT(storedNames(), ElementsAre("login", "before_restart", "login", "after_restart"));
}

TEST_F(AnalyticsTest, AFileHoldingOnlyEventsIsStillASave) {
    std::filesystem::create_directories(root_ / "data");
    std::string error;
    {
        // The scope closes the table before the engine opens the same file.
        auto table = EventTable::open(Store::fileIn(root_ / "data"), error);
        ASSERT_TRUE(table) << error;
        ASSERT_NE(table->append(1.0, "kept", "{}", error), 0);
    }
    makeEngine();
    // Writing a key makes the store use a file that has held only events. It must accept the file
    // as it is, not report a problem or move it away as damaged.
    engine().store().setInt("SelectedLevel", 2);
    EXPECT_TRUE(engine().store().problem().empty());
    EXPECT_FALSE(engine().log().contains("moved it to"));
    EXPECT_THAT(storedNames(), ElementsAre("kept"));
}

TEST_F(AnalyticsTest, ALaterServiceRemovesItself) {
    AnalyticsService& first = readyService();
    Object& copy = engine().createObject("Second");
    {
        Engine::Running in(engine());
        copy.addComponent<AnalyticsService>();
    }
    engine().runFrames(1);
    // The whole object goes, not just the component, and the first service keeps its place.
    EXPECT_EQ(engine().find("Second"), nullptr);
    EXPECT_EQ(&service(), &first);
}

TEST_F(AnalyticsTest, NothingRunsWhileIdle) {
    readyService();
    engine().run(1);
    // An idle service may leave no sequence running and no call waiting, or it would cost time on
    // every frame.
    EXPECT_EQ(engine().scheduler().liveSequences(), 0u);
    EXPECT_EQ(engine().scheduler().pendingCalls(), 0u);
}

}  // namespace
}  // namespace furrow::testing
