#pragma once
// The fork lifter's lift: moves the fork carriage and the mast's moving stage
// up and down, shows the crop the fork carries, and lifts a freshly picked-up
// crop by itself for a few seconds while the lifter is held still. The raise and
// lower buttons work it through the player manager's flags; Page Up and Page Down
// work it from the keyboard.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class ForkController : public Component {
public:
    Ref<Object> fork;  // moves in the lifter's local space
    Ref<Object> mast;  // the moving stage, in local space
    float defaultCamDistance = 6;
    float defaultCamHeight = 2.5f;
    float speedTranslate = 1;  // local units per second of game time
    Vec3 maxY;
    Vec3 minY;
    // The mast's top; its height is also the fork height above which the mast goes with the fork.
    Vec3 maxYmast;
    Vec3 minYmast;
    std::vector<Ref<Object>> loadedCrop;  // by crop number: wheat, sunflower, maize
    bool mastMoveTrue = false;

    // `cropIndex`: 0 wheat, 1 sunflower, 2 maize (loadedCrop); `status`: show it and lift, or hide it.
    void Load_UnloadCrop(int cropIndex, bool status);
    // The automatic lift after a pick-up (a timed sequence).
    void loadCrop();

    void onEnable() override;
    void fixedUpdate() override;

    static void describe(ClassBuilder<ForkController>& c);

private:
    Task liftAfterPickUp();
};

// A bounded step from `from` towards `to`: at most `maxStep` along the straight line,
// landing exactly on `to` when it is that close.
Vec3 stepTowards(Vec3 from, Vec3 to, float maxStep);

}  // namespace furrow
