/*
 * Registers the fork lifter's lift, its driving handover and the crop loading trigger with the
 * given class registry.
 */
#include "world/fork_classes.h"

#include "platform/scene/class_registry.h"
#include "world/fork_controller.h"
#include "world/fork_lifter_handover.h"
#include "world/load_crop_trigger.h"

namespace furrow {

void registerForkClasses(ClassRegistry& r) {
    FURROW_CLASS(r, ForkController);
    FURROW_CLASS(r, ForkLifterHandover);
    FURROW_CLASS(r, LoadCropTrigger);
}

}  // namespace furrow
