// The busy mark over the fader's veil: hidden while the screen is clear, drawn at the veil's
// darkness times its own opacity while a fade runs or holds the screen dark.
#include "world/fade_mark.h"

#include <gtest/gtest.h>

#include "../gameplay/game_fixture.h"
#include "platform/core/object.h"
#include "world/ui_fader.h"

namespace furrow {
namespace {

using FADE = UIFader::FADE;

class FadeMarkTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Object& root = engine().createObject("UIFader");
        fader = &root.addComponent<UIFader>();
        veil = &engine().createObject("Overlay", &root).addComponent<Image>();
        veil->color = {0, 0, 0, 0};
        veil->setEnabled(false);
        fader->img = veil;
        Object& busy = engine().createObject("Busy", &root);
        ring = &engine().createObject("Ring", &busy).addComponent<Image>();
        ring->color = {1, 0.6f, 0.1f, 0.8f};
        ring->setEnabled(false);
        FadeMark& mark = busy.addComponent<FadeMark>();
        mark.veil = veil;
        mark.images = {ring};
        engine().runFrames(1);
    }

    UIFader* fader = nullptr;
    Image* veil = nullptr;
    Image* ring = nullptr;
};

TEST_F(FadeMarkTest, FollowsTheVeilThroughAFadeOutAndBackIn) {
    EXPECT_FALSE(ring->enabled());
    fader->Fade(FADE::FadeOut, 1, 0);
    engine().run(0.5);
    EXPECT_TRUE(ring->enabled());
    EXPECT_NEAR(ring->color.a, 0.8f * veil->color.a, 1e-4f);
    EXPECT_NEAR(ring->color.a, 0.4f, 0.03f);
    engine().run(1);
    // The screen held dark: the mark at its own full opacity, its colour untouched.
    EXPECT_FLOAT_EQ(veil->color.a, 1.f);
    EXPECT_TRUE(ring->enabled());
    EXPECT_NEAR(ring->color.a, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(ring->color.r, 1.f);
    EXPECT_FLOAT_EQ(ring->color.g, 0.6f);
    fader->Fade(FADE::FadeIn, 1, 0);
    engine().run(1.2);
    EXPECT_FALSE(veil->enabled());
    EXPECT_FALSE(ring->enabled());
}

TEST_F(FadeMarkTest, StaysHiddenWhileTheVeilIsOnButClear) {
    veil->setEnabled(true);
    veil->color.a = 0;
    engine().runFrames(2);
    EXPECT_FALSE(ring->enabled());
}

}  // namespace
}  // namespace furrow
