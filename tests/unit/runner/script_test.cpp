// Scenario scripts: parsing, running against a small scene, and the messages a
// failing script gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/runner/script.h"
#include "platform/engine/engine.h"
#include "platform/platform_classes.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

// Runs script text against a real engine whose content the fixture writes to disk itself. SetUp
// has to write the JSON files, build the engine, read the build list and load scene 0 in that
// order, since each step uses what came before. run() hands a text to a new ScriptRunner, and the
// tests judge it by the ScriptResult and its message, or by the engine's clock and store. The
// table of failing scripts reuses the same fixture.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformClasses();
        // The process id and the test name keep tests that run side by side from sharing a folder.
        root_ = std::filesystem::temp_directory_path() /
                ("furrow-script-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "content/scenes");
        // The position in this list is the build index: Start is 0 and Next is 1, which
        // expect-scene 1 relies on.
        write(
            "content/build.json",
            R"({"scenes": [{"name": "Start", "file": "scenes/start.json"}, {"name": "Next", "file": "scenes/next.json"}]})");
        // Locked has the same onClick as Open, so a Panel that stays hidden after Locked is
        // pressed shows that interactable alone stopped it.
        write("content/scenes/start.json", R"({"objects": [{"name": "Canvas", "children": [
            {"name": "Label", "components": [{"type": "Text", "fields": {"text": "ready"}}]},
            {"name": "Open", "components": [{"type": "Button", "fields": {
                "onClick": [{"target": "Canvas/Panel", "call": "Object.setActive", "arg": true}]}}]},
            {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false,
                "onClick": [{"target": "Canvas/Panel", "call": "Object.setActive", "arg": true}]}}]},
            {"name": "Panel", "active": false}]}]})");
        write("content/scenes/next.json", R"({"objects": [{"name": "Other"}]})");
        EngineConfig config;
        config.contentDir = root_ / "content";
        config.dataDir = root_ / "data";
        config.echoLog = false;
        engine_ = std::make_unique<Engine>(config);
        // A fatal failure in SetUp keeps the test body from running, so no script meets an engine
        // without its scene.
        ASSERT_TRUE(engine_->scenes().readBuildList());
        ASSERT_TRUE(engine_->scenes().loadNow(*engine_->scenes().byIndex(0)));
    }
    void TearDown() override {
        // The engine goes first, so its content and data folders are not deleted while it still
        // exists.
        engine_.reset();
        std::filesystem::remove_all(root_);
    }
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    // Each call gets a new runner but the same engine, so the clock runs on from one script to the
    // next.
    ScriptResult run(const std::string& text) {
        ScriptRunner runner(*engine_, out_);
        return runner.runText(text, "test.fws");
    }

    std::filesystem::path root_;
    std::unique_ptr<Engine> engine_;
    std::ostringstream out_;
};

TEST_F(ScriptTest, PlaysAPassingScript) {
    ScriptResult r = run(R"(
        # comments and blank lines are skipped
        expect-text Canvas/Label "ready"
        expect-inactive Canvas/Panel
        press Canvas/Open
        expect-active Canvas/Panel
        set-int Coins 5
        expect-int Coins 5
        expect-key Coins
        expect-no-key Other
        load Next
        expect-scene 1
    )");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.commandsRun, 10);
}

TEST_F(ScriptTest, PressOnANonInteractableButtonDoesNothing) {
    ScriptResult r = run("press Canvas/Locked\nexpect-inactive Canvas/Panel\n");
    EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(ScriptTest, WaitsUseGameTimeAndRealTime) {
    // One second of game time at half speed takes two real seconds; the next script adds three
    // more, making 5.
    ScriptResult r = run("timescale 0.5\nwait 1\n");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(engine_->time().realTime(), 2.0, 0.05);
    r = run("timescale 0\nwait-real 3\nexpect-timescale 0\n");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(engine_->time().realTime(), 5.0, 0.05);
}

TEST_F(ScriptTest, AWaitThatCannotEndFailsInsteadOfHanging) {
    ScriptRunner runner(*engine_, out_);
    // Game time stands still at scale 0, so this cap on frames is what ends the wait.
    runner.maxWaitFrames = 50;
    ScriptResult r = runner.runText("timescale 0\nwait 1\n", "frozen.fws");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find("frozen.fws:2"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("time scale 0"), std::string::npos) << r.message;
}

struct FailCase {
    const char* script;
    const char* expectedFragment;
};

class ScriptFailureTest : public ScriptTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ScriptFailureTest, NamesTheLineTheExpectedAndTheActualValue) {
    ScriptResult r = run(GetParam().script);
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find(GetParam().expectedFragment), std::string::npos) << r.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailureTest,
    ::testing::Values(
        FailCase{"expect-text Canvas/Label \"done\"",
                 "test.fws:1: expect-text Canvas/Label \"done\"\n    expected \"done\", got \"ready\""},
        FailCase{"\n\nexpect-active Canvas/Panel",
                 "test.fws:3: expect-active Canvas/Panel\n    expected active, got inactive"},
        FailCase{"expect-int Coins 3", "expected 3, got 0 (key absent)"},
        FailCase{"timescale 0.01\nexpect-timescale 1", "expected 1, got 0.01"},
        FailCase{"expect-scene Next", "expected \"Next\", got \"Start\" (build index 0)"},
        FailCase{"press Canvas/Panel", "is inactive"},
        FailCase{"press Canvas/Label", "has no control that reacts to touch"},
        FailCase{"expect-text Nowhere/Thing \"x\"", "no object at path \"Nowhere/Thing\""},
        FailCase{"load Missing", "no scene \"Missing\""},
        FailCase{"jump Canvas", "test.fws:1: unknown command \"jump\""},
        FailCase{"press", "expected \"press PATH\""},
        FailCase{"expect-text Canvas/Label \"open", "a quoted text is not closed"},
        FailCase{"wait soon", "expected a number, got \"soon\""},
        FailCase{"key-down Banana", "unknown key \"Banana\""}));

TEST_F(ScriptTest, StopsAtTheFirstFailure) {
    ScriptResult r = run("set-int A 1\nexpect-int A 2\nset-int A 3\n");
    ASSERT_FALSE(r.ok);
    // The value 1 shows both that the third line never ran and that the first is not undone by the
    // failure.
    EXPECT_EQ(engine_->store().getInt("A"), 1);
}

}  // namespace
}  // namespace furrow
