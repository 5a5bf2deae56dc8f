/*
 * Loads the shared Game_Controller asset on first use, hands the same one back while its reference
 * is live, and records the chosen tool as a number.
 */
#include "gameplay/game_controller.h"

#include "platform/core/engine.h"
#include "platform/scene/assets.h"

namespace furrow {

Ref<Game_Controller> Game_Controller::instance;

Game_Controller* Game_Controller::Instance() {
    if (Game_Controller* live = instance.get()) return live;
    Engine* engine = Engine::current();
    // Without a current engine the reference stays null, so a later call tries again.
    instance = engine ? engine->assets().load<Game_Controller>("Game_Controller") : nullptr;
    return instance.get();
}

void Game_Controller::setToolFrom(ToolType tool) {
    if (tool != ToolType::None) toolNum = static_cast<int>(tool);
}

}  // namespace furrow
