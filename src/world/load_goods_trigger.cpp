/*
 * Runs a loading stop of about six seconds. Entry brakes the tractor, shows the overlay and starts
 * the sequence. After its waits the sequence hides the overlay and the goods, frees the tractor,
 * advances the level and passes the level's item to the tractor's tools. The loading_ flag spans
 * both halves and blocks further entries.
 */
#include "world/load_goods_trigger.h"

#include "world/instruction_manager_crop_mode.h"
#include "world/level_meta.h"
#include "world/player_manager.h"
#include "world/tools_handler.h"
#include "world/zone_helpers.h"

namespace furrow {

using namespace zones;

namespace {
Object* playerTractor() {
    PlayerManager* pm = registry().ref_PlayerManager.get();
    return pm ? pm->currentTractor.get() : nullptr;
}
}  // namespace

void LoadGoodsTrigger::onTriggerEnter(Object& other) {
    if (!other.hasTag("Tractor") || loading_) return;
    loading_ = true;
    brake(playerTractor());
    show(loadingWaitCanvas, true);
    startSequence(itemLoadDelay());
}

void LoadGoodsTrigger::onDisable() {
    // A zone switched off mid-load drops its sequence; the next entry starts afresh.
    loading_ = false;
}

Task LoadGoodsTrigger::itemLoadDelay() {
    co_await Seconds{5};
    fadeOut();
    co_await Seconds{1};
    fadeIn(1);
    show(loadingWaitCanvas, false);
    show(itemToLoad, false);
    // Looked up again after the waits rather than kept from entry. It may be null, and then the
    // tools step at the end is skipped.
    Object* tractor = playerTractor();
    releaseBrake(tractor);
    loading_ = false;
    Game_Controller& gc = registry();
    if (InstructionManager_CropMode* panel = gc.ref_InstructionManager_CropMode.get())
        panel->ShowInstructionText(1, 1);
    LevelMeta& level = require(gc.ref_LevelMeta.get(), "the level script");
    level.UpdateLevelCheckpoint();
    if (ToolsHandler* tools = tractor ? tractor->getComponent<ToolsHandler>() : nullptr)
        tools->SetTractorAfterLoadingCrop(level.itemToLoad);
}

}  // namespace furrow
