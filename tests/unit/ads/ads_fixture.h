#pragma once
// The game's advertising facade as the scenes carry it (content/scenes/shared/ads.json),
// over the local ad network, on the virtual clock. Adverts fill at once unless a test
// says otherwise; the consent form stays away unless a test asks for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "../support/temp_engine.h"
#include "ads/ads_manager.h"
#include "ads/ads_settings.h"
#include "ads/banner_scripts.h"
#include "ads/interstital_script.h"
#include "ads/rewarded_scripts.h"
#include "app/classes/game_classes.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/scene/assets.h"
#include "platform/scene/scenes.h"
#include "platform/sdk/ads/local_ad_network.h"
#include "platform/store/store.h"

namespace furrow::testing {

class AdsFixture : public GameContentTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-ads-");
        if (HasFatalFailure()) return;
        LocalAdNetworkSettings& n = netSettings();
        n.consentRegion = "other";
        n.fillRate = 1;
        n.latencySeconds = 0.3f;
        n.latencyJitterSeconds = 0;
    }

    Engine& engine() { return *engine_; }
    LocalAdNetwork& net() { return LocalAdNetwork::of(*engine_); }
    LocalAdNetworkSettings& netSettings() {
        auto* s = engine_->assets().load<LocalAdNetworkSettings>("LocalAdNetworkSettings");
        EXPECT_NE(s, nullptr);
        return *s;
    }
    AdsSettings& adsSettings() {
        auto* s = engine_->assets().load<AdsSettings>("AdsSettings");
        EXPECT_NE(s, nullptr);
        return *s;
    }

    // Loads a scene holding nothing but the facade, as every scene of the game includes it.
    void openFacade() {
        SceneEntry entry{90, "AdsOnly", "scenes/shared/ads.json"};
        ASSERT_TRUE(engine_->scenes().loadNow(entry)) << engine_->scenes().lastRefusal();
        engine_->runFrames(1);
        ASSERT_NE(facade(), nullptr);
    }
    // The facade, started and told by the network that it is ready.
    AdsManager& ready() {
        openFacade();
        if (!facade()) throw std::runtime_error("the facade's scene did not load");
        engine_->run(1.5);
        EXPECT_TRUE(ads().IsAdsIntitialized);
        return ads();
    }
    AdsManager* facade() { return engine_->instances().get<AdsManager>(); }
    AdsManager& ads() { return *facade(); }

    bool shown(const char* path) {
        Object* o = engine_->find(std::string("AdsManager/AdsCanvas/") + path);
        return o && o->activeInHierarchy();
    }
    std::string textOf(const char* path) {
        Object* o = engine_->find(std::string("AdsManager/AdsCanvas/") + path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    float timeScale() { return engine_->time().timeScale(); }
    float volume() { return audioOf(*engine_).listenerVolume(); }
    bool logged(const std::string& line) {
        for (const auto& l : engine_->log().lines())
            if (l.text.find(line) != std::string::npos) return true;
        return false;
    }
    // Requests the network received for that ad unit.
    int requestsFor(const std::string& unit) {
        return static_cast<int>(std::count_if(net().requests().begin(), net().requests().end(),
                                              [&](const AdRequestRecord& r) { return r.adUnitId == unit; }));
    }
    // Runs frames until `done` holds; false after `seconds` of real time.
    template <class F>
    bool runUntil(F done, double seconds = 30) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            engine_->runFrames(1);
        }
        return done();
    }
    // The advert on screen has run its countdown and the player closes it.
    void watchToTheEndAndClose() {
        ASSERT_TRUE(runUntil([&] { return net().showingFullScreen(); }, 10));
        ASSERT_TRUE(runUntil([&] { return net().countdownLeft() <= 0; }, 30));
        engine_->runFrames(1);
        ASSERT_TRUE(net().closeFullScreen());
    }
};

}  // namespace furrow::testing
