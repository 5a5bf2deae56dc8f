#pragma once
// The mode panel of the selection scene: one button per game mode with a lock and
// a highlight. Picking a mode stores it, shows a short loading panel and then opens
// that mode's level panel, which lives in the same scene.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/instances.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

class AdsManager;
class Game_Controller;
class SoundManager;
class StoreScriptHandler;

inline constexpr const char* kModeUnlockedText = "YOU HAVE UNLOCKED A NEW MODE";

class ModeSelection_Handler : public Component {
public:
    // Counts from mode 1 up, and is used only when no unlock has been saved for mode 1.
    int totalModesUnlockedAtStart = 2;
    // In this list and the two below, entry n - 1 belongs to mode n.
    std::vector<Ref<Object>> AllModesLevelSelections;
    std::vector<Ref<Object>> AllModesFlairs;
    std::vector<Ref<Object>> AllModesLocks;
    Ref<Object> ModeSelectionPanel;
    Ref<Object> freeCoinsPanel;
    // Switched opposite to selectModeBtn: this one shows while the current mode is locked, the
    // other once it is unlocked.
    Ref<Object> unlockCurrentModeWatchVideoBtn;
    Ref<Object> selectModeBtn;
    Ref<Text> UserCoinsText;
    Ref<Slider> dummy_Loading_Slider;
    Ref<Text> dummy_Loading_Text;
    Ref<Object> dummyLoadingPanel;
    // One-based copy of the stored CurrentMode; start() overwrites whatever the scene supplies.
    int currentMode = 2;

    // `modeIndex` is the mode number 1..4, stored as "CurrentMode"; a locked mode is only highlighted.
    void SelectMode(int modeIndex);
    void BackBtn();
    void HandleFreeCoinsPanel(bool show);
    void ShowCoinsRewardVideo();
    // A rewarded video for the highlighted locked mode; once it pays out the mode is open.
    void WatchVideoToUnlockMode();
    void updateCoins();
    void PlayButtonClickSound();

    void start() override;

    // SelectBtnPressed is private yet registered, because SelectMode() invokes it by name.
    static void describe(ClassBuilder<ModeSelection_Handler>& c) {
        c.field("totalModesUnlockedAtStart", &ModeSelection_Handler::totalModesUnlockedAtStart)
            .field("AllModesLevelSelections", &ModeSelection_Handler::AllModesLevelSelections)
            .field("AllModesFlairs", &ModeSelection_Handler::AllModesFlairs)
            .field("AllModesLocks", &ModeSelection_Handler::AllModesLocks)
            .field("ModeSelectionPanel", &ModeSelection_Handler::ModeSelectionPanel)
            .field("freeCoinsPanel", &ModeSelection_Handler::freeCoinsPanel)
            .field("unlockCurrentModeWatchVideoBtn", &ModeSelection_Handler::unlockCurrentModeWatchVideoBtn)
            .field("selectModeBtn", &ModeSelection_Handler::selectModeBtn)
            .field("UserCoinsText", &ModeSelection_Handler::UserCoinsText)
            .field("dummy_Loading_Slider", &ModeSelection_Handler::dummy_Loading_Slider)
            .field("dummy_Loading_Text", &ModeSelection_Handler::dummy_Loading_Text)
            .field("dummyLoadingPanel", &ModeSelection_Handler::dummyLoadingPanel)
            .field("currentMode", &ModeSelection_Handler::currentMode)
            .method("SelectMode", &ModeSelection_Handler::SelectMode)
            .method("BackBtn", &ModeSelection_Handler::BackBtn)
            .method("HandleFreeCoinsPanel", &ModeSelection_Handler::HandleFreeCoinsPanel)
            .method("ShowCoinsRewardVideo", &ModeSelection_Handler::ShowCoinsRewardVideo)
            .method("WatchVideoToUnlockMode", &ModeSelection_Handler::WatchVideoToUnlockMode)
            .method("SelectBtnPressed", &ModeSelection_Handler::SelectBtnPressed);
    }

private:
    void HighLightModeButton();
    void SelectBtnPressed();
    void RewardFreeCoins();
    // Unlocks mode number `mode` (1..4) for good.
    void UnlockLevelReward(int mode);
    Task ModeLoadingDelay();
    Task AnimateLoadingText();
    // The wallet, adverts, sound and registry of this engine, looked up on first use.
    StoreScriptHandler* wallet();
    AdsManager* ads();
    SoundManager* sound();
    Game_Controller* registry();

    InstanceRef<StoreScriptHandler> wallet_;
    InstanceRef<AdsManager> ads_;
    InstanceRef<SoundManager> sound_;
    InstanceRef<Game_Controller> registry_;
};

}  // namespace furrow
