/*
 * Keeps the list of loadable scenes and swaps the running scene for another. load() just records
 * an index; afterFrame() first moves the asynchronous loads on by a stage, then carries out the
 * recorded request. Immediate and asynchronous loads meet in activate(), which is reached only
 * once the build's finish() has succeeded, so a scene with errors is logged by refuse() and the
 * running one stays. Entry pointers handed out here point into list_, so they last until the list
 * is read again.
 */
#include "platform/scene/scenes.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/core/engine_core.h"
#include "platform/scene/content_file.h"
#include "platform/scene/scene_build.h"

namespace furrow {

Scenes::Scenes(EngineCore& engine) : engine_(engine) {}
Scenes::~Scenes() = default;

// The list is emptied first and again on a bad entry, so a failed read leaves no scenes instead of
// the earlier list or half of the new one.
bool Scenes::readBuildList() {
    list_.clear();
    std::filesystem::path file = engine_.config().contentDir / "build.json";
    std::string text, error;
    nlohmann::json j;
    if (!readContentFile(engine_.config().contentDir, "build.json", text, error)) {
        engine_.log().error("Scene list " + file.string() + " " + error);
        return false;
    }
    bool parsed = parseContentJson(text, JsonKind::Plain, j, error);
    if (!parsed || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        engine_.log().error("Scene list " + file.string() +
                            " must be {\"scenes\": [{\"name\", \"file\"}, ...]}" +
                            (parsed ? "" : " (" + error + ")"));
        return false;
    }
    int index = 0;
    for (auto& s : j["scenes"]) {
        // An empty name or file names nothing the game could load.
        if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() ||
            !s["file"].is_string() || s["name"].get_ref<const std::string&>().empty() ||
            s["file"].get_ref<const std::string&>().empty()) {
            engine_.log().error("Scene list entry " + std::to_string(index) +
                                " needs a \"name\" and a \"file\" that are not empty");
            list_.clear();
            return false;
        }
        // The index is the entry's position in the array: the third entry gets 2.
        list_.push_back({index++, s["name"].get<std::string>(), s["file"].get<std::string>()});
    }
    return true;
}

const SceneEntry* Scenes::byIndex(int index) const {
    for (auto& e : list_)
        if (e.index == index) return &e;
    return nullptr;
}

// Names are not checked for duplicates: the first match wins, and a later twin can be reached by
// index.
const SceneEntry* Scenes::byName(const std::string& name) const {
    for (auto& e : list_)
        if (e.name == name) return &e;
    return nullptr;
}

// Text made of digits alone is taken as an index, so "007" finds index 7 and a scene named "12" is
// not found by that name here. "-1" contains a non-digit and is looked up as a name.
const SceneEntry* Scenes::lookup(const std::string& s) const {
    if (!s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int index = 0;
        auto [end, fault] = std::from_chars(s.data(), s.data() + s.size(), index);
        // An index too large for an int names no scene.
        return fault == std::errc() && end == s.data() + s.size() ? byIndex(index) : nullptr;
    }
    return byName(s);
}

void Scenes::load(int index) {
    if (!byIndex(index)) {
        engine_.log().error("Scene with build index " + std::to_string(index) + " is not in the scene list");
        return;
    }
    // A later request in the same frame overwrites this one, so the last valid one is loaded.
    pendingLoad_ = index;
}

void Scenes::load(const std::string& name) {
    const SceneEntry* e = byName(name);
    if (!e) {
        engine_.log().error("Scene '" + name + "' is not in the scene list");
        return;
    }
    pendingLoad_ = e->index;
}

void Scenes::refuse(const SceneEntry& entry, const std::string& errors) {
    lastRefusal_ = errors;
    engine_.log().error("Scene '" + entry.name + "' refused, its content has errors:\n" + errors);
}

// The old objects go before place() adds the new ones, and the active name and index already
// describe the new scene when afterSceneLoaded() and place() run.
void Scenes::activate(SceneBuild& build, const SceneEntry& entry) {
    engine_.destroySceneObjects();
    activeName_ = entry.name;
    activeIndex_ = entry.index;
    ++activated_;
    engine_.afterSceneLoaded();
    build.place();
}

bool Scenes::loadNow(const SceneEntry& entry) {
    SceneBuild build(engine_, entry.file);
    if (!build.parse()) {
        refuse(entry, build.errorText());
        return false;
    }
    return loadNow(entry, build);
}

bool Scenes::loadNow(const SceneEntry& entry, SceneBuild& parsed) {
    if (!parsed.finish()) {
        refuse(entry, parsed.errorText());
        return false;
    }
    activate(parsed, entry);
    return true;
}

// An unknown scene still yields an operation, already done and failed and not queued, so callers
// can poll the result the same way in both cases.
std::shared_ptr<AsyncLoad> Scenes::startAsync(const SceneEntry* entry, const std::string& asked) {
    auto op = std::make_shared<AsyncLoad>();
    if (!entry) {
        engine_.log().error("Scene " + asked + " is not in the scene list");
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    op->sceneIndex = entry->index;
    op->build = std::make_unique<SceneBuild>(engine_, entry->file);
    async_.push_back(op);
    return op;
}

std::shared_ptr<AsyncLoad> Scenes::loadAsync(int index) {
    return startAsync(byIndex(index), std::to_string(index));
}

std::shared_ptr<AsyncLoad> Scenes::loadAsync(const std::string& name) {
    return startAsync(byName(name), "'" + name + "'");
}

void Scenes::afterFrame() {
    // Asynchronous loads advance one stage a frame: read the file, build objects in
    // slices, then wait at 0.9 until activation is allowed.
    for (std::size_t i = 0; i < async_.size(); ++i) {
        auto op = async_[i];
        if (op->done_) continue;
        const SceneEntry* entry = byIndex(op->sceneIndex);
        if (!op->parsed) {
            op->parsed = true;
            if (!op->build->parse()) {
                refuse(*entry, op->build->errorText());
                op->failed_ = op->done_ = true;
                continue;
            }
            op->progress_ = 0.1f;
            continue;
        }
        bool built = op->build->step(asyncBudget);
        // At least 1, so a scene without objects does not divide by zero. With 200 of 400 objects
        // built, progress is 0.1 + 0.8 * 0.5 = 0.5.
        std::size_t total = std::max<std::size_t>(1, op->build->totalObjects());
        // Rounding must not carry the sum past 0.9 while activation waits.
        op->progress_ = std::min(
            0.9f, 0.1f + 0.8f * static_cast<float>(op->build->builtObjects()) / static_cast<float>(total));
        if (!built) continue;
        op->progress_ = 0.9f;
        if (!op->allowActivation) continue;
        if (!op->build->finish()) {
            refuse(*entry, op->build->errorText());
            op->failed_ = op->done_ = true;
            continue;
        }
        // A scene switch ends every other load in flight.
        std::unique_ptr<SceneBuild> build = std::move(op->build);
        for (auto& other : async_)
            if (other != op && !other->done_) other->failed_ = other->done_ = true;
        // Cleared before activate(), so a load() made during activation is kept and runs further
        // down in this same call.
        pendingLoad_.reset();
        activate(*build, *entry);
        op->progress_ = 1;
        op->done_ = true;
        break;
    }
    // Callers that hold the operation can still read its final state after it leaves the queue.
    std::erase_if(async_, [](const std::shared_ptr<AsyncLoad>& op) { return op->done_; });

    if (pendingLoad_) {
        int index = *pendingLoad_;
        // Emptied before loading, so a request made while this scene is put in place waits for the
        // next frame's end.
        pendingLoad_.reset();
        loadNow(*byIndex(index));
    }
}

}  // namespace furrow
