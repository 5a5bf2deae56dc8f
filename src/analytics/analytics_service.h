#pragma once
// The one analytics service of the process: waits for the analytics service's
// dependency check, switches collection on, and sends event names through a small
// queue. Lives across scene loads; a later copy removes its own object.

#include <deque>
#include <string>

#include "platform/core/component.h"
#include "platform/core/task.h"
#include "platform/scene/class_registry.h"
#include "platform/sdk/analytics/analytics.h"

namespace furrow {

class AnalyticsService : public Component {
public:
    AnalyticsStatus dependencyStatus = AnalyticsStatus::UnavailableOther;
    bool analyticsInitialized = false;
    std::deque<std::string> logEvents;
    bool IsLogEnabled = true;
    bool InitSuccessful = false;

    // The registered service; else one found in the loaded scenes; else a new one.
    static AnalyticsService* Instance();

    void awake() override;
    // The game is closing (or the service goes): every event sent is committed and reported first.
    void onDestroy() override;

    void LogEvent(const std::string& info);
    // Sent at once with one integer parameter, whatever the queue or the start-up state.
    // `parameterValue` goes out unchanged as the whole-number value of `parameterName`.
    void LogEvent(const std::string& info, const std::string& parameterName, int parameterValue);
    void DebugLog(const std::string& s);

    void AnalyticsLogin();
    void AnalyticsProgress();
    void AnalyticsScore();
    void AnalyticsGroupJoin();
    void AnalyticsLevelUp();
    void ResetAnalyticsData();

    static void describe(ClassBuilder<AnalyticsService>& c);

private:
    AnalyticsBackend& backend();
    void InitializeAnalytics();
    void DequeueLog();
    void sendOldest();
    Task drain();

    bool logFailing_ = false;  // an event log line failed; said once until one works again
};

}  // namespace furrow
