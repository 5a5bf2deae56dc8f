#pragma once
// The services the gameplay controller and its parts call on: the sound manager,
// the advertising facade, the wallet and the registry, each looked up in the
// controller's engine on first use and kept while it lives.

#include "platform/core/ref.h"

namespace furrow {

class AdsManager;
class Component;
class Game_Controller;
class SoundManager;
class StoreScriptHandler;

class GameplayServices {
public:
    explicit GameplayServices(Component& owner) : owner_(owner) {}
    GameplayServices(const GameplayServices&) = delete;  // it belongs to one component

    SoundManager* sound();
    AdsManager* ads();
    StoreScriptHandler* wallet();
    // The registry, loaded on first use, or nullptr while the build has none.
    Game_Controller* registryIfAny();
    // The same, for a step that cannot go on without it.
    Game_Controller& registry();

private:
    Component& owner_;
    Ref<SoundManager> sound_;
    Ref<AdsManager> ads_;
    Ref<StoreScriptHandler> wallet_;
    Ref<Game_Controller> registry_;
};

}  // namespace furrow
