// Scenario scripts: parsing, running against a small scene, and the messages a
// failing script gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../support/temp_engine.h"
#include "app/runner/script/script.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/kits/character_controller.h"
#include "platform/platform_classes.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

// An operation with a whole-number argument, for calls from scripts.
class ScriptTestCounter : public Component {
public:
    // The sum of all arguments passed to add(), so a test can tell both that calls arrived and
    // with which values.
    int count = 0;
    void add(int n) { count += n; }
    // Makes add() callable by name. The class name comes from the registration in SetUp, and
    // together they form the "ScriptTestCounter.add" that scripts write.
    static void describe(ClassBuilder<ScriptTestCounter>& c) { c.method("add", &ScriptTestCounter::add); }
};

// Gives each test an engine with the small scene "Start" already loaded, and run() to play script
// text against it. Scripts run one after the other in a test share that engine, so stored keys,
// the clock and the scene carry over between them.
class ScriptTest : public testing::TempEngineTest {
protected:
    void SetUp() override {
        // Classes have to be registered before the scene is loaded, because the scene file names
        // its components by type: Text, Button, AudioSource and the test's own counter.
        registerPlatformClasses();
        ClassRegistry::global().add<ScriptTestCounter>("ScriptTestCounter");
        // The library is global and outlives a single test, so the clip is added only the first
        // time. It is one second of silence: the length matters to the tests, the samples do not.
        if (!AudioLibrary::global().find("script_test_beep"))
            AudioLibrary::global().add(
                std::make_shared<AudioClip>("script_test_beep", 1.0, [](double) { return 0.f; }));
        startEngine("furrow-script-");
        std::filesystem::create_directories(root_ / "content/scenes");
        // The order here sets the build indexes: Start is 0 and Next is 1, which is what
        // "expect-scene 1" and "(build index 0)" refer to.
        write(
            "content/build.json",
            R"({"scenes": [{"name": "Start", "file": "scenes/start.json"}, {"name": "Next", "file": "scenes/next.json"}]})");
        // Open and Locked have the same click action and differ only in interactable, so Panel
        // turning active or not shows whether a press went through. Panel therefore has to start
        // inactive. Speaker has its clip but is not playing after the load, which the failure
        // cases rely on.
        write("content/scenes/start.json", R"({"objects": [{"name": "Canvas", "children": [
            {"name": "Label", "components": [{"type": "Text", "fields": {"text": "ready"}}]},
            {"name": "Open", "components": [{"type": "Button", "fields": {
                "onClick": [{"target": "Canvas/Panel", "call": "Object.setActive", "arg": true}]}}]},
            {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false,
                "onClick": [{"target": "Canvas/Panel", "call": "Object.setActive", "arg": true}]}}]},
            {"name": "Panel", "active": false}]},
            {"name": "Counter", "components": [{"type": "ScriptTestCounter"}]},
            {"name": "Speaker", "components": [{"type": "AudioSource", "fields": {"clip": "script_test_beep"}}]}]})");
        write("content/scenes/next.json", R"({"objects": [{"name": "Other"}]})");
        // The build list must be read before a scene can be looked up by index. A fatal failure in
        // SetUp keeps the test body from running against an empty engine.
        ASSERT_TRUE(engine_->scenes().readBuildList());
        // The scene is loaded at once, so tests may look up its objects before running a single
        // frame.
        ASSERT_TRUE(engine_->scenes().loadNow(*engine_->scenes().byIndex(0)));
    }
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete when the next line reads it. The folder must already exist.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    // Plays the text with a new runner, so commandsRun starts at zero each time, while the engine
    // and out_ are shared by all runs of a test. "test.fws" is only the name that messages show
    // before the line number.
    ScriptResult run(const std::string& text) {
        ScriptRunner runner(*engine_, out_);
        return runner.runText(text, "test.fws");
    }

    // Collects what scripts print, across all runs of one test.
    std::ostringstream out_;
};

// Goes through a press, the store and a scene change in one script; each check depends on the
// commands above it having taken effect.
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
    // Ten commands; the comment line and the blank lines around them are not counted.
    EXPECT_EQ(r.commandsRun, 10);
}

TEST_F(ScriptTest, PressOnANonInteractableButtonDoesNothing) {
    // Pressing a locked button counts as success and simply has no effect, unlike pressing an
    // inactive object, which fails the script.
    ScriptResult r = run("press Canvas/Locked\nexpect-inactive Canvas/Panel\n");
    EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(ScriptTest, WaitsUseGameTimeAndRealTime) {
    ScriptResult r = run("timescale 0.5\nwait 1\n");
    ASSERT_TRUE(r.ok) << r.message;
    // One second of game time at half speed takes two real seconds. The tolerance leaves room for
    // waits that end on a whole frame.
    EXPECT_NEAR(engine_->time().realTime(), 2.0, 0.05);
    r = run("timescale 0\nwait-real 3\nexpect-timescale 0\n");
    ASSERT_TRUE(r.ok) << r.message;
    // The clock carries on from the first script: 2 + 3 = 5. wait-real moves on even at time scale
    // 0.
    EXPECT_NEAR(engine_->time().realTime(), 5.0, 0.05);
}

TEST_F(ScriptTest, AWaitThatCannotEndFailsInsteadOfHanging) {
    ScriptRunner runner(*engine_, out_);
    // Lowers the limit so that the test gives up after 50 frames.
    runner.maxWaitFrames = 50;
    ScriptResult r = runner.runText("timescale 0\nwait 1\n", "frozen.fws");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find("frozen.fws:2"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("time scale 0"), std::string::npos) << r.message;
}

// At time scale 0 game time stands still: the walk gives up after the wait's frames.
TEST_F(ScriptTest, AWalkAtTimeScaleZeroFailsInsteadOfHanging) {
    // walk-to needs somebody to walk, and the scene has no character of its own.
    engine_->createObject("Farmer").addComponent<CharacterController>();
    // Far enough away that the walk is not already finished when it starts.
    engine_->createObject("Far").setPosition({0, 0, 50});
    ScriptRunner runner(*engine_, out_);
    runner.maxWaitFrames = 50;
    ScriptResult r = runner.runText("timescale 0\nwalk-to Far 10\n", "frozen.fws");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find("frozen.fws:2"), std::string::npos) << r.message;
    // The message gives the runner's lowered frame limit, which shows that this limit ended the
    // walk.
    EXPECT_NE(r.message.find("within 50 frames"), std::string::npos) << r.message;
}

// A script that must fail and a piece of the message it must give. Only that piece is compared, so
// the rest of the message may change.
struct FailCase {
    const char* script;
    const char* expectedFragment;
};

// ScriptTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in the test base class a second time and make it ambiguous.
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
        FailCase{"key-down Banana", "unknown key \"Banana\""},
        // Arguments are read when the script is: a bad one names its line and parameter.
        FailCase{"set-int Coins 1\nset-int Coins 5000000000",
                 "test.fws:2: set-int KEY VALUE: VALUE: expected a whole number, got \"5000000000\": out of "
                 "range"},
        FailCase{"wait-frames 2.5", "test.fws:1: wait-frames N: N: expected a whole number, got \"2.5\""},
        FailCase{"expect-float Vol 0.5 wide",
                 "expect-float KEY VALUE [TOLERANCE]: TOLERANCE: expected a number"},
        FailCase{"expect-position Canvas/Label 1 2",
                 "test.fws:1: expected \"expect-position PATH X Y Z [TOLERANCE]\""},
        FailCase{"print one two", "test.fws:1: expected \"print TEXT\""},
        FailCase{"set-field Game Mode \"[1, 2\"",
                 "test.fws:1: set-field ASSET FIELD VALUE: VALUE: the value is not valid JSON"},
        FailCase{"set-field Game Mode 1e400", "VALUE: the number \"1e400\" is out of range"},
        FailCase{"call Counter ScriptTestCounter.add 5000000000",
                 "test.fws:1: ScriptTestCounter.add takes a whole-number argument, given 5000000000: out of "
                 "range"},
        FailCase{"call Counter ScriptTestCounter.add lots", "takes a whole-number argument, given \"lots\""},
        FailCase{"call Counter ScriptTestCounter.add", "takes a whole-number argument, given none"},
        FailCase{"call Counter ScriptTestGhost.add 1", "test.fws:1: unknown class \"ScriptTestGhost\""},
        FailCase{"call Counter ScriptTestCounter.remove 1", "has no operation \"remove\""},
        FailCase{"call Canvas/Label ScriptTestCounter.add 1",
                 "test.fws:1: call Canvas/Label ScriptTestCounter.add 1\n    object \"Canvas/Label\" has no "
                 "ScriptTestCounter"},
        // What is heard.
        FailCase{"expect-playing Speaker", "expected playing, got stopped (\"script_test_beep\")"},
        FailCase{"expect-playing script_test_beep",
                 "expected clip \"script_test_beep\" to play, playing now: nothing"},
        FailCase{"expect-playing Canvas/Label", "object \"Canvas/Label\" has no AudioSource"},
        FailCase{"expect-not-playing Nowhere", "no object with an AudioSource and no clip named \"Nowhere\""},
        FailCase{"expect-volume listener 0.5", "expected 0.5, got 1"},
        FailCase{"expect-volume Canvas/Label 1", "has no AudioSource"},
        FailCase{"expect-clip Speaker other", "expected \"other\", got \"script_test_beep\""},
        FailCase{"wait-until-text Canvas/Label \"done\" 0.1",
                 "test.fws:1: wait-until-text Canvas/Label \"done\" 0.1\n    expected \"done\" within 0.1 "
                 "real s, got \"ready\""},
        FailCase{"wait-until-text Canvas/Open \"done\" 0.1", "no Text or InputField at path \"Canvas/Open\""},
        // Components, links and advert requests.
        FailCase{"expect-component Counter ScriptTestGhost",
                 "object \"Counter\" has no ScriptTestGhost (it has ScriptTestCounter)"},
        FailCase{"expect-opened-url https://furrow.example.org/games",
                 "expected \"https://furrow.example.org/games\", no link was opened"},
        FailCase{"expect-urls-opened 1", "expected 1 links opened, got 0"},
        FailCase{"expect-ad-requests 1", "expected 1 requests, got 0"},
        FailCase{"expect-ad-requests 0 video",
                 "FORMAT: expected banner, interstitial, rewarded, rewarded-interstitial or app-open, got "
                 "\"video\""}));

TEST_F(ScriptTest, ChecksComponentsOpenedLinksAndAdvertRequests) {
    // Starts from zero links and zero requests, so the counts below come only from what this test
    // does.
    ScriptResult r =
        run("expect-component Counter ScriptTestCounter\nexpect-urls-opened 0\nexpect-ad-requests 0\n");
    ASSERT_TRUE(r.ok) << r.message;
    // Opens links directly on the app, as game code would. Both calls count, and expect-opened-url
    // compares with the latest one only, so asking for the first link afterwards fails.
    engine_->app().openUrl("https://furrow.example.org/games");
    engine_->app().openUrl("");
    r = run("expect-opened-url \"\"\nexpect-urls-opened 2\n");
    ASSERT_TRUE(r.ok) << r.message;
    r = run("expect-opened-url https://furrow.example.org/games\n");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find("the last link opened was \"\""), std::string::npos) << r.message;
    // A test banner's load is one banner request; clearing forgets it.
    r =
        run("ad-banner Bottom 320x50\nexpect-ad-requests 1\nexpect-ad-requests 1 banner\n"
            "expect-ad-requests 0 interstitial\nclear-ad-requests\nexpect-ad-requests 0\n");
    ASSERT_TRUE(r.ok) << r.message;
    // The first banner was cleared, so this one brings the count to 1, not 2. The message also
    // lists the formats that were requested.
    r = run("ad-banner Top 320x50\nexpect-ad-requests 2 banner\n");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find("expected 2 banner requests, got 1: banner"), std::string::npos) << r.message;
}

TEST_F(ScriptTest, CallsAnOperationWithItsArgument) {
    // The negative argument must arrive with its sign: 5 - 2 = 3. Both calls reach the same
    // component, so the sum builds up.
    ScriptResult r = run("call Counter ScriptTestCounter.add 5\ncall Counter ScriptTestCounter.add -2\n");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(engine_->find("Counter")->getComponent<ScriptTestCounter>()->count, 3);
}

TEST_F(ScriptTest, ABadLineAnywhereStopsTheScriptBeforeItRuns) {
    ScriptResult r = run("set-int A 1\nprint hello\nwait-frames many\n");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find("test.fws:3:"), std::string::npos) << r.message;
    // Three separate signs that nothing was played: no command counted, no key stored, no text
    // printed.
    EXPECT_EQ(r.commandsRun, 0);
    EXPECT_FALSE(engine_->store().hasKey("A"));
    EXPECT_EQ(out_.str(), "");
}

// A megabyte word, at the read or while playing, makes a line a person can read: the
// value shortened with its length, the reason still at the end.
TEST_F(ScriptTest, LongWordsAreEchoedShortenedInFailures) {
    // 1048576 digits. It has to be shortened wherever it appears: as an argument, in a path, as a
    // command name or as an expected text.
    const std::string huge(1u << 20, '9');
    // The first and third scripts fail while being read, the second and fourth while playing, so
    // both ways of building a message are covered.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"wait-frames " + huge + "\n", "expected a whole number"},
        {"press Canvas/" + huge + "\n", "no object at path"},
        {huge + "\n", "unknown command"},
        {"expect-text Canvas \"" + huge + "\"\n", ""},
    };
    for (const auto& c : cases) {
        ScriptResult r = run(c.text);
        ASSERT_FALSE(r.ok);
        // The limit covers the entire message, including the repeated command. The test's own
        // output is cut to 300 characters for the same reason.
        EXPECT_LT(r.message.size(), 1000u) << r.message.substr(0, 300);
        // The closing part of the length note that stands in for the removed text.
        EXPECT_NE(r.message.find("bytes)"), std::string::npos) << r.message.substr(0, 300);
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message.substr(0, 300);
    }
}

TEST_F(ScriptTest, AScriptPathThatIsNoRegularFileIsRefusedUnread) {
    // The one file that must run, so that the refusals below are not simply the result of runFile
    // failing on everything.
    write("good.fws", "set-int A 1\n");
    // Sparse, so it costs no disk: one byte over the limit.
    std::ofstream(root_ / "huge.fws") << "print ok\n";
    // 16 MiB is 16777216 bytes. The file starts with a valid command, so its size is the only
    // ground for refusing it.
    std::filesystem::resize_file(root_ / "huge.fws", (16u << 20) + 1);
    // /dev/zero never reaches an end, so reading it first and checking later would not return; the
    // kind of file has to be checked before its content.
    const struct {
        std::filesystem::path path;
        const char* error;  // empty: the script runs
    } cases[] = {
        {root_ / "good.fws", ""},
        {"/dev/zero", ": is not a regular file"},
        {root_, ": is a folder, not a file"},
        {root_ / "missing.fws", ": cannot be read (no such file)"},
        {root_ / "huge.fws", ": is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        ScriptRunner runner(*engine_, out_);
        ScriptResult r = runner.runFile(c.path);
        // An empty error means the script must succeed, any other that it must fail.
        EXPECT_EQ(r.ok, *c.error == '\0') << r.message;
        if (*c.error) {
            // Compared in full: these messages are the path and the reason, with no line number,
            // as no line was read.
            EXPECT_EQ(r.message, c.path.string() + c.error);
        }
    }
    // Shows that good.fws was really played, not just accepted.
    EXPECT_EQ(engine_->store().getInt("A"), 1);
}

TEST_F(ScriptTest, ADeeplyNestedArgumentIsRefusedWithItsLine) {
    // 20000 levels, well-formed, against a limit of 64: the value is refused for its depth alone
    // and not as broken JSON.
    std::string deep = std::string(20000, '[') + std::string(20000, ']');
    ScriptResult r = run("print ok\nset-field Game Mode " + deep + "\n");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find(
                  "test.fws:2: set-field ASSET FIELD VALUE: VALUE: a value nested deeper than 64 levels"),
              std::string::npos)
        << r.message.substr(0, 200);
    // The reason is given without repeating the 40000 characters of the value.
    EXPECT_LT(r.message.size(), 200u);
}

TEST_F(ScriptTest, SoundChecksFollowWhatASourcePlays) {
    // The pointer stays valid for the whole test because none of its scripts loads another scene.
    AudioSource* speaker = engine_->find("Speaker")->getComponent<AudioSource>();
    speaker->play();
    // The two volumes are set to different values because each is reported on its own: the source
    // stays at 0.5 and is not multiplied by the listener's 0.75.
    speaker->setVolume(0.5f);
    audioOf(*engine_).setListenerVolume(0.75f);
    ScriptResult r =
        run("expect-playing Speaker\nexpect-playing script_test_beep\nexpect-clip Speaker script_test_beep\n"
            "expect-volume Speaker 0.5\nexpect-volume listener 0.75\n");
    ASSERT_TRUE(r.ok) << r.message;
    // A paused source counts as not playing, whether it is asked for by object path or by clip
    // name.
    speaker->pause();
    r = run("expect-not-playing Speaker\nexpect-not-playing script_test_beep\n");
    ASSERT_TRUE(r.ok) << r.message;
    // Playback goes on from where it was paused, so at most one second is left and the wait of 1.1
    // real seconds outlasts it.
    speaker->unPause();
    // The clip is one second long: it ends on its own.
    r = run("expect-playing Speaker\nwait-real 1.1\nexpect-not-playing script_test_beep\n");
    ASSERT_TRUE(r.ok) << r.message;
    // A source on a hidden object is not heard.
    speaker->play();
    // play() was called just before, so hiding the object is the only thing that can make both
    // checks pass.
    r = run("deactivate Speaker\nexpect-not-playing script_test_beep\nexpect-not-playing Speaker\n");
    ASSERT_TRUE(r.ok) << r.message;
    speaker->clip = nullptr;
    r = run("expect-clip Speaker \"\"\n");
    EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(ScriptTest, PrintsWhatTheSchedulerHoldsAndWaitsForAText) {
    // The label is passed as a parameter and not captured: a coroutine keeps its parameters in its
    // own frame, while captures belong to the lambda object and would be lost if that went away
    // before the coroutine resumed.
    auto later = [](Text* label) -> Task {
        co_await RealSeconds{0.5};
        label->text = "done";
    };
    Text* label = engine_->find("Canvas/Label")->getComponent<Text>();
    // With nullptr as its second argument the sequence is listed as belonging to the engine.
    engine_->scheduler().start(later(label), nullptr);
    // No frame runs between the start and the first print, so the full 0.5 seconds are still to
    // go. By the second print the sequence has finished and nothing is held.
    ScriptResult r = run("print-sequences\nwait-until-text Canvas/Label done 2\nprint-sequences\n");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(out_.str(), "sequence of engine: 0.5 real s\nno timed sequences or delayed calls\n");
    // The wait ends as soon as the text changes, after about 0.5 seconds, and does not use up the
    // 2 seconds it was allowed.
    EXPECT_NEAR(engine_->time().realTime(), 0.5, 0.05);
}

TEST_F(ScriptTest, StopsAtTheFirstFailure) {
    ScriptResult r = run("set-int A 1\nexpect-int A 2\nset-int A 3\n");
    ASSERT_FALSE(r.ok);
    // The value set before the failure stays, as nothing is rolled back, and the third line never
    // runs: A is 1, not 3.
    EXPECT_EQ(engine_->store().getInt("A"), 1);
}

}  // namespace
}  // namespace furrow
