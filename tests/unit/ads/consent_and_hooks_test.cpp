// The advertising-consent flow by region and test device, and the panel hooks that
// must leave advert state alone.
#include <functional>
#include <string>
#include <vector>

#include "ads/gdpr_consent.h"
#include "ads/panel_hooks.h"
#include "ads_fixture.h"
#include "platform/host/app.h"

namespace furrow {
namespace {

// Runs the consent flow on its own object next to the facade. The tests follow it through the
// lines it logs and the form the local network has on screen. Region, device and connection must
// be set before openConsent(), which starts the flow.
class GdprConsentTest : public testing::AdsFixture {
protected:
    // The consent screen's flow, beside the facade.
    void openConsent() {
        openFacade();
        engine().createObject("AdsConsent").addComponent<GDPRConsent>();
    }
    // Compares whole lines and counts them, where the fixture's logged() only tells whether some
    // line contains the text. The tests need the count to tell a form shown once from one shown
    // twice.
    int count(const std::string& line) {
        int n = 0;
        for (const auto& l : engine().log().lines()) n += l.text == line;
        return n;
    }
};

// One region and device, with whether the form must appear.
struct ConsentFormCase {
    const char* name;
    const char* region;
    bool onTestDevice, shown;
};

class GdprConsentForm : public GdprConsentTest, public ::testing::WithParamInterface<ConsentFormCase> {};

TEST_P(GdprConsentForm, IsShownOnlyWhereConsentIsRequiredIncludingOnTheTestDevice) {
    const ConsentFormCase& c = GetParam();
    netSettings().consentRegion = c.region;
    // Giving the local network the id held in AdsSettings makes this device the test device,
    // whatever id the content carries.
    netSettings().deviceHashedId =
        c.onTestDevice ? adsSettings().testDeviceHashedId : "00000000000000000000000000000000";
    openConsent();
    engine().run(2);
    // The form is loaded in every row, shown or not. In the "Elsewhere" row the log must hold one
    // load and no showing.
    EXPECT_EQ(count("Consent Loaded"), 1);
    EXPECT_EQ(count("Consent is Shown"), c.shown ? 1 : 0);
    EXPECT_EQ(net().showingConsentForm(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(ByRegion, GdprConsentForm,
                         ::testing::Values(ConsentFormCase{"EEA", "EEA", false, true},
                                           ConsentFormCase{"Elsewhere", "other", false, false},
                                           ConsentFormCase{"ElsewhereOnTheTestDevice", "other", true, true}),
                         [](const ::testing::TestParamInfo<ConsentFormCase>& test) {
                             return std::string(test.param.name);
                         });

// The answer leads to a second load, which finds consent obtained and stops there: two loads but
// one showing.
TEST_F(GdprConsentTest, AfterTheFormIsAnsweredItIsLoadedAgainAndNotShownOnceConsentIsObtained) {
    netSettings().consentRegion = "EEA";
    openConsent();
    engine().run(2);
    ASSERT_TRUE(net().showingConsentForm());
    ASSERT_TRUE(net().answerConsentForm(true));
    engine().run(2);
    EXPECT_EQ(count("Consent Loaded"), 2);
    EXPECT_EQ(count("Consent is Shown"), 1);
    EXPECT_FALSE(net().showingConsentForm());
}

// Closing without an answer leaves consent required, so the reload ends in a second showing and
// the form is on screen again.
TEST_F(GdprConsentTest, AFormClosedUnansweredIsShownAgainWhileConsentIsStillRequired) {
    netSettings().consentRegion = "EEA";
    openConsent();
    engine().run(2);
    ASSERT_TRUE(net().closeConsentForm());
    engine().run(2);
    EXPECT_EQ(count("Consent is Shown"), 2);
    EXPECT_TRUE(net().showingConsentForm());
}

TEST_F(GdprConsentTest, OfflineTheUpdateFailsWithOneErrorLineAndNoForm) {
    netSettings().consentRegion = "EEA";
    // Must come before openConsent(), so that the very first update already finds no connection.
    net().setOffline(true);
    openConsent();
    engine().run(2);
    EXPECT_EQ(count("Consent Loaded"), 0);
    EXPECT_FALSE(net().showingConsentForm());
    int errors = 0;
    // Counts only error lines that name the local consent source. Exactly one in two seconds also
    // means the failure is not tried again and again.
    for (const auto& l : engine().log().lines())
        errors += l.level == LogLevel::Error && l.text.find("local-consent") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

class PanelHooksTest : public testing::AdsFixture {};

TEST_F(PanelHooksTest, ShowingAndHidingHookedPanelsChangesNoAdvertState) {
    AdsManager& a = ready();
    engine().run(1);
    // Puts a banner up first, so there is advert state that the hooks could disturb. The request
    // list is cleared afterwards, so whatever it holds at the end came from the panel.
    a.ShowSimpleBannerAds();
    net().clearRequests();
    Object& panel = engine().createObject("Panel");
    panel.addComponent<ShowHideMreact>();
    panel.addComponent<ShowInterstiitialAtPanel>();
    panel.addComponent<Ads_Handler>();
    for (int i = 0; i < 3; ++i) {
        panel.setActive(false);
        engine().run(0.5);
        panel.setActive(true);
        // Each showing lasts 1.5 s, well past the 0.3 s load time, so a request or loading panel
        // set off by a hook would have time to appear.
        engine().run(1.5);
    }
    EXPECT_TRUE(net().requests().empty());
    EXPECT_TRUE(a._bannerScript->_bannerView_1->visible());
    EXPECT_FALSE(shown("LoadingAdsPanel"));
    EXPECT_EQ(a.handleBanner, 0);
}

TEST_F(PanelHooksTest, ACrossPromotionOpensItsAddressAsGivenEvenWhenEmpty) {
    openFacade();
    CrossPromotions& p = engine().createObject("Promo").addComponent<CrossPromotions>();
    for (const char* url : {"https://furrow.example.org/games", ""}) {
        p.Call_CrossPromotion(url);
        ASSERT_FALSE(engine().app().openedUrls().empty());
        EXPECT_EQ(engine().app().openedUrls().back(), url);
    }
    // Two calls must leave two entries, so the empty address is neither skipped nor opened twice.
    EXPECT_EQ(engine().app().openedUrls().size(), 2u);
}

}  // namespace
}  // namespace furrow
