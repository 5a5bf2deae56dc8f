// `furrow --check-content` against loading the same content, on two generated folders:
//   - one big scene: 190,000 objects (1,900 swaying rows of a root and 99 plots, each plot
//     with a Text), about 14 MiB of JSON;
//   - a long scene list: 2,000 entries, each its own small scene (a yard and 4 signs).
// Both folders hold the registry asset and an empty navmesh/ folder, as shipped content
// does, so the check also looks for baked navigation meshes.
// The *Walkable cases put a NavSurface (and a barn to walk round) in the big scene and in
// every scene of the list, as gameplay scenes have, and bake their meshes before timing.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/classes/game_classes.h"
#include "app/runner/content_check.h"
#include "app/runner/navmesh_bake.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"

namespace {

using namespace furrow;
namespace fs = std::filesystem;

// Generates content folders on disk and times two ways through them: runCheck runs the content
// checks, runLoad reads the scene list and loads each scene in it. Each folder is a static made on
// first use and shared by the check and load benchmarks of the same content, so both see identical
// files. Every iteration gets a new Engine, built and destroyed with the clock paused, so nothing
// loaded by one iteration is left for the next.
constexpr int kBigRows = 1900;
constexpr int kPlotsPerRow = 99;
// A row counts as its root plus its plots: 1900 * (1 + 99) = 190000. The ground and barn of the
// walkable variant are not in this number.
constexpr std::size_t kBigObjects = kBigRows * (1 + kPlotsPerRow);
static_assert(kBigObjects == 190000);
constexpr int kListEntries = 2000;

void writeJson(const fs::path& file, const nlohmann::json& j) {
    // The folder must exist first, because ofstream does not create directories. The stream is a
    // temporary, so the file is flushed and closed when the statement on the next line ends.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << j.dump();
}

fs::path makeFolder(const char* what) {
    std::string pattern =
        (fs::temp_directory_path() / (std::string("furrow-bench-") + what + "-XXXXXX")).string();
    // Fills in the XXXXXX within the string itself, so the path is taken from it only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary content folder");
    fs::path dir = pattern;
    writeJson(dir / "assets/game_controller.json",
              {{"type", "Game_Controller"}, {"name", "Game_Controller"}});
    fs::create_directories(dir / "navmesh");
    return dir;
}

// The save goes beside the content folder, not into the player's data folder.
fs::path dataDirFor(const fs::path& dir) {
    // A folder named x gets the sibling x-data. The engines and the folder destructors both use
    // this function, so what the runs write is also what gets removed.
    return dir.parent_path() / (dir.filename().string() + "-data");
}

// A walkable ground with a barn on it, as a gameplay scene has.
nlohmann::json ground() {
    nlohmann::json surface = {{"type", "NavSurface"},
                              {"fields", {{"shape", "Plane"}, {"size", {60, 0, 60}}}}};
    // The centre's height of 3.5 is half the box's height of 7, which puts its base level with the
    // object's origin.
    nlohmann::json barn = {{"type", "NavObstacle"},
                           {"fields", {{"size", {12, 7, 14}}, {"center", {0, 3.5, 0}}}}};
    return {
        {"name", "Ground"},
        {"components", nlohmann::json::array({surface})},
        {"children",
         nlohmann::json::array(
             {{{"name", "Barn"}, {"position", {10, 0, 5}}, {"components", nlohmann::json::array({barn})}}})}};
}

// Bakes the folder's meshes so that the check finds nothing in it.
void bake(const fs::path& dir) {
    registerGameClasses();
    // This engine lives only inside bake, so it is gone before any timed engine opens the same
    // folders.
    Engine engine(EngineConfig{dir, dataDirFor(dir), false});
    engine.log().setEcho(false);
    std::ostringstream out;
    std::vector<std::string> errors;
    // The build list is read first, and the || skips the bake if that fails. The text in `out` and
    // `errors` is not shown; only the result counts.
    if (!engine.scenes().readBuildList() || !bakeNavMeshes(engine, out, errors))
        throw std::runtime_error("the benchmark's content could not be baked");
}

nlohmann::json plot(const std::string& name) {
    // json::array is spelled out so that the single component is stored as a one-element list.
    return {{"name", name},
            {"components", nlohmann::json::array({{{"type", "Text"}, {"fields", {{"text", name}}}}})}};
}

// Holds one generated scene file and its size. Everything is written in the constructor, with the
// bake last because it needs build.json and the scene on disk; the destructor removes both the
// content folder and its data folder.
struct BigSceneFolder {
    fs::path dir;
    std::uintmax_t bytes = 0;
    explicit BigSceneFolder(bool walkable) : dir(makeFolder(walkable ? "big-walkable" : "big-scene")) {
        nlohmann::json rows = nlohmann::json::array();
        if (walkable) rows.push_back(ground());
        for (int r = 0; r < kBigRows; ++r) {
            // Each row sways for ever, so playing the scene costs frames as in a game.
            nlohmann::json sway = {{"type", "Tween"},
                                   {"fields",
                                    {{"kind", "Rotate"},
                                     {"to", {0, 5, 0}},
                                     {"loops", -1},
                                     {"loopType", "Yoyo"},
                                     {"playOnStart", true}}}};
            nlohmann::json row = {{"name", "Row " + std::to_string(r)},
                                  {"position", {0, 0, r}},
                                  {"components", nlohmann::json::array({sway})}};
            row["children"] = nlohmann::json::array();
            // Names restart in each row, running from Plot 0 to Plot 98, so they are not unique in
            // the scene.
            for (int p = 0; p < kPlotsPerRow; ++p)
                row["children"].push_back(plot("Plot " + std::to_string(p)));
            // Moved, not copied, since each row carries 99 child objects.
            rows.push_back(std::move(row));
        }
        writeJson(dir / "scenes/field.json", {{"objects", std::move(rows)}});
        writeJson(dir / "build.json", {{"scenes", {{{"name", "Field"}, {"file", "scenes/field.json"}}}}});
        bytes = fs::file_size(dir / "scenes/field.json");
        if (walkable) bake(dir);
    }
    ~BigSceneFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove_all(dataDirFor(dir), ec);
    }
};

// Writes one file per entry, so entry 7 is named "Yard 7" and points to scenes/yard7.json. As in
// BigSceneFolder, the bake follows the last write.
struct SceneListFolder {
    fs::path dir;
    explicit SceneListFolder(bool walkable) : dir(makeFolder(walkable ? "list-walkable" : "scene-list")) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < kListEntries; ++i) {
            std::string file = "scenes/yard" + std::to_string(i) + ".json";
            nlohmann::json yard = {{"name", "Yard"}, {"children", nlohmann::json::array()}};
            for (int s = 0; s < 4; ++s) yard["children"].push_back(plot("Sign " + std::to_string(s)));
            nlohmann::json objects = {yard};
            if (walkable) objects.push_back(ground());
            writeJson(dir / file, {{"objects", objects}});
            list.push_back({{"name", "Yard " + std::to_string(i)}, {"file", file}});
        }
        writeJson(dir / "build.json", {{"scenes", list}});
        if (walkable) bake(dir);
    }
    ~SceneListFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove_all(dataDirFor(dir), ec);
    }
};

// The static is built on the first call, which happens while the arguments of runCheck or runLoad
// are evaluated, so generation is never timed. A benchmark that is filtered out does not build its
// folder.
const BigSceneFolder& bigScene() {
    static BigSceneFolder f(false);
    return f;
}
const BigSceneFolder& bigWalkableScene() {
    static BigSceneFolder f(true);
    return f;
}
const SceneListFolder& sceneList() {
    static SceneListFolder f(false);
    return f;
}
const SceneListFolder& walkableSceneList() {
    static SceneListFolder f(true);
    return f;
}

// The caller's pointer owns the engine; the returned reference is valid only until that pointer is
// reset.
Engine& engineFor(std::unique_ptr<Engine>& engine, const fs::path& dir) {
    registerGameClasses();
    engine = std::make_unique<Engine>(EngineConfig{dir, dataDirFor(dir), false});
    return *engine;
}

// What `furrow --check-content` runs; the number of findings (0 for this content).
std::size_t checkAsTheCommandDoes(Engine& engine) {
    std::size_t found = checkContent(engine).size();
    std::vector<std::string> startUp = startUpProblems(engine);
    found += startUp.size();
    // The mesh check runs only when start-up had no problems; otherwise the total leaves it out.
    if (startUp.empty()) found += checkNavMeshBake(engine).size();
    return found;
}

void runCheck(benchmark::State& state, const fs::path& dir) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Engine> holder;
        Engine& engine = engineFor(holder, dir);
        state.ResumeTiming();
        if (std::size_t found = checkAsTheCommandDoes(engine); found != 0) {
            std::string message = std::to_string(found) + " findings in content that has none";
            // Returning leaves the timing loop at the first bad iteration, and `holder` still
            // frees the engine on the way out.
            return state.SkipWithError(message.c_str());
        }
        state.PauseTiming();
        // Reset explicitly while the clock is paused. Left to the end of the scope, the engine
        // would be destroyed after ResumeTiming and its teardown would be counted.
        holder.reset();
        state.ResumeTiming();
    }
}

// Loads every scene of the list once, in order, as the game would switch to each.
void runLoad(benchmark::State& state, const fs::path& dir) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Engine> holder;
        Engine& engine = engineFor(holder, dir);
        state.ResumeTiming();
        // Reading the list is part of the measured time, along with the loads.
        if (!engine.scenes().readBuildList()) return state.SkipWithError("the scene list was not read");
        for (const SceneEntry& entry : engine.scenes().buildList())
            if (!engine.scenes().loadNow(entry)) return state.SkipWithError("a scene was refused");
        state.PauseTiming();
        holder.reset();
        state.ResumeTiming();
    }
}

void BM_ContentCheckBigScene(benchmark::State& state) {
    runCheck(state, bigScene().dir);
    // The cast comes before the division, so the fraction of a MiB is kept.
    state.counters["file_MiB"] = static_cast<double>(bigScene().bytes) / (1 << 20);
}
// The fixed count stops the library from choosing its own number of iterations.
BENCHMARK(BM_ContentCheckBigScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContentLoadBigScene(benchmark::State& state) {
    runLoad(state, bigScene().dir);
    state.counters["file_MiB"] = static_cast<double>(bigScene().bytes) / (1 << 20);
}
BENCHMARK(BM_ContentLoadBigScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContentCheckSceneList(benchmark::State& state) {
    runCheck(state, sceneList().dir);
    // kIsRate divides the count by the elapsed time and kInvert flips it into seconds per entry.
    // Three iterations give 3 * 2000 = 6000 entries; if they took 3 s, the counter would show
    // 0.0005 s.
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kListEntries,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContentCheckSceneList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContentLoadSceneList(benchmark::State& state) {
    runLoad(state, sceneList().dir);
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kListEntries,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContentLoadSceneList)->Unit(benchmark::kMillisecond)->Iterations(3);

// Generating and baking both happen in the folder's constructor, before runCheck starts its loop.
void BM_ContentCheckBigWalkableScene(benchmark::State& state) {
    runCheck(state, bigWalkableScene().dir);
    state.counters["file_MiB"] = static_cast<double>(bigWalkableScene().bytes) / (1 << 20);
}
BENCHMARK(BM_ContentCheckBigWalkableScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContentLoadBigWalkableScene(benchmark::State& state) {
    runLoad(state, bigWalkableScene().dir);
    state.counters["file_MiB"] = static_cast<double>(bigWalkableScene().bytes) / (1 << 20);
}
BENCHMARK(BM_ContentLoadBigWalkableScene)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContentCheckWalkableSceneList(benchmark::State& state) {
    runCheck(state, walkableSceneList().dir);
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kListEntries,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContentCheckWalkableSceneList)->Unit(benchmark::kMillisecond)->Iterations(3);

// Uses the same baked folder as BM_ContentCheckWalkableSceneList; whichever of the two runs first
// builds it.
void BM_ContentLoadWalkableSceneList(benchmark::State& state) {
    runLoad(state, walkableSceneList().dir);
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kListEntries,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContentLoadWalkableSceneList)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
