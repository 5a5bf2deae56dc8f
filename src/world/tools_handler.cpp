/*
 * Changes the tractor's rig by switching objects of the scene on and off, and sets the chase
 * camera to suit. toolNum, stored by EnableTractorTool, picks the tool that ActivateSpecificTool
 * shows and activeTool reports. Showing a tool does not hide the one before it, so a change of
 * tool needs DisableAllTools first. Unset references are passed over silently, while a tool or
 * load number outside its list is logged, except for ToolType::None.
 */
#include "world/tools_handler.h"

#include <string>

#include "game_core/enums.h"
#include "game_core/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/kits/chase_camera.h"
#include "world/player_manager.h"

namespace furrow {

namespace {
void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

// A list of 8 accepts 0 to 7 and refuses -1 and 8; an empty list refuses every index.
bool inRange(const std::vector<Ref<Object>>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}
}  // namespace

// toolWaiting is left out because the tool zone sets it at run time.
void ToolsHandler::describe(ClassBuilder<ToolsHandler>& c) {
    c.field("defaultCamDistance", &ToolsHandler::defaultCamDistance)
        .field("defaultCamHeight", &ToolsHandler::defaultCamHeight)
        .field("trollyCamDistance", &ToolsHandler::trollyCamDistance)
        .field("trollyCamHeight", &ToolsHandler::trollyCamHeight)
        .field("cartCamDistance", &ToolsHandler::cartCamDistance)
        .field("cartCamHeight", &ToolsHandler::cartCamHeight)
        .field("vehicleCamDistance", &ToolsHandler::vehicleCamDistance)
        .field("vehicleCamHeight", &ToolsHandler::vehicleCamHeight)
        .field("farmerRespawnPos", &ToolsHandler::farmerRespawnPos)
        .field("customCOM_Pos", &ToolsHandler::customCOM_Pos)
        .field("farmerDriving", &ToolsHandler::farmerDriving)
        .field("farmerDetectionTrigger", &ToolsHandler::farmerDetectionTrigger)
        .field("trollyLoadTrigger", &ToolsHandler::trollyLoadTrigger)
        .field("cartItemLoaded", &ToolsHandler::cartItemLoaded)
        .field("trollyItemLoaded", &ToolsHandler::trollyItemLoaded)
        .field("tractorTools", &ToolsHandler::tractorTools)
        .field("toolNum", &ToolsHandler::toolNum)
        .field("itemToLoad", &ToolsHandler::itemToLoad)
        .method("SetIdleTractor", &ToolsHandler::SetIdleTractor)
        .method("EnableTractorTool", &ToolsHandler::EnableTractorTool)
        .method("ActivateSpecificTool", &ToolsHandler::ActivateSpecificTool)
        .method("DisableAllTools", &ToolsHandler::DisableAllTools)
        .method("SetTractorInLoadPos", &ToolsHandler::SetTractorInLoadPos)
        .method("SetTractorAfterLoadingCrop", &ToolsHandler::SetTractorAfterLoadingCrop)
        .method("AfterOrderCompletion", &ToolsHandler::AfterOrderCompletion);
}

// The seated farmer and the zone that notices the walking one are opposites here: one is on while
// the other is off. SetTractorInLoadPos is the case where both are off.
void ToolsHandler::SetIdleTractor(bool status) {
    show(farmerDriving, !status);
    show(farmerDetectionTrigger, status);
}

// The number is stored even when no tool has it. After 8 (None) nothing new is shown, nothing is
// logged, and activeTool() returns null.
void ToolsHandler::EnableTractorTool(int index) {
    toolNum = index;
    ActivateSpecificTool();
}

void ToolsHandler::ActivateSpecificTool() {
    if (!inRange(tractorTools, toolNum)) {
        // ToolType::None and numbers past the rig have no tool object to show.
        if (toolNum != static_cast<int>(ToolType::None))
            log().error("ToolsHandler: no tool " + std::to_string(toolNum) + " on " + object().name());
        // Leaves before toolWaiting is touched, so the waiting tool stays visible and a later call
        // with a valid number can still hide it.
        return;
    }
    show(tractorTools[static_cast<std::size_t>(toolNum)], true);
    // The tool that waited in the zone is now the one on the hitch.
    show(toolWaiting, false);
    // Forgotten once hidden, so the next tool change does not switch the same object off again.
    toolWaiting = {};
    switch (static_cast<ToolType>(toolNum)) {
        case ToolType::Trolly:
            applyCamPreset(trollyCamDistance, trollyCamHeight);
            break;
        case ToolType::cart:
            applyCamPreset(cartCamDistance, cartCamHeight);
            break;
        case ToolType::DamagedVehicle:
            applyCamPreset(vehicleCamDistance, vehicleCamHeight);
            break;
        // Other tools leave the camera as it is, which is the default preset when DisableAllTools
        // ran just before.
        default:
            break;
    }
}

// Keeps toolNum, so ActivateSpecificTool can bring the same tool back. With toolNum 7,
// activeTool() is null after this call and gives tool 7 again once it is reactivated.
void ToolsHandler::DisableAllTools() {
    for (const Ref<Object>& tool : tractorTools) show(tool, false);
    applyCamPreset(defaultCamDistance, defaultCamHeight);
}

// The load trigger switched on here stays on until SetTractorAfterLoadingCrop switches it off and
// seats the farmer again.
void ToolsHandler::SetTractorInLoadPos() {
    show(farmerDriving, false);
    show(farmerDetectionTrigger, false);
    show(trollyLoadTrigger, true);
}

// The two lists are checked separately, so one that is too short does not stop the other. With 7
// cart displays and 5 trolley displays, index 6 shows the cart's load and logs an error for the
// trolley.
void ToolsHandler::SetTractorAfterLoadingCrop(int index) {
    itemToLoad = index;
    show(farmerDriving, true);
    show(trollyLoadTrigger, false);
    if (inRange(cartItemLoaded, index))
        show(cartItemLoaded[static_cast<std::size_t>(index)], true);
    else
        log().error("ToolsHandler: no cart load display " + std::to_string(index) + " on " + object().name());
    if (inRange(trollyItemLoaded, index))
        show(trollyItemLoaded[static_cast<std::size_t>(index)], true);
    else
        log().error("ToolsHandler: no trolley load display " + std::to_string(index) + " on " +
                    object().name());
    applyCamPreset(trollyCamDistance, trollyCamHeight);
}

// Hides the whole list and not just itemToLoad, because loading only switches displays on and an
// earlier one may still be showing.
void ToolsHandler::AfterOrderCompletion() {
    for (const Ref<Object>& load : trollyItemLoaded) show(load, false);
}

// Null in three cases: toolNum is outside the list, its entry is unset, or the tool has been
// switched off, as DisableAllTools does.
Object* ToolsHandler::activeTool() const {
    if (!inRange(tractorTools, toolNum)) return nullptr;
    Object* tool = tractorTools[static_cast<std::size_t>(toolNum)].get();
    return tool && tool->activeInHierarchy() ? tool : nullptr;
}

// The camera is the player manager's and not this tractor's own, so when several tractors set a
// preset the last call wins.
void ToolsHandler::applyCamPreset(float distance, float height) {
    Game_Controller* gc = Game_Controller::of(engine());
    PlayerManager* pm = gc ? gc->ref_PlayerManager.get() : nullptr;
    ChaseCamera* cam = pm ? pm->tractorCam.get() : nullptr;
    if (!cam) return;
    cam->distance = distance;
    cam->height = height;
}

}  // namespace furrow
