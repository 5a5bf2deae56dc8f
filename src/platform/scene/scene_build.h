#pragma once
// Turns a scene file into objects: reads the JSON, expands includes and
// templates, creates the objects off-stage, creates their components, binds and
// validates their fields, and resolves references by path. Nothing is placed in
// the running game until place() is called, so a file with errors is refused
// without touching the current scene.
//
// A scene file:
//   { "templates": { "Crate": { "components": [...] } },
//     "objects": [
//       { "name": "Canvas", "active": true, "position": [0, 0, 0], "rotation": [0, 90, 0],
//         "scale": [1, 1, 1], "tag": "Untagged",
//         "components": [ { "type": "Text", "enabled": true, "fields": { "text": "Hello" } } ],
//         "children": [ { "template": "Crate", "name": "Crate 2" }, { "include": "levels/mode1.json" } ] } ]
//         }
// References are object paths: "Canvas/Panel" from the scene's roots, or "./Child" and
// "../Sibling" from the object that carries the component.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/fields.h"

namespace furrow {

class EngineCore;

class SceneBuild {
public:
    // `file` is relative to the content folder.
    SceneBuild(EngineCore& engine, std::filesystem::path file);
    ~SceneBuild();

    // Reads the file and expands includes and templates. False on errors.
    bool parse();
    // Creates up to `budget` more objects; true once every object exists.
    bool step(std::size_t budget);
    // Binds the remaining references; true when the whole file is valid.
    bool finish();
    // Puts the built objects into the running game (the caller removes the old scene first).
    void place();

    // After parse(): whether any object of the scene carries a component of that class.
    bool usesClass(std::string_view type) const;

    std::size_t totalObjects() const { return total_; }
    std::size_t builtObjects() const { return built_; }
    const std::vector<std::string>& errors() const { return errors_; }
    std::string errorText() const;

private:
    struct Pending;
    // `depth` counts includes, `level` counts objects above this one.
    bool expand(const Json& list, const std::string& file, int depth, int level, Json& out);
    bool expandObject(const Json& desc, const std::string& file, int depth, int level, Json& out);
    bool parseFile();
    // Counts values read and copied from templates; false once past kMaxSceneValues.
    bool spend(std::size_t values, const std::string& file);
    void buildRange(std::size_t budget);
    // `includedFrom`: the file that includes this one, named in errors when it cannot be read.
    bool readFile(const std::filesystem::path& relative, Json& out, const std::string& includedFrom = "");
    void buildOne(const Json& desc, Object* parent);
    Object* resolve(const std::string& path, Object* owner) const;

    EngineCore& engine_;
    std::filesystem::path file_;
    std::vector<std::string> errors_;
    Json templates_ = Json::object();
    std::vector<std::string> includeStack_;
    // Templates whose own children are being expanded (to catch a template inside itself).
    std::vector<std::string> templateStack_;
    // Objects in creation order: (description, parent index or -1).
    std::vector<std::pair<const Json*, long>> queue_;
    Json expanded_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Object*> built_objects_;
    std::size_t total_ = 0, built_ = 0;
    BindContext ctx_;
    bool placed_ = false;
    std::size_t expandedValues_ = 0;
    bool overBudget_ = false;
};

}  // namespace furrow
