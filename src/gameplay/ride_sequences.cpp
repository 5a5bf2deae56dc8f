/*
 * Swaps the player between farmer, tractor, tools and seed shop behind a faded screen. A public
 * call does what must happen at once and, where the change has to wait, hands a coroutine to the
 * controller's startSequence, which finishes the job after a timed delay. The registry is fetched
 * again after such a wait, and the player manager and level script are looked up afresh through
 * it. Absent panels, buttons and tractor parts are skipped, while those two go through require.
 * The coroutines reach their members through this object, so it must outlive every sequence it has
 * started.
 */
#include "gameplay/ride_sequences.h"

#include "game_core/game_controller.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/gameplay_services.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "world/instruction_manager_crop_mode.h"
#include "world/level_meta.h"
#include "world/player_manager.h"
#include "world/tools_handler.h"
#include "world/ui_fader.h"

namespace furrow {

namespace {
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

void fade(Game_Controller& gc, UIFader::FADE dir, float duration) {
    if (UIFader* f = gc.ref_UIFader.get()) f->Fade(dir, duration, 0);
}

PlayerManager& players(Game_Controller& gc) {
    return require(gc.ref_PlayerManager.get(), "the player manager");
}

LevelMeta& level(Game_Controller& gc) {
    return require(gc.ref_LevelMeta.get(), "the level script");
}

void showInstruction(Game_Controller& gc, int dialogue) {
    if (InstructionManager_CropMode* panel = gc.ref_InstructionManager_CropMode.get())
        panel->ShowInstructionText(dialogue, dialogue);
}

RigidBody* bodyOf(Object* tractor) {
    return tractor ? tractor->getComponent<RigidBody>() : nullptr;
}

// The tool zone froze the tractor and put its pedals away; both come back with the tool.
void setDrivable(PlayerManager& pm, Object* tractor) {
    // A kinematic body ignores forces, so the tractor cannot drive until this is cleared. Without
    // a tractor only the controls are shown.
    if (RigidBody* b = bodyOf(tractor)) b->isKinematic = false;
    if (auto* v = tractor ? tractor->getComponent<VehicleController>() : nullptr) v->setEnabled(true);
    show(pm.tractorControls, true);
}

void setDrag(Object* tractor, float drag) {
    if (RigidBody* b = bodyOf(tractor)) b->drag = drag;
}

ToolsHandler* toolsOf(Object* tractor) {
    return tractor ? tractor->getComponent<ToolsHandler>() : nullptr;
}
}  // namespace

void RideSequences::ride() {
    gpm_.playButtonSound();
    fade(services_.registry(), UIFader::FADE::FadeOut, 1);
    show(gpm_.rideTractorBtn, false);
    gpm_.startSequence(rideSequence());
}

Task RideSequences::rideSequence() {
    // As long as the fade that ride() started, so the swap below happens once the screen is dark.
    co_await Seconds{1};
    Game_Controller& gc = services_.registry();
    fade(gc, UIFader::FADE::FadeIn, 1);
    PlayerManager& pm = players(gc);
    pm.InitilizeTractor(pm.currentTractor.get());
    pm.RideTractor();
    level(gc).UpdateLevelCheckpoint();
    showInstruction(gc, 1);
}

void RideSequences::dismount() {
    gpm_.playButtonSound();
    Game_Controller& gc = services_.registry();
    fade(gc, UIFader::FADE::FadeOut, 1);
    show(gpm_.dismountTractorBtn, false);
    PlayerManager& pm = players(gc);
    // The spot is stored now and read by dismountSequence() a second later. A tractor without a
    // ToolsHandler leaves tpPos at its earlier value.
    if (ToolsHandler* t = toolsOf(pm.currentTractor.get())) pm.tpPos = t->farmerRespawnPos;
    gpm_.startSequence(dismountSequence());
}

Task RideSequences::dismountSequence() {
    co_await Seconds{1};
    Game_Controller& gc = services_.registry();
    fade(gc, UIFader::FADE::FadeIn, 1);
    PlayerManager& pm = players(gc);
    pm.InitilizeFarmer(pm.tpPos.get());
    pm.InitilizeIdleTractor(pm.currentTractor.get());
}

void RideSequences::resetVehicle() {
    gpm_.playButtonSound();
    VehicleController* vehicle = gpm_.engine().findFirst<VehicleController>();
    Ref<Object> btn = gpm_.resetBtn;
    Button* button = btn ? btn->getComponent<Button>() : nullptr;
    // Locked even when no vehicle is found; the delayed call below unlocks it in both cases.
    if (button) button->interactable = false;
    if (vehicle) {
        Object& o = vehicle->object();
        Vec3 p = o.position();
        // Straight up by two units, so a tractor at height 1 goes to 3 with x and z kept. Its
        // rotation is not touched.
        o.setPosition({p.x, p.y + 2, p.z});
    }
    // Real time, so that the lock also lifts while the game is paused.
    gpm_.callLater(Clock::Real, 0.5f, [btn] {
        // The lambda holds the Ref and looks the button up again, because the object may be gone
        // half a second later.
        if (Object* o = btn.get())
            if (Button* b = o->getComponent<Button>()) b->interactable = true;
    });
}

void RideSequences::attachPressed() {
    gpm_.playButtonSound();
    attachOrDetach(1);
    show(gpm_.attachToolBtn, false);
}

void RideSequences::releasePressed() {
    gpm_.playButtonSound();
    attachOrDetach(0);
    show(gpm_.releaseToolBtn, false);
}

void RideSequences::attachOrDetach(int status) {
    fade(services_.registry(), UIFader::FADE::FadeOut, 1);
    gpm_.ShowControls();
    if (status == 1)
        enableTool();
    else if (status == 0)
        disableTool();
}

void RideSequences::enableTool() {
    // A fade-out has already begun when attachOrDetach() is the caller; this one darkens the
    // screen for a direct call too.
    fade(services_.registry(), UIFader::FADE::FadeOut, 1);
    gpm_.startSequence(attachSequence());
}

Task RideSequences::attachSequence() {
    // Held as a Ref across the wait, so the tractor that lost its old tools is the one that gets
    // the new one. If it is gone by then, the helpers below receive null and skip it.
    Ref<Object> tractor = players(services_.registry()).currentTractor;
    if (ToolsHandler* t = toolsOf(tractor.get())) t->DisableAllTools();
    co_await Seconds{1};
    Game_Controller& gc = services_.registry();
    fade(gc, UIFader::FADE::FadeIn, 2);
    setDrivable(players(gc), tractor.get());
    // toolNum is read after the wait, so a change made during that second still counts.
    if (ToolsHandler* t = toolsOf(tractor.get())) t->EnableTractorTool(gc.toolNum);
    showInstruction(gc, 1);
    level(gc).UpdateLevelCheckpoint();
}

// Unlike attaching, this has no wait: the tool is gone and the checkpoint updated before the call
// returns.
void RideSequences::disableTool() {
    Game_Controller& gc = services_.registry();
    Object* tractor = players(gc).currentTractor.get();
    fade(gc, UIFader::FADE::FadeIn, 2);
    setDrivable(players(gc), tractor);
    if (ToolsHandler* t = toolsOf(tractor)) t->DisableAllTools();
    showInstruction(gc, 3);
    level(gc).UpdateLevelCheckpoint();
}

void RideSequences::openShop() {
    Game_Controller& gc = services_.registry();
    fade(gc, UIFader::FADE::FadeOut, 1);
    // High drag brakes the tractor while the screen darkens. shopOpenSequence() lowers it to 1,
    // and buySeedSequence() to 0.01 when the player may drive again.
    setDrag(players(gc).currentTractor.get(), 5);
    show(players(gc).tractorControls, false);
    gpm_.startSequence(shopOpenSequence());
}

Task RideSequences::shopOpenSequence() {
    co_await Seconds{1};
    Game_Controller& gc = services_.registry();
    setDrag(players(gc).currentTractor.get(), 1);
    fade(gc, UIFader::FADE::FadeIn, 1);
    show(gpm_.shopPanel, true);
}

void RideSequences::buySeeds() {
    gpm_.playButtonSound();
    gpm_.startSequence(buySeedSequence());
}

Task RideSequences::buySeedSequence() {
    co_await Seconds{5.02f};
    Game_Controller& gc = services_.registry();
    PlayerManager& pm = players(gc);
    show(gpm_.shopPanel, false);
    show(pm.tractorControls, true);
    setDrag(pm.currentTractor.get(), 0.01f);
    showInstruction(gc, 1);
    LevelMeta& lm = level(gc);
    lm.UpdateLevelCheckpoint();
    // itemToLoad is read after UpdateLevelCheckpoint(), so it is the value that call leaves
    // behind.
    if (ToolsHandler* t = toolsOf(pm.currentTractor.get())) t->SetTractorAfterLoadingCrop(lm.itemToLoad);
}

void RideSequences::notEnoughCoins() {
    gpm_.startSequence(notEnoughCoinsSequence());
}

Task RideSequences::notEnoughCoinsSequence() {
    show(gpm_.notEnoughCoinsPanel, true);
    // Closing the panel by hand does not cancel this wait; the call after it then hides a panel
    // that is already hidden.
    co_await Seconds{3.5f};
    closeNotEnoughCoins();
}

void RideSequences::closeNotEnoughCoins() {
    show(gpm_.notEnoughCoinsPanel, false);
}

}  // namespace furrow
