#pragma once
// Loads a scene by name behind a progress bar: the new scene is held back until it
// is ready, and the bar and its percentage are refreshed every 3 s of real time.

#include <string>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

class Load_Scene : public Component {
public:
    Ref<Slider> Loadingbar;
    Ref<Text> LoadingText;
    bool isSplash = false;
    std::string nextScenename = "MainMenu";

    void LoadMainMenu();
    Task LoadAsynchronously(std::string name);

    void start() override;

    static void describe(ClassBuilder<Load_Scene>& c) {
        c.field("Loadingbar", &Load_Scene::Loadingbar)
            .field("LoadingText", &Load_Scene::LoadingText)
            .field("isSplash", &Load_Scene::isSplash)
            .field("nextScenename", &Load_Scene::nextScenename)
            .method("LoadMainMenu", &Load_Scene::LoadMainMenu);
    }
};

// The percentage as the bar's label shows it: up to seven significant digits, then " %".
std::string loadingPercentText(float progress);

}  // namespace furrow
