// A click lands where the player sees the control, whatever the window did to its size.
#include <gtest/gtest.h>

#include <filesystem>

#include "../unit/support/temp_folder.h"
#include "app/desktop/input_map.h"
#include "app/desktop/screen.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect.h"

namespace furrow::desktop {
namespace {

TEST(PointerMappingTest, WindowPointsBecomeDrawablePixelsFromTheBottom) {
    struct Case {
        int ww, wh, dw, dh;
        float x, y;
        Vec2 expected;
    } cases[] = {
        {1280, 720, 1280, 720, 0, 0, {0, 720}},         {1280, 720, 1280, 720, 640, 360, {640, 360}},
        {1280, 720, 2560, 1440, 100, 100, {200, 1240}},  // a high-density screen
        {960, 540, 960, 540, 960, 540, {960, 0}},        // after the window shrank
        {1920, 1080, 1920, 1080, 10, 1070, {10, 10}},    // full screen
    };
    for (const Case& c : cases) {
        Vec2 p = windowToScreen(c.x, c.y, c.ww, c.wh, c.dw, c.dh);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.ww << "x" << c.wh << " at " << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.ww << "x" << c.wh << " at " << c.x << "," << c.y;
    }
}

class ResizedWindowTest : public ::testing::Test {
protected:
    ResizedWindowTest() : engine_(config()) {
        Object& canvas = engine_.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // A button in the bottom-right corner, where a size mismatch moves it most.
        Object& o = engine_.createObject("Corner", &canvas);
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = {1, 0};
        r.offset = {-100, 100};
        r.size = {120, 80};
        o.addComponent<Image>();
        button_ = &o.addComponent<Button>();
    }
    EngineConfig config() const {
        EngineConfig c;
        c.echoLog = false;
        c.dataDir = data_.path();
        return c;
    }
    // A click where the button shows in a window of `ww` x `wh` (as many pixels to draw).
    Component* clickOnButton(int ww, int wh) {
        float scale = static_cast<float>(ww) / 1280.f;
        Vec2 window{(1280 - 100) * scale, static_cast<float>(wh) - 100 * scale};
        return hitTest(layoutInterface(engine_), windowToScreen(window.x, window.y, ww, wh, ww, wh)).control;
    }
    testing::TempFolder data_{"furrow-mapping-"};
    Engine engine_;
    Button* button_ = nullptr;
};

TEST_F(ResizedWindowTest, AClickReachesTheButtonOnceTheScreenFollowsTheWindow) {
    setGameScreen(engine_.app(), 1280, 720, false);
    EXPECT_EQ(clickOnButton(1280, 720), button_);

    // Full screen without a window manager left a 960x540 window: while the game still
    // lays out 1280x720 the click misses; once the screen follows the window it lands.
    EXPECT_EQ(clickOnButton(960, 540), nullptr);
    setGameScreen(engine_.app(), 960, 540, false);
    EXPECT_EQ(clickOnButton(960, 540), button_);
}

TEST_F(ResizedWindowTest, TheNotchStaysOnTheLeftOfWhateverSizeTheWindowHas) {
    setGameScreen(engine_.app(), 2400, 1080, true);
    EXPECT_FLOAT_EQ(engine_.app().safeArea().x, 132);
    setGameScreen(engine_.app(), 1200, 540, true);
    EXPECT_FLOAT_EQ(engine_.app().safeArea().x, 66);
    EXPECT_FLOAT_EQ(engine_.app().safeArea().width, 1134);
}

}  // namespace
}  // namespace furrow::desktop
