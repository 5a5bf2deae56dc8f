/*
 * Runs the tractor shop around one index, currentSelected, and the saved unlock key of each
 * tractor. Stepping and the video unlocks change one or both, then checkUnlockedState() rebuilds
 * the model, stats, price and buttons from them; a purchase switches the same widgets itself.
 * Coins go through the wallet and ownership through the store. Rewarded videos come back later
 * through callbacks that end in the reward methods. Selecting a tractor saves the index and starts
 * a delayed scene load.
 */
#include "frontend/selection_store_handler.h"

#include <cstdio>
#include <string>

#include "ads/ads_manager.h"
#include "analytics/analytics_listener.h"
#include "frontend/main_menu_manager.h"
#include "game_core/saved_keys.h"
#include "game_core/sound_manager.h"
#include "game_core/store_script_handler.h"
#include "platform/engine/engine.h"
#include "platform/kits/tween.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"

namespace furrow {

namespace {
// An unset reference is skipped, so callers can switch widgets without checking that the scene
// supplies them.
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

// The presenting tween (id "1") on a display model or inside it.
std::vector<Tween*> presentTweens(Object* model) {
    // Gathers the model's own matching tweens, then descends into each child. A null model gives
    // an empty list, so callers may pass an unset reference and loop over the result.
    std::vector<Tween*> out;
    if (!model) return out;
    for (Tween* t : model->getComponents<Tween>())
        if (t->id == "1") out.push_back(t);
    for (std::size_t i = 0; i < model->childCount(); ++i)
        for (Tween* t : presentTweens(model->child(i))) out.push_back(t);
    return out;
}

// The label is written from the value passed in, not read back from the bar, so a limit applied by
// the slider does not change the text.
void setStat(Slider* bar, Text* label, float value) {
    if (bar) bar->setValue(value);
    if (label) label->text = statPercentText(value);
}
}  // namespace

// The format drops trailing zeros: 75.0 gives "75 %" and 62.5 gives "62.5 %". The doubled percent
// sign prints one.
std::string statPercentText(float value) {
    // A long result such as -1.234567e+38 takes 13 characters, so 32 leaves room for the suffix
    // and the terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g %%", static_cast<double>(value));
    return buf;
}

void SelectionStoreHandler::describe(ClassBuilder<SelectionStoreHandler>& c) {
    c.field("AllTractors", &SelectionStoreHandler::AllTractors)
        .field("currentSelected", &SelectionStoreHandler::currentSelected)
        .field("speedSlider", &SelectionStoreHandler::speedSlider)
        .field("speedPercentage", &SelectionStoreHandler::speedPercentage)
        .field("brakesSlider", &SelectionStoreHandler::brakesSlider)
        .field("brakesPercentage", &SelectionStoreHandler::brakesPercentage)
        .field("sensitivitySlider", &SelectionStoreHandler::sensitivitySlider)
        .field("sensitivityPercentage", &SelectionStoreHandler::sensitivityPercentage)
        .field("watchAdToUnlockCurrentPlayerBtn", &SelectionStoreHandler::watchAdToUnlockCurrentPlayerBtn)
        .field("watchAdToUnlockNextPlayerBtn", &SelectionStoreHandler::watchAdToUnlockNextPlayerBtn)
        .field("selectPlayer", &SelectionStoreHandler::selectPlayer)
        .field("buyPlayer", &SelectionStoreHandler::buyPlayer)
        .field("priceTag", &SelectionStoreHandler::priceTag)
        .field("lockImage", &SelectionStoreHandler::lockImage)
        .field("notEnoughCoins", &SelectionStoreHandler::notEnoughCoins)
        .field("freeCoinsPanel", &SelectionStoreHandler::freeCoinsPanel)
        .field("costOfPlayerText", &SelectionStoreHandler::costOfPlayerText)
        .field("UserCoinsText", &SelectionStoreHandler::UserCoinsText)
        .field("isLoading", &SelectionStoreHandler::isLoading)
        .field("LoadingSlider", &SelectionStoreHandler::LoadingSlider)
        .field("loading_Text", &SelectionStoreHandler::loading_Text)
        .field("loadingPanel", &SelectionStoreHandler::loadingPanel)
        .method("leftRightState", &SelectionStoreHandler::leftRightState)
        .method("buyProduct", &SelectionStoreHandler::buyProduct)
        .method("selectedPlayer", &SelectionStoreHandler::selectedPlayer)
        .method("BackBtn", &SelectionStoreHandler::BackBtn)
        .method("CloseNotEnoughPanel", &SelectionStoreHandler::CloseNotEnoughPanel)
        .method("HandleFreeCoinsPanel", &SelectionStoreHandler::HandleFreeCoinsPanel)
        .method("ShowCoinsRewardVideo", &SelectionStoreHandler::ShowCoinsRewardVideo)
        .method("WatchVideoToUnlockCurrentPlayer", &SelectionStoreHandler::WatchVideoToUnlockCurrentPlayer)
        .method("WatchVideoToUnlockNextPlayer", &SelectionStoreHandler::WatchVideoToUnlockNextPlayer);
}

StoreScriptHandler* SelectionStoreHandler::wallet() {
    return wallet_.get(engine().instances());
}

AdsManager* SelectionStoreHandler::ads() {
    return ads_.get(engine().instances());
}

SoundManager* SelectionStoreHandler::sound() {
    return sound_.get(engine().instances());
}

// A null result means either an index outside the list or an entry whose reference is empty, so
// callers test the pointer rather than the index.
TractorDetails* SelectionStoreHandler::tractor(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= AllTractors.size()) return nullptr;
    return AllTractors[static_cast<std::size_t>(index)].get();
}

// A missing key reads as 0, so a tractor stays locked until exactly 1 is stored for it.
bool SelectionStoreHandler::owned(int index) const {
    return engine().store().getInt(saved_keys::UnlockedPlayer(index), 0) == 1;
}

void SelectionStoreHandler::start() {
    Store& store = engine().store();
    // The first tractor is granted free. This comes before the saved selection is checked, so that
    // a saved 0 passes owned() below.
    if (store.getInt(saved_keys::UnlockedPlayer(0), 0) == 0) store.setInt(saved_keys::UnlockedPlayer(0), 1);
    // Open on the tractor last selected while it is still one of ours; else the scene's own.
    if (store.hasKey(saved_keys::currentSelectedPlayer)) {
        int last = store.getInt(saved_keys::currentSelectedPlayer, 0);
        // tractor() goes first to filter the index: with four tractors a saved 5 gives null, and
        // owned() is not asked about it.
        if (tractor(last) && owned(last)) currentSelected = last;
    }
    checkUnlockedState();
    updateCoins();
}

void SelectionStoreHandler::showModels() {
    // Only the tractor on show stands on the turntable.
    for (std::size_t i = 0; i < AllTractors.size(); ++i)
        if (TractorDetails* t = AllTractors[i].get()) show(t->model, static_cast<int>(i) == currentSelected);
}

// Redraws the shop for currentSelected. It hides the price, lock and action buttons first and then
// shows the set that applies, so nothing is left over from the tractor shown before.
void SelectionStoreHandler::checkUnlockedState() {
    showModels();
    // showModels() has run by now, so the tweens play on a model that is already switched on.
    if (TractorDetails* t = tractor(currentSelected))
        for (Tween* tw : presentTweens(t->model.get())) tw->play();
    PlayerDetails();
    show(priceTag, false);
    show(lockImage, false);
    show(buyPlayer, false);
    show(selectPlayer, false);
    show(watchAdToUnlockCurrentPlayerBtn, false);
    if (owned(currentSelected)) {
        show(selectPlayer, true);
    } else {
        show(priceTag, true);
        show(lockImage, true);
        show(buyPlayer, true);
        show(watchAdToUnlockCurrentPlayerBtn, true);
        // The coin icon beside the price says what it is paid in.
        if (Text* t = costOfPlayerText.get())
            t->text =
                std::to_string(require(wallet(), "the coin wallet").returnCostOfProduct(currentSelected));
    }
    // The next-tractor offer would unlock past the end of the list on the last tractor.
    bool last = currentSelected + 1 >= static_cast<int>(AllTractors.size());
    // With four tractors, index 3 gives 3 + 1 >= 4 and hides the offer; index 2 still shows it.
    show(watchAdToUnlockNextPlayerBtn, !last);
    // Once these three are owned both video offers go. The test has to come last because it
    // overrides what the lines above have shown. Index 0 is left out, as start() grants it.
    if (owned(1) && owned(2) && owned(3)) {
        show(watchAdToUnlockNextPlayerBtn, false);
        show(watchAdToUnlockCurrentPlayerBtn, false);
    }
}

void SelectionStoreHandler::PlayerDetails() {
    TractorDetails* t = tractor(currentSelected);
    // With no tractor at this index the bars and labels keep their last values.
    if (!t) return;
    setStat(speedSlider.get(), speedPercentage.get(), t->speed);
    setStat(brakesSlider.get(), brakesPercentage.get(), t->brakes);
    setStat(sensitivitySlider.get(), sensitivityPercentage.get(), t->sensitivity);
}

void SelectionStoreHandler::leftRightState(bool right) {
    // The notice was about the tractor leaving the turntable.
    stopSequence(notEnoughWait_);
    show(notEnoughCoins, false);
    // Rewind the outgoing model while currentSelected still names it; once the index moves, this
    // lookup would find the next tractor instead.
    if (TractorDetails* t = tractor(currentSelected))
        for (Tween* tw : presentTweens(t->model.get())) tw->rewind();
    int count = static_cast<int>(AllTractors.size());
    // The index wraps at both ends: with four tractors, right from 3 goes to 0 and left from 0
    // goes to 3.
    if (right) {
        currentSelected = currentSelected + 1 >= count ? 0 : currentSelected + 1;
    } else {
        currentSelected = currentSelected - 1 < 0 ? count - 1 : currentSelected - 1;
    }
    checkUnlockedState();
}

void SelectionStoreHandler::buyProduct() {
    StoreScriptHandler& coins = require(wallet(), "the coin wallet");
    if (coins.buyCurrentProduct(currentSelected)) {
        // The price is taken off here, after the wallet has agreed to the purchase: a balance of
        // 500 and a price of 300 leave 200.
        int balance = coins.getTotalEarnedCoins();
        int price = coins.returnCostOfProduct(currentSelected);
        temp = balance - price;
        coins.setTotalEarnedCoins(balance - price);
        // Switches to the owned look directly instead of calling checkUnlockedState(), so the
        // model's tweens are not played again.
        show(priceTag, false);
        show(lockImage, false);
        show(buyPlayer, false);
        show(watchAdToUnlockCurrentPlayerBtn, false);
        show(selectPlayer, true);
        engine().store().setInt(saved_keys::UnlockedPlayer(currentSelected), 1);
        // Reads the balance back from the wallet, so it has to follow setTotalEarnedCoins().
        updateCoins();
    } else {
        show(notEnoughCoins, true);
        // A second failed try starts the 3 s again rather than cutting the first short.
        stopSequence(notEnoughWait_);
        // The handle is kept so that another failed purchase, or a step to another tractor, can
        // stop this countdown.
        notEnoughWait_ = startSequence(notEnoughCoinsSequence());
    }
}

Task SelectionStoreHandler::notEnoughCoinsSequence() {
    co_await Seconds{3};
    show(notEnoughCoins, false);
}

// The countdown keeps running after this. When it ends it hides a panel that is already hidden,
// and a new failed purchase stops it first.
void SelectionStoreHandler::CloseNotEnoughPanel() {
    show(notEnoughCoins, false);
}

void SelectionStoreHandler::selectedPlayer() {
    // start() reads this key on the next visit, to open on the same tractor.
    engine().store().setInt(saved_keys::currentSelectedPlayer, currentSelected);
    // The load itself waits 3 s inside the sequence, so the advert and analytics calls below still
    // run in this scene.
    startSequence(LoadScene(4));
    if (AdsManager* a = ads()) a->ShowInterstital_2_Ads(6);
    if (AnalyticsListener* a = AnalyticsListener::ofScene(engine())) a->Interstitial_AD_Requested();
}

void SelectionStoreHandler::BackBtn() {
    // The flag is set ahead of the delayed load, so it is already true when scene 2 comes up.
    MainMenu_Manager::backFromPlayerSelection(engine()) = true;
    startSequence(LoadScene(2));
}

Task SelectionStoreHandler::LoadScene(int sceneNO) {
    // Showing the panel also lets update() move the bar, which stands still while the panel is
    // inactive.
    show(loadingPanel, true);
    co_await RealSeconds{3};
    engine().scenes().loadAsync(sceneNO);
}

// Adds 0.4 to the bar per frame while the loading panel is visible. From 0 to 100 takes about 250
// frames, a little over 4 s at 60 frames a second, so the bar follows the frame count and not the
// real progress of the load.
void SelectionStoreHandler::update() {
    if (!isLoading || !loadingPanel || !loadingPanel->activeInHierarchy()) return;
    Slider& bar = *LoadingSlider;
    bar.setValue(bar.value() + 0.4f);
    // The cast drops the fraction, so 99.6 is shown as 99%.
    loading_Text->text = "LOADING...." + std::to_string(static_cast<int>(bar.value())) + "%";
    if (bar.value() >= 100) isLoading = false;
}

void SelectionStoreHandler::HandleFreeCoinsPanel(bool on) {
    PlayButtonClickSound();
    show(freeCoinsPanel, on);
}

void SelectionStoreHandler::ShowCoinsRewardVideo() {
    StoreScriptHandler* coins = wallet();
    // Without a wallet there is nothing to credit and no reward amount for the message, so no
    // video is requested.
    if (!coins) return;
    // The video may finish after this screen has gone, so the callback holds a Ref and does
    // nothing once it is empty. The two unlock videos below work the same way.
    Ref<SelectionStoreHandler> self(this);
    if (AdsManager* a = ads())
        a->ShowRewardedAds(
            [self] {
                if (SelectionStoreHandler* s = self.get()) s->RewardFreeCoins();
            },
            "You Got " + std::to_string(coins->rewardPerVideo) + " Coins", 1);
}

// Credits the wallet first, so that the total refreshed at the end includes the reward.
void SelectionStoreHandler::RewardFreeCoins() {
    if (StoreScriptHandler* coins = wallet()) coins->AddRewardedCoins();
    show(freeCoinsPanel, false);
    updateCoins();
}

void SelectionStoreHandler::WatchVideoToUnlockCurrentPlayer() {
    PlayButtonClickSound();
    Ref<SelectionStoreHandler> self(this);
    if (AdsManager* a = ads())
        a->ShowRewardedAds(
            [self] {
                if (SelectionStoreHandler* s = self.get()) s->UnlockCurrentPlayerRewarded();
            },
            "You have successfully unlocked a new Tractor", 0);
}

void SelectionStoreHandler::UnlockCurrentPlayerRewarded() {
    // The key is written first, so that checkUnlockedState() finds the tractor owned and replaces
    // the buy and video buttons with the select button.
    engine().store().setInt(saved_keys::UnlockedPlayer(currentSelected), 1);
    checkUnlockedState();
}

void SelectionStoreHandler::WatchVideoToUnlockNextPlayer() {
    PlayButtonClickSound();
    // Checked before the request, so the player does not watch a video that could unlock nothing.
    if (currentSelected + 1 >= static_cast<int>(AllTractors.size())) return;
    Ref<SelectionStoreHandler> self(this);
    if (AdsManager* a = ads())
        a->ShowRewardedAds(
            [self] {
                if (SelectionStoreHandler* s = self.get()) s->UnlockNextPlayerRewarded();
            },
            "You have successfully unlocked a new Tractor", 0);
}

void SelectionStoreHandler::UnlockNextPlayerRewarded() {
    // No tractor follows the last one: grant nothing rather than a key nobody reads.
    if (currentSelected + 1 >= static_cast<int>(AllTractors.size())) return;
    engine().store().setInt(saved_keys::UnlockedPlayer(currentSelected + 1), 1);
    // This step cannot wrap, since the guard above has shown that a next tractor exists. It moves
    // to the one just unlocked and redraws the shop.
    leftRightState(true);
}

void SelectionStoreHandler::updateCoins() {
    StoreScriptHandler* coins = wallet();
    if (Text* t = UserCoinsText.get(); t && coins) t->text = std::to_string(coins->getTotalEarnedCoins());
}

void SelectionStoreHandler::PlayButtonClickSound() {
    if (SoundManager* sm = sound()) sm->playButtonClickSound();
}

}  // namespace furrow
