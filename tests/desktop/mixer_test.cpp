// Sound output: what the sound card's thread mixes from the game's audio sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "../unit/support/temp_folder.h"
#include "app/desktop/mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace furrow::desktop {
namespace {

class MixerTest : public ::testing::Test {
protected:
    MixerTest() : engine_(config()) {}
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    AudioSource& source(std::shared_ptr<AudioClip> clip, float volume = 1, bool loop = false) {
        AudioSource& s = engine_.createObject("Source").addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.volume = volume;
        s.loop = loop;
        return s;
    }
    static std::shared_ptr<AudioClip> constant(float v, double length = 1) {
        return std::make_shared<AudioClip>("constant", length, [v](double) { return v; });
    }
    // The clip's value is its own time: a mixed sample tells where playback stands.
    static std::shared_ptr<AudioClip> ramp(double length) {
        return std::make_shared<AudioClip>("ramp", length, [](double t) { return static_cast<float>(t); });
    }
    // 1024 a second: every step and clip length below is exact in binary.
    std::vector<float> mix(int frames, int rate = 1024) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, -9.f);
        mixer_.mix(out.data(), frames, rate);
        return out;
    }
    testing::TempFolder data_{"furrow-mixer-"};
    Engine engine_;
    Mixer mixer_;
};

TEST_F(MixerTest, PlayingSourcesMixAtTheirVolumeTimesTheListenersAndClamp) {
    AudioSource& a = source(constant(0.5f), 0.5f);
    a.play();
    mixer_.update({&a}, 0.8f);
    std::vector<float> out = mix(4);
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.2f);  // both channels

    AudioSource& b = source(constant(0.9f));
    AudioSource& c = source(constant(0.9f));
    b.play();
    c.play();
    mixer_.update({&a, &b, &c}, 1.f);
    EXPECT_FLOAT_EQ(mix(1)[0], 1.f);  // 0.25 + 0.9 + 0.9, clamped
}

TEST_F(MixerTest, PausedStoppedAndClipLessSourcesAreSilent) {
    AudioSource& paused = source(constant(0.5f));
    AudioSource& stopped = source(constant(0.5f));
    AudioSource& empty = source(nullptr);
    paused.play();
    paused.pause();
    stopped.play();
    stopped.stop();
    empty.play();
    mixer_.update({&paused, &stopped, &empty}, 1.f);
    for (float s : mix(8)) EXPECT_EQ(s, 0.f);
    EXPECT_EQ(mixer_.voices(), 0u);

    paused.unPause();  // picks up where it stood
    mixer_.update({&paused}, 1.f);
    EXPECT_FLOAT_EQ(mix(1)[0], 0.5f);
}

TEST_F(MixerTest, AClipEndsOrLoopsAsItsSourceSays) {
    const double step = 1.0 / 1024;
    AudioSource& once = source(ramp(10 * step));
    once.play();
    mixer_.update({&once}, 1.f);
    std::vector<float> out = mix(15);  // 10 samples of clip, then silence
    EXPECT_FLOAT_EQ(out[2 * 9], static_cast<float>(9 * step));
    EXPECT_EQ(out[2 * 10], 0.f);
    EXPECT_EQ(out[2 * 14], 0.f);

    AudioSource& looped = source(ramp(10 * step), 1, true);
    looped.play();
    mixer_.update({&looped}, 1.f);
    out = mix(25);
    EXPECT_FLOAT_EQ(out[2 * 12], static_cast<float>(2 * step));  // past its end: round again
    EXPECT_FLOAT_EQ(out[2 * 24], static_cast<float>(4 * step));
}

TEST_F(MixerTest, PlaybackKeepsItsOwnClockBetweenFramesAndFollowsASeek) {
    AudioSource& s = source(ramp(1));
    s.play();
    mixer_.update({&s}, 1.f);
    mix(100);                  // about 0.1 s played on the sound card
    mixer_.update({&s}, 1.f);  // the game's frame still says 0: close enough, no jump back
    EXPECT_NEAR(mix(1)[0], 100.0 / 1024, 1e-6);
    s.setTime(0.7);
    mixer_.update({&s}, 1.f);
    EXPECT_NEAR(mix(1)[0], 0.7f, 1e-6);
    s.play();  // started again: from the top
    mixer_.update({&s}, 1.f);
    EXPECT_NEAR(mix(1)[0], 0.f, 1e-6);
}

TEST_F(MixerTest, APlaybackRateStepsThroughTheClipFasterOrSlower) {
    AudioSource& fast = source(ramp(4));
    fast.setPlaybackRate(2);
    fast.play();
    mixer_.update({&fast}, 1.f);
    auto out = mix(256);
    EXPECT_NEAR(out[2 * 128], 2.0 * 128 / 1024, 1e-6);  // twice the clip time per sample
    EXPECT_NEAR(out[2 * 255], 2.0 * 255 / 1024, 1e-6);

    AudioSource& slow = source(ramp(4));
    slow.setPlaybackRate(0.5f);
    slow.play();
    mixer_.update({&slow}, 1.f);
    out = mix(256);
    EXPECT_NEAR(out[2 * 128], 0.5 * 128 / 1024, 1e-6);
}

}  // namespace
}  // namespace furrow::desktop
