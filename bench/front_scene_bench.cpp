// Every scene of the game's scene list, switched to the way the game switches to it:
// Scenes::loadAsync from the scene before it on the player's road, frames run until the
// new scene is active, plus its first frame (every component's start). Only the real
// work is timed: the loading screens' own waits (7 s, 3 s, 4.5 s) are not part of it.
//
//   BM_SceneSwitch/<scene>   time of the frames from the load's start to the end of the
//                            new scene's first frame; `frames` is how many frames the load
//                            took, `worst_frame_ms` the longest of them, `objects` the
//                            scene's object count
//   BM_SceneSwitch/Gameplay/mesh_built   the same with the baked navigation meshes
//                            ignored, so Recast builds the mesh as it did before the bake

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/classes/game_classes.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/nav/navigation.h"
#include "platform/scene/scenes.h"

namespace {

using namespace furrow;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kStep = 1.0 / 60.0;

class DataFolder {
public:
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "furrow-bench-switch-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
        path = pattern;
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::size_t countTree(const Object& o) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < o.childCount(); ++i) n += countTree(*o.child(i));
    return n;
}

// The scene the player comes from, as the road runs: splash, profile, menu,
// selection, store, gameplay, and home to the menu.
std::string cameFrom(const std::string& scene) {
    if (scene == "Profile") return "Splash";
    if (scene == "MainMenu") return "Gameplay";
    if (scene == "Selection") return "MainMenu";
    if (scene == "TractorStore") return "Selection";
    if (scene == "Gameplay") return "TractorStore";
    return "Profile";  // the splash is only reached at launch; from a small scene
}

void BM_SceneSwitch(benchmark::State& state, std::string scene, bool useBakedMesh) {
    static const bool registered = (registerGameClasses(), true);
    (void)registered;
    DataFolder data;
    EngineConfig c;
    c.contentDir = FURROW_BENCH_CONTENT_DIR;
    c.dataDir = data.path;
    c.echoLog = false;
    Engine engine(c);
    navigationOf(engine).setUseBaked(useBakedMesh);
    if (!engine.scenes().readBuildList()) return state.SkipWithError("no build list in the content");
    const SceneEntry* from = engine.scenes().lookup(cameFrom(scene));
    if (!from) return state.SkipWithError("the scene before it is not in the list");

    double worstMs = 0;
    int frames = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!engine.scenes().loadNow(*from)) return state.SkipWithError("the scene before it was refused");
        engine.frame(kStep);
        state.ResumeTiming();

        std::shared_ptr<AsyncLoad> load = engine.scenes().loadAsync(scene);
        frames = 0;
        bool started = false;
        while (!started) {
            // The frame after the load is done is the new scene's first: its starts run.
            started = load->isDone();
            Clock::time_point t0 = Clock::now();
            engine.frame(kStep);
            worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            ++frames;
        }

        state.PauseTiming();
        if (load->failed() || engine.scenes().activeName() != scene)
            return state.SkipWithError(("the scene did not load: " + engine.scenes().lastRefusal()).c_str());
        objects = 0;
        for (std::size_t i = 0; i < engine.rootCount(); ++i) objects += countTree(*engine.root(i));
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["objects"] = static_cast<double>(objects);
}

// One benchmark per scene of the list, so a scene added to the game is measured too.
// The list is read straight from build.json: no engine exists before main.
const bool kRegistered = [] {
    std::ifstream in(fs::path(FURROW_BENCH_CONTENT_DIR) / "build.json");
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.contains("scenes")) return false;
    for (const auto& e : list["scenes"]) {
        std::string name = e.value("name", "");
        if (name.empty()) continue;
        benchmark::RegisterBenchmark(("BM_SceneSwitch/" + name).c_str(), BM_SceneSwitch, name, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
    benchmark::RegisterBenchmark("BM_SceneSwitch/Gameplay/mesh_built", BM_SceneSwitch,
                                 std::string("Gameplay"), false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    return true;
}();

}  // namespace
