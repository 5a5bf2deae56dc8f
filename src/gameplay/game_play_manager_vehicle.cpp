// What the scene binds of the gameplay controller's ride, dismount, tool, reset and
// seed-shop sequences; the sequences themselves are its RideSequences.

#include "gameplay/game_play_manager.h"

namespace furrow {

// describe() passes its own builder in, so these names join the controller's single set of
// bindings. The methods bound here are one-line forwards to ride_: a change inside a sequence
// needs nothing here, while a new button call needs both a forward in the class and an entry in
// this chain.
void GamePlayManager::describeVehicle(ClassBuilder<GamePlayManager>& c) {
    // Each string is spelt like its member, but the string is what a scene matches, so renaming a
    // member does not require renaming its string.
    c.field("resetBtn", &GamePlayManager::resetBtn)
        .field("rideTractorBtn", &GamePlayManager::rideTractorBtn)
        .field("dismountTractorBtn", &GamePlayManager::dismountTractorBtn)
        .field("attachToolBtn", &GamePlayManager::attachToolBtn)
        .field("releaseToolBtn", &GamePlayManager::releaseToolBtn)
        .field("shopPanel", &GamePlayManager::shopPanel)
        .field("notEnoughCoinsPanel", &GamePlayManager::notEnoughCoinsPanel)
        .method("RideTractor", &GamePlayManager::RideTractor)
        .method("DismountTractor", &GamePlayManager::DismountTractor)
        .method("ResetCurrentVehicle", &GamePlayManager::ResetCurrentVehicle)
        .method("PlayAttachAnim", &GamePlayManager::PlayAttachAnim)
        .method("PlayDettachAnim", &GamePlayManager::PlayDettachAnim)
        .method("AttachDettachTool", &GamePlayManager::AttachDettachTool)
        .method("EnableTool", &GamePlayManager::EnableTool)
        .method("DisableTool", &GamePlayManager::DisableTool)
        .method("OpenShopPanel", &GamePlayManager::OpenShopPanel)
        .method("BuySeedBtnClicked", &GamePlayManager::BuySeedBtnClicked)
        .method("NotEnoughCoins", &GamePlayManager::NotEnoughCoins)
        .method("DisableNotEnoughPanel", &GamePlayManager::DisableNotEnoughPanel);
}

}  // namespace furrow
