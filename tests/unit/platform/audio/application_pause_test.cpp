// A game sent to the background stands still and falls silent, then goes on as it was.
#include <gtest/gtest.h>

#include <vector>

#include "../../support/temp_folder.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/task.h"
#include "platform/engine/engine.h"

namespace furrow {
namespace {

// Hears what the output would: the sources handed over in the last update.
class HeardOutput : public AudioOutput {
public:
    // The list is rebuilt at each update, so it shows the present and not a history. The sources
    // handed over can include paused ones, hence the check. The pointers are borrowed and only
    // good while the sources live.
    void update(const std::vector<AudioSource*>& sources, float) override {
        heard.clear();
        for (AudioSource* s : sources)
            if (s->isPlaying()) heard.push_back(s);
    }
    std::vector<AudioSource*> heard;
};

// One counter for each clock, raised only when the one-second wait is over, so a wait that
// finishes during the pause would be seen.
class Waiter : public Component {
public:
    int realSteps = 0, gameSteps = 0;
    Task waitReal() {
        co_await RealSeconds{1};
        ++realSteps;
    }
    Task waitGame() {
        co_await Seconds{1};
        ++gameSteps;
    }
};

class ApplicationPauseTest : public ::testing::Test {
protected:
    ApplicationPauseTest() : engine_(config()) { audioOf(engine_).setOutput(&output_); }
    // Runs before the members are destroyed, so the engine is torn down with no output attached.
    ~ApplicationPauseTest() override { audioOf(engine_).setOutput(nullptr); }
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    AudioSource& music() {
        AudioSource& s = engine_.createObject("Music").addComponent<AudioSource>();
        // A minute of looping clip cannot run out during the test, so silence can only come from a
        // pause.
        s.clip = std::make_shared<AudioClip>("tune", 60, [](double) { return 0.5f; });
        s.loop = true;
        return s;
    }
    // The order of these members matters. The engine is built last because config() reads the
    // folder's path, and it is destroyed first, while the output it was given still exists.
    HeardOutput output_;
    testing::TempFolder data_{"furrow-app-pause-"};
    Engine engine_;
};

TEST_F(ApplicationPauseTest, NothingMovesOrIsHeardInTheBackgroundAndAllGoesOnAfter) {
    AudioSource& song = music();
    AudioSource& paused = music();
    song.play();
    paused.play();
    paused.pause();  // paused by the game itself: it must stay paused after the return
    Waiter& w = engine_.createObject("Waiter").addComponent<Waiter>();
    w.startSequence(w.waitReal());
    w.startSequence(w.waitGame());
    // Uses up half of both one-second waits, so the pause falls in the middle of them.
    engine_.run(0.5);
    ASSERT_EQ(output_.heard, std::vector<AudioSource*>{&song});
    // Kept for exact comparison: during the pause the clocks and the song must not move by even
    // one frame.
    double gameTime = engine_.time().gameTime(), realTime = engine_.time().realTime();
    double position = song.time();

    engine_.setApplicationPaused(true);
    EXPECT_TRUE(output_.heard.empty()) << "the music stops at once";
    // Time is pushed in three ways, by single frames, by seconds and by frame count, since the
    // pause has to hold against each. The loop alone is worth 5 s, far more than the waits still
    // need.
    for (int i = 0; i < 300; ++i) engine_.frame(1.0 / 60);
    engine_.run(5);
    engine_.runFrames(100);
    EXPECT_EQ(engine_.time().gameTime(), gameTime);
    EXPECT_EQ(engine_.time().realTime(), realTime);
    EXPECT_EQ(song.time(), position);
    EXPECT_EQ(w.realSteps, 0);
    EXPECT_EQ(w.gameSteps, 0);

    engine_.setApplicationPaused(false);
    engine_.runFrames(1);
    EXPECT_EQ(output_.heard, std::vector<AudioSource*>{&song});
    EXPECT_TRUE(paused.isPaused());
    EXPECT_GT(song.time(), position);
    // The waits still owe what was left of them before the pause.
    engine_.run(0.45);
    // 0.5 s before the pause, one frame after it and 0.45 s more stay just short of the full
    // second. The next 0.1 s completes it; had the pause counted, both steps would have come long
    // ago.
    EXPECT_EQ(w.realSteps, 0);
    engine_.run(0.1);
    EXPECT_EQ(w.realSteps, 1);
    EXPECT_EQ(w.gameSteps, 1);
}

TEST_F(ApplicationPauseTest, PausingTwiceNeedsOneReturn) {
    engine_.setApplicationPaused(true);
    engine_.setApplicationPaused(true);
    // The pause is a state and not a count, so one return ends it however often it was set. Only
    // the three frames run afterwards are counted.
    engine_.setApplicationPaused(false);
    EXPECT_FALSE(engine_.applicationPaused());
    engine_.runFrames(3);
    EXPECT_EQ(engine_.time().frameCount(), 3);
}

}  // namespace
}  // namespace furrow
