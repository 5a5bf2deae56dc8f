// The line every screen shows while progress can't be saved, over the real content.
#include "frontend/save_warning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

TEST(SaveWarningTest, ShowsTheStoresMessageOnEveryScreenUntilSavingWorksAgain) {
    registerGameClasses();
    const testing::TempFolder root("furrow-save-warning-");
    // A file where the data folder should be: nothing can be saved.
    const fs::path data = root / "data";
    std::ofstream(data) << "in the way";
    const auto game = testing::makeGameEngine(data);
    Engine& engine = *game;
    ASSERT_TRUE(engine.scenes().readBuildList());
    for (int scene : {0, 1}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        ASSERT_TRUE(engine.scenes().loadNow(*engine.scenes().byIndex(scene)));
        engine.runFrames(2);
        Object* panel = engine.find("SaveWarning/Panel");
        Object* message = engine.find("SaveWarning/Panel/Message");
        ASSERT_TRUE(panel && message);
        EXPECT_TRUE(panel->activeInHierarchy());
        ASSERT_TRUE(message->getComponent<Text>());
        EXPECT_EQ(message->getComponent<Text>()->text,
                  "Progress can't be saved right now: the save folder can't be created");
    }

    // The folder can be made again; the scene load is the quiet moment that notices.
    fs::remove(data);
    ASSERT_TRUE(engine.scenes().loadNow(*engine.scenes().byIndex(0)));
    engine.runFrames(2);
    EXPECT_EQ(engine.store().problem(), "");
    Object* panel = engine.find("SaveWarning/Panel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->activeInHierarchy());
}

// The game on a data folder that holds the given file as prefs.db (none when empty),
// showing the first screens; what the warning line says on each.
class SaveWarningScreens : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameClasses();
        fs::create_directories(data());
    }
    fs::path data() const { return root_ / "data"; }

    // The line shown on each of the given scenes, "" where it is hidden.
    std::vector<std::string> linesOn(std::initializer_list<int> scenes) {
        const auto game = testing::makeGameEngine(data());
        Engine& engine = *game;
        std::vector<std::string> lines;
        if (!engine.scenes().readBuildList()) return {"<no build list>"};
        for (int scene : scenes) {
            if (!engine.scenes().loadNow(*engine.scenes().byIndex(scene))) return {"<scene not loaded>"};
            engine.runFrames(2);
            Object* panel = engine.find("SaveWarning/Panel");
            Object* message = engine.find("SaveWarning/Panel/Message");
            if (!panel || !message || !message->getComponent<Text>()) return {"<no warning line>"};
            lines.push_back(panel->activeInHierarchy() ? message->getComponent<Text>()->text : "");
        }
        return lines;
    }

    testing::TempFolder root_{"furrow-save-warning-"};
};

TEST_F(SaveWarningScreens, ASecondCopyOfTheGameSaysSoOnEveryScreen) {
    // Another copy of the game owns the folder while this one runs.
    const int lock = ::open(Store::lockFileIn(data()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const std::string running = "The game is already running on this save: progress made here won't be saved";
    EXPECT_EQ(linesOn({0, 1, 0}), (std::vector<std::string>{running, running, running}));
    ::close(lock);
    EXPECT_EQ(linesOn({0, 1}), (std::vector<std::string>{"", ""}));
}

TEST_F(SaveWarningScreens, AnUnreadableSaveIsToldOnTheFirstScreenOnly) {
    std::ofstream(data() / "prefs.db") << "not a save at all, just words";
    const auto lines = linesOn({0, 1, 0});
    ASSERT_EQ(lines.size(), 3u);
    const std::string lead = "Your progress could not be read; the old save was kept as prefs.db.corrupt-";
    EXPECT_EQ(lines[0].rfind(lead, 0), 0u) << lines[0];
    EXPECT_TRUE(fs::exists(data() / lines[0].substr(lines[0].find("prefs.db.corrupt-")))) << lines[0];
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(linesOn({0}), std::vector<std::string>{""});
}

}  // namespace
}  // namespace furrow
