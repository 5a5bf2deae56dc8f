#pragma once
// An engine with the local ad network over a content file written by the test.

#include <gtest/gtest.h>

#include <string>

#include "../../../support/temp_engine.h"
#include "platform/core/object.h"
#include "platform/host/app.h"
#include "platform/platform_classes.h"
#include "platform/sdk/ads/local_ad_network.h"
#include "platform/ui/button.h"

namespace furrow::testing {

class AdNetworkTest : public TempEngineTest {
protected:
    void SetUp() override {
        registerPlatformClasses();
        startEngine("furrow-adnet-");
    }
    // Writes the network's content file with these fields over quick, certain defaults.
    void settings(const std::string& extraFields = "") {
        std::string fields =
            R"("initializeSeconds": 0.5, "fillRate": 1, "latencySeconds": 0.4, "latencyJitterSeconds": 0,
               "interstitialCountdownSeconds": 3, "rewardedCountdownSeconds": 5, "appOpenCountdownSeconds": 2,
               "appOpenExpirySeconds": 60, "consentSeconds": 0.3, "seed": 7)";
        if (!extraFields.empty()) fields += ", " + extraFields;
        writeContent("assets/local_ad_network.json",
                     R"({"type": "LocalAdNetworkSettings", "name": "LocalAdNetworkSettings", "fields": {)" +
                         fields + "}}");
    }
    LocalAdNetwork& net() { return LocalAdNetwork::of(engine()); }
    double now() { return engine().time().realTime(); }
    // Runs frames of 1/60 s until `done` holds or `limit` real seconds have passed.
    template <class F>
    bool runUntil(F done, double limit = 30) {
        const double end = now() + limit;
        while (!done() && now() < end) engine().runFrames(1);
        return done();
    }
    // The player's touch on an overlay button.
    bool press(const std::string& path) {
        Object* o = engine().find(path);
        if (!o || !o->activeInHierarchy()) return false;
        Button* b = o->getComponent<Button>();
        if (!b) return false;
        b->pointerDown();
        b->pointerUp();
        b->pointerClick();
        return true;
    }
    bool active(const std::string& path) {
        Object* o = engine().find(path);
        return o && o->activeInHierarchy();
    }
    static AdRequest standardRequest() {
        AdRequest r;
        r.addExtra("IABUSPrivacy_String", "IAB_STRING");
        return r;
    }
};

}  // namespace furrow::testing
