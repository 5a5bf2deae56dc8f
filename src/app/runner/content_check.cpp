#include "app/runner/content_check.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "game_core/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/scene/assets.h"
#include "platform/scene/content_file.h"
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
    std::set<std::string> sceneFiles;
    std::map<std::string, int> names;
    for (auto& entry : engine.scenes().buildList()) {
        if (auto [it, added] = names.emplace(entry.name, entry.index); !added)
            errors.push_back("build.json: scene name \"" + entry.name + "\" used twice (entries " +
                             std::to_string(it->second) + " and " + std::to_string(entry.index) + ")");
        // Entries naming the same file share its errors: it is built once.
        if (!sceneFiles.insert(entry.file.generic_string()).second) continue;
        SceneBuild build(engine, entry.file);
        if (!build.parse() || !build.finish())
            for (auto& e : build.errors()) errors.push_back(e);
    }
    // The asset files as the game reads them, folders named like one included.
    std::set<std::filesystem::path> assetFiles;
    for (const std::filesystem::path& file : engine.assets().files()) {
        assetFiles.insert(file);
        for (auto& e : engine.assets().check(file)) errors.push_back(e);
    }

    // Every other JSON file must at least parse; scenes not in the list and stray files are reported.
    // A folder that cannot be listed ends the walk with an error instead of an exception.
    auto it = std::filesystem::recursive_directory_iterator(root, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::directory_entry& item = *it;
        std::error_code typeError;
        if (!item.is_regular_file(typeError) || item.path().extension() != ".json") continue;
        std::string rel = item.path().lexically_relative(root).generic_string();
        if (rel == "build.json" || sceneFiles.contains(rel) || assetFiles.contains(item.path())) continue;
        std::string text, error;
        nlohmann::json j;
        if (!readContentFile(root, rel, text, error) || !parseContentJson(text, JsonKind::Plain, j, error))
            errors.push_back(rel + ": " + error);
    }
    if (ec) errors.push_back(root.string() + ": cannot be listed (" + ec.message() + ")");
    return errors;
}

std::vector<std::string> startUpProblems(Engine& engine) {
    std::vector<std::string> problems;
    // Every gameplay system reaches the registry; a build without it cannot play.
    if (!Game_Controller::Instance()) problems.push_back("has no Game_Controller asset (content/assets)");
    // An unreadable list and an empty one are told apart, and only one of them is reported.
    if (!engine.scenes().readBuildList())
        problems.push_back("has no readable scene list (build.json)");
    else if (engine.scenes().buildList().empty())
        problems.push_back("has an empty scene list (build.json): there is no scene to start in");
    return problems;
}

}  // namespace furrow
