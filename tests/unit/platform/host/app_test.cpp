// App services: links, quality levels, screen and data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../support/temp_folder.h"
#include "platform/core/log.h"
#include "platform/host/app.h"

namespace furrow {
namespace {

// Checks App's services one at a time, each test with its own App writing to its own Log. Opened
// links pass through openUrl(), which records the address and, when openLinksForReal is set,
// starts the program named in linkOpener. The other tests set a value and read back what App made
// of it.
TEST(AppTest, OpensALinkWithoutAShellSeeingIt) {
    // `touch` stands in for the browser: if a shell parsed the address, the `;` would
    // split it and the file with the whole address as its name would not exist.
    const testing::TempFolder folder("furrow-app-");
    const std::filesystem::path& dir = folder.path();
    std::filesystem::path target = dir / "page; touch injected";
    Log log;
    log.setEcho(false);
    App app(log);
    app.openLinksForReal = true;
    app.linkOpener = "touch";
    app.openUrl(target.string());
    // Checked straight after the call, so the opener must have finished its work by the time
    // openUrl() returns.
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(dir / "page"));
    // A relative path, because a shell's second command would have left its file in the working
    // directory.
    EXPECT_FALSE(std::filesystem::exists("injected"));
    ASSERT_EQ(app.openedUrls().size(), 1u);
    EXPECT_EQ(app.openedUrls()[0], target.string());
}

TEST(AppTest, HeadlessLinksAreOnlyRecorded) {
    Log log;
    log.setEcho(false);
    App app(log);
    app.openUrl("https://example.invalid/store/apps/details?id=x");
    ASSERT_EQ(app.openedUrls().size(), 1u);
    EXPECT_TRUE(log.contains("Open URL: https://example.invalid/store/apps/details?id=x"));
}

// A program that can't be started leaves a log line with its name, and openUrl() still returns
// normally.
TEST(AppTest, AMissingOpenerIsLoggedNotFatal) {
    Log log;
    log.setEcho(false);
    App app(log);
    app.openLinksForReal = true;
    app.linkOpener = "furrow-no-such-program";
    app.openUrl("https://example.invalid");
    EXPECT_TRUE(log.contains("Could not start furrow-no-such-program"));
}

TEST(AppTest, QualityLevelStaysWithinTheNamedLevels) {
    Log log;
    App app(log);
    int top = static_cast<int>(App::qualityNames().size()) - 1;
    // Levels outside the list go to its nearest end: -3 becomes 0 and top + 5 becomes top.
    // Spelling out std::pair on the first entry gives the whole braced list its type.
    for (auto [asked, got] : {std::pair{-3, 0}, {0, 0}, {1, 1}, {top, top}, {top + 5, top}}) {
        app.setQualityLevel(asked);
        EXPECT_EQ(app.qualityLevel(), got) << "asked " << asked;
    }
}

TEST(AppTest, ScreenSizeResetsTheSafeAreaUntilANotchIsSet) {
    Log log;
    App app(log);
    app.setScreen(2400, 1080);
    EXPECT_EQ(app.safeArea(), (ScreenRect{0, 0, 2400, 1080}));
    // Has to follow setScreen(), which puts the safe area back to the full screen. The third value
    // is a width: 90 + 2310 = 2400.
    app.setSafeArea({90, 0, 2310, 1080});
    EXPECT_EQ(app.safeArea().x, 90);
    EXPECT_EQ(app.screenWidth(), 2400);
}

TEST(AppTest, DefaultDataFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv(), which may invalidate the text that getenv() pointed to. Afterwards
    // old only tells whether the variable was set, so that it can be restored or removed again for
    // later tests.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/furrow-xdg", 1);
    EXPECT_EQ(App::defaultDataFolder(), std::filesystem::path("/tmp/furrow-xdg/furrow"));
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace furrow
