#pragma once
// An engine over a throw-away content folder with the game's classes and sounds
// registered and a Game_Controller asset, for tests of the game's own classes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/game_classes.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace furrow::testing {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameClasses();
        root_ = std::filesystem::temp_directory_path() /
                ("furrow-game-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content/assets");
        writeContent("assets/game_controller.json",
                     R"({"type": "Game_Controller", "name": "Game_Controller",
                         "fields": {"Mode": "Mode_1", "totalUnlockedLevelsPref": "TotalLevelsUnlockedMode1"}})");
        makeEngine();
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(root_);
    }
    void makeEngine() {
        engine_.reset();
        EngineConfig config;
        config.contentDir = root_ / "content";
        config.dataDir = root_ / "data";
        config.echoLog = false;
        engine_ = std::make_unique<Engine>(config);
    }
    void writeContent(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root_ / "content" / rel).parent_path());
        std::ofstream(root_ / "content" / rel) << text;
    }
    Engine& engine() { return *engine_; }
    Store& store() { return engine_->store(); }

    std::filesystem::path root_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace furrow::testing
