/*
 * Runs the choice of a game mode from two saved things: the unlock flag of each mode and the
 * current mode. On start it seeds both, then either leaves the mode panel up or, on the way back
 * from the tractor store, goes straight to a level panel. An unlocked pick passes from SelectMode
 * to SelectBtnPressed, which gives the mode to the registry and starts the loading sequences. The
 * methods share currentMode, a one-based number, while the lists are zero-based. After a change to
 * currentMode or an unlock flag, HighLightModeButton has to run so that locks and buttons match.
 */
#include "frontend/mode_selection_handler.h"

#include <string>

#include "ads/ads_manager.h"
#include "analytics/analytics_listener.h"
#include "frontend/main_menu_manager.h"
#include "game_core/game_controller.h"
#include "game_core/saved_keys.h"
#include "game_core/sound_manager.h"
#include "game_core/store_script_handler.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"

namespace furrow {

namespace {
// An unset reference is skipped, so a panel the scene leaves out does not stop the rest.
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}
// An index outside the list changes nothing: with four panels, mode 5 gives index 4 and no panel
// is touched.
void showAt(const std::vector<Ref<Object>>& list, int index, bool on) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        show(list[static_cast<std::size_t>(index)], on);
}
}  // namespace

void ModeSelection_Handler::start() {
    Store& store = engine().store();
    // The flag of mode 1 stands for the whole set: once it exists nothing is seeded, so later
    // unlocks are kept. With the default of 2, modes 1 and 2 start open.
    if (!store.hasKey(saved_keys::UnlockedModeType(1)))
        for (int n = 1; n <= totalModesUnlockedAtStart; ++n) store.setInt(saved_keys::UnlockedModeType(n), 1);
    if (!store.hasKey(saved_keys::CurrentMode)) store.setInt(saved_keys::CurrentMode, 2);
    currentMode = store.getInt(saved_keys::CurrentMode, 2);

    // A reference to the run's own flag, so clearing it below makes the next visit count as a
    // fresh one.
    bool& backFromStore = MainMenu_Manager::backFromPlayerSelection(engine());
    if (backFromStore) {
        backFromStore = false;
        // A stored mode with no level panel would leave an empty screen.
        if (currentMode < 1 || static_cast<std::size_t>(currentMode) > AllModesLevelSelections.size()) {
            log().error("ModeSelection_Handler: stored mode " + std::to_string(currentMode) +
                        " is outside modes 1 to " + std::to_string(AllModesLevelSelections.size()) +
                        "; showing mode 2");
            currentMode = 2;
            store.setInt(saved_keys::CurrentMode, currentMode);
        }
        // The level panel replaces the mode panel without the loading sequence; stored mode 2
        // opens the panel at index 1.
        showAt(AllModesLevelSelections, currentMode - 1, true);
        show(ModeSelectionPanel, false);
    } else {
        // A fresh visit always opens on mode 2.
        store.setInt(saved_keys::CurrentMode, 2);
        currentMode = 2;
    }
    HighLightModeButton();
    updateCoins();
}

void ModeSelection_Handler::HighLightModeButton() {
    Store& store = engine().store();
    // Entry i belongs to mode i + 1. A mode without a saved flag reads as 0 and keeps its lock.
    for (std::size_t i = 0; i < AllModesLocks.size(); ++i)
        show(AllModesLocks[i], store.getInt(saved_keys::UnlockedModeType(static_cast<int>(i) + 1), 0) != 1);
    for (auto& flair : AllModesFlairs) show(flair, false);
    showAt(AllModesFlairs, currentMode - 1, true);
    // One flag decides both buttons, so the select button and the video offer are never switched
    // on together.
    bool unlocked = store.getInt(saved_keys::UnlockedModeType(currentMode), 0) == 1;
    show(selectModeBtn, unlocked);
    show(unlockCurrentModeWatchVideoBtn, !unlocked);
}

StoreScriptHandler* ModeSelection_Handler::wallet() {
    return wallet_.get(engine().instances());
}

AdsManager* ModeSelection_Handler::ads() {
    return ads_.get(engine().instances());
}

SoundManager* ModeSelection_Handler::sound() {
    return sound_.get(engine().instances());
}

Game_Controller* ModeSelection_Handler::registry() {
    if (Game_Controller* gc = registry_.get(engine().instances())) return gc;
    return Game_Controller::Instance();  // the first use loads the asset
}

void ModeSelection_Handler::SelectMode(int modeIndex) {
    PlayButtonClickSound();
    Store& store = engine().store();
    // The mode is stored before the lock is checked, so a locked one also becomes currentMode;
    // WatchVideoToUnlockMode relies on that to know which mode to offer.
    store.setInt(saved_keys::CurrentMode, modeIndex);
    currentMode = store.getInt(saved_keys::CurrentMode, 2);
    HighLightModeButton();
    // A locked mode is only highlighted, with its unlock offer: its levels stay closed.
    if (store.getInt(saved_keys::UnlockedModeType(currentMode), 0) != 1) return;
    // The string is the name that describe registers for the private method, so a rename has to
    // change both.
    invoke("SelectBtnPressed", 0.2f);
    if (AdsManager* a = ads()) a->ShowInterstital_2_Ads(1);
    if (AnalyticsListener* a = AnalyticsListener::ofScene(engine())) a->Interstitial_AD_Requested();
}

// Starts the loading sequence and sets the registry's mode at once, well before the 4.5 second
// wait ends and the level panel appears. A number outside 1 to 4 leaves the registry's mode as it
// was.
void ModeSelection_Handler::SelectBtnPressed() {
    startSequence(ModeLoadingDelay());
    Game_Controller& gc = require(registry(), "the Game_Controller registry");
    switch (currentMode) {
        case 1:
            gc.Mode = ModeType::Mode_1;
            break;
        case 2:
            gc.Mode = ModeType::Mode_2;
            break;
        case 3:
            gc.Mode = ModeType::Mode_3;
            break;
        case 4:
            gc.Mode = ModeType::Mode_4;
            break;
        default:
            break;
    }
}

// Runs beside AnimateLoadingText instead of waiting for it: the switch to the level panel follows
// this fixed wait, not the percentage on show.
Task ModeSelection_Handler::ModeLoadingDelay() {
    startSequence(AnimateLoadingText());
    co_await RealSeconds{4.5f};
    show(dummyLoadingPanel, false);
    showAt(AllModesLevelSelections, currentMode - 1, true);
    show(ModeSelectionPanel, false);
}

Task ModeSelection_Handler::AnimateLoadingText() {
    // The slider is reset while the panel is still hidden, so the last run's value is not seen
    // when it opens.
    if (Slider* s = dummy_Loading_Slider.get()) s->setValue(0);
    co_await Seconds{0.05f};
    show(dummyLoadingPanel, true);
    co_await RealSeconds{0.2f};
    // Counts 0, 3, 6 up to 99 in 34 steps, so the last text reads 99%.
    for (int i = 0; i <= 100; i += 3) {
        co_await Seconds{0.2f};
        if (Slider* s = dummy_Loading_Slider.get()) s->setValue(s->value() + 3);
        if (Text* t = dummy_Loading_Text.get()) t->text = "LOADING...." + std::to_string(i) + "%";
    }
}

void ModeSelection_Handler::BackBtn() {
    PlayButtonClickSound();
    engine().scenes().loadAsync(1);
}

void ModeSelection_Handler::HandleFreeCoinsPanel(bool on) {
    PlayButtonClickSound();
    show(freeCoinsPanel, on);
}

void ModeSelection_Handler::ShowCoinsRewardVideo() {
    StoreScriptHandler* coins = wallet();
    if (!coins) return;
    // The video may finish after this component is gone, so the callback holds a Ref and checks it
    // instead of keeping a bare pointer.
    Ref<ModeSelection_Handler> self(this);
    if (AdsManager* a = ads())
        a->ShowRewardedAds(
            [self] {
                if (ModeSelection_Handler* s = self.get()) s->RewardFreeCoins();
            },
            "You Got " + std::to_string(coins->rewardPerVideo) + " Coins", 1);
}

// The coins are added before updateCoins reads the total, so the balance on show includes the
// reward.
void ModeSelection_Handler::RewardFreeCoins() {
    if (StoreScriptHandler* coins = wallet()) coins->AddRewardedCoins();
    show(freeCoinsPanel, false);
    updateCoins();
}

void ModeSelection_Handler::WatchVideoToUnlockMode() {
    PlayButtonClickSound();
    Store& store = engine().store();
    if (store.getInt(saved_keys::UnlockedModeType(currentMode), 0) == 1) return;
    AdsManager* a = ads();
    if (!a) return;
    // The mode on show when the video was asked for is the one it opens.
    Ref<ModeSelection_Handler> self(this);
    // Copied now because currentMode can change during the video: asked for on mode 3, the reward
    // opens mode 3 even if mode 4 is highlighted by then.
    int mode = currentMode;
    a->ShowRewardedAds(
        [self, mode] {
            if (ModeSelection_Handler* s = self.get()) s->UnlockLevelReward(mode);
        },
        kModeUnlockedText, 1);
}

// Saves the flag and redraws, but does not enter the mode: the select button replaces the video
// offer if that mode is still highlighted.
void ModeSelection_Handler::UnlockLevelReward(int mode) {
    engine().store().setInt(saved_keys::UnlockedModeType(mode), 1);
    HighLightModeButton();
}

// Without a wallet or a text the old display stays, rather than showing a made-up zero.
void ModeSelection_Handler::updateCoins() {
    StoreScriptHandler* coins = wallet();
    if (Text* t = UserCoinsText.get(); t && coins) t->text = std::to_string(coins->getTotalEarnedCoins());
}

void ModeSelection_Handler::PlayButtonClickSound() {
    if (SoundManager* sm = sound()) sm->playButtonClickSound();
}

}  // namespace furrow
