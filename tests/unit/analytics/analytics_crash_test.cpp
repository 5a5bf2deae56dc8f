// The game killed without warning in the middle of a session keeps every event it
// had reported as sent.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "../support/temp_engine.h"
#include "platform/store/event_table.h"
#include "platform/store/store.h"

namespace furrow {
namespace {

// Runs the real executable as a child process, reads its error output through a pipe, kills it
// after 300 reported events and compares those with its store on disk. The store may hold more
// than was read, since the child can get ahead of the pipe; only the reverse is a failure.
TEST(AnalyticsCrash, KilledMidSessionLosesNoEventItReportedSent) {
    namespace fs = std::filesystem;
    const testing::TempFolder folder("furrow-analytics-kill-");
    const fs::path& root = folder.path();
    fs::create_directories(root / "data");
    // A long session of events, far longer than the test lets it run.
    const fs::path script = root / "session.fws";
    {
        // The inner scope closes the stream, so the whole script is on disk before the child
        // starts.
        std::ofstream s(script);
        s << "wait-real 0.5\n";
        for (int i = 0; i < 20000; ++i)
            s << "call AnalyticsService AnalyticsService.AnalyticsScore\nwait-frames 1\n";
    }
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        std::string content = testing::gameContentDir().string();
        std::string data = (root / "data").string();
        std::string file = script.string();
        ::execl(FURROW_EXECUTABLE, FURROW_EXECUTABLE, "--headless", "--content", content.c_str(),
                "--data-dir", data.c_str(), "--script", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // With the parent's write end closed, a child that ends early gives end of file here.
    // Otherwise fgets would wait forever.
    FILE* in = ::fdopen(out[0], "r");
    ASSERT_NE(in, nullptr);
    // "analytics: sent 'post_score' (event 17)"
    const std::regex sent(R"(analytics: sent '([^']*)' \(event (\d+)\))");
    std::map<long long, std::string> reported;
    char buf[4096];
    while (reported.size() < 300 && std::fgets(buf, sizeof buf, in)) {
        std::cmatch m;
        if (std::regex_search(buf, m, sent)) reported[std::stoll(m[2])] = m[1];
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::fclose(in);
    // Death by SIGKILL proves the game was still running. Had it ended by itself, a normal
    // shutdown could have saved the events and the test would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before it was killed";
    ASSERT_GE(reported.size(), 300u);

    // Opened only after waitpid, when the child can no longer write to the file.
    std::string error;
    auto table = EventTable::openToRead(Store::fileIn(root / "data"), error);
    ASSERT_TRUE(table) << error;
    std::vector<StoredEvent> events;
    ASSERT_TRUE(table->readAll(events, error)) << error;
    std::map<long long, std::string> kept;
    for (auto& e : events) kept[e.id] = e.name;
    for (auto& [id, name] : reported) {
        auto it = kept.find(id);
        ASSERT_NE(it, kept.end()) << "event " << id << " '" << name
                                  << "' was reported sent but is not stored";
        EXPECT_EQ(it->second, name);
    }
    // The map is ordered by id, so its first entry is the oldest event.
    EXPECT_EQ(kept.begin()->second, "login");
}

}  // namespace
}  // namespace furrow
