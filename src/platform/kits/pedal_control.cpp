/*
 * Keeps each on-screen control's held state, enrols it with the vehicle kit while enabled, and
 * passes its presses on by object name.
 */
#include "platform/kits/pedal_control.h"

#include "platform/engine/engine.h"
#include "platform/kits/vehicle_input.h"

namespace furrow {

DriveControl PedalControl::resolvedControl() const {
    if (control != DriveControl::FromName) return control;
    const std::string& n = object().name();
    // The match is exact: "Gas" is found, "gas" is not.
    for (auto& [value, name] : EnumNames<DriveControl>::list())
        if (value != DriveControl::FromName && n == name) return value;
    return DriveControl::FromName;
}

void PedalControl::pointerDown() {
    if (!acceptsPointer()) return;
    held_ = true;
    engine().time().setTimeScale(1);
    vehicleKitOf(engine()).reportPress(object().name());
}

void PedalControl::onEnable() {
    vehicleKitOf(engine()).addControl(*this);
    if (resolvedControl() == DriveControl::FromName)
        log().error(describeForLog() + ": no driving control is called \"" + object().name() +
                    "\"; set its control field");
}

void PedalControl::onDisable() {
    // A finger may still be down, so the hold is dropped here rather than left to pointerUp().
    held_ = false;
    // With the kit already gone there is nothing to leave.
    if (VehicleKit* kit = engine().service<VehicleKit>()) kit->removeControl(*this);
}

void DriveButtons::onEnable() {
    if (Object* h = handbrake.get()) h->setActive(VehicleInputSettings::of(engine()).handbrakeButton);
}

}  // namespace furrow
