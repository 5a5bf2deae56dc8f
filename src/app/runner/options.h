#pragma once
// Command-line options of the furrow executable. One table in options.cpp gives each
// option its argument, range, help text and setter: parseOptions and usage() both read it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace furrow {

struct Options {
    bool headless = false;
    bool checkContent = false;
    bool bakeNavMesh = false;  // write content/navmesh/ afresh, then exit
    bool help = false;
    bool quiet = false;
    bool tempData = false;  // a fresh data folder, removed at exit (for tests)
    bool offline = false;
    bool development = false;               // scene test switches take effect
    bool analyticsUnavailable = false;      // the analytics service reports itself unavailable
    bool analyticsReport = false;           // print the stored events' counts and funnel, then exit
    std::filesystem::path analyticsExport;  // write the stored events as JSON lines, then exit
    std::string scene;                      // build index or name; empty: index 0
    std::optional<double> seconds;
    std::filesystem::path script;
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    std::string appId;
    double frameStep = 1.0 / 60.0;
    // The level bot: one level (mode 1..3, level from 1; level 0: all of that mode) or every level.
    int autoplayMode = 0, autoplayLevel = 0;
    bool autoplayAll = false;
    // The bot starts at the splash and plays through the menus, and back to the main menu after the win.
    bool autoplayFromSplash = false;
    bool checkCamera =
        false;  // with --autoplay: a frame with the chase camera inside a solid loses the level
    bool autoplaying() const { return autoplayAll || autoplayMode > 0; }
    // Writes the session's input to this file as a scenario script.
    std::filesystem::path record;

    // The game window.
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    // Insets the safe area as a camera notch would on the left of a landscape phone.
    bool notch = false;
    // Writes one drawn frame to this PNG and exits: after the script, `at` more seconds of game time.
    std::filesystem::path screenshot;
    double at = 0;
    // Runs this many frames as fast as possible, then exits (with --report: frame times).
    std::optional<int> frames;
    bool report = false;
    // Switches full screen once after this many frames, as F11 would (for tests).
    std::optional<int> toggleFullscreenAt;
};

// Parses argv; on a fault returns nullopt and sets `error`, naming the option and the
// range it takes. Never exits and never starts anything.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();

// Where content lives when no --content is given: $FURROW_CONTENT_DIR, else the first
// folder of contentSearchPath() holding a build list, else ./content.
std::filesystem::path defaultContentDir();
// The folders tried in order for a game at `executable`: the installed share folder
// beside its bin folder, a content folder next to it, the source tree it was built
// from, then ./content.
std::vector<std::filesystem::path> contentSearchPath(const std::filesystem::path& executable);
// The first of `candidates` with a build list (build.json), or nullopt.
std::optional<std::filesystem::path> firstContentDir(const std::vector<std::filesystem::path>& candidates);
// This program's own file, empty when the system cannot tell.
std::filesystem::path executablePath();
// --data-dir, else $FURROW_DATA_DIR, else the per-user data folder.
std::filesystem::path chooseDataDir(const Options& options);

}  // namespace furrow
