/*
 * Registers the component classes that levels use, from dialogue and triggers to shop panels,
 * spawners and map arrows, in a single call on the given registry. The classes' own describe
 * functions, such as FadeMark's, name the fields and methods they expose, so a new field belongs
 * there and only a new class needs a line here.
 */
#include "world/level_classes.h"

#include "platform/render/polyline.h"
#include "platform/scene/class_registry.h"
#include "world/fade_mark.h"
#include "world/instruction_manager_crop_mode.h"
#include "world/level_end_trigger.h"
#include "world/level_end_tug_of_war.h"
#include "world/load_goods_trigger.h"
#include "world/loading_spinner.h"
#include "world/map_path_creator.h"
#include "world/market_trigger.h"
#include "world/open_world_start.h"
#include "world/ride_tractor_trigger.h"
#include "world/seed_shop_panel.h"
#include "world/shop_trigger.h"
#include "world/spawner.h"
#include "world/timed_removal.h"
#include "world/tool_pick_and_drop.h"

namespace furrow {

void registerLevelClasses(ClassRegistry& r) {
    // Polyline comes from the platform's render code, not from the world classes, but is
    // registered along with them.
    FURROW_CLASS(r, Polyline);
    FURROW_CLASS(r, InstructionManager_CropMode);
    FURROW_CLASS(r, RideTractorTrigger);
    FURROW_CLASS(r, ToolPickAndDrop);
    FURROW_CLASS(r, LevelEndTrigger);
    FURROW_CLASS(r, LevelEnd_TugOfWar);
    FURROW_CLASS(r, OpenWorldStart);
    FURROW_CLASS(r, LoadGoodsTrigger);
    FURROW_CLASS(r, MarketTrigger);
    FURROW_CLASS(r, ShopTrigger);
    FURROW_CLASS(r, SeedShopPanel);
    FURROW_CLASS(r, LoadingSpinner);
    FURROW_CLASS(r, FadeMark);
    FURROW_CLASS(r, Spawner);
    FURROW_CLASS(r, TimedRemoval);
    FURROW_CLASS(r, mapPathCreator);
    FURROW_CLASS(r, DrawArrow);
    FURROW_CLASS(r, DrawnArrow);
    FURROW_CLASS(r, ArrowEndSpotIdentifier);
}

}  // namespace furrow
