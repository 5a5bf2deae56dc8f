#pragma once
// An engine with the game's classes and an analytics service, stepped on the
// virtual clock, with the events it stored read back from the save file.

#include <string>
#include <vector>

#include "../support/temp_engine.h"
#include "analytics/analytics_listener.h"
#include "analytics/analytics_service.h"
#include "app/classes/game_classes.h"
#include "platform/core/object.h"
#include "platform/sdk/analytics/analytics.h"
#include "platform/store/event_table.h"
#include "platform/store/store.h"

namespace furrow::testing {

class AnalyticsTest : public TempEngineTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startEngine("furrow-analytics-");
    }
    // The local service's settings, as the content file would give them.
    void settings(double checkSeconds, bool available) {
        writeContent("assets/local_analytics.json",
                     R"({"type": "LocalAnalyticsSettings", "name": "LocalAnalyticsSettings", "fields": {)"
                     R"("dependencyCheckSeconds": )" +
                         std::to_string(checkSeconds) + R"(, "dependenciesAvailable": )" +
                         (available ? "true" : "false") + "}}");
    }
    AnalyticsService& service() {
        Engine::Running in(engine());
        return *AnalyticsService::Instance();
    }
    // A service that has finished its start-up.
    AnalyticsService& readyService() {
        AnalyticsService& s = service();
        engine().run(0.5);
        EXPECT_TRUE(s.InitSuccessful);
        return s;
    }
    AnalyticsListener& listener() {
        Engine::Running in(engine());
        Object& o = engine().createObject("Analytics");
        return o.addComponent<AnalyticsListener>();
    }
    // Runs a bound operation as a button would, then one frame.
    template <class F>
    void press(F&& f) {
        {
            Engine::Running in(engine());
            f();
        }
        engine().runFrames(1);
    }
    // What the save file holds once every event sent so far has been committed.
    std::vector<StoredEvent> stored() {
        LocalAnalytics::of(engine()).flush();
        std::string error;
        std::vector<StoredEvent> events;
        auto table = EventTable::openToRead(Store::fileIn(root_ / "data"), error);
        if (!table) return events;
        EXPECT_TRUE(table->readAll(events, error)) << error;
        return events;
    }
    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        for (auto& e : stored()) names.push_back(e.name);
        return names;
    }
    std::string lastStored() {
        auto names = storedNames();
        return names.empty() ? "" : names.back();
    }
};

}  // namespace furrow::testing
