// Audio sources play on real time, loop, pause and rest at the end of a clip.
#include <gtest/gtest.h>

#include "../../support/temp_folder.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace furrow {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine_(config()) {}
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    // Each call makes an object of its own, so a test can run several sources side by side. The
    // sample value is constant because the tests look at positions, not at sound.
    AudioSource& source(double length, bool loop = false) {
        AudioSource& s = engine_.createObject("Source").addComponent<AudioSource>();
        s.clip = std::make_shared<AudioClip>("tone", length, [](double) { return 0.5f; });
        s.loop = loop;
        return s;
    }
    // The folder must stay above the engine: config() reads its path while the engine is being
    // built.
    testing::TempFolder data_{"furrow-audio-"};
    Engine engine_;
};

TEST_F(AudioSourceTest, PlaysOnRealTimeWhateverTheTimeScale) {
    AudioSource& s = source(10);
    s.play();
    // With the scale at zero the game clock stands still, so the two seconds of movement can only
    // come from real time.
    engine_.time().setTimeScale(0);
    engine_.run(2.0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 2.0, 0.02);
}

TEST_F(AudioSourceTest, AFinishedClipStopsAtItsEndAndALoopWraps) {
    AudioSource& once = source(1.0);
    AudioSource& looped = source(1.0, true);
    once.play();
    looped.play();
    // Half a second longer than the clip: the single source rests exactly at 1.0, while the looped
    // one is at 1.5 - 1.0 = 0.5.
    engine_.run(1.5);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_DOUBLE_EQ(once.time(), 1.0);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.5, 0.02);
    // Running out leaves the position at the end of the clip; stop() is what takes it back to the
    // start.
    once.stop();
    EXPECT_DOUBLE_EQ(once.time(), 0);
}

TEST_F(AudioSourceTest, ThePlaybackRateMovesThePositionFasterOrSlowerAndEndsTheClipSooner) {
    AudioSource& fast = source(3.0);
    AudioSource& slow = source(3.0);
    fast.setPlaybackRate(2);
    slow.setPlaybackRate(0.5f);
    fast.play();
    slow.play();
    engine_.run(1.0);
    EXPECT_NEAR(fast.time(), 2.0, 0.05);
    EXPECT_NEAR(slow.time(), 0.5, 0.02);
    // After 1.6 s the fast source would be at 3.2 s, past its 3 s clip, while the slow one is only
    // at 0.8 s.
    engine_.run(0.6);
    EXPECT_FALSE(fast.isPlaying());  // 3 s of clip in 1.5 s
    EXPECT_TRUE(slow.isPlaying());
    // A rate of zero or below would freeze the clip for ever.
    slow.setPlaybackRate(0);
    // The setter turns zero into some positive rate instead of storing it.
    EXPECT_GT(slow.playbackRate, 0.f);
    // Writing the field goes round the setter, so the limit must also hold where the position is
    // moved on.
    slow.playbackRate = -3;  // set straight from a scene file
    double at = slow.time();
    engine_.run(0.5);
    EXPECT_GT(slow.time(), at);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource& s = source(10);
    s.play();
    engine_.run(1.0);
    s.pause();
    EXPECT_TRUE(s.isPaused());
    engine_.run(3.0);
    EXPECT_NEAR(s.time(), 1.0, 0.02);
    s.unPause();
    engine_.run(1.0);
    EXPECT_NEAR(s.time(), 2.0, 0.03);
    // Going on after a pause is not a new play, so the count stays at one.
    EXPECT_EQ(s.playCount(), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndDisablingSilences) {
    Object& o = engine_.createObject("Radio");
    // While the object is inactive the new component is not woken, which leaves time to set the
    // clip and playOnAwake. On an active object they would come too late.
    o.setActive(false);
    AudioSource& s = o.addComponent<AudioSource>();
    s.clip = std::make_shared<AudioClip>("song", 5, [](double) { return 0.f; });
    s.playOnAwake = true;
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    // The list holds sources only while they are enabled on an active object: this one joins on
    // activation and leaves on deactivation.
    EXPECT_EQ(audioOf(engine_).sources().size(), 1u);
    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audioOf(engine_).sources().empty());
}

TEST_F(AudioSourceTest, VolumesStayBetweenZeroAndOne) {
    AudioSource& s = source(1);
    s.setVolume(1.5f);
    EXPECT_FLOAT_EQ(s.volume, 1);
    s.setVolume(-1);
    EXPECT_FLOAT_EQ(s.volume, 0);
    audioOf(engine_).setListenerVolume(3);
    EXPECT_FLOAT_EQ(audioOf(engine_).listenerVolume(), 1);
}

TEST_F(AudioSourceTest, ClipsMadeFromSamplesKnowTheirLength) {
    // Four samples at 4 a second last one second. Time 0.5 falls on index 2, which is 0.5, and a
    // time past the end gives silence.
    auto clip = AudioClip::fromSamples("ramp", {0.f, 0.25f, 0.5f, 0.75f}, 4);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    EXPECT_FLOAT_EQ(clip->sample(0.5), 0.5f);
    EXPECT_FLOAT_EQ(clip->sample(1.5), 0.f);
}

}  // namespace
}  // namespace furrow
