#pragma once
// The main menu: the coin balance, Play (on to the selection scene), the settings,
// shop, free-coins, daily-reward and exit panels, the links and the sound switch.

#include <string>

#include "frontend/sprite_look.h"
#include "platform/core/component.h"
#include "platform/core/instances.h"
#include "platform/core/object.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

class AdsManager;
class SoundManager;
class StoreScriptHandler;

class Engine;

class MainMenu_Manager : public Component {
public:
    Ref<Text> UserCoinsText;
    Ref<Object> settingsPanel, exitPanel, shopPanel, freeCoinsPanel;
    Ref<Image> soundButton;
    // The two looks are put on soundButton in turn as soundState flips.
    SpriteLook soundOn, SoundOff;
    // True means audible. It isn't registered in describe(), so it starts true with each new menu,
    // and SoundToggle() flips it before applying it.
    bool soundState = true;
    // Lets update() run the frame-counted bar; update() clears it once the bar reaches 1.
    bool isLoading = false;
    // Optional for LoadScene(), but update() requires it while isLoading is set and the panel is
    // active.
    Ref<Slider> LoadingSlider;
    Ref<Text> loading_Text;
    Ref<Object> loadingPanel;
    // The daily-rewards kit's panel (its canvas object).
    Ref<Object> dailyRewardPanel;

    // The live menu of the running engine, or nullptr.
    static MainMenu_Manager* msh();
    // Set by the tractor store's Back, read and cleared by the mode selection; one per run.
    static bool& backFromPlayerSelection(Engine& engine);

    // Separate from start() and registered by name, so the menu can be set up again without
    // touching the ads.
    void OnStart();
    void updateCoins();
    void PlayButtonClickSound();
    void Play();
    void Setting_Panel_Status(bool show);
    void SoundToggle();
    void HandleFreeCoinsPanel(bool show);
    void ShowCoinsRewardVideo();
    // Called when the rewarded video pays out; describe() leaves it out, so it isn't registered by
    // name.
    void RewardFreeCoins();
    void OpenExitDialouge();
    void QuitYesbtn();
    void QuitNobtn();
    void Shop_Panel_Status(bool show);
    void Open_DailyReward_Panel();
    void OpenPrivacyLink(std::string url);
    void OpenMoreapps(std::string url);
    void rateUsApp();

    void awake() override;
    void start() override;
    void update() override;

    // Each string is a name of its own: renaming a C++ member leaves it unchanged unless the
    // string is edited too.
    static void describe(ClassBuilder<MainMenu_Manager>& c) {
        c.field("UserCoinsText", &MainMenu_Manager::UserCoinsText)
            .field("settingsPanel", &MainMenu_Manager::settingsPanel)
            .field("exitPanel", &MainMenu_Manager::exitPanel)
            .field("shopPanel", &MainMenu_Manager::shopPanel)
            .field("freeCoinsPanel", &MainMenu_Manager::freeCoinsPanel)
            .field("soundButton", &MainMenu_Manager::soundButton)
            .field("soundOn", &MainMenu_Manager::soundOn)
            .field("SoundOff", &MainMenu_Manager::SoundOff)
            .field("isLoading", &MainMenu_Manager::isLoading)
            .field("LoadingSlider", &MainMenu_Manager::LoadingSlider)
            .field("loading_Text", &MainMenu_Manager::loading_Text)
            .field("loadingPanel", &MainMenu_Manager::loadingPanel)
            .field("dailyRewardPanel", &MainMenu_Manager::dailyRewardPanel)
            .method("OnStart", &MainMenu_Manager::OnStart)
            .method("updateCoins", &MainMenu_Manager::updateCoins)
            .method("PlayButtonClickSound", &MainMenu_Manager::PlayButtonClickSound)
            .method("Play", &MainMenu_Manager::Play)
            .method("Setting_Panel_Status", &MainMenu_Manager::Setting_Panel_Status)
            .method("SoundToggle", &MainMenu_Manager::SoundToggle)
            .method("HandleFreeCoinsPanel", &MainMenu_Manager::HandleFreeCoinsPanel)
            .method("ShowCoinsRewardVideo", &MainMenu_Manager::ShowCoinsRewardVideo)
            .method("OpenExitDialouge", &MainMenu_Manager::OpenExitDialouge)
            .method("QuitYesbtn", &MainMenu_Manager::QuitYesbtn)
            .method("QuitNobtn", &MainMenu_Manager::QuitNobtn)
            .method("Shop_Panel_Status", &MainMenu_Manager::Shop_Panel_Status)
            .method("Open_DailyReward_Panel", &MainMenu_Manager::Open_DailyReward_Panel)
            .method("OpenPrivacyLink", &MainMenu_Manager::OpenPrivacyLink)
            .method("OpenMoreapps", &MainMenu_Manager::OpenMoreapps)
            .method("rateUsApp", &MainMenu_Manager::rateUsApp);
    }

private:
    Task LoadScene();
    // The wallet, adverts and sound of this engine, looked up on first use.
    StoreScriptHandler* wallet();
    AdsManager* ads();
    SoundManager* sound();

    InstanceRef<StoreScriptHandler> wallet_;
    InstanceRef<AdsManager> ads_;
    InstanceRef<SoundManager> sound_;
};

// The store's app-details page for an application identifier.
std::string storePageFor(const std::string& identifier);

}  // namespace furrow
