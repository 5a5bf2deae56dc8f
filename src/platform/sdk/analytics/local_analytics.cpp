#include <nlohmann/json.hpp>

#include <chrono>

#include "platform/engine/engine.h"
#include "platform/scene/assets.h"
#include "platform/scene/class_registry.h"
#include "platform/sdk/analytics/analytics.h"
#include "platform/store/store.h"

namespace furrow {

const char* analyticsStatusName(AnalyticsStatus status) {
    switch (status) {
        case AnalyticsStatus::Available:
            return "Available";
        case AnalyticsStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case AnalyticsStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case AnalyticsStatus::UnavailableMissing:
            return "UnavailableMissing";
        case AnalyticsStatus::UnavailablePermission:
            return "UnavailablePermission";
        case AnalyticsStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case AnalyticsStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case AnalyticsStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

void LocalAnalyticsSettings::describe(ClassBuilder<LocalAnalyticsSettings>& c) {
    c.field("dependencyCheckSeconds", &LocalAnalyticsSettings::dependencyCheckSeconds)
        .field("dependenciesAvailable", &LocalAnalyticsSettings::dependenciesAvailable);
}

namespace {

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string paramsJson(std::initializer_list<AnalyticsParam> params) {
    if (params.size() == 0) return "{}";
    nlohmann::json j = nlohmann::json::object();
    for (const auto& p : params) std::visit([&](const auto& v) { j[p.name] = v; }, p.value);
    // Names come from the game; a byte that is not UTF-8 is replaced, never a throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

LocalAnalytics& LocalAnalytics::of(Engine& engine) {
    LocalAnalytics& a = engine.instances().state<LocalAnalytics>();
    a.engine_ = &engine;
    a.threads_ = engine.config().useThreads;
    return a;
}

LocalAnalytics::~LocalAnalytics() {
    if (worker_.joinable()) worker_.join();
    // The writer commits what is left as it stops; with the engine's log gone, unreported.
}

void LocalAnalytics::checkDependencies(std::function<void(AnalyticsStatus)> done) {
    if (checked_) {
        // Reported as a new check would be: later, on the frame thread.
        engine_->scheduler().call(nullptr, {}, Clock::Real, 0, 0, [done, s = status_] { done(s); });
        return;
    }
    waiting_.push_back(std::move(done));
    if (checking_) return;
    checking_ = true;
    // Begun with the first frame, so a game that stops before it (no window to open,
    // a content check) never touches the save file for it.
    engine_->scheduler().call(nullptr, {}, Clock::Real, 0, 0, [this] { beginCheck(); });
}

void LocalAnalytics::beginCheck() {
    LocalAnalyticsSettings defaults;
    const LocalAnalyticsSettings* settings =
        engine_->assets().load<LocalAnalyticsSettings>("LocalAnalyticsSettings");
    if (!settings) settings = &defaults;
    const bool available = settings->dependenciesAvailable && !forcedUnavailable_;
    const double delay = std::max(0.0f, settings->dependencyCheckSeconds);
    // The save file must exist with its own table before the events table joins it.
    const std::filesystem::path file = engine_->store().file();
    auto check = [this, available, file] {
        if (!available) {
            workerStatus_ = AnalyticsStatus::UnavailableDisabled;
            return;
        }
        table_ = EventTable::open(file, workerError_);
        workerStatus_ = table_ ? AnalyticsStatus::Available : AnalyticsStatus::UnavailableMissing;
    };
    // Without threads the open is done now; the result is still held back for the delay.
    if (threads_)
        worker_ = std::thread(std::move(check));
    else
        check();
    engine_->scheduler().call(nullptr, {}, Clock::Real, delay, 0, [this] { finishCheck(); });
}

void LocalAnalytics::finishCheck() {
    // The worker's work is one file open; when the delay is over it is done or nearly.
    if (worker_.joinable()) worker_.join();
    checking_ = false;
    checked_ = true;
    status_ = workerStatus_;
    if (status_ != AnalyticsStatus::Available) {
        table_.reset();
        early_.clear();
        engine_->log().error(
            "analytics: the service is unavailable (" + std::string(analyticsStatusName(status_)) +
            (workerError_.empty() ? "" : ": " + workerError_) + "); no event will be stored");
    } else {
        writer_ = std::make_unique<EventWriter>(std::move(table_), threads_);
        std::vector<Early> early = std::move(early_);
        early_.clear();
        for (auto& e : early) send(e.time, std::move(e.name), std::move(e.params));
    }
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(status_);
}

bool LocalAnalytics::logEvent(std::string_view name, std::initializer_list<AnalyticsParam> params) {
    if (!checked_) {
        if (early_.size() < kEarlyLimit)
            early_.push_back({wallSeconds(), std::string(name), paramsJson(params)});
        return false;
    }
    if (!writer_ || !collecting_) return false;
    send(wallSeconds(), std::string(name), paramsJson(params));
    return true;
}

void LocalAnalytics::send(double time, std::string name, std::string params) {
    writer_->post(time, std::move(name), std::move(params));
    reportNextFrame();
}

void LocalAnalytics::reportNextFrame() {
    if (reportPending_) return;
    reportPending_ = true;
    // Zero real seconds: the next frame. The commit runs beside the rest of this one.
    engine_->scheduler().call(nullptr, {}, Clock::Real, 0, 0, [this] {
        reportPending_ = false;
        flush();
    });
}

void LocalAnalytics::flush() {
    if (!writer_) return;
    writer_->take(results_, true);
    report();
}

void LocalAnalytics::report() {
    for (auto& r : results_) {
        if (r.clear) {
            if (r.error.empty())
                engine_->log().info("analytics: cleared every event stored on this device");
            else
                engine_->log().error("analytics: " + r.error);
            continue;
        }
        if (r.id == 0) {
            if (!failing_)
                engine_->log().error("analytics: event '" + r.name + "' was not stored: " + r.error);
            failing_ = true;
            continue;
        }
        failing_ = false;
        ++storedThisRun_;
        engine_->log().info("analytics: sent '" + r.name + "' (event " + std::to_string(r.id) + ")");
    }
    results_.clear();
}

void LocalAnalytics::resetData() {
    early_.clear();
    if (!writer_) return;
    writer_->postClear();
    reportNextFrame();
}

std::string eventsAsJsonLines(const std::vector<StoredEvent>& events) {
    std::string out;
    for (const auto& e : events) {
        nlohmann::json line;
        line["time"] = e.time;
        line["name"] = e.name;
        nlohmann::json params = nlohmann::json::parse(e.params, nullptr, false);
        line["params"] = params.is_object() ? params : nlohmann::json::object();
        out += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += '\n';
    }
    return out;
}

}  // namespace furrow
