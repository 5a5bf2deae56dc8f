/*
 * Drives the held-back load that start() begins on a splash scene and LoadMainMenu() begins on
 * request; both run the same sequence on nextScenename.
 */
#include "frontend/load_scene.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"

namespace furrow {

std::string loadingPercentText(float progress) {
    char buf[32];
    // A progress of 0.5 gives "50 %" and a third gives "33.33333 %".
    std::snprintf(buf, sizeof buf, "%.7g %%", static_cast<double>(progress) * 100.0);
    return buf;
}

void Load_Scene::start() {
    if (isSplash) startSequence(LoadAsynchronously(nextScenename));
}

void Load_Scene::LoadMainMenu() {
    startSequence(LoadAsynchronously(nextScenename));
}

Task Load_Scene::LoadAsynchronously(std::string name) {
    std::shared_ptr<AsyncLoad> load = engine().scenes().loadAsync(name);
    load->allowActivation = false;
    while (!load->isDone()) {
        // A held-back load stops at 0.9, so a finished one reads as full.
        float progress = std::clamp(load->progress() / 0.9f, 0.f, 1.f);
        if (Slider* bar = Loadingbar.get()) bar->setValue(progress);
        if (Text* text = LoadingText.get()) text->text = loadingPercentText(progress);
        co_await RealSeconds{3};
        // The sample taken before the 3 s wait decides, so the new scene opens at least 3 s after
        // loading began.
        if (progress > 0.9f) load->allowActivation = true;
        co_await NextFrame{};
    }
}

}  // namespace furrow
