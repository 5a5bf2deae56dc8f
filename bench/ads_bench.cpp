// A frame of an idle game with the local ad network up (initialised, a hidden banner
// and a loaded interstitial held), against one without it; and a frame while the
// advert screen counts down.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/platform_classes.h"
#include "platform/sdk/ads/local_ad_network.h"

namespace {

using namespace furrow;
namespace fs = std::filesystem;

// Times single engine frames with the local ad network up or absent. AdRig builds an Engine on its
// own temporary data folder and, when asked for the network, requests both ads and runs frames
// until they are held. The two idle benchmarks share idleFrames and differ only in the flag, so
// the gap between their times is what the network adds to a frame. The third benchmark opens the
// held interstitial before its loop starts. Building and tearing down the rig stay outside the
// timed loops.
struct AdRig {
    fs::path dir;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<BannerView> banner;
    std::shared_ptr<InterstitialAd> interstitial;

    explicit AdRig(bool withNetwork) {
        registerPlatformClasses();
        // mkdtemp replaces the trailing XXXXXX in place, so the string must be writable and names
        // the real folder only after the call.
        std::string pattern = (fs::temp_directory_path() / "furrow-bench-ads-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
        dir = pattern;
        EngineConfig config;
        config.contentDir = FURROW_BENCH_CONTENT_DIR;
        config.dataDir = dir;
        config.echoLog = false;
        engine = std::make_unique<Engine>(config);
        if (!withNetwork) return;
        LocalAdNetwork& net = LocalAdNetwork::of(*engine);
        net.setFillRate(1);
        net.initialize(nullptr);
        AdRequest request;
        request.addExtra("IABUSPrivacy_String", "IAB_STRING");
        banner = net.createBanner("bench-banner", AdSize::Banner(), AdPosition::Bottom);
        banner->load(request);
        banner->hide();
        // The callback stores the ad through `this`, and the check after the three frames relies
        // on it having run by then.
        net.loadInterstitial("bench-interstitial", request,
                             [this](AdLoadResult<InterstitialAd> r) { interstitial = r.ad; });
        engine->run(3);
        if (!net.initialized() || !interstitial || !banner->loaded())
            throw std::runtime_error("the ad network did not start");
    }
    ~AdRig() {
        // The ads are released before the engine whose network made them, and the folder goes
        // last, after the engine that was using it.
        banner.reset();
        interstitial.reset();
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void idleFrames(benchmark::State& state, bool withNetwork) {
    AdRig rig(withNetwork);
    for (auto _ : state) rig.engine->frame(1.0 / 60.0);
}
void BM_AdsIdleFrame(benchmark::State& state) {
    idleFrames(state, true);
}
void BM_AdsIdleFrameWithout(benchmark::State& state) {
    idleFrames(state, false);
}

// The advert screen stays up (its countdown far from done) while frames run.
void BM_AdsFrameWithAdvertOnScreen(benchmark::State& state) {
    AdRig rig(true);
    rig.interstitial->show();
    rig.engine->runFrames(2);
    if (!LocalAdNetwork::of(*rig.engine).showingFullScreen())
        throw std::runtime_error("the advert did not open");
    // The step is 0 s here, not the 1/60 s of idleFrames, so a long run adds no stepped time.
    for (auto _ : state) rig.engine->frame(0);
}

}  // namespace

BENCHMARK(BM_AdsIdleFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdsIdleFrameWithout)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdsFrameWithAdvertOnScreen)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
