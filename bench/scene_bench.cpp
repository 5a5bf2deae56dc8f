// Scene loading: a generated scene of 2,000 objects, 200 rows of field markers,
// each row a root with 3 markers under it and 2 labels under every marker
// (1 + 3 + 6 = 10 objects a row). Every object has a position, a rotation, a
// scale and a Text component with its own text, colour and size. The scene is
// written once into a temporary content folder with its build.json.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/platform_classes.h"
#include "platform/scene/scene_build.h"
#include "platform/scene/scenes.h"
#include "platform/ui/text.h"

namespace {

using namespace furrow;
namespace fs = std::filesystem;

constexpr int kRows = 200;
constexpr int kMarkersPerRow = 3;
constexpr int kLabelsPerMarker = 2;
constexpr std::size_t kObjectsPerRow = 1 + kMarkersPerRow + kMarkersPerRow * kLabelsPerMarker;
constexpr std::size_t kSceneObjects = kRows * kObjectsPerRow;
static_assert(kSceneObjects == 2000);

const char* const kSceneName = "Field2000";
const char* const kSceneFile = "scenes/field2000.json";

nlohmann::json objectDesc(const std::string& name, double x, double y, double z, double yaw) {
    nlohmann::json o;
    o["name"] = name;
    o["position"] = {x, y, z};
    o["rotation"] = {0.0, yaw, 0.0};
    o["scale"] = {1.0, 1.0, 1.0};
    o["components"] = nlohmann::json::array(
        {{{"type", "Text"},
          {"fields",
           {{"text", name + " - wheat, 40% grown"}, {"fontSize", 24}, {"color", {1.0, 0.9, 0.2, 1.0}}}}}});
    return o;
}

// A content folder with build.json and the 2,000-object scene, removed at exit.
struct GeneratedContent {
    fs::path dir;

    GeneratedContent() {
        std::string pattern = (fs::temp_directory_path() / "furrow-bench-scene-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary content folder");
        dir = pattern;
        fs::create_directories(dir / "scenes");

        nlohmann::json build;
        build["scenes"] = nlohmann::json::array({{{"name", kSceneName}, {"file", kSceneFile}}});
        std::ofstream(dir / "build.json") << build.dump(2);

        nlohmann::json objects = nlohmann::json::array();
        for (int r = 0; r < kRows; ++r) {
            std::string rowName = "Row " + std::to_string(r);
            nlohmann::json row = objectDesc(rowName, 0, 0, 4.0 * r, 0);
            row["children"] = nlohmann::json::array();
            for (int m = 0; m < kMarkersPerRow; ++m) {
                std::string markerName = "Marker " + std::to_string(m);
                nlohmann::json marker = objectDesc(markerName, 10.0 * m, 0, 0, 15.0 * m);
                marker["children"] = nlohmann::json::array();
                for (int l = 0; l < kLabelsPerMarker; ++l)
                    marker["children"].push_back(
                        objectDesc("Label " + std::to_string(l), 0, 1.5 + l, 0, 90.0 * l));
                row["children"].push_back(std::move(marker));
            }
            objects.push_back(std::move(row));
        }
        nlohmann::json scene;
        scene["objects"] = std::move(objects);
        std::ofstream(dir / kSceneFile) << scene.dump(2);
    }
    ~GeneratedContent() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& contentDir() {
    static GeneratedContent content;
    return content.dir;
}

struct LoadRig {
    Engine engine;
    const SceneEntry* entry = nullptr;

    LoadRig() : engine(EngineConfig{contentDir(), "", false}) {
        registerPlatformClasses();
        if (engine.scenes().readBuildList()) entry = engine.scenes().byName(kSceneName);
    }

    // Empty when the loaded scene is the generated one, complete.
    std::string checkLoaded() const {
        if (engine.rootCount() != kRows)
            return "expected 200 roots, found " + std::to_string(engine.rootCount());
        std::vector<Text*> texts = engine.findAll<Text>();
        if (texts.size() != kSceneObjects)
            return "expected 2000 texts, found " + std::to_string(texts.size());
        const Object* label = engine.find("Row 199/Marker 2/Label 1");
        const Text* t = label ? label->getComponent<Text>() : nullptr;
        if (!t || t->text != "Label 1 - wheat, 40% grown" || t->fontSize != 24)
            return "the last label was not loaded with its fields";
        return {};
    }
};

void failWithLog(benchmark::State& state, LoadRig& rig, const std::string& what) {
    std::string message = what;
    for (auto& line : rig.engine.log().lines()) message += "\n  " + line.text;
    state.SkipWithError(message.c_str());
}

// Scenes::loadNow of the 2,000 objects into an empty game. Between loads the
// objects are started by one frame and then removed, with the clock stopped.
void BM_SceneLoad2000(benchmark::State& state) {
    LoadRig rig;
    if (!rig.entry) return failWithLog(state, rig, "the generated build list was not read");
    for (auto _ : state) {
        if (!rig.engine.scenes().loadNow(*rig.entry)) return failWithLog(state, rig, "the scene was refused");
        state.PauseTiming();
        rig.engine.frame(1.0 / 60.0);
        if (std::string bad = rig.checkLoaded(); !bad.empty()) {
            state.ResumeTiming();
            return failWithLog(state, rig, bad);
        }
        rig.engine.destroySceneObjects();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSceneObjects));
}
BENCHMARK(BM_SceneLoad2000)->Unit(benchmark::kMillisecond);

// Scenes::loadNow of the same scene over itself: includes removing the 2,000
// objects of the previous copy, as a scene switch in the game does.
void BM_SceneSwitch2000(benchmark::State& state) {
    LoadRig rig;
    if (!rig.entry || !rig.engine.scenes().loadNow(*rig.entry))
        return failWithLog(state, rig, "the first load failed");
    for (auto _ : state) {
        if (!rig.engine.scenes().loadNow(*rig.entry)) return failWithLog(state, rig, "the scene was refused");
        state.PauseTiming();
        rig.engine.frame(1.0 / 60.0);
        state.ResumeTiming();
    }
    if (std::string bad = rig.checkLoaded(); !bad.empty()) failWithLog(state, rig, bad);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSceneObjects));
}
BENCHMARK(BM_SceneSwitch2000)->Unit(benchmark::kMillisecond);

// The stages of a load on their own: reading and expanding the file, then that
// plus creating the objects and binding their fields (not placed in the game).
void BM_SceneParse2000(benchmark::State& state) {
    LoadRig rig;
    for (auto _ : state) {
        SceneBuild build(rig.engine, kSceneFile);
        if (!build.parse()) return failWithLog(state, rig, build.errorText());
        if (build.totalObjects() != kSceneObjects) return failWithLog(state, rig, "wrong object count");
    }
}
BENCHMARK(BM_SceneParse2000)->Unit(benchmark::kMillisecond);

// For reference: reading the file and parsing its JSON text, nothing more.
void BM_SceneJsonOnly2000(benchmark::State& state) {
    const fs::path file = contentDir() / kSceneFile;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes = text.size();
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
        if (j.is_discarded() || j["objects"].size() != kRows)
            return state.SkipWithError("the file did not parse");
    }
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_SceneJsonOnly2000)->Unit(benchmark::kMillisecond);

void BM_SceneBuild2000(benchmark::State& state) {
    LoadRig rig;
    for (auto _ : state) {
        SceneBuild build(rig.engine, kSceneFile);
        if (!build.parse() || !build.finish()) return failWithLog(state, rig, build.errorText());
        if (build.builtObjects() != kSceneObjects) return failWithLog(state, rig, "wrong object count");
    }
}
BENCHMARK(BM_SceneBuild2000)->Unit(benchmark::kMillisecond);

}  // namespace
