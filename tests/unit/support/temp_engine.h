#pragma once
// The engines tests play on. TempEngineTest: a throw-away folder of its own per test
// (content/ and data/), quiet, and made again on demand to stand for a restart of the
// game. GameContentTest and makeGameEngine: the game's own content over a throw-away
// data folder, for tests that play the real scenes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"
#include "temp_folder.h"

namespace furrow::testing {

// The game's content folder as it ships.
inline std::filesystem::path gameContentDir() {
    return std::filesystem::path(FURROW_SOURCE_DIR) / "content";
}

// A quiet engine over the game's content, saving into `dataDir`. The scene list is not read yet.
inline std::unique_ptr<Engine> makeGameEngine(const std::filesystem::path& dataDir) {
    EngineConfig config;
    config.contentDir = gameContentDir();
    config.dataDir = dataDir;
    config.echoLog = false;
    return std::make_unique<Engine>(config);
}

class TempEngineTest : public ::testing::Test {
protected:
    // Call from SetUp after registering the classes the test needs.
    void startEngine(const std::string& prefix) {
        folder_.emplace(prefix);
        root_ = folder_->path();
        std::filesystem::create_directories(root_ / "content");
        makeEngine();
    }
    void TearDown() override {
        engine_.reset();
        folder_.reset();
    }
    // A new engine over the same folders (a restart of the game).
    void makeEngine() {
        engine_.reset();
        EngineConfig config;
        config.contentDir = root_ / "content";
        config.dataDir = root_ / "data";
        config.echoLog = false;
        config.useThreads = useThreads_;
        engine_ = std::make_unique<Engine>(config);
    }
    void writeContent(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root_ / "content" / rel).parent_path());
        std::ofstream(root_ / "content" / rel) << text;
    }
    Engine& engine() { return *engine_; }

    std::optional<TempFolder> folder_;
    std::filesystem::path root_;
    std::unique_ptr<Engine> engine_;
    // The engines made from now on hand work to threads (EngineConfig::useThreads).
    bool useThreads_ = true;
};

class GameContentTest : public ::testing::Test {
protected:
    // Call from SetUp after registering the classes the test needs.
    void startGameEngine(const std::string& prefix) {
        folder_.emplace(prefix);
        data_ = folder_->path();
        makeGameEngine();
    }
    // A new engine over the same data folder (a restart of the game), its scene list read.
    void makeGameEngine() {
        engine_.reset();
        engine_ = testing::makeGameEngine(data_);
        ASSERT_TRUE(engine_->scenes().readBuildList());
    }
    void TearDown() override {
        engine_.reset();
        folder_.reset();
    }

    std::optional<TempFolder> folder_;
    std::filesystem::path data_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace furrow::testing
