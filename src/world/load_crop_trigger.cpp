/*
 * Reacts to the fork entering a crop zone, with the zone's tag choosing between pick-up and
 * delivery. A pick-up swaps the pile for the crop on the fork at once. A delivery runs as a
 * coroutine behind a fade and hands over to the player manager; in crop mode it also advances the
 * level script.
 */
#include "world/load_crop_trigger.h"

#include <algorithm>

#include "game_core/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"
#include "world/fork_controller.h"
#include "world/instruction_manager_crop_mode.h"
#include "world/level_meta.h"
#include "world/player_manager.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

void LoadCropTrigger::onTriggerEnter(Object& other) {
    if (!other.hasTag("Fork")) return;
    // Outside crop mode a "LoadCrop" zone matches neither branch and does nothing.
    if (object().hasTag("LoadCrop") && cropMode()) {
        show(cropToLoad, false);
        ForkController& lifter =
            require(other.getComponentInParent<ForkController>(), "a ForkController above the fork");
        // Mode n loads crop n - 1; a damaged negative mode names no crop, without wrapping.
        lifter.Load_UnloadCrop(std::max(engine().store().getInt(saved_keys::CurrentMode), 0) - 1, true);
        // Switching the zone off keeps the fork from taking the same pile twice.
        object().setActive(false);
        return;
    }
    if (object().hasTag("UnloadCrop")) {
        fadeOut();
        startSequence(cropMode() ? CropModeUnloadCrop() : UnloadCrop());
    }
}

Task LoadCropTrigger::UnloadCrop() {
    co_await Seconds{1};
    fadeIn(1);
    require(registry().ref_PlayerManager.get(), "the player manager").AfterCropLoaded();
}

Task LoadCropTrigger::CropModeUnloadCrop() {
    co_await Seconds{1};
    fadeIn(1);
    Game_Controller& gc = registry();
    require(gc.ref_PlayerManager.get(), "the player manager").AfterCropLoaded();
    if (InstructionManager_CropMode* panel = gc.ref_InstructionManager_CropMode.get())
        panel->ShowInstructionText(3, 3);
    // Comes last, so the handover and the new instruction are in place before the next checkpoint
    // appears.
    require(gc.ref_LevelMeta.get(), "the level script").UpdateLevelCheckpoint();
}

}  // namespace furrow
