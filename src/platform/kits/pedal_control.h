#pragma once
// An on-screen driving control: "Gas", "Brake", "Left", "Right" or "Handbrake".
// While a finger holds it, it drives the active vehicle (when the vehicles take
// mobile input). Every press sets the time scale back to 1 and is reported to
// the listeners of VehicleKit::addPressListener with the control's object name.

#include <string>

#include "platform/core/component.h"
#include "platform/input/pointer.h"
#include "platform/kits/vehicle_controller.h"
#include "platform/scene/class_registry.h"

namespace furrow {

template <>
struct EnumNames<DriveControl> {
    static const std::vector<std::pair<DriveControl, const char*>>& list() {
        static const std::vector<std::pair<DriveControl, const char*>> n{
            {DriveControl::FromName, "FromName"}, {DriveControl::Gas, "Gas"},
            {DriveControl::Brake, "Brake"},       {DriveControl::Left, "Left"},
            {DriveControl::Right, "Right"},       {DriveControl::Handbrake, "Handbrake"}};
        return n;
    }
};

class PedalControl : public Component, public PointerTarget {
public:
    // FromName: the control named by its object ("Gas", "Brake", "Left", "Right", "Handbrake").
    DriveControl control = DriveControl::FromName;
    bool interactable = true;

    bool held() const { return held_; }
    // The control this is, with FromName worked out (FromName again for an unknown name).
    DriveControl resolvedControl() const;

    bool acceptsPointer() const override { return interactable && activeAndEnabled(); }
    void pointerDown() override;
    void pointerUp() override { held_ = false; }

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<PedalControl>& c) {
        c.field("control", &PedalControl::control).field("interactable", &PedalControl::interactable);
    }

private:
    bool held_ = false;
};

// The set of on-screen driving buttons: when it is shown, its handbrake button is
// shown only if the run's input settings ask for it (VehicleInputSettings::handbrakeButton).
class DriveButtons : public Component {
public:
    Ref<Object> handbrake;

    void onEnable() override;

    static void describe(ClassBuilder<DriveButtons>& c) { c.field("handbrake", &DriveButtons::handbrake); }
};

}  // namespace furrow
