/*
 * Shows or hides the ride button for a farmer in crop mode; for a tractor it brakes, fades out and
 * starts a one-second sequence that releases the brake, fades in and switches the zone off. In
 * crop mode that sequence also parks the tractor and advances the level checkpoint before the
 * fade-in. currentTractor carries the vehicle from entry to the sequence.
 */
#include "world/ride_tractor_trigger.h"

#include "platform/engine/engine.h"
#include "platform/kits/vehicle_controller.h"
#include "world/instruction_manager_crop_mode.h"
#include "world/level_meta.h"
#include "world/player_manager.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

void RideTractorTrigger::onTriggerEnter(Object& other) {
    if (other.hasTag("Farmer") && cropMode()) {
        if (LevelHost* h = host()) h->showRideButton(true);
    }
    if (other.hasTag("Tractor")) {
        // Cleared first, so with no enabled vehicle it stays null and does not keep an earlier
        // one.
        currentTractor = nullptr;
        for (VehicleController* v : engine().findAll<VehicleController>())
            if (v->enabled()) {
                currentTractor = &v->object();
                break;
            }
        brake(currentTractor.get());
        fadeOut();
        startSequence(cropMode() ? CropModeFadeInDelay() : FadeInDelay());
    }
}

void RideTractorTrigger::onTriggerExit(Object& other) {
    if (other.hasTag("Farmer") && cropMode())
        if (LevelHost* h = host()) h->showRideButton(false);
}

Task RideTractorTrigger::FadeInDelay() {
    co_await Seconds{1};
    releaseBrake(currentTractor.get());
    fadeIn(1);
    object().setActive(false);
}

Task RideTractorTrigger::CropModeFadeInDelay() {
    co_await Seconds{1};
    releaseBrake(currentTractor.get());
    Game_Controller& gc = registry();
    LevelMeta& level = require(gc.ref_LevelMeta.get(), "the level script");
    // Parks the player manager's own currentTractor, which is chosen separately from the vehicle
    // found on entry.
    require(gc.ref_PlayerManager.get(), "the player manager")
        .InitilizeIdleTractor(level.tractorSpawnPosToLoad.get());
    if (InstructionManager_CropMode* panel = gc.ref_InstructionManager_CropMode.get())
        panel->ShowInstructionText(2, 2);
    level.UpdateLevelCheckpoint();
    fadeIn(1);
    object().setActive(false);
}

}  // namespace furrow
