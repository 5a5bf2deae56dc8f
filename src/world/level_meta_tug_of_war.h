#pragma once
// The script of a tug-of-war level: the player's tractor and an opponent are
// chained back to back. It arranges the world, places both vehicles, ties the
// chain, holds both back until the player presses GAS, then lets them pull.
// The line zones (LevelEnd_TugOfWar) decide the match.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"
#include "world/level_host.h"

namespace furrow {

class FixedJoint;
class Game_Controller;
class RigidBody;
class Rope;
class SoundManager;
class VehicleController;

class LevelMeta_TugOfWar : public Component {
public:
    Ref<Object> playerTractorPos;
    Ref<FixedJoint> playerJoint;  // the hook at the chain's end, fastened to the player's tractor
    float playerTorque = 3000;
    Ref<Object> opponentTractor;  // its own VehicleController; colliders tagged "Enemy"
    Ref<Object> opponentPos;
    float opponwntTorque = 2000;
    Ref<Rope> connectingChain;
    bool rotateEnv = false;
    Vec3 envPos;
    Quat envRot;
    std::vector<Ref<Object>> envItemsToDisable;
    bool isTimeOn = false;
    float timeAlotedPerLevel = 60;
    // The line shown in the top bar once the vehicles are armed.
    std::string instruction;
    // The top bar once the pull is on, after a win and after a loss.
    std::string pullingInstruction, wonInstruction, lostInstruction;
    // Controls hidden for the match: the steering, as the tractors cannot turn.
    std::vector<Ref<Object>> hiddenControls;
    bool gamestarted = false;
    Ref<Object> currentTractor;

    void SetKinematic();
    void SetNonKinematic();
    void IncreaseDrag();
    void AfterGameStart();

    // The vehicles are set up and the controls shown: from now GAS starts the pull.
    // Before that a press is ignored, so that it cannot leave both held back for good.
    bool armed() const { return armed_; }
    // Puts a line on the top bar (nothing for an empty one).
    void say(const std::string& text);

    RigidBody* playerBody() const;
    RigidBody* opponentBody() const;
    VehicleController* playerVehicle() const;
    VehicleController* opponentVehicle() const;

    void start() override;

    static void describe(ClassBuilder<LevelMeta_TugOfWar>& c);

private:
    Task LoadLevelMeta();
    void arrangeEnvironment();
    Game_Controller* registry();
    LevelHost* host() { return hostOf(*this, host_); }

    bool armed_ = false;
    Ref<LevelHost> host_;
    Ref<Game_Controller> registry_;
    Ref<SoundManager> sound_;
};

// The game's side of the pedal kit: a press of the on-screen "Gas" in Mode_2 starts
// the pull of the registry's tug-of-war level, once. Installed by the gameplay controller.
void tugOfWarPedalPressed(const std::string& controlName);

}  // namespace furrow
