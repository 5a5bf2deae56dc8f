#pragma once
// The first screen: the game's picture and a loading bar that fills while the
// consent and profile scene is on its way, 7 s after start. Its own consent panel
// (when the scene shows it) lets the player agree or leave.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/scene/class_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

class Splash : public Component {
public:
    Ref<Object> splash_Panel, Consent_Panel;
    bool isLoading = true;
    Ref<Slider> LoadingSlider;  // 0..100
    Ref<Text> loading_Text;
    Ref<Object> loadingPanel;

    void PrivacyPolicyLink(std::string url);
    void Consent_Yes();
    void Consent_No();

    void start() override;
    void update() override;

    static void describe(ClassBuilder<Splash>& c) {
        c.field("splash_Panel", &Splash::splash_Panel)
            .field("Consent_Panel", &Splash::Consent_Panel)
            .field("isLoading", &Splash::isLoading)
            .field("LoadingSlider", &Splash::LoadingSlider)
            .field("loading_Text", &Splash::loading_Text)
            .field("loadingPanel", &Splash::loadingPanel)
            .method("PrivacyPolicyLink", &Splash::PrivacyPolicyLink)
            .method("Consent_Yes", &Splash::Consent_Yes)
            .method("Consent_No", &Splash::Consent_No);
    }

private:
    Task splashSequence();
};

}  // namespace furrow
