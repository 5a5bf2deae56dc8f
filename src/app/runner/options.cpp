#include "app/runner/options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/app/app.h"

namespace furrow {

std::string usage() {
    return "usage: furrow [options]\n"
           "  --headless            run without a window or audio device, on the virtual clock\n"
           "  --scene N|NAME        start in this scene (build index or name; default 0)\n"
           "  --seconds S           run S seconds of frames, then exit (headless); 0 to 86400\n"
           "  --script FILE         play a scenario script (see docs/scripting.md), then exit\n"
           "                        (in a window: then play on from there)\n"
           "  --autoplay MODE LEVEL the level bot plays that level (mode 1 to 4, level 1 to 999) with\n"
           "                        the player's controls and prints each checkpoint and the result;\n"
           "                        exits 0 only on a win\n"
           "  --autoplay MODE all   the bot plays every level of that mode in order (headless)\n"
           "  --autoplay all        the bot plays every level of modes 1 to 4 in order (headless)\n"
           "  --from-splash         with --autoplay: the bot starts at the splash, answers consent\n"
           "                        and the profile, picks the mode, level and tractor with the\n"
           "                        menus' buttons, and after the win goes home to the main menu;\n"
           "                        exits 0 only on a win and the return to the menu\n"
           "  --check-camera        with --autoplay: a level is lost when the chase camera's eye is\n"
           "                        inside a solid in any frame (counted and reported per level)\n"
           "  --record FILE         write what the player did as a scenario script; replay it\n"
           "                        with --headless --script FILE\n"
           "  --frame-step S        real seconds per headless frame, 0.001 to 1 (default 1/60)\n"
           "  --window WxH          the game window's size in pixels, 64 to 16384 a side\n"
           "                        (default 1280x720)\n"
           "  --fullscreen          start full screen (F11 switches)\n"
           "  --notch               simulate a phone's camera notch: the safe area loses its left edge\n"
           "  --screenshot FILE     write one drawn frame as a PNG and exit (after --script, then --at;\n"
           "                        with --autoplay: after the bot has played --at seconds)\n"
           "  --at S                game seconds to play before the screenshot, 0 to 3600 (default 0)\n"
           "  --frames N            draw N frames (1 to 10000000) as fast as possible, then exit\n"
           "  --report              with --frames: print frame-time median and 95th percentile;\n"
           "                        with --headless --autoplay: the engine frame's\n"
           "  --toggle-fullscreen-at N  switch full screen after N frames (0 to 10000000), as F11\n"
           "                        does (tests)\n"
           "  --check-content       validate every file under the content folder and exit\n"
           "  --bake-navmesh        build the navigation mesh of every scene and level and write\n"
           "                        them to the content folder's navmesh/ (after editing levels)\n"
           "  --content DIR         the content folder (default: $FURROW_CONTENT_DIR, else the one\n"
           "                        installed with the game, else ./content)\n"
           "  --data-dir DIR        where saved progress lives (default: $FURROW_DATA_DIR or\n"
           "                        $XDG_DATA_HOME/furrow)\n"
           "  --temp-data           use a fresh temporary data folder, removed at exit\n"
           "  --offline             report no network reachability\n"
           "  --app-id ID           the application identifier: 1 to 255 letters, digits, '.', '-', '_'\n"
           "  --dev                 a development run: scene test switches take effect\n"
           "  --analytics-unavailable  the analytics service reports itself unavailable: no event is stored\n"
           "  --analytics-export FILE  write every stored analytics event to FILE as JSON lines and exit\n"
           "  --analytics-report    print the stored analytics events per name and the funnel from\n"
           "                        the main menu to a finished level, and exit\n"
           "  --quiet               do not echo the engine log\n"
           "  --help                this text\n"
           "A FILE, DIR, NAME or ID is never empty. A file written over keeps what stands at its\n"
           "name: a regular file is replaced whole, a link's target is written, a pipe or device\n"
           "is written in place. A value out of its range ends the run with status 2.\n";
}

namespace {

// A number as people type one: digits, a point, an exponent; finite.
std::optional<double> decimal(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Digits only, from lo to hi.
std::optional<int> whole(std::string_view text, int lo, int hi) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int v = 0;
    for (char c : text) v = v * 10 + (c - '0');
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

bool identifier(const std::string& text) {
    if (text.empty() || text.size() > 255) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto refuse = [&](const char* what, const std::string& got) {
            error = a + " needs " + what + ", got \"" + messageValue(got) + "\"";
            return std::nullopt;
        };
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        // A value that may not be empty: a file, a folder, a name.
        auto text = [&](const char* what) -> std::optional<std::string> {
            auto v = value(what);
            if (v && v->empty()) return refuse(what, *v);
            return v;
        };
        auto number = [&](const char* what, double lo, double hi) -> std::optional<double> {
            auto v = value(what);
            if (!v) return std::nullopt;
            auto d = decimal(*v);
            if (!d || *d < lo || *d > hi) return refuse(what, *v);
            return d;
        };
        auto count = [&](const char* what, int lo, int hi) -> std::optional<int> {
            auto v = value(what);
            if (!v) return std::nullopt;
            auto n = whole(*v, lo, hi);
            if (!n) return refuse(what, *v);
            return n;
        };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--check-content")
            o.checkContent = true;
        else if (a == "--bake-navmesh")
            o.bakeNavMesh = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--temp-data")
            o.tempData = true;
        else if (a == "--offline")
            o.offline = true;
        else if (a == "--analytics-unavailable")
            o.analyticsUnavailable = true;
        else if (a == "--analytics-report")
            o.analyticsReport = true;
        else if (a == "--analytics-export") {
            auto v = text("a file");
            if (!v) return std::nullopt;
            o.analyticsExport = *v;
        } else if (a == "--dev")
            o.development = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--notch")
            o.notch = true;
        else if (a == "--report")
            o.report = true;
        else if (a == "--window") {
            const char* what = "a size like 1280x720, 64 to 16384 pixels a side";
            auto v = value(what);
            if (!v) return std::nullopt;
            std::size_t x = v->find('x');
            auto w =
                x == std::string::npos ? std::nullopt : whole(std::string_view(*v).substr(0, x), 64, 16384);
            auto h =
                x == std::string::npos ? std::nullopt : whole(std::string_view(*v).substr(x + 1), 64, 16384);
            if (!w || !h) return refuse(what, *v);
            o.windowWidth = *w;
            o.windowHeight = *h;
        } else if (a == "--screenshot") {
            auto v = text("a PNG file");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--at") {
            auto v = number("a number of seconds from 0 to 3600", 0, 3600);
            if (!v) return std::nullopt;
            o.at = *v;
        } else if (a == "--frames") {
            auto v = count("a whole number of frames from 1 to 10000000", 1, 10'000'000);
            if (!v) return std::nullopt;
            o.frames = *v;
        } else if (a == "--toggle-fullscreen-at") {
            auto v = count("a whole number of frames from 0 to 10000000", 0, 10'000'000);
            if (!v) return std::nullopt;
            o.toggleFullscreenAt = *v;
        } else if (a == "--scene") {
            auto v = text("a build index or scene name");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--seconds") {
            auto v = number("a number of seconds from 0 to 86400", 0, 86400);
            if (!v) return std::nullopt;
            o.seconds = *v;
        } else if (a == "--frame-step") {
            auto v = number("a number of seconds from 0.001 to 1", 0.001, 1);
            if (!v) return std::nullopt;
            o.frameStep = *v;
        } else if (a == "--script") {
            auto v = text("a script file");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--autoplay") {
            const char* what = "a mode 1 to 4 and a level 1 to 999 (like 1 3), or all";
            auto m = value(what);
            if (!m) return std::nullopt;
            if (*m == "all") {
                o.autoplayAll = true;
            } else {
                auto l = value(what);
                if (!l) return std::nullopt;
                auto mode = whole(*m, 1, 4);
                auto level = *l == "all" ? std::optional<int>(0) : whole(*l, 1, 999);
                if (!mode || !level) {
                    error = std::string("--autoplay needs ") + what + "; got \"" + messageValue(*m) + " " +
                            messageValue(*l) + "\"";
                    return std::nullopt;
                }
                o.autoplayMode = *mode;
                o.autoplayLevel = *level;
            }
        } else if (a == "--from-splash") {
            o.autoplayFromSplash = true;
        } else if (a == "--check-camera") {
            o.checkCamera = true;
        } else if (a == "--record") {
            auto v = text("a file to write");
            if (!v) return std::nullopt;
            o.record = *v;
        } else if (a == "--content") {
            auto v = text("a folder");
            if (!v) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--data-dir") {
            auto v = text("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--app-id") {
            const char* what = "an identifier of 1 to 255 letters, digits, '.', '-' or '_'";
            auto v = value(what);
            if (!v) return std::nullopt;
            if (!identifier(*v)) return refuse(what, *v);
            o.appId = *v;
        } else {
            error = "unknown option " + messageValue(a);
            return std::nullopt;
        }
    }
    if ((o.autoplayAll || (o.autoplayMode > 0 && o.autoplayLevel == 0)) && !o.headless) {
        error = "--autoplay all plays headless: add --headless (one level can be watched in the window)";
        return std::nullopt;
    }
    if (o.checkCamera && !o.autoplaying()) {
        error = "--check-camera watches the level bot's camera: give --autoplay too";
        return std::nullopt;
    }
    if (o.autoplayFromSplash && !o.autoplaying()) {
        error = "--from-splash is for the level bot: give --autoplay MODE LEVEL too";
        return std::nullopt;
    }
    if (o.autoplaying() && !o.script.empty()) {
        error = "--autoplay and --script both play the game: give one of them";
        return std::nullopt;
    }
    return o;
}

std::filesystem::path executablePath() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

std::vector<std::filesystem::path> contentSearchPath(const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> out;
    if (!executable.empty()) {
        std::filesystem::path bin = executable.parent_path();
#ifdef FURROW_INSTALLED_CONTENT_FROM_BIN
        out.push_back((bin / FURROW_INSTALLED_CONTENT_FROM_BIN).lexically_normal());
#endif
        out.push_back(bin / "content");
    }
#ifdef FURROW_SOURCE_CONTENT_DIR
    out.push_back(FURROW_SOURCE_CONTENT_DIR);
#endif
    out.push_back("content");
    return out;
}

std::optional<std::filesystem::path> firstContentDir(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& dir : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / "build.json", ec)) return dir;
    }
    return std::nullopt;
}

std::filesystem::path defaultContentDir() {
    if (const char* env = std::getenv("FURROW_CONTENT_DIR"); env && *env) return env;
    return firstContentDir(contentSearchPath(executablePath())).value_or("content");
}

std::filesystem::path chooseDataDir(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* env = std::getenv("FURROW_DATA_DIR"); env && *env) return env;
    return App::defaultDataFolder();
}

}  // namespace furrow
