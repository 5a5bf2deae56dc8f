// Banners (their places and sizes inside the safe area, show, hide, destroy) and the
// consent service by region.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ad_network_fixture.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/layout.h"

namespace furrow::testing {
namespace {

// --- places -----------------------------------------------------------------------------

struct Screen {
    // Becomes the first part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    ScreenRect safe;
};
struct Place {
    AdPosition position;
    AdSize size;
};

// The base fixture is already a GoogleTest test class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base. Each parameter pairs one screen
// with one place.
class BannerPlace : public AdNetworkTest, public ::testing::WithParamInterface<std::tuple<Screen, Place>> {};

TEST_P(BannerPlace, SitsAtItsEdgeOrCornerInsideTheSafeArea) {
    const auto& [screen, place] = GetParam();
    settings();
    engine().app().setScreen(1280, 720);
    engine().app().setSafeArea(screen.safe);
    // The banner is never loaded here: its rect follows from the screen, the safe area, the size
    // and the position alone.
    auto banner = net().createBanner("unit-b", place.size, place.position);
    const AdRect r = banner->rect();
    const ScreenRect s = screen.safe;
    // Allows for rounding in float arithmetic on scaled sizes.
    const float eps = 0.01f;
    // Inside the safe area.
    EXPECT_GE(r.x, s.x - eps);
    EXPECT_GE(r.y, s.y - eps);
    EXPECT_LE(r.x + r.width, s.x + s.width + eps);
    EXPECT_LE(r.y + r.height, s.y + s.height + eps);
    // Its size, scaled as the interface is.
    const float scale = canvasFrame(1280, 720, s).scale;
    // An adaptive banner takes its width from the safe area and not from its size fields. Only its
    // height is in interface units, and it may be anything from 50 to 90 of them before scaling.
    if (place.size.adaptiveFullWidth) {
        EXPECT_NEAR(r.width, s.width, eps);
        EXPECT_GE(r.height, 50 * scale - eps);
        EXPECT_LE(r.height, 90 * scale + eps);
    } else {
        EXPECT_NEAR(r.width, static_cast<float>(place.size.width) * scale, eps);
        EXPECT_NEAR(r.height, static_cast<float>(place.size.height) * scale, eps);
    }
    // Against the edges its position names (y grows upwards).
    const float left = r.x - s.x, right = s.x + s.width - (r.x + r.width);
    const float bottom = r.y - s.y, top = s.y + s.height - (r.y + r.height);
    // A single edge means no gap there and equal gaps left and right, which is centred. A corner
    // means no gap on two sides. The centre has equal gaps both ways.
    switch (place.position) {
        case AdPosition::Top:
            EXPECT_NEAR(top, 0, eps);
            EXPECT_NEAR(left, right, eps);
            break;
        case AdPosition::Bottom:
            EXPECT_NEAR(bottom, 0, eps);
            EXPECT_NEAR(left, right, eps);
            break;
        case AdPosition::TopLeft:
            EXPECT_NEAR(top, 0, eps);
            EXPECT_NEAR(left, 0, eps);
            break;
        case AdPosition::TopRight:
            EXPECT_NEAR(top, 0, eps);
            EXPECT_NEAR(right, 0, eps);
            break;
        case AdPosition::BottomLeft:
            EXPECT_NEAR(bottom, 0, eps);
            EXPECT_NEAR(left, 0, eps);
            break;
        case AdPosition::BottomRight:
            EXPECT_NEAR(bottom, 0, eps);
            EXPECT_NEAR(right, 0, eps);
            break;
        case AdPosition::Center:
            EXPECT_NEAR(left, right, eps);
            EXPECT_NEAR(top, bottom, eps);
            break;
    }
}

// Four screens times nine places gives 36 tests. Both the fixed and the adaptive size appear at
// the top and at the bottom, as those differ in how width is found.
INSTANTIATE_TEST_SUITE_P(
    Places, BannerPlace,
    ::testing::Combine(::testing::Values(Screen{"Plain", {0, 0, 1280, 720}},
                                         Screen{"Notched", {90, 0, 1190, 720}},
                                         Screen{"Tall", {0, 0, 1280, 960}},
                                         Screen{"RoundedCorners", {44, 21, 1192, 678}}),
                       ::testing::Values(Place{AdPosition::Top, AdSize::Banner()},
                                         Place{AdPosition::Bottom, AdSize::Banner()},
                                         Place{AdPosition::TopLeft, AdSize::Banner()},
                                         Place{AdPosition::TopRight, AdSize::Banner()},
                                         Place{AdPosition::BottomLeft, AdSize::MediumRectangle()},
                                         Place{AdPosition::BottomRight, AdSize::MediumRectangle()},
                                         Place{AdPosition::Center, AdSize::MediumRectangle()},
                                         Place{AdPosition::Top, AdSize::AdaptiveFullWidth()},
                                         Place{AdPosition::Bottom, AdSize::AdaptiveFullWidth()})),
    [](const auto& test) {
        // GoogleTest needs each name in the suite to be unique. The size is part of it because the
        // same screen and position occur with more than one size.
        const Place& p = std::get<1>(test.param);
        std::string size = p.size.adaptiveFullWidth
                               ? "Adaptive"
                               : std::to_string(p.size.width) + "x" + std::to_string(p.size.height);
        return std::string(std::get<0>(test.param).name) + "_" + adPositionName(p.position) + "_" + size;
    });

TEST_F(AdNetworkTest, TheDrawnBannerCoversTheRectItReports) {
    settings();
    engine().app().setSafeArea({90, 0, 1190, 720});
    // The first banner the network makes, which is why its object is called Banner_1 below.
    auto banner = net().createBanner("unit-b", AdSize::MediumRectangle(), AdPosition::TopRight);
    banner->load(standardRequest());
    // Past the 0.4 s latency, as the banner is not on screen before it has loaded.
    engine().run(0.5);
    const AdRect r = banner->rect();
    // Without this flag the loop would pass even if no node had the banner's path.
    bool found = false;
    for (const UiNode& n : layoutInterface(engine())) {
        if (n.object->path() != "AdOverlay/Banners/Banner_1") continue;
        found = true;
        EXPECT_NEAR(n.rect.x, r.x, 0.01f);
        EXPECT_NEAR(n.rect.y, r.y, 0.01f);
        EXPECT_NEAR(n.rect.width, r.width, 0.01f);
        EXPECT_NEAR(n.rect.height, r.height, 0.01f);
    }
    EXPECT_TRUE(found);
    // Moving it moves what is drawn.
    banner->setPosition(AdPosition::BottomLeft);
    for (const UiNode& n : layoutInterface(engine())) {
        if (n.object->path() == "AdOverlay/Banners/Banner_1") {
            // The safe area starts at x 90 and y 0, and y grows upwards, so this is its
            // bottom-left corner.
            EXPECT_NEAR(n.rect.x, 90, 0.01f);
            EXPECT_NEAR(n.rect.y, 0, 0.01f);
        }
    }
}

// --- life of a banner ------------------------------------------------------------------------

TEST_F(AdNetworkTest, ABannerShowsOnceLoadedAndCanBeHiddenShownAndDestroyed) {
    settings();
    auto banner = net().createBanner("unit-b", AdSize::Banner(), AdPosition::Bottom);
    std::vector<std::string> events;
    // The handlers are set before load(), so that the first event is recorded too.
    banner->events.onLoaded = [&] { events.push_back("loaded"); };
    banner->events.onLoadFailed = [&](const AdError&) { events.push_back("failed"); };
    banner->events.onImpression = [&] { events.push_back("impression"); };
    banner->events.onPaid = [&](const AdValue&) { events.push_back("paid"); };
    banner->events.onClicked = [&] { events.push_back("clicked"); };
    // Creating a banner shows nothing, and the overlay's root stays inactive while the network has
    // nothing on screen.
    EXPECT_FALSE(banner->visible());
    EXPECT_FALSE(active("AdOverlay"));

    banner->load(standardRequest());
    // Half of the 0.4 s latency; the next run takes it to 0.5 s, by which time the banner has
    // loaded and shown itself without a call to show().
    engine().run(0.2);
    EXPECT_FALSE(banner->visible());  // nothing to show until it has loaded
    engine().run(0.3);
    EXPECT_TRUE(banner->loaded());
    EXPECT_TRUE(banner->visible());
    EXPECT_TRUE(active("AdOverlay/Banners/Banner_1"));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid"}));

    banner->hide();
    EXPECT_FALSE(banner->visible());
    EXPECT_FALSE(active("AdOverlay"));  // nothing of the network on screen
    // The loaded advert is kept while hidden, so it is back at once, with no new load and no frame
    // in between.
    banner->show();
    EXPECT_TRUE(active("AdOverlay/Banners/Banner_1"));
    // The banner object carries the Button itself, so the touch goes to it directly. The click
    // event arrives on the next frame.
    press("AdOverlay/Banners/Banner_1");
    engine().runFrames(1);
    EXPECT_EQ(events.back(), "clicked");  // shown again: no second impression for the same advert

    // The banner counts as destroyed at once, while the test looks for its overlay object to be
    // gone only after the next frame.
    banner->destroy();
    EXPECT_TRUE(banner->destroyed());
    EXPECT_FALSE(banner->visible());
    engine().runFrames(1);
    EXPECT_EQ(engine().find("AdOverlay/Banners/Banner_1"), nullptr);
    EXPECT_TRUE(net().banners().empty());
    // Calls on a destroyed banner do nothing. The 1 s run is longer than the load latency, so a
    // load that had been started would have finished.
    banner->show();
    banner->load(standardRequest());
    engine().run(1);
    EXPECT_FALSE(banner->visible());
}

TEST_F(AdNetworkTest, ABannerHiddenBeforeItLoadsStaysHidden) {
    settings();
    auto banner = net().createBanner("unit-b", AdSize::Banner(), AdPosition::Top);
    banner->load(standardRequest());
    // Hiding is remembered while the load is under way. The load still completes, but does not
    // bring the banner up.
    banner->hide();
    engine().run(1);
    EXPECT_TRUE(banner->loaded());
    EXPECT_FALSE(banner->visible());
    EXPECT_FALSE(active("AdOverlay/Banners/Banner_1"));
}

TEST_F(AdNetworkTest, ABannerThatFailsToLoadShowsNothing) {
    // Comes after the default fill rate of 1 in the content file, and the test relies on this
    // later value being used.
    settings(R"("fillRate": 0)");
    auto banner = net().createBanner("unit-b", AdSize::AdaptiveFullWidth(), AdPosition::Bottom);
    // Empty until the handler runs, which tells a missing callback from one with an unexpected
    // code.
    std::optional<AdError> error;
    banner->events.onLoadFailed = [&](const AdError& e) { error = e; };
    banner->load(standardRequest());
    engine().run(1);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, AdErrorCode::NoFill);
    EXPECT_FALSE(banner->visible());
    EXPECT_FALSE(active("AdOverlay"));
}

TEST_F(AdNetworkTest, ABannerDroppedByTheGameLeavesNothingOnScreen) {
    settings();
    {
        // The only handle the test holds is this local one. It goes at the closing brace, and the
        // network's own list must not keep the banner alive.
        auto banner = net().createBanner("unit-b", AdSize::Banner(), AdPosition::Bottom);
        banner->load(standardRequest());
        engine().run(1);
        EXPECT_TRUE(active("AdOverlay/Banners/Banner_1"));
    }
    // The overlay is tidied by the next frame, not by dropping the handle.
    engine().runFrames(1);
    EXPECT_FALSE(active("AdOverlay"));
    EXPECT_TRUE(net().banners().empty());
}

// --- consent ---------------------------------------------------------------------------------

struct RegionCase {
    const char* name;
    // A piece of JSON placed among the fields of the content file.
    const char* fields;
    // Takes effect only when `listed` is true; otherwise the region from `fields` decides.
    DebugGeography debug;
    bool listed;  // this device is in the request's test devices
    ConsentStatus status;
    // Follows the form setting and not the status: a region that needs no consent can still have a
    // form.
    bool formAvailable;
};

class ConsentRegion : public AdNetworkTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(ConsentRegion, TheUpdateReportsTheRegionsStatus) {
    const RegionCase& c = GetParam();
    // Gives this device a known identifier, so that the request below can list it or list another
    // one.
    settings(std::string(c.fields) + R"(, "deviceHashedId": "0123456789ABCDEF0123456789ABCDEF")");
    ConsentRequestParameters params;
    params.debugSettings.geography = c.debug;
    params.debugSettings.testDeviceHashedIds = {c.listed ? "0123456789ABCDEF0123456789ABCDEF"
                                                         : "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"};
    // Two levels: the outer is set once the callback has run, the inner holds an error if there
    // was one. A success is therefore a set outer value with an empty inner one.
    std::optional<std::optional<AdError>> answer;
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(net().canRequestAds());
    net().requestConsentInfoUpdate(params, [&](std::optional<AdError> e) { answer = e; });
    // The callback must not run inside the request; with the fixture's setting the answer takes
    // about 0.3 s.
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }, 2));
    EXPECT_FALSE(answer->has_value());
    EXPECT_EQ(net().consentStatus(), c.status);
    EXPECT_EQ(net().isConsentFormAvailable(), c.formAvailable);
    // Adverts are held back while consent is still required. Before the first update, with the
    // status Unknown, they are held back as well.
    EXPECT_EQ(net().canRequestAds(), c.status != ConsentStatus::Required);
}

// The last three cases cover the debug geography. A listed device in region "other" is treated as
// EEA and becomes Required, an unlisted one stays NotRequired, and the override also works the
// other way, turning an EEA device into NotRequired.
INSTANTIATE_TEST_SUITE_P(
    Regions, ConsentRegion,
    ::testing::Values(RegionCase{"Eea", R"("consentRegion": "EEA")", DebugGeography::Disabled, false,
                                 ConsentStatus::Required, true},
                      RegionCase{"Other", R"("consentRegion": "other")", DebugGeography::Disabled, false,
                                 ConsentStatus::NotRequired, true},
                      RegionCase{"EeaNoForm", R"("consentRegion": "EEA", "consentFormAvailable": false)",
                                 DebugGeography::Disabled, false, ConsentStatus::Required, false},
                      RegionCase{"DebugEeaOnThisDevice", R"("consentRegion": "other")", DebugGeography::EEA,
                                 true, ConsentStatus::Required, true},
                      RegionCase{"DebugEeaOnAnotherDevice", R"("consentRegion": "other")",
                                 DebugGeography::EEA, false, ConsentStatus::NotRequired, true},
                      RegionCase{"DebugNotEeaOnThisDevice", R"("consentRegion": "EEA")",
                                 DebugGeography::NotEEA, true, ConsentStatus::NotRequired, true}),
    [](const auto& test) { return std::string(test.param.name); });

class ConsentTest : public AdNetworkTest {
protected:
    // Sends empty parameters, so the region comes from the content file. The error is dropped: a
    // test that cares about it makes its own request.
    void update() {
        bool done = false;
        net().requestConsentInfoUpdate({}, [&](std::optional<AdError>) { done = true; });
        runUntil([&] { return done; }, 2);
    }
    // Waits for `done` and not for a form, so a failed load returns as soon as it is answered. On
    // success the caller's error is overwritten as well, with whatever came along.
    std::shared_ptr<ConsentForm> loadForm(std::optional<AdError>* error = nullptr) {
        std::shared_ptr<ConsentForm> form;
        bool done = false;
        net().loadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<AdError> e) {
            form = f;
            if (error) *error = e;
            done = true;
        });
        runUntil([&] { return done; }, 2);
        return form;
    }
};

TEST_F(ConsentTest, TheFormIsAnsweredWithConsentAndTheStatusBecomesObtained) {
    settings(R"("consentRegion": "EEA")");
    update();
    auto form = loadForm();
    ASSERT_NE(form, nullptr);
    int dismissed = 0;
    form->show([&](std::optional<AdError> e) {
        EXPECT_FALSE(e.has_value());
        ++dismissed;
    });
    // The form is up as soon as show() returns, before any frame.
    EXPECT_TRUE(net().showingConsentForm());
    EXPECT_TRUE(active("AdOverlay/ConsentForm/Consent"));
    EXPECT_TRUE(active("AdOverlay/ConsentForm/Manage"));
    EXPECT_TRUE(press("AdOverlay/ConsentForm/Consent"));
    EXPECT_EQ(dismissed, 0) << "dismissed inside the press";
    engine().runFrames(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(active("AdOverlay"));
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(net().canRequestAds());
    EXPECT_TRUE(net().personalisedAdsAllowed());
    // The answer holds at the next update.
    update();
    // An update that ignored the earlier answer would put an EEA device back to Required.
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Obtained);
    // Forgets the answer as well as the status, so the next update asks again.
    net().reset();
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Unknown);
    update();
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, TheAnswerIsKeptForTheNextRunUntilReset) {
    settings(R"("consentRegion": "EEA")");
    update();
    auto form = loadForm();
    ASSERT_NE(form, nullptr);
    // The dismissal callback is optional.
    form->show(nullptr);
    // Answers the form without a button press; false refuses personalised adverts, as the check
    // after the restart shows.
    ASSERT_TRUE(net().answerConsentForm(false));
    engine().runFrames(1);

    makeEngine();  // the game starts again
    // The kept answer is not applied at start: the status stays Unknown until the first update of
    // the new run.
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Unknown);
    update();
    // Obtained means that an answer was given, whichever it was. Only personalisedAdsAllowed()
    // tells a refusal from consent.
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(net().personalisedAdsAllowed());

    // Must also clear the answer kept on disk, or the engine made next would find it again.
    net().reset();
    makeEngine();
    update();
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, AKeptAnswerThatCannotBeReadMeansAskingAgain) {
    settings(R"("consentRegion": "EEA")");
    // The data folder is made by hand because no answer has been saved yet.
    std::filesystem::create_directories(root_ / "data");
    // The JSON breaks off in the middle of a word. The temporary stream closes at the end of this
    // statement, so the file is complete on disk before update() reads it.
    std::ofstream(root_ / "data" / "ad_consent.json") << "{\"answered\": tru";
    update();
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Required);
    EXPECT_TRUE(engine().log().contains("is not a consent answer"));
}

TEST_F(ConsentTest, ManageLeadsToAChoiceWithoutPersonalisedAdverts) {
    settings(R"("consentRegion": "EEA")");
    update();
    auto form = loadForm();
    ASSERT_NE(form, nullptr);
    bool dismissed = false;
    form->show([&](std::optional<AdError>) { dismissed = true; });
    // The same button has two roles: the first press opens the options page, the second confirms
    // the choice and dismisses the form.
    EXPECT_TRUE(press("AdOverlay/ConsentForm/Manage"));
    engine().runFrames(1);
    EXPECT_FALSE(dismissed);  // the options page first
    EXPECT_TRUE(net().showingConsentForm());
    EXPECT_TRUE(press("AdOverlay/ConsentForm/Manage"));
    engine().runFrames(1);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(net().personalisedAdsAllowed());
}

TEST_F(ConsentTest, AFormClosedUnansweredLeavesTheStatusRequired) {
    settings(R"("consentRegion": "EEA")");
    update();
    auto form = loadForm();
    ASSERT_NE(form, nullptr);
    bool dismissed = false;
    form->show([&](std::optional<AdError>) { dismissed = true; });
    // The back key does not dismiss it.
    engine().input().pressKey(Key::Escape);
    engine().runFrames(1);
    engine().input().releaseKey(Key::Escape);
    engine().runFrames(1);
    EXPECT_FALSE(dismissed);
    EXPECT_TRUE(net().showingConsentForm());
    EXPECT_TRUE(press("AdOverlay/ConsentForm/Close"));
    engine().runFrames(1);
    EXPECT_TRUE(dismissed);
    // Closing calls the dismissal callback but records no answer, so the game must ask again
    // before it may request adverts.
    EXPECT_EQ(net().consentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(net().canRequestAds());
}

TEST_F(ConsentTest, LoadingTheFormFailsWhenNoneIsAvailableOrOffline) {
    settings(R"("consentRegion": "EEA", "consentFormAvailable": false)");
    std::optional<AdError> error;
    // Only the presence of an error is checked here; its code is tested after the update.
    EXPECT_EQ(loadForm(&error), nullptr);  // before any update
    ASSERT_TRUE(error.has_value());
    update();
    EXPECT_EQ(loadForm(&error), nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, AdErrorCode::FormUnavailable);

    // Switched after an update that succeeded, so earlier success does not hide the lost
    // connection.
    net().setOffline(true);
    std::optional<std::optional<AdError>> answer;
    net().requestConsentInfoUpdate({}, [&](std::optional<AdError> e) { answer = e; });
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }, 2));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->code, AdErrorCode::NetworkError);
    // Offline is reported ahead of the missing form: the same call gave FormUnavailable a moment
    // ago.
    EXPECT_EQ(loadForm(&error), nullptr);
    EXPECT_EQ(error->code, AdErrorCode::NetworkError);
}

}  // namespace
}  // namespace furrow::testing
