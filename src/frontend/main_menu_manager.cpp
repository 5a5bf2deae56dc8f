/*
 * Drives the main menu: it opens and closes panels, shows the coin total, loads the selection
 * scene and offers coins for a video. start() sets up banners, time scale, music and the coin
 * label once awake() has claimed the instance. Button handlers play the click sound first and then
 * act, mostly by switching a panel on or off. The wallet, adverts and sound are looked up through
 * the engine's instances, and the menu carries on when one is absent.
 */
#include "frontend/main_menu_manager.h"

#include <cctype>

#include "ads/ads_manager.h"
#include "game_core/saved_keys.h"
#include "game_core/sound_manager.h"
#include "game_core/store_script_handler.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"

namespace furrow {

namespace {

// A type of its own, because the engine's per-run state is looked up by type and a bare bool could
// not be told apart.
struct BackFromPlayerSelection {
    bool value = false;
};

void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

}  // namespace

// Percent-encodes what is not a letter, digit, dot, underscore or hyphen, so the identifier stays
// one query value: "a b" becomes "a%20b". The unsigned char matters, since std::isalnum and the
// shift into the hex table both need a non-negative value.
std::string storePageFor(const std::string& identifier) {
    std::string encoded;
    for (unsigned char c : identifier) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            encoded += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return "https://play.google.com/store/apps/details?id=" + encoded;
}

MainMenu_Manager* MainMenu_Manager::msh() {
    return runningInstance<MainMenu_Manager>();
}

// Returns a reference into the engine's state, so a caller can set the flag as well as read it,
// and it outlasts this component.
bool& MainMenu_Manager::backFromPlayerSelection(Engine& engine) {
    return engine.instances().state<BackFromPlayerSelection>().value;
}

StoreScriptHandler* MainMenu_Manager::wallet() {
    return wallet_.get(engine().instances());
}

AdsManager* MainMenu_Manager::ads() {
    return ads_.get(engine().instances());
}

SoundManager* MainMenu_Manager::sound() {
    return sound_.get(engine().instances());
}

void MainMenu_Manager::awake() {
    engine().instances().claim(this);
}

void MainMenu_Manager::start() {
    if (AdsManager* a = ads()) {
        a->HideRectBanner();
        a->ShowSimpleBannerAds();
    }
    OnStart();
}

// Time scale goes back to 1 so that a pause left by another scene does not freeze the menu. The
// ComingFromGP mark is used up here.
void MainMenu_Manager::OnStart() {
    engine().time().setTimeScale(1);
    if (SoundManager* sm = sound()) sm->playMainMenuSounds(1);
    Store& store = engine().store();
    if (store.getInt(saved_keys::ComingFromGP, 0) == 1) store.setInt(saved_keys::ComingFromGP, 0);
    updateCoins();
}

// Shows 0 when there is no wallet. The label does not follow the wallet by itself, so call this
// after each change of coins.
void MainMenu_Manager::updateCoins() {
    StoreScriptHandler* coins = wallet();
    if (Text* t = UserCoinsText.get()) t->text = std::to_string(coins ? coins->getTotalEarnedCoins() : 0);
}

void MainMenu_Manager::PlayButtonClickSound() {
    if (SoundManager* sm = sound()) sm->playButtonClickSound();
}

void MainMenu_Manager::Play() {
    PlayButtonClickSound();
    startSequence(LoadScene());
}

Task MainMenu_Manager::LoadScene() {
    show(loadingPanel, true);
    std::shared_ptr<AsyncLoad> load = engine().scenes().loadAsync(2);
    // A failed load must end the loop too, or the coroutine would wait for a completion that never
    // comes.
    while (!load->isDone() && !load->failed()) {
        if (Text* t = loading_Text.get())
            t->text = "LOADING...." + std::to_string(static_cast<int>(load->progress() * 100)) + "%";
        if (Slider* s = LoadingSlider.get()) s->setValue(load->progress());
        co_await NextFrame{};
    }
}

// Advances the bar by 0.038 a frame, about 27 frames from 0 to 1, then clears isLoading and leaves
// the bar to LoadScene().
void MainMenu_Manager::update() {
    if (!isLoading || !loadingPanel || !loadingPanel->activeInHierarchy()) return;
    Slider& bar = require(LoadingSlider.get(), "the loading bar");
    bar.setValue(bar.value() + 0.038f);
    if (Text* t = loading_Text.get())
        t->text = "LOADING...." + std::to_string(static_cast<int>(bar.value())) + "%";
    if (bar.value() >= 1.0f) isLoading = false;
}

void MainMenu_Manager::Setting_Panel_Status(bool on) {
    PlayButtonClickSound();
    show(settingsPanel, on);
}

// Flips the state first, then sets icon and listener volume to match it. The choice is not written
// to the store here.
void MainMenu_Manager::SoundToggle() {
    soundState = !soundState;
    Audio& audio = audioOf(engine());
    if (!soundState) {
        SoundOff.putOn(soundButton.get());
        audio.setListenerVolume(0);
    } else {
        soundOn.putOn(soundButton.get());
        audio.setListenerVolume(1);
    }
}

void MainMenu_Manager::HandleFreeCoinsPanel(bool on) {
    PlayButtonClickSound();
    show(freeCoinsPanel, on);
}

void MainMenu_Manager::ShowCoinsRewardVideo() {
    PlayButtonClickSound();
    AdsManager* a = ads();
    if (!a) return;
    // The amount is read now only for the message; the coins themselves are added by
    // RewardFreeCoins() when the reward arrives. The Ref covers a menu that has gone by then.
    StoreScriptHandler* coins = wallet();
    int amount = coins ? coins->rewardPerVideo : 0;
    Ref<MainMenu_Manager> self(this);
    a->ShowRewardedAds(
        [self] {
            if (MainMenu_Manager* m = self.get()) m->RewardFreeCoins();
        },
        "You Got " + std::to_string(amount) + " Coins", 1);
}

// The coins go in before the label is refreshed, so it shows the new total.
void MainMenu_Manager::RewardFreeCoins() {
    if (StoreScriptHandler* coins = wallet()) coins->AddRewardedCoins();
    show(freeCoinsPanel, false);
    updateCoins();
}

void MainMenu_Manager::OpenExitDialouge() {
    PlayButtonClickSound();
    show(exitPanel, true);
}

void MainMenu_Manager::QuitYesbtn() {
    PlayButtonClickSound();
    engine().app().quit();
}

void MainMenu_Manager::QuitNobtn() {
    PlayButtonClickSound();
    show(exitPanel, false);
}

void MainMenu_Manager::Shop_Panel_Status(bool on) {
    PlayButtonClickSound();
    show(shopPanel, on);
}

void MainMenu_Manager::Open_DailyReward_Panel() {
    PlayButtonClickSound();
    show(dailyRewardPanel, true);
}

void MainMenu_Manager::OpenPrivacyLink(std::string url) {
    PlayButtonClickSound();
    engine().app().openUrl(url);
}

void MainMenu_Manager::OpenMoreapps(std::string url) {
    PlayButtonClickSound();
    engine().app().openUrl(url);
}

// Builds the address from the running app's own identifier, so it needs no link from the scene,
// unlike the two handlers above.
void MainMenu_Manager::rateUsApp() {
    PlayButtonClickSound();
    engine().app().openUrl(storePageFor(engine().app().identifier));
}

}  // namespace furrow
