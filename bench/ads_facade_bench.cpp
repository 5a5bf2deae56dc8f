// A frame of the idle main menu with the advertising facade up (started, its simple
// banners shown, the rectangle made and hidden, the adaptive banner's script still
// waiting for its switch), against the same menu with the facade taken out before it
// started.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/ads_manager.h"
#include "app/classes/game_classes.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"

namespace {

using namespace furrow;
namespace fs = std::filesystem;

// Times frames of the MainMenu scene with and without its AdsManager object. FacadeRig loads the
// scene into a fresh Engine, destroys that object when the baseline is wanted, then runs three
// frames and checks that the facade is in the state asked for. Both benchmarks go through
// idleFrames, so they differ only in that one object and whatever it starts.
struct FacadeRig {
    fs::path dir;
    std::unique_ptr<Engine> engine;

    explicit FacadeRig(bool withFacade) {
        registerGameClasses();
        std::string pattern = (fs::temp_directory_path() / "furrow-bench-ads-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
        dir = pattern;
        EngineConfig config;
        config.contentDir = FURROW_BENCH_CONTENT_DIR;
        config.dataDir = dir;
        config.echoLog = false;
        engine = std::make_unique<Engine>(config);
        engine->store();
        if (!engine->scenes().readBuildList()) throw std::runtime_error("no build list");
        // The build list has to be read before this lookup. A missing entry and a refused load end
        // in the same error.
        const SceneEntry* menu = engine->scenes().lookup("MainMenu");
        if (!menu || !engine->scenes().loadNow(*menu)) throw std::runtime_error("the main menu was refused");
        if (!withFacade) {
            Object* facade = engine->find("AdsManager");
            if (!facade) throw std::runtime_error("the main menu has no facade");
            // This has to come before run(3): no frame has been run by the rig yet.
            engine->destroy(*facade);
        }
        engine->run(3);
        AdsManager* ads = engine->instances().get<AdsManager>();
        // Checks both cases at once. With the facade, a null or uninitialised manager makes the
        // right side false and throws; without it, a null manager gives false == false and passes.
        if (withFacade != (ads && ads->IsAdsIntitialized))
            throw std::runtime_error("the facade is not as asked");
        // Drops the lines logged during set-up, so the timed frames begin with an empty log.
        engine->log().clear();
    }
    ~FacadeRig() {
        engine.reset();
        // With an error_code, remove_all reports a failure there instead of throwing a filesystem
        // error out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void idleFrames(benchmark::State& state, bool withFacade) {
    FacadeRig rig(withFacade);
    for (auto _ : state) rig.engine->frame(1.0 / 60.0);
}
void BM_AdsFacadeIdleFrame(benchmark::State& state) {
    idleFrames(state, true);
}
void BM_AdsFacadeIdleFrameWithout(benchmark::State& state) {
    idleFrames(state, false);
}

}  // namespace

BENCHMARK(BM_AdsFacadeIdleFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdsFacadeIdleFrameWithout)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
