#pragma once
// A still box tractor at (0, 1, 0) facing +z on flat ground, followed by a chase camera that
// moves and turns at once (no easing), for the camera's tests and the bot's camera check.

#include "../physics/physics_fixture.h"
#include "platform/kits/chase_camera.h"

namespace furrow::physicstest {

class ChaseRig : public PhysicsTest {
public:
    ChaseRig() {
        ground(0);
        tractor = &boxBody("Tractor", {0, 1, 0}, {2, 2, 3}, 1200, &tractorBody);
        tractorBody->isKinematic = true;
        chase = &engine.createObject("Main Camera").addComponent<ChaseCamera>();
        chase->target = tractor;
        chase->followRate = 0;
        chase->turnRate = 0;
    }

    Object* tractor = nullptr;
    RigidBody* tractorBody = nullptr;
    ChaseCamera* chase = nullptr;
};

}  // namespace furrow::physicstest
