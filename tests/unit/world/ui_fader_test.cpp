// The screen fader: its registration, the two fades, their overlap and edge cases.
#include "world/ui_fader.h"

#include <gtest/gtest.h>

#include "../gameplay/game_fixture.h"
#include "game_core/game_controller.h"
#include "platform/core/object.h"

namespace furrow {
namespace {

using FADE = UIFader::FADE;

// Drives one UIFader frame by frame and reads the result from the overlay Image. SetUp hands the
// fader a transparent, disabled overlay; the fade tests then call Fade with a direction, a
// duration and a delay in seconds, and step the engine. Fade itself changes nothing visible, so a
// test must run a frame before it looks. The fader's co holds the handle of the latest fade, which
// tests copy to follow that fade later.
class UIFaderTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Object& root = engine().createObject("UIFader");
        fader = &root.addComponent<UIFader>();
        overlay = &engine().createObject("Overlay", &root).addComponent<Image>();
        overlay->color = {0, 0, 0, 0};
        overlay->setEnabled(false);
        fader->img = overlay;
    }
    float alpha() const { return overlay->color.a; }

    UIFader* fader = nullptr;
    Image* overlay = nullptr;
};

TEST_F(UIFaderTest, RegistersInTheRegistryWhenCreated) {
    Game_Controller* gc = Game_Controller::Instance();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->ref_UIFader.get(), fader);
}

TEST_F(UIFaderTest, AFadeInJumpsToOpaqueThenClearsOverItsDurationAndSwitchesTheOverlayOff) {
    overlay->color = {0.2f, 0.1f, 0.05f, 0};
    fader->Fade(FADE::FadeIn, 1, 0);
    EXPECT_EQ(alpha(), 0.f);  // nothing happens before the next frame
    engine().runFrames(1);
    EXPECT_EQ(alpha(), 1.f);
    EXPECT_TRUE(overlay->enabled());
    engine().run(0.5);
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
    engine().run(0.55);
    EXPECT_EQ(alpha(), 0.f);
    EXPECT_FALSE(overlay->enabled());
    // Only the alpha is the fader's.
    EXPECT_EQ(overlay->color.r, 0.2f);
    EXPECT_EQ(overlay->color.g, 0.1f);
    EXPECT_EQ(overlay->color.b, 0.05f);
}

TEST_F(UIFaderTest, AFadeOutEndsOpaqueWithTheOverlayOn) {
    fader->Fade(FADE::FadeOut, 1, 0);
    engine().run(0.5);
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
    engine().run(0.6);
    EXPECT_EQ(alpha(), 1.f);
    EXPECT_TRUE(overlay->enabled());
    // Two more seconds show that the opaque end holds; unlike a fade-in, a fade-out leaves the
    // overlay on.
    engine().run(2);
    EXPECT_EQ(alpha(), 1.f);
    EXPECT_TRUE(overlay->enabled());
}

TEST_F(UIFaderTest, AZeroDurationReachesTheEndOnTheFrameAfterItShowsTheStart) {
    fader->Fade(FADE::FadeOut, 0, 0);
    engine().runFrames(1);
    EXPECT_EQ(alpha(), 0.f);
    EXPECT_TRUE(overlay->enabled());
    engine().runFrames(1);
    EXPECT_EQ(alpha(), 1.f);
    EXPECT_FALSE(fader->sequenceRunning(fader->co));
}

TEST_F(UIFaderTest, UnknownDirectionsAndAMissingOverlayAreIgnored) {
    fader->Fade(FADE::FadeOut, 1, 0);
    TaskHandle first = fader->co;
    for (int dir : {2, -1, 7}) {
        // Ignored means the running fade is neither replaced nor stopped: co keeps its slot and
        // generation, and alpha still reaches 1.
        fader->Fade(static_cast<FADE>(dir), 1, 0);
        EXPECT_EQ(fader->co.slot, first.slot) << dir;
        EXPECT_EQ(fader->co.generation, first.generation) << dir;
    }
    engine().run(1.2);
    EXPECT_EQ(alpha(), 1.f);

    UIFader& bare = engine().createObject("Bare").addComponent<UIFader>();
    // Counted after the object is made, so only the two Fade calls could change it. This fader was
    // given no img.
    std::size_t running = engine().scheduler().liveSequences();
    bare.Fade(FADE::FadeOut, 1, 0);
    bare.Fade(FADE::FadeIn, 1, 0);
    EXPECT_FALSE(bare.co.valid());
    EXPECT_EQ(engine().scheduler().liveSequences(), running);
}

TEST_F(UIFaderTest, OverlappingFadesEndAsTheOneThatFinishesLast) {
    fader->Fade(FADE::FadeOut, 1, 0);
    engine().run(0.4);
    fader->Fade(FADE::FadeOut, 1, 0);
    // The second fade starts at 0.4 s and needs 1 s, so both are over by 1.9 s.
    engine().run(1.5);
    EXPECT_EQ(alpha(), 1.f);
    EXPECT_TRUE(overlay->enabled());

    // A fade-in started in the last frame of a 1 s fade-out wins.
    overlay->color.a = 0;
    fader->Fade(FADE::FadeOut, 1, 0);
    TaskHandle out = fader->co;
    engine().run(1.0);
    // The first frame only shows the start, so a 1 s fade is still alive after 1.0 s. Without this
    // overlap the test would prove nothing.
    ASSERT_TRUE(fader->sequenceRunning(out));
    fader->Fade(FADE::FadeIn, 1, 0);
    engine().run(1.5);
    EXPECT_FALSE(fader->sequenceRunning(out));
    EXPECT_EQ(alpha(), 0.f);
    EXPECT_FALSE(overlay->enabled());
}

TEST_F(UIFaderTest, TheDelayAndTheFadeRunOnScaledTimeAndStandStillAtTimeScaleZero) {
    fader->Fade(FADE::FadeOut, 1, 2);
    engine().run(1.9);
    EXPECT_FALSE(overlay->enabled());
    engine().run(0.2);
    EXPECT_TRUE(overlay->enabled());
    engine().time().setTimeScale(0);
    engine().runFrames(1);  // shows the step of the last frame at full speed
    // Read after that extra frame; read earlier, it would miss the last step.
    float frozen = alpha();
    engine().run(5);
    EXPECT_EQ(alpha(), frozen);
    engine().time().setTimeScale(1);
    // About 0.1 s of the fade ran before the stop, so 1.1 s covers the rest.
    engine().run(1.1);
    EXPECT_EQ(alpha(), 1.f);
}

}  // namespace
}  // namespace furrow
