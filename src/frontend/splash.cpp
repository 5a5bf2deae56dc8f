/*
 * Holds the first screen for 7 s while a bar fills, then loads the scene named Profile. The bar
 * moves by a fixed step per frame and does not measure the load. The consent answer is stored as 1
 * or 0, and a refusal then quits the app.
 */
#include "frontend/splash.h"

#include "game_core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"

namespace furrow {

void Splash::start() {
    engine().app().setTargetFrameRate(60);
    startSequence(splashSequence());
}

Task Splash::splashSequence() {
    if (loadingPanel) loadingPanel->setActive(true);
    co_await Seconds{7};
    engine().scenes().loadAsync("Profile");
}

void Splash::update() {
    if (!isLoading || !loadingPanel || !loadingPanel->activeInHierarchy()) return;
    Slider& bar = require(LoadingSlider.get(), "the loading bar");
    // From 0 the bar needs about 435 frames to reach 100, or 7.25 s at the 60 frames a second
    // requested in start().
    bar.setValue(bar.value() + 0.23f);
    if (Text* t = loading_Text.get())
        t->text = "LOADING...." + std::to_string(static_cast<int>(bar.value())) + "%";
    if (bar.value() >= 100) isLoading = false;
}

void Splash::PrivacyPolicyLink(std::string url) {
    engine().app().openUrl(url);
}

void Splash::Consent_Yes() {
    engine().store().setInt(saved_keys::consent, 1);
    if (Consent_Panel) Consent_Panel->setActive(false);
    if (loadingPanel) loadingPanel->setActive(false);
    if (splash_Panel) splash_Panel->setActive(true);
    // The first sequence keeps running, so the next scene still comes 7 s after start.
    startSequence(splashSequence());
}

void Splash::Consent_No() {
    engine().store().setInt(saved_keys::consent, 0);
    engine().app().quit();
}

}  // namespace furrow
