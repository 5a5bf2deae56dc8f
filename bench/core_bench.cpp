// Frame cost of the engine core: a field of 1,000 busy objects (three
// components each, all updated every frame) plus a crowd of timed sequences
// asleep in the scheduler, a few of which wake in every frame.
//
// How the wakes are arranged (frames of exactly 1/60 s, time scale 1):
//   * A "cycling" sequence has a phase p in 0..99. Started before frame 1, it
//     first waits p + 0.5 frames, so it wakes in frame p + 1; from then on it
//     waits 99.5 frames after each wake, so it wakes again exactly 100 frames
//     later. Phases are dealt out round-robin, so with C cycling sequences
//     (C a multiple of 100) exactly C / 100 of them wake in every frame.
//     The half frame keeps each wake clear of the frame boundary, so the
//     rounding in the summed game time can never move a wake to a neighbour.
//   * A "dormant" sequence runs the same loop with a period of 10^7 s: it sits
//     in the scheduler for the whole run and never comes due.
// Every wake bumps a counter; each measured frame checks that it woke exactly
// the expected number, and the run fails if any frame did not.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/task.h"
#include "platform/engine/engine.h"

namespace {

using namespace furrow;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kObjects = 1000;
constexpr int kPeriodFrames = 100;  // so 1% of the cycling sequences wake per frame
constexpr double kDormantSeconds = 1e7;
constexpr int kWarmupFrames = 2 * kPeriodFrames;

struct WakeTally {
    std::uint64_t wakes = 0;
};

// Trivial per-frame work, as a wheel, a lamp or a sway would do.
class Busy : public Component {
public:
    double elapsed = 0;
    std::int64_t ticks = 0;
    void update() override {
        elapsed += time().delta();
        ++ticks;
    }
};

class WheelSpin : public Busy {};
class LampFlicker : public Busy {};

// The third component of every object also owns its share of the sleepers.
class CropGrowth : public Busy {
public:
    Task doze(double firstWait, double period, WakeTally* tally) {
        co_await Seconds{firstWait};
        for (;;) {
            ++tally->wakes;
            co_await Seconds{period};
        }
    }
};

struct Field {
    Engine engine;
    WakeTally tally;
    std::vector<Busy*> busy;
    std::vector<CropGrowth*> hosts;

    Field() : engine(EngineConfig{"content", "", false}) {
        busy.reserve(3 * kObjects);
        for (int i = 0; i < kObjects; ++i) {
            Object& o = engine.createObject("Plot " + std::to_string(i));
            busy.push_back(&o.addComponent<WheelSpin>());
            busy.push_back(&o.addComponent<LampFlicker>());
            auto& host = o.addComponent<CropGrowth>();
            busy.push_back(&host);
            hosts.push_back(&host);
        }
    }

    // `cycling` sequences wake once every 100 frames, `dormant` ones never.
    void addSleepers(std::int64_t cycling, std::int64_t dormant) {
        const double period = (kPeriodFrames - 0.5) * kFrame;
        for (std::int64_t k = 0; k < cycling + dormant; ++k) {
            CropGrowth& host = *hosts[static_cast<std::size_t>(k % kObjects)];
            if (k < cycling) {
                double phase = static_cast<double>(k % kPeriodFrames);
                host.startSequence(host.doze((phase + 0.5) * kFrame, period, &tally));
            } else {
                host.startSequence(host.doze(kDormantSeconds, kDormantSeconds, &tally));
            }
        }
    }

    // False when some component missed an update.
    bool everyoneUpdated(std::int64_t frames) const {
        for (const Busy* b : busy)
            if (b->ticks != frames) return false;
        return true;
    }
};

void runFrames(benchmark::State& state, Field& field, std::uint64_t expectedWakes) {
    field.engine.runFrames(kWarmupFrames, kFrame);
    const std::uint64_t wakesBefore = field.tally.wakes;
    std::int64_t wrongFrames = 0;
    for (auto _ : state) {
        const std::uint64_t before = field.tally.wakes;
        field.engine.frame(kFrame);
        if (field.tally.wakes - before != expectedWakes) ++wrongFrames;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["wakes/frame"] = static_cast<double>(field.tally.wakes - wakesBefore) / frames;
    state.counters["sleepers"] = static_cast<double>(field.engine.scheduler().liveSequences());
    state.counters["components"] = static_cast<double>(field.engine.liveComponents());
    if (wrongFrames > 0)
        state.SkipWithError((std::to_string(wrongFrames) + " frames did not wake exactly " +
                             std::to_string(expectedWakes) + " sequences")
                                .c_str());
    else if (!field.everyoneUpdated(field.engine.time().frameCount()))
        state.SkipWithError("a component missed an update");
}

// N sleepers, all cycling: 1% of them wake in each frame.
void BM_Frame(benchmark::State& state) {
    const std::int64_t sleepers = state.range(0);
    Field field;
    field.addSleepers(sleepers, 0);
    runFrames(state, field, static_cast<std::uint64_t>(sleepers / kPeriodFrames));
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// N sleepers, of which always 10,000 cycle (100 wakes per frame) and the rest
// stay dormant: the wake count is held, only the sleeper count grows.
void BM_FrameFixedWakes(benchmark::State& state) {
    constexpr std::int64_t kCycling = 10000;
    const std::int64_t sleepers = state.range(0);
    Field field;
    field.addSleepers(kCycling, sleepers - kCycling);
    runFrames(state, field, kCycling / kPeriodFrames);
}
BENCHMARK(BM_FrameFixedWakes)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same field with no sequences at all: the cost of the updates alone.
void BM_FrameNoSleepers(benchmark::State& state) {
    Field field;
    runFrames(state, field, 0);
}
BENCHMARK(BM_FrameNoSleepers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
