#include "gameplay/gameplay_services.h"

#include "ads/ads_manager.h"
#include "frontend/sound_manager.h"
#include "gameplay/game_controller.h"
#include "gameplay/store_script_handler.h"
#include "platform/engine/engine.h"

namespace furrow {

SoundManager* GameplayServices::sound() {
    return owner_.engine().instances().get(sound_);
}

AdsManager* GameplayServices::ads() {
    return owner_.engine().instances().get(ads_);
}

StoreScriptHandler* GameplayServices::wallet() {
    return owner_.engine().instances().get(wallet_);
}

Game_Controller* GameplayServices::registryIfAny() {
    if (!registry_) registry_ = Game_Controller::of(owner_.engine());
    return registry_.get();
}

Game_Controller& GameplayServices::registry() {
    return require(registryIfAny(), "the Game_Controller registry");
}

}  // namespace furrow
