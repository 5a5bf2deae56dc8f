// The fixed-delay loader and the cosmetic loading bar, on the virtual clock.
#include "frontend/loading_screens.h"

#include <gtest/gtest.h>

#include "../gameplay/game_fixture.h"
#include "platform/scene/scenes.h"

namespace furrow {
namespace {

// Sets up two independent loaders and moves the engine's clock to exact moments around their
// deadlines. The fixed-delay loader lives in a small scene written to the content directory, which
// must be in place before the build list is read. The loading bar is wired by hand from an overlay
// panel, a slider and a text. Both must stand still while the time scale is 0.
class LoadingScreensTest : public testing::GameFixture {
protected:
    // A start scene that holds the fixed-delay loader, and the menu it opens.
    void startWithLoader() {
        writeContent("build.json", R"({"scenes": [{"name": "Start", "file": "scenes/start.json"},
                                                  {"name": "MainMenu", "file": "scenes/menu.json"}]})");
        writeContent("scenes/start.json",
                     R"({"objects": [{"name": "Loader", "components": [{"type": "LoadingManager"}]}]})");
        writeContent("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
        ASSERT_TRUE(engine().scenes().readBuildList());
        ASSERT_TRUE(engine().scenes().loadNow(*engine().scenes().byName("Start")));
    }
    loadingScreen& overlay() {
        Object& panel = engine().createObject("Overlay");
        panel.setActive(false);
        // The component sits on an object of its own, because the panel starts hidden and is
        // hidden again at the end, and an inactive object would not update it.
        Object& holder = engine().createObject("Holder");
        loadingScreen& s = holder.addComponent<loadingScreen>();
        s.loadingpanal = &panel;
        Slider& bar = engine().createObject("Bar").addComponent<Slider>();
        // With a range of 100 the bar's value is also the percentage shown.
        bar.maxValue = 100;
        s.Loadingbar = &bar;
        s.LoadingText = &engine().createObject("Text").addComponent<Text>();
        return s;
    }
};

TEST_F(LoadingScreensTest, TheMenuOpensThreeSecondsOfGameTimeAfterStartAndWaitsWhileTimeIsStopped) {
    startWithLoader();
    engine().run(2.9);
    EXPECT_EQ(engine().scenes().activeName(), "Start");
    // The 10 seconds run with time stopped must not count. The total is 2.9 before the stop and
    // 3.1 after the last step, just past the three seconds.
    engine().time().setTimeScale(0);
    engine().run(10);
    EXPECT_EQ(engine().scenes().activeName(), "Start");
    engine().time().setTimeScale(1);
    engine().run(0.2);
    EXPECT_EQ(engine().scenes().activeName(), "MainMenu");
}

TEST_F(LoadingScreensTest, TheBarFillsAtFortyASecondAndHidesAtNinetyEight) {
    loadingScreen& s = overlay();
    s.sensitiviy = 5;  // Back sets its own rate
    s.Back();
    EXPECT_EQ(s.sensitiviy, 40);
    EXPECT_TRUE(s.loadingpanal->activeSelf());
    engine().run(1.0);
    // One second at 40 a second gives 40; the margin of 1 covers the frame steps.
    EXPECT_NEAR(s.Loadingbar->value(), 40, 1);
    EXPECT_EQ(s.LoadingText->text,
              "LOADING... " + std::to_string(static_cast<int>(s.Loadingbar->value())) + " %");
    // At 2.4 seconds the bar is near 96, still short of 98.
    engine().run(1.4);
    EXPECT_TRUE(s.isLoadingActive);
    engine().run(0.1);  // 2.5 s: past 98
    EXPECT_FALSE(s.isLoadingActive);
    EXPECT_FALSE(s.loadingpanal->activeSelf());
    EXPECT_EQ(s.Loadingbar->value(), 0);
    // The bar goes back to 0 but the text keeps its last percentage, somewhere in the nineties.
    // rfind from position 0 tests only the start of the string.
    EXPECT_EQ(s.LoadingText->text.rfind("LOADING... 9", 0), 0u) << s.LoadingText->text;
}

TEST_F(LoadingScreensTest, BackDuringAFillStartsItAgainAndAStoppedClockHoldsTheBar) {
    loadingScreen& s = overlay();
    s.Back();
    engine().run(1.5);
    s.Back();
    EXPECT_EQ(s.Loadingbar->value(), 0);
    engine().time().setTimeScale(0);
    engine().run(5);
    EXPECT_EQ(s.Loadingbar->value(), 0);
    EXPECT_TRUE(s.isLoadingActive);
    engine().time().setTimeScale(1);
    // Two seconds after the restart the bar is near 80. Had the second Back not started it again,
    // 3.5 seconds of filling would have passed 98 and ended it.
    engine().run(2.0);
    EXPECT_TRUE(s.isLoadingActive);
}

}  // namespace
}  // namespace furrow
