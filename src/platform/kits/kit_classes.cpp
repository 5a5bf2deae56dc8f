/*
 * Enters the kit components into the global class registry, one line per class.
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
    // Must stay a reference: plain auto would copy the registry, and the classes would be added to
    // the copy. A new kit component needs its header included above and its own line below.
    auto& r = ClassRegistry::global();
    FURROW_CLASS(r, MinimapRoute);
    FURROW_CLASS(r, VehicleController);
    FURROW_CLASS(r, PedalControl);
    FURROW_CLASS(r, DriveButtons);
    FURROW_CLASS(r, ChaseCamera);
    FURROW_CLASS(r, Joystick);
    FURROW_CLASS(r, CharacterController);
    FURROW_CLASS(r, OrbitCamera);
    FURROW_CLASS(r, Rope);
    FURROW_CLASS(r, Tween);
    FURROW_CLASS(r, DailyRewards);
}

}  // namespace furrow
