/*
 * Finds the controller through the engine's instance registry and loads the asset only when none
 * is registered there; the loaded one is then claimed, so later lookups can find it.
 */
#include "game_core/game_controller.h"

#include "platform/engine/engine.h"
#include "platform/scene/assets.h"

namespace furrow {

Game_Controller* Game_Controller::Instance() {
    Engine* engine = Engine::running();
    return engine ? of(*engine) : nullptr;
}

Game_Controller* Game_Controller::of(Engine& engine) {
    if (Game_Controller* live = engine.instances().get<Game_Controller>()) return live;
    return engine.instances().claim(engine.assets().load<Game_Controller>("Game_Controller"));
}

void Game_Controller::setToolFrom(ToolType tool) {
    if (tool != ToolType::None) toolNum = static_cast<int>(tool);
}

}  // namespace furrow
