#pragma once
// The crop zones the fork lifter works. Its own tag says which: at a "LoadCrop"
// zone beside a crop pile the fork takes the crop; at an "UnloadCrop" zone beside
// the parked tractor the crop goes onto the tractor and the player drives it on.

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class LoadCropTrigger : public Component {
public:
    Ref<Object> cropToLoad;  // the pile at a pick-up zone

    void onTriggerEnter(Object& other) override;

    static void describe(ClassBuilder<LoadCropTrigger>& c) {
        c.field("cropToLoad", &LoadCropTrigger::cropToLoad);
    }

private:
    Task UnloadCrop();
    Task CropModeUnloadCrop();
};

}  // namespace furrow
