/*
 * Checks the text log the analytics service keeps beside its save file, by running the service on
 * a test engine and reading EventLog.txt back. Start-up writes three lines and each event logged
 * afterwards adds one, which is where the expected line counts come from. The tests cover the line
 * format, appending across runs, the two ways to switch the log off, and a file that cannot be
 * written.
 */
#include <gmock/gmock.h>

#include <locale.h>
#include <time.h>
#include <fstream>
#include <regex>
#include <sstream>

#include "analytics/event_logger.h"
#include "analytics_fixture.h"
#include "platform/host/app.h"

namespace furrow::testing {
namespace {

class EventLogTest : public AnalyticsTest {
protected:
    std::filesystem::path logFile() { return root_ / "data" / "EventLog.txt"; }
    // A missing file gives an empty list, just as an empty one does, so tests that care about the
    // difference check for the file separately.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        std::ifstream in(logFile());
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Called before the service starts up, so that the setting already covers the start-up lines.
    void addLogSettings(bool active) {
        Engine::Running in(engine());
        Object& o = engine().createObject("EventLog");
        auto& settings = o.addComponent<LogSettings>();
        settings.isActive = active;
        // Created with the default; the scene file would have set it before the hook.
        settings.awake();
    }
};

TEST_F(EventLogTest, ServiceStartUpLinesInTheirFormat) {
    readyService();
    auto l = lines();
    // At least three lines here; the exact number is settled by the ElementsAre below, once each
    // line has matched the format and given up its message.
    ASSERT_GE(l.size(), 3u);
    // "[" date and time "]" sender " - " message, no other spaces around them.
    const std::regex format(R"(^\[[^\]]+\]AnalyticsService - (.*)$)");
    std::vector<std::string> messages;
    for (auto& line : l) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, format)) << line;
        messages.push_back(m[1]);
    }
    EXPECT_THAT(messages, ::testing::ElementsAre("Enabling data collection.", "Set user properties.",
                                                 "Logging a login event."));
}

TEST_F(EventLogTest, LineIsTheLocalDateAndTimeThenSenderAndMessage) {
    std::tm t{};
    // The year counts from 1900 and the month from 0, so this is 23 December 2026.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 23;
    t.tm_hour = 16;
    t.tm_min = 5;
    t.tm_sec = 9;
    std::string line = EventLogger::line("AnalyticsService", "MainMenu_Screen_Opened", t);
    char when[128];
    locale_t device = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    // newlocale returns null if the locale is not installed; the C locale then stands in.
    if (!device) device = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    strftime_l(when, sizeof when, "%x %X", &t, device);
    freelocale(device);
    std::string expected = std::string("[") + when + "]AnalyticsService - MainMenu_Screen_Opened";
    EXPECT_EQ(line, expected);
    EXPECT_NE(line.find("16:05:09"), std::string::npos) << line;
}

TEST_F(EventLogTest, EveryEventNameIsLoggedAndEarlierRunsStay) {
    AnalyticsService& s = readyService();
    press([&] { s.LogEvent("MainMenu_Screen_Opened"); });
    const auto firstRun = lines();
    // Three start-up lines and the one event.
    ASSERT_EQ(firstRun.size(), 4u);
    EXPECT_THAT(firstRun.back(), ::testing::EndsWith("]AnalyticsService - MainMenu_Screen_Opened"));
    // A new engine on the same data folder plays the part of a second run. Its start-up adds three
    // lines to the four, making 7, and the first four must be unchanged.
    makeEngine();
    readyService();
    auto both = lines();
    ASSERT_EQ(both.size(), 7u);
    EXPECT_TRUE(std::equal(firstRun.begin(), firstRun.end(), both.begin()));
}

TEST_F(EventLogTest, SwitchedOffTheFileExistsButStaysEmpty) {
    engine().store();  // the data folder
    addLogSettings(false);
    EXPECT_TRUE(std::filesystem::exists(logFile()));
    AnalyticsService& s = readyService();
    press([&] { s.LogEvent("ModeSelection_Screen_Opened"); });
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(std::filesystem::file_size(logFile()), 0u);
}

TEST_F(EventLogTest, ServiceSwitchNoLinesFromIt) {
    AnalyticsService& s = service();
    // Cleared before any frame is run, so the start-up lines are held back too. Unlike the
    // LogSettings switch, this one leaves no file at all.
    s.IsLogEnabled = false;
    engine().run(0.5);
    press([&] { s.LogEvent("x"); });
    EXPECT_FALSE(std::filesystem::exists(logFile()));
}

TEST_F(EventLogTest, WithoutSettingsTheFirstLineCreatesTheFile) {
    EXPECT_FALSE(std::filesystem::exists(logFile()));
    readyService();
    EXPECT_TRUE(std::filesystem::exists(logFile()));
}

TEST_F(EventLogTest, UnwritableLogIsOneLogLineNeverACrash) {
    AnalyticsService& s = readyService();
    // A folder where the file should be: no one, root included, can append to it.
    std::filesystem::remove(logFile());
    std::filesystem::create_directory(logFile());
    // Two failed writes in a row, but only the first is mentioned in the engine's log.
    press([&] {
        s.LogEvent("one");
        s.LogEvent("two");
    });
    int said = 0;
    for (auto& l : engine().log().lines())
        if (l.text.find("the event log is not written") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
    // The events themselves are still sent.
    EXPECT_EQ(lastStored(), "two");
    // Once it can be written again, lines follow and a later failure is said again.
    std::filesystem::remove(logFile());
    press([&] { s.LogEvent("three"); });
    // The file was removed and made anew, so it holds just the line for this event.
    EXPECT_EQ(lines().size(), 1u);
    std::filesystem::remove(logFile());
    std::filesystem::create_directory(logFile());
    press([&] { s.LogEvent("four"); });
    said = 0;
    for (auto& l : engine().log().lines())
        if (l.text.find("the event log is not written") != std::string::npos) ++said;
    // The count covers the whole engine log: one message from the first failure and one from this,
    // because the successful write between them ended the first.
    EXPECT_EQ(said, 2);
}

TEST_F(EventLogTest, MissingFolderIsOneLogLine) {
    AnalyticsService& s = readyService();
    // Moved after start-up, so the store is already open and only the text log meets the missing
    // folder.
    engine().app().setDataFolder(root_ / "gone" / "deeper");
    press([&] {
        s.LogEvent("one");
        s.LogEvent("two");
    });
    int said = 0;
    for (auto& l : engine().log().lines())
        if (l.text.find("the event log is not written") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
    // A failed write must not create the folders on the way to the file.
    EXPECT_FALSE(std::filesystem::exists(root_ / "gone"));
}

}  // namespace
}  // namespace furrow::testing
