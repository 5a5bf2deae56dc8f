/*
 * Builds the content folder that fuzz inputs are written into. The first call for the folder
 * registers the game classes and writes the fixed files; later calls reuse it. Each input then
 * replaces one file inside, so files under other names carry over between runs.
 */
#include "fuzz_content.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>

#include "app/classes/game_classes.h"

namespace furrow::fuzz {

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

fs::path makeFolder() {
    registerGameClasses();
    // mkdtemp overwrites the X's in place, so the pattern must be a writable string and afterwards
    // holds the real path.
    std::string pattern = (fs::temp_directory_path() / "furrow-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("furrow fuzz: mkdtemp");
        std::abort();
    }
    fs::path dir = pattern;
    writeText(dir / "build.json", R"({"scenes": [{"name": "Fuzz", "file": "scenes/fuzz.json"}]})");
    writeText(dir / "assets/game_controller.json",
              R"({"type": "Game_Controller", "name": "Game_Controller"})");
    writeText(dir / "scenes/parts/pen.json",
              R"({"templates": {"Gate": {"name": "Gate", "tag": "Fence"}},
                  "objects": [{"name": "Pen", "children": [{"template": "Gate"}]}]})");
    // Removed at exit; a crashed run leaves it for the one looking at the crash.
    static std::string keep = dir.string();
    // An atexit handler can't capture, hence the static path. The error code keeps a failed
    // removal from throwing during exit.
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(keep, ec);
    });
    return dir;
}

}  // namespace

const fs::path& contentDir() {
    static const fs::path dir = makeFolder();
    return dir;
}

void writeInput(const fs::path& relative, const std::uint8_t* data, std::size_t size) {
    fs::path file = contentDir() / relative;
    fs::create_directories(file.parent_path());
    // Truncating matters: a short input must not keep the tail of a longer one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace furrow::fuzz
