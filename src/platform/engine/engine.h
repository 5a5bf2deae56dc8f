#pragma once
// The engine a game runs on: the core's objects, clock, sequences and services,
// assembled with the parts every game uses (scenes, assets, input, the app's
// folders and quit request, the persistent store), and run one frame at a time.
//
// A frame: input, then the core's steps (starts, fixed steps, updates, timed
// sequences, late updates, end-of-frame waits, destruction), then any scene switch.

#include <memory>

#include "platform/core/engine_core.h"

namespace furrow {

class Scenes;
class Store;
class Assets;
class Input;
class App;

class Engine : public EngineCore {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine() override;

    Scenes& scenes() { return *scenes_; }
    Assets& assets() { return *assets_; }
    Input& input() { return *input_; }
    App& app() { return *app_; }
    // The persistent store; opened on first use in the data folder.
    Store& store();
    bool hasStore() const { return store_ != nullptr; }

    // Also a quiet moment for the store: a load already costs a frame.
    void afterSceneLoaded() override;

    // While the application is in the background (window unfocused or minimised) a
    // frame does nothing: no game or real time passes and nothing is heard. Coming
    // back resumes everything as it was.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    void frame(double realSeconds);
    // Runs frames of `frameStep` real seconds until `seconds` of real time have passed.
    void run(double seconds, double frameStep = 1.0 / 60.0);
    void runFrames(int count, double frameStep = 1.0 / 60.0);

private:
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<App> app_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Scenes> scenes_;
    bool storeTried_ = false;
    bool applicationPaused_ = false;
};

// The instance of T the running engine keeps (see EngineCore::running), or nullptr.
template <class T>
T* runningInstance() {
    Engine* engine = Engine::running();
    return engine ? engine->instances().get<T>() : nullptr;
}

}  // namespace furrow
