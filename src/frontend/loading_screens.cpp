/*
 * Runs two independent components: one pauses before loading a scene, the other animates a bar
 * that Back() arms and update() advances until it disarms itself.
 */
#include "frontend/loading_screens.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"

namespace furrow {

void LoadingManager::start() {
    startSequence(waitThenLoad());
}

Task LoadingManager::waitThenLoad() {
    co_await Seconds{3};
    engine().scenes().load(1);
}

void loadingScreen::Back() {
    sensitiviy = 40;
    Slider& bar = require(Loadingbar.get(), "the loading bar");
    bar.setValue(bar.minValue);
    isLoadingActive = true;
    if (Object* panel = loadingpanal.get()) panel->setActive(true);
}

void loadingScreen::update() {
    if (!isLoadingActive) return;
    Slider& bar = require(Loadingbar.get(), "the loading bar");
    // Scaled by frame time, so the speed doesn't depend on the frame rate: at 40 units a second, 0
    // to 98 takes about 2.45 s.
    bar.setValue(bar.value() + sensitiviy * engine().time().delta());
    if (Text* t = LoadingText.get())
        t->text = "LOADING... " + std::to_string(static_cast<long long>(std::floor(bar.value()))) + " %";
    if (bar.value() >= 98) {
        isLoadingActive = false;
        if (Object* panel = loadingpanal.get()) panel->setActive(false);
        bar.setValue(bar.minValue);
    }
}

}  // namespace furrow
