/*
 * Switches objects on and off and checks which listener lists of an OnEvent component run, and in
 * what order. The first test records the calls themselves; the second wires them to the analytics
 * listener and reads back the stored event names.
 */
#include <gmock/gmock.h>

#include "analytics/on_event.h"
#include "analytics_fixture.h"

namespace furrow::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(AnalyticsTest, OnEventRunsItsListsAtTheirMoments) {
    std::vector<std::string> seen;
    Object& panel = engine().createObject("Panel");
    // Inactive before the component is added, so enable cannot fire until the listeners are
    // attached.
    panel.setActive(false);
    OnEvent* hooks = nullptr;
    {
        Engine::Running in(engine());
        hooks = &panel.addComponent<OnEvent>();
    }
    hooks->startCalls.addListener([&] { seen.push_back("start"); });
    hooks->onEnableCalls.addListener([&] { seen.push_back("enable"); });
    hooks->onDisableCalls.addListener([&] { seen.push_back("disable"); });
    hooks->onDestroyCalls.addListener([&] { seen.push_back("destroy"); });
    engine().runFrames(1);
    EXPECT_TRUE(seen.empty());
    panel.setActive(true);
    engine().runFrames(1);
    // Off and on without a frame between still reports both changes, and the second enable brings
    // no second start.
    panel.setActive(false);
    panel.setActive(true);
    engine().runFrames(1);
    // Still active here, so disable runs before destroy.
    engine().destroy(panel);
    engine().runFrames(1);
    EXPECT_THAT(seen, ElementsAre("enable", "start", "disable", "enable", "disable", "destroy"));
}

TEST_F(AnalyticsTest, PanelHooksReportOpenAndCloseOfTheGameplayPanels) {
    engine().store().setInt("CurrentMode", 3);
    // The stored level counts from zero and is reported one higher: 1 becomes Level_2, while mode
    // 3 stays Mode_3.
    engine().store().setInt("SelectedLevel", 1);
    readyService();
    AnalyticsListener& l = listener();
    Object& pause = engine().createObject("PausePanel");
    pause.setActive(false);
    OnEvent* hooks = nullptr;
    {
        Engine::Running in(engine());
        hooks = &pause.addComponent<OnEvent>();
    }
    hooks->onEnableCalls.addListener([&] { l.Pause_Panel_Opened(); });
    hooks->onDisableCalls.addListener([&] { l.Pause_Panel_Closed(); });
    pause.setActive(true);
    engine().runFrames(1);
    pause.setActive(false);
    engine().runFrames(1);
    EXPECT_THAT(storedNames(), ElementsAre("login", "Mode_3_Level_2_Paused", "Mode_3_Level_2_Paused_Closed"));
}

}  // namespace
}  // namespace furrow::testing
