// The level bot in the open world (mode 4): it closes the open world's objective, skips
// the cut scene once its skip button shows, takes the revive offer of the level's own
// clock and drives the route to the level's goal. The win is read from the gameplay
// controller's completion panel, as in the other modes.
#include <string>

#include "app/runner/autoplay.h"
#include "app/runner/script/steering.h"
#include "gameplay/gameplay_screen.h"
#include "gameplay/gameplay_script_handler.h"
#include "gameplay/timer_script.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/kits/vehicle_controller.h"
#include "world/open_world_start.h"

namespace furrow {

namespace {
bool shownNow(const Object* o) {
    return o && o->activeInHierarchy();
}

Object* childNamed(Object* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->name() == name) return parent->child(i);
    return nullptr;
}
}  // namespace

// The open world's levels are its controller's list, whichever mode the scene was loaded in
// (outside mode 4 the controller is there but switched off).
std::size_t LevelBot::openWorldLevelCount(Engine& engine) {
    GameplayScript_Handler* open = engine.findFirst<GameplayScript_Handler>(true);
    if (!open) return 0;
    std::size_t n = 0;
    while (n < open->Levels.size() && open->Levels[n] && open->Levels[n]->getComponent<LevelModel_Handler>())
        ++n;
    return n;
}

void LevelBot::appendOpenWorldLevels(Engine& engine, std::vector<LevelChoice>& out) {
    std::size_t n = openWorldLevelCount(engine);
    for (std::size_t i = 0; i < n; ++i) out.push_back({4, static_cast<int>(i) + 1});
}

bool LevelBot::stepOpenWorld(double now) {
    GameplayScript_Handler* open = GameplayScript_Handler::gsh();
    if (!open) {
        finish(false, "mode 4 plays without the open world's controller");
        return false;
    }
    // Before the controller's start-up no level is chosen yet.
    LevelModel_Handler* model = open->returnLevelModelHandler();
    if (!model) {
        steer_.letGo();
        if (now - startTime_ > 1) {
            finish(false, "the open-world level has no level model");
            return false;
        }
        return true;
    }

    // Time up: take the revive offer; without a video to watch the spinner runs out.
    TimerScript* timer = model->timerScript.get();
    if (timer && shownNow(timer->rewardedAd.get())) {
        steer_.letGo();
        if (!reviveOffered_) tap(childNamed(childNamed(timer->rewardedAd.get(), "Card"), "ReviveButton"));
        reviveOffered_ = true;
        return true;
    }
    if (reviveOffered_ && timer && !timer->stopTimer) reviveOffered_ = false;

    // The loading screen and the cut scene: hands off; skip the cut scene once it allows.
    if (shownNow(open->loadingScreen.get())) {
        steer_.letGo();
        progressTime_ = now;
        return true;
    }
    if (shownNow(open->skipCutScene.get())) {
        steer_.letGo();
        tap(open->skipCutScene.get());
        progressTime_ = now;
        return true;
    }
    if (shownNow(model->cutSceneCamera.get())) {
        steer_.letGo();
        progressTime_ = now;
        return true;
    }
    // Read the objective, then go.
    if (shownNow(open->objDialoug.get())) {
        steer_.letGo();
        if (!objectiveRead_) {
            out_ << "  objective: " << (open->objText ? open->objText->text : std::string()) << "\n";
            objectiveRead_ = true;
        }
        tap(childNamed(open->objDialoug.get(), "CloseButton"));
        progressTime_ = now;
        return true;
    }
    if (shownNow(open->pauseScreen.get())) {
        steer_.letGo();
        tap(childNamed(open->pauseScreen.get(), "ResumeButton"));
        return true;
    }

    OpenWorldStart* start = model->object().getComponent<OpenWorldStart>();
    const Object* goal = start ? start->routeTarget.get() : nullptr;
    if (!goal) {
        finish(false, "the open-world level has no goal to drive to");
        return false;
    }
    if (now - progressTime_ > stuckSeconds) {
        VehicleController* v = drivenVehicle(engine_);
        std::string away = v ? ", " +
                                   std::to_string(static_cast<int>(
                                       groundDistance(v->object().position(), goal->position()))) +
                                   " m from the goal"
                             : "";
        finish(false, "did not reach the goal" + away + " within " +
                          std::to_string(static_cast<int>(stuckSeconds)) + " s");
        return false;
    }
    VehicleController* vehicle = drivenVehicle(engine_);
    if (!drivable(vehicle)) {
        // A zone has the tractor: hands off until it is given back.
        steer_.letGo();
        return true;
    }
    if (steer_.drive(*vehicle, goal->position()) <= 1.5f) steer_.letGo();
    return true;
}

}  // namespace furrow
