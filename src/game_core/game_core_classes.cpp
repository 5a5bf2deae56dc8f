/*
 * Adds the controller asset, the wallet and the sound manager to whichever class registry the
 * caller passes in.
 */
#include "game_core/game_core_classes.h"

#include "game_core/game_controller.h"
#include "game_core/sound_manager.h"
#include "game_core/store_script_handler.h"
#include "platform/core/classes.h"

namespace furrow {

void registerGameCoreClasses(ClassRegistry& r) {
    FURROW_CLASS(r, Game_Controller);
    FURROW_CLASS(r, StoreScriptHandler);
    FURROW_CLASS(r, SoundManager);
}

}  // namespace furrow
