#pragma once
// The tractor store: one tractor at a time turning on its stand with three stat
// bars; step left and right, buy with coins, unlock for a video, and select an
// owned tractor to start the level.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/instances.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

class AdsManager;
class SoundManager;
class StoreScriptHandler;

// One tractor of the store: its display model (with a tween of id "1" that presents
// it) and its stats on the bars' 0..100 scale.
class TractorDetails : public Component {
public:
    Ref<Object> model;
    float speed = 0, brakes = 0, sensitivity = 0;

    static void describe(ClassBuilder<TractorDetails>& c) {
        c.field("model", &TractorDetails::model)
            .field("speed", &TractorDetails::speed)
            .field("brakes", &TractorDetails::brakes)
            .field("sensitivity", &TractorDetails::sensitivity);
    }
};

class SelectionStoreHandler : public Component {
public:
    std::vector<Ref<TractorDetails>> AllTractors;
    int currentSelected = 0;
    Ref<Slider> speedSlider;
    Ref<Text> speedPercentage;
    Ref<Slider> brakesSlider;
    Ref<Text> brakesPercentage;
    Ref<Slider> sensitivitySlider;
    Ref<Text> sensitivityPercentage;
    Ref<Object> watchAdToUnlockCurrentPlayerBtn;
    Ref<Object> watchAdToUnlockNextPlayerBtn;
    Ref<Object> selectPlayer;
    Ref<Object> buyPlayer;
    Ref<Object> priceTag;
    Ref<Object> lockImage;
    Ref<Object> notEnoughCoins;
    Ref<Object> freeCoinsPanel;
    Ref<Text> costOfPlayerText;
    Ref<Text> UserCoinsText;
    bool isLoading = true;
    Ref<Slider> LoadingSlider;
    Ref<Text> loading_Text;
    Ref<Object> loadingPanel;
    int temp = 0;

    void leftRightState(bool right);
    void buyProduct();
    void selectedPlayer();
    void BackBtn();
    void CloseNotEnoughPanel();
    void HandleFreeCoinsPanel(bool show);
    void ShowCoinsRewardVideo();
    void WatchVideoToUnlockCurrentPlayer();
    void WatchVideoToUnlockNextPlayer();
    void updateCoins();
    void PlayButtonClickSound();

    void start() override;
    void update() override;

    static void describe(ClassBuilder<SelectionStoreHandler>& c);

private:
    void checkUnlockedState();
    void PlayerDetails();
    void showModels();
    // Tractor `index` (zero-based, as AllTractors), or nullptr outside the list.
    TractorDetails* tractor(int index) const;
    // Whether the player owns tractor `index` (its "UnlockedPlayer" key is 1).
    bool owned(int index) const;
    void RewardFreeCoins();
    void UnlockCurrentPlayerRewarded();
    void UnlockNextPlayerRewarded();
    Task notEnoughCoinsSequence();
    // Loads build list scene `sceneNO` (2 the selection, 4 the gameplay) after the loading panel's 3 s.
    Task LoadScene(int sceneNO);
    // The wallet, adverts and sound of this engine, looked up on first use.
    StoreScriptHandler* wallet();
    AdsManager* ads();
    SoundManager* sound();

    TaskHandle notEnoughWait_;
    InstanceRef<StoreScriptHandler> wallet_;
    InstanceRef<AdsManager> ads_;
    InstanceRef<SoundManager> sound_;
};

// A stat as its bar's label shows it: up to seven significant digits, then " %".
std::string statPercentText(float value);

}  // namespace furrow
