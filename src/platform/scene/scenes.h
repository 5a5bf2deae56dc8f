#pragma once
// The build list of scenes and scene loading: by index or name, at the end of
// the frame or asynchronously with progress. An asynchronous load whose
// activation is held back stops at progress 0.9 until it is allowed.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

class EngineCore;
class SceneBuild;

struct SceneEntry {
    int index;
    std::string name;
    std::filesystem::path file;  // relative to the content folder
};

class AsyncLoad {
public:
    // 0..1; at most 0.9 while activation is held back.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowActivation = true;

private:
    friend class Scenes;
    float progress_ = 0;
    bool done_ = false, failed_ = false;
    int sceneIndex = -1;
    std::unique_ptr<SceneBuild> build;
    bool parsed = false;
};

class Scenes {
public:
    explicit Scenes(EngineCore& engine);
    ~Scenes();

    // Reads content/build.json. False (with an error line) when it is missing or broken.
    bool readBuildList();
    const std::vector<SceneEntry>& buildList() const { return list_; }
    const SceneEntry* byIndex(int index) const;
    const SceneEntry* byName(const std::string& name) const;
    // A build index, or a scene name.
    const SceneEntry* lookup(const std::string& indexOrName) const;

    // Loads at the end of the current frame. Unknown scenes are logged and ignored.
    void load(int index);
    void load(const std::string& name);
    // Loads at once (start-up, tests and scripts, never from inside a hook). False on failure.
    bool loadNow(const SceneEntry& entry);
    // The same with a build of the entry's file that the caller has parsed already.
    bool loadNow(const SceneEntry& entry, SceneBuild& parsed);
    std::shared_ptr<AsyncLoad> loadAsync(int index);
    std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);

    const std::string& activeName() const { return activeName_; }
    int activeIndex() const { return activeIndex_; }
    // Scenes put in place so far; it moves on with every load, of the same scene too.
    int scenesActivated() const { return activated_; }
    // The last load that failed validation, with every error.
    const std::string& lastRefusal() const { return lastRefusal_; }

    // Objects built per frame by an asynchronous load.
    std::size_t asyncBudget = 400;

    // Engine side: called once at the very end of every frame.
    void afterFrame();

private:
    std::shared_ptr<AsyncLoad> startAsync(const SceneEntry* entry, const std::string& asked);
    void activate(SceneBuild& build, const SceneEntry& entry);
    void refuse(const SceneEntry& entry, const std::string& errors);

    EngineCore& engine_;
    std::vector<SceneEntry> list_;
    std::optional<int> pendingLoad_;
    std::vector<std::shared_ptr<AsyncLoad>> async_;
    std::string activeName_;
    int activeIndex_ = -1;
    int activated_ = 0;
    std::string lastRefusal_;
};

}  // namespace furrow
