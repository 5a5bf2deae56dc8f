/*
 * Switches play between two avatars by toggling objects, cameras and controls and by moving the
 * chosen avatar to a marker's pose. awake turns the saved index into currentTractor, which the
 * tractor methods depend on, so it has to run first. Control of the view and drivability are
 * separate: InitilizeFarmer and InitilizeTractor switch the view, while InitilizeIdleTractor and
 * RideTractor switch the tractor's body, vehicle and tools between parked and drivable.
 * AfterCropLoaded combines the two, and the minimap marker follows through a delayed sequence.
 */
#include "world/player_manager.h"

#include <algorithm>
#include <string>

#include "game_core/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"
#include "world/level_meta.h"
#include "world/tools_handler.h"

namespace furrow {

namespace {
// Store keys: after a rename, values saved under the old name are no longer found.
constexpr const char* kCurrentSelectedPlayer = "currentSelectedPlayer";
constexpr const char* kCurrentPlayerType = "currentPlayerType";
constexpr const char* kCurrentMode = "CurrentMode";

void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}
// The reference is to the camera component, so the object carrying it is switched.
void show(const Ref<ChaseCamera>& cam, bool on) {
    if (ChaseCamera* c = cam.get()) c->object().setActive(on);
}

// A pose copies the marker's world position and rotation.
void placeAt(Object* what, Object* pose) {
    // A null pose leaves the object where it stands; AfterCropLoaded relies on this when there is
    // no level.
    if (what && pose && what != pose) what->setPose(pose->position(), pose->rotation());
}
}  // namespace

void PlayerManager::describe(ClassBuilder<PlayerManager>& c) {
    c.field("tpCharacter", &PlayerManager::tpCharacter)
        .field("allTractors", &PlayerManager::allTractors)
        .field("currentTractor", &PlayerManager::currentTractor)
        .field("miniMapPlayerIndicator", &PlayerManager::miniMapPlayerIndicator)
        .field("tpControls", &PlayerManager::tpControls)
        .field("tractorControls", &PlayerManager::tractorControls)
        .field("forkLifterControls", &PlayerManager::forkLifterControls)
        .field("tpCam", &PlayerManager::tpCam)
        .field("tractorCam", &PlayerManager::tractorCam)
        .field("tpPos", &PlayerManager::tpPos)
        .field("tractorPos", &PlayerManager::tractorPos)
        .field("moveLifterUp", &PlayerManager::moveLifterUp)
        .field("moveLifterDown", &PlayerManager::moveLifterDown)
        .method("InitilizeFarmer", &PlayerManager::InitilizeFarmer)
        .method("InitilizeIdleTractor", &PlayerManager::InitilizeIdleTractor)
        .method("RideTractor", &PlayerManager::RideTractor)
        .method("InitilizeTractor", &PlayerManager::InitilizeTractor)
        .method("InitilizeForkLifter", &PlayerManager::InitilizeForkLifter)
        .method("DestroyForkLifter", &PlayerManager::DestroyForkLifter)
        .method("LiftForkUp", &PlayerManager::LiftForkUp)
        .method("LetForkDown", &PlayerManager::LetForkDown)
        .method("AfterCropLoaded", &PlayerManager::AfterCropLoaded)
        .method("AfterOrderCompletion", &PlayerManager::AfterOrderCompletion)
        .method("MiniMapTargetChange", &PlayerManager::MiniMapTargetChange);
}

void PlayerManager::awake() {
    if (Game_Controller* gc = Game_Controller::of(engine())) gc->ref_PlayerManager = this;
    int index = engine().store().getInt(kCurrentSelectedPlayer, 0);
    // With four tractors, 0 to 3 pass, while 4 or -1 is logged and becomes 0.
    if (index < 0 || static_cast<std::size_t>(index) >= allTractors.size()) {
        log().error("PlayerManager: saved tractor " + std::to_string(index) + " is outside the " +
                    std::to_string(allTractors.size()) + " tractors; using tractor 0");
        index = 0;
    }
    // An empty list also ends up at index 0, so it needs its own test before the access;
    // currentTractor is then null.
    currentTractor = allTractors.empty() ? nullptr : allTractors[static_cast<std::size_t>(index)];
}

// Looked up on each call, so the result follows currentTractor; null when there is no tractor or
// it has no such component.
ToolsHandler* PlayerManager::tools() const {
    Object* t = currentTractor.get();
    return t ? t->getComponent<ToolsHandler>() : nullptr;
}

VehicleController* PlayerManager::vehicle() const {
    Object* t = currentTractor.get();
    return t ? t->getComponent<VehicleController>() : nullptr;
}

// The tractor itself stays as it is in the world; just its camera and controls go off.
void PlayerManager::InitilizeFarmer(Object* pos) {
    engine().store().setInt(kCurrentPlayerType, 0);
    show(tpCharacter, true);
    placeAt(tpCharacter.get(), pos);
    show(tpCam, true);
    show(tpControls, true);
    show(tractorCam, false);
    show(tractorControls, false);
    MiniMapTargetChange(tpCharacter.get());
}

// Parks the tractor without touching the camera, controls or saved player type. RideTractor
// reverses the three settings at the end.
void PlayerManager::InitilizeIdleTractor(Object* pos) {
    Object* tractor = currentTractor.get();
    if (!tractor) return;
    tractor->setActive(true);
    placeAt(tractor, pos);
    // A kinematic body is not moved by forces or gravity, so the tractor keeps the pose it was
    // given.
    if (auto* body = tractor->getComponent<RigidBody>()) body->isKinematic = true;
    if (VehicleController* v = vehicle()) v->setEnabled(false);
    if (ToolsHandler* t = tools()) t->SetIdleTractor(true);
}

// Makes the tractor drivable where it stands, without changing the camera or controls. The farmer
// is hidden even when there is no tractor.
void PlayerManager::RideTractor() {
    show(tpCharacter, false);
    Object* tractor = currentTractor.get();
    if (!tractor) return;
    if (auto* body = tractor->getComponent<RigidBody>()) body->isKinematic = false;
    if (VehicleController* v = vehicle()) v->setEnabled(true);
    if (ToolsHandler* t = tools()) t->SetIdleTractor(false);
}

// Does not undo parking or hide the farmer: a tractor parked by InitilizeIdleTractor needs
// RideTractor as well.
void PlayerManager::InitilizeTractor(Object* pos) {
    engine().store().setInt(kCurrentPlayerType, 1);
    show(currentTractor, true);
    placeAt(currentTractor.get(), pos);
    show(tractorCam, true);
    show(tractorControls, true);
    show(tpCam, false);
    show(tpControls, false);
    MiniMapTargetChange(currentTractor.get());
}

// Places a tractor given by the caller and leaves currentTractor, the camera and the controls
// alone.
void PlayerManager::InitilizeRandomTractor(Object* tractor, Object* pos) {
    if (!tractor) return;
    tractor->setActive(true);
    placeAt(tractor, pos);
}

// The fork lifter is a fixed object of its level.
void PlayerManager::InitilizeForkLifter(Object*) {}
void PlayerManager::DestroyForkLifter() {}

// Just stores the flag. It is independent of moveLifterDown, so both can be true at once.
void PlayerManager::LiftForkUp(bool status) {
    moveLifterUp = status;
}

void PlayerManager::LetForkDown(bool status) {
    moveLifterDown = status;
}

void PlayerManager::AfterCropLoaded() {
    // Comes before the mode test, so in Mode_4 the tractor still becomes drivable but is not moved
    // or given a crop.
    RideTractor();
    Game_Controller* gc = Game_Controller::of(engine());
    if (gc && gc->Mode == ModeType::Mode_4) return;
    LevelMeta* level = gc ? gc->ref_LevelMeta.get() : nullptr;
    InitilizeTractor(level ? level->tractorSpawnPosToLoad.get() : nullptr);
    // Mode n loads crop n - 1; a damaged negative mode names no crop, without wrapping.
    int mode = std::max(engine().store().getInt(kCurrentMode, 0), 0);
    // Mode 3 passes 1 less, 2; a saved -5 is first raised to 0 and passes -1, just as mode 0 does.
    if (ToolsHandler* t = tools()) t->SetTractorAfterLoadingCrop(mode - 1);
}

// Hides the load objects but keeps them in the list, so they can be shown again.
void PlayerManager::AfterOrderCompletion() {
    if (ToolsHandler* t = tools())
        for (const Ref<Object>& load : t->trollyItemLoaded) show(load, false);
}

void PlayerManager::MiniMapTargetChange(Object* parentToBe) {
    if (!miniMapPlayerIndicator || !parentToBe) return;
    startSequence(miniMapTargetChange(parentToBe));
}

// Takes the reference by value because the sequence outlives the call that started it. If two
// calls overlap, the later parent stays, since the steps after the wait reset just the local pose.
Task PlayerManager::miniMapTargetChange(Ref<Object> parentToBe) {
    if (Object* marker = miniMapPlayerIndicator.get()) marker->setParent(parentToBe.get(), true);
    co_await Seconds{0.5};
    // Fetched again because the marker or its parent may have gone during the half second.
    Object* marker = miniMapPlayerIndicator.get();
    if (!marker || !parentToBe) co_return;
    marker->setLocalPosition({0, 1, 0});
    marker->setLocalRotation(Quat{});
}

}  // namespace furrow
