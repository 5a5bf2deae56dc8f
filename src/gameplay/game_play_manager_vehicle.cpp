// The gameplay controller's ride, dismount, tool, reset and seed-shop sequences.
// Each darkens the screen, swaps what the player controls or what the tractor
// carries while it is dark, and brightens it again.

#include "gameplay/game_controller.h"
#include "gameplay/game_play_manager.h"
#include "platform/engine/engine.h"
#include "platform/core/object.h"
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
// An empty reference is skipped, so a button or panel the scene does not provide costs nothing but
// its own display.
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

Game_Controller& registry() {
    return require(Game_Controller::Instance(), "the Game_Controller registry");
}

// Without a fader nothing darkens, yet the sequences still keep their waits and swap what they
// have to swap.
void fade(UIFader::FADE dir, float duration) {
    if (UIFader* f = registry().ref_UIFader.get()) f->Fade(dir, duration, 0);
}

PlayerManager& players() {
    return require(registry().ref_PlayerManager.get(), "the player manager");
}

LevelMeta& level() {
    return require(registry().ref_LevelMeta.get(), "the level script");
}

// The same number goes in as both arguments, so each call names a single dialogue.
void showInstruction(int dialogue) {
    if (InstructionManager_CropMode* panel = registry().ref_InstructionManager_CropMode.get())
        panel->ShowInstructionText(dialogue, dialogue);
}

// A null tractor gives a null body, which lets setDrivable and setDrag be called before any
// tractor has been chosen.
RigidBody* bodyOf(Object* tractor) {
    return tractor ? tractor->getComponent<RigidBody>() : nullptr;
}

// The tool zone froze the tractor and put its pedals away; both come back with the tool.
void setDrivable(PlayerManager& pm, Object* tractor) {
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

void GamePlayManager::describeVehicle(ClassBuilder<GamePlayManager>& c) {
    c.field("resetBtn", &GamePlayManager::resetBtn)
        .field("rideTractorBtn", &GamePlayManager::rideTractorBtn)
        .field("dismountTractorBtn", &GamePlayManager::dismountTractorBtn)
        .field("attachToolBtn", &GamePlayManager::attachToolBtn)
        .field("releaseToolBtn", &GamePlayManager::releaseToolBtn)
        .field("shopPanel", &GamePlayManager::shopPanel)
        .field("notEnoughCoinsPanel", &GamePlayManager::notEnoughCoinsPanel)
        .method("RideTractor", &GamePlayManager::RideTractor)
        .method("DismountTractor", &GamePlayManager::DismountTractor)
        .method("ResetCurrentVehicle", &GamePlayManager::ResetCurrentVehicle)
        .method("PlayAttachAnim", &GamePlayManager::PlayAttachAnim)
        .method("PlayDettachAnim", &GamePlayManager::PlayDettachAnim)
        .method("AttachDettachTool", &GamePlayManager::AttachDettachTool)
        .method("EnableTool", &GamePlayManager::EnableTool)
        .method("DisableTool", &GamePlayManager::DisableTool)
        .method("OpenShopPanel", &GamePlayManager::OpenShopPanel)
        .method("BuySeedBtnClicked", &GamePlayManager::BuySeedBtnClicked)
        .method("NotEnoughCoins", &GamePlayManager::NotEnoughCoins)
        .method("DisableNotEnoughPanel", &GamePlayManager::DisableNotEnoughPanel);
}

// The button is hidden at once, so it cannot start a second ride during the second that
// rideSequence waits.
void GamePlayManager::RideTractor() {
    playButtonSound();
    fade(UIFader::FADE::FadeOut, 1);
    show(rideTractorBtn, false);
    startSequence(rideSequence());
}

Task GamePlayManager::rideSequence() {
    // The wait equals the one-second fade-out begun in RideTractor; change one and the other must
    // follow, or the swap happens in view.
    co_await Seconds{1};
    fade(UIFader::FADE::FadeIn, 1);
    PlayerManager& pm = players();
    // The current tractor is set up first and ridden second, and only then does the level move on
    // to its next checkpoint.
    pm.InitilizeTractor(pm.currentTractor.get());
    pm.RideTractor();
    level().UpdateLevelCheckpoint();
    showInstruction(1);
}

void GamePlayManager::DismountTractor() {
    playButtonSound();
    fade(UIFader::FADE::FadeOut, 1);
    show(dismountTractorBtn, false);
    PlayerManager& pm = players();
    // The farmer's return point is stored before the wait, because dismountSequence reads tpPos a
    // second later. A tractor without a ToolsHandler leaves tpPos as it was.
    if (ToolsHandler* t = toolsOf(pm.currentTractor.get())) pm.tpPos = t->farmerRespawnPos;
    startSequence(dismountSequence());
}

Task GamePlayManager::dismountSequence() {
    co_await Seconds{1};
    fade(UIFader::FADE::FadeIn, 1);
    PlayerManager& pm = players();
    pm.InitilizeFarmer(pm.tpPos.get());
    pm.InitilizeIdleTractor(pm.currentTractor.get());
}

// Lifts the first VehicleController the engine finds, which is not looked up through the player
// manager, and locks the button for half a second so that quick presses cannot stack the lifts.
void GamePlayManager::ResetCurrentVehicle() {
    playButtonSound();
    VehicleController* vehicle = engine().findFirst<VehicleController>();
    Button* button = resetBtn ? resetBtn->getComponent<Button>() : nullptr;
    if (button) button->interactable = false;
    if (vehicle) {
        Object& o = vehicle->object();
        Vec3 p = o.position();
        // Only the height changes: a vehicle at y 0.5 goes to 2.5 and keeps its x and z.
        o.setPosition({p.x, p.y + 2, p.z});
    }
    // Real time, so that the lock also lifts while the game is paused.
    Ref<Object> btn = resetBtn;
    // The callback holds the reference and looks the button up again when it runs, so no raw
    // Button pointer is kept across the delay.
    callLater(Clock::Real, 0.5f, [btn] {
        if (Object* o = btn.get())
            if (Button* b = o->getComponent<Button>()) b->interactable = true;
    });
}

void GamePlayManager::PlayAttachAnim() {
    playButtonSound();
    AttachDettachTool(1);
    show(attachToolBtn, false);
}

void GamePlayManager::PlayDettachAnim() {
    playButtonSound();
    AttachDettachTool(0);
    show(releaseToolBtn, false);
}

// Status 1 attaches and 0 releases. The controls are shown before either branch runs.
void GamePlayManager::AttachDettachTool(int status) {
    fade(UIFader::FADE::FadeOut, 1);
    ShowControls();
    if (status == 1)
        EnableTool();
    else if (status == 0)
        DisableTool();
}

// Also bound under its own name, so it starts the fade-out itself instead of relying on
// AttachDettachTool.
void GamePlayManager::EnableTool() {
    fade(UIFader::FADE::FadeOut, 1);
    startSequence(attachSequence());
}

Task GamePlayManager::attachSequence() {
    // The tractor is remembered before the wait, so the one that had its tools cleared is also the
    // one that gets the new tool, even if currentTractor changes meanwhile.
    Ref<Object> tractor = players().currentTractor;
    if (ToolsHandler* t = toolsOf(tractor.get())) t->DisableAllTools();
    co_await Seconds{1};
    fade(UIFader::FADE::FadeIn, 2);
    setDrivable(players(), tractor.get());
    // toolNum is read after the wait, so the value it holds at this moment decides which tool
    // appears.
    if (ToolsHandler* t = toolsOf(tractor.get())) t->EnableTractorTool(registry().toolNum);
    showInstruction(1);
    level().UpdateLevelCheckpoint();
}

// Works in a single call, without a sequence: the tractor becomes drivable, its tools go off, and
// dialogue 3 is shown instead of the 1 used for attaching.
void GamePlayManager::DisableTool() {
    Object* tractor = players().currentTractor.get();
    fade(UIFader::FADE::FadeIn, 2);
    setDrivable(players(), tractor);
    if (ToolsHandler* t = toolsOf(tractor)) t->DisableAllTools();
    showInstruction(3);
    level().UpdateLevelCheckpoint();
}

void GamePlayManager::OpenShopPanel() {
    fade(UIFader::FADE::FadeOut, 1);
    // The drag goes through three values: 5 slows the tractor while the screen darkens,
    // shopOpenSequence sets 1 when the panel opens, and buySeedSequence ends with 0.01 for driving
    // on.
    setDrag(players().currentTractor.get(), 5);
    // The pedals stay hidden while the shop is open; buySeedSequence brings them back.
    show(players().tractorControls, false);
    startSequence(shopOpenSequence());
}

Task GamePlayManager::shopOpenSequence() {
    co_await Seconds{1};
    setDrag(players().currentTractor.get(), 1);
    fade(UIFader::FADE::FadeIn, 1);
    show(shopPanel, true);
}

void GamePlayManager::BuySeedBtnClicked() {
    playButtonSound();
    startSequence(buySeedSequence());
}

Task GamePlayManager::buySeedSequence() {
    // The shop panel stays up during this wait, and everything below then happens in one go.
    co_await Seconds{5.02f};
    PlayerManager& pm = players();
    show(shopPanel, false);
    show(pm.tractorControls, true);
    setDrag(pm.currentTractor.get(), 0.01f);
    showInstruction(1);
    LevelMeta& lm = level();
    lm.UpdateLevelCheckpoint();
    // itemToLoad is read after UpdateLevelCheckpoint, so a value changed by that call is the one
    // loaded.
    if (ToolsHandler* t = toolsOf(pm.currentTractor.get())) t->SetTractorAfterLoadingCrop(lm.itemToLoad);
}

void GamePlayManager::NotEnoughCoins() {
    startSequence(notEnoughCoinsSequence());
}

// The panel closes by itself after 3.5 seconds; DisableNotEnoughPanel is also bound, so it can be
// closed sooner, and hiding it twice does no harm.
Task GamePlayManager::notEnoughCoinsSequence() {
    show(notEnoughCoinsPanel, true);
    co_await Seconds{3.5f};
    DisableNotEnoughPanel();
}

void GamePlayManager::DisableNotEnoughPanel() {
    show(notEnoughCoinsPanel, false);
}

}  // namespace furrow
