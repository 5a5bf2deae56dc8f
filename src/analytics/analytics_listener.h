#pragma once
// Sends the screen and level events. Nothing in code calls these operations: scene
// content binds each to the moment its name gives (a panel's OnEvent, a button).
// Mode and level come from the saved "CurrentMode" and "SelectedLevel", read either
// when the event is sent or when the listener was last enabled.

#include <string>

#include "platform/core/component.h"
#include "platform/core/instances.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class AnalyticsService;

class AnalyticsListener : public Component {
public:
    int currentModeIndex = 0;
    // The saved index plus one: wider than an int, so the largest saved index has a number too.
    long long currentLevelIndex = 0;

    // Enabled, it also reports each interstitial that loads, until it is disabled.
    void onEnable() override;
    void onDisable() override;

    void MenuScreenOpen();
    void MenuScreenClose();
    void Exit_Panel_Opened();
    void Exit_Panel_Closed();
    void ModeSelectionOpen();
    void ModeSelectionClose();
    void LevelSelectionOpen();
    void LevelSelectionClose();
    void PlayerSelectionOpen();
    void PlayerSelectionClose();
    void GamePlay_Scene_Opened();
    void GamePlay_Scene_Closed();
    void Pause_Panel_Opened();
    void Pause_Panel_Closed();
    void LevelComplete_Panel_Opened();
    void LevelComplete_Panel_Closed();
    void LevelFailed_Panel_Opened();
    void LevelFailed_Panel_Closed();
    void Interstitial_AD_Requested();
    // The listener of the scene on show (its object "Analytics"), or nullptr.
    static AnalyticsListener* ofScene(Engine& engine);
    void Interstitial_AD_Loaded();
    void SetModeAndLevelNo();

    static void describe(ClassBuilder<AnalyticsListener>& c);

private:
    // The mode and level as saved now.
    int modeNow() const;
    long long levelNow() const;
    void send(const std::string& name);
    // The analytics service of this engine, looked up on first use.
    AnalyticsService* service();

    InstanceRef<AnalyticsService> service_;
};

}  // namespace furrow
