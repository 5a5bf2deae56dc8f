#include "app/runner/navmesh_bake.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>

#include "app/runner/autoplay.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/nav/navigation.h"
#include "platform/scene/scene_build.h"
#include "platform/scene/scenes.h"

namespace furrow {

namespace {

namespace fs = std::filesystem;

// Loads every scene of the list and then every level as the level selection starts
// it, calling `seen` with each navigation build and where it happened.
bool visitMeshes(Engine& engine, const std::function<void(const NavBuildReport&, const std::string&)>& seen,
                 std::vector<std::string>& errors) {
    Navigation& nav = navigationOf(engine);
    // The scenes and levels visited write the game's ordinary log lines; the check and the
    // bake print their own findings, so the visit keeps those lines off the terminal.
    struct QuietLog {
        Log& log;
        bool echoed = log.echoes();
        explicit QuietLog(Log& l) : log(l) { log.setEcho(false); }
        ~QuietLog() { log.setEcho(echoed); }
    } quietLog(engine.log());
    std::string where;
    nav.setBuildListener([&](const NavBuildReport& r) { seen(r, where); });
    bool ok = true;
    for (const SceneEntry& entry : engine.scenes().buildList()) {
        where = "scene " + entry.name;
        // A scene without a NavSurface builds no mesh: reading it is enough, playing it
        // for two seconds would cost as much as the game of a big scene. One with a
        // NavSurface is loaded from the same reading.
        bool loaded = false;
        {
            SceneBuild build(engine, entry.file);
            const bool parsed = build.parse();
            if (parsed && !build.usesClass("NavSurface")) continue;
            loaded = parsed && engine.scenes().loadNow(entry, build);
        }
        if (!loaded) {
            errors.push_back(where + " does not load");
            ok = false;
            continue;
        }
        engine.run(kNavBakeLevelSeconds);
        nav.hasMesh();
    }
    // Content without the gameplay scene has no levels to visit.
    if (!engine.scenes().lookup("Gameplay")) {
        nav.setBuildListener(nullptr);
        return ok;
    }
    std::string error;
    std::vector<LevelChoice> levels = allLevels(engine, error);
    if (levels.empty()) {
        errors.push_back(error);
        ok = false;
    }
    std::ostringstream quiet;
    for (LevelChoice c : levels) {
        where = "mode " + std::to_string(c.mode) + " level " + std::to_string(c.level);
        LevelBot bot(engine, c, quiet);
        if (!bot.begin(error)) {
            errors.push_back(error);
            ok = false;
            continue;
        }
        engine.run(kNavBakeLevelSeconds);
        nav.hasMesh();
    }
    nav.setBuildListener(nullptr);
    return ok;
}

// Names carry the navmesh/ prefix so they compare directly with navBakeFileName. A missing folder
// sets ec and gives an empty set.
std::set<std::string> bakedFilesIn(const fs::path& contentDir) {
    std::set<std::string> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(contentDir / "navmesh", ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".bin") files.insert("navmesh/" + it->path().filename().string());
    return files;
}

}  // namespace

bool bakeNavMeshes(Engine& engine, std::ostream& out, std::vector<std::string>& errors) {
    Navigation& nav = navigationOf(engine);
    const fs::path contentDir = engine.config().contentDir;
    // Output is on only during the visit and is switched off again right after it, so later loads
    // write nothing.
    nav.setBakeOutput(contentDir);
    std::set<std::string> used;
    bool ok = visitMeshes(
        engine,
        [&](const NavBuildReport& r, const std::string& where) {
            if (!r.built) return;
            used.insert(navBakeFileName(r.inputsHash));
            out << where << ": " << r.tiles << " tiles, " << r.polygons << " polygons -> "
                << navBakeFileName(r.inputsHash) << "\n";
        },
        errors);
    nav.setBakeOutput({});
    const std::vector<std::string>& written = nav.bakedFilesWritten();
    for (const std::string& f : used)
        if (std::find(written.begin(), written.end(), f) == written.end()) {
            errors.push_back("could not write " + f);
            ok = false;
        }
    // Pruning must not follow a failed visit: `used` would lack the meshes of levels that did not
    // start, and their good files would be deleted as leftovers.
    if (!ok) return false;
    // Files of meshes no level builds any more.
    for (const std::string& f : bakedFilesIn(contentDir)) {
        if (used.contains(f)) continue;
        std::error_code ec;
        fs::remove(contentDir / f, ec);
        out << "removed " << f << "\n";
    }
    out << "baked " << used.size() << " navigation meshes into " << (contentDir / "navmesh").string() << "\n";
    return true;
}

std::vector<std::string> checkNavMeshBake(Engine& engine) {
    std::vector<std::string> problems;
    // Content that ships no baked meshes builds them all at load.
    std::error_code ec;
    if (!fs::is_directory(engine.config().contentDir / "navmesh", ec)) return problems;
    std::set<std::string> used;
    std::set<std::string> reported;
    visitMeshes(
        engine,
        [&](const NavBuildReport& r, const std::string& where) {
            if (r.inputsHash == 0 || (!r.built && !r.baked)) return;
            const std::string file = navBakeFileName(r.inputsHash);
            used.insert(file);
            if (r.baked || !reported.insert(file).second) return;
            problems.push_back("navmesh: the navigation mesh of " + where + " is not baked (" +
                               r.bakeProblem + "); run furrow --bake-navmesh");
        },
        problems);
    for (const std::string& f : bakedFilesIn(engine.config().contentDir))
        if (!used.contains(f))
            problems.push_back(
                f + ": no scene or level uses this baked navigation mesh; run furrow --bake-navmesh");
    return problems;
}

}  // namespace furrow
