/*
 * Counts each press, then sounds the horn if a vehicle is active and its object has a
 * TractorSound.
 */
#include "world/horn_button.h"

#include "platform/core/object.h"
#include "platform/kits/vehicle_controller.h"
#include "world/tractor_sound.h"

namespace furrow {

void HornButton::pointerDown() {
    ++presses_;
    VehicleController* v = vehicleKitOf(engine()).activeVehicle();
    if (TractorSound* s = v ? v->object().getComponent<TractorSound>() : nullptr) s->Horn();
}

}  // namespace furrow
