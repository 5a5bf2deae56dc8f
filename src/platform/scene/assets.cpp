/*
 * Finds data assets by name among the content folder's JSON files and keeps each loaded one in
 * `loaded_`, which owns it. A lookup tries the cache, then reads the files in path order until one
 * yields the asset. Reading checks the file, creates an object through the class registry and
 * binds its fields. `check` takes the same route with no wanted name and keeps only the errors.
 */
#include "platform/scene/assets.h"

#include <algorithm>

#include "platform/core/engine_core.h"
#include "platform/scene/content_file.h"

namespace furrow {

// The first valid file with the name wins, and later calls return that same instance. Failures
// aren't cached: a missing name reads every file again and logs the errors of broken ones again,
// even those unrelated to the name.
Asset* Assets::loadAny(const std::string& name) {
    // An unset name names no asset (read() takes an empty name as "any").
    if (name.empty()) return nullptr;
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
    for (const std::filesystem::path& file : files()) {
        std::vector<std::string> errors;
        std::unique_ptr<Asset> asset = read(file, name, errors);
        for (auto& e : errors) engine_.log().error(e);
        if (!asset) continue;
        Asset* raw = asset.get();
        loaded_[name] = std::move(asset);
        return raw;
    }
    return nullptr;
}

std::vector<std::filesystem::path> Assets::files() const {
    std::vector<std::filesystem::path> out;
    std::filesystem::path dir = engine_.config().contentDir / "assets";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    // The error-code overloads make a failing folder end the listing instead of throwing.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") out.push_back(it->path());
    // Directory order is unspecified; sorting makes the choice between two assets of one name
    // repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<Asset> Assets::read(const std::filesystem::path& file, const std::string& wantedName,
                                    std::vector<std::string>& errors) const {
    // Any failure of the JSON library or of memory becomes an error of the file.
    try {
        return readFile(file, wantedName, errors);
    } catch (const std::exception& e) {
        errors.push_back(file.generic_string() + ": cannot be read (" + e.what() + ")");
        return nullptr;
    }
}

// Returns null without an error when the file holds another asset, and null with errors when it is
// faulty. `errors` must come in empty, because any entry in it at the end rejects the asset.
std::unique_ptr<Asset> Assets::readFile(const std::filesystem::path& file, const std::string& wantedName,
                                        std::vector<std::string>& errors) const {
    const std::filesystem::path& root = engine_.config().contentDir;
    std::filesystem::path relative = file.lexically_relative(root);
    std::string label = relative.empty() ? file.generic_string() : relative.generic_string();
    std::string text, error;
    Json j;
    if (!readContentFile(root, relative, text, error) || !parseContentJson(text, JsonKind::Asset, j, error)) {
        errors.push_back(label + ": " + error);
        return nullptr;
    }
    if (!j.is_object()) {
        errors.push_back(label + ": not valid JSON (an asset is a record)");
        return nullptr;
    }
    // Checked first because `value()` throws on a key of the wrong type, which would lose this
    // clearer message.
    for (const char* key : {"name", "type"})
        if (j.contains(key) && !j[key].is_string()) {
            errors.push_back(label + ": \"" + key + "\" must be a text");
            return nullptr;
        }
    std::string name = j.value("name", std::string());
    // Comes before the type and field checks, so a search doesn't report field errors of assets it
    // isn't after.
    if (!wantedName.empty() && name != wantedName) return nullptr;
    std::string type = j.value("type", std::string());
    std::string where = label + ": asset \"" + name + "\"";
    if (name.empty()) errors.push_back(label + ": an asset needs a \"name\"");
    const ComponentClass* cls = ClassRegistry::global().find(type);
    // A registered class that has no `makeAsset` can't be an asset and gets the same message as an
    // unknown name.
    if (!cls || !cls->makeAsset) {
        errors.push_back(where + ": unknown asset type \"" + type + "\"");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "type" && it.key() != "fields")
            errors.push_back(where + ": unknown key \"" + it.key() + "\"");
    std::unique_ptr<Asset> asset = cls->makeAsset();
    asset->assetName_ = name;
    BindContext ctx;
    ctx.where = where + " (" + type + ")";
    // Assets live outside scenes: references to scene objects are set at run time.
    ctx.resolve = [](const std::string&, Object*) { return nullptr; };
    if (j.contains("fields")) {
        if (!j["fields"].is_object()) {
            errors.push_back(where + ": \"fields\" must be a record");
        } else {
            for (auto it = j["fields"].begin(); it != j["fields"].end(); ++it) {
                const FieldInfo* f = cls->field(it.key());
                // Set before reading because messages quote it and the list reader appends its
                // index to the last entry.
                ctx.fieldPath = {it.key()};
                if (!f)
                    ctx.error("no such field in " + type);
                else
                    f->json->read(*asset, it.value(), ctx);
                ctx.fieldPath.clear();
            }
        }
    }
    // Object references wait here. As the resolver finds nothing, a written path becomes an error
    // and only null passes. This must run before the errors are copied and while the asset lives,
    // since the queued calls point into its fields.
    ctx.runDeferred();
    for (auto& e : ctx.errors()) errors.push_back(e);
    // All or nothing: one bad field discards the whole asset.
    if (!errors.empty()) return nullptr;
    return asset;
}

std::vector<std::string> Assets::check(const std::filesystem::path& file) const {
    std::vector<std::string> errors;
    (void)read(file, "", errors);
    return errors;
}

}  // namespace furrow
