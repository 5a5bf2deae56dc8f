/*
 * Makes the lifter the active vehicle when enabled, then checks on every update whether it still
 * is and switches the buttons to match. showControls acts only when the answer changes, with
 * shown_ holding the last one, and putAway_ carries the hidden objects from one switch to the
 * next.
 */
#include "world/fork_lifter_handover.h"

#include "game_core/game_controller.h"
#include "platform/core/object.h"
#include "platform/kits/vehicle_controller.h"
#include "world/player_manager.h"

namespace furrow {

namespace {
PlayerManager* playerManager(Engine& engine) {
    Game_Controller* gc = Game_Controller::of(engine);
    return gc ? gc->ref_PlayerManager.get() : nullptr;
}
}  // namespace

bool ForkLifterHandover::driven() const {
    const VehicleController* v = object().getComponent<VehicleController>();
    return v && v->isActiveVehicle();
}

void ForkLifterHandover::showControls(bool on) {
    if (on == shown_) return;
    shown_ = on;
    if (Object* c = controls.get()) c->setActive(on);
    if (on) {
        putAway_.clear();
        for (const Ref<Object>& o : hiddenWhileDriven)
            if (Object* p = o.get(); p && p->activeSelf()) {
                p->setActive(false);
                putAway_.push_back(o);
            }
    } else {
        for (const Ref<Object>& o : putAway_)
            if (Object* p = o.get()) p->setActive(true);
        putAway_.clear();
    }
}

void ForkLifterHandover::onEnable() {
    if (VehicleController* v = object().getComponent<VehicleController>(); v && v->enabled()) v->makeActive();
    if (PlayerManager* pm = playerManager(engine())) pm->MiniMapTargetChange(&object());
    // Switched off directly because showControls(false) returns at once when shown_ is already
    // false, which would leave buttons the scene had active on screen.
    if (Object* c = controls.get()) c->setActive(false);
    shown_ = false;
    showControls(driven());
}

void ForkLifterHandover::update() {
    showControls(driven());
}

// Brings the hidden objects back if the lifter is disabled while still being driven.
void ForkLifterHandover::onDisable() {
    showControls(false);
}

}  // namespace furrow
