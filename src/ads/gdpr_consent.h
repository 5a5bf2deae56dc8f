#pragma once
// The advertising-consent flow: asks the consent service where the player stands,
// loads its form when there is one and shows it for as long as consent is required.
// Nothing in the game waits for it; the network applies the answer by itself.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"
#include "platform/sdk/ads/ad_network.h"

namespace furrow {

class GDPRConsent : public Component {
public:
    // The asset holding the test device's hashed identifier.
    std::string settings = "AdsSettings";
    std::shared_ptr<ConsentForm> _consentForm;

    void start() override;

    static void describe(ClassBuilder<GDPRConsent>& c);

private:
    ConsentService& service();
    void OnConsentInfoUpdated(const std::optional<AdError>& error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, const std::optional<AdError>& error);
    void OnShowForm(const std::optional<AdError>& error);
};

}  // namespace furrow
