// Sending one analytics event the way the game does: the listener's operation,
// the service's queue and a line in the event log on the frame thread, the row
// committed to the save file by the writer thread and reported in the next frame.
// Also the wait for one event's commit, and a frame of an idle game with the
// service up, against one without it.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "analytics/analytics_listener.h"
#include "analytics/analytics_service.h"
#include "app/classes/game_classes.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/sdk/analytics/analytics.h"

namespace {

using namespace furrow;
namespace fs = std::filesystem;

struct AnalyticsRig {
    fs::path dir;
    std::unique_ptr<Engine> engine;
    AnalyticsService* service = nullptr;
    AnalyticsListener* listener = nullptr;

    explicit AnalyticsRig(bool withService, bool eventLog = true) {
        registerGameClasses();
        std::string pattern = (fs::temp_directory_path() / "furrow-bench-analytics-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
        dir = pattern;
        EngineConfig config;
        config.contentDir = FURROW_BENCH_CONTENT_DIR;
        config.dataDir = dir;
        config.echoLog = false;
        engine = std::make_unique<Engine>(config);
        engine->store();
        if (!withService) return;
        {
            Engine::Running in(*engine);
            service = AnalyticsService::Instance();
            service->IsLogEnabled = eventLog;
            listener = &engine->createObject("Analytics").addComponent<AnalyticsListener>();
        }
        engine->run(1);
        if (!service->InitSuccessful) throw std::runtime_error("the analytics service did not start");
    }
    ~AnalyticsRig() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The frame thread's share of each event, a frame run after every 16 events (the
// frame that waits for their commit and reports them counts too).
void sendEvents(benchmark::State& state, bool eventLog) {
    AnalyticsRig rig(true, eventLog);
    Engine::Running in(*rig.engine);
    std::size_t sent = 0;
    for (auto _ : state) {
        rig.listener->Pause_Panel_Opened();
        if ((++sent & 15) == 0) rig.engine->frame(1.0 / 60.0);
        // The engine keeps its log lines; cleared now and then so memory stays flat.
        if ((sent & 4095) == 0) rig.engine->log().clear();
    }
    LocalAnalytics::of(*rig.engine).flush();
    state.counters["stored"] = static_cast<double>(LocalAnalytics::of(*rig.engine).storedThisRun());
}

void BM_AnalyticsSendEvent(benchmark::State& state) {
    sendEvents(state, true);
}
void BM_AnalyticsSendEventNoEventLog(benchmark::State& state) {
    sendEvents(state, false);
}

// One event from the listener until its commit has returned and it is reported sent.
void BM_AnalyticsEventUntilCommitted(benchmark::State& state) {
    AnalyticsRig rig(true, false);
    Engine::Running in(*rig.engine);
    LocalAnalytics& analytics = LocalAnalytics::of(*rig.engine);
    std::size_t sent = 0;
    for (auto _ : state) {
        rig.listener->Pause_Panel_Opened();
        analytics.flush();
        if ((++sent & 4095) == 0) rig.engine->log().clear();
    }
}

void idleFrames(benchmark::State& state, bool withService) {
    AnalyticsRig rig(withService);
    for (auto _ : state) rig.engine->frame(1.0 / 60.0);
}
void BM_AnalyticsIdleFrame(benchmark::State& state) {
    idleFrames(state, true);
}
void BM_AnalyticsIdleFrameWithout(benchmark::State& state) {
    idleFrames(state, false);
}

}  // namespace

BENCHMARK(BM_AnalyticsSendEvent)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsSendEventNoEventLog)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsEventUntilCommitted)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsIdleFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsIdleFrameWithout)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
