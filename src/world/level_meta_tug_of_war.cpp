/*
 * Stages a tug of war in timed steps and switches both vehicles between held, pulling and stopped.
 * start() publishes the script and launches LoadLevelMeta, which places the tractors, ties the
 * chain, freezes both bodies while it is laid, then arms the level. A Gas press reaches
 * AfterGameStart through tugOfWarPedalPressed and starts the pull; the line zones later call
 * IncreaseDrag and SetKinematic. The coroutine is still running when the pull may begin, so armed_
 * and gamestarted coordinate the two.
 */
#include "world/level_meta_tug_of_war.h"

#include "game_core/game_controller.h"
#include "game_core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/rope.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/rigid_body.h"
#include "world/kept_instance.h"
#include "world/player_manager.h"
#include "world/tools_handler.h"

namespace furrow {

namespace {
// Drag for the phases of a match: free during the pull, line once a zone is crossed, held while
// waiting for GAS.
constexpr float kFreeDrag = 0.01f;
constexpr float kLineDrag = 5;
constexpr float kHeldDrag = 20;

void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

RigidBody* bodyOf(Object* o) {
    return o ? o->getComponent<RigidBody>() : nullptr;
}

void setDrag(RigidBody* b, float drag) {
    if (b) b->drag = drag;
}

}  // namespace

void LevelMeta_TugOfWar::describe(ClassBuilder<LevelMeta_TugOfWar>& c) {
    c.field("playerTractorPos", &LevelMeta_TugOfWar::playerTractorPos)
        .field("playerJoint", &LevelMeta_TugOfWar::playerJoint)
        .field("playerTorque", &LevelMeta_TugOfWar::playerTorque)
        .field("opponentTractor", &LevelMeta_TugOfWar::opponentTractor)
        .field("opponentPos", &LevelMeta_TugOfWar::opponentPos)
        .field("opponwntTorque", &LevelMeta_TugOfWar::opponwntTorque)
        .field("connectingChain", &LevelMeta_TugOfWar::connectingChain)
        .field("rotateEnv", &LevelMeta_TugOfWar::rotateEnv)
        .field("envPos", &LevelMeta_TugOfWar::envPos)
        .field("envRot", &LevelMeta_TugOfWar::envRot)
        .field("envItemsToDisable", &LevelMeta_TugOfWar::envItemsToDisable)
        .field("isTimeOn", &LevelMeta_TugOfWar::isTimeOn)
        .field("timeAlotedPerLevel", &LevelMeta_TugOfWar::timeAlotedPerLevel)
        .field("instruction", &LevelMeta_TugOfWar::instruction)
        .field("pullingInstruction", &LevelMeta_TugOfWar::pullingInstruction)
        .field("wonInstruction", &LevelMeta_TugOfWar::wonInstruction)
        .field("lostInstruction", &LevelMeta_TugOfWar::lostInstruction)
        .field("hiddenControls", &LevelMeta_TugOfWar::hiddenControls)
        .field("gamestarted", &LevelMeta_TugOfWar::gamestarted)
        .field("currentTractor", &LevelMeta_TugOfWar::currentTractor)
        .method("SetKinematic", &LevelMeta_TugOfWar::SetKinematic)
        .method("SetNonKinematic", &LevelMeta_TugOfWar::SetNonKinematic)
        .method("IncreaseDrag", &LevelMeta_TugOfWar::IncreaseDrag)
        .method("AfterGameStart", &LevelMeta_TugOfWar::AfterGameStart);
}

Game_Controller* LevelMeta_TugOfWar::registry() {
    if (!registry_) registry_ = Game_Controller::of(engine());
    return registry_.get();
}

// Bodies and vehicles are looked up anew at each call and may be null, so callers test the result.
RigidBody* LevelMeta_TugOfWar::playerBody() const {
    return bodyOf(currentTractor.get());
}
RigidBody* LevelMeta_TugOfWar::opponentBody() const {
    return bodyOf(opponentTractor.get());
}
VehicleController* LevelMeta_TugOfWar::playerVehicle() const {
    return currentTractor ? currentTractor->getComponent<VehicleController>() : nullptr;
}
VehicleController* LevelMeta_TugOfWar::opponentVehicle() const {
    return opponentTractor ? opponentTractor->getComponent<VehicleController>() : nullptr;
}

void LevelMeta_TugOfWar::start() {
    Game_Controller& gc = require(registry(), "the Game_Controller registry");
    gc.ref_LevelMeta_TugOfWar = this;
    if (rotateEnv) arrangeEnvironment();
    if (LevelHost* h = host()) h->setLevelTime(timeAlotedPerLevel);
    // Taken before the sequence starts, because LoadLevelMeta and the player lookups work on this
    // reference.
    if (PlayerManager* pm = gc.ref_PlayerManager.get()) currentTractor = pm->currentTractor;
    startSequence(LoadLevelMeta());
}

// This level is played in the copy of the world, moved and turned to suit it.
void LevelMeta_TugOfWar::arrangeEnvironment() {
    LevelHost* h = host();
    // Without a host nothing is rearranged, and the listed items stay visible too.
    if (!h) return;
    if (Object* world = h->world()) world->setActive(false);
    if (Object* copy = h->worldCopy()) {
        copy->setActive(true);
        copy->setPose(envPos, envRot);
    }
    for (auto& item : envItemsToDisable) show(item, false);
}

Task LevelMeta_TugOfWar::LoadLevelMeta() {
    Game_Controller& gc = require(registry(), "the Game_Controller registry");
    PlayerManager& pm = require(gc.ref_PlayerManager.get(), "the player manager");
    pm.InitilizeTractor(playerTractorPos.get());
    co_await RealSeconds{0.2f};

    Object* tractor = currentTractor.get();
    // Tied while the hook is yet to be switched on further down, so it already has its body by
    // then.
    if (FixedJoint* hook = playerJoint.get()) hook->connectedBody = playerBody();
    if (Rope* chain = connectingChain.get(); chain && tractor) {
        // The chain ends where the hook sits on the tractor.
        Vec3 anchor =
            tractor->rotation().inverse() *
            ((playerJoint ? playerJoint->object().position() : tractor->position()) - tractor->position());
        // The anchor is the hook's offset in the tractor's own axes, hence the inverse rotation.
        // For a tractor at (10, 0, 0) turned 180 degrees about Y and a hook at (10, 0, 3), the
        // offset (0, 0, 3) becomes (0, 0, -3). Without a joint the offset is zero and the chain
        // ends at the tractor's origin.
        chain->attachEnd(playerBody(), anchor);
    }
    if (ToolsHandler* tools = pm.tools())
        if (VehicleController* v = playerVehicle()) v->setCenterOfMass(tools->customCOM_Pos.get());
    if (ChaseCamera* cam = pm.tractorCam.get()) cam->object().setActive(false);
    co_await RealSeconds{0.2f};

    // The opponent first: the chain is laid from its hitch when it comes on.
    pm.InitilizeRandomTractor(opponentTractor.get(), opponentPos.get());
    if (Rope* chain = connectingChain.get()) chain->object().setActive(true);
    if (FixedJoint* hook = playerJoint.get()) hook->object().setActive(true);
    // Both bodies stay frozen for the next half second, so the newly enabled chain and hook cannot
    // drag them from their places.
    SetKinematic();
    co_await RealSeconds{0.5f};

    LevelHost* h = host();
    if (h) h->hideLoadingScreen();
    SetNonKinematic();
    // Reached after about 0.9 s of waits (0.2 + 0.2 + 0.5). From here a Gas press can start the
    // pull while the remaining steps are still waiting, which is why they test gamestarted.
    armed_ = true;
    if (h) {
        h->showControls();
        h->armTugOfWarTimer();
        if (!instruction.empty() && !gamestarted) h->showInstruction(instruction);
    }
    // Hidden after showControls, which could otherwise bring these controls back.
    for (const Ref<Object>& c : hiddenControls) show(c, false);
    if (SoundManager* sm = kept(sound_, engine().instances())) {
        AudioSource* songs = sm->gamePlaySongsSource.get();
        // Songs that are already playing are left to run on.
        if (!songs || !songs->isPlaying()) sm->playGamePlaySongs(1);
    }
    // Stays on until AfterGameStart clears it.
    if (VehicleController* v = playerVehicle()) v->permanentThrottle = true;
    co_await RealSeconds{0.2f};

    // A pull already started by a quick press is not held back again.
    for (RigidBody* b : {playerBody(), opponentBody()})
        if (b) {
            // Turning is locked whether or not the pull has begun; just the drag depends on that.
            b->freezeRotationY = true;
            if (!gamestarted) b->drag = kHeldDrag;
        }
    co_await RealSeconds{0.5f};

    // Comes about 0.7 s after arming (0.2 + 0.5), even if the pull is already on. AfterGameStart
    // sets the opponent's torque but not the player's.
    if (VehicleController* v = playerVehicle()) v->engineTorque = playerTorque;
}

void LevelMeta_TugOfWar::SetKinematic() {
    for (RigidBody* b : {playerBody(), opponentBody()})
        if (b) {
            // Overwrites whatever drag was set before, including the line drag of a decided match.
            b->drag = kFreeDrag;
            b->isKinematic = true;
        }
}

void LevelMeta_TugOfWar::SetNonKinematic() {
    // Drag is not touched, so after SetKinematic the bodies are released with the free value until
    // the hold is applied.
    for (RigidBody* b : {playerBody(), opponentBody()})
        if (b) b->isKinematic = false;
}

void LevelMeta_TugOfWar::IncreaseDrag() {
    setDrag(playerBody(), kLineDrag);
    setDrag(opponentBody(), kLineDrag);
}

void LevelMeta_TugOfWar::AfterGameStart() {
    // Raised with the drag release so that LoadLevelMeta, if still waiting, does not put the held
    // drag back.
    gamestarted = true;
    setDrag(playerBody(), kFreeDrag);
    if (VehicleController* v = playerVehicle()) v->permanentThrottle = false;
    setDrag(opponentBody(), kFreeDrag);
    if (VehicleController* v = opponentVehicle()) v->engineTorque = opponwntTorque;
    say(pullingInstruction);
}

void LevelMeta_TugOfWar::say(const std::string& text) {
    if (LevelHost* h = host(); h && !text.empty()) h->showInstruction(text);
}

void tugOfWarPedalPressed(const std::string& controlName) {
    if (controlName != "Gas") return;
    Game_Controller* gc = Game_Controller::Instance();
    if (!gc || gc->Mode != ModeType::Mode_2) return;
    LevelMeta_TugOfWar* level = gc->ref_LevelMeta_TugOfWar.get();
    // gamestarted makes later presses do nothing, and an early press is dropped, not remembered:
    // the player has to press again once armed.
    if (level && level->armed() && !level->gamestarted) level->AfterGameStart();
}

}  // namespace furrow
