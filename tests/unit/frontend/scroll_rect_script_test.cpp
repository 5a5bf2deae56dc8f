// Holding a scroll arrow moves the level grid a hundredth of its range per frame.
#include "frontend/scroll_rect_script.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/temp_folder.h"
#include "platform/engine/engine.h"
#include "platform/ui/hold_button.h"

namespace furrow {
namespace {

// Drives the level grid's scroll script through a held arrow button, in an engine stepped frame by
// frame. The constructor puts a ScrollView and the script on one object and binds a HoldButton's
// press and release to it. Each test then holds the button or calls the script, runs frames and
// reads the view's horizontal position.
class ScrollRectScriptTest : public ::testing::Test {
protected:
    ScrollRectScriptTest() : engine_(config()) {
        Object& o = engine_.createObject("Grid");
        view_ = &o.addComponent<ScrollView>();
        script_ = &o.addComponent<ScrollRectScript>();
        Object& arrow = engine_.createObject("ScrollRight");
        right_ = &arrow.addComponent<HoldButton>();
        // The names run against the effect: LeftUp starts the move towards 1 and LeftDown ends it,
        // so the right arrow takes the Left pair.
        right_->onPress.addListener([this] { script_->LeftUp(); });
        right_->onRelease.addListener([this] { script_->LeftDown(); });
        engine_.runFrames(1);
    }
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    // Must stay declared before engine_: config() reads its path while engine_ is being built, and
    // the engine is destroyed before its folder.
    testing::TempFolder data_{"furrow-scroll-"};
    Engine engine_;
    ScrollView* view_ = nullptr;
    ScrollRectScript* script_ = nullptr;
    HoldButton* right_ = nullptr;
};

class ScrollAtFrameRate : public ScrollRectScriptTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScrollAtFrameRate, HoldingCrossesTheRangeInAHundredFramesWhateverTheFrameRate) {
    const double step = 1.0 / GetParam();
    view_->setHorizontalPosition(0);
    right_->pointerDown();
    for (int i = 0; i < 50; ++i) engine_.runFrames(1, step);
    EXPECT_NEAR(view_->horizontalPosition(), 0.5f, 1e-4f);
    // 50 frames of 0.01 gave 0.5; 60 more would make 1.1, so the position has to stop at 1.
    for (int i = 0; i < 60; ++i) engine_.runFrames(1, step);
    EXPECT_FLOAT_EQ(view_->horizontalPosition(), 1.f);
    right_->pointerUp();
}

INSTANTIATE_TEST_SUITE_P(ScrollRectScript, ScrollAtFrameRate, ::testing::Values(60, 30),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return std::to_string(test.param) + "_frames_a_second";
                         });

TEST_F(ScrollRectScriptTest, LettingGoStopsAtOnceAndKeepsThePlace) {
    right_->pointerDown();
    engine_.runFrames(20);
    right_->pointerUp();
    float kept = view_->horizontalPosition();
    EXPECT_NEAR(kept, 0.2f, 1e-4f);
    engine_.runFrames(20);
    EXPECT_FLOAT_EQ(view_->horizontalPosition(), kept);
}

TEST_F(ScrollRectScriptTest, TheLeftArrowWinsWhenBothAreHeld) {
    view_->setHorizontalPosition(0.5f);
    // RightUp pulls towards 0. Ten frames take 0.5 to 0.4; if the two cancelled out it would stay
    // at 0.5.
    script_->RightUp();
    script_->LeftUp();
    engine_.runFrames(10);
    EXPECT_NEAR(view_->horizontalPosition(), 0.4f, 1e-4f);
}

}  // namespace
}  // namespace furrow
