/*
 * Fills the global class registry with the kits' component types, each under its C++ class name,
 * with one add() per type.
 */
#include "platform/kits/kit_classes.h"

#include "platform/kits/character_controller.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/daily_rewards.h"
#include "platform/kits/joystick.h"
#include "platform/kits/minimap_route.h"
#include "platform/kits/orbit_camera.h"
#include "platform/kits/pedal_control.h"
#include "platform/kits/rope.h"
#include "platform/kits/tween.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/class_registry.h"

namespace furrow {

void registerKitClasses() {
    auto& r = ClassRegistry::global();
    // A new kit component needs its own line here and its header included above, since add() is
    // given the type itself.
    r.add<MinimapRoute>("MinimapRoute");
    r.add<VehicleController>("VehicleController");
    r.add<PedalControl>("PedalControl");
    // DriveButtons has no header of its own: it is declared in pedal_control.h beside
    // PedalControl.
    r.add<DriveButtons>("DriveButtons");
    r.add<ChaseCamera>("ChaseCamera");
    r.add<Joystick>("Joystick");
    r.add<CharacterController>("CharacterController");
    r.add<OrbitCamera>("OrbitCamera");
    r.add<Rope>("Rope");
    r.add<Tween>("Tween");
    r.add<DailyRewards>("DailyRewards");
}

}  // namespace furrow
