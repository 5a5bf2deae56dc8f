/*
 * Runs the consent flow as a chain of callbacks: start() asks for the consent state, a successful
 * answer loads the form if one is available, and the loaded form is shown while the status is
 * Required. Closing the form without an error loads it again, so the chain ends at the first
 * error, when no form is available or delivered, or when consent is no longer required.
 */
#include "ads/gdpr_consent.h"

#include "ads/ads_settings.h"
#include "platform/engine/engine.h"
#include "platform/scene/assets.h"

namespace furrow {

void GDPRConsent::describe(ClassBuilder<GDPRConsent>& c) {
    c.field("settings", &GDPRConsent::settings);
}

ConsentService& GDPRConsent::service() {
    return consentService(engine());
}

void GDPRConsent::start() {
    ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    params.debugSettings.geography = DebugGeography::EEA;
    const AdsSettings* s = engine().assets().load<AdsSettings>(settings);
    // A missing asset and a malformed identifier end the same way: an error is logged, the test
    // device list stays empty and the request is still sent.
    if (s && isHashedDeviceId(s->testDeviceHashedId))
        params.debugSettings.testDeviceHashedIds.push_back(s->testDeviceHashedId);
    else
        log().error(
            "GDPRConsent: the test device's hashed identifier is not 32 hexadecimal digits; no test device");
    params.owner = this;
    Ref<GDPRConsent> self(this);
    service().requestConsentInfoUpdate(params, [self](std::optional<AdError> error) {
        if (GDPRConsent* g = self.get()) g->OnConsentInfoUpdated(error);
    });
}

void GDPRConsent::OnConsentInfoUpdated(const std::optional<AdError>& error) {
    if (error) {
        log().error(error->text());
        return;
    }
    if (service().isConsentFormAvailable()) LoadConsentForm();
}

void GDPRConsent::LoadConsentForm() {
    Ref<GDPRConsent> self(this);
    service().loadConsentForm([self](std::shared_ptr<ConsentForm> form, std::optional<AdError> error) {
        if (GDPRConsent* g = self.get()) g->OnLoadConsentForm(std::move(form), error);
    });
    log().error("Consent Loaded");
}

void GDPRConsent::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm,
                                    const std::optional<AdError>& error) {
    if (error) {
        log().error(error->text());
        return;
    }
    _consentForm = std::move(consentForm);
    // This test ends the loop begun again by OnShowForm. The form is kept in _consentForm even
    // when it is not shown.
    if (!_consentForm || service().consentStatus() != ConsentStatus::Required) return;
    Ref<GDPRConsent> self(this);
    _consentForm->show([self](std::optional<AdError> e) {
        if (GDPRConsent* g = self.get()) g->OnShowForm(e);
    });
    log().error("Consent is Shown");
}

void GDPRConsent::OnShowForm(const std::optional<AdError>& error) {
    if (error) {
        log().error(error->text());
        return;
    }
    // Ready again, and shown again while consent is still required.
    LoadConsentForm();
}

}  // namespace furrow
