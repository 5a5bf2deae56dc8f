#pragma once
// Owns the player's two avatars in the gameplay scene: the walking farmer and
// the tractor chosen in the store. It places either one, parks the tractor or
// makes it drivable, and hands the camera, the on-screen controls and the
// minimap marker to whichever avatar the player controls.

#include <vector>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class ChaseCamera;
class ToolsHandler;
class VehicleController;

class PlayerManager : public Component {
public:
    Ref<Object> tpCharacter;
    std::vector<Ref<Object>> allTractors;  // in the tractor store's order
    Ref<Object> currentTractor;
    Ref<Object> miniMapPlayerIndicator;
    Ref<Object> tpControls;
    Ref<Object> tractorControls;
    Ref<Object> forkLifterControls;
    Ref<Object> tpCam;
    Ref<ChaseCamera> tractorCam;
    Ref<Object> tpPos;
    Ref<Object> tractorPos;
    bool moveLifterUp = false;
    bool moveLifterDown = false;

    void InitilizeFarmer(Object* pos);
    void InitilizeIdleTractor(Object* pos);
    void RideTractor();
    void InitilizeTractor(Object* pos);
    void InitilizeRandomTractor(Object* tractor, Object* pos);
    void InitilizeForkLifter(Object* pos);
    void DestroyForkLifter();
    void LiftForkUp(bool status);
    void LetForkDown(bool status);
    void AfterCropLoaded();
    void AfterOrderCompletion();
    // Re-attaches the minimap marker to the avatar now in control (a timed sequence).
    void MiniMapTargetChange(Object* parentToBe);

    ToolsHandler* tools() const;
    VehicleController* vehicle() const;

    void awake() override;

    static void describe(ClassBuilder<PlayerManager>& c);

private:
    Task miniMapTargetChange(Ref<Object> parentToBe);
};

}  // namespace furrow
