#include "world/fork_lifter_handover.h"

#include "gameplay/game_controller.h"
#include "platform/core/object.h"
#include "platform/kits/vehicle_controller.h"
#include "world/player_manager.h"

namespace furrow {

namespace {
PlayerManager* playerManager() {
    Game_Controller* gc = Game_Controller::Instance();
    return gc ? gc->ref_PlayerManager.get() : nullptr;
}
}  // namespace

bool ForkLifterHandover::driven() const {
    const VehicleController* v = object().getComponent<VehicleController>();
    return v && v->isActiveVehicle();
}

void ForkLifterHandover::onEnable() {
    if (VehicleController* v = object().getComponent<VehicleController>(); v && v->enabled()) v->makeActive();
    if (PlayerManager* pm = playerManager()) pm->MiniMapTargetChange(&object());
    if (Object* c = controls.get()) c->setActive(driven());
}

void ForkLifterHandover::update() {
    Object* c = controls.get();
    if (c && c->activeSelf() != driven()) c->setActive(driven());
}

void ForkLifterHandover::onDisable() {
    if (Object* c = controls.get()) c->setActive(false);
}

}  // namespace furrow
