// Save-data writes and reads: the store in a fresh temporary folder, 100 keys
// written in turn with a new value each time, as settings and progress are
// saved during play. Every write is a committed SQLite transaction; the WAL is
// folded into the file at quiet moments or past its bound.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

using namespace furrow;
namespace fs = std::filesystem;

constexpr int kKeys = 100;
constexpr int kRepetitions = 15;

struct StoreRig {
    fs::path dir;
    Log log;
    std::unique_ptr<Store> store;
    std::vector<std::string> keys;

    explicit StoreRig(StoreOptions options = {}) {
        log.setEcho(false);
        std::string pattern = (fs::temp_directory_path() / "furrow-bench-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
        dir = pattern;
        store = Store::open(dir, log, options);
        for (int i = 0; i < kKeys; ++i) {
            keys.push_back("farm.field" + std::to_string(i) + ".harvested");
            if (store) store->setInt(keys.back(), i);
        }
    }
    ~StoreRig() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Empty when the last value written to every key reads back, both from
    // memory and from a second store opened on the same file.
    std::string checkWritten(int lastValue) {
        Log otherLog;
        otherLog.setEcho(false);
        std::unique_ptr<Store> reopened = Store::open(dir, otherLog);
        if (!reopened) return "the store file could not be opened again";
        for (int v = lastValue; v > lastValue - kKeys; --v) {
            const std::string& key = keys[static_cast<std::size_t>(v % kKeys)];
            if (store->getInt(key, -1) != v) return "wrong value in memory for " + key;
            if (reopened->getInt(key, -1) != v) return "wrong value on disk for " + key;
        }
        return {};
    }
};

void BM_StoreWrite(benchmark::State& state) {
    StoreRig rig;
    if (!rig.store) return state.SkipWithError("the store could not be opened");
    int value = kKeys;
    for (auto _ : state) {
        rig.store->setInt(rig.keys[static_cast<std::size_t>(value % kKeys)], value);
        ++value;
    }
    if (std::string bad = rig.checkWritten(value - 1); !bad.empty()) state.SkipWithError(bad.c_str());
    for (const LogLine& line : rig.log.lines())
        if (line.level == LogLevel::Error) return state.SkipWithError(line.text.c_str());
}
BENCHMARK(BM_StoreWrite)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The spread of single writes: each write is timed on its own, so the rare
// slow ones (the WAL checkpoints) show up in the upper percentiles. The
// argument is the WAL bound in pages; 1,000 is where SQLite's own automatic
// checkpoint used to fold the WAL in mid-play. A second argument > 0 calls the
// store's quiet moment every that many writes, untimed, as scene loads and
// pauses do in play.
void BM_StoreWriteSpread(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    StoreOptions options;
    options.walLimitPages = static_cast<int>(state.range(0));
    const int quietEvery = static_cast<int>(state.range(1));
    StoreRig rig(options);
    if (!rig.store) return state.SkipWithError("the store could not be opened");
    std::vector<double> micros;
    micros.reserve(1 << 20);
    double quietMax = 0;
    double slowAtCheckpoint = 0;
    int value = kKeys;
    for (auto _ : state) {
        const int walBefore = rig.store->walPages();
        Clock::time_point t0 = Clock::now();
        rig.store->setInt(rig.keys[static_cast<std::size_t>(value % kKeys)], value);
        Clock::time_point t1 = Clock::now();
        double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        state.SetIterationTime(us * 1e-6);
        micros.push_back(us);
        // The WAL shrinks only when this write folded it in.
        if (us > 1000.0 && rig.store->walPages() < walBefore) ++slowAtCheckpoint;
        ++value;
        if (quietEvery > 0 && value % quietEvery == 0) {
            Clock::time_point q0 = Clock::now();
            rig.store->quietMoment();
            quietMax =
                std::max(quietMax, std::chrono::duration<double, std::micro>(Clock::now() - q0).count());
        }
    }
    if (std::string bad = rig.checkWritten(value - 1); !bad.empty()) return state.SkipWithError(bad.c_str());
    if (!rig.store->problem().empty()) return state.SkipWithError(rig.store->problem().c_str());
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["writes"] = static_cast<double>(micros.size());
    state.counters["p50_us"] = at(0.50);
    state.counters["p90_us"] = at(0.90);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    state.counters["quiet_max_us"] = quietMax;
    // Writes slow enough to cost a frame at 60 fps, and how many writes lie between them.
    auto slow = static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
    state.counters["writes_over_1ms"] = slow;
    state.counters["writes_per_slow_one"] = slow > 0 ? static_cast<double>(micros.size()) / slow : 0.0;
    // Slow writes that folded the WAL in; the others were held up by the machine.
    state.counters["slow_at_checkpoint"] = slowAtCheckpoint;
}
// A long run: 50,000 writes each, as many as hours of slider drags and progress saves.
BENCHMARK(BM_StoreWriteSpread)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(50000)
    ->Args({1000, 0})
    ->Args({4096, 0})
    ->Args({4096, 1000});

void BM_StoreRead(benchmark::State& state) {
    StoreRig rig;
    if (!rig.store) return state.SkipWithError("the store could not be opened");
    std::size_t i = 0;
    long long sum = 0;
    for (auto _ : state) {
        sum += rig.store->getInt(rig.keys[i % kKeys], -1);
        benchmark::DoNotOptimize(sum);
        ++i;
    }
    // Key k holds k after the set-up writes, so the reads have a known sum.
    long long expected = 0;
    for (std::size_t n = 0; n < i; ++n) expected += static_cast<long long>(n % kKeys);
    if (sum != expected) state.SkipWithError("reads returned wrong values");
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kNanosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace
