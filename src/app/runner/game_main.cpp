/*
 * Runs the whole program from its command-line words to an exit code. gameMain() settles the
 * options and the data folder first, lets the analytics tools finish without an engine, then
 * builds the engine for the content tools or for play. Play loads the start scene and goes to the
 * window, the level bot, or a script and a timed or open-ended run. Once a recorder may exist, the
 * ways out pass through saveRecording(), except when the window's loop runs on. The code is 0 for
 * success, 1 for a failed run and 2 for options that cannot be used.
 */
#include "app/runner/game_main.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "analytics/analytics_report.h"
#include "app/classes/game_classes.h"
#include "app/runner/autoplay.h"
#include "app/runner/content_check.h"
#include "app/runner/desktop_hook.h"
#include "app/runner/navmesh_bake.h"
#include "app/runner/options.h"
#include "app/runner/script/recorder.h"
#include "app/runner/script/script.h"
#include "frontend/setting_manager.h"
#include "game_core/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/kits/tween.h"
#include "platform/scene/scenes.h"
#include "platform/sdk/analytics/analytics.h"
#include "platform/store/event_table.h"
#include "platform/store/file_write.h"
#include "platform/store/store.h"

namespace furrow {

namespace {

// A data folder that lives as long as the run.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in this string, so it needs a writable buffer.
        // On failure path_ stays empty, which the caller has to check.
        std::string pattern = (std::filesystem::temp_directory_path() / "furrow-data-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

int runCheckContent(Engine& engine) {
    std::vector<std::string> errors = checkContent(engine);
    // Valid files are not enough: the game must also be able to start with them.
    std::vector<std::string> startUp = startUpProblems(engine);
    // These problems are worded to follow a subject, so the content folder is put in front of them
    // here.
    for (auto& p : startUp)
        errors.push_back("the content at " + messageValue(engine.config().contentDir.string()) + " " + p);
    // The baked navigation meshes must match the levels as they are now.
    if (startUp.empty())
        for (auto& p : checkNavMeshBake(engine)) errors.push_back(p);
    for (auto& e : errors) std::cerr << e << "\n";
    // The count covers file errors, start-up problems and outdated navigation meshes together, so
    // one of any kind makes the exit code 1.
    if (errors.empty()) {
        std::cout << "content OK: " << engine.config().contentDir.string() << "\n";
        return 0;
    }
    std::cerr << errors.size() << (errors.size() == 1 ? " error" : " errors") << " in "
              << messageValue(engine.config().contentDir.string()) << "\n";
    return 1;
}

// --analytics-export and --analytics-report: read the events stored in the data folder.
int runAnalyticsTools(const Options& options, const std::filesystem::path& dataDir) {
    std::string error;
    std::vector<StoredEvent> events;
    std::filesystem::path file = Store::fileIn(dataDir);
    std::error_code ec;
    // A data folder with no store yet is not an error: events stays empty, and the export and the
    // report run on that.
    if (std::filesystem::exists(file, ec)) {
        auto table = EventTable::openToRead(file, error);
        if (!table || !table->readAll(events, error)) {
            std::cerr << "furrow: " << error << "\n";
            return 1;
        }
    }
    if (!options.analyticsExport.empty()) {
        if (!writeWholeFile(options.analyticsExport, eventsAsJsonLines(events), error)) {
            std::cerr << "furrow: cannot write " << messageValue(options.analyticsExport.string()) << ": "
                      << error << "\n";
            return 1;
        }
        std::cout << "exported " << events.size() << " analytics events to "
                  << options.analyticsExport.string() << "\n";
    }
    // Both tools may be asked for in one run; the export comes first, and if it fails no report is
    // printed.
    if (options.analyticsReport) std::cout << analyticsReport(events);
    return 0;
}

}  // namespace

int gameMain(const std::vector<std::string>& args) {
    std::string error;
    // Wrong options print the reason and the usage text to the error stream and end with 2, while
    // --help prints the usage to normal output and ends with 0.
    std::optional<Options> parsed = parseOptions(args, error);
    if (!parsed) {
        std::cerr << "furrow: " << error << "\n" << usage();
        return 2;
    }
    Options options = *parsed;
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    // Files written at the end of a session are checked before it is played.
    for (auto [option, file] :
         {std::pair{"--record", &options.record}, std::pair{"--screenshot", &options.screenshot}}) {
        // An option that was not given leaves an empty path and is skipped.
        if (file->empty() || canWriteWholeFile(*file, error)) continue;
        std::cerr << "furrow: " << option << ": cannot write " << messageValue(file->string()) << ": "
                  << error << "\n";
        return 2;
    }

    // Has to come before the start-up checks and the scene load, which need the game's classes
    // registered.
    registerGameClasses();

    // The engine and what the window's loop reaches are kept on the heap: a browser
    // runs the loop from its animation frames after this function's stack is gone.
    std::unique_ptr<TempFolder> temp;
    EngineConfig config;
    config.contentDir = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
    // The content tools play levels: never on the player's own saved progress.
    if (options.checkContent || options.bakeNavMesh) options.tempData = true;
    // Tested after the content tools have forced tempData on, so a data folder named in the
    // options is not used for them.
    if (options.tempData) {
        temp = std::make_unique<TempFolder>();
        if (temp->path().empty()) {
            std::cerr << "furrow: could not make a temporary data folder\n";
            return 1;
        }
        config.dataDir = temp->path();
    } else {
        config.dataDir = chooseDataDir(options);
    }
    config.echoLog = !options.quiet;
    // Returns before an Engine exists, so reading the stored events starts no game on that data
    // folder.
    if (options.analyticsReport || !options.analyticsExport.empty())
        return runAnalyticsTools(options, config.dataDir);
    // Declared after temp and therefore destroyed before it: the temporary folder is removed only
    // when the engine is gone.
    auto owned = std::make_unique<Engine>(config);
    Engine& engine = *owned;
    // The identifier, reachability and analytics switches are set before the first scene loads, so
    // its objects start under them.
    if (!options.appId.empty()) engine.app().identifier = options.appId;
    engine.app().developmentRun = options.development;
    if (options.offline) engine.app().setReachability(Reachability::NotReachable);
    if (options.analyticsUnavailable) LocalAnalytics::of(engine).forceUnavailable();

    if (options.checkContent) return runCheckContent(engine);
    if (options.bakeNavMesh) {
        std::vector<std::string> errors;
        // The bake runs only when the start-up check finds nothing. If that check stops it, errors
        // is still empty, and the general message below is printed instead.
        if (!startUpProblems(engine).empty() || !bakeNavMeshes(engine, std::cout, errors)) {
            for (auto& e : errors) std::cerr << "furrow: --bake-navmesh: " << e << "\n";
            if (errors.empty())
                std::cerr << "furrow: --bake-navmesh: the game cannot start with this content\n";
            return 1;
        }
        return 0;
    }

    std::vector<std::string> problems = startUpProblems(engine);
    for (auto& p : problems)
        std::cerr << "furrow: broken build: the content at " << messageValue(config.contentDir.string())
                  << " " << p << "\n";
    if (!problems.empty()) return 1;
    // Without --scene the text "0" is looked up, through the same call as a scene the player
    // names.
    std::string start = options.scene.empty() ? "0" : options.scene;
    const SceneEntry* entry = engine.scenes().lookup(start);
    if (!entry) {
        std::cerr << "furrow: no scene " << messageValue(start) << " in the scene list\n";
        return 1;
    }
    if (!engine.scenes().loadNow(*entry)) {
        std::cerr << "furrow: scene '" << entry->name << "' refused:\n" << engine.scenes().lastRefusal();
        return 1;
    }

    // Known only now whether a picture is possible: it takes both a window front and a run without
    // --headless.
    if (!options.screenshot.empty() && (options.headless || !desktopMain)) {
        std::cerr << "furrow: --screenshot draws the game, so it needs the window"
                  << (options.headless ? ": leave out --headless\n" : ", and this build has none\n");
        return 2;
    }
    // The recording starts in the scene the game started in.
    std::unique_ptr<SessionRecorder> recorder;
    if (!options.record.empty()) {
        recorder =
            std::make_unique<SessionRecorder>(engine, options.headless || !desktopMain, options.frameStep);
        // Written first, so that a replay loads this scene before it repeats any input.
        recorder->addLines("load " + entry->name);
    }
    // Turns the run's code into the final one. A failed save changes 0 to 1 but leaves another
    // code as it is, so the earlier failure still shows.
    auto saveRecording = [&](int code) {
        if (!recorder) return code;
        std::string saveError;
        if (!recorder->save(options.record, saveError)) {
            std::cerr << "furrow: " << saveError << "\n";
            return code == 0 ? 1 : code;
        }
        std::cout << "recorded: " << options.record.string() << "\n";
        return code;
    };

    if (!options.headless) {
        engine.app().openLinksForReal = true;
        // On the first frame, once the window is open: an absent display is reported alone.
        Tweens::delayedCall(engine, 0.f, [e = &engine] { applySavedQuality(*e); });
        if (desktopMain) {
            int code = desktopMain(engine, options, recorder.get());
            // Returning normally would destroy the three objects while the loop still uses them,
            // so ownership is given up on purpose. saveRecording() is not called on this path.
            if (code == kLoopRunsOn) {
                // The page's frames play on with these after this returns.
                [[maybe_unused]] Engine* keptEngine = owned.release();
                [[maybe_unused]] TempFolder* keptTemp = temp.release();
                [[maybe_unused]] SessionRecorder* keptRecorder = recorder.release();
                return 0;
            }
            return saveRecording(code);
        }
    }
    if (options.autoplaying()) {
        std::vector<LevelChoice> levels{{options.autoplayMode, options.autoplayLevel}};
        // Level 0 stands for all levels of the chosen mode: mode 4 with level 0 lists everything
        // and then drops the entries of other modes. With autoplayAll nothing is dropped.
        if (options.autoplayAll || options.autoplayLevel == 0) {
            std::string levelsError;
            levels = allLevels(engine, levelsError);
            if (!options.autoplayAll)
                std::erase_if(levels, [&](const LevelChoice& c) { return c.mode != options.autoplayMode; });
            if (levels.empty()) {
                std::cerr << "furrow: --autoplay all: " << levelsError << "\n";
                return saveRecording(1);
            }
        }
        std::vector<double> engineFrames;
        bool won = autoplayHeadless(engine, levels, std::cout, options.frameStep, recorder.get(),
                                    options.autoplayFromSplash, options.report ? &engineFrames : nullptr,
                                    options.checkCamera);
        // Frame times are collected only when --report asked for them, and the check for an empty
        // list protects the index and the division below.
        if (options.report && !engineFrames.empty()) {
            std::vector<double> sorted = engineFrames;
            std::sort(sorted.begin(), sorted.end());
            double sum = 0;
            for (double t : sorted) sum += t;
            // The index is rounded down: with 200 frames the median is entry 99 and the 95th
            // percentile entry 189, counted from 0.
            auto at = [&](double share) {
                return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
            };
            std::printf("report: %zu engine frames: median %.3f ms, 95th percentile %.3f ms, mean %.3f ms\n",
                        sorted.size(), at(0.5) * 1e3, at(0.95) * 1e3,
                        sum / static_cast<double>(sorted.size()) * 1e3);
        }
        return saveRecording(won ? 0 : 1);
    }
    // Without a window (this build has none, or --headless was asked for) a run without
    // a script or a duration plays until the game quits, paced to the wall clock.
    bool paced = !options.headless;
    // With a window front the function has already returned, so a run without --headless gets here
    // only when there is none.
    if (paced)
        std::cerr << "furrow: this build has no game window; playing headless at real speed (see --help)\n";

    // A passing script does not end the run by itself: a given number of seconds or frames is
    // played after it. A failing one skips them.
    if (!options.script.empty()) {
        ScriptRunner runner(engine, std::cout, options.frameStep);
        ScriptResult result = runner.runFile(options.script);
        if (!result.ok) {
            std::cerr << "SCRIPT FAILED " << result.message << "\n";
            return saveRecording(1);
        }
        std::cout << "script passed: " << options.script.string() << " (" << result.commandsRun
                  << " commands)\n";
    }
    // Seconds win over frames when both are given. After a script with neither, nothing more is
    // played.
    if (options.seconds) {
        engine.run(*options.seconds, options.frameStep);
    } else if (options.frames) {
        engine.runFrames(*options.frames, options.frameStep);
    } else if (options.script.empty()) {
        // Play until the game quits.
        auto next = std::chrono::steady_clock::now();
        while (!engine.app().quitRequested()) {
            engine.frame(options.frameStep);
            if (!paced) continue;
            // The next wake-up is counted from the last one, not from the present, so a slow frame
            // is made up for. With steps of 0.02 s, a first frame of 0.03 s sleeps not at all, and
            // a second of 0.01 s ends on time at 0.04 s.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(options.frameStep));
            std::this_thread::sleep_until(next);
        }
    }
    return saveRecording(0);
}

}  // namespace furrow
