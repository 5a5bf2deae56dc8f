/*
 * Works one finger on the gas pedal of a tug-of-war level, a single decision per call. step()
 * finds the level through the game's registry, prints the outcome once a line reports one, then
 * looks the pedal up afresh and presses, keeps or lifts it. What must survive between frames, the
 * press, its start time and the pedal's path, stays in TugPlay's fields.
 */
#include "app/runner/autoplay_tug.h"

#include <cstdio>
#include <ostream>

#include "game_core/game_controller.h"
#include "gameplay/gameplay_screen.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/kits/pedal_control.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "world/level_end_tug_of_war.h"
#include "world/level_meta_tug_of_war.h"
#include "world/player_manager.h"

namespace furrow {

namespace {
std::string fixed1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The on-screen GAS among the shown driving controls.
PedalControl* gasPedal(const Object* controls) {
    if (!controls || !controls->activeInHierarchy()) return nullptr;
    for (std::size_t i = 0; i < controls->childCount(); ++i) {
        Object* c = controls->child(i);
        // The first child that resolves to Gas settles the search: while it refuses the pointer
        // the result is null, and later children are not tried.
        if (PedalControl* p = c->getComponent<PedalControl>(); p && p->resolvedControl() == DriveControl::Gas)
            return p->acceptsPointer() ? p : nullptr;
    }
    return nullptr;
}
}  // namespace

bool TugPlay::step(Engine& engine, std::ostream& out, double played) {
    Game_Controller* registry = Game_Controller::Instance();
    LevelMeta_TugOfWar* level = registry ? registry->ref_LevelMeta_TugOfWar.get() : nullptr;
    if (!level || !level->object().activeInHierarchy()) return false;
    PlayerManager* players = registry->ref_PlayerManager.get();

    // Comes before the pedal lookup, so the outcome is printed even when the controls are already
    // hidden.
    for (LevelEnd_TugOfWar* line : engine.findAll<LevelEnd_TugOfWar>())
        if ((line->gameWin || line->gameLost) && !decidedReported_) {
            decidedReported_ = true;
            out << "  " << fixed1(played) << " s  "
                << (line->gameWin ? "over our line" : "dragged over the rival's line") << std::endl;
        }

    // Nothing to press through the loading screen.
    std::optional<GameplayScreen> gm = gameplayScreen();
    bool loading = gm && gm->loadingPanel && gm->loadingPanel->activeInHierarchy();
    PedalControl* gas = loading ? nullptr : gasPedal(players ? players->tractorControls.get() : nullptr);
    if (!gas) {
        // The controls are hidden (setting up, or decided): the finger is off the pedal.
        if (holding_ && !gasPath_.empty()) engine.input().noteTouch(Touch::Release, gasPath_);
        holding_ = false;
        return true;
    }
    // Still not pulling half a second after the press: lift the finger and press again.
    double now = engine.time().realTime();
    // A press at 10.0 s is still left alone at 10.5 s. The first later call lifts it and returns;
    // the call after that presses again because holding_ is false.
    if (holding_ && !level->gamestarted && now - pressedAt_ > 0.5) {
        engine.input().noteTouch(Touch::Release, gasPath_);
        gas->pointerUp();
        holding_ = false;
        return true;
    }
    if (!holding_ || !gas->held()) {
        pressedAt_ = now;
        // The path is kept because the release may have to be sent when the pedal can no longer be
        // found.
        gasPath_ = gas->object().path();
        engine.input().noteTouch(Touch::Hold, gasPath_);
        gas->pointerDown();
        holding_ = true;
    }
    if (level->gamestarted && !pullReported_) {
        pullReported_ = true;
        RigidBody* b = level->playerBody();
        out << "  " << fixed1(played) << " s  GAS pressed, pulling"
            << (b ? " from x " + fixed1(b->object().position().x) : std::string()) << std::endl;
    }
    return true;
}

}  // namespace furrow
