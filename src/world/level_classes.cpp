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
    r.add<Polyline>("Polyline");
    r.add<InstructionManager_CropMode>("InstructionManager_CropMode");
    r.add<RideTractorTrigger>("RideTractorTrigger");
    r.add<ToolPickAndDrop>("ToolPickAndDrop");
    r.add<LevelEndTrigger>("LevelEndTrigger");
    r.add<LevelEnd_TugOfWar>("LevelEnd_TugOfWar");
    r.add<OpenWorldStart>("OpenWorldStart");
    r.add<LoadGoodsTrigger>("LoadGoodsTrigger");
    r.add<MarketTrigger>("MarketTrigger");
    r.add<ShopTrigger>("ShopTrigger");
    r.add<SeedShopPanel>("SeedShopPanel");
    r.add<LoadingSpinner>("LoadingSpinner");
    r.add<FadeMark>("FadeMark");
    r.add<Spawner>("Spawner");
    r.add<TimedRemoval>("TimedRemoval");
    r.add<mapPathCreator>("mapPathCreator");
    r.add<DrawArrow>("DrawArrow");
    r.add<DrawnArrow>("DrawnArrow");
    r.add<ArrowEndSpotIdentifier>("ArrowEndSpotIdentifier");
}

}  // namespace furrow
