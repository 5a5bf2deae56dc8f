// Loading adverts from the local network: fill, latency, failures, the request log and
// when the answers arrive.

#include <optional>
#include <vector>

#include "ad_network_fixture.h"
#include "platform/engine/engine.h"

namespace furrow::testing {
namespace {

TEST_F(AdNetworkTest, InitialisationCompletesAfterItsDelayWithEveryAdapter) {
    settings(
        R"("adapters": [{"name": "LocalNetwork", "ready": true}, {"name": "Mediation", "ready": false}])");
    // Both callbacks append to one list, so its size tells how many callers have been answered,
    // and the wait below ends only when it reaches two.
    std::vector<AdapterStatusMap> answers;
    double answeredAt = -1;
    net().initialize([&](const AdapterStatusMap& m) {
        answers.push_back(m);
        answeredAt = now();
    });
    // A second caller before completion is answered by the same completion.
    net().initialize([&](const AdapterStatusMap& m) { answers.push_back(m); });
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(net().initialized());

    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }, 2));
    EXPECT_TRUE(net().initialized());
    // The time is compared with 0.5 directly rather than with a start time, so this relies on the
    // clock reading zero when initialize is called. The starting value of -1 fails this bound if
    // the callback never stored a time.
    EXPECT_GE(answeredAt, 0.5 - 1e-9);
    EXPECT_LT(answeredAt, 0.5 + 0.05);
    ASSERT_EQ(answers[0].size(), 2u);
    EXPECT_EQ(answers[0][0].name, "LocalNetwork");
    EXPECT_EQ(answers[0][0].state, AdapterState::Ready);
    EXPECT_EQ(answers[0][1].name, "Mediation");
    EXPECT_EQ(answers[0][1].state, AdapterState::NotReady);

    // Once initialised, a new call is answered on a later frame, never inside the call.
    bool again = false;
    net().initialize([&](const AdapterStatusMap&) { again = true; });
    EXPECT_FALSE(again);
    engine().runFrames(1);
    EXPECT_TRUE(again);
}

// Being offline does not hold initialisation back: it completes and initialized() turns true while
// the adapter reports NotReady. So initialized() alone does not tell a caller that an adapter is
// ready.
TEST_F(AdNetworkTest, InitialisationWhileOfflineCompletesWithAdaptersNotReady) {
    settings();
    net().setOffline(true);
    std::optional<AdapterStatusMap> answer;
    net().initialize([&](const AdapterStatusMap& m) { answer = m; });
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }, 2));
    ASSERT_FALSE(answer->empty());
    EXPECT_EQ((*answer)[0].state, AdapterState::NotReady);
    EXPECT_TRUE(net().initialized());
}

// One row of the table below: the settings and request that go in, and the outcome and delay that
// must come out. The name becomes the test's suffix, so it must be unique and made of characters
// GoogleTest accepts there.
struct LoadCase {
    const char* name;
    // JSON members without the enclosing braces, handed to settings() as they are. An empty string
    // adds nothing, so the row runs on the fixture's defaults.
    const char* fields;
    bool offline;
    const char* adUnit;
    std::optional<AdErrorCode> error;  // nullopt: the advert fills
    double answerAfter;                // real seconds from the request
};

class LoadOutcome : public AdNetworkTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadOutcome, AnswersWithTheAdvertOrTheErrorAtItsTime) {
    const LoadCase& c = GetParam();
    settings(c.fields);
    if (c.offline) net().setOffline(true);
    std::optional<AdLoadResult<InterstitialAd>> result;
    double answeredAt = -1;
    const double asked = now();
    net().loadInterstitial(c.adUnit, standardRequest(), [&](AdLoadResult<InterstitialAd> r) {
        // The result is moved out of the handler so that the advert can still be examined after
        // the handler has returned.
        result = std::move(r);
        answeredAt = now();
    });
    EXPECT_FALSE(result.has_value()) << "answered inside the request call";
    // The limit must stay above the longest delay in the table, which is 8 seconds for TimesOut.
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 20));
    // Answers are delivered on frames, so one that falls due between two frames is seen up to a
    // sixtieth of a second late. The tolerance is that one frame plus rounding.
    EXPECT_NEAR(answeredAt - asked, c.answerAfter, 1.0 / 60 + 1e-6);
    // A result holds either an advert or an error, and each branch also checks that the other one
    // is absent.
    if (c.error) {
        EXPECT_EQ(result->ad, nullptr);
        ASSERT_TRUE(result->error.has_value());
        EXPECT_EQ(result->error->code, *c.error);
        EXPECT_FALSE(result->error->message.empty());
        EXPECT_NE(result->error->text().find("Code: " + std::to_string(static_cast<int>(*c.error))),
                  std::string::npos);
    } else {
        ASSERT_NE(result->ad, nullptr);
        EXPECT_FALSE(result->error.has_value());
        EXPECT_EQ(result->ad->adUnitId(), c.adUnit);
        EXPECT_TRUE(result->ad->canShow());
        EXPECT_NE(result->ad->responseInfo().find(c.adUnit), std::string::npos);
    }
}

// With no rule the answer comes after 0.4 seconds, and NoFill and InvalidRequest wait just as
// long. Offline fails sooner, at 0.1. A unit's latency replaces the general one: 2.5 gives 2.5,
// not 2.9. A latency of 12 with a timeout of 8 is cut off at 8.0 with Timeout.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadOutcome,
    ::testing::Values(LoadCase{"Fills", "", false, "unit-a", std::nullopt, 0.4},
                      LoadCase{"NoFill", R"("fillRate": 0)", false, "unit-a", AdErrorCode::NoFill, 0.4},
                      LoadCase{"Offline", "", true, "unit-a", AdErrorCode::NetworkError, 0.1},
                      LoadCase{"EmptyAdUnit", "", false, "", AdErrorCode::InvalidRequest, 0.4},
                      LoadCase{"UnitRuleError", R"("units": [{"adUnitId": "unit-a", "errorCode": 0}])", false,
                               "unit-a", AdErrorCode::InternalError, 0.4},
                      LoadCase{"UnitRuleLatency",
                               R"("units": [{"adUnitId": "unit-a", "latencySeconds": 2.5}])", false, "unit-a",
                               std::nullopt, 2.5},
                      LoadCase{"UnitRuleNoFill", R"("units": [{"adUnitId": "unit-a", "fillRate": 0}])", false,
                               "unit-a", AdErrorCode::NoFill, 0.4},
                      LoadCase{"OtherUnitUnaffected", R"("units": [{"adUnitId": "unit-b", "fillRate": 0}])",
                               false, "unit-a", std::nullopt, 0.4},
                      LoadCase{"TimesOut", R"("latencySeconds": 12, "timeoutSeconds": 8)", false, "unit-a",
                               AdErrorCode::Timeout, 8.0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdNetworkTest, AnswersArriveOnTheRealClockWhileGameTimeIsFrozen) {
    settings();
    // A scale of zero stops game time, so an answer scheduled on it would never fall due and the
    // wait below would run out.
    engine().time().setTimeScale(0);
    bool filled = false;
    net().loadRewarded("unit-r", standardRequest(),
                       [&](AdLoadResult<RewardedAd> r) { filled = r.ad != nullptr; });
    ASSERT_TRUE(runUntil([&] { return filled; }, 2));
    EXPECT_NEAR(now(), 0.4, 1.0 / 60 + 1e-6);
}

TEST_F(AdNetworkTest, TheSameSeedFillsTheSameAdvertsAndAnotherSeedOthers) {
    auto fills = [&](int seed) {
        settings(R"("fillRate": 0.5, "latencyJitterSeconds": 0.5, "seed": )" + std::to_string(seed));
        // The engine is rebuilt after the settings are written, so each run starts afresh from its
        // seed. Otherwise the second run with seed 7 would carry on from where the first left off.
        makeEngine();
        std::vector<int> out;
        for (int i = 0; i < 24; ++i) {
            // Outcomes are stored in order of arrival, not of request. Jitter can reorder the
            // answers, so comparing two lists tests the repeatability of the delays as well as of
            // the fills.
            net().loadInterstitial("unit-a", standardRequest(),
                                   [&](AdLoadResult<InterstitialAd> r) { out.push_back(r.ad ? 1 : 0); });
        }
        // The handlers write to the local list by reference, so all 24 must have run before it is
        // returned.
        runUntil([&] { return out.size() == 24; }, 5);
        return out;
    };
    const std::vector<int> first = fills(7);
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(fills(7), first);
    EXPECT_NE(fills(8), first);
    // Half the adverts fill, roughly: both outcomes occur.
    int filled = 0;
    for (int f : first) filled += f;
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 24);
}

TEST_F(AdNetworkTest, ScriptControlsOverrideTheContentFile) {
    settings(R"("fillRate": 1, "units": [{"adUnitId": "unit-b", "fillRate": 1}])");
    auto outcome = [&](const std::string& unit) {
        // Empty means no answer came, which equals neither true nor false, so a request left
        // unanswered fails either expectation below.
        std::optional<bool> filled;
        net().loadInterstitial(unit, standardRequest(),
                               [&](AdLoadResult<InterstitialAd> r) { filled = r.ad != nullptr; });
        runUntil([&] { return filled.has_value(); }, 10);
        return filled;
    };
    net().setFillRate(0);
    EXPECT_EQ(outcome("unit-a"), false);
    EXPECT_EQ(outcome("unit-b"), false);  // the global override beats a unit rule
    // An override for one unit beats the global one: unit-b fills again while unit-a stays at the
    // global rate of 0.
    net().setFillRate("unit-b", 1);
    EXPECT_EQ(outcome("unit-b"), true);
    EXPECT_EQ(outcome("unit-a"), false);
    net().setLatency(3);
    const double asked = now();
    EXPECT_EQ(outcome("unit-b"), true);
    EXPECT_NEAR(now() - asked, 3, 1.0 / 60 + 1e-6);
    // With the global rate of 0 gone, unit-a falls back to the fillRate of 1 in the settings.
    net().clearOverrides();
    EXPECT_EQ(outcome("unit-a"), true);
}

TEST_F(AdNetworkTest, EveryRequestIsRecordedWithItsExtras) {
    settings();
    AdRequest request = standardRequest();
    net().loadInterstitial("i-1", request, nullptr);
    net().loadRewarded("r-1", request, nullptr);
    net().loadRewardedInterstitial("ri-1", request, nullptr);
    net().loadAppOpen("ao-1", AppOpenOrientation::LandscapeLeft, request, nullptr);
    auto banner = net().createBanner("b-1", AdSize::Banner(), AdPosition::Top);
    // The banner adds its single log entry here; creating it adds none, or the count below would
    // be seven.
    banner->load(request);
    AdRequest bare;
    net().loadInterstitial("i-2", bare, nullptr);

    // No frame has run yet, so the entries must come from the request calls themselves and not
    // from their answers.
    const auto& log = net().requests();
    ASSERT_EQ(log.size(), 6u);
    const std::vector<std::pair<AdFormat, std::string>> expected{{AdFormat::Interstitial, "i-1"},
                                                                 {AdFormat::Rewarded, "r-1"},
                                                                 {AdFormat::RewardedInterstitial, "ri-1"},
                                                                 {AdFormat::AppOpen, "ao-1"},
                                                                 {AdFormat::Banner, "b-1"},
                                                                 {AdFormat::Interstitial, "i-2"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].format, expected[i].first) << i;
        EXPECT_EQ(log[i].adUnitId, expected[i].second) << i;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_EQ(log[i].extras.size(), 1u) << i;
        EXPECT_EQ(log[i].extras[0].first, "IABUSPrivacy_String");
        EXPECT_EQ(log[i].extras[0].second, "IAB_STRING");
    }
    // The request without extras is logged without any, so the network adds none of its own.
    EXPECT_TRUE(log[5].extras.empty());
    net().clearRequests();
    EXPECT_TRUE(net().requests().empty());
    engine().runFrames(60);  // the answers to requests without handlers go nowhere, quietly
}

TEST_F(AdNetworkTest, AnAnswerForADestroyedOwnerIsDropped) {
    settings();
    Object& screen = engine().createObject("Screen");
    AdRequest request = standardRequest();
    request.owner = &screen;
    bool answered = false;
    net().loadInterstitial("unit-a", request, [&](AdLoadResult<InterstitialAd>) { answered = true; });
    // The owner goes before the answer is due at 0.4 seconds, and the run that follows goes well
    // past that moment. A handler that was still attached would have set the flag by then.
    engine().destroy(screen);
    engine().run(1);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace furrow::testing
