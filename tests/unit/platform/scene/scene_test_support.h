#pragma once
// Helpers shared by the scene, asset and content-check tests: a throw-away
// content folder, a quiet engine pointed at it, and reading error texts back.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../support/temp_folder.h"
#include "platform/engine/engine.h"

namespace furrow::scenetest {

namespace fs = std::filesystem;

inline fs::path fixtureDir(const std::string& name) {
    return fs::path(FURROW_SOURCE_DIR) / "tests/fixtures" / name;
}

// A content folder in the temporary directory, removed again when the test ends.
class TempContent {
public:
    const fs::path& dir() const { return folder_.path(); }

    void write(const fs::path& relative, const std::string& text) const {
        fs::path full = dir() / relative;
        fs::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::trunc);
        out << text;
    }

    // build.json listing (name, file) pairs in build-index order.
    void writeBuildList(std::initializer_list<std::pair<std::string, std::string>> scenes) const {
        std::string text = "{\"scenes\": [";
        bool first = true;
        for (auto& [name, file] : scenes) {
            text +=
                (first ? "" : ", ") + std::string("{\"name\": \"") + name + "\", \"file\": \"" + file + "\"}";
            first = false;
        }
        write("build.json", text + "]}");
    }

private:
    testing::TempFolder folder_{"furrow-scene-"};
};

inline EngineConfig quietConfig(const fs::path& content) {
    EngineConfig c;
    c.contentDir = content;
    c.echoLog = false;
    return c;
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

inline bool lineHasAll(const std::string& line, const std::vector<std::string>& fragments) {
    for (auto& f : fragments)
        if (line.find(f) == std::string::npos) return false;
    return true;
}

// True when one single line of `text` carries every fragment.
inline bool someLineHasAll(const std::string& text, const std::vector<std::string>& fragments) {
    for (auto& line : splitLines(text))
        if (lineHasAll(line, fragments)) return true;
    return false;
}

inline std::string errorLog(Engine& engine) {
    std::string s;
    for (auto& line : engine.log().lines())
        if (line.level == LogLevel::Error) s += line.text + "\n";
    return s;
}

}  // namespace furrow::scenetest
