#pragma once
// The tool set of one tractor: the attachable tools, the load displays on its
// cart and trolley, the farmer seated in the cab, the zone that notices the
// walking farmer, and the chase-camera preset of each rig. It changes only what
// is drawn and the chase camera; driving belongs to the vehicle controller.

#include <vector>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class ToolsHandler : public Component {
public:
    float defaultCamDistance = 6;
    float defaultCamHeight = 2.5f;
    float trollyCamDistance = 12;
    float trollyCamHeight = 3.5f;
    float cartCamDistance = 12;
    float cartCamHeight = 3;
    float vehicleCamDistance = 14.5f;
    float vehicleCamHeight = 4.3f;
    Ref<Object> farmerRespawnPos;
    Ref<Object> customCOM_Pos;
    Ref<Object> farmerDriving;
    Ref<Object> farmerDetectionTrigger;
    Ref<Object> trollyLoadTrigger;
    std::vector<Ref<Object>> cartItemLoaded;
    std::vector<Ref<Object>> trollyItemLoaded;
    std::vector<Ref<Object>> tractorTools;
    int toolNum = 0;
    int itemToLoad = 0;
    // The tool standing behind the tractor in a hitching zone: hidden once a tool is shown.
    Ref<Object> toolWaiting;

    void SetIdleTractor(bool status);
    // `index` is a ToolType number (0 Hull .. 7 DamagedVehicle); 8 (None), or one past the rig, shows none.
    void EnableTractorTool(int index);
    void ActivateSpecificTool();
    void DisableAllTools();
    void SetTractorInLoadPos();
    // `index` is the ItemToLoad number of the load (0 wheat .. 6 logs), shown on the cart and the trolley.
    void SetTractorAfterLoadingCrop(int index);
    void AfterOrderCompletion();

    // The tool shown now (the last one enabled that is still active), or nullptr.
    Object* activeTool() const;

    static void describe(ClassBuilder<ToolsHandler>& c);

private:
    // Sets the chase camera of the player manager, when there is one.
    void applyCamPreset(float distance, float height);
};

}  // namespace furrow
