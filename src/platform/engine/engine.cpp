/*
 * Assembles the engine's parts and drives them one frame at a time. run and runFrames call frame,
 * which advances the clock before the input and the core's steps, then lets the scenes finish.
 * Pausing blocks frame altogether. The store stays closed until store() is first called, so the
 * other methods test store_ before using it.
 */
#include "platform/engine/engine.h"

#include "platform/host/app.h"
#include "platform/input/input.h"
#include "platform/scene/assets.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"

namespace furrow {

Engine::Engine(EngineConfig config) : EngineCore(*this, std::move(config)) {
    assets_ = std::make_unique<Assets>(*this);
    input_ = std::make_unique<Input>();
    app_ = std::make_unique<App>(log());
    // The parameter has been moved from by now, so the folder is read through this->config().
    app_->setDataFolder(this->config().dataDir.empty() ? App::defaultDataFolder() : this->config().dataDir);
    scenes_ = std::make_unique<Scenes>(*this);
}

Engine::~Engine() {
    // Objects go while the parts they may reach in onDestroy still exist.
    teardown();
}

void Engine::afterSceneLoaded() {
    EngineCore::afterSceneLoaded();
    if (store_) store_->quietMoment();
}

Store& Engine::store() {
    // One attempt only: after a failure, later calls throw without trying again.
    if (!store_ && !storeTried_) {
        storeTried_ = true;
        store_ = Store::open(app_->dataFolder(), log());
    }
    if (!store_) throw MissingReference("the persistent store could not be opened");
    return *store_;
}

void Engine::setApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    Running in(*this);
    for (auto& service : services()) service->applicationPaused(paused);
    // A phone may end a backgrounded game without warning: what is saved is written now.
    if (paused && store_) store_->quietMoment();
    log().info(paused ? "application paused" : "application resumed");
}

void Engine::frame(double realSeconds) {
    if (applicationPaused_) return;
    Running in(*this);
    time().beginFrame(realSeconds);
    input_->beginFrame();
    stepFrame();
    scenes_->afterFrame();
}

void Engine::run(double seconds, double frameStep) {
    double target = time().realTime() + seconds;
    // The half step absorbs rounding: 1 s at 1/60 gives 60 frames, not 61. A paused frame adds no
    // real time, so without the pause test this loop would not end.
    while (time().realTime() + frameStep * 0.5 < target && !app_->quitRequested() && !applicationPaused_)
        frame(frameStep);
}

void Engine::runFrames(int count, double frameStep) {
    for (int i = 0; i < count && !app_->quitRequested() && !applicationPaused_; ++i) frame(frameStep);
}

}  // namespace furrow
