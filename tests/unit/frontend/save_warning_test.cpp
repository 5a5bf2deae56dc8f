// The line every screen shows while progress can't be saved, over the real content.
#include "frontend/save_warning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "gameplay/game_classes.h"
#include "platform/engine/engine.h"
#include "platform/core/object.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

TEST(SaveWarningTest, ShowsTheStoresMessageOnEveryScreenUntilSavingWorksAgain) {
    registerGameClasses();
    const fs::path root = fs::temp_directory_path() / ("furrow-save-warning-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // A file where the data folder should be: nothing can be saved.
    const fs::path data = root / "data";
    std::ofstream(data) << "in the way";
    {
        EngineConfig config;
        config.contentDir = fs::path(FURROW_SOURCE_DIR) / "content";
        config.dataDir = data;
        config.echoLog = false;
        Engine engine(config);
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
    fs::remove_all(root);
}

}  // namespace
}  // namespace furrow
