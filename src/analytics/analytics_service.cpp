/*
 * Starts analytics and passes events to the backend. awake claims the single instance and asks for
 * the dependency check; only an Available answer leads to InitializeAnalytics, which enables
 * collection, logs a login and empties the queue. One-argument LogEvent calls go through
 * logEvents, where names wait until initialisation and then leave oldest first. The parameter
 * overload and the fixed events skip that queue. DebugLog mirrors activity into the event log file
 * while IsLogEnabled is set.
 */
#include "analytics/analytics_service.h"

#include "analytics/event_logger.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"

namespace furrow {

void AnalyticsService::describe(ClassBuilder<AnalyticsService>& c) {
    c.field("IsLogEnabled", &AnalyticsService::IsLogEnabled)
        .method("AnalyticsLogin", &AnalyticsService::AnalyticsLogin)
        .method("AnalyticsProgress", &AnalyticsService::AnalyticsProgress)
        .method("AnalyticsScore", &AnalyticsService::AnalyticsScore)
        .method("AnalyticsGroupJoin", &AnalyticsService::AnalyticsGroupJoin)
        .method("AnalyticsLevelUp", &AnalyticsService::AnalyticsLevelUp)
        .method("ResetAnalyticsData", &AnalyticsService::ResetAnalyticsData);
}

AnalyticsService* AnalyticsService::Instance() {
    Engine* e = Engine::running();
    if (!e) return nullptr;
    if (auto* s = e->instances().get<AnalyticsService>()) return s;
    if (auto* s = e->findFirst<AnalyticsService>(true)) return e->instances().claim(s);
    // Not claimed here, unlike a service found in a scene: the new component claims its place in
    // awake.
    Object& o = e->createObject("AnalyticsService");
    return &o.addComponent<AnalyticsService>();
}

AnalyticsBackend& AnalyticsService::backend() {
    return LocalAnalytics::of(engine());
}

void AnalyticsService::awake() {
    if (engine().instances().claim(this) != this) {
        engine().destroy(object());
        return;
    }
    object().keepAcrossSceneLoads();
    logEvents.clear();
    // The answer may come after this component is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    Ref<AnalyticsService> self(this);
    backend().checkDependencies([self](AnalyticsStatus status) {
        AnalyticsService* s = self.get();
        if (!s) return;
        s->dependencyStatus = status;
        if (status == AnalyticsStatus::Available)
            s->InitializeAnalytics();
        else
            s->log().error(std::string("AnalyticsService: could not resolve all analytics dependencies: ") +
                           analyticsStatusName(status));
    });
}

void AnalyticsService::onDestroy() {
    // A duplicate removed in awake is not the registered service, so its end does not flush the
    // backend.
    if (engine().instances().get<AnalyticsService>() == this) LocalAnalytics::of(engine()).flush();
}

void AnalyticsService::InitializeAnalytics() {
    DebugLog("Enabling data collection.");
    // Collection goes on first, so the login event and the queued names are sent with it enabled.
    backend().setCollectionEnabled(true);
    // The listener's send tests this flag, while LogEvent tests analyticsInitialized before
    // emptying the queue.
    InitSuccessful = true;
    DebugLog("Set user properties.");
    analyticsInitialized = true;
    AnalyticsLogin();
    DequeueLog();
}

void AnalyticsService::LogEvent(const std::string& info) {
    logEvents.push_back(info);
    DebugLog(info);
    // A development run repeats each name at error level; it does not mean that something failed.
    if (engine().app().developmentRun) log().error(info);
    if (analyticsInitialized) DequeueLog();
}

void AnalyticsService::LogEvent(const std::string& info, const std::string& parameterName,
                                int parameterValue) {
    backend().logEvent(info, {{parameterName, std::int64_t{parameterValue}}});
}

void AnalyticsService::DebugLog(const std::string& s) {
    if (!IsLogEnabled) return;
    std::string error;
    if (EventLogger::Log("AnalyticsService", s, &error)) {
        logFailing_ = false;
        return;
    }
    // Fail, fail, success, fail gives two error lines. Log also returns true while logging is
    // switched off, and that resets the flag too.
    if (!logFailing_) log().error("AnalyticsService: the event log is not written: " + error);
    logFailing_ = true;
}

void AnalyticsService::sendOldest() {
    // Several drains can run at once, so one may wake from its wait to find the last name already
    // sent.
    if (logEvents.empty()) return;
    std::string name = std::move(logEvents.front());
    logEvents.pop_front();
    backend().logEvent(name);
}

void AnalyticsService::DequeueLog() {
    // A single name goes out at once. Three queued names go through drain and leave after about
    // 0.1, 0.2 and 0.3 seconds.
    if (logEvents.size() < 2) {
        sendOldest();
        return;
    }
    startSequence(drain());
}

Task AnalyticsService::drain() {
    while (!logEvents.empty()) {
        co_await RealSeconds{0.1};
        sendOldest();
    }
}

void AnalyticsService::AnalyticsLogin() {
    DebugLog("Logging a login event.");
    backend().logEvent(analytics_names::EventLogin);
}

// The values in this and the following events are constants, not game state, and they reach the
// backend even before initialisation.
void AnalyticsService::AnalyticsProgress() {
    DebugLog("Logging a progress event.");
    backend().logEvent("progress", {{"percent", 0.4}});
}

void AnalyticsService::AnalyticsScore() {
    DebugLog("Logging a post-score event.");
    backend().logEvent(analytics_names::EventPostScore,
                       {{std::string(analytics_names::ParamScore), std::int64_t{42}}});
}

void AnalyticsService::AnalyticsGroupJoin() {
    DebugLog("Logging a group join event.");
    backend().logEvent(analytics_names::EventJoinGroup,
                       {{std::string(analytics_names::ParamGroupId), std::string("spoon_welders")}});
}

void AnalyticsService::AnalyticsLevelUp() {
    DebugLog("Logging a level up event.");
    backend().logEvent(analytics_names::EventLevelUp,
                       {{std::string(analytics_names::ParamLevel), std::int64_t{5}},
                        {std::string(analytics_names::ParamCharacter), std::string("mrspoon")},
                        {"hit_accuracy", 3.14}});
}

void AnalyticsService::ResetAnalyticsData() {
    DebugLog("Reset analytics data.");
    backend().resetData();
}

}  // namespace furrow
