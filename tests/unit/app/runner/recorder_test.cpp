// The session recorder writes the input it is fed as script lines that the
// script reader takes back: waits between them, repeated axis values once,
// paths with spaces quoted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/temp_engine.h"
#include "app/runner/script/recorder.h"
#include "app/runner/script/script.h"
#include "app/runner/script/script_commands.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace furrow {
namespace {

// Every test here starts from a fresh engine and builds its own recorder on it, so a recording
// holds what happened during that recorder's lifetime. The tests compare commands through lines(),
// but hand the full text to parseScript, comment lines included.
class RecorderTest : public testing::TempEngineTest {
protected:
    void SetUp() override { startEngine("furrow-recorder-"); }

    // Splits at newlines and keeps the lines that are neither empty nor comments, so a header in
    // the recording does not disturb the comparison. "# head\n\nwait-real 1\nkey-down W" gives
    // {"wait-real 1", "key-down W"}.
    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < text.size()) {
            // Without a final newline, end is npos: substr then takes the rest of the text, and
            // the step below must jump to text.size(), because npos + 1 wraps to 0 and the loop
            // would start over.
            std::size_t end = text.find('\n', at);
            std::string l = text.substr(at, end - at);
            if (!l.empty() && l[0] != '#') out.push_back(l);
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    }
};

TEST_F(RecorderTest, WritesInputWithTheFramesBetweenAndReadsBack) {
    // With true, waits are counted in frames (wait-frames); the tests that pass false get seconds
    // (wait-real).
    SessionRecorder rec(engine(), true, 1.0 / 60.0);
    Input& in = engine().input();
    rec.addLines("load Gameplay\n");
    engine().runFrames(3);
    in.setAxis("Vertical", 1);
    in.setAxis("Vertical", 1);  // the same value again is not written twice
    engine().runFrames(2);
    in.pressKey(Key::PageUp);
    in.noteTouch(Touch::Hold, "Canvas/Tractor Controls/Gas");
    engine().runFrames(1);
    in.releaseKey(Key::PageUp);
    in.noteTouch(Touch::Release, "Canvas/Tractor Controls/Gas");
    // No frame runs between these calls, so the expected script has no wait between their lines,
    // only their order.
    in.setAxis("Horizontal", -0.25f);
    in.clearAxis("Horizontal");
    in.clearAxis("Horizontal");  // already with the keys
    // A path holding quotes is quoted as a whole and its inner quotes get a backslash.
    // Canvas/Music below needs neither and stays bare.
    in.noteTouch(Touch::Press, "Canvas/Say \"hi\"");
    in.noteTouch(Touch::Slide, "Canvas/Music", 0.5f);
    engine().runFrames(4);
    // The four frames after the last input are still pending here, and script() must write them as
    // the closing wait-frames 4.
    std::string text = rec.script();
    std::vector<std::string> expected{
        "load Gameplay",          "wait-frames 3",         "axis Vertical 1",
        "wait-frames 2",          "key-down PageUp",       "hold \"Canvas/Tractor Controls/Gas\"",
        "wait-frames 1",          "key-up PageUp",         "release \"Canvas/Tractor Controls/Gas\"",
        "axis Horizontal -0.25",  "clear-axis Horizontal", "press \"Canvas/Say \\\"hi\\\"\"",
        "slide Canvas/Music 0.5", "wait-frames 4",
    };
    EXPECT_EQ(lines(text), expected) << text;

    std::vector<ScriptLine> parsed;
    std::string error;
    // Fatal on failure, because the lines below index into parsed.
    ASSERT_TRUE(parseScript(text, "recording", parsed, error)) << error;
    // Indexes 5 and 11 are the hold and press lines, counted from 0 as in expected. The reader
    // must give back the paths without the quotes and backslashes the recorder added.
    EXPECT_EQ(parsed[5].words.back(), "Canvas/Tractor Controls/Gas");
    EXPECT_EQ(parsed[11].words.back(), "Canvas/Say \"hi\"");
}

TEST_F(RecorderTest, InTheWindowWaitsAreRealSecondsAndRecordingStopsWithTheRecorder) {
    {
        SessionRecorder rec(engine(), false, 1.0 / 60.0);
        // Two frames with no input between them add up to one wait, 0.25 + 0.5 = 0.75.
        engine().frame(0.25);
        engine().frame(0.5);
        engine().input().pressKey(Key::W);
        EXPECT_EQ(lines(rec.script()), (std::vector<std::string>{"wait-real 0.75", "key-down W"}));
    }
    // A recorder that is gone hears nothing more (and nothing crashes).
    engine().input().pressKey(Key::S);
    engine().input().setAxis("Vertical", 1);
}

// A pause longer than one wait may be is written as several waits, and reads back.
TEST_F(RecorderTest, ALongPauseIsSplitIntoWaitsAScriptTakes) {
    {
        SessionRecorder rec(engine(), false, 1.0 / 60.0);
        // One frame of 7200.5 seconds, with 3600 as the longest wait: two full waits and a rest of
        // 0.5.
        engine().frame(kMaxScriptSeconds * 2 + 0.5);
        engine().input().pressKey(Key::W);
        std::string text = rec.script();
        EXPECT_EQ(lines(text), (std::vector<std::string>{"wait-real 3600", "wait-real 3600", "wait-real 0.5",
                                                         "key-down W"}));
        std::vector<ScriptLine> parsed;
        std::string error;
        EXPECT_TRUE(parseScript(text, "recording", parsed, error)) << error;
    }
    // The first recorder is gone by now, and this one starts counting at zero: the 7200.5 seconds
    // before it do not appear in its script.
    SessionRecorder rec(engine(), true, 1.0 / 60.0);
    // Three frames over the limit of 216000, so the rest becomes a second wait of 3.
    engine().runFrames(kMaxScriptWaitFrames + 3);
    engine().input().pressKey(Key::S);
    std::string text = rec.script();
    EXPECT_EQ(lines(text), (std::vector<std::string>{"wait-frames 216000", "wait-frames 3", "key-down S"}));
    std::vector<ScriptLine> parsed;
    std::string error;
    EXPECT_TRUE(parseScript(text, "recording", parsed, error)) << error;
}

TEST_F(RecorderTest, ARecordingThatCannotBeWrittenSaysSo) {
    SessionRecorder rec(engine(), true, 1.0 / 60.0);
    std::string error;
    // save() does not create the missing folder; it returns false and puts the reason in error.
    EXPECT_FALSE(rec.save(root_ / "no-such-folder" / "x.fws", error));
    EXPECT_NE(error.find("cannot write the recording to"), std::string::npos) << error;
    // A failed save leaves the recorder usable: the same one then writes to a folder that exists.
    EXPECT_TRUE(rec.save(root_ / "ok.fws", error)) << error;
}

}  // namespace
}  // namespace furrow
