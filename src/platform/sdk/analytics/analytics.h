#pragma once
// The analytics service the game reports to, behind a small interface so the game
// never sees how events travel. The one service here is local: it checks that it
// can store events, then keeps every event sent in the save file's own events
// table (platform/store/event_table.h), from where they are exported or summed up.
//
// Everything here runs on the frame thread except two pieces of work: the
// dependency check, whose result is handed back to the frame thread, and the
// commits of the events sent, made by a writer thread. An event is reported sent
// only once its commit has returned. With the engine's threads off
// (EngineConfig::useThreads) both run on the frame thread: the check as it begins,
// the commits when the next frame reports them.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/core/classes.h"
#include "platform/core/host.h"
#include "platform/sdk/analytics/event_writer.h"
#include "platform/store/event_table.h"

namespace furrow {

class Engine;
template <class T>
class ClassBuilder;

// The result of the dependency check.
enum class AnalyticsStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};
const char* analyticsStatusName(AnalyticsStatus status);

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;
struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};

// The service's own names for the standard events and their parameters.
namespace analytics_names {
inline constexpr std::string_view EventLogin = "login";
inline constexpr std::string_view EventPostScore = "post_score";
inline constexpr std::string_view EventJoinGroup = "join_group";
inline constexpr std::string_view EventLevelUp = "level_up";
inline constexpr std::string_view ParamScore = "score";
inline constexpr std::string_view ParamGroupId = "group_id";
inline constexpr std::string_view ParamLevel = "level";
inline constexpr std::string_view ParamCharacter = "character";
}  // namespace analytics_names

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    // Starts the dependency check; `done` runs once, later, on the frame thread.
    virtual void checkDependencies(std::function<void(AnalyticsStatus)> done) = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
    // True when the event was taken to be stored; false when it was dropped or waits for the check.
    virtual bool logEvent(std::string_view name, std::initializer_list<AnalyticsParam> params = {}) = 0;
    // Forgets every event this device has sent.
    virtual void resetData() = 0;
};

// How the local service behaves: content/assets/LocalAnalyticsSettings.json.
class LocalAnalyticsSettings : public Asset {
public:
    float dependencyCheckSeconds = 0.25f;  // real seconds until the check reports
    bool dependenciesAvailable = true;     // false: the check reports the service unavailable

    static void describe(ClassBuilder<LocalAnalyticsSettings>& c);
};

class LocalAnalytics : public AnalyticsBackend {
public:
    // The service of that engine, made on first use.
    static LocalAnalytics& of(Engine& engine);
    ~LocalAnalytics() override;

    // Makes the next dependency check report the service unavailable (--analytics-unavailable).
    void forceUnavailable() { forcedUnavailable_ = true; }

    void checkDependencies(std::function<void(AnalyticsStatus)> done) override;
    void setCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    bool logEvent(std::string_view name, std::initializer_list<AnalyticsParam> params = {}) override;
    void resetData() override;

    // Waits until every event sent so far is committed and reports them (the game's
    // exit, and readers of the save file that must see them).
    void flush();

    bool checked() const { return checked_; }
    bool collecting() const { return collecting_; }
    // Events stored and reported since the process started.
    std::int64_t storedThisRun() const { return storedThisRun_; }

    // Events logged before the check has reported wait for it, up to this many.
    static constexpr std::size_t kEarlyLimit = 256;

private:
    struct Early {
        double time;
        std::string name;
        std::string params;
    };
    void beginCheck();
    void finishCheck();
    void send(double time, std::string name, std::string params);
    // Next frame: waits for the commits of what was sent before it and reports them.
    void reportNextFrame();
    void report();

    Engine* engine_ = nullptr;
    bool threads_ = kHostHasThreads;  // the engine's EngineConfig::useThreads
    bool forcedUnavailable_ = false;
    bool checking_ = false;
    bool checked_ = false;
    bool collecting_ = false;
    bool failing_ = false;  // a store failed; logged once until one works again
    AnalyticsStatus status_ = AnalyticsStatus::UnavailableOther;
    std::vector<std::function<void(AnalyticsStatus)>> waiting_;
    std::vector<Early> early_;
    std::int64_t storedThisRun_ = 0;
    bool reportPending_ = false;
    std::unique_ptr<EventWriter> writer_;
    std::vector<EventWriter::Result> results_;

    // Written by the worker, read on the frame thread after it has been joined.
    std::thread worker_;
    std::unique_ptr<EventTable> table_;
    AnalyticsStatus workerStatus_ = AnalyticsStatus::UnavailableOther;
    std::string workerError_;
};

// One JSON object per line: {"time": seconds since 1970 UTC, "name": ..., "params": {...}}.
std::string eventsAsJsonLines(const std::vector<StoredEvent>& events);

}  // namespace furrow
