#pragma once
// An engine over a throw-away folder of its own per test (content/ and data/),
// quiet, and made again on demand to stand for a restart of the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"

namespace furrow::testing {

class TempEngineTest : public ::testing::Test {
protected:
    // Call from SetUp after registering the classes the test needs.
    void startEngine(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content");
        makeEngine();
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(root_);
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

    std::filesystem::path root_;
    std::unique_ptr<Engine> engine_;
    // The engines made from now on hand work to threads (EngineConfig::useThreads).
    bool useThreads_ = true;
};

// An engine over the game's own content and a throw-away data folder of the test's
// own, with the scene list read: for tests that play the real scenes.
class GameContentTest : public ::testing::Test {
protected:
    // Call from SetUp after registering the classes the test needs.
    void startGameEngine(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data_ = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(data_);
        EngineConfig config;
        config.contentDir = std::filesystem::path(FURROW_SOURCE_DIR) / "content";
        config.dataDir = data_;
        config.echoLog = false;
        engine_ = std::make_unique<Engine>(config);
        ASSERT_TRUE(engine_->scenes().readBuildList());
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(data_);
    }

    std::filesystem::path data_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace furrow::testing
