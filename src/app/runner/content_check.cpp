#include "app/runner/content_check.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_build.h"
#include "platform/scene/scenes.h"

namespace furrow {

std::vector<std::string> checkContent(Engine& engine) {
    std::vector<std::string> errors;
    const std::filesystem::path root = engine.config().contentDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        errors.push_back(root.string() + ": no content folder");
        return errors;
    }

    std::size_t logBefore = engine.log().lines().size();
    if (!engine.scenes().readBuildList()) {
        for (std::size_t i = logBefore; i < engine.log().lines().size(); ++i)
            errors.push_back("build.json: " + engine.log().lines()[i].text);
    }
    std::set<std::string> sceneFiles, names;
    for (auto& entry : engine.scenes().buildList()) {
        if (!names.insert(entry.name).second)
            errors.push_back("build.json: scene name \"" + entry.name + "\" used twice");
        sceneFiles.insert(entry.file.generic_string());
        SceneBuild build(engine, entry.file);
        if (!build.parse() || !build.finish())
            for (auto& e : build.errors()) errors.push_back(e);
    }

    // Every other JSON file must at least parse; scenes not in the list and stray files are reported.
    for (auto& item : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!item.is_regular_file() || item.path().extension() != ".json") continue;
        std::string rel = std::filesystem::relative(item.path(), root).generic_string();
        if (rel == "build.json" || sceneFiles.contains(rel)) continue;
        if (rel.starts_with("assets/")) {
            for (auto& e : engine.assets().check(item.path())) errors.push_back(e);
            continue;
        }
        std::ifstream in(item.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
        if (j.is_discarded()) errors.push_back(rel + ": not valid JSON");
    }
    return errors;
}

}  // namespace furrow
