#pragma once
// Two small loading screens: one that waits and then opens the main menu, and a
// cosmetic bar that fills over a couple of seconds and hides itself.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

// Waits 3 s of game time when its scene starts, then loads the main menu (build index 1).
class LoadingManager : public Component {
public:
    void start() override;

    static void describe(ClassBuilder<LoadingManager>&) {}

private:
    Task waitThenLoad();
};

// An overlay whose bar fills at `sensitiviy` units a second of game time; it hides at 98.
class loadingScreen : public Component {
public:
    bool isLoadingActive = false;
    Ref<Object> loadingpanal;
    Ref<Slider> Loadingbar;
    Ref<Text> LoadingText;
    float sensitiviy = 40;

    void Back();
    void update() override;

    static void describe(ClassBuilder<loadingScreen>& c) {
        c.field("isLoadingActive", &loadingScreen::isLoadingActive)
            .field("loadingpanal", &loadingScreen::loadingpanal)
            .field("Loadingbar", &loadingScreen::Loadingbar)
            .field("LoadingText", &loadingScreen::LoadingText)
            .field("sensitiviy", &loadingScreen::sensitiviy)
            .method("Back", &loadingScreen::Back);
    }
};

}  // namespace furrow
