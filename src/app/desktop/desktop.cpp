#include "app/desktop/desktop.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/desktop/audio_out.h"
#include "app/desktop/events.h"
#include "app/desktop/frame_stats.h"
#include "app/desktop/host.h"
#include "app/desktop/offscreen.h"
#include "app/desktop/renderer.h"
#include "app/desktop/screen.h"
#include "app/desktop/window.h"
#include "app/runner/autoplay.h"
#include "app/runner/desktop_hook.h"
#include "app/runner/script/script.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"

namespace furrow {

namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program starts up, before main: start-up time is measured from here.
const Clock::time_point kProcessStart = Clock::now();

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

class DesktopGame {
public:
    DesktopGame(Engine& engine, const Options& options, SessionRecorder* recorder)
        : engine_(engine), options_(options), recorder_(recorder) {}

    int run() {
        desktop::WindowSettings ws;
        ws.width = options_.windowWidth;
        ws.height = options_.windowHeight;
        ws.fullscreen = options_.fullscreen;
        ws.hidden = !options_.screenshot.empty();
        std::string error;
        bool noDisplay = false;
        if (!window_.open(ws, error, noDisplay)) {
            if (noDisplay)
                std::cerr << "furrow: no display to open the game window on (" << error
                          << "); use --headless to play without one\n";
            else
                std::cerr << "furrow: " << error << "\n";
            return 1;
        }
        // Made once the window's GL context exists, so it never frees GL objects without one.
        renderer_.emplace();
        if (!renderer_->init(error)) {
            std::cerr << "furrow: cannot draw the game: " << error << "\n";
            return 1;
        }
        engine_.log().info("window: " + window_.describe());
        updateScreen();
        if (options_.screenshot.empty()) audio_.open(engine_);

        if (!options_.script.empty()) {
            ScriptRunner runner(engine_, std::cout, options_.frameStep);
            ScriptResult result = runner.runFile(options_.script);
            if (!result.ok) {
                std::cerr << "SCRIPT FAILED " << result.message << "\n";
                return 1;
            }
            std::cout << "script passed: " << options_.script.string() << " (" << result.commandsRun
                      << " commands)\n";
        }
        if (options_.autoplaying()) {
            bot_.emplace(engine_, LevelChoice{options_.autoplayMode, options_.autoplayLevel}, std::cout);
            bot_->throughFrontEnd = options_.autoplayFromSplash;
            std::string botError;
            if (!bot_->begin(botError, recorder_)) {
                std::cerr << "furrow: --autoplay: " << botError << "\n";
                return 1;
            }
        }
        if (!options_.screenshot.empty()) return screenshot();
        return loop();
    }

private:
    void updateScreen() {
        int w = 1, h = 1;
        window_.drawableSize(w, h);
        desktop::setGameScreen(engine_.app(), w, h, options_.notch);
        if (!options_.notch) host::screenChanged(engine_.app(), w, h);
        width_ = w;
        height_ = h;
    }

    // The script has run; play `at` more seconds of game time, then draw one frame to a file.
    int screenshot() {
        desktop::OffscreenTarget target;
        std::string error;
        if (!target.create(width_, height_, error)) {
            std::cerr << "furrow: " << error << "\n";
            return 1;
        }
        target.bind();
        // The last few frames are drawn too, so the renderer has followed what moves (as in
        // play: moving meshes, the shadow map kept between frames) when the shot is taken.
        constexpr int kDrawnBefore = 8;
        double until = engine_.time().gameTime() + options_.at;
        for (int guard = 0; engine_.time().gameTime() < until - 1e-9 && guard < 2'000'000; ++guard) {
            if (bot_) bot_->step();
            engine_.frame(options_.frameStep);
            if (engine_.time().gameTime() >= until - kDrawnBefore * options_.frameStep - 1e-9 &&
                engine_.time().gameTime() < until - 1e-9)
                renderer_->drawFrame(engine_, width_, height_, nullptr);
        }
        renderer_->drawFrame(engine_, width_, height_, nullptr);
        glFinish();
        if (!desktop::writePng(options_.screenshot, width_, height_, target.readRgba(), error)) {
            std::cerr << "furrow: " << error << "\n";
            return 1;
        }
        std::cout << "screenshot: " << options_.screenshot.string() << " (" << width_ << "x" << height_
                  << ", " << renderer_->lastDrawnObjects() << " objects drawn, game time "
                  << engine_.time().gameTime() << " s)\n";
        return 0;
    }

    // The window's loop: the host calls frame() once per display refresh (the desktop
    // from its own loop, the browser from its animation frames) until it returns false.
    int loop() {
        events_.emplace(engine_, window_);
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        timed_ = options_.frames.has_value();
        if (timed_) frameTimes_.reserve(static_cast<std::size_t>(*options_.frames));
        if (timed_) rendererFrames_.reserve(static_cast<std::size_t>(*options_.frames));
        if (timed_) engineTimes_.reserve(static_cast<std::size_t>(*options_.frames));
        last_ = next_ = Clock::now();
        host::PageEvents page;
        page.hidden = [this](bool hidden) { pageHidden(hidden); };
        page.botTakesOver = [this](int mode, int level) { return botTakesOver(mode, level); };
        host::attach(engine_, page);
        return host::runLoop([this] { return frame(); }, [this] { pace(); }, [this] { return finish(); });
    }

    bool frame() {
        if (engine_.app().quitRequested()) return false;
        Clock::time_point begin = Clock::now();
        if (!events_->poll()) return false;
        // The window can change size without telling (full screen without a window
        // manager): the drawing surface is asked for every frame.
        int w = 1, h = 1;
        window_.drawableSize(w, h);
        if (events_->takeResized() || w != width_ || h != height_) {
            updateScreen();
            renderer_->forceRedraw();
        }
        double real =
            first_ || resumed_ ? options_.frameStep : std::chrono::duration<double>(begin - last_).count();
        resumed_ = false;
        last_ = begin;
        // The bot's thumb works the controls before the frame, as the events above do;
        // once it is done the last screen stays up a moment for whoever watches.
        if (bot_ && !bot_->step()) {
            // A bot that took over a player's level hands the game back when it is done.
            if (botHandsBack_) {
                bot_.reset();
                botHandsBack_ = false;
                return true;
            }
            if (!botDoneAt_) botDoneAt_ = begin;
            if (begin - *botDoneAt_ > std::chrono::seconds(3)) return false;
        }
        Clock::time_point engineStart = Clock::now();
        engine_.frame(real);
        if (timed_) engineTimes_.push_back(secondsSince(engineStart));
        if (engine_.app().quitRequested()) return false;
        if (options_.toggleFullscreenAt && frameIndex_++ == *options_.toggleFullscreenAt)
            window_.toggleFullscreen();

        window_.setVsync(!timed_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Timed runs measure drawing, so they draw every frame; otherwise a frame that
        // would look like the one on screen is not drawn again.
        if (timed_) {
            renderer_->drawFrame(engine_, width_, height_, events_->router().editing());
            rendererFrames_.push_back(renderer_->lastFrame());
            Clock::time_point swapStart = Clock::now();
            window_.swap();
            swapTimes_.push_back(secondsSince(swapStart));
        } else if (renderer_->drawFrameIfChanged(engine_, width_, height_, events_->router().editing())) {
            window_.swap();
        }
        if (first_) {
            startup_ = secondsSince(kProcessStart);
            engine_.log().info("first frame drawn " + std::to_string(static_cast<int>(startup_ * 1000)) +
                               " ms after start-up (" + std::to_string(renderer_->lastDrawnObjects()) +
                               " objects)");
            first_ = false;
        }
        if (timed_) {
            frameTimes_.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
            if (static_cast<int>(frameTimes_.size()) >= *options_.frames) return false;
        }
        return true;
    }

    // The set rate, else the display's: vsync may be missing (a virtual display) and an
    // undrawn frame returns at once, so a host that owns its loop keeps the pace itself.
    void pace() {
        if (timed_) return;
        int target = engine_.app().targetFrameRate();
        if (target <= 0) target = window_.refreshRate();
        next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
        Clock::time_point now = Clock::now();
        if (next_ < now - std::chrono::milliseconds(100)) next_ = now;  // after a stall, do not rush
        std::this_thread::sleep_until(next_);
    }

    // A hidden page (a phone's tab in the background) is paused like an unfocused
    // window; on return the clock picks up from there, not from when it was hidden.
    void pageHidden(bool hidden) {
        engine_.setApplicationPaused(hidden);
        if (!hidden) resumed_ = true;
    }

    std::string botTakesOver(int mode, int level) {
        if (bot_) return "the bot is already playing";
        bot_.emplace(engine_, LevelChoice{mode, level}, std::cout);
        std::string error;
        if (!bot_->takeOver(error))
            bot_.reset();
        else
            botHandsBack_ = true;
        return error;
    }

    int finish() {
        if (timed_ && options_.report) report();
        audio_.close();
        if (bot_) {
            bool counted = timed_ && static_cast<int>(frameTimes_.size()) >= *options_.frames;
            if (!bot_->outcome().finished)
                std::cout << (counted ? "lost: the frames to draw ran out before the end\n"
                                      : "lost: the window was closed before the end\n");
            return bot_->outcome().won ? 0 : 1;
        }
        return 0;
    }

    void report() {
        int w = 0, h = 0;
        window_.drawableSize(w, h);
        int ww = 0, wh = 0;
        window_.windowSize(ww, wh);
        App& app = engine_.app();
        std::cout << "report: " << desktop::describe(desktop::frameStats(frameTimes_)) << "\n"
                  << "report: " << renderer_->lastDrawnObjects() << " objects drawn at " << w << "x" << h
                  << " on " << window_.describe() << "\n"
                  << "report: window " << ww << "x" << wh << ", game screen " << app.screenWidth() << "x"
                  << app.screenHeight()
                  << "\n"
                  // NOLINTNEXTLINE(bugprone-incorrect-roundings): a time, never negative
                  << "report: first frame drawn " << static_cast<int>(startup_ * 1000 + 0.5)
                  << " ms after start-up\n";
        for (const std::string& line : desktop::describe(rendererFrames_))
            std::cout << "report: " << line << "\n";
        desktop::FrameStats engine = desktop::frameStats(engineTimes_);
        std::printf(
            "report: engine frame (no drawing): median %.3f ms, 95th percentile %.3f ms, worst %.2f ms\n",
            engine.median * 1e3, engine.p95 * 1e3, engine.worst * 1e3);
        desktop::FrameStats swaps = desktop::frameStats(swapTimes_);
        const desktop::WorldRenderer& world = renderer_->world();
        std::printf("report: buffer swap per frame: median %.2f ms, max %.2f ms\n", swaps.median * 1e3,
                    swaps.worst * 1e3);
        std::cout << "report: meshes at the end: " << world.stillMeshes() << " still, "
                  << world.movingMeshes() << " moving; the still casters' shadow map drawn "
                  << world.stillShadowDraws() << " times\n";
        std::cout.flush();
    }

    Engine& engine_;
    const Options options_;
    SessionRecorder* recorder_;
    std::optional<LevelBot> bot_;
    desktop::GameWindow window_;
    std::optional<desktop::Renderer> renderer_;
    desktop::SdlAudioOutput audio_;
    int width_ = 1, height_ = 1;

    // The loop's state between frames.
    std::optional<desktop::EventPump> events_;
    bool timed_ = false;
    std::vector<double> frameTimes_;
    std::vector<desktop::RendererFrame> rendererFrames_;
    std::vector<double> swapTimes_;
    std::vector<double> engineTimes_;
    Clock::time_point last_, next_;
    double startup_ = 0;
    bool first_ = true;
    bool resumed_ = false;
    bool botHandsBack_ = false;
    int frameIndex_ = 0;
    std::optional<Clock::time_point> botDoneAt_;
};

}  // namespace

int runDesktop(Engine& engine, const Options& options, SessionRecorder* recorder) {
    // On the heap: in a browser the loop outlives this call's stack.
    auto game = std::make_unique<DesktopGame>(engine, options, recorder);
    int code = game->run();
    if (code == kLoopRunsOn) {
        [[maybe_unused]] DesktopGame* kept = game.release();  // the page's frames run it from now on
        return code;
    }
    SDL_Quit();
    return code;
}

}  // namespace furrow
