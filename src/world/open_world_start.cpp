/*
 * Hides the farmer, has PlayerManager place the tractor, replaces its tools and passes the
 * target's position to the minimap route. The registry and player manager are required; the
 * farmer, tools, host and route are skipped when absent.
 */
#include "world/open_world_start.h"

#include "game_core/game_controller.h"
#include "platform/core/object.h"
#include "platform/kits/minimap_route.h"
#include "world/player_manager.h"
#include "world/tools_handler.h"

namespace furrow {

void OpenWorldStart::start() {
    Game_Controller& gc = require(Game_Controller::of(engine()), "the Game_Controller registry");
    PlayerManager& pm = require(gc.ref_PlayerManager.get(), "the player manager");
    if (Object* farmer = pm.tpCharacter.get()) farmer->setActive(false);
    pm.InitilizeTractor(tractorStart.get());
    if (ToolsHandler* tools = pm.tools()) {
        tools->DisableAllTools();
        if (toolType != ToolType::None) {
            // Runs before toolNum is read for the call below; ToolType::None leaves all tools off.
            gc.setToolFrom(toolType);
            tools->EnableTractorTool(gc.toolNum);
        }
    }
    LevelHost* h = host();
    Object* routes = h ? h->minimapRoutes() : nullptr;
    MinimapRoute* route = routes ? routes->getComponent<MinimapRoute>() : nullptr;
    if (route && routeTarget) route->setDestination(routeTarget->position());
}

}  // namespace furrow
