/*
 * Finds the sound, advert and wallet services through the engine's kept instances, and the
 * registry through Game_Controller::of, each into its own Ref.
 */
#include "gameplay/gameplay_services.h"

#include "ads/ads_manager.h"
#include "game_core/game_controller.h"
#include "game_core/sound_manager.h"
#include "game_core/store_script_handler.h"
#include "platform/engine/engine.h"
#include "world/kept_instance.h"

namespace furrow {

SoundManager* GameplayServices::sound() {
    return kept(sound_, owner_.engine().instances());
}

AdsManager* GameplayServices::ads() {
    return kept(ads_, owner_.engine().instances());
}

StoreScriptHandler* GameplayServices::wallet() {
    return kept(wallet_, owner_.engine().instances());
}

Game_Controller* GameplayServices::registryIfAny() {
    // An empty Ref is looked up again on the next call, so a registry that was absent can still be
    // found later.
    if (!registry_) registry_ = Game_Controller::of(owner_.engine());
    return registry_.get();
}

Game_Controller& GameplayServices::registry() {
    return require(registryIfAny(), "the Game_Controller registry");
}

}  // namespace furrow
