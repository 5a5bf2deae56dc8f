#pragma once
// How the drivable vehicles take their input: from the keyboard (and gamepad)
// or from on-screen controls. One setting for the whole game.

namespace furrow {

enum class ControllerKind { Keyboard, Mobile };
enum class MobileInputKind { TouchButtons, Joystick, Tilt };

struct VehicleInputSettings {
    ControllerKind controller = ControllerKind::Mobile;
    MobileInputKind mobileInput = MobileInputKind::TouchButtons;

    static VehicleInputSettings& global() {
        static VehicleInputSettings settings;
        return settings;
    }
};

}  // namespace furrow
