/*
 * Turns screen, level and advert moments into event names and hands them to the analytics service.
 * An operation that reports something builds one name and passes it to send, which drops it unless
 * the service has started. Mode and level come either from the store at the time of the call or
 * from the two fields that SetModeAndLevelNo fills on enable, so the two kinds of event can
 * disagree once the saved values change. Enabling also subscribes to loaded interstitials, and
 * disabling ends that subscription.
 */
#include "analytics/analytics_listener.h"

#include "ads/ad_events.h"
#include "analytics/analytics_service.h"
#include "game_core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace furrow {

namespace {

// Mode 2 and level 5 give "Mode_2_Level_5", and callers append the tail. The report's isLevelEvent
// parses this shape, so change both together.
std::string modeLevel(int mode, long long level) {
    return "Mode_" + std::to_string(mode) + "_Level_" + std::to_string(level);
}

// The player-selection events name the open-world mode (mode 4) on its own.
std::string playerSelection(int mode, const char* spelling, const char* end) {
    // For the opened screen, mode 4 gives "OpenWorld_Mode_PlayerSelection_Screen_Opened" and mode
    // 2 gives "Mode_2_PlayerSelection_Screen_Opened"; the report's funnel accepts both.
    if (mode == 4) return std::string("OpenWorld_Mode_") + spelling + end;
    return "Mode_" + std::to_string(mode) + "_" + spelling + end;
}

}  // namespace

void AnalyticsListener::describe(ClassBuilder<AnalyticsListener>& c) {
    // Scene content binds by these quoted names, so a method renamed in C++ must keep its string.
    c.field("currentModeIndex", &AnalyticsListener::currentModeIndex)
        .field("currentLevelIndex", &AnalyticsListener::currentLevelIndex)
        .method("MenuScreenOpen", &AnalyticsListener::MenuScreenOpen)
        .method("MenuScreenClose", &AnalyticsListener::MenuScreenClose)
        .method("Exit_Panel_Opened", &AnalyticsListener::Exit_Panel_Opened)
        .method("Exit_Panel_Closed", &AnalyticsListener::Exit_Panel_Closed)
        .method("ModeSelectionOpen", &AnalyticsListener::ModeSelectionOpen)
        .method("ModeSelectionClose", &AnalyticsListener::ModeSelectionClose)
        .method("LevelSelectionOpen", &AnalyticsListener::LevelSelectionOpen)
        .method("LevelSelectionClose", &AnalyticsListener::LevelSelectionClose)
        .method("PlayerSelectionOpen", &AnalyticsListener::PlayerSelectionOpen)
        .method("PlayerSelectionClose", &AnalyticsListener::PlayerSelectionClose)
        .method("GamePlay_Scene_Opened", &AnalyticsListener::GamePlay_Scene_Opened)
        .method("GamePlay_Scene_Closed", &AnalyticsListener::GamePlay_Scene_Closed)
        .method("Pause_Panel_Opened", &AnalyticsListener::Pause_Panel_Opened)
        .method("Pause_Panel_Closed", &AnalyticsListener::Pause_Panel_Closed)
        .method("LevelComplete_Panel_Opened", &AnalyticsListener::LevelComplete_Panel_Opened)
        .method("LevelComplete_Panel_Closed", &AnalyticsListener::LevelComplete_Panel_Closed)
        .method("LevelFailed_Panel_Opened", &AnalyticsListener::LevelFailed_Panel_Opened)
        .method("LevelFailed_Panel_Closed", &AnalyticsListener::LevelFailed_Panel_Closed)
        .method("Interstitial_AD_Requested", &AnalyticsListener::Interstitial_AD_Requested)
        .method("Interstitial_AD_Loaded", &AnalyticsListener::Interstitial_AD_Loaded)
        .method("SetModeAndLevelNo", &AnalyticsListener::SetModeAndLevelNo);
}

int AnalyticsListener::modeNow() const {
    return engine().store().getInt(saved_keys::CurrentMode, 0);
}

long long AnalyticsListener::levelNow() const {
    // The saved index starts at 0 and events count levels from 1, so a saved 4 is sent as 5. The
    // cast comes before the addition, because adding 1 to the largest int would overflow.
    return static_cast<long long>(engine().store().getInt(saved_keys::SelectedLevel, 0)) + 1;
}

void AnalyticsListener::onEnable() {
    SetModeAndLevelNo();
    // The callback holds a plain pointer to this listener, so it must not outlive it; onDisable
    // passes the same listener to forget.
    adEventsOf(core()).onInterstitialLoaded(*this, [this] { Interstitial_AD_Loaded(); });
}

void AnalyticsListener::onDisable() {
    adEventsOf(core()).forget(*this);
}

// Scene content can call this too, to refresh the copies without disabling and enabling the
// listener.
void AnalyticsListener::SetModeAndLevelNo() {
    currentModeIndex = modeNow();
    currentLevelIndex = levelNow();
}

AnalyticsService* AnalyticsListener::service() {
    if (AnalyticsService* s = service_.get(engine().instances())) return s;
    // Still nullptr when no engine is running, which is why send tests the pointer.
    return AnalyticsService::Instance();  // finds or starts the service on first use
}

// LogEvent alone would queue an early name, so the check here is what discards it. If this call is
// the one that creates the service, the event survives only when the dependency check has answered
// by then.
void AnalyticsListener::send(const std::string& name) {
    AnalyticsService* s = service();
    // Until the service is up, events are dropped, not kept for later.
    if (!s || !s->InitSuccessful) return;
    s->LogEvent(name);
}

void AnalyticsListener::MenuScreenOpen() {
    send("MainMenu_Screen_Opened");
}
void AnalyticsListener::MenuScreenClose() {
    send("MainMenu_Screen_Closed");
}
void AnalyticsListener::Exit_Panel_Opened() {
    send("MainMenu_Exit_Panel_Opened");
}
void AnalyticsListener::Exit_Panel_Closed() {
    send("MainMenu_Exit_Panel_Closed");
}
void AnalyticsListener::ModeSelectionOpen() {
    send("ModeSelection_Screen_Opened");
}
void AnalyticsListener::ModeSelectionClose() {
    send("ModeSelection_Screen_Closed");
}

void AnalyticsListener::LevelSelectionOpen() {
    // Reads the store now, so a mode chosen after the listener was enabled is already in the name.
    send("Mode_" + std::to_string(modeNow()) + "_LevelSelection_Screen_Opened");
}
void AnalyticsListener::LevelSelectionClose() {
    send("Mode_" + std::to_string(modeNow()) + "_LevelSelection_Screen_Closed");
}

void AnalyticsListener::PlayerSelectionOpen() {
    // Uses the copied mode, not the saved one, so a mode chosen since the last SetModeAndLevelNo
    // does not show here.
    send(playerSelection(currentModeIndex, "PlayerSelection", "_Screen_Opened"));
}
void AnalyticsListener::PlayerSelectionClose() {
    // The capital L is part of the name as sent: mode 2 gives
    // "Mode_2_PLayerSelection_Screen_Closed".
    send(playerSelection(currentModeIndex, "PLayerSelection", "_Screen_Closed"));
}

void AnalyticsListener::GamePlay_Scene_Opened() {
    // Mode 1 with saved index 0 sends "Mode_1_Level_1_Started", which the funnel counts as a
    // started level.
    send(modeLevel(modeNow(), levelNow()) + "_Started");
}
void AnalyticsListener::GamePlay_Scene_Closed() {}

void AnalyticsListener::Pause_Panel_Opened() {
    // The pause and result panels use the copied numbers. If the saved index moves from 2 to 3
    // after the copy was made, they still report level 3, not 4.
    send(modeLevel(currentModeIndex, currentLevelIndex) + "_Paused");
}
void AnalyticsListener::Pause_Panel_Closed() {
    send(modeLevel(currentModeIndex, currentLevelIndex) + "_Paused_Closed");
}
void AnalyticsListener::LevelComplete_Panel_Opened() {
    // The funnel looks for this exact tail; the closing event ends in "_Complete_Panel_Close" and
    // so is not counted as a second completion.
    send(modeLevel(currentModeIndex, currentLevelIndex) + "_Complete");
}
void AnalyticsListener::LevelComplete_Panel_Closed() {
    send(modeLevel(currentModeIndex, currentLevelIndex) + "_Complete_Panel_Close");
}
void AnalyticsListener::LevelFailed_Panel_Opened() {
    send(modeLevel(currentModeIndex, currentLevelIndex) + "_Failed");
}
void AnalyticsListener::LevelFailed_Panel_Closed() {
    send(modeLevel(currentModeIndex, currentLevelIndex) + "_Fail_Panel_Close");
}

AnalyticsListener* AnalyticsListener::ofScene(Engine& engine) {
    // Found by object name, so renaming "Analytics" in a scene leaves callers with nullptr.
    Object* o = engine.find("Analytics");
    return o && o->activeInHierarchy() ? o->getComponent<AnalyticsListener>() : nullptr;
}

void AnalyticsListener::Interstitial_AD_Requested() {
    // No underscore between the mode and "Level_": dashboards know the event by this name.
    send("Mode_" + std::to_string(modeNow()) + "Level_" + std::to_string(levelNow()) +
         "_Interstitial_AD_Requested");
}
void AnalyticsListener::Interstitial_AD_Loaded() {
    send(modeLevel(modeNow(), levelNow()) + "_closed");
}

}  // namespace furrow
