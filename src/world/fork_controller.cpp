/*
 * Moves the fork and mast in fixedUpdate, on requests from Page Up and Page Down or from the
 * player manager's moveLifterUp and moveLifterDown flags. A pick-up runs from Load_UnloadCrop
 * through loadCrop into a timed sequence, which sets moveLifterUp and leaves the moving to
 * fixedUpdate. The mast joins in only while the fork is between the mast's top height and its own.
 */
#include "world/fork_controller.h"

#include <string>

#include "game_core/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/kits/chase_camera.h"
#include "platform/physics/rigid_body.h"
#include "world/player_manager.h"

namespace furrow {

namespace {
PlayerManager* playerManager(Engine& engine) {
    Game_Controller* gc = Game_Controller::of(engine);
    return gc ? gc->ref_PlayerManager.get() : nullptr;
}

void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}
}  // namespace

Vec3 stepTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float left = d.length();
    // Zero distance returns first because the line below divides by it. From y 0 to y 3 with a
    // step of 0.5 the result is y 0.5; from y 2.8 the remaining 0.2 is within the step, so it
    // lands exactly on 3.
    if (left == 0 || (maxStep >= 0 && left <= maxStep)) return to;
    return from + d / left * maxStep;
}

void ForkController::describe(ClassBuilder<ForkController>& c) {
    c.field("fork", &ForkController::fork)
        .field("mast", &ForkController::mast)
        .field("defaultCamDistance", &ForkController::defaultCamDistance)
        .field("defaultCamHeight", &ForkController::defaultCamHeight)
        .field("speedTranslate", &ForkController::speedTranslate)
        .field("maxY", &ForkController::maxY)
        .field("minY", &ForkController::minY)
        .field("maxYmast", &ForkController::maxYmast)
        .field("minYmast", &ForkController::minYmast)
        .field("loadedCrop", &ForkController::loadedCrop)
        .field("mastMoveTrue", &ForkController::mastMoveTrue)
        .method("loadCrop", &ForkController::loadCrop);
}

void ForkController::onEnable() {
    PlayerManager* pm = playerManager(engine());
    if (ChaseCamera* cam = pm ? pm->tractorCam.get() : nullptr) {
        cam->distance = defaultCamDistance;
        cam->height = defaultCamHeight;
    }
}

// Hiding a crop does not move the fork; only a status of true starts the lift, and it does so even
// when the index is out of range.
void ForkController::Load_UnloadCrop(int cropIndex, bool status) {
    if (cropIndex < 0 || static_cast<std::size_t>(cropIndex) >= loadedCrop.size()) {
        // A crop the fork has no look for: the lift still runs, nothing is shown.
        log().error("ForkController: no crop " + std::to_string(cropIndex) + " on the fork of " +
                    object().name());
    } else {
        show(loadedCrop[static_cast<std::size_t>(cropIndex)], status);
    }
    if (status) loadCrop();
}

void ForkController::loadCrop() {
    startSequence(liftAfterPickUp());
}

// The lifter is held still while the fork rises; the driving buttons stay where they
// are, as hiding them for the lift made every button blink off under the player's thumb.
Task ForkController::liftAfterPickUp() {
    PlayerManager* pm = playerManager(engine());
    if (pm) pm->moveLifterUp = true;
    // A kinematic body is not moved by forces or gravity, which keeps the lifter in place during
    // the lift.
    if (RigidBody* body = object().getComponent<RigidBody>()) body->isKinematic = true;
    co_await Seconds{4};
    // Looked up afresh, as the player manager or the body may have gone during the four seconds.
    pm = playerManager(engine());
    if (pm) pm->moveLifterUp = false;
    if (RigidBody* body = object().getComponent<RigidBody>()) body->isKinematic = false;
}

void ForkController::fixedUpdate() {
    Object* f = fork.get();
    if (!f) return;
    Object* m = mast.get();
    float s = speedTranslate * time().fixedDelta();
    float y = f->localPosition().y;
    // Together with the next line this is true only strictly between the two heights. With
    // maxYmast.y at 2 and maxY.y at 3, a fork at 2 gives false, 2.5 gives true and 3 gives false.
    // The height is read before any move, so both branches below use the same answer.
    mastMoveTrue = y >= maxYmast.y && y < maxY.y;
    if (y <= maxYmast.y) mastMoveTrue = false;

    const PlayerManager* pm = playerManager(engine());
    const Input& in = engine().input();
    if (in.key(Key::PageUp) || (pm && pm->moveLifterUp)) {
        f->setLocalPosition(stepTowards(f->localPosition(), maxY, s));
        if (mastMoveTrue && m) m->setLocalPosition(stepTowards(m->localPosition(), maxYmast, s));
    }
    // Not an else: when raising and lowering are both asked for, the fork steps up and then down
    // within the same fixed step.
    if (in.key(Key::PageDown) || (pm && pm->moveLifterDown)) {
        f->setLocalPosition(stepTowards(f->localPosition(), minY, s));
        if (mastMoveTrue && m) m->setLocalPosition(stepTowards(m->localPosition(), minYmast, s));
    }
}

}  // namespace furrow
